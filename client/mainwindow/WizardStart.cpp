#include "client/mainwindow/WizardStart.h"

#include "common/modDBName.h"
#include "objects/session/Database.h"
#include "platform/basic/Basic.h"
#include "platform/codec/PasswordCodec.h"
#include "settings/Database.h"

#include <QSocketNotifier>
#include <QTimer>

#include <QFile>

#include <cerrno>
#include <csignal>
#include <sys/syscall.h>
#include <unistd.h>

namespace zemclient::WizardStart {

namespace {

// A process descriptor that becomes readable when the process ends; closed with the object.
class ProcessWatch final : public QSocketNotifier
{
public:
    ProcessWatch(int descriptor, QObject *parent)
        : QSocketNotifier(descriptor, QSocketNotifier::Read, parent)
    {}
    ~ProcessWatch() override { close(int(socket())); }
};

// How often a process without a descriptor is looked at.
constexpr int PollMs = 250;

// The fields of /proc/<id>/stat after the command's closing parenthesis: the state first, the
// start time 20th; none where /proc does not tell.
QList<QByteArray> StatFields(pid_t processId)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(processId));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    const QByteArray line = stat.readAll();
    return line.mid(line.lastIndexOf(')') + 2).split(' ');
}

// The start time, so that a reused id is not taken for the process.
QByteArray StartTime(pid_t processId)
{
    const QList<QByteArray> fields = StatFields(processId);
    return fields.size() > 19 ? fields[19] : QByteArray();
}

// An ended process that nobody has reaped yet counts as gone.
bool Alive(pid_t processId, const QByteArray &startTime)
{
    if (kill(processId, 0) != 0 && errno == ESRCH)
        return false;
    const QList<QByteArray> fields = StatFields(processId);
    if (fields.isEmpty())
        return startTime.isEmpty();
    if (fields[0] == "Z" || fields[0] == "X")
        return false;
    return startTime.isEmpty() || (fields.size() > 19 && fields[19] == startTime);
}

// Without process descriptors the process is looked at every PollMs until it is gone.
void PollUntilEnded(pid_t processId, QObject *context, std::function<void()> ended)
{
    auto *timer = new QTimer(context);
    timer->setInterval(PollMs);
    QObject::connect(timer, &QTimer::timeout, timer,
                     [timer, processId, startTime = StartTime(processId),
                      ended = std::move(ended)] {
                         if (Alive(processId, startTime))
                             return;
                         timer->stop();
                         timer->deleteLater();
                         ended();
                     });
    timer->start();
}

} // namespace

QString KernelWord(qint32 lKernel)
{
    switch (lKernel) {
    case 1:
        return QStringLiteral("fast");
    case 2:
        return QStringLiteral("quick");
    case 3:
        return QStringLiteral("slow");
    case 4:
        return QStringLiteral("test");
    default:
        return QString();
    }
}

Connection ConnectionOf(const zemsettings::Database *entry, const zemobjects::Database *live)
{
    Connection connection;
    if (live) {
        connection.server
            = zemcommon::modDBName::MakeServerNameByPort(live->Servername(), live->Port());
        connection.database = live->DatabaseName();
        connection.user = live->UserName();
        connection.password = live->Password();
        connection.kernel = KernelWord(live->KernelWanted());
        connection.encryption = live->Encryption();
        connection.console = live->Console();
    } else if (entry) {
        connection.server
            = zemcommon::modDBName::MakeServerNameByPort(entry->ServerName(), entry->Port());
        connection.database = entry->DatabaseName();
        connection.user = entry->Username();
        platform::codec::PasswordCodec codec;
        connection.password = platform::basic::Trim(codec.Decode(entry->Password()));
        connection.kernel = KernelWord(entry->Kernel());
        connection.encryption = entry->Encryption();
        connection.console = entry->ShowConsole();
    }
    return connection;
}

QStringList Arguments(const Connection &connection, const QString &modeOption, const QString &mode)
{
    QStringList arguments;
    if (!connection.server.isEmpty())
        arguments << QStringLiteral("-n") << connection.server;
    if (!connection.database.isEmpty())
        arguments << QStringLiteral("-d") << connection.database;
    const QString user = platform::basic::Trim(connection.user);
    if (!user.isEmpty())
        arguments << QStringLiteral("-u") << user;
    if (!connection.kernel.isEmpty())
        arguments << QStringLiteral("-kernel") << connection.kernel;
    if (connection.encryption)
        arguments << QStringLiteral("-e");
    if (connection.console)
        arguments << QStringLiteral("-c");
    if (!mode.isEmpty())
        arguments << QStringLiteral("-") + modeOption << mode;
    return arguments;
}

QString StandardInputLine(const Connection &connection)
{
    return platform::basic::Trim(connection.user).isEmpty() ? QString() : connection.password;
}

bool WhenProcessEnds(qint64 processId, QObject *context, std::function<void()> ended,
                     ProcessWatching watching)
{
    if (processId <= 0 || !context || !ended)
        return false;
    // The started program is not our child (it belongs to init), so it is watched by its
    // process descriptor rather than waited for; where there are none, by looking at it.
    const int descriptor = watching == ProcessWatching::Descriptor
        ? int(syscall(SYS_pidfd_open, pid_t(processId), 0))
        : -1;
    if (descriptor < 0) {
        if (watching == ProcessWatching::Descriptor && errno == ESRCH) {
            QTimer::singleShot(0, context, std::move(ended));
            return true;
        }
        PollUntilEnded(pid_t(processId), context, std::move(ended));
        return true;
    }
    auto *watch = new ProcessWatch(descriptor, context);
    QObject::connect(watch, &QSocketNotifier::activated, watch,
                     [watch, ended = std::move(ended)] {
                         watch->setEnabled(false);
                         watch->deleteLater();
                         ended();
                     });
    return true;
}

} // namespace zemclient::WizardStart
