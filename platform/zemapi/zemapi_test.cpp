/*
 * Drives the zapi client calls against real peers and checks the codes, texts and limits they give
 * back. The Session helper connects, sends a command, polls until the reply is there and fetches
 * it; the tests compare that text or the first failing code. Fixture tests talk to the simulator
 * behind Sim(), others start a SimulatorProcess with options of their own, and RawPeer plays a
 * server that breaks the protocol. ZEM_HOSTS, ZEM_CA_FILE and ZEM_TIMEOUT_MS belong to the whole
 * process, so a test sets them before the connect that should see them and takes them back later.
 */
#include "platform/zemapi/zemapi.h"

#include "platform/testing/TestEnvironment.h"
#include "platform/zemapi/Wire.h"
#include "simulator/testing/SimulatorProcess.h"
#include "simulator/testing/SimulatorTest.h"
#include "simulator/testing/TestCertificates.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <functional>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

using zemsim::testing::ProcessOptions;
using zemsim::testing::SimulatorProcess;
using namespace std::chrono_literals;

// The result owns its characters, so a pointer from c_str() is good only while it lives; the
// Session constructor keeps its three texts in locals for that reason.
std::u16string U16(const QString &text)
{
    return text.toStdU16String();
}

// Reads up to the terminating zero, so the buffer must hold one; Session fills its errbuf with
// zeros to make Message() work before any call has written to it.
std::string Text(const char16_t *text)
{
    return QString::fromUtf16(text).toStdString();
}

// One zemapi session for a test; released at the end.
struct Session
{
    // 0 stands for no session: the destructor tests for it, and the tests expect it after a failed
    // connect.
    int32_t handle = 0;
    int32_t code = 0;
    // All calls of the session write to this one buffer, so Message() has to be read before the
    // next call can replace the text.
    char16_t errbuf[ZAPI_ERRBUF_CHARS] = {};

    // An empty logon selects zapiConnectZEM, otherwise the whole "user,password" text goes to
    // zapiConnectZEMUsr. A failed connect is not reported here; the test has to look at code
    // before it uses the session.
    Session(const QString &address, const QString &instance, const QString &logon = {})
    {
        const std::u16string a = U16(address), i = U16(instance), l = U16(logon);
        code = logon.isEmpty() ? zapiConnectZEM(a.c_str(), i.c_str(), u"", &handle, errbuf)
                               : zapiConnectZEMUsr(a.c_str(), i.c_str(), u"", l.c_str(), &handle, errbuf);
    }
    // After a failed connect there is nothing to release, and zapiRelease would answer 0 with
    // ZAPI_INVALID_SESSION.
    ~Session()
    {
        if (handle)
            zapiRelease(&handle);
    }
    std::string Message() const { return Text(errbuf); }

    // The length counts UTF-16 units, not characters: U+1F600 adds two.
    int32_t Request(const std::u16string &command)
    {
        return zapiCmdRequest(handle, command.data(), static_cast<int32_t>(command.size()), errbuf);
    }
    // Polls until the reply is there (or a failure, or the timeout: -4).
    int32_t Wait(int timeoutMs = 10000)
    {
        const QDeadlineTimer deadline(timeoutMs);
        while (true) {
            const int32_t result = zapiReplyAvailable(handle, errbuf);
            // The poll comes before the look at the clock, so even a timeout of 0 asks once, and a
            // reply that arrives at the last moment still counts.
            if (result != ZAPI_NOT_YET || deadline.hasExpired())
                return result;
            // Gives the processor away between polls; the wait overshoots a reply by about a
            // millisecond.
            std::this_thread::sleep_for(1ms);
        }
    }
    // Sends command and receives the reply into reply; the first failing code.
    int32_t Run(const std::u16string &command, std::u16string &reply, int timeoutMs = 10000)
    {
        const int32_t result = Request(command);
        return result == 0 ? Receive(reply, timeoutMs) : result;
    }
    // Waits first, then fetches into a buffer of the session's packet size. If the wait fails,
    // reply keeps its old content; if the fetch fails, it is left empty.
    int32_t Receive(std::u16string &reply, int timeoutMs = 10000)
    {
        int32_t result = Wait(timeoutMs);
        if (result != 0)
            return result;
        int32_t packetSize = 0;
        zapiPacketstats(handle, &packetSize, nullptr, nullptr);
        reply.assign(static_cast<size_t>(packetSize), u' ');
        // Goes in as the room in the buffer and comes back as the number of characters received,
        // to which reply is then cut.
        int32_t length = packetSize;
        result = zapiReplyReceive(handle, reply.data(), &length, errbuf);
        reply.resize(result == 0 ? static_cast<size_t>(length) : 0);
        return result;
    }
    std::u16string Reply(const std::u16string &command)
    {
        std::u16string reply;
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot stand in a
        // function that returns one. After a failure the text may be empty, so the caller's
        // comparison usually fails too and shows which reply was missing.
        EXPECT_EQ(Run(command, reply), 0) << Message();
        return reply;
    }
};

class ZemApiTest : public zemsim::testing::SimulatorTest
{
};

