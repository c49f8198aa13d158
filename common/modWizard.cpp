/*
 * Builds the wizards' command-line text, splits such text into arguments and starts the chosen
 * program. StartWizard supplies the running program's folder to StartWizardIn, which splits the
 * text and passes on to StartWizardProgram, where the file is looked up and started. The password
 * travels beside the arguments as its own parameter and appears in none of the message texts built
 * here. Failures are reported in a message box before false is returned.
 */
#include "common/modWizard.h"

#include "common/clsHourglass.h"
#include "common/modWizard_p.h"
#include "platform/basic/Basic.h"
#include "platform/shell/Shell.h"
#include "platform/win/MsgBox.h"

#include <iterator>

namespace zemcommon::modWizard {

namespace {

const QString MessageTitle = QStringLiteral("Zemwork");
const QString FallbackFolder = QStringLiteral("../../../bin");
const QString NotInstalled = QStringLiteral("The program '%1' is not installed in '%2'.");
const QString ExeSuffix = QStringLiteral(".exe");

const QString WizardFiles[] = {
    QStringLiteral("zeminstaller.exe"),   QStringLiteral("zembackup.exe"),
    QStringLiteral("zemrecovery.exe"),    QStringLiteral("zemconfigurator.exe"),
    QStringLiteral("zemmaintenance.exe"),
};

// The file that starts for a program file name ("x.exe" is the executable "x").
QString ExecutableOf(const QString &path)
{
    // "zembackup.exe" loses its last four characters and becomes "zembackup"; a name without the
    // suffix passes through.
    return path.endsWith(ExeSuffix, Qt::CaseInsensitive) ? path.chopped(ExeSuffix.size()) : path;
}

void ReportFailure(int errorNumber, const QString &errorText)
{
    platform::win::MsgBox(QString::number(errorNumber) + QStringLiteral(": ") + errorText,
                          platform::win::vbExclamation, MessageTitle);
}

} // namespace

QString WizardCommandLine(const QString &server, const QString &database, const QString &user,
                          const QString &kernel, bool encryption, bool console)
{
    // Each part brings its own leading blank, so callers can append further options in the same
    // form; SplitArguments drops the blank at the front.
    QString text;
    if (!server.isEmpty())
        text += QStringLiteral(" -n ") + server;
    if (!database.isEmpty())
        text += QStringLiteral(" -d ") + database;
    if (!user.isEmpty())
        text += QStringLiteral(" -u ") + platform::basic::Trim(user);
    if (!kernel.isEmpty())
        text += QStringLiteral(" -kernel ") + kernel;
    if (encryption)
        text += QStringLiteral(" -e");
    if (console)
        text += QStringLiteral(" -c");
    return text;
}

QString WizardExeName(int number)
{
    if (number < 0 || number >= int(std::size(WizardFiles)))
        return QString();
    return WizardFiles[number];
}

bool StartWizard(int number, const QString &arguments, const QString &password)
{
    return StartWizardIn(platform::shell::ProgramFolder(), number, arguments, password);
}

bool StartWizardIn(const QString &programFolder, int number, const QString &arguments,
                   const QString &password)
{
    return StartWizardProgram(programFolder, number, SplitArguments(arguments), password);
}

bool StartWizardProgram(const QString &programFolder, int number, const QStringList &arguments,
                        const QString &password, qint64 *processId)
{
    const QString program = ExecutableOf(WizardExeName(number));
    platform::shell::FileSystemObject fileSystem;
    QString path;
    // An unknown wizard number gives an empty name; no path is built for it, and the check below
    // reports it as not installed.
    if (!program.isEmpty()) {
        path = fileSystem.BuildPath(programFolder, program);
        // From "/t/build/x/y" the fallback resolves to "/t/bin". It is joined to programFolder, so
        // the current folder plays no part as long as that path is absolute.
        if (!fileSystem.FileExists(path))
            path = fileSystem.GetAbsolutePathName(
                fileSystem.BuildPath(fileSystem.BuildPath(programFolder, FallbackFolder), program));
    }
    if (program.isEmpty() || !fileSystem.FileExists(path)) {
        platform::win::MsgBox(NotInstalled.arg(program, programFolder),
                              platform::win::vbExclamation, MessageTitle);
        return false;
    }
    Hourglass().Show();
    const platform::shell::StartResult result
        = platform::shell::StartProgram(path, arguments, password);
    // Hidden before a failure is reported, so the box does not open under the wait cursor.
    Hourglass().Hide();
    // The process id is written only after a successful start; otherwise the caller's variable
    // keeps its value.
    if (!result.started)
        ReportFailure(result.errorNumber, result.errorText);
    else if (processId)
        *processId = result.processId;
    return result.started;
}

QStringList SplitArguments(const QString &text)
{
    QStringList arguments;
    QString current;
    // Tells an empty argument from none: a pair of quotes sets it without adding a character,
    // while a run of blanks leaves it false.
    bool inArgument = false;
    bool quoted = false;
    for (const QChar c : text) {
        // Quotes may open and close inside an argument: a"b c"d gives the single argument "ab cd".
        if (c == u'"') {
            quoted = !quoted;
            // Only the space character separates; a tab would become part of the argument.
            inArgument = true;
        } else if (c == u' ' && !quoted) {
            if (inArgument)
                arguments.append(current);
            current.clear();
            inArgument = false;
        } else {
            current += c;
            inArgument = true;
        }
    }
    // The last argument has no blank after it to trigger the append in the loop.
    if (inArgument)
        arguments.append(current);
    return arguments;
}

} // namespace zemcommon::modWizard
