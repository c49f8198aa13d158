/*
 * Runs ZEMServer sessions against a fake library table and checks what a caller sees afterwards:
 * the return value, the error fields, the Result and the console trace. A test scripts the fake
 * first, by queueing replies or setting failures, then opens a session and runs commands, and last
 * compares the session's fields with what the fake recorded. The fixture puts the fake in place
 * before each test body and takes the process-wide hooks away after it, so no test inherits
 * another's. Waiting is tested through a callback that the fake runs on each poll for a reply,
 * which lets a test cancel, call again or move the clock while a command is still running.
 */
#include "objects/session/ZEMServer.h"

#include "objects/session/CommandMask.h"
#include "objects/session/LastError.h"
#include "objects/session/Result.h"
#include "objects/session/SessionTesting_p.h"
#include "objects/session/ZEMServer_p.h"
#include "platform/com/ObjectFactory.h"
#include "platform/win/Win.h"
#include "platform/zemapi/testing/FakeZemApi.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTimer>

#include <vector>

namespace zemobjects {
namespace {

using namespace Qt::StringLiterals;
using zemapi::testing::FakeZemApi;
using zemobjects::testing::RecordingConsole;
using zemobjects::testing::TestDatabase;

// Builds replies that are computed at run time or hold NUL characters. The std::u16string carries
// its length, so an embedded NUL doesn't end the reply as it would in a plain char16_t pointer.
std::u16string U16(const QString &text)
{
    return text.toStdU16String();
}

// Owns the fake and all process-wide state that a test may change. Tests can register a console or
// a tick source without undoing it themselves.
class ZEMServerTest : public ::testing::Test
{
protected:
    // GoogleTest constructs the fixture first, so the fake member already exists when its table
    // becomes the default. A session opened before this line would not reach the fake.
    void SetUp() override { ZEMServer::SetDefaultZemApi(&FakeZemApi::Table()); }
    // Runs after failed tests too. The tick source must go because a test may have installed a
    // lambda that refers to a local variable of its body.
    void TearDown() override
    {
        ZEMServer::SetDefaultZemApi(nullptr);
        platform::com::UnregisterProgID(TraceConsoleProgID);
        platform::win::SetTickSource(nullptr);
    }

    // Uses EXPECT because ASSERT can't be used in a function that returns a value. The session is
    // therefore returned even when the open failed, and the test goes on with it.
    std::shared_ptr<ZEMServer> Open(const QString &server = u"host"_s)
    {
        auto session = std::make_shared<ZEMServer>();
        EXPECT_TRUE(session->OpenSession(server, u"DB1"_s, u"op"_s, u"secret"_s));
        return session;
    }

    // The factory hands out the same console object each time, so the windows of several sessions
    // end up in one set of lists, indexed by window. The lambda shares ownership and keeps the
    // console alive until TearDown removes the registration.
    std::shared_ptr<RecordingConsole> InstallConsole()
    {
        auto console = std::make_shared<RecordingConsole>();
        platform::com::RegisterProgID<TraceConsole>(
            TraceConsoleProgID, [console]() -> std::shared_ptr<TraceConsole> { return console; });
        return console;
    }