TEST_F(ZemApiTest, ChecksEveryLogonAgainstTheProfile)
{
    // Instance and user match in any case ("demo", "DBM"), the password only as written ("dbm,DBM"
    // gives -2). A logon without a password also gives -2, an unknown user -1 and an unknown
    // instance -100. The rows with an empty logon connect without a user.
    const struct
    {
        const char *instance;
        const char *logon;
        int32_t code;
    } cases[] = {
        {"DEMO", "dbm,dbm", 0},   {"demo", "DBM,dbm", 0},      {"DEMO", "dbm,DBM", -2},
        {"DEMO", "dbm", -2},      {"DEMO", "nobody,dbm", -1}, {"NOSUCH", "dbm,dbm", -100},
        {"", "", 0},              {"DEMO", "", 0},             {"", "root,x", -1},
    };
    for (const auto &entry : cases) {
        SCOPED_TRACE(std::string(entry.instance) + " / " + entry.logon);
        Session session(Sim().Address(), entry.instance, entry.logon);
        EXPECT_EQ(session.code, entry.code) << session.Message();
        // Handle and message must agree with the code: a handle only on success, a text only on
        // failure.
        EXPECT_EQ(session.handle != 0, entry.code == 0);
        EXPECT_EQ(session.Message().empty(), entry.code == 0) << session.Message();
    }
    Session server(Sim().Address(), "", "");
    // The line feeds around the two lines pin both values as empty; without the last one
    // "USER=dbm" would match as well.
    EXPECT_NE(server.Reply(u"sim_session").find(u"\nINSTANCE=\nUSER=\n"), std::u16string::npos);
}

// A name of the hosts file is reached at its address, and at its port unless the address gives
// one; the file's comments and broken lines are skipped.
TEST_F(ZemApiTest, NamesOfTheHostsFileReachTheirAddressAndPort)
{
    QTemporaryDir folder;
    const QString hosts = folder.filePath(QStringLiteral("hosts"));
    const QString port = QString::number(Sim().Port());
    {
        // The block ends before the first connect, so that QFile's destructor has written out its
        // buffer and closed the file by the time the names are looked up.
        QFile file(hosts);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("# names of the test\nVirtual 127.0.0.1 %1  # the simulator\n"
                                  "closed 127.0.0.1 1\nbroken 127.0.0.1 port\n")
                       .arg(port)
                       .toUtf8());
    }
    // Has to be set before the first Session is built, since the constructor already connects.
    qputenv("ZEM_HOSTS", QFile::encodeName(hosts));
    const struct
    {
        QString address;
        bool connects;
    } cases[] = {
        {QStringLiteral("virtual"), true},                // the file's port
        {QStringLiteral("VIRTUAL:") + port, true},        // any case, a port of its own
        {QStringLiteral("closed"), false},                // nothing listens on the file's port
        {QStringLiteral("closed:") + port, true},         // the address's port wins
    };
    for (const auto &entry : cases) {
        SCOPED_TRACE(entry.address.toStdString());
        Session session(entry.address, QStringLiteral("DEMO"), QStringLiteral("dbm,dbm"));
        EXPECT_EQ(session.code == 0, entry.connects) << session.Message();
    }
    qunsetenv("ZEM_HOSTS");
    // The address carries the right port, so only the name can make this connect fail.
    Session unnamed(QStringLiteral("virtual:") + port, QStringLiteral("DEMO"),
                    QStringLiteral("dbm,dbm"));
    EXPECT_NE(unnamed.code, 0); // without the file the name means nothing here
}

// Names fold by ASCII under every locale: in Turkish "I" is no capital of "i", and a dotless
// or dotted i is another letter.
TEST_F(ZemApiTest, HostsFileNamesMatchByASCIICaseUnderATurkishLocale)
{
    QTemporaryDir folder;
    const QString hosts = folder.filePath(QStringLiteral("hosts"));
    {
        QFile file(hosts);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Both names contain the critical letter, once small and once capital, so that the rows
        // below need folding in both directions.
        file.write(QStringLiteral("Virtual 127.0.0.1 %1\nMIRROR 127.0.0.1 %1\n")
                       .arg(Sim().Port())
                       .toUtf8());
    }
    qputenv("ZEM_HOSTS", QFile::encodeName(hosts));
    const platform::testing::CLocale turkish("tr_TR.UTF-8");
    // Without the locale the rows would pass under ordinary case rules and prove nothing, so its
    // absence fails the test.
    ASSERT_TRUE(turkish.Set()) << "the locale tr_TR.UTF-8 is missing: run scripts/setup";
    // Turkish lower-casing makes "VIRTUAL" a word with a dotless i, which would miss the name
    // "Virtual". Plain Unicode upper-casing makes the dotless i an "I", which would wrongly find
    // it. Folding only A to Z avoids both, hence four hits and two misses.
    const struct
    {
        QString address;
        bool connects;
    } cases[] = {
        {QStringLiteral("VIRTUAL"), true},       {QStringLiteral("virtual"), true},
        {QStringLiteral("mirror"), true},        {QStringLiteral("Mirror"), true},
        {QStringLiteral("v\u0131rtual"), false}, // dotless i
        {QStringLiteral("M\u0130RROR"), false},  // dotted capital I
    };
    for (const auto &entry : cases) {
        SCOPED_TRACE(entry.address.toStdString());
        Session session(entry.address, QStringLiteral("DEMO"), QStringLiteral("dbm,dbm"));
        EXPECT_EQ(session.code == 0, entry.connects) << session.Message();
    }
    qunsetenv("ZEM_HOSTS");
}

