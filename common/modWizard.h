#pragma once

#include <QString>

// Command lines of the wizard programs and their start with the operator's password handed
// over on standard input (never on the command line).
namespace zemcommon::modWizard {

// " -n <server> -d <database> -u <user> -kernel <kernel> -e -c", each part only when set.
QString WizardCommandLine(const QString &server, const QString &database, const QString &user,
                          const QString &kernel, bool encryption, bool console);
// The program file of a wizard 0-4 ("zeminstaller.exe" ...), empty for any other number.
QString WizardExeName(int number);
// Starts the wizard without waiting for it: the arguments are split at blanks (double quotes
// group) and passed as they are, without a shell; the password, when not empty, goes to its
// standard input as one line, which is then closed. A failure is shown in a message box.
void StartWizard(int number, const QString &arguments, const QString &password);

} // namespace zemcommon::modWizard