    // Outlives the sessions made inside a test body, so the handles they release on destruction
    // still reach a living fake.
    FakeZemApi fake;
};

// Checks how server, user, password and the encryption flag turn into the arguments of the connect
// call, and which server name the session reports afterwards.
TEST_F(ZEMServerTest, OpenSessionChoosesAddressAndLogon)
{
    struct Case
    {
        QString server, user, password;
        bool encryption;
        std::u16string address, logon;
        bool withLogon;
        size_t uriCalls;
        QString servername;
    };
    const Case cases[] = {
        {u"<LOCAL>:7210"_s, u"op"_s, u"pw"_s, false, u":7210", u"op,pw", true, 0, u":7210"_s},
        {u"host"_s, u"op"_s, u""_s, false, u"host", u"op", true, 0, u"host"_s},
        {u"host"_s, u""_s, u"pw"_s, false, u"host", u"", false, 0, u"host"_s},
        {u"<local>"_s, u"op"_s, u"pw"_s, true, u"", u"op,pw", true, 0, u""_s},
        {u"host"_s, u"op"_s, u"pw"_s, true, u"zems://host/DB1", u"op,pw", true, 2, u"host"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.server.toStdString());
        // The fake keeps its records over all cases, so only the growth during this case can be
        // compared.
        const size_t uriCallsBefore = fake.UriCalls().size();
        ZEMServer session;
        ASSERT_TRUE(session.OpenSession(c.server, u"DB1"_s, c.user, c.password, u"/inst"_s,
                                        c.encryption));
        EXPECT_TRUE(session.IsOpen());
        EXPECT_EQ(session.Servername(), c.servername);
        // The newest entry is the connect made by this case; earlier cases left theirs in the same
        // list.
        const FakeZemApi::ConnectCall &call = fake.Connects().back();
        EXPECT_EQ(call.address, c.address);
        EXPECT_EQ(call.instance, u"DB1");
        EXPECT_EQ(call.instroot, u"/inst");
        EXPECT_EQ(call.withLogon, c.withLogon);
        EXPECT_EQ(call.logon, c.logon);
        EXPECT_EQ(fake.UriCalls().size() - uriCallsBefore, c.uriCalls);
    }
}

// A failed open must leave nothing of the attempt behind except the error: server name and
// password are empty again.
TEST_F(ZEMServerTest, FailedOpenLeavesTheSessionClosedWithItsError)
{
    ZEMServer session;
    // No text comes with this failure, so the session has to supply its own for -2. The next
    // failure brings a text, which wins over the built-in one and is trimmed of its outer blanks.
    fake.FailConnect(-2);
    EXPECT_FALSE(session.OpenSession(u"host"_s, u"DB1"_s, u"op"_s, u"bad"_s));
    EXPECT_EQ(session.ReturnCode(), -2);
    EXPECT_EQ(session.ErrorText(), u"wrong username password combination"_s);
    EXPECT_FALSE(session.IsOpen());
    EXPECT_EQ(session.Servername(), QString());
    EXPECT_EQ(session.Password(), QString());

    fake.FailConnect(-4, u"  host not reachable  ");
    EXPECT_FALSE(session.OpenSession(u"host"_s, u"DB1"_s));
    EXPECT_EQ(session.ReturnCode(), -4);
    EXPECT_EQ(session.ErrorText(), u"host not reachable"_s);

    // An encrypted session never goes out unencrypted when the URI cannot be built.
    const size_t connects = fake.Connects().size();
    // A result of 0 counts as a failure just as -13 does, and both end as return code -13.
    for (const int32_t mode0 : {-13, 0}) {
        SCOPED_TRACE(mode0);
        fake.FailBuildUri(mode0);
        EXPECT_FALSE(session.OpenSession(u"host"_s, u"DB1"_s, u"op"_s, u"pw"_s, QString(), true));
        EXPECT_EQ(session.ReturnCode(), -13);
        EXPECT_EQ(session.ErrorText(), u"could not build URI"_s);
    }
    // Here the first result is 1, which lets the build go on to its second call; the -12 from
    // there is passed through as it is.
    fake.FailBuildUri(1, -12);
    EXPECT_FALSE(session.OpenSession(u"host"_s, u"DB1"_s, u"op"_s, u"pw"_s, QString(), true));
    EXPECT_EQ(session.ReturnCode(), -12);
    // Covers all three failed URI builds at once: none of them may have reached the connect call.
    EXPECT_EQ(fake.Connects().size(), connects);
}

// Handle counts show ownership: a session holds at most one handle and gives it back on reopen, on
// CloseSession and on destruction.
TEST_F(ZEMServerTest, ReopeningClosesTheOpenSessionFirst)
{
    ZEMServer session;
    ASSERT_TRUE(session.OpenSession(u"host"_s, u"DB1"_s));
    ASSERT_TRUE(session.OpenSession(u"host"_s, u"DB2"_s));
    // The second open released the handle of DB1, so one release and one open handle remain, not
    // two open ones.
    EXPECT_EQ(fake.ReleaseCount(), 1);
    EXPECT_EQ(fake.OpenHandleCount(), 1);
    session.CloseSession();
    EXPECT_FALSE(session.IsOpen());
    EXPECT_EQ(fake.OpenHandleCount(), 0);
    {
        // Left open on purpose when the scope ends, so that the destructor has to release the
        // handle.
        ZEMServer dropped;
        ASSERT_TRUE(dropped.OpenSession(u"host"_s, u"DB1"_s));
    }
    EXPECT_EQ(fake.OpenHandleCount(), 0);
}

// One reply and the complete state expected after it. The SQL fields are filled from the line
// behind the first error line, and only when that first line carries ERR_SQL: "-24988,ERR_SQL:sql
// error" followed by "-4004,Unknown table name" gives return code -24988 and SQL number -4004.
// With ERR_HSS a further line goes to the error data, but the SQL fields stay empty.
struct ReplyCase
{
    const char16_t *reply;
    bool success;
    qint32 returnCode;
    QString errorText;
    QString errorValue;
    QString errorData;
    qint32 sqlNumber;
    QString sqlText;
    const char16_t *data; // Result.Data and LastData; nullptr: the whole reply
};

// A first line that begins with "OK" means success and is cut off, whether it ends in LF, CR LF or
// further words as in "OKAY then". The test is case-sensitive: "ok" still succeeds, but as no
// status line was recognised the whole reply is kept as data. An empty reply is a success as well.
TEST_F(ZEMServerTest, RepliesAreClassifiedByTheirStatusAndErrorLines)
{
    // Error texts end with the command in brackets, put behind the message and before any further
    // error line.
    const QString cmd = u" [backup_start DATA]"_s;
    // An error line without a usable number gives -100; this covers plain text, a missing number,
    // a 0 and a bare "ERR". The value is what stands before the first colon, so "ERR_X:a: b" keeps
    // "a: b" as text. After ERR_HSS a second line in the same form replaces the first: -24880
    // followed by -24994,ERR_RUNDIR reports -24994. If a blank line comes next, -24880 stays and
    // "extra" becomes the error data.
    const ReplyCase cases[] = {
        {u"OK\nline1\nline2\n", true, 0, {}, {}, {}, 0, {}, u"line1\nline2\n"},
        {u"OK\r\nx", true, 0, {}, {}, {}, 0, {}, u"x"},
        {u"OKAY then\nx", true, 0, {}, {}, {}, 0, {}, u"x"},
        {u"OK", true, 0, {}, {}, {}, 0, {}, u""},
        {u"ok\nx", true, 0, {}, {}, {}, 0, {}, nullptr},
        {u"", true, 0, {}, {}, {}, 0, {}, u""},
        {u"ERR\n-24988,ERR_SQL:sql error\n-4004,Unknown table name\nmore\n", false, -24988,
         u"sql error"_s + cmd + u"; -4004,Unknown table name"_s, u"ERR_SQL"_s,
         u"-4004,Unknown table name\nmore\n"_s, -4004, u"Unknown table name"_s, nullptr},
        {u"ERR\n-24988,ERR_SQL:sql error\n-7075,message not available\n", false, -24988,
         u"sql error"_s + cmd + u"; -7075,message not available"_s, u"ERR_SQL"_s,
         u"-7075,message not available\n"_s, -7075,
         u"Current SAVE SKIPPED, next is ready to take on this tape"_s, nullptr},
        {u"ERR\n-24988,ERR_SQL:sql error\n-8020,   \n", false, -24988,
         u"sql error"_s + cmd + u"; -8020,"_s, u"ERR_SQL"_s, u"-8020,   \n"_s, -8020,
         u"Next volume required"_s, nullptr},
        {u"ERR\n-24988,ERR_SQL:sql error\n-4004,MESSAGE NOT AVAILABLE\n", false, -24988,
         u"sql error"_s + cmd + u"; -4004,MESSAGE NOT AVAILABLE"_s, u"ERR_SQL"_s,
         u"-4004,MESSAGE NOT AVAILABLE\n"_s, -4004, u"MESSAGE NOT AVAILABLE"_s, nullptr},
        {u"ERR\n-24988,ERR_SQL:sql error\ngarbage\n", false, -24988,
         u"sql error"_s + cmd + u"; garbage"_s, u"ERR_SQL"_s, u"garbage\n"_s, 0, u"garbage"_s,
         nullptr},
        {u"ERR\n-24880,ERR_HSS:standby\n-24994,ERR_RUNDIR:bad run directory\n", false, -24994,
         u"bad run directory"_s + cmd, u"ERR_RUNDIR"_s, {}, 0, {}, nullptr},
        {u"ERR\n-24880,ERR_HSS:standby\n\nextra\n", false, -24880,
         u"standby"_s + cmd + u"; extra"_s, u"ERR_HSS"_s, u"extra\n"_s, 0, {}, nullptr},
        {u"ERR\nsomething bad\n", false, -100, u"something bad"_s + cmd, {}, {}, 0, {}, nullptr},
        {u"ERR\n,X:y\n", false, -100, u",X:y"_s + cmd, {}, {}, 0, {}, nullptr},
        {u"ERR\n-24977,unknown command\n", false, -24977, u"unknown command"_s + cmd, {}, {}, 0,
         {}, nullptr},
        {u"ERR", false, -100, cmd, {}, {}, 0, {}, nullptr},
        {u"ERR\n0,ERR_X:no code\n", false, -100, u"no code"_s + cmd, u"ERR_X"_s, {}, 0, {},
         nullptr},
        {u"ERR\n-24920,ERR_X:a: b\n", false, -24920, u"a: b"_s + cmd, u"ERR_X"_s, {}, 0, {},
         nullptr},
    };
    // One session serves all cases, so each reply must also clear what the one before it left. For
    // example, the ERR_RUNDIR case expects an empty SQL text right after a case that set
    // "garbage".
    const std::shared_ptr<ZEMServer> session = Open();
    for (const ReplyCase &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.reply).toStdString());
        fake.QueueReply(c.reply);
        Result result;
        EXPECT_EQ(session->Command(u"backup_start DATA"_s, &result), c.success);
        EXPECT_EQ(session->ReturnCode(), c.returnCode);
        EXPECT_EQ(session->ErrorText(), c.errorText);
        EXPECT_EQ(session->ErrorValue(), c.errorValue);
        EXPECT_EQ(session->ErrorData(), c.errorData);
        EXPECT_EQ(session->SQLErrorNumber(), c.sqlNumber);
        EXPECT_EQ(session->SQLErrorText(), c.sqlText);
        // A null pointer stands for the unchanged reply, status line included, which is what
        // callers get with errors. An empty string means that no data is left, as after a bare
        // "OK".
        const QString data = QString::fromUtf16(c.data ? c.data : c.reply);
        EXPECT_EQ(result.Data(), data);
        EXPECT_EQ(session->LastData(), data);
        EXPECT_FALSE(session->Canceled());
    }
}

