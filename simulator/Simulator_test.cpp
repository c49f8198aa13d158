/*
 * Runs the built simulator as a process of its own and checks it from outside, through client
 * sessions and, for the start itself, through exit codes and output. The SimulatorProgramTest
 * cases talk to the simulator that the fixture hands out by Sim(), where Address(n) picks one of
 * its servers. The profile and backup cases write a profile as XML, start a SimulatorProcess on it
 * and connect to the addresses it reports. A session's code tells whether the connect worked;
 * after that, commands are compared by their reply text, which begins with a line OK or ERR.
 */
#include "simulator/Simulator.h"

#include "platform/zemapi/zemapi.h"
#include "simulator/testing/SimulatorProcess.h"
#include "simulator/testing/SimulatorTest.h"
#include "simulator/testing/ZemApiClient.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <chrono>
#include <thread>

namespace zemsim {
namespace {

using testing::ProcessOptions;
using testing::SimulatorProcess;
using namespace std::chrono_literals;

using Client = testing::ZemApiClient;

// Adds nothing to the fixture: TEST_F takes the suite name from the class, so these tests run
// under a name of their own.
class SimulatorProgramTest : public testing::SimulatorTest
{
};

// The order matters: the command must be under way before the stop, and the client collects the
// outcome only after the process has ended.
TEST_F(SimulatorProgramTest, EndsCleanlyOnSigtermWhileCommandsRun)
{
    Client client(Sim().Address(), QStringLiteral("DEMO"), QStringLiteral("dbm,dbm"));
    ASSERT_EQ(client.code, 0) << client.Message().toStdString();
    // Sent without waiting for the reply. Sixty seconds is far longer than the test needs, so the
    // command is still running at the stop.
    ASSERT_TRUE(client.Send(QStringLiteral("sim_sleep 60000")));
    // Proves that the command is pending. Without this check a sleep that returned at once would
    // leave an idle session, and the stop would test something else.
    EXPECT_EQ(zapiReplyAvailable(client.handle, client.errbuf), ZAPI_NOT_YET);
    EXPECT_TRUE(Sim().Stop());
    // The waiting client gets an end of session with a reason, not a reply to sim_sleep.
    EXPECT_EQ(client.Wait(), ZAPI_SESSION_RELEASED);
    EXPECT_TRUE(client.Message().contains(QStringLiteral("shutting down")))
        << client.Message().toStdString();
}

// A fault set by one session with scope=instance is shared by the sessions of that instance, and
// so is its count. With count=2 the hits are taken by second and then first, and the next sim_echo
// is normal again.
TEST_F(SimulatorProgramTest, FaultsOfAnInstanceHitEverySessionOfItOnly)
{
    Client first(Sim().Address(), QStringLiteral("DEMO"), QStringLiteral("dbm,dbm"));
    Client second(Sim().Address(), QStringLiteral("DEMO"), QStringLiteral("dbm,dbm"));
    // An empty instance name opens a session to the server alone, which belongs to no instance.
    Client server(Sim().Address(), QString());
    EXPECT_EQ(first.Run(QStringLiteral("sim_fault scope=instance command=sim_echo count=2 "
                                       "reply=\"ok\\nlower case\\n\"")),
              QStringLiteral("OK\n"));
    // Comes before the two hits on purpose: the server session is neither hit nor does it use up
    // one of them.
    EXPECT_EQ(server.Run(QStringLiteral("sim_echo x")), QStringLiteral("OK\nx"));
    EXPECT_EQ(second.Run(QStringLiteral("sim_echo x")), QStringLiteral("ok\nlower case\n"));
    // The fault names sim_echo in lower case, yet this spelling matches too and takes the second
    // and last hit.
    EXPECT_EQ(first.Run(QStringLiteral("SIM_ECHO x")), QStringLiteral("ok\nlower case\n"));
    EXPECT_EQ(second.Run(QStringLiteral("sim_echo x")), QStringLiteral("OK\nx"));

    const QString bad = first.Run(QStringLiteral("sim_fault delay=abc"));
    EXPECT_TRUE(bad.startsWith(QStringLiteral("ERR\n-24996,ERR_PARAM:"))) << bad.toStdString();
    // A session without an instance has nothing that scope=instance could apply to, so the command
    // is refused.
    EXPECT_TRUE(server.Run(QStringLiteral("sim_fault scope=instance drop")).startsWith(QStringLiteral("ERR\n")));
    // The drop fault is set but cleared before it can strike: sim_fault clear itself still gets
    // its reply, and the echo after it shows that the session lives on.
    EXPECT_EQ(first.Run(QStringLiteral("sim_fault drop")), QStringLiteral("OK\n"));
    EXPECT_EQ(first.Run(QStringLiteral("sim_fault clear")), QStringLiteral("OK\n"));
    EXPECT_EQ(first.Run(QStringLiteral("sim_echo kept")), QStringLiteral("OK\nkept"));
}

// Two servers in one process, each with its own port, operators and instances. What belongs to one
// server must not be reachable through the other.
TEST(SimulatorProfileTest, ServesEveryServerOfTheProfileWithItsFaults)
{
    ProcessOptions options;
    options.profileXml = R"(<zemsim>
        <server name="one">
          <instance name="A" release="7.4.04.01">
            <operator name="dbm" password="dbm"/>
            <fault command="sim_echo" error="-24880,ERR_HOTSTANDBY:first" extra="-24909,ERR_DBAUNKNOWN:second"/>
          </instance>
        </server>
        <server name="two" port="0">
          <operator name="root" password="toor"/>
          <instance name="B"><operator name="dbm" password="other"/></instance>
        </server>
      </zemsim>)";
    QTemporaryDir directory;
    const QString portFile = directory.filePath(QStringLiteral("ports"));
    options.extraArguments = {QStringLiteral("--port-file"), portFile};
    SimulatorProcess sim(options);
    ASSERT_TRUE(sim.Start()) << sim.Error().toStdString();
    // The profile gives port 0 for the second server; the port reported must be the real one, or
    // no client could connect.
    ASSERT_NE(sim.Port(1), 0);
    EXPECT_NE(sim.Port(0), sim.Port(1));
    QFile ports(portFile);
    ASSERT_TRUE(ports.open(QIODevice::ReadOnly));
    // One port per line, in the order of the servers in the profile.
    EXPECT_EQ(ports.readAll(), QStringLiteral("%1\n%2\n").arg(sim.Port(0)).arg(sim.Port(1)).toUtf8());

