/*
 * Claims the receiver name and path on a D-Bus connection and turns incoming calls into signals. A
 * call reaches handleMessage, which copies its member and arguments into a queued call; Dispatch
 * later checks the arguments and emits the matching signal. Nothing is raised before Start
 * succeeds. Calls still queued when Stop runs are dropped if they come up while the receiver is
 * stopped, because Dispatch tests m_listening again.
 */
#include "platform/ipc/InstanceReceiver.h"

#include "platform/ipc/DBusInstanceNotifier.h"
#include "platform/ipc/InstanceNotifier.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QMetaObject>
#include <QPointer>

namespace platform::ipc {

// Takes the calls on the bus's thread and hands them to the receiver's thread.
class InstanceReceiver::Object final : public QDBusVirtualObject
{
public:
    explicit Object(InstanceReceiver *receiver)
        : m_receiver(receiver)
    {}

    QString introspect(const QString &) const override { return {}; }
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &) override
    {
        if (message.interface() != QLatin1String(ReceiverInterface))
            return false;
        const QString member = message.member();
        const QVariantList arguments = message.arguments();
        QPointer<InstanceReceiver> receiver = m_receiver;
        // Queued even when both sides share a thread, so a signal handler does not run inside
        // handleMessage. A handler may therefore call Stop, which deletes this object.
        QMetaObject::invokeMethod(
            receiver.data(),
            [receiver, member, arguments] {
                if (receiver)
                    receiver->Dispatch(member, arguments);
            },
            Qt::QueuedConnection);
        // Means "taken", not "valid": unknown members and wrong arguments are sorted out later, in
        // Dispatch.
        return true;
    }

private:
    InstanceReceiver *m_receiver;
};

namespace {

const QString NoBusText = QStringLiteral("there is no session bus");
const QString NameTakenText = QStringLiteral("another program receives them");

// Exact count and strings only, with no conversion: two strings and a number fail for a count of
// 3. This keeps the indexes used in Dispatch in range.
bool AllStrings(const QVariantList &arguments, int count)
{
    if (arguments.size() != count)
        return false;
    for (const QVariant &argument : arguments)
        if (argument.metaType().id() != QMetaType::QString)
            return false;
    return true;
}

} // namespace

InstanceReceiver::InstanceReceiver(QObject *parent)
    : InstanceReceiver(AnnouncementBus(), parent)
{}

InstanceReceiver::InstanceReceiver(const QDBusConnection &connection, QObject *parent)
    : QObject(parent)
    , m_connection(connection)
{}

InstanceReceiver::~InstanceReceiver()
{
    // The bus object has no parent, so Stop is what frees it and withdraws its path.
    Stop();
}

bool InstanceReceiver::Start()
{
    if (m_listening)
        return true;
    if (!m_connection.isConnected()) {
        m_problem = NoBusText;
        return false;
    }
    // The name comes first because another program may hold it; at this point a failure leaves
    // nothing to undo.
    if (!m_connection.registerService(QLatin1String(ReceiverService))) {
        m_problem = NameTakenText;
        return false;
    }
    m_object = new Object(this);
    if (!m_connection.registerVirtualObject(QLatin1String(ReceiverPath), m_object)) {
        // Gives the name back, or this program would block others from it while not listening
        // itself.
        m_connection.unregisterService(QLatin1String(ReceiverService));
        delete m_object;
        m_object = nullptr;
        m_problem = NameTakenText;
        return false;
    }
    m_listening = true;
    m_problem.clear();
    return true;
}

void InstanceReceiver::Stop()
{
    if (!m_listening)
        return;
    // The path goes before the object is deleted, so no new call can be routed to a dead object.
    m_connection.unregisterObject(QLatin1String(ReceiverPath));
    m_connection.unregisterService(QLatin1String(ReceiverService));
    delete m_object;
    m_object = nullptr;
    m_listening = false;
}

void InstanceReceiver::Dispatch(const QString &member, const QVariantList &arguments)
{
    if (!m_listening)
        return;
    const auto text = [&arguments](int index) { return arguments.at(index).toString(); };
    // A known member with the wrong arguments matches no branch and emits nothing, for example
    // DBRefresh with two strings.
    if (member == QLatin1String(MemberInstalled) && AllStrings(arguments, 3))
        emit DBInstalled(text(0), text(1), text(2));
    else if (member == QLatin1String(MemberRefresh) && AllStrings(arguments, 1))
        emit DBRefresh(text(0));
    else if (member == QLatin1String(MemberRegister) && AllStrings(arguments, 3))
        emit DBRegister(text(0), text(1), text(2));
    else if (member == QLatin1String(MemberPasswordChanged) && AllStrings(arguments, 3))
        emit DBPwdChanged(text(0), text(1), text(2));
    else if (member == QLatin1String(MemberRefreshed) && AllStrings(arguments, 1))
        emit DBRefreshed(text(0));
    else if (member == QLatin1String(MemberWizardClose) && arguments.size() == 1) {
        bool ok = false;
        const qint32 wizard = arguments.at(0).toInt(&ok);
        // A failed conversion yields 0, which would otherwise be raised as wizard 0.
        if (ok)
            emit WizardClose(wizard);
    }
}

} // namespace platform::ipc