// For these codes a text that is blank or says that no message is available, in any letter case,
// is replaced by a fixed one. A code outside the table keeps the server's text, as -4004 does in
// the reply cases above.
TEST_F(ZEMServerTest, SqlErrorsWithoutTextGetTheKnownTexts)
{
    const std::pair<qint32, QString> texts[] = {
        {-8020, u"Next volume required"_s},
        {-8003, u"Log and data must be compatible"_s},
        {-7076, u"No more data to read from tape"_s},
        {-7075, u"Current SAVE SKIPPED, next is ready to take on this tape"_s},
        {-3004, u"Invalid host file sequence"_s},
        {-903, u"Host file I/O error"_s},
        {-111, u"Incompatible incremental backup"_s},
    };
    const std::shared_ptr<ZEMServer> session = Open();
    for (const auto &[code, text] : texts) {
        SCOPED_TRACE(code);
        // For -8020 the second error line becomes "-8020,Message not available", so the number is
        // still read from the reply while the text comes from the table.
        fake.QueueReply(U16(u"ERR\n-24988,ERR_SQL:sql error\n%1,Message not available\n"_s.arg(code)));
        EXPECT_FALSE(session->Command(u"backup_restore DATA"_s));
        EXPECT_EQ(session->SQLErrorNumber(), code);
        EXPECT_EQ(session->SQLErrorText(), text);
    }
}

// Size and embedded NULs must lead to ordinary results: a line, a shortened line or an error code.
TEST_F(ZEMServerTest, MalformedRepliesNeverCrash)
{
    // The reply is 2,000,003 characters long with its status line. The packet must be larger, or
    // the command would fail as too small a buffer before any line is read.
    fake.SetPacketSize(3'000'000);
    const std::shared_ptr<ZEMServer> session = Open();
    const QString huge = u"OK\n"_s + QString(2'000'000, u'x');
    fake.QueueReply(U16(huge));
    Result result;
    EXPECT_TRUE(session->Command(u"file_getnext 1"_s, &result));
    EXPECT_EQ(result.GetLine().size(), 2'000'000);

    // The literal suffix keeps the full length, NUL included. GetLine ends the line's text at the
    // NUL but still moves past the whole line, so "cd" is skipped and the next call gives "next".
    const QString withNul = u"OK\nab\0cd\nnext"_s;
    fake.QueueReply(U16(withNul));
    EXPECT_TRUE(session->Command(u"x"_s, &result));
    EXPECT_EQ(result.GetLine(), u"ab"_s);
    EXPECT_EQ(result.GetLine(), u"next"_s);

    // The error line holds no number before its comma, just NULs, so the return code falls back to
    // -100.
    fake.QueueReply(U16(u"ERR\n\0\0,\0:\0\n\0"_s));
    EXPECT_FALSE(session->Command(u"x"_s, &result));
    EXPECT_EQ(session->ReturnCode(), -100);
}

