// Fuzz target for the argument vectors of the tools: the input as the connect dialog's answers
// (fields split at NUL bytes, the first byte choosing the check boxes and whether the product
// folder is registered) and as the tool's folder. Each answer that is passed stays one
// argument; the main program's password goes to its standard input only; the free arguments
// of the route checkers and the command-line client are split as a command line.

#include "tools/launcher/ToolStart.h"

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

namespace {

using namespace zemlauncher;

void Check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// The connection part the tools of types 2, 3, 4 and 7 begin with.
QStringList Connection(const ConnectData &answers, bool passwordInUser)
{
    QStringList expected;
    if (!answers.Server.isEmpty())
        expected << QStringLiteral("-n") << answers.Server;
    if (!answers.Database.isEmpty())
        expected << QStringLiteral("-d") << answers.Database;
    if (!answers.User.isEmpty()) {
        expected << QStringLiteral("-u")
                 << (passwordInUser && !answers.Password.isEmpty() ? answers.User + u',' + answers.Password
                                                                   : answers.User);
    }
    return expected;
}

// Whether the arguments hold the option directly followed by the value.
bool Passes(const QStringList &arguments, const QString &option, const QString &value)
{
    for (qsizetype index = 0; index + 1 < arguments.size(); ++index) {
        if (arguments[index] == option && arguments[index + 1] == value)
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const unsigned flags = data[0];
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    QList<QByteArray> fields = bytes.split('\0');
    while (fields.size() < 11)
        fields << QByteArray();
    const auto field = [&fields](int index) { return QString::fromUtf8(fields[index]); };

    ConnectData answers;
    answers.Server = field(0);
    answers.Database = field(1);
    answers.User = field(2);
    answers.Password = field(3);
    answers.DBAInterval = field(4);
    answers.DBANumber = field(5);
    answers.DBAOutDir = field(6);
    answers.DBAOutLevel = field(7);
    answers.DBAConfigFile = field(8);
    answers.PingArguments = answers.DCLArguments = field(9);
    answers.SQLOracle = flags & 1;
    answers.SQLAutoCommitOff = flags & 2;
    answers.DBAClearOut = flags & 4;
    const QString programFolder = flags & 8 ? QStringLiteral("/prog/") : QString();
    ProgramRow row{0, QStringLiteral("tool"), QStringLiteral("?"), QString(), field(10), field(10) + u"/tool"};

    for (int type = toolTessary; type <= toolRouterTest; ++type) {
        row.type = type;
        answers.ApplicationType = type;
        const ToolCommand command = BuildToolCommand(row, answers, programFolder);
        const QStringList &arguments = command.arguments;
        Check(command.program == row.fullName);
        Check(command.workingDirectory == row.path);
        Check(command.stdinLine.isEmpty() || type == toolZemwork);
        Check(command.environment.isEmpty() || (type == toolAnalyzer && programFolder.isEmpty()));
        const QStringList free = QProcess::splitCommand(field(9));
        switch (type) {
        case toolZemwork:
            Check(arguments == Connection(answers, false));
            Check(command.stdinLine == (answers.User.isEmpty() ? QString() : answers.Password));
            break;
        case toolQuerdesk: {
            QStringList expected = Connection(answers, true);
            if (answers.SQLOracle || answers.SQLAutoCommitOff)
                expected << QStringLiteral("-c");
            if (answers.SQLOracle)
                expected << (answers.SQLAutoCommitOff ? QStringLiteral("oracle,autocommitoff") : QStringLiteral("oracle"));
            else if (answers.SQLAutoCommitOff)
                expected << QStringLiteral("autocommitoff");
            Check(arguments == expected);
            break;
        }
        case toolAnalyzer: {
            const QStringList connection = Connection(answers, true);
            Check(arguments.mid(0, connection.size()) == connection);
            const QStringList options = arguments.mid(connection.size());
            if (!answers.DBAConfigFile.isEmpty())
                Check(Passes(options, QStringLiteral("-f"), answers.DBAConfigFile));
            if (!answers.DBAOutDir.isEmpty())
                Check(Passes(options, QStringLiteral("-o"), answers.DBAOutDir));
            if (!answers.DBAOutLevel.isEmpty())
                Check(Passes(options, QStringLiteral("-c"), answers.DBAOutLevel));
            if (!answers.DBAInterval.isEmpty()) {
                Check(Passes(options, QStringLiteral("-t"),
                             answers.DBANumber.isEmpty() ? answers.DBAInterval
                                                         : answers.DBAInterval + u',' + answers.DBANumber));
            }
            // Each option given is one flag and one value; a number without an interval is not passed.
            const int given = !answers.DBAConfigFile.isEmpty() + !answers.DBAInterval.isEmpty()
                              + !answers.DBAOutDir.isEmpty() + !answers.DBAOutLevel.isEmpty();
            Check(options.size() == 2 * given + (answers.DBAClearOut ? 1 : 0));
            Check(!answers.DBAClearOut || options.last() == QStringLiteral("-i"));
            if (programFolder.isEmpty()) {
                const QString root = AnalyzerRoot(row.path);
                Check(command.environment.size() == (root.isEmpty() ? 0 : 2));
                Check(root.isEmpty() || row.path.startsWith(root + u'/'));
            }
            break;
        }
        case toolXProbe:
        case toolSqlProbe:
            Check(arguments == (answers.Server.isEmpty() ? QStringList() : QStringList{answers.Server}) + free);
            break;
        case toolCommandLine:
            Check(arguments == Connection(answers, true) + free);
            break;
        default:
            Check(arguments.isEmpty());
            break;
        }
    }
    return 0;
}