TEST_F(ZemApiTest, CommandGetsItsReplyAndUnknownWordsTheCommandError)
{
    Session session(Sim().Address(), "DEMO", "dbm,dbm");
    ASSERT_EQ(session.code, 0) << session.Message();
    // The counters start at -1, so that the 0 expected for sent can only come from the call.
    int32_t packetSize = 0, sent = -1, received = -1;
    ASSERT_EQ(zapiPacketstats(session.handle, &packetSize, &sent, &received), 0);
    EXPECT_EQ(packetSize, 32768);
    EXPECT_EQ(sent, 0);

    // Besides the line feed the text holds characters of two, three and four bytes in UTF-8; the
    // last one is a surrogate pair in UTF-16. A slip in either conversion changes the echo.
    EXPECT_EQ(session.Reply(u"sim_echo two\nlines \u00e4\u20ac\U0001F600"),
              u"OK\ntwo\nlines \u00e4\u20ac\U0001F600");
    // An error of the command is part of the reply text. The calls themselves succeed, which Reply
    // checks on the way.
    EXPECT_EQ(session.Reply(u"bogus_word with args"),
              u"ERR\n-24977,ERR_COMMAND:unknown command \"bogus_word\"\n");
    const std::u16string info = session.Reply(u"sim_session");
    EXPECT_NE(info.find(u"INSTANCE=DEMO\nUSER=dbm\n"), std::u16string::npos);
    EXPECT_NE(info.find(u"TLS=NO\n"), std::u16string::npos);
    ASSERT_EQ(zapiPacketstats(session.handle, &packetSize, &sent, &received), 0);
    // Three commands have run by now: the echo, the unknown word and sim_session. The logon is not
    // counted, as sent was 0 right after it.
    EXPECT_EQ(sent, 3);
    EXPECT_EQ(received, 3);

    // A text that is no valid UTF-16 never reaches the wire.
    EXPECT_EQ(session.Request(std::u16string(1, char16_t(0xD800))), ZAPI_UCS2_CONVERSION_ERROR);
    // The refused request must leave no half-sent command behind: the session answers the next one
    // as usual.
    EXPECT_EQ(session.Reply(u"sim_echo still fine"), u"OK\nstill fine");
}

TEST_F(ZemApiTest, TooSmallBufferKeepsTheReplyForALargerOne)
{
    Session session(Sim().Address(), "DEMO", "dbm,dbm");
    ASSERT_EQ(session.Request(u"sim_fill 100"), 0);
    ASSERT_EQ(session.Wait(), 0);
    std::u16string buffer(200, u' ');
    // The buffer has room for 200 characters, but the call is told of 50 only.
    int32_t length = 50;
    EXPECT_EQ(zapiReplyReceive(session.handle, buffer.data(), &length, session.errbuf),
              ZAPI_BUFFER_TOO_SMALL);
    // "OK", the line feed and the 100 filled characters make 103. The refused call reports this
    // size in length, and the next call passes it back unchanged as the room it has, which is an
    // exact fit.
    EXPECT_EQ(length, 103);
    EXPECT_FALSE(session.Message().empty());
    EXPECT_EQ(zapiReplyReceive(session.handle, buffer.data(), &length, session.errbuf), 0);
    EXPECT_EQ(buffer.substr(0, 6), u"OK\nabc");
    // A reply is handed out once; the successful call above used it up.
    EXPECT_EQ(zapiReplyReceive(session.handle, buffer.data(), &length, session.errbuf),
              ZAPI_NO_MORE_DATA);
}

TEST_F(ZemApiTest, CancelStopsASlowCommandAndTheSessionStaysUsable)
{
    Session session(Sim().Address(), "DEMO", "dbm,dbm");
    // The sleeps below last 60 seconds each, so staying under 20 seconds shows that nobody waited
    // for them to end.
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(session.Request(u"sim_sleep 60000"), 0);
    EXPECT_EQ(zapiReplyAvailable(session.handle, session.errbuf), ZAPI_NOT_YET);
    EXPECT_EQ(zapiCmdCancel(session.handle), 0);
    // The canceled command no longer counts as pending: the answer is that nothing will come, not
    // ZAPI_NOT_YET, on which a polling caller would go on waiting.
    EXPECT_EQ(zapiReplyAvailable(session.handle, session.errbuf), ZAPI_NO_MORE_DATA);
    EXPECT_EQ(session.Reply(u"sim_echo after"), u"OK\nafter");
    EXPECT_LT(std::chrono::steady_clock::now() - start, 20s);

    // A command sent while the previous one still runs replaces it.
    ASSERT_EQ(session.Request(u"sim_sleep 60000"), 0);
    EXPECT_EQ(session.Reply(u"sim_echo next"), u"OK\nnext");
    // The clock still runs from the start of the test, so both halves share the 20 seconds.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 20s);
}