// The status line counts towards the packet size. "OK\n12345" has exactly 8 characters and fits;
// one more digit makes 9 and fails.
TEST_F(ZEMServerTest, ReplyLongerThanThePacketFailsAsBufferTooSmall)
{
    fake.SetPacketSize(8);
    const std::shared_ptr<ZEMServer> session = Open();
    fake.QueueReply(u"OK\n12345");
    Result result;
    EXPECT_TRUE(session->Command(u"a"_s, &result));
    EXPECT_EQ(result.Data(), u"12345"_s);
    fake.QueueReply(u"OK\n123456");
    EXPECT_FALSE(session->Command(u"a"_s, &result));
    EXPECT_EQ(session->ReturnCode(), -5);
    EXPECT_EQ(session->ErrorText(), u"communication buffer to small"_s);
    // The same Result held "12345" from the first command; a failed command must not leave that
    // for the caller to read as new data.
    EXPECT_EQ(result.Data(), QString());
}

// Covers failures that come from the library rather than from a server reply. They carry no
// command in brackets, and the session's own text is used only where the library gives none.
TEST_F(ZEMServerTest, FailuresOfTheLibraryGiveTheirCodeAndText)
{
    ZEMServer closed;
    Result result;
    // Filled beforehand to show that the Result is emptied even when the command is refused
    // because the session was never opened.
    result.SetData(u"stale"_s);
    EXPECT_FALSE(closed.Command(u"db_state"_s, &result));
    EXPECT_EQ(closed.ReturnCode(), -6);
    EXPECT_EQ(closed.ErrorText(), u"invalid session"_s);
    EXPECT_EQ(result.Data(), QString());

    const std::shared_ptr<ZEMServer> session = Open();
    fake.FailRequest(-4, u"connection reset");
    EXPECT_FALSE(session->Command(u"db_state"_s));
    EXPECT_EQ(session->ReturnCode(), -4);
    EXPECT_EQ(session->ErrorText(), u"connection reset"_s);

    fake.QueueReplyFailure(-8, {}, 2);
    EXPECT_FALSE(session->Command(u"db_state"_s));
    EXPECT_EQ(session->ReturnCode(), -8);
    EXPECT_EQ(session->ErrorText(), u"session released"_s);

    // A code without a known text still gets a readable one instead of an empty string.
    fake.QueueReplyFailure(-31);
    EXPECT_FALSE(session->Command(u"db_state"_s));
    EXPECT_EQ(session->ErrorText(), u"unknown returncode"_s);
}

// The session tells its database object about full areas, judged by the return code of the reply.
TEST_F(ZEMServerTest, AreaFullRepliesMarkTheDatabase)
{
    // Declared before the session so that it outlives it; the session is given just a pointer to
    // it.
    TestDatabase database;
    const std::shared_ptr<ZEMServer> session = Open();
    session->SetDatabase(&database);
    fake.QueueReply(u"ERR\n-24798,ERR_DBFULL:data area full\n");
    fake.QueueReply(u"ERR\n-24882,ERR_LOGFULL:log area full\n");
    // Here -24798 stands in the SQL line while the return code is -24988. It must not count, so
    // after three replies each mark stands at 1.
    fake.QueueReply(u"ERR\n-24988,ERR_SQL:x\n-24798,y\n");
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(session->Command(u"db_online"_s));
    EXPECT_EQ(database.databaseFullMarks, 1);
    EXPECT_EQ(database.logFullMarks, 1);

    // With no database set, the same reply that was counted before has no one to tell, and the
    // command still fails normally.
    session->SetDatabase(nullptr);
    fake.QueueReply(u"ERR\n-24798,ERR_DBFULL:data area full\n");
    EXPECT_FALSE(session->Command(u"db_online"_s));
    EXPECT_EQ(database.databaseFullMarks, 1);
}

// Only a positive node wraps the command: 0 and -1 send "db_state" unchanged, 2 sends "hss_execute
// 2 db_state". LastCommand reports the first word of what was sent, not of what the caller passed.
TEST_F(ZEMServerTest, NodeCommandsAreWrappedInHssExecute)
{
    const std::shared_ptr<ZEMServer> session = Open();
    fake.SetDefaultReply(u"OK\n");
    for (const qint32 node : {0, -1, 2})
        EXPECT_TRUE(session->Command(u"db_state"_s, nullptr, node));
    EXPECT_EQ(fake.Commands(),
              (std::vector<std::u16string>{u"db_state", u"db_state", u"hss_execute 2 db_state"}));
    EXPECT_EQ(session->LastCommand(), u"hss_execute"_s);
}

// Follows a cancel through every place that reports it: the session, the library's cancel call,
// the Result, the trace and LastError.
TEST_F(ZEMServerTest, CancelBeforeTheReplyStopsTheCommand)
{
    const std::shared_ptr<ZEMServer> session = Open();
    const std::shared_ptr<RecordingConsole> console = InstallConsole();
    session->SetConsole(true);
    // The reply would need 1000 further polls, so the cancel on the third one surely comes while
    // the command is waiting.
    fake.QueueReply(u"OK\nlate", 1000);
    fake.OnReplyAvailable([&session](int call) {
        if (call == 3)
            session->Cancel();
    });
    Result result;
    result.SetData(u"stale"_s);
    EXPECT_FALSE(session->Command(u"backup_start DATA"_s, &result));
    // Removed before the next command, which has to run without interference.
    fake.OnReplyAvailable(nullptr);
    EXPECT_TRUE(session->Canceled());
    EXPECT_EQ(session->ReturnCode(), -200);
    EXPECT_EQ(session->ErrorText(), u"canceled"_s);
    EXPECT_EQ(fake.CancelCount(), 1);
    // The loop ends in the pass that saw the cancel; a fourth poll would mean it had gone on
    // waiting.
    EXPECT_EQ(fake.ReplyAvailableCount(), 3);
    EXPECT_EQ(result.Data(), QString());
    EXPECT_TRUE(QRegularExpression(u"^CANCELED \\[\\d+ms\\]$"_s).match(console->lines[0].last()).hasMatch())
        << console->lines[0].last().toStdString();

    LastError lastError;
    // LastError takes over the canceled state along with the number, so callers can tell a cancel
    // from a failure without the session.
    lastError.SetServerError(*session);
    EXPECT_TRUE(lastError.Canceled());
    EXPECT_EQ(lastError.Number(), -200);

    // The next command runs normally.
    fake.QueueReply(u"OK\nfine");
    EXPECT_TRUE(session->Command(u"db_state"_s, &result));
    EXPECT_FALSE(session->Canceled());
    EXPECT_EQ(result.Data(), u"fine"_s);
}

