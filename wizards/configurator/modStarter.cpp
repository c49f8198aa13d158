/*
 * Starts another wizard by its number from the program folder and turns a failed start into one
 * line of text.
 */
#include "wizards/configurator/modStarter.h"

#include "common/modWizard.h"
#include "platform/shell/Shell.h"

#include <QDir>
#include <QProcess>

namespace zemconfigurator::modStarter {

bool StartWizard(int number, const QString &arguments, const QString &password,
                 QString &errorText)
{
    QString program = zemcommon::modWizard::WizardExeName(number);
    // Cuts the ending in any letter case, so "Wiz.EXE" becomes "Wiz".
    if (program.endsWith(QStringLiteral(".exe"), Qt::CaseInsensitive))
        program.chop(4);
    const QString path = QDir(platform::shell::ProgramFolder()).filePath(program);
    const platform::shell::StartResult result
        = platform::shell::StartProgram(path, QProcess::splitCommand(arguments), password);
    // A successful start leaves the caller's errorText untouched.
    if (!result.started)
        errorText = QString::number(result.errorNumber) + QStringLiteral(": ") + result.errorText;
    return result.started;
}

} // namespace zemconfigurator::modStarter
