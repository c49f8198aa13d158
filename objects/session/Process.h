#pragma once

#include <QString>
#include <QStringList>

namespace zemobjects {

class CommandOwner;

// Starts an outside program and waits for its end.
namespace Process {

// Runs the program of commandLine (program first, then its arguments; no shell is involved)
// and waits until it ends; its exit code is not examined. A program "name.exe" is the
// executable "name", looked up beside this program first, then on the PATH. showWindow is
// accepted for the callers' sake and has no effect here; idle runs the program at idle
// priority. On failure database's LastError gets a library error that names displayText, or
// the program alone when displayText is empty: arguments may carry a password.
bool Command(CommandOwner *database, const QStringList &commandLine, qint32 showWindow, bool idle,
             const QString &displayText = QString());

} // namespace Process
} // namespace zemobjects