// The timer can fire only if the waiting command processes Qt events. The test thereby proves that
// a user interface stays able to cancel during a long command.
TEST_F(ZEMServerTest, CancelFromATimerLandsInsideTheWaitingCommand)
{
    const std::shared_ptr<ZEMServer> session = Open();
    // So many polls are asked for that the reply can't arrive before the 20 ms timer.
    fake.QueueReply(u"OK\n", 1'000'000);
    QTimer::singleShot(20, [&session]() { session->Cancel(); });
    EXPECT_FALSE(session->Command(u"check_data"_s));
    EXPECT_TRUE(session->Canceled());
    EXPECT_EQ(session->ReturnCode(), -200);
}

TEST_F(ZEMServerTest, CancelInThePassOfTheReplyLeavesTheCommandItsOwnOutcome)
{
    // The command had ended when the stop was asked: its reply is not turned into a cancel.
    const std::shared_ptr<ZEMServer> session = Open();
    // The replies below are queued without a delay, so the very first poll both finds the reply
    // and runs this Cancel.
    fake.OnReplyAvailable([&session](int) { session->Cancel(); });
    fake.QueueReply(u"OK\ndata");
    Result result;
    EXPECT_TRUE(session->Command(u"db_state"_s, &result));
    EXPECT_FALSE(session->Canceled());
    EXPECT_EQ(session->ReturnCode(), 0);
    EXPECT_EQ(result.Data(), u"data"_s);
    // Since the reply was already there, the library must not be told to cancel anything.
    EXPECT_EQ(fake.CancelCount(), 0);

    fake.QueueReply(u"ERR\n-24977,ERR_COMMAND:unknown\n");
    EXPECT_FALSE(session->Command(u"db_state"_s, &result));
    EXPECT_FALSE(session->Canceled());
    EXPECT_EQ(session->ReturnCode(), -24977);
    // The blank after the word stays even when the command has no arguments; traces show the same
    // form.
    EXPECT_EQ(session->ErrorText(), u"unknown [db_state ]"_s);
    fake.OnReplyAvailable(nullptr);

    // A Cancel while nothing waits is forgotten by the next command.
    session->Cancel();
    fake.QueueReply(u"OK\n");
    EXPECT_TRUE(session->Command(u"db_state"_s));
}

// Calls back into a session that is waiting for a reply. Both the inner command and the inner open
// must be refused without disturbing the outer command.
TEST_F(ZEMServerTest, CallWhileBusyIsRefusedWithItsOwnError)
{
    const std::shared_ptr<ZEMServer> session = Open();
    LastError refusedError;
    bool innerResult = true;
    bool innerOpen = true;
    // The reply is held back for three polls and the inner calls come on the second, so the outer
    // command is still running then.
    fake.QueueReply(u"ERR\n-24977,ERR_COMMAND:unknown command\n", 3);
    fake.OnReplyAvailable([&](int call) {
        if (call != 2)
            return;
        Result innerData;
        innerResult = session->Command(u"db_state"_s, &innerData);
        // Has to be read right after the refused call, inside the callback: once the outer command
        // ends, the session reports -24977 and the refusal can no longer be seen.
        refusedError.SetServerError(*session);
        innerOpen = session->OpenSession(u"other"_s, u"DB2"_s);
    });
    EXPECT_FALSE(session->Command(u"param_getvalue LOG_MODE"_s));
    fake.OnReplyAvailable(nullptr);

    EXPECT_FALSE(innerResult);
    EXPECT_FALSE(innerOpen);
    EXPECT_EQ(refusedError.Number(), -24100);
    EXPECT_EQ(refusedError.Value(), u"ERR_ZEMLIB"_s);
    EXPECT_EQ(refusedError.Text(), u"Busy"_s);
    EXPECT_FALSE(refusedError.Canceled());

    // The running command kept its own word and fields.
    EXPECT_EQ(fake.Commands(), std::vector<std::u16string>{u"param_getvalue LOG_MODE"});
    EXPECT_EQ(session->LastCommand(), u"param_getvalue"_s);
    EXPECT_EQ(session->ReturnCode(), -24977);
    EXPECT_EQ(session->ErrorText(), u"unknown command [param_getvalue LOG_MODE]"_s);
    EXPECT_TRUE(session->IsOpen());
    EXPECT_EQ(session->Servername(), u"host"_s);
    EXPECT_FALSE(session->Busy());
}