TEST_F(ZemApiTest, AStopThatKeepsTheReplyGetsTheServersAnswer)
{
    // A running command: the answer is the reply of a canceled command.
    Session session(Sim().Address(), "DEMO", "dbm,dbm");
    ASSERT_EQ(session.Request(u"sim_sleep 60000"), 0);
    EXPECT_EQ(zapiReplyAvailable(session.handle, session.errbuf), ZAPI_NOT_YET);
    EXPECT_EQ(zapiCmdCancelKeepReply(session.handle), 0);
    std::u16string reply;
    ASSERT_EQ(session.Receive(reply), 0);
    // Eleven characters are "ERR", the line feed, the six of "-24998" and the comma; the wording
    // after them is left open.
    EXPECT_EQ(reply.substr(0, 11), u"ERR\n-24998,");

    // A command the server has already answered: its own reply, and the stop is ignored.
    ASSERT_EQ(session.Request(u"sim_echo done"), 0);
    // Waits for the answer before the stop is sent. Otherwise the stop could overtake the echo,
    // and the reply would be that of a canceled command.
    EXPECT_EQ(session.Wait(), 0);
    EXPECT_EQ(zapiCmdCancelKeepReply(session.handle), 0);
    ASSERT_EQ(session.Receive(reply), 0);
    EXPECT_EQ(reply, u"OK\ndone");
    EXPECT_EQ(zapiCmdCancelKeepReply(session.handle), 0); // nothing waits
    // Neither of the two late stops may hit the command that follows them.
    EXPECT_EQ(session.Reply(u"sim_echo after"), u"OK\nafter");
}

TEST_F(ZemApiTest, InjectedFaultsDelayFailOrDropTheNextCommand)
{
    Session session(Sim().Address(), "DEMO", "dbm,dbm");
    // The fault is set from outside the session and applies to sim_echo alone. The extra text
    // arrives as a second line below the error line.
    ASSERT_TRUE(Sim().InjectFault("command=sim_echo error=\"-24988,ERR_SQL:sql error\" "
                                  "extra=\"100,row not found\""))
        << Sim().Error().toStdString();
    EXPECT_EQ(session.Reply(u"sim_echo a"), u"ERR\n-24988,ERR_SQL:sql error\n100,row not found\n");
    EXPECT_EQ(session.Reply(u"sim_echo b"), u"OK\nb"); // used up

    // This time the session sets the fault itself; count=2 covers exactly the two rounds of the
    // loop.
    EXPECT_EQ(session.Reply(u"sim_fault delay=400 count=2"), u"OK\n");
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(session.Request(u"sim_echo slow"), 0);
        // With a delay of 400 ms the first poll has to come back empty, and it must return at once
        // instead of waiting for the reply.
        EXPECT_EQ(zapiReplyAvailable(session.handle, session.errbuf), ZAPI_NOT_YET);
        std::u16string reply;
        EXPECT_EQ(session.Receive(reply), 0);
        EXPECT_EQ(reply, u"OK\nslow");
    }

    EXPECT_EQ(session.Reply(u"sim_fault drop"), u"OK\n");
    // The request itself still succeeds; the loss of the connection only shows while waiting for
    // the reply.
    ASSERT_EQ(session.Request(u"sim_echo never"), 0);
    EXPECT_EQ(session.Wait(), ZAPI_SESSION_RELEASED);
    EXPECT_NE(session.Message().find("connection lost"), std::string::npos) << session.Message();
    // The handle stays known after the connection is lost: calls answer ZAPI_SESSION_RELEASED, not
    // ZAPI_INVALID_SESSION, and the caller still has to release it.
    EXPECT_EQ(session.Request(u"sim_echo again"), ZAPI_SESSION_RELEASED);
    EXPECT_EQ(zapiCmdCancel(session.handle), ZAPI_SESSION_RELEASED);
    EXPECT_EQ(zapiRelease(&session.handle), 0);

    // Only the one connection was cut; the server goes on taking new ones.
    Session other(Sim().Address(), "DEMO", "dbm,dbm");
    EXPECT_EQ(other.Reply(u"sim_echo unaffected"), u"OK\nunaffected");
}

TEST_F(ZemApiTest, ServerThatGoesAwayEndsTheSessionWithAMessage)
{
    Session session(Sim().Address(), "DEMO", "dbm,dbm");
    // A long command keeps the session waiting, so the server dies with a reply still due.
    ASSERT_EQ(session.Request(u"sim_sleep 60000"), 0);
    Sim().Kill();
    EXPECT_EQ(session.Wait(), ZAPI_SESSION_RELEASED);
    EXPECT_FALSE(session.Message().empty());
    Session refused(Sim().Address(), "DEMO", "dbm,dbm");
    // An open session that loses its server ends with ZAPI_SESSION_RELEASED, while a connect that
    // finds nobody gives ZAPI_COMMUNICATION_ERROR and no session.
    EXPECT_EQ(refused.code, ZAPI_COMMUNICATION_ERROR);
    EXPECT_NE(refused.Message().find("cannot connect"), std::string::npos) << refused.Message();
}

TEST_F(ZemApiTest, ServesManySessionsAtOnce)
{
    constexpr int Sessions = 40;
    // Held by pointer because Session must not be copied: when the vector grows, a copy and its
    // original would both release the same handle.
    std::vector<std::unique_ptr<Session>> open;
    for (int i = 0; i < Sessions; ++i) {
        open.push_back(std::make_unique<Session>(Sim().Address(), "DEMO", "dbm,dbm"));
        ASSERT_EQ(open.back()->code, 0) << open.back()->Message();
    }
    // The server counts all open sessions, this one included. The 40 in the text has to follow the
    // constant Sessions.
    EXPECT_NE(open[0]->Reply(u"sim_session").find(u"SESSIONS=40\n"), std::u16string::npos);

    // The threads only count their failures, and the main thread judges the sum after joining
    // them.
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < Sessions; ++i) {
        // i is captured by value, as the loop changes it while the threads run. The rest is
        // captured by reference and outlives them, because they are joined below.
        threads.emplace_back([&, i] {
            Session &session = *open[i];
            // Every session also keeps a slow command running for a while.
            std::u16string reply;
            if (session.Run(u"sim_sleep 50", reply) != 0)
                ++failures;
            for (int n = 0; n < 20; ++n) {
                // Names the session and the round, such as "s3-17", so a reply that strays to
                // another session or belongs to an earlier command cannot pass.
                const std::u16string text = u"s" + U16(QString::number(i)) + u"-" + U16(QString::number(n));
                if (session.Run(u"sim_echo " + text, reply) != 0 || reply != u"OK\n" + text)
                    ++failures;
            }
        });
    }
    for (auto &thread : threads)
        thread.join();
    EXPECT_EQ(failures.load(), 0);
}

