#pragma once

// The launcher's start-up: the key after "-K" and the route string of its command line.

#include <QString>
#include <QStringList>

namespace zemlauncher::Common {

struct LauncherCommandLine
{
    QString key;         // empty when none was given
    QString routeString; // empty when none was given
};

// Reads the command-line text: "-K<skipped character><key> <route string>" (the "-K" in any
// case), else the whole trimmed text is the route string.
LauncherCommandLine ReadCommandLine(const QString &commandLine);
// The command-line text of the program's arguments, joined by blanks.
QString CommandLineText(const QStringList &arguments);

} // namespace zemlauncher::Common
