#pragma once

#include <QString>
#include <QStringList>

namespace zemcommon::modWizard {

// StartWizard with the folder that is searched first in place of the running program's.
bool StartWizardIn(const QString &programFolder, int number, const QString &arguments,
                   const QString &password);

// Splits a command-line text into arguments at blanks; a pair of double quotes groups blanks
// into one argument and is removed (an unclosed quote runs to the end; "" is an empty argument).
QStringList SplitArguments(const QString &text);

} // namespace zemcommon::modWizard
