/*
 * Turns a row of the program list and the connect dialog's answers into a ToolCommand, and runs
 * one. BuildToolCommand picks the arguments by row type, with ConnectionPart and AnalyzerOptions
 * appending to the same list in a fixed order. RouterTestCommand builds its command from a key and
 * a route string instead. StartTool hands a finished command to the platform layer and changes the
 * launcher's environment only for the length of that call.
 */
#include "tools/launcher/ToolStart.h"

#include <QProcess>

namespace zemlauncher {

namespace {

// An empty answer drops the option together with its value, so no flag is left without one. With
// passwordInUser set, user dbm and password secret give -u dbm,secret; otherwise, or with an empty
// password, -u dbm. A password without a user adds nothing.
void ConnectionPart(const ConnectData &answers, bool passwordInUser, QStringList &arguments)
{
    if (!answers.Server.isEmpty())
        arguments << QStringLiteral("-n") << answers.Server;
    if (!answers.Database.isEmpty())
        arguments << QStringLiteral("-d") << answers.Database;
    if (!answers.User.isEmpty()) {
        // These tools define the password after the user name on their own command lines.
        const bool withPassword = passwordInUser && !answers.Password.isEmpty();
        arguments << QStringLiteral("-u") << (withPassword ? answers.User + u',' + answers.Password : answers.User);
    }
}

void AnalyzerOptions(const ConnectData &answers, QStringList &arguments)
{
    if (!answers.DBAConfigFile.isEmpty())
        arguments << QStringLiteral("-f") << answers.DBAConfigFile;
    // The number travels only inside the interval's value: 60 and 10 give -t 60,10, 60 alone gives
    // -t 60, and 10 alone gives nothing.
    if (!answers.DBAInterval.isEmpty()) {
        arguments << QStringLiteral("-t")
                  << (answers.DBANumber.isEmpty() ? answers.DBAInterval : answers.DBAInterval + u',' + answers.DBANumber);
    }
    if (!answers.DBAOutDir.isEmpty())
        arguments << QStringLiteral("-o") << answers.DBAOutDir;
    if (!answers.DBAOutLevel.isEmpty())
        arguments << QStringLiteral("-c") << answers.DBAOutLevel;
    if (answers.DBAClearOut)
        arguments << QStringLiteral("-i");
}

} // namespace

QString AnalyzerRoot(const QString &rowFolder)
{
    // In /inst/bin the last slash is at index 5, so the first five characters, /inst, are the
    // root. A bare bin has no slash and gives an empty root, which WriteAnalyzerEnv turns into no
    // variables.
    const qsizetype separator = rowFolder.lastIndexOf(u'/');
    if (rowFolder.right(3).toUpper() != QStringLiteral("BIN") || separator < 0)
        return QString();
    return rowFolder.left(separator);
}

QList<QPair<QString, QString>> WriteAnalyzerEnv(const QString &, const QString &root)
{
    if (root.isEmpty())
        return {};
    return {{QStringLiteral("DBROOT"), root}, {QStringLiteral("INSTROOT"), root}};
}

ToolCommand RouterTestCommand(const ProgramRow &row, const QString &key, const QString &routeString)
{
    ToolCommand command;
    command.program = QStringLiteral("java");
    command.arguments = {QStringLiteral("-jar"), QStringLiteral("relaycheck.jar")};
    for (const QString &text : {key, routeString}) {
        if (!text.isEmpty())
            command.arguments << text;
    }
    // java looks up the relative jar name in its working folder, so this has to be the folder that
    // holds relaycheck.jar.
    command.workingDirectory = row.path;
    return command;
}

ToolCommand BuildToolCommand(const ProgramRow &row, const ConnectData &answers, const QString &programFolder)
{
    ToolCommand command;
    command.program = row.fullName;
    command.workingDirectory = row.path;
    QStringList &arguments = command.arguments;
    switch (row.type) {
    case toolZemwork:
        ConnectionPart(answers, false, arguments);
        if (!answers.User.isEmpty())
            command.stdinLine = answers.Password;
        break;
    case toolQuerdesk:
        ConnectionPart(answers, true, arguments);
        if (answers.SQLOracle)
            arguments << QStringLiteral("-c")
                      << (answers.SQLAutoCommitOff ? QStringLiteral("oracle,autocommitoff") : QStringLiteral("oracle"));
        else if (answers.SQLAutoCommitOff)
            arguments << QStringLiteral("-c") << QStringLiteral("autocommitoff");
        break;
    case toolAnalyzer:
        ConnectionPart(answers, true, arguments);
        AnalyzerOptions(answers, arguments);
        if (programFolder.isEmpty())
            command.environment = WriteAnalyzerEnv(row.path, AnalyzerRoot(row.path));
        break;
    case toolXProbe:
    case toolSqlProbe:
        if (!answers.Server.isEmpty())
            arguments << answers.Server;
        // Quotes group words here: -v "two words" becomes the two arguments -v and two words,
        // placed after the server.
        arguments << QProcess::splitCommand(answers.PingArguments);
        break;
    case toolCommandLine:
        ConnectionPart(answers, true, arguments);
        arguments << QProcess::splitCommand(answers.DCLArguments);
        break;
    default:
        break;
    }
    return command;
}

platform::shell::StartResult StartTool(const ToolCommand &command)
{
    // The child inherits the environment at its start; the launcher's own is put back after.
    QList<QPair<QByteArray, QByteArray>> saved;
    for (const auto &[name, value] : command.environment) {
        const QByteArray variable = name.toLocal8Bit();
        // qgetenv gives a null array for a variable that is not set; the loop after the start
        // relies on this to choose between removing the variable and restoring its value.
        saved.append({variable, qgetenv(variable.constData())});
        qputenv(variable.constData(), value.toLocal8Bit());
    }
    const platform::shell::StartResult result = platform::shell::StartProgram(
        command.program, command.arguments, command.stdinLine, command.workingDirectory);
    for (const auto &[variable, value] : saved) {
        if (value.isNull())
            qunsetenv(variable.constData());
        else
            qputenv(variable.constData(), value);
    }
    return result;
}

} // namespace zemlauncher
