#include "platform/com/AutomationServer.h"

#include "platform/com/AutomationError.h"
#include "platform/ipc/AutomationBus.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QHash>

namespace platform::com {

namespace ipc = platform::ipc;

namespace {

// Answers bus calls with an object of this program; the objects it hands out are exported
// once each, for the life of the export.
class DispatchTarget final : public ipc::BusTarget
{
public:
    using Children = QHash<const Dispatch *, std::shared_ptr<ipc::BusTarget>>;

    DispatchTarget(DispatchPtr object, std::shared_ptr<Children> children)
        : m_object(std::move(object))
        , m_children(std::move(children))
    {}

    ipc::BusAnswer Call(const ipc::BusCall &call) override
    {
        ipc::BusAnswer answer;
        try {
            if (call.let) {
                if (call.arguments.size() != 1)
                    return ipc::BusAnswer::Error(ErrInvalidProcedureCall,
                                                 AutomationError::InvalidProcedureCall().Description());
                m_object->Put(call.member, call.arguments.front());
                return answer;
            }
            const QVariant value = m_object->Invoke(call.member, call.arguments);
            if (const DispatchPtr child = ObjectOf(value))
                answer.object = ChildTarget(child);
            else
                answer.value = value;
        } catch (const AutomationError &error) {
            return ipc::BusAnswer::Error(error.Number(), error.Description());
        }
        return answer;
    }

private:
    std::shared_ptr<ipc::BusTarget> ChildTarget(const DispatchPtr &child)
    {
        auto &target = (*m_children)[child.get()];
        if (!target)
            target = std::make_shared<DispatchTarget>(child, m_children);
        return target;
    }

    DispatchPtr m_object;
    std::shared_ptr<Children> m_children;
};

} // namespace

bool TakeAutomationStart(QStringList &arguments)
{
    return arguments.removeAll(QLatin1StringView(AutomationStartOption)) > 0;
}

namespace {

QDBusConnection BusAt(const QString &address)
{
    if (address.isEmpty())
        return QDBusConnection::sessionBus();
    return QDBusConnection::connectToBus(address, QStringLiteral("automation-server"));
}

} // namespace

AutomationServer::AutomationServer(const QString &busAddress)
    : m_export(std::make_unique<ipc::BusExport>(BusAt(busAddress)))
{}

AutomationServer::~AutomationServer() = default;

bool AutomationServer::Export(const QString &progId, DispatchPtr object)
{
    if (!object)
        return false;
    return m_export->Export(progId, std::make_shared<DispatchTarget>(
                                        std::move(object),
                                        std::make_shared<DispatchTarget::Children>()));
}

int AutomationServer::ClientCount() const
{
    return m_export->ClientCount();
}

void AutomationServer::SetClientsGone(std::function<void()> handler)
{
    m_export->SetClientsGone(std::move(handler));
}

void AutomationServer::QuitWhenUnused(std::function<bool()> windowOpen)
{
    m_windowOpen = std::move(windowOpen);
    SetClientsGone([this] { QuitIfUnused(); });
}

void AutomationServer::QuitIfUnused()
{
    if (ClientCount() > 0 || (m_windowOpen && m_windowOpen()))
        return;
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                              Qt::QueuedConnection);
}

} // namespace platform::com
