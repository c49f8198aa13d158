/*
 * Checks the command builders by comparing whole argument vectors, and StartTool by running a real
 * child process. The first three tests only build commands from a made-up row and answers, so they
 * start nothing. The last one starts a helper program, waits for the record file it writes, and
 * compares the arguments, variables and input line found there. That test also changes this
 * process's own environment and checks that StartTool puts it back.
 */
#include "tools/launcher/ToolStart.h"

#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

namespace zemlauncher {
namespace {

// The default folder ends in bin, so AnalyzerRoot gives /inst for it.
ProgramRow Row(int type, const QString &folder = QStringLiteral("/inst/bin"))
{
    return ProgramRow{type, QStringLiteral("tool"), QStringLiteral("7.6.0.25"), QString(), folder,
                      folder + QStringLiteral("/tool")};
}

ConnectData Connection()
{
    ConnectData data;
    data.Server = QStringLiteral("srv1");
    data.Database = QStringLiteral("DB1");
    data.User = QStringLiteral("dbm");
    data.Password = QStringLiteral("secret");
    return data;
}

TEST(ToolStartTest, EachToolTypeGetsItsArgumentVector)
{
    ConnectData analyzer = Connection();
    analyzer.DBAInterval = QStringLiteral("60");
    analyzer.DBANumber = QStringLiteral("10");
    analyzer.DBAOutDir = QStringLiteral("/out dir");
    analyzer.DBAOutLevel = QStringLiteral("2");
    ConnectData full = analyzer;
    full.DBAConfigFile = QStringLiteral("/env/my analyzer.cfg");
    // Level 0 is still a non-empty text, so -c 0 is expected; only an empty level drops the
    // option.
    full.DBAOutLevel = QStringLiteral("0");
    full.DBAClearOut = true;
    ConnectData numberOnly = Connection();
    // A number without an interval has no place in -t, so the expected vector ends after the
    // connection part.
    numberOnly.DBANumber = QStringLiteral("10");
    ConnectData oracle = Connection();
    oracle.SQLOracle = true;
    oracle.SQLAutoCommitOff = true;
    ConnectData autoCommit = Connection();
    autoCommit.SQLAutoCommitOff = true;
    ConnectData probe;
    probe.Server = QStringLiteral("/H/r1/H/s1");
    probe.PingArguments = QStringLiteral("-v \"two words\"");
    ConnectData cli = Connection();
    cli.DCLArguments = QStringLiteral("db_state");
    ConnectData noPassword = Connection();
    // Without a password the user must stand alone, with no comma after it.
    noPassword.Password.clear();

    const struct
    {
        const char *name;
        int type;
        ConnectData answers;
        QStringList arguments;
        QString stdinLine;
    } cases[] = {
        {"main program: the password on standard input", toolZemwork, Connection(),
         {"-n", "srv1", "-d", "DB1", "-u", "dbm"}, "secret"},
        {"query tool with both modes", toolQuerdesk, oracle, {"-n", "srv1", "-d", "DB1", "-u", "dbm,secret", "-c", "oracle,autocommitoff"}, ""},
        {"query tool with auto commit off", toolQuerdesk, autoCommit, {"-n", "srv1", "-d", "DB1", "-u", "dbm,secret", "-c", "autocommitoff"}, ""},
        {"query tool without a password", toolQuerdesk, noPassword, {"-n", "srv1", "-d", "DB1", "-u", "dbm"}, ""},
        {"analyzer example", toolAnalyzer, analyzer,
         {"-n", "srv1", "-d", "DB1", "-u", "dbm,secret", "-t", "60,10", "-o", "/out dir", "-c", "2"}, ""},
        {"analyzer with every option, level 0 as chosen", toolAnalyzer, full,
         {"-n", "srv1", "-d", "DB1", "-u", "dbm,secret", "-f", "/env/my analyzer.cfg", "-t", "60,10", "-o", "/out dir", "-c", "0", "-i"}, ""},
        {"analyzer with a number but no interval", toolAnalyzer, numberOnly, {"-n", "srv1", "-d", "DB1", "-u", "dbm,secret"}, ""},
        {"route checker", toolXProbe, probe, {"/H/r1/H/s1", "-v", "two words"}, ""},
        {"second route checker", toolSqlProbe, probe, {"/H/r1/H/s1", "-v", "two words"}, ""},
        {"command-line client", toolCommandLine, cli, {"-n", "srv1", "-d", "DB1", "-u", "dbm,secret", "db_state"}, ""},
        {"newer database tool", toolTessary, Connection(), {}, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A non-empty program folder stands for a registered product folder, which is why the
        // environment is expected to be empty even in the analyzer's rows.
        const ToolCommand command = BuildToolCommand(Row(c.type), c.answers, QStringLiteral("/prog/"));
        EXPECT_EQ(command.program, QStringLiteral("/inst/bin/tool"));
        EXPECT_EQ(command.arguments, c.arguments);
        EXPECT_EQ(command.stdinLine, c.stdinLine);
        EXPECT_EQ(command.workingDirectory, QStringLiteral("/inst/bin"));
        EXPECT_TRUE(command.environment.isEmpty());
    }
}

// An empty program folder makes BuildToolCommand derive both variables from the row's folder, so
// /inst/bin gives /inst twice. The direct calls fix the edges of AnalyzerRoot: BIN in capitals
// counts, while another last folder or a name without a slash gives an empty root. A row in
// /inst/tools therefore gets no variables.
TEST(ToolStartTest, TheAnalyzerGetsItsRootsWhenTheProductFolderIsNotRegistered)
{
    const ToolCommand command = BuildToolCommand(Row(toolAnalyzer), Connection(), QString());
    const QList<QPair<QString, QString>> expected{{QStringLiteral("DBROOT"), QStringLiteral("/inst")},
                                                  {QStringLiteral("INSTROOT"), QStringLiteral("/inst")}};
    EXPECT_EQ(command.environment, expected);
    EXPECT_EQ(AnalyzerRoot(QStringLiteral("/inst/BIN")), QStringLiteral("/inst"));
    EXPECT_EQ(AnalyzerRoot(QStringLiteral("/inst/pgm")), QString());
    EXPECT_EQ(AnalyzerRoot(QStringLiteral("bin")), QString());
    EXPECT_TRUE(BuildToolCommand(Row(toolAnalyzer, QStringLiteral("/inst/tools")), Connection(), QString())
                    .environment.isEmpty());
}

// A blank, a semicolon and quotes in the route string must arrive unchanged in a single argument,
// as must a key that looks like an option. When one text is empty, the other follows the jar name
// directly.
TEST(ToolStartTest, TheRouterTestTakesKeyAndRouteStringEachAsOneArgumentAndLeavesOutAnEmptyOne)
{
    const struct
    {
        const char *key, *route;
        QStringList arguments;
    } cases[] = {
        {"K1", "/H/r1/H/s1", {"-jar", "relaycheck.jar", "K1", "/H/r1/H/s1"}},
        {"abc", "def ghi", {"-jar", "relaycheck.jar", "abc", "def ghi"}},
        {"", "/H/r1/H/s1", {"-jar", "relaycheck.jar", "/H/r1/H/s1"}},
        {"K1", "", {"-jar", "relaycheck.jar", "K1"}},
        {"-x", "a;b \"c\"", {"-jar", "relaycheck.jar", "-x", "a;b \"c\""}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        const ToolCommand command = RouterTestCommand(Row(toolRouterTest, QStringLiteral("/l/relaycheck")),
                                                      QString::fromLatin1(c.key), QString::fromLatin1(c.route));
        EXPECT_EQ(command.program, QStringLiteral("java"));
        EXPECT_EQ(command.arguments, c.arguments);
        EXPECT_EQ(command.workingDirectory, QStringLiteral("/l/relaycheck"));
    }
}

// Needed because StartTool returns without waiting for the child. It looks for the file every 10
// ms for up to 10 s, then returns the non-empty lines, or nullopt when the file cannot be opened,
// so a child that writes nothing fails the test instead of hanging it.
std::optional<QStringList> WaitForRecord(const QString &path)
{
    const QDeadlineTimer deadline(10000);
    while (!QFile::exists(path) && !deadline.hasExpired())
        QThread::msleep(10);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

TEST(ToolStartTest, AStartedToolGetsItsArgumentsEnvironmentAndPasswordLine)
{
    QTemporaryDir folder;
    const QString record = folder.filePath(QStringLiteral("record"));
    // The child inherits this variable and learns from it where to write the record, so it must be
    // set before StartTool and can go once that has returned.
    qputenv("ZEM_TOOL_RECORD", record.toLocal8Bit());
    ProgramRow row = Row(toolZemwork, folder.path());
    row.fullName = platform::testing::BinDir() + QStringLiteral("/zemtoolstandin");
    ToolCommand command = BuildToolCommand(row, Connection(), QStringLiteral("/prog/"));
    // Gives the command a single variable, so the record should show DBROOT with a value and
    // INSTROOT without one.
    command.environment = {{QStringLiteral("DBROOT"), QStringLiteral("/inst")}};
    // With DBROOT unset beforehand, StartTool has to remove it again and not leave it behind as an
    // empty text; the isNull check below tells the two apart.
    qunsetenv("DBROOT");
    const platform::shell::StartResult started = StartTool(command);
    qunsetenv("ZEM_TOOL_RECORD");
    ASSERT_TRUE(started.started) << started.errorText.toStdString();
    EXPECT_TRUE(qgetenv("DBROOT").isNull()); // the launcher's own environment is as it was
    const std::optional<QStringList> lines = WaitForRecord(record);
    ASSERT_TRUE(lines);
    EXPECT_EQ(*lines, (QStringList{"arg=-n", "arg=srv1", "arg=-d", "arg=DB1", "arg=-u", "arg=dbm",
                                   "DBROOT=/inst", "INSTROOT=", "stdin=secret"}));
}

} // namespace
} // namespace zemlauncher
