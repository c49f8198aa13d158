#pragma once

#include <QString>
#include <QStringList>

// Command lines of the wizard programs and their start with the operator's password handed
// over on standard input (never on the command line).
namespace zemcommon::modWizard {

// " -n <server> -d <database> -u <user> -kernel <kernel> -e -c", each part only when set.
QString WizardCommandLine(const QString &server, const QString &database, const QString &user,
                          const QString &kernel, bool encryption, bool console);
// The program file of a wizard 0-4 ("zeminstaller.exe" ...), empty for any other number.
QString WizardExeName(int number);
// The one start of a wizard program, for every program that starts one: the program file of
// wizard `number` in programFolder, else in the "bin" folder three levels above it (a build
// tree), never in the current folder. It starts without waiting and without a shell, with the
// password, when not empty, as one line on its standard input, which is then closed. A program
// not found says "The program '<name>' is not installed in '<folder>'.", a failed start
// "<number>: <reason>", in a message box titled "Zemwork". True when the program started;
// processId, when given, gets the started program's process id.
bool StartWizardProgram(const QString &programFolder, int number, const QStringList &arguments,
                        const QString &password, qint64 *processId = nullptr);
// The same from the running program's folder, the arguments split at blanks (double quotes
// group).
bool StartWizard(int number, const QString &arguments, const QString &password);

} // namespace zemcommon::modWizard