TEST(ZemApiPagingTest, LongListComesInPagesWithinThePacketSize)
{
    ProcessOptions options;
    // A packet size of 1024 forces the list below to be split.
    options.profileXml = R"(<zemsim><server packetSize="1024">
        <instance name="DEMO"><operator name="dbm" password="dbm"/></instance>
        </server></zemsim>)";
    SimulatorProcess sim(options);
    ASSERT_TRUE(sim.Start()) << sim.Error().toStdString();
    Session session(sim.Address(), "DEMO", "dbm,dbm");
    ASSERT_EQ(session.code, 0);
    std::u16string all;
    std::u16string reply = session.Reply(u"sim_list 500 37");
    int pages = 1;
    while (true) {
        EXPECT_LE(reply.size(), 1024u);
        // rfind from position 0 compares only the start of the text, so the word inside the data
        // cannot be mistaken for the paging line.
        const bool more = reply.rfind(u"OK\nCONTINUE\n", 0) == 0;
        ASSERT_TRUE(more || reply.rfind(u"OK\nEND\n", 0) == 0) << QString::fromStdU16String(reply).toStdString();
        // Cuts off the header: "OK" and "CONTINUE" with their line feeds are 12 characters, "OK"
        // and "END" are 7.
        all += reply.substr(more ? 12 : 7);
        if (!more)
            break;
        reply = session.Reply(u"sim_list_next");
        // Ends the test if the server never sends END.
        ASSERT_LT(++pages, 100);
    }
    // 500 lines of 37 characters and a line feed are 19000 characters. They need at least 19 pages
    // of 1024, so the bound leaves some room.
    EXPECT_GT(pages, 15);
    std::u16string expected;
    for (int i = 1; i <= 500; ++i) {
        QString line = QStringLiteral("%1 ").arg(i, 7, 10, QLatin1Char('0'));
        expected += U16(line.leftJustified(37, QLatin1Char('x'))) + u"\n";
    }
    EXPECT_EQ(all, expected);
    // The END page closed the list, so there is nothing left to continue.
    EXPECT_EQ(session.Reply(u"sim_list_next"), u"ERR\n-24996,ERR_PARAM:no list is open\n");
    EXPECT_TRUE(sim.Stop());
}