    Client a(sim.Address(0), QStringLiteral("A"), QStringLiteral("dbm,dbm"));
    // The error and the extra of the fault become two lines below ERR, in that order. The fault
    // has no count and hits once, so the second echo succeeds.
    EXPECT_EQ(a.Run(QStringLiteral("sim_echo 1")),
              QStringLiteral("ERR\n-24880,ERR_HOTSTANDBY:first\n-24909,ERR_DBAUNKNOWN:second\n"));
    EXPECT_EQ(a.Run(QStringLiteral("sim_echo 2")), QStringLiteral("OK\n2"));
    // The login is right for B, but B belongs to the second server, so the first one does not know
    // it.
    EXPECT_EQ(Client(sim.Address(0), QStringLiteral("B"), QStringLiteral("dbm,other")).code, -100);
    Client b(sim.Address(1), QStringLiteral("B"), QStringLiteral("dbm,other"));
    ASSERT_EQ(b.code, 0) << b.Message().toStdString();
    EXPECT_TRUE(b.Run(QStringLiteral("sim_session")).contains(QStringLiteral("\nSERVER=two\nINSTANCE=B\n")));
    // The operator root is declared on the server, not in an instance, so it logs on with an empty
    // instance name and sim_session shows INSTANCE empty.
    Client root(sim.Address(1), QString(), QStringLiteral("root,toor"));
    EXPECT_EQ(root.code, 0) << root.Message().toStdString();
    EXPECT_TRUE(root.Run(QStringLiteral("sim_session")).contains(QStringLiteral("\nINSTANCE=\nUSER=root\n")));
    // Same operator with a wrong password: another code than the -100 of an unknown instance.
    EXPECT_EQ(Client(sim.Address(1), QString(), QStringLiteral("root,x")).code, -2);
    EXPECT_TRUE(sim.Stop());
}

// A profile that cannot be read and an unknown option both end the program with exit code 2, while
// --help ends it with 0.
TEST(SimulatorProfileTest, BadProfileOrOptionStopsTheStartWithTheReason)
{
    ProcessOptions options;
    // The profile is well-formed XML; only the value of pageSize is wrong, as it is not a number.
    options.profileXml = "<zemsim>\n<server>\n<instance name='A' pageSize='big'/>\n</server>\n</zemsim>";
    SimulatorProcess sim(options);
    EXPECT_FALSE(sim.Start());
    EXPECT_TRUE(sim.Error().contains(QStringLiteral("exit code 2"))) << sim.Error().toStdString();

    // Started directly, as these runs end by themselves and never become ready. The same QProcess
    // serves both runs, so the first must have finished before the second starts.
    QProcess process;
    process.start(SimulatorProcess::ProgramPath(), {QStringLiteral("--bogus")});
    ASSERT_TRUE(process.waitForFinished(10000));
    EXPECT_EQ(process.exitCode(), 2);
    EXPECT_TRUE(process.readAllStandardError().contains("unknown option"));
    process.start(SimulatorProcess::ProgramPath(), {QStringLiteral("--help")});
    ASSERT_TRUE(process.waitForFinished(10000));
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_TRUE(process.readAllStandardOutput().contains("--port-file"));
}

// The build hands every test its whole environment: the simulator it built and the folder of
// the programs, not only the first entry.
TEST(SimulatorProgramPathTest, TestsRunWithTheBuiltSimulatorAndTheProgramFolder)
{
    const QString program = qEnvironmentVariable("ZEMSIM_PROGRAM");
    const QString binDir = qEnvironmentVariable("ZEM_BIN_DIR");
    ASSERT_FALSE(program.isEmpty());
    ASSERT_FALSE(binDir.isEmpty());
    EXPECT_EQ(qEnvironmentVariable("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    EXPECT_TRUE(QFileInfo(program).isExecutable()) << program.toStdString();
    // absolutePath of a QFileInfo leaves out the file name, so this compares the folder that holds
    // the simulator with the program folder.
    EXPECT_EQ(QFileInfo(program).absolutePath(), QDir(binDir).absolutePath());
    EXPECT_EQ(SimulatorProcess::ProgramPath(), program);
}

// The only test here that depends on a fixed port, 7575, so it is skipped when another program
// holds that port.
TEST(SimulatorDemoTest, StartsWithoutArgumentsOnTheDemoProfileAndDefaultPort)
{
    QProcess process;
    process.start(SimulatorProcess::ProgramPath(), {});
    ASSERT_TRUE(process.waitForStarted(10000));
    QByteArray output;
    const QDeadlineTimer deadline(20000);
    // Output is gathered over the rounds, since the ready line may arrive in pieces. Each wait
    // lasts at most 100 ms, so an early end of the process or the 20 second deadline is noticed
    // soon.
    while (!output.contains("zemsim: ready") && process.state() == QProcess::Running
           && !deadline.hasExpired()) {
        process.waitForReadyRead(100);
        output += process.readAllStandardOutput();
    }
    // An end before this point is a skip only when the program could not listen; any other reason
    // is a failure.
    if (process.state() != QProcess::Running) {
        const QByteArray errors = process.readAllStandardError();
        if (errors.contains("cannot listen"))
            GTEST_SKIP() << "port 7575 is in use: " << errors.toStdString();
        FAIL() << "zemsim ended: " << errors.toStdString();
    }
    ASSERT_TRUE(output.contains("listening on 127.0.0.1:7575")) << output.toStdString();
    // An empty address, <Local> and localhost must all lead to the simulator on the default port.
    for (const QString &address : {QString(), QStringLiteral("<Local>"), QStringLiteral("localhost")}) {
        SCOPED_TRACE(address.toStdString());
        Client client(address, QStringLiteral("DEMO"), QStringLiteral("dbm,dbm"));
        ASSERT_EQ(client.code, 0) << client.Message().toStdString();
        EXPECT_TRUE(client.Run(QStringLiteral("sim_session")).contains(QStringLiteral("\nINSTANCE=DEMO\nUSER=dbm\n")));
    }
    process.terminate();
    ASSERT_TRUE(process.waitForFinished(10000));
    // On Unix terminate sends SIGTERM. A normal exit with code 0 means that the program handled
    // the signal and was not killed by it.
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
}

TEST_F(SimulatorProgramTest, DemoLandscapeServesItsFillingsHistoriesAndParameterChanges)
{
    Client prod(Sim().Address(1), QStringLiteral("PRODDB"), QStringLiteral("dbm,dbm"));
    ASSERT_EQ(prod.code, 0) << prod.Message().toStdString();
    const QString history = prod.Run(QStringLiteral("param_gethistory"));
    ASSERT_TRUE(history.startsWith(QStringLiteral("OK\nDATE"))) << history.toStdString();
    // Skipping empty parts drops the one behind the final newline, so rows[0] is OK, rows[1] the
    // header and rows[2] the first change.
    const QStringList rows = history.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(rows.size(), 5); // OK, header, three changes
    EXPECT_TRUE(rows[2].startsWith(QStringLiteral("20231204  00091500  MAXUSERTASKS  60"))) << rows[2].toStdString();
    EXPECT_TRUE(rows[3].contains(QStringLiteral("larger data cache")));
    EXPECT_EQ(prod.Run(QStringLiteral("sql_connect")), QStringLiteral("OK\n"));
    const QString state = prod.Run(QStringLiteral("info state"));
    // The blanks before the equals sign vary with the column width, and the word boundary keeps a
    // number such as 950 from matching.
    EXPECT_TRUE(state.contains(QRegularExpression(QStringLiteral("Data Area Filling \\(%\\) *= 95\\b"))))
        << state.toStdString();
    EXPECT_TRUE(prod.Run(QStringLiteral("backup_history_open")).startsWith(QStringLiteral("OK")));
    const QString backups = prod.Run(QStringLiteral("backup_history_list"));
    EXPECT_TRUE(backups.contains(QStringLiteral("HISTLOST"))) << backups.toStdString();
    EXPECT_TRUE(backups.contains(QStringLiteral("-24014"))) << backups.toStdString();
    // Without a path the reply lists the dated folders; with one behind the # it returns the text
    // of a file in them.
    const QString sets = prod.Run(QStringLiteral("file_getfirst ANALYZER"));
    EXPECT_TRUE(sets.contains(QStringLiteral("20240130\tDIRECTORY"))) << sets.toStdString();
    EXPECT_TRUE(sets.contains(QStringLiteral("20240131\tDIRECTORY"))) << sets.toStdString();
    const QString protocol = prod.Run(QStringLiteral("file_getfirst ANALYZER#/20240130/DBAN.prt"));
    EXPECT_TRUE(protocol.contains(QStringLiteral("table ORDERS scanned"))) << protocol.toStdString();

    Client erp(Sim().Address(2), QStringLiteral("ERP"), QStringLiteral("dbm,dbm"));
    EXPECT_EQ(erp.Run(QStringLiteral("sql_connect")), QStringLiteral("OK\n"));
    const QString erpState = erp.Run(QStringLiteral("info state"));
    EXPECT_TRUE(erpState.contains(QRegularExpression(QStringLiteral("Log Full *= YES"))))
        << erpState.toStdString();
    // A full log is not written on: the log section says so too.
    const QString erpLog = erp.Run(QStringLiteral("info log"));
    // [^\n]* keeps the match on one line, so an OFF further down does not count.
    EXPECT_TRUE(erpLog.contains(QRegularExpression(QStringLiteral("Log Writing[^\n]*OFF"))))
        << erpLog.toStdString();
    // The counterpart: PRODDB, whose log is not full, must report ON, so a fixed OFF would fail
    // here.
    EXPECT_TRUE(prod.Run(QStringLiteral("info log"))
                    .contains(QRegularExpression(QStringLiteral("Log Writing[^\n]*ON"))));
    Client archive(Sim().Address(3), QStringLiteral("ARCHIVE"), QStringLiteral("dbm,dbm"));
    EXPECT_EQ(archive.Run(QStringLiteral("db_state")), QStringLiteral("OK\nSTATE\nOFFLINE\n"));
}

// A new save's label follows the highest number of the history, whatever the type and the
// number of entries.
TEST(SimulatorBackupTest, ANewSavesLabelFollowsTheHighestOfTheHistory)
{
    struct Case
    {
        // Entries as XML, put inside the history element of the profile below.
        const char *history;
        QString label;
    };
    // Labels 11 and 12 give 13, although there are only two entries. LOG 7 beats DAT 3 and gives
    // DAT 8. In the last case the history-lost mark has no label but still takes a number, so the
    // save after label 1 and the mark is 3, not 2.
    const Case cases[] = {
        {"", QStringLiteral("DAT_000000001")},
        {R"(<entry key="7F0000000011" label="DAT_000000011" action="SAVE WARM" medium="M" size="10"/>
            <entry key="7F0000000012" label="DAT_000000012" action="SAVE WARM" medium="M" size="10"/>)",
         QStringLiteral("DAT_000000013")},
        {R"(<entry key="7F0000000001" label="LOG_000000007" action="SAVE WARM" medium="M" size="10"/>
            <entry key="7F0000000002" label="DAT_000000003" action="SAVE WARM" medium="M" size="10"/>)",
         QStringLiteral("DAT_000000008")},
        {R"(<entry key="7F0000000001" label="DAT_000000001" action="SAVE WARM" medium="M" size="10"/>
            <entry key="7F0000000002" label="" action="HISTLOST"/>)",
         QStringLiteral("DAT_000000003")},
    };
    for (const Case &entry : cases) {
        SCOPED_TRACE(entry.label.toStdString());
        // Each case starts a simulator of its own, so a save of one case cannot move the labels of
        // the next.
        ProcessOptions options;
        options.profileXml = QStringLiteral(R"(<zemsim><server name="localhost" release="7.6.00.12">
            <instance name="DB1" state="ONLINE" backupMs="0">
              <operator name="dbm" password="dbm"/>
              <medium name="M" location="/backup/m"/>
              <history date="20240131120000">%1</history>
            </instance></server></zemsim>)")
                                 .arg(QString::fromUtf8(entry.history))
                                 .toUtf8();
        SimulatorProcess sim(options);
        ASSERT_TRUE(sim.Start()) << sim.Error().toStdString();
        Client client(sim.Address(0), QStringLiteral("DB1"), QStringLiteral("dbm,dbm"));
        ASSERT_EQ(client.Run(QStringLiteral("util_connect")), QStringLiteral("OK\n"));
        const QString saved = client.Run(QStringLiteral("backup_save \"M\" DATA RECOVERY"));
        // The tab before and the newline behind the label make this a match of the whole column,
        // not of a part of it.
        EXPECT_TRUE(saved.contains(QStringLiteral("Label\t") + entry.label + u'\n'))
            << saved.toStdString();
    }
}