// A virtual clock decides when the loop starts to sleep, while a real timer measures how long it
// slept. This makes the switch at 100 ms exact, however slow the machine is.
TEST_F(ZEMServerTest, WaitLoopSleepsOnlyAfterTheFirst100msAndThenLongerEachPass)
{
    quint32 virtualNow = 1000;
    platform::win::SetTickSource([&virtualNow]() { return virtualNow; });
    const std::shared_ptr<ZEMServer> session = Open();
    QElapsedTimer clock;
    clock.start();
    std::vector<qint64> callTimes;
    // Each poll moves the clock by 10 ms: passes 1 to 11 cover the first 100 ms.
    fake.OnReplyAvailable([&](int) {
        callTimes.push_back(clock.nsecsElapsed());
        virtualNow += 10;
    });
    // 19 polls without a reply and one with it make the 20 recorded times.
    fake.QueueReply(u"OK\n", 19);
    EXPECT_TRUE(session->Command(u"db_state"_s));
    fake.OnReplyAvailable(nullptr);
    ASSERT_EQ(callTimes.size(), 20u);
    const qint64 ms = 1'000'000;
    // Passes 12 to 20 sleep 1, 2, ... 9 ms before they poll.
    for (size_t pass = 12; pass <= 20; ++pass) {
        SCOPED_TRACE(pass);
        EXPECT_GE(callTimes[pass - 1] - callTimes[pass - 2], qint64(pass - 11) * ms);
    }
    // No sleep before: most of the first eleven polls follow each other within less than the
    // shortest sleep. The median leaves out the few gaps where a busy machine ran another
    // process in between.
    std::vector<qint64> firstGaps;
    for (size_t pass = 2; pass <= 11; ++pass)
        firstGaps.push_back(callTimes[pass - 1] - callTimes[pass - 2]);
    // There are ten gaps, and index 5 is the sixth smallest. If it is below 1 ms, at least six
    // gaps were, and up to four slow ones are tolerated.
    std::nth_element(firstGaps.begin(), firstGaps.begin() + 5, firstGaps.end());
    EXPECT_LT(firstGaps[5], ms) << "a sleep before the first 100 ms had passed";
}

// The command word, in any letter case, decides what is hidden. The logon words lose all arguments
// and show "..." even when there are none. For db_activate the arguments decide as well: "RECOVER
// DATA" stays readable, while "recover dba,pw" is hidden.
TEST_F(ZEMServerTest, MaskingHidesSecretsAndNothingElse)
{
    // For hss_execute the node number is kept and the rest is masked as a command of its own, at
    // any depth shown: "3 hss_execute 1 sql_connect a,b" becomes "3 hss_execute 1 sql_connect
    // ...". Parameter writes keep their leading options and the parameter name and hide what
    // follows; a name without a value gets no dots.
    struct Case
    {
        QString word, arguments, shown;
    };
    // In SQL only the password itself goes, so CREATE USER keeps words such as DBA behind it,
    // while ALTER PASSWORD hides everything that follows. The word PASSWORD inside quotes or as a
    // column of a SELECT must not trigger masking, or harmless statements would become unreadable.
    const Case cases[] = {
        {u"db_connect"_s, u"dba,secret"_s, u"..."_s},
        {u"DB_CONNECT"_s, u""_s, u"..."_s},
        {u"db_create"_s, u"-a DB1 op,pw"_s, u"..."_s},
        {u"util_connect"_s, u"dba,pw"_s, u"..."_s},
        {u"Util_Activate"_s, u"dba,pw"_s, u"..."_s},
        {u"sql_connect"_s, u"u,pw"_s, u"..."_s},
        {u"load_systab"_s, u"-u dba,pw -ud dom"_s, u"..."_s},
        {u"user_create"_s, u"op2,pw"_s, u"..."_s},
        {u"user_logon"_s, u"op,pw"_s, u"..."_s},
        {u"user_system"_s, u"root,pw"_s, u"..."_s},
        {u"user_put"_s, u"OP PASSWORD=new"_s, u"..."_s},
        {u"hss_addstandby"_s, u"node2 login=op,pw"_s, u"..."_s},
        {u"db_activate"_s, u"dba,pw"_s, u"..."_s},
        {u"db_activate"_s, u"RECOVER DATA"_s, u"RECOVER DATA"_s},
        {u"db_activate"_s, u"recover dba,pw"_s, u"..."_s},
        {u"hss_execute"_s, u"2 user_put OP PASSWORD=x"_s, u"2 user_put ..."_s},
        {u"hss_execute"_s, u"2 db_connect"_s, u"2 db_connect ..."_s},
        {u"hss_execute"_s, u"2 db_state -v"_s, u"2 db_state -v"_s},
        {u"hss_execute"_s, u"3 hss_execute 1 sql_connect a,b"_s, u"3 hss_execute 1 sql_connect ..."_s},
        {u"param_put"_s, u"-permanent -running MAXUSERTASKS \"50\" \"why\""_s,
         u"-permanent -running MAXUSERTASKS ..."_s},
        {u"param_put"_s, u"CRYPTPARAM \"secret\""_s, u"CRYPTPARAM ..."_s},
        {u"param_directput"_s, u"CRYPTPARAM \"a b\""_s, u"CRYPTPARAM ..."_s},
        {u"param_put"_s, u"LOG_MODE"_s, u"LOG_MODE"_s},
        {u"hss_execute"_s, u"1 param_put X \"y\""_s, u"1 param_put X ..."_s},
        {u"sql_execute"_s, u"CREATE USER \"U1\" PASSWORD topsecret DBA"_s,
         u"CREATE USER \"U1\" PASSWORD ... DBA"_s},
        {u"db_execute"_s, u"create user \"U1\" password \"top secret\" like \"U0\""_s,
         u"create user \"U1\" password ... like \"U0\""_s},
        {u"sql_execute"_s, u"ALTER PASSWORD \"U1\" newone"_s, u"ALTER PASSWORD ..."_s},
        {u"db_executenice"_s, u"CREATE USER U2 PASSWORD secret"_s, u"CREATE USER U2 PASSWORD ..."_s},
        {u"sql_info"_s, u"CREATE USER U2 PASSWORD secret"_s, u"CREATE USER U2 PASSWORD ..."_s},
        {u"SQL_INFO"_s, u"ALTER PASSWORD U2 secret"_s, u"ALTER PASSWORD ..."_s},
        {u"hss_execute"_s, u"2 sql_info CREATE USER U3 PASSWORD pw"_s,
         u"2 sql_info CREATE USER U3 PASSWORD ..."_s},
        {u"hss_execute"_s, u"2 db_executenice ALTER PASSWORD U2 new"_s,
         u"2 db_executenice ALTER PASSWORD ..."_s},
        {u"hss_execute"_s, u"1 db_execute CREATE USER U3 PASSWORD pw"_s,
         u"1 db_execute CREATE USER U3 PASSWORD ..."_s},
        {u"util_execute"_s, u"USER_PUT U1 PASSWORD=newone SECONDPASSWORD=two"_s,
         u"USER_PUT U1 PASSWORD=... SECONDPASSWORD=..."_s},
        {u"sql_execute"_s, u"SELECT PASSWORD FROM T WHERE X = 'PASSWORD y'"_s,
         u"SELECT PASSWORD FROM T WHERE X = 'PASSWORD y'"_s},
        {u"sql_execute"_s, u"CREATE USER \"PASSWORD x\" PASSWORD pw"_s,
         u"CREATE USER \"PASSWORD x\" PASSWORD ..."_s},
        {u"backup_start"_s, u"DATA RECOVERY"_s, u"DATA RECOVERY"_s},
        {u"db_state"_s, u""_s, u""_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString(c.word + u' ' + c.arguments).toStdString());
        EXPECT_EQ(detail::MaskArguments(c.word, c.arguments), c.shown);
    }
}