TEST(ZemApiTlsTest, VerifiesTheServerCertificate)
{
    QTemporaryDir directory;
    QString error;
    const auto files = zemsim::testing::TestCertificates::Make(directory.path(), &error);
    ASSERT_TRUE(files) << error.toStdString();
    ProcessOptions options;
    options.tlsCertFile = files->certFile;
    options.tlsKeyFile = files->keyFile;
    SimulatorProcess sim(options);
    ASSERT_TRUE(sim.Start()) << sim.Error().toStdString();

    char16_t errbuf[ZAPI_ERRBUF_CHARS];
    EXPECT_GT(zapiEncryptionMethodSSLAvailable(errbuf), 0);
    const std::u16string server = U16(QStringLiteral("localhost:%1").arg(sim.Port()));
    // Mode 0 with no buffer only measures; mode 1 below writes and must return the same length.
    const int32_t length = zapiBuildZEMURIWinAPI(server.c_str(), u"DEMO", 0, nullptr, errbuf);
    // One character more than measured, filled with "#". If it is still there afterwards, the call
    // wrote exactly length characters and no terminating zero. The max keeps a negative error code
    // from becoming a huge size.
    std::u16string uri(static_cast<size_t>(std::max(length, 0)) + 1, u'#');
    ASSERT_EQ(zapiBuildZEMURIWinAPI(server.c_str(), u"DEMO", 1, uri.data(), errbuf), length);
    EXPECT_EQ(uri, U16(QStringLiteral("zems://localhost:%1/DEMO#").arg(sim.Port())));
    // Drops the guard character to leave the bare address for the connects.
    uri.pop_back();
    const QString uriText = QString::fromStdU16String(uri);
    // The certificate has to hold for the host name as well as for the numeric address.
    const QString ipUri = QStringLiteral("zems://127.0.0.1:%1/DEMO").arg(sim.Port());

    // Kept for the end of the test; a null value means the variable was not set, which differs
    // from set but empty.
    const QByteArray previous = qgetenv("ZEM_CA_FILE");
    qputenv("ZEM_TIMEOUT_MS", "5000");
    qputenv("ZEM_CA_FILE", files->caFile.toLocal8Bit());
    for (const QString &address : {uriText, ipUri}) {
        SCOPED_TRACE(address.toStdString());
        Session session(address, "DEMO", "dbm,dbm");
        ASSERT_EQ(session.code, 0) << session.Message();
        EXPECT_NE(session.Reply(u"sim_session").find(u"TLS=YES\n"), std::u16string::npos);
        // A wrong password must come through the encrypted session as -2, the same code as in
        // plain text, and not as a communication error.
        Session refused(address, "DEMO", "dbm,nope");
        EXPECT_EQ(refused.code, -2);
    }

    // The address is one that connected above, so only the CA file can be the cause: once a CA
    // that did not sign the certificate, once a file that does not exist.
    const struct
    {
        QByteArray caFile;
        QString address;
        const char *message;
    } failures[] = {
        {files->otherCaFile.toLocal8Bit(), uriText, "certificate"},
        {directory.filePath(QStringLiteral("missing.pem")).toLocal8Bit(), uriText, "CA file"},
    };
    for (const auto &entry : failures) {
        SCOPED_TRACE(entry.address.toStdString() + " with " + entry.caFile.toStdString());
        qputenv("ZEM_CA_FILE", entry.caFile);
        Session session(entry.address, "DEMO", "dbm,dbm");
        EXPECT_EQ(session.code, ZAPI_COMMUNICATION_ERROR);
        EXPECT_EQ(session.handle, 0);
        EXPECT_NE(session.Message().find(entry.message), std::string::npos) << session.Message();
    }
    // A certificate for another address is refused as well.
    ProcessOptions otherAddress = options;
    otherAddress.extraArguments = QStringList{QStringLiteral("--listen"), QStringLiteral("127.0.0.2")};
    SimulatorProcess elsewhere(otherAddress);
    ASSERT_TRUE(elsewhere.Start()) << elsewhere.Error().toStdString();
    // Back to the right CA file, so that the address alone is at fault.
    qputenv("ZEM_CA_FILE", files->caFile.toLocal8Bit());
    Session mismatch(QStringLiteral("zems://127.0.0.2:%1/DEMO").arg(elsewhere.Port()), "DEMO", "dbm,dbm");
    EXPECT_EQ(mismatch.code, ZAPI_COMMUNICATION_ERROR);
    EXPECT_NE(mismatch.Message().find("mismatch"), std::string::npos) << mismatch.Message();

    // Without a CA file the system trust store decides, and it does not know the test CA.
    qunsetenv("ZEM_CA_FILE");
    Session untrusted(uriText, "DEMO", "dbm,dbm");
    EXPECT_EQ(untrusted.code, ZAPI_COMMUNICATION_ERROR);
    EXPECT_NE(untrusted.Message().find("certificate"), std::string::npos) << untrusted.Message();

    // The same port still serves plain sessions.
    Session plain(sim.Address(), "DEMO", "dbm,dbm");
    EXPECT_NE(plain.Reply(u"sim_session").find(u"TLS=NO\n"), std::u16string::npos);
    // Puts back what the process had before; setting an empty value where there was none would not
    // be the same.
    if (previous.isNull())
        qunsetenv("ZEM_CA_FILE");
    else
        qputenv("ZEM_CA_FILE", previous);
    qunsetenv("ZEM_TIMEOUT_MS");
    EXPECT_TRUE(sim.Stop());
}

TEST(ZemApiTlsTest, ServerWithoutCertificateRefusesATlsSession)
{
    // Started without options, and so without a certificate and key to offer.
    SimulatorProcess sim;
    ASSERT_TRUE(sim.Start()) << sim.Error().toStdString();
    Session session(QStringLiteral("zems://127.0.0.1:%1/DEMO").arg(sim.Port()), "DEMO", "dbm,dbm");
    EXPECT_EQ(session.code, ZAPI_COMMUNICATION_ERROR);
    EXPECT_NE(session.Message().find("TLS handshake failed"), std::string::npos) << session.Message();
}

TEST(ZemApiUriTest, BuildsTheEncryptedConnectionAddress)
{
    // Blanks around the server and a "<Local>" prefix are dropped, a bare IPv6 address gets
    // brackets, and the instance is percent-encoded. An empty instance is allowed. An empty
    // server, a blank inside the name, a port of 0 or of letters and an address that is already a
    // URI are refused.
    const struct
    {
        const char16_t *server;
        const char16_t *instance;
        const char16_t *uri; // nullptr: -13
    } cases[] = {
        {u"dbhost", u"DEMO", u"zems://dbhost/DEMO"},
        {u" dbhost:7600 ", u"DEMO", u"zems://dbhost:7600/DEMO"},
        {u"<Local>host", u"DEMO", u"zems://host/DEMO"},
        {u"::1", u"DB", u"zems://[::1]/DB"},
        {u"[fe80::1]:7000", u"DB", u"zems://[fe80::1]:7000/DB"},
        {u"dbhost", u"MY DB/1", u"zems://dbhost/MY%20DB%2F1"},
        {u"dbhost", u"", u"zems://dbhost/"},
        {u"", u"DEMO", nullptr},
        {u"db host", u"DEMO", nullptr},
        {u"dbhost:0", u"DEMO", nullptr},
        {u"dbhost:abc", u"DEMO", nullptr},
        {u"zems://dbhost/DEMO", u"DEMO", nullptr},
    };
    char16_t errbuf[ZAPI_ERRBUF_CHARS];
    for (const auto &entry : cases) {
        SCOPED_TRACE(QString::fromUtf16(entry.server).toStdString());
        const int32_t length = zapiBuildZEMURIWinAPI(entry.server, entry.instance, 0, nullptr, errbuf);
        // A refused server has a negative length, which must not reach the buffer size below.
        if (!entry.uri) {
            EXPECT_EQ(length, ZAPI_COULD_NOT_BUILD_URI);
            EXPECT_FALSE(Text(errbuf).empty());
            continue;
        }
        ASSERT_GT(length, 0) << Text(errbuf);
        // Exactly as long as measured, without room for a terminating zero; the comparison covers
        // every character.
        std::u16string buffer(static_cast<size_t>(length), u' ');
        EXPECT_EQ(zapiBuildZEMURIWinAPI(entry.server, entry.instance, 1, buffer.data(), errbuf), length);
        EXPECT_EQ(buffer, entry.uri);
    }
    // Only 0 and 1 are used as modes; 2 is refused as a bad argument, although server and instance
    // are good.
    EXPECT_EQ(zapiBuildZEMURIWinAPI(u"dbhost", u"DEMO", 2, nullptr, errbuf), ZAPI_COMMON_ERROR);
}

