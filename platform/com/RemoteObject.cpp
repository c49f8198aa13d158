/*
 * Gives late-bound objects by ProgID, from this program's own table or from another program on the
 * session bus, which is started when it is not running. An object of another program is wrapped in
 * a RemoteDispatch, which forwards calls and property writes through its bus proxy. A failed
 * answer becomes an AutomationError, and an object in an answer becomes a further RemoteDispatch,
 * so callers can go on from object to object.
 */
#include "platform/com/AutomationError.h"
#include "platform/com/AutomationServer.h"
#include "platform/com/ClassRegistration.h"
#include "platform/com/MemberTable.h"
#include "platform/com/ObjectFactory.h"
#include "platform/ipc/AutomationBus.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace platform::com {

namespace ipc = platform::ipc;

namespace {

// An object of another program, reached through its proxy.
class RemoteDispatch final : public Dispatch
{
public:
    explicit RemoteDispatch(std::shared_ptr<ipc::BusProxy> proxy)
        : m_proxy(std::move(proxy))
    {}

    QVariant Invoke(const QString &member, const QVariantList &arguments) override
    {
        return Value(Answer(member, arguments));
    }

    QVariant InvokeByRef(const QString &member, QVariantList &arguments) override
    {
        // A failed call throws here, before any argument is changed.
        const ipc::BusAnswer answer = Answer(member, arguments);
        for (auto output = answer.outputs.cbegin(); output != answer.outputs.cend(); ++output) {
            // Outputs are keyed by argument position; one beyond the caller's list has no place to
            // go and is dropped.
            if (output.key() < arguments.size())
                arguments[output.key()] = output.value();
        }
        return Value(answer);
    }

    void Put(const QString &property, const QVariant &value) override
    {
        // The leading true marks a property write; method calls send false.
        const ipc::BusAnswer answer = m_proxy->Call({true, property, Sent({value})});
        if (answer.failed)
            throw AutomationError(answer.errorNumber, answer.errorText);
    }

    void Post(const QString &member, const QVariantList &arguments) override
    {
        // Nobody waits for a result, so an AutomationError is dropped, including the type mismatch
        // that Sent raises for a foreign object.
        try {
            m_proxy->Post({false, member, Sent(arguments)});
        } catch (const AutomationError &) {
        }
    }

    void PostPut(const QString &property, const QVariant &value) override
    {
        try {
            m_proxy->Post({true, property, Sent({value})});
        } catch (const AutomationError &) {
        }
    }

private:
    ipc::BusAnswer Answer(const QString &member, const QVariantList &arguments) const
    {
        ipc::BusAnswer answer = m_proxy->Call({false, member, Sent(arguments)});
        if (answer.failed)
            throw AutomationError(answer.errorNumber, answer.errorText);
        return answer;
    }

    static QVariant Value(const ipc::BusAnswer &answer)
    {
        if (answer.proxy)
            return ObjectValue(std::make_shared<RemoteDispatch>(answer.proxy));
        return answer.value;
    }

    // Object arguments as the proxies of that program's objects; an object of any other
    // program cannot be handed to it.
    QVariantList Sent(QVariantList arguments) const
    {
        // The list is this method's own copy, so the caller's arguments keep their object
        // pointers.
        for (QVariant &argument : arguments) {
            if (argument.metaType() != QMetaType::fromType<DispatchPtr>())
                continue;
            const DispatchPtr object = ObjectOf(argument);
            std::shared_ptr<ipc::BusProxy> proxy;
            // A null object skips the check and is sent as a null proxy.
            if (object) {
                const auto *remote = dynamic_cast<const RemoteDispatch *>(object.get());
                // The cast fails for an object that is not remote, such as one of this program;
                // the service comparison catches objects of a third program.
                if (!remote || remote->m_proxy->Service() != m_proxy->Service())
                    throw AutomationError(ErrTypeMismatch, QStringLiteral("Type mismatch"));
                proxy = remote->m_proxy;
            }
            argument = QVariant::fromValue(proxy);
        }
        return arguments;
    }

    std::shared_ptr<ipc::BusProxy> m_proxy;
};

// The registered program as a file to start: a relative name is taken in the running
// program's folder, and a Windows ".exe" name stands for the program without it.
QString ProgramFile(const QString &registered)
{
    QString program = QDir::fromNativeSeparators(registered);
    // Done before the ".exe" test, which would otherwise look in the current working directory.
    if (QFileInfo(program).isRelative())
        program = QCoreApplication::applicationDirPath() + u'/' + program;
    // A file that really has the ".exe" name is kept. Otherwise "console.exe" becomes "console" in
    // the program's folder.
    if (program.endsWith(u".exe", Qt::CaseInsensitive) && !QFileInfo::exists(program))
        program.chop(4);
    return program;
}

} // namespace

DispatchPtr CreateObject(const QString &progId)
{
    // Cleared first, so that a success does not leave the text of an earlier failure.
    detail::SetCreateObjectError(QString());
    if (DispatchPtr local = CreateObject<Dispatch>(progId))
        return local;
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        detail::SetCreateObjectError(QStringLiteral("The session bus cannot be reached."));
        return nullptr;
    }
    QString owner = ipc::BusProxy::OwnerOf(bus, progId);
    if (owner.isEmpty()) {
        const QString registered = LocalServerOf(progId);
        if (registered.isEmpty()) {
            detail::SetCreateObjectError(detail::NotRegisteredError(progId));
            return nullptr;
        }
        const QString program = ProgramFile(registered);
        // A successful start says nothing about the bus name, so the wait below is still needed.
        if (!QFileInfo(program).isExecutable()
            || !QProcess::startDetached(program, {QLatin1StringView(AutomationStartOption)})) {
            detail::SetCreateObjectError(QStringLiteral("The program %1 could not be started.").arg(program));
            return nullptr;
        }
        // Blocks the calling thread for up to StartTimeout, which is 10 seconds.
        owner = ipc::BusProxy::WaitForOwner(bus, progId, StartTimeout);
        if (owner.isEmpty()) {
            detail::SetCreateObjectError(QStringLiteral("The program %1 did not answer.").arg(program));
            return nullptr;
        }
    }
    return std::make_shared<RemoteDispatch>(
        std::make_shared<ipc::BusProxy>(bus, owner, QLatin1StringView(ipc::AutomationPath)));
}

} // namespace platform::com
