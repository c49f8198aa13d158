#pragma once

#include <QString>

// The start of another wizard program of the suite from this one.
namespace zemconfigurator::modStarter {

// Starts wizard `number` (0-4) from the program folder with the command-line text and the
// password as the one line on its standard input; true when it started, else errorText holds
// "<number>: <reason>". Shows nothing.
bool StartWizard(int number, const QString &arguments, const QString &password,
                 QString &errorText);

} // namespace zemconfigurator::modStarter
