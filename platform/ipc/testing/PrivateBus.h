#pragma once

// A private session bus for one test process, stopped at the end: dbus-daemon on a socket of
// its own. Install() points DBUS_SESSION_BUS_ADDRESS at it, before the first use of the
// session bus, so that this process and every program it starts use it. Programs that own an
// automation name on it are ended with it. The daemon ends with the test process, also when
// that is killed (start it from the test's main thread).

#include "platform/ipc/AutomationBus.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QDeadlineTimer>
#include <QProcess>

#include <csignal>
#include <sys/prctl.h>
#include <sys/types.h>
#include <unistd.h>

namespace platform::ipc::testing {

// The helper program ends when the process that started it ends, also by a crash or a kill,
// which run no destructor.
inline void EndWithThisProcess(QProcess &helper)
{
    const pid_t parent = ::getpid();
    helper.setChildProcessModifier([parent] {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent)
            ::_exit(127);
    });
}

class PrivateBus
{
public:
    PrivateBus()
    {
        EndWithThisProcess(m_daemon);
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--session"), QStringLiteral("--nofork"),
                        QStringLiteral("--print-address=1")});
        if (!m_daemon.waitForStarted(10000))
            return;
        QDeadlineTimer deadline(10000);
        while (!m_daemon.canReadLine() && !deadline.hasExpired())
            m_daemon.waitForReadyRead(100);
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    }
    ~PrivateBus()
    {
        EndAutomationPrograms();
        m_daemon.terminate();
        if (!m_daemon.waitForFinished(5000))
            m_daemon.kill();
    }
    PrivateBus(const PrivateBus &) = delete;
    PrivateBus &operator=(const PrivateBus &) = delete;

    QString Address() const { return m_address; }
    qint64 ProcessId() const { return m_daemon.processId(); }
    void Install() const { qputenv("DBUS_SESSION_BUS_ADDRESS", m_address.toUtf8()); }

    // The process id of the program that owns the ProgID's name; 0 when none does.
    static uint OwnerPid(const QString &progId)
    {
        QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
        if (!bus)
            return 0;
        const QDBusReply<uint> pid = bus->servicePid(AutomationServiceName(progId));
        return pid.isValid() ? pid.value() : 0;
    }

    // Ends the programs (other than this one) that own an automation name, and waits until
    // their names are gone.
    static void EndAutomationPrograms()
    {
        QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
        if (!bus)
            return;
        const QStringList names = bus->registeredServiceNames().value();
        for (const QString &name : names) {
            if (!name.startsWith(QStringLiteral("org.zemwork.automation.")))
                continue;
            const QDBusReply<uint> pid = bus->servicePid(name);
            if (pid.isValid() && pid.value() != 0
                && static_cast<qint64>(pid.value()) != QCoreApplication::applicationPid())
                ::kill(static_cast<pid_t>(pid.value()), SIGTERM);
            QDeadlineTimer deadline(10000);
            while (bus->isServiceRegistered(name) && !deadline.hasExpired())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
    }

private:
    QProcess m_daemon;
    QString m_address;
};

// The private bus of the whole process, started and installed at the first call and ended
// when the application object ends. A process keeps the session bus it connected to first, so
// a bus that one test started and ended would be out of reach for the tests after it.
inline PrivateBus *&SharedBusSlot()
{
    static PrivateBus *bus = nullptr;
    return bus;
}

inline void EndSharedBus()
{
    delete SharedBusSlot();
    SharedBusSlot() = nullptr;
}

inline const PrivateBus &SharedBus()
{
    PrivateBus *&bus = SharedBusSlot();
    if (!bus) {
        bus = new PrivateBus;
        bus->Install();
        qAddPostRoutine(EndSharedBus);
    }
    return *bus;
}

// Records every message on a bus as dbus-monitor prints it, texts as they were sent.
class BusMonitor
{
public:
    explicit BusMonitor(const QString &address)
    {
        m_monitor.setProcessChannelMode(QProcess::MergedChannels);
        EndWithThisProcess(m_monitor);
        m_monitor.start(QStringLiteral("dbus-monitor"),
                        {QStringLiteral("--address"), address, QStringLiteral("--monitor")});
        m_started = m_monitor.waitForStarted(10000);
        // It prints the name the bus gave it once it listens.
        WaitFor(QStringLiteral("NameAcquired"));
    }
    ~BusMonitor()
    {
        m_monitor.terminate();
        if (!m_monitor.waitForFinished(5000))
            m_monitor.kill();
    }
    bool Started() const { return m_started; }
    // Everything recorded so far.
    QString Text()
    {
        m_text += QString::fromUtf8(m_monitor.readAll());
        return m_text;
    }
    // Waits at most 10 s until the recording holds the text.
    bool WaitFor(const QString &text)
    {
        QDeadlineTimer deadline(10000);
        while (!Text().contains(text) && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            m_monitor.waitForReadyRead(20);
        }
        return Text().contains(text);
    }

private:
    QProcess m_monitor;
    QString m_text;
    bool m_started = false;
};

} // namespace platform::ipc::testing