// Checks that masking is really applied where commands become visible, both for failed and for
// successful ones.
TEST_F(ZEMServerTest, TracesAndErrorTextsShowTheMaskedForm)
{
    const std::shared_ptr<RecordingConsole> console = InstallConsole();
    auto session = std::make_shared<ZEMServer>();
    // Switched on before the open so that the OpenSession line itself is traced; it must show a
    // star for the password.
    session->SetConsole(true);
    ASSERT_TRUE(session->OpenSession(u"host"_s, u"DB1"_s, u"op"_s, u"secret"_s));
    fake.QueueReply(u"ERR\n-24907,ERR_DBAWRONG:wrong dba\n");
    EXPECT_FALSE(session->Command(u"user_put OP PASSWORD=newsecret"_s));
    EXPECT_EQ(session->ErrorText(), u"wrong dba [user_put ...]"_s);
    fake.QueueReply(u"ERR\n-24988,ERR_SQL:SQL error\n-4019,Unknown user name\n");
    // Node 3 wraps the command before it is sent, so trace and error text show the wrapped form,
    // with the SQL inside it still masked.
    EXPECT_FALSE(session->Command(u"db_executenice CREATE USER U1 PASSWORD secret"_s, nullptr, 3));
    EXPECT_EQ(session->ErrorText(),
              u"SQL error [hss_execute 3 db_executenice CREATE USER U1 PASSWORD ...]; "
              u"-4019,Unknown user name"_s);
    EXPECT_EQ(MaskCommand(u"db_executenice ALTER PASSWORD U1 secret"_s),
              u"db_executenice ALTER PASSWORD ..."_s);
    fake.QueueReply(u"ERR\n-24988,ERR_SQL:SQL error\n-3005,Invalid SQL statement\n");
    EXPECT_FALSE(session->Command(u"sql_info CREATE USER U4 PASSWORD secret"_s));
    EXPECT_EQ(session->ErrorText(),
              u"SQL error [sql_info CREATE USER U4 PASSWORD ...]; -3005,Invalid SQL statement"_s);
    fake.QueueReply(u"OK\n");
    EXPECT_TRUE(session->Command(u"db_connect dba,secret"_s, nullptr, 2));
    fake.QueueReply(u"OK\n");
    EXPECT_TRUE(session->Command(u"db_state"_s));

    const QStringList &lines = console->lines.at(0);
    EXPECT_EQ(lines.at(0), u"OpenSession host,DB1,,op,*,*"_s);
    EXPECT_TRUE(lines.contains(u"user_put ..."_s));
    EXPECT_TRUE(lines.contains(u"ERROR -24907 wrong dba [user_put ...]"_s));
    EXPECT_TRUE(lines.contains(u"hss_execute 2 db_connect ..."_s));
    EXPECT_TRUE(lines.contains(u"hss_execute 3 db_executenice CREATE USER U1 PASSWORD ..."_s));
    EXPECT_TRUE(lines.contains(u"sql_info CREATE USER U4 PASSWORD ..."_s));
    EXPECT_TRUE(lines.contains(u"db_state "_s));
    // Each password sent in this test contains the word "secret", so one search over all lines
    // finds any that slipped through.
    for (const QString &line : lines)
        EXPECT_FALSE(line.contains(u"secret"_s)) << line.toStdString();
}

// Checks how windows are opened, named and written to. The session is opened first, so its open
// leaves no line in the trace.
TEST_F(ZEMServerTest, ConsoleWindowsTitlesAndLevels)
{
    const std::shared_ptr<RecordingConsole> console = InstallConsole();
    const std::shared_ptr<ZEMServer> session = Open();
    session->SetConsole(true);
    session->SetConsole(true);
    // Passing false after tracing was switched on doesn't take the console away; Console still
    // reports it and commands are still traced.
    session->SetConsole(false);
    EXPECT_TRUE(session->Console());
    // Each call with true opened a window of its own, counted from 0, so the second one bears the
    // number 1.
    ASSERT_EQ(console->lines.size(), 2);
    EXPECT_EQ(console->titles.at(1), u"host:DB1 (1)"_s);
    EXPECT_EQ(console->fileNames.at(1), u"host_DB1"_s);

    fake.QueueReply(u"OK\nSTATE\nONLINE\n");
    EXPECT_TRUE(session->Command(u"db_state"_s));
    // At level 1 the reply's data is traced in place of the OK line with its duration; the line
    // with the command stays the same.
    session->SetConsoleLevel(1);
    fake.QueueReply(u"OK\nSTATE\nONLINE\n");
    EXPECT_TRUE(session->Command(u"db_state"_s));
    // Only the newest window is written to. Both commands gave two lines each there, and the first
    // window stayed empty.
    EXPECT_TRUE(console->lines.at(0).isEmpty());
    const QStringList &lines = console->lines.at(1);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines.at(0), u"db_state "_s);
    EXPECT_TRUE(QRegularExpression(u"^OK \\[\\d+ms\\]$"_s).match(lines.at(1)).hasMatch());
    EXPECT_EQ(lines.at(2), u"db_state "_s);
    EXPECT_EQ(lines.at(3), u"RESULT:STATE\nONLINE\n"_s);

    // Here the window exists before the server is known, so its title is set by the open. The
    // title keeps "<Local>" as typed, while the file name becomes "LOCAL_DB9" without the angle
    // brackets, which Windows doesn't allow in file names.
    ZEMServer local;
    local.SetConsole(true);
    ASSERT_TRUE(local.OpenSession(u"<Local>"_s, u"DB9"_s));
    EXPECT_EQ(console->titles.at(2), u"<Local>:DB9 (2)"_s);
    EXPECT_EQ(console->fileNames.at(2), u"LOCAL_DB9"_s);
}