// The master node of a cluster is the instance itself: its state follows every switch of the
// instance, in the node's own state and in the cluster's table; a standby node keeps its own.
TEST_F(SimulatorProgramTest, TheMasterNodeReportsTheStateOfItsInstance)
{
    Client prod(Sim().Address(1), QStringLiteral("PRODDB"), QStringLiteral("dbm,dbm"));
    ASSERT_EQ(prod.code, 0) << prod.Message().toStdString();
    // ONLINE comes last because sql_connect and the table check below rely on that state.
    for (const char *word : {"OFFLINE", "ADMIN", "ONLINE"}) {
        SCOPED_TRACE(word);
        const QString state = QString::fromLatin1(word);
        ASSERT_EQ(prod.Run(u"db_" + state.toLower()), QStringLiteral("OK\n"));
        const QString reported = QStringLiteral("OK\nSTATE\n") + state + u'\n';
        EXPECT_EQ(prod.Run(QStringLiteral("db_state")).toStdString(), reported.toStdString());
        // Node 1 and dbprod01 are the same node, addressed by number and by name. Node 2 must
        // answer STANDBY in every round.
        EXPECT_EQ(prod.Run(QStringLiteral("hss_execute 1 db_state")).toStdString(), reported.toStdString());
        EXPECT_EQ(prod.Run(QStringLiteral("hss_execute dbprod01 db_state")).toStdString(), reported.toStdString());
        EXPECT_EQ(prod.Run(QStringLiteral("hss_execute 2 db_state")).toStdString(),
                  "OK\nSTATE\nSTANDBY\n");
    }
    ASSERT_EQ(prod.Run(QStringLiteral("sql_connect")), QStringLiteral("OK\n"));
    const QString group
        = prod.Run(QStringLiteral("sql_execute SELECT LOCALNODE,STATE FROM SYSINFO.HOTSTANDBYGROUP"));
    // The optional quotes accept the row with its text values quoted or bare.
    EXPECT_TRUE(group.contains(QRegularExpression(QStringLiteral("dbprod01'?;'?ONLINE"))))
        << group.toStdString();
}

} // namespace
} // namespace zemsim