TEST(ZemApiHandleTest, UnknownHandlesAndBadArgumentsFailCleanly)
{
    char16_t errbuf[ZAPI_ERRBUF_CHARS];
    char16_t buffer[16];
    for (const int32_t handle : {0, -1, 123456}) {
        SCOPED_TRACE(handle);
        // zapiRelease takes the address of a handle and the loop variable is const, hence the
        // copy.
        int32_t length = 16, packetSize = 0, copy = handle;
        EXPECT_EQ(zapiPacketstats(handle, &packetSize, nullptr, nullptr), ZAPI_INVALID_SESSION);
        EXPECT_EQ(zapiCmdRequest(handle, u"x", 1, errbuf), ZAPI_INVALID_SESSION);
        EXPECT_FALSE(Text(errbuf).empty());
        // The error buffer may be null; the code still comes back.
        EXPECT_EQ(zapiReplyAvailable(handle, nullptr), ZAPI_INVALID_SESSION);
        EXPECT_EQ(zapiReplyReceive(handle, buffer, &length, errbuf), ZAPI_INVALID_SESSION);
        EXPECT_EQ(zapiCmdCancel(handle), ZAPI_INVALID_SESSION);
        EXPECT_EQ(zapiRelease(&copy), ZAPI_INVALID_SESSION);
    }
    EXPECT_EQ(zapiRelease(nullptr), ZAPI_INVALID_SESSION);
    EXPECT_EQ(zapiConnectZEM(u"127.0.0.1:1", u"DEMO", u"", nullptr, errbuf), ZAPI_COMMON_ERROR);
    // A colon without a port, a port above 65535 and a bracket that is never closed. All three are
    // refused as bad arguments, not as failed connections.
    for (const char16_t *address : {u"host:", u"host:70000", u"[::1"}) {
        SCOPED_TRACE(Text(address));
        // Starts at 7, so that the 0 below shows that the failed connect cleared it.
        int32_t handle = 7;
        EXPECT_EQ(zapiConnectZEM(address, u"DEMO", u"", &handle, errbuf), ZAPI_COMMON_ERROR);
        EXPECT_EQ(handle, 0);
        EXPECT_FALSE(Text(errbuf).empty());
    }
}

// A peer on loopback that does whatever the test tells it with each accepted connection.
class RawPeer final
{
public:
    // Socket, port and backlog are ready when the constructor returns, so a client may connect
    // before the thread reaches accept. That is called once: each peer serves a single connection
    // and closes it when the behaviour returns.
    explicit RawPeer(std::function<void(int fd)> behaviour)
    {
        m_listener = socket(AF_INET, SOCK_STREAM, 0);
        // The port is left at 0, which lets the system pick a free one; getsockname then reads
        // which one it was.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_listener, reinterpret_cast<sockaddr *>(&address), sizeof address);
        listen(m_listener, 4);
        socklen_t length = sizeof address;
        getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length);
        m_port = ntohs(address.sin_port);
        // The behaviour is captured by value, because the parameter is gone once the constructor
        // returns while the thread still needs it.
        m_thread = std::thread([this, behaviour] {
            const int fd = accept(m_listener, nullptr, nullptr);
            if (fd >= 0) {
                behaviour(fd);
                close(fd);
            }
        });
    }
    ~RawPeer()
    {
        // Wakes the thread if it still sits in accept because no client came; the join below would
        // otherwise wait for ever.
        shutdown(m_listener, SHUT_RDWR);
        close(m_listener);
        // Waits for the behaviour to end. One that stops in WaitForClose needs the client to close
        // first, so a test declares its Session after the peer, which destroys it earlier.
        m_thread.join();
    }
    QString Address() const { return QStringLiteral("127.0.0.1:%1").arg(m_port); }

    // Takes whatever one recv delivers and ignores it; it serves to hold the peer back until the
    // client has sent something.
    static void ReadSome(int fd)
    {
        char buffer[4096];
        [[maybe_unused]] const auto got = recv(fd, buffer, sizeof buffer, 0);
    }
    static void Write(int fd, const std::string &bytes)
    {
        // Without MSG_NOSIGNAL, writing to a client that has already closed would raise SIGPIPE
        // and end the whole test program.
        [[maybe_unused]] const auto sent = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    }
    // Answers the logon with code 0 and a packet size of 4096 in the second field, so that the
    // connect succeeds and the test can go on to the first command.
    static void AcceptLogon(int fd)
    {
        ReadSome(fd);
        Write(fd, zemapi::wire::EncodeFrame(zemapi::wire::FrameType::LogonReply, 0,
                                            zemapi::wire::JoinFields({"0", "4096", ""})));
    }
    // Waits until the client closes its end.
    static void WaitForClose(int fd)
    {
        char buffer[4096];
        // recv gives 0 once the other end has closed and a negative value on an error; both end
        // the loop, and data that still arrives is thrown away.
        while (recv(fd, buffer, sizeof buffer, 0) > 0) {
        }
    }

