/*
 * Serves an object of this program to clients on the bus. A bus call arrives at a target, which
 * turns object arguments back into local objects, runs the member and packs the value, changed
 * arguments or error into the answer. A returned object gets a target of its own, shared through a
 * map of weak references, so that equal identities give the same target while it lives. The server
 * owns the export and uses its notice of departed clients to end the program when nothing needs
 * it.
 */
#include "platform/com/AutomationServer.h"

#include "platform/com/AutomationError.h"
#include "platform/ipc/AutomationBus.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QHash>

namespace platform::com {

namespace ipc = platform::ipc;

namespace {

// Answers bus calls with an object of this program. An object it hands out gets one target
// for as long as the bus export keeps that target, so that a client sees one object for it.
class DispatchTarget final : public ipc::BusTarget
{
public:
    // Shared by the targets of one export; it does not keep them.
    using Children = QHash<const void *, std::weak_ptr<DispatchTarget>>;

    DispatchTarget(DispatchPtr object, std::shared_ptr<Children> children)
        : m_object(std::move(object))
        , m_children(std::move(children))
    {}

    // Only an AutomationError becomes an error answer; other exceptions pass through to the
    // caller.
    ipc::BusAnswer Call(const ipc::BusCall &call) override
    {
        ipc::BusAnswer answer;
        try {
            const QVariantList arguments = Objects(call.arguments);
            if (call.let) {
                // An assignment carries exactly one value, its right-hand side, and answers with
                // no value.
                if (arguments.size() != 1)
                    return ipc::BusAnswer::Error(ErrInvalidProcedureCall,
                                                 AutomationError::InvalidProcedureCall().Description());
                m_object->Put(call.member, arguments.front());
                return answer;
            }
            // The member works on a copy, so the comparison below finds the arguments it changed.
            // If Split turns ("a b", "", "") into ("a b", "a", "b"), just positions 1 and 2 are
            // sent back.
            QVariantList changed = arguments;
            const QVariant value = m_object->InvokeByRef(call.member, changed);
            for (qsizetype position = 0; position < qMin(changed.size(), arguments.size());
                 ++position) {
                if (IsPlain(changed[position]) && IsPlain(arguments[position])
                    && changed[position] != arguments[position])
                    answer.outputs.insert(int(position), changed[position]);
            }
            if (const DispatchPtr child = ObjectOf(value))
                answer.object = ChildTarget(child);
            else if (value.metaType() != QMetaType::fromType<DispatchPtr>()) // Nothing: no value
                answer.value = value;
        } catch (const AutomationError &error) {
            return ipc::BusAnswer::Error(error.Number(), error.Description());
        }
        return answer;
    }

private:
    // A value the bus carries as it is.
    static bool IsPlain(const QVariant &value)
    {
        return value.isValid() && value.metaType() != QMetaType::fromType<DispatchPtr>();
    }

    // Object arguments as the objects of this program they stand for (null: none).
    static QVariantList Objects(QVariantList arguments)
    {
        for (QVariant &argument : arguments) {
            if (argument.metaType() != QMetaType::fromType<std::shared_ptr<ipc::BusTarget>>())
                continue;
            // A target of another kind fails the cast, and the member then receives a null object
            // in its place.
            const auto *target = dynamic_cast<const DispatchTarget *>(
                argument.value<std::shared_ptr<ipc::BusTarget>>().get());
            argument = ObjectValue(target ? target->m_object : nullptr);
        }
        return arguments;
    }

    std::shared_ptr<ipc::BusTarget> ChildTarget(const DispatchPtr &child)
    {
        // The key is an address, but it cannot be reused while its target lives, since the target
        // keeps the object. After that the entry has expired and is replaced. A strong reference
        // here would form a cycle, because each target also holds the map.
        std::weak_ptr<DispatchTarget> &known = (*m_children)[child->Identity()];
        std::shared_ptr<DispatchTarget> target = known.lock();
        if (!target) {
            target = std::make_shared<DispatchTarget>(child, m_children);
            // Stored before the sweep, which would otherwise drop the new entry as expired. The
            // sweep may also move entries, so the reference is not used after it.
            known = target;
            if (m_children->size() > 2 * m_liveChildren)
                Sweep();
        }
        return target;
    }

    // Forgets the targets that the export dropped.
    void Sweep()
    {
        m_children->removeIf([](const auto &entry) { return entry.value().expired(); });
        // The next sweep waits until the map has more than doubled, which keeps its cost per new
        // child low. With the minimum of 16 the first sweep comes at the 33rd entry; with 40 left,
        // the next comes at the 81st.
        m_liveChildren = qMax<qsizetype>(m_children->size(), 16);
    }

    DispatchPtr m_object;
    std::shared_ptr<Children> m_children;
    qsizetype m_liveChildren = 16;
};

} // namespace

bool TakeAutomationStart(QStringList &arguments)
{
    // Removes repeated options too, so that none is left for the program to read as an argument of
    // its own.
    return arguments.removeAll(QLatin1StringView(AutomationStartOption)) > 0;
}

namespace {

QDBusConnection BusAt(const QString &address)
{
    if (address.isEmpty())
        return QDBusConnection::sessionBus();
    // The connection is registered under this fixed name, which is also the name needed to
    // disconnect it.
    return QDBusConnection::connectToBus(address, QStringLiteral("automation-server"));
}

} // namespace

AutomationServer::AutomationServer(const QString &busAddress)
    : m_export(std::make_unique<ipc::BusExport>(BusAt(busAddress)))
{}

// Defined here because the header only declares BusExport, and unique_ptr needs the full type to
// delete it.
AutomationServer::~AutomationServer() = default;

bool AutomationServer::Export(const QString &progId, DispatchPtr object)
{
    if (!object)
        return false;
    // Each export has its own map, so the same object under two ProgIDs gets separate targets.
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
    // Nothing is checked yet, so a program that has neither client nor window at this point keeps
    // running until a client leaves or QuitIfUnused is called.
    m_windowOpen = std::move(windowOpen);
    SetClientsGone([this] { QuitIfUnused(); });
}

void AutomationServer::QuitIfUnused()
{
    if (ClientCount() > 0 || (m_windowOpen && m_windowOpen()))
        return;
    // Queued, so that the bus call or window event being handled finishes before the loop ends.
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                              Qt::QueuedConnection);
}

} // namespace platform::com
