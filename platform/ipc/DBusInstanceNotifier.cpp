/*
 * Turns each announcement into one D-Bus method call to the main program's receiver. The Announce
 * methods only pair a member name with its arguments; Send checks the connection, builds the
 * message and sends it. A notifier takes its connection when it is constructed, so a bus set later
 * affects only notifiers made afterwards. The bus, the factory, the handler and the said-once flag
 * are thread-local: what one thread sets, another does not see.
 */
#include "platform/ipc/DBusInstanceNotifier.h"

#include <QCoreApplication>
#include <QDBusMessage>

#include <cstdio>
#include <utility>

namespace platform::ipc {

namespace {
thread_local InstanceNotifierFactory t_factory;
thread_local std::optional<QDBusConnection> t_bus;
thread_local NoBusHandler t_noBusHandler;
thread_local bool t_noBusSaid = false;

// Once per program: which program it is and that its announcements go nowhere.
void SayNoBusOnce()
{
    if (t_noBusSaid)
        return;
    // Set before the handler runs, so an announcement made from inside the handler returns at the
    // check above instead of recursing.
    t_noBusSaid = true;
    const QString program = QCoreApplication::applicationName();
    std::fprintf(stderr, "%s: %s\n",
                 program.isEmpty() ? "zemwork" : program.toLocal8Bit().constData(),
                 NoBusProblem);
    if (t_noBusHandler)
        t_noBusHandler(QString::fromLatin1(NoBusProblem));
}
} // namespace

QDBusConnection AnnouncementBus()
{
    return t_bus ? *t_bus : QDBusConnection::sessionBus();
}

void SetAnnouncementBus(std::optional<QDBusConnection> bus)
{
    t_bus = std::move(bus);
}

void SetNoBusHandler(NoBusHandler handler)
{
    t_noBusHandler = std::move(handler);
    // An empty handler clears the flag too, so removing a handler also lets the next failure print
    // its line again.
    t_noBusSaid = false;
}

std::unique_ptr<InstanceNotifier> CreateInstanceNotifier()
{
    if (t_factory)
        return t_factory();
    return std::make_unique<DBusInstanceNotifier>();
}

void SetInstanceNotifierFactory(InstanceNotifierFactory factory)
{
    t_factory = std::move(factory);
}

DBusInstanceNotifier::DBusInstanceNotifier() : m_connection(AnnouncementBus()) {}

DBusInstanceNotifier::DBusInstanceNotifier(const QDBusConnection &connection)
    : m_connection(connection)
{}

void DBusInstanceNotifier::AnnounceInstalled(const QString &name, const QString &user,
                                             const QString &password)
{
    Send(MemberInstalled, {name, user, password});
}

void DBusInstanceNotifier::AnnounceRefresh(const QString &name)
{
    Send(MemberRefresh, {name});
}

void DBusInstanceNotifier::AnnounceRegister(const QString &name, const QString &user,
                                            const QString &password)
{
    Send(MemberRegister, {name, user, password});
}

void DBusInstanceNotifier::AnnouncePasswordChanged(const QString &name, const QString &user,
                                                   const QString &password)
{
    Send(MemberPasswordChanged, {name, user, password});
}

void DBusInstanceNotifier::AnnounceRefreshed(const QString &name)
{
    Send(MemberRefreshed, {name});
}

void DBusInstanceNotifier::AnnounceWizardClose(qint32 wizard)
{
    // The number travels as an integer, not as text like the other arguments; the receiver reads
    // it back with toInt.
    Send(MemberWizardClose, {QVariant::fromValue(wizard)});
}

void DBusInstanceNotifier::Send(const char *member, const QVariantList &arguments)
{
    // Asked at every call, not once at construction, so a bus that goes away later is noticed too.
    if (!m_connection.isConnected()) {
        SayNoBusOnce();
        return;
    }
    QDBusMessage message = QDBusMessage::createMethodCall(
        QLatin1String(ReceiverService), QLatin1String(ReceiverPath),
        QLatin1String(ReceiverInterface), QLatin1String(member));
    // No main program running must not start one, and nobody waits for the answer.
    message.setAutoStartService(false);
    message.setArguments(arguments);
    // Returns without waiting for a reply. The result is dropped because announcements report
    // nothing to their caller.
    m_connection.send(message);
}

} // namespace platform::ipc
