#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QObject;

namespace zemobjects {
class Database;
}
namespace zemsettings {
class Database;
}

namespace zemclient::WizardStart {

// The connection a wizard gets, taken from the current entry at the moment of the start.
struct Connection
{
    QString server;
    QString database;
    QString user;
    QString password; // goes on standard input, never into the arguments
    QString kernel;
    bool encryption = false;
    bool console = false;
};

// The wizard programs by their index.
enum Wizard { Installer = 0, Backup = 1, Recovery = 2, Configurator = 3, Maintenance = 4 };

// The kernel word of a kernel variant: 1 "fast", 2 "quick", 3 "slow", 4 "test", else "".
QString KernelWord(qint32 lKernel);

// From the live session when there is one, else from the settings entry (password decoded
// and trimmed), else nothing.
Connection ConnectionOf(const zemsettings::Database *entry, const zemobjects::Database *live);

// The argument vector: -n, -d, -u, -kernel, -e, -c as they apply, then the mode option.
QStringList Arguments(const Connection &connection, const QString &modeOption = QString(),
                      const QString &mode = QString());

// The line a start writes to the wizard's standard input: the password whenever an operator
// name is passed, else nothing.
QString StandardInputLine(const Connection &connection);

// How a process is watched: by its process descriptor, falling back to polling where the
// system has none; Polling alone is for tests of that fallback.
enum class ProcessWatching { Descriptor, Polling };

// Calls ended on context's thread once the process ends (at once when it is gone already);
// nothing is called after context is destroyed. False only for a missing process id, context
// or callback.
bool WhenProcessEnds(qint64 processId, QObject *context, std::function<void()> ended,
                     ProcessWatching watching = ProcessWatching::Descriptor);

} // namespace zemclient::WizardStart