private:
    int m_listener = -1;
    int m_port = 0;
    std::thread m_thread;
};

TEST(ZemApiBadPeerTest, ConnectFailsWithAMessageInsteadOfHanging)
{
    using zemapi::wire::EncodeFrame;
    using zemapi::wire::FrameType;
    // Each behaviour breaks the logon in its own way, and the message must name that way, since
    // the code is the same for all of them.
    const struct
    {
        const char *name;
        std::function<void(int)> behaviour;
        const char *message;
    } cases[] = {
        {"never answers", [](int fd) { RawPeer::ReadSome(fd); RawPeer::WaitForClose(fd); },
         "did not answer"},
        {"closes at once", [](int) {}, "logon failed"},
        {"garbage", [](int fd) { RawPeer::ReadSome(fd); RawPeer::Write(fd, std::string(64, '\x7f')); },
         "malformed"},
        {"bad packet size",
         [](int fd) {
             RawPeer::ReadSome(fd);
             RawPeer::Write(fd, EncodeFrame(FrameType::LogonReply, 0, zemapi::wire::JoinFields({"0", "-5", ""})));
         },
         "packet size"},
        {"error frame",
         [](int fd) {
             RawPeer::ReadSome(fd);
             RawPeer::Write(fd, EncodeFrame(FrameType::Error, 0, zemapi::wire::JoinFields({"-8", "full house"})));
         },
         "full house"},
    };
    // Keeps the silent peer from holding up the test: its row has to run into this timeout.
    qputenv("ZEM_TIMEOUT_MS", "300");
    for (const auto &entry : cases) {
        SCOPED_TRACE(entry.name);
        RawPeer peer(entry.behaviour);
        const auto start = std::chrono::steady_clock::now();
        Session session(peer.Address(), "DEMO", "dbm,dbm");
        EXPECT_EQ(session.code, ZAPI_COMMUNICATION_ERROR);
        EXPECT_EQ(session.handle, 0);
        EXPECT_NE(session.Message().find(entry.message), std::string::npos) << session.Message();
        // Far above the 300 ms, so a slow machine passes while a connect that hangs does not.
        EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    }
    qunsetenv("ZEM_TIMEOUT_MS");
}

TEST(ZemApiBadPeerTest, MalformedRepliesEndTheSession)
{
    using zemapi::wire::EncodeFrame;
    using zemapi::wire::FrameType;
    // The first two rows give their length of 9 explicitly, because the bytes contain zeros at
    // which a plain literal would end. The frames built with EncodeFrame carry the number 1, that
    // of the session's first command.
    const struct
    {
        const char *name;
        std::string bytes;
        int32_t code;
    } cases[] = {
        {"oversized frame", std::string("\x7f\xff\xff\xff\x04\x00\x00\x00\x01", 9), ZAPI_COMMON_ERROR},
        {"unknown frame type", std::string("\x00\x00\x00\x00\x63\x00\x00\x00\x01", 9), ZAPI_COMMON_ERROR},
        {"logon reply again", EncodeFrame(FrameType::LogonReply, 1, "0"), ZAPI_COMMON_ERROR},
        {"invalid UTF-8", EncodeFrame(FrameType::Reply, 1, "OK\n\xC3("), ZAPI_UCS2_CONVERSION_ERROR},
        {"closed", std::string(), ZAPI_SESSION_RELEASED},
    };
    for (const auto &entry : cases) {
        SCOPED_TRACE(entry.name);
        const std::string bytes = entry.bytes;
        RawPeer peer([bytes](int fd) {
            RawPeer::AcceptLogon(fd);
            // Holds the answer back until the command has come in.
            RawPeer::ReadSome(fd);
            if (!bytes.empty()) {
                // A stale reply first: it belongs to no command and is passed over.
                RawPeer::Write(fd, EncodeFrame(FrameType::Reply, 99, "OK\nstale"));
                RawPeer::Write(fd, bytes);
                RawPeer::WaitForClose(fd);
            }
        });
        Session session(peer.Address(), "DEMO", "dbm,dbm");
        ASSERT_EQ(session.code, 0) << session.Message();
        ASSERT_EQ(session.Request(u"db_state"), 0);
        // The wait has to pass over the stale reply numbered 99 and end with the code of the bytes
        // behind it. In the last row the peer just closes.
        EXPECT_EQ(session.Wait(), entry.code);
        EXPECT_FALSE(session.Message().empty());
        // In the other rows the session is over and a further request is refused. The reply with
        // invalid UTF-8 came in a proper frame and has a code of its own, so its session is left
        // out of this check.
        if (entry.code != ZAPI_UCS2_CONVERSION_ERROR) {
            EXPECT_EQ(session.Request(u"db_state"), ZAPI_SESSION_RELEASED);
        }
    }
}

} // namespace