// Tracing is an aid, so a missing or broken console may not change the outcome of a command.
TEST_F(ZEMServerTest, ConsoleFailuresNeverFailACommand)
{
    // No console program: no console object, tracing is off.
    const std::shared_ptr<ZEMServer> session = Open();
    session->SetConsole(true);
    EXPECT_FALSE(session->Console());
    fake.SetDefaultReply(u"OK\n");
    EXPECT_TRUE(session->Command(u"db_state"_s));

    // A console whose window went away throws on every call.
    const std::shared_ptr<RecordingConsole> console = InstallConsole();
    session->SetConsole(true);
    // Removes the window behind the session's back, which puts the console into the state
    // described above.
    console->lines.clear();
    EXPECT_TRUE(session->Command(u"db_state"_s));
    // The failing path writes its own trace line, so it has to survive the broken console too, and
    // must keep its own code -1.
    fake.SetDefaultReply(u"ERR\n-1,X:y\n");
    EXPECT_FALSE(session->Command(u"db_state"_s));
    EXPECT_EQ(session->ReturnCode(), -1);
}

// The answer comes through the parameter, while the return value says whether the question could
// be answered at all.
TEST_F(ZEMServerTest, EncryptionAvailableReportsOnlyItsOwnFailure)
{
    const std::shared_ptr<ZEMServer> session = Open();
    fake.QueueReply(u"ERR\n-24977,ERR_COMMAND:unknown\n");
    // Leaves -24977 in the session, so that the check further down can show that successful
    // queries don't touch the error fields.
    EXPECT_FALSE(session->Command(u"foo"_s));
    bool available = true;
    fake.SetEncryptionAvailable(0);
    EXPECT_TRUE(session->EncryptionAvailable(available));
    EXPECT_FALSE(available);
    fake.SetEncryptionAvailable(1);
    EXPECT_TRUE(session->EncryptionAvailable(available));
    EXPECT_TRUE(available);
    EXPECT_EQ(session->ReturnCode(), -24977);

    // A negative result is a failure: it replaces the old error and also sets the parameter to
    // false, which was true before.
    fake.SetEncryptionAvailable(-100, u"no TLS library");
    EXPECT_FALSE(session->EncryptionAvailable(available));
    EXPECT_FALSE(available);
    EXPECT_EQ(session->ReturnCode(), -100);
    EXPECT_EQ(session->ErrorText(), u"no TLS library"_s);
    fake.SetEncryptionAvailable(-13);
    EXPECT_FALSE(session->EncryptionAvailable(available));
    EXPECT_EQ(session->ErrorText(), u"could not build URI"_s);
}

// Needs no fixture, because these routines are static and work on the given text and position
// alone. Positions count from 1 and are moved forward by each call.
TEST(ZEMServerTextTest, LineFieldPropAndBlankRoutines)
{
    qint32 pos = 1;
    const QString data = u"one\r\ntwo  \n x = y = z\nlast"_s;
    EXPECT_EQ(ZEMServer::GetLine(data, pos), u"one"_s);
    EXPECT_EQ(ZEMServer::GetLine(data, pos), u"two  "_s);
    // Reads the whole line " x = y = z" but keeps just the first two parts, trimmed, and drops
    // "z". The following GetLine therefore starts at "last".
    QString value;
    EXPECT_EQ(ZEMServer::GetProp(data, pos, value), u"x"_s);
    EXPECT_EQ(value, u"y"_s);
    EXPECT_EQ(ZEMServer::GetLine(data, pos), u"last"_s);
    // One past the last character marks the end; a further call then gives an empty string.
    EXPECT_EQ(pos, data.size() + 1);
    EXPECT_EQ(ZEMServer::GetLine(data, pos), QString());

    pos = 1;
    const QString line = u"a::b:c"_s;
    EXPECT_EQ(ZEMServer::GetField(line, u"::"_s, pos), u"a"_s);
    EXPECT_EQ(pos, 3); // one character behind the separator's start
    // Reading goes on at position 3, so the second colon of the separator belongs to this field.
    // No other "::" follows, so the rest of the line is returned.
    EXPECT_EQ(ZEMServer::GetField(line, u"::"_s, pos), u":b:c"_s);
    EXPECT_EQ(pos, line.size() + 1);
    EXPECT_EQ(ZEMServer::GetField(line, u"::"_s, pos), QString());

    const QString blanks = u"a   "_s;
    pos = 2;
    ZEMServer::GetBlanks(blanks, pos);
    EXPECT_EQ(pos, 4); // the last character is never passed over
    // A position behind the end of the text is left as it is.
    pos = 9;
    ZEMServer::GetBlanks(blanks, pos);
    EXPECT_EQ(pos, 9);
}

} // namespace
} // namespace zemobjects
