/*
 * Carries calls between programs as D-Bus messages, with a serving side that dispatches them to
 * exported objects and a client side that sends them and decodes the replies. BusExport registers
 * one virtual object whose handler unwraps the arguments, calls the target found at the message's
 * path and packs the answer into a reply. Objects in answers get a path of their own, counted per
 * client until the matching proxies send their releases or the client leaves the bus. BusProxy
 * does the reverse: it wraps arguments, blocks for the reply or just posts, and turns returned
 * paths into new proxies. Both sides share the wrapping and error-name helpers, so a change to the
 * wire form has to be made in both directions.
 */
#include "platform/ipc/AutomationBus.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QDate>
#include <QDateTime>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QTime>
#include <QTimer>

#include <climits>
#include <optional>

namespace platform::ipc {

namespace {

const QString ServicePrefix = QStringLiteral("org.zemwork.automation.");
const QString ChildPrefix = QStringLiteral("/o");
// The run time's number for an object whose server is not reachable.
constexpr int ErrServerUnavailable = 462;
const QString ServerUnavailableText
    = QStringLiteral("The remote server machine does not exist or is unavailable");

// Expects text that is already lower case: a capital letter would become an underscore like any
// other foreign character.
QString BusElement(const QString &part)
{
    QString element;
    for (const QChar character : part) {
        const bool plain = (character >= u'a' && character <= u'z')
                           || (character >= u'0' && character <= u'9') || character == u'_'
                           || character == u'-';
        element += plain ? character : QChar(u'_');
    }
    // An element may be neither empty nor start with a digit, so "3d" becomes "_3d" and an empty
    // part becomes "_".
    if (element.isEmpty() || element.front().isDigit())
        element.prepend(u'_');
    return element;
}

// The bus carries dates and times as structures; they arrive as such and are made dates again.
QVariant PlainValue(const QVariant &value)
{
    // QtDBus delivers structures it does not decode itself as QDBusArgument; the signature tells
    // which Qt type to read. Any other signature is returned untouched, and BusProxy::Call relies
    // on that to find the map of outputs.
    if (value.metaType() != QMetaType::fromType<QDBusArgument>())
        return value;
    const auto argument = value.value<QDBusArgument>();
    const QString signature = argument.currentSignature();
    if (signature == u"((iii)(iiii)i)")
        return qdbus_cast<QDateTime>(argument);
    if (signature == u"(iii)")
        return qdbus_cast<QDate>(argument);
    if (signature == u"(iiii)")
        return qdbus_cast<QTime>(argument);
    return value;
}

QVariantList Unwrapped(const QVariantList &arguments)
{
    QVariantList plain;
    plain.reserve(arguments.size());
    // Takes off the one variant layer that Wrapped puts on; arguments that come without it are
    // accepted as they are.
    for (const QVariant &argument : arguments)
        plain << PlainValue(argument.canConvert<QDBusVariant>()
                                ? argument.value<QDBusVariant>().variant()
                                : argument);
    return plain;
}

QVariant WrappedValue(const QVariant &argument)
{
    // A proxy travels as its object path. A null proxy becomes "/", which is not a path TargetAt
    // knows, so the called object receives a null target.
    if (argument.metaType() == QMetaType::fromType<std::shared_ptr<BusProxy>>()) {
        const auto proxy = argument.value<std::shared_ptr<BusProxy>>();
        return QVariant::fromValue(QDBusObjectPath(proxy ? proxy->Path() : QString(u'/')));
    }
    // An invalid QVariant has no D-Bus type to be sent as, so it goes out as an empty text and the
    // receiver cannot tell the two apart.
    return argument.isValid() ? argument : QVariant(QString());
}

QVariantList Wrapped(const QVariantList &arguments)
{
    QVariantList wrapped;
    wrapped.reserve(arguments.size());
    for (const QVariant &argument : arguments)
        wrapped << QVariant::fromValue(QDBusVariant(WrappedValue(argument)));
    return wrapped;
}

QString ErrorName(int number)
{
    // 462 gives the ending "E462" and -5 gives "N5". The number is widened before qAbs because the
    // magnitude of INT_MIN does not fit an int.
    return QLatin1StringView(AutomationErrorPrefix) + (number < 0 ? u'N' : u'E')
           + QString::number(qAbs(qint64(number)));
}

// Reverses ErrorName. No value means the error did not come from a target, for instance one raised
// by the bus itself.
std::optional<int> ErrorNumber(const QString &name)
{
    const QLatin1StringView prefix(AutomationErrorPrefix);
    // Two more characters are the least that can follow the prefix: the sign letter and one digit.
    if (!name.startsWith(prefix) || name.size() < prefix.size() + 2)
        return std::nullopt;
    const QChar sign = name.at(prefix.size());
    if (sign != u'E' && sign != u'N')
        return std::nullopt;
    bool ok = false;
    const qint64 magnitude = name.mid(prefix.size() + 1).toLongLong(&ok);
    // The limit is one above INT_MAX so that "N2147483648" can come back as INT_MIN. A text such
    // as "N-5" parses as a number but is refused as negative.
    if (!ok || magnitude < 0 || magnitude > qint64(INT_MAX) + 1)
        return std::nullopt;
    return int(sign == u'N' ? -magnitude : magnitude);
}

bool IsObjectPath(const QVariant &value)
{
    return value.metaType() == QMetaType::fromType<QDBusObjectPath>();
}

// The client whose call the exported object is answering, while it does.
struct CallerScope
{
    // Keeps only the address of the connection, so the connection has to outlive the scope.
    CallerScope(const QDBusConnection &connection, const QString &client)
    {
        Current() = {&connection, client};
    }
    ~CallerScope() { Current() = {}; }
    CallerScope(const CallerScope &) = delete;
    CallerScope &operator=(const CallerScope &) = delete;

    struct Caller
    {
        const QDBusConnection *connection = nullptr;
        QString client;
    };
    static Caller &Current()
    {
        // One caller per thread: CurrentCaller finds it only on the thread that is running the
        // target's call.
        thread_local Caller caller;
        return caller;
    }
};

QDBusMessage CallMessage(const QString &service, const QString &path, const BusCall &call)
{
    QDBusMessage message = QDBusMessage::createMethodCall(
        service, path,
        QLatin1StringView(call.let ? AutomationLetInterface : AutomationInterface), call.member);
    message.setArguments(Wrapped(call.arguments));
    // Keeps the bus from trying to start a program for the name; a service that is not there gives
    // an error instead.
    message.setAutoStartService(false);
    return message;
}

} // namespace

CallingProgram CurrentCaller()
{
    const CallerScope::Caller &caller = CallerScope::Current();
    if (!caller.connection || caller.client.isEmpty() || !caller.connection->interface())
        return {};
    // Asks the bus for the process behind the client's unique name, which costs a blocking round
    // trip on each use.
    const QDBusReply<uint> pid = caller.connection->interface()->servicePid(caller.client);
    if (!pid.isValid() || pid.value() == 0)
        return {};
    CallingProgram program;
    program.pid = pid.value();
    const QString procFolder = QStringLiteral("/proc/%1").arg(program.pid);
    program.name = QFileInfo(QFile::symLinkTarget(procFolder + QStringLiteral("/exe"))).fileName();
    // The link cannot be read for every process, for example one of another user. The comm file
    // then supplies the name; it ends in a newline, hence the trimming. The name can stay empty
    // while the pid is set.
    if (program.name.isEmpty()) {
        QFile comm(procFolder + QStringLiteral("/comm"));
        if (comm.open(QIODevice::ReadOnly))
            program.name = QString::fromLocal8Bit(comm.readAll()).trimmed();
    }
    return program;
}

QString AutomationServiceName(const QString &progId)
{
    // Lower-casing first makes the name independent of the ProgID's case: "Demo.App 2" gives
    // "org.zemwork.automation.demo.app_2".
    QStringList elements;
    for (const QString &part : progId.toLower().split(u'.'))
        elements << BusElement(part);
    return ServicePrefix + elements.join(u'.');
}

// Answers for the root and all handed-out objects through a single registration. The maps children
// and paths mirror each other, path to object and object to path, and must be changed together.
// Each child stays only while its holders are not empty.
struct BusExport::Impl final : public QDBusVirtualObject
{
    // The watcher starts without a name; NoteClient adds each client as it first calls.
    explicit Impl(BusExport &owner, const QDBusConnection &busConnection)
        : exporter(owner)
        , connection(busConnection)
        , watcher(QString(), busConnection, QDBusServiceWatcher::WatchForUnregistration)
    {
        QObject::connect(&watcher, &QDBusServiceWatcher::serviceUnregistered, &watcher,
                         [this](const QString &client) { ClientLeft(client); });
    }

    QString introspect(const QString &) const override { return {}; }

    // Returning false makes QtDBus answer with an error of its own, which carries no automation
    // error number.
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &) override
    {
        const QString interface = message.interface();
        // Handled before NoteClient, so a release alone does not make its sender a client.
        if (interface == QLatin1StringView(AutomationReleaseInterface)) {
            Release(message.path(), message.service());
            return true;
        }
        const bool let = interface == QLatin1StringView(AutomationLetInterface);
        if (!let && interface != QLatin1StringView(AutomationInterface))
            return false;
        // This shared pointer keeps the object alive through its own call, even if it is dropped
        // from children meanwhile.
        const auto target = TargetAt(message.path());
        if (!target)
            return false;
        const QString client = message.service();
        // Must come before the call: Hand counts a hold only for a client that is already in the
        // set.
        NoteClient(client);
        QVariantList arguments = Unwrapped(message.arguments());
        // Paths from the client become the targets they stand for. A path that is no longer
        // exported becomes a null target, and the call still goes ahead.
        for (QVariant &argument : arguments) {
            if (IsObjectPath(argument))
                argument = QVariant::fromValue(TargetAt(argument.value<QDBusObjectPath>().path()));
        }
        // The lambda limits the scope to the call itself, so the caller is cleared before the
        // reply is built.
        const BusAnswer answer = [&] {
            const CallerScope scope(connection, client);
            return target->Call({let, message.member(), arguments});
        }();
        // Posted calls end here, before Hand, so an object they return gets no hold that nobody
        // would give back.
        if (!message.isReplyRequired())
            return true;
        if (answer.failed) {
            connection.send(
                message.createErrorReply(ErrorName(answer.errorNumber), answer.errorText));
            return true;
        }
        // The reply is empty, a value, or a value followed by the outputs. With outputs but no
        // value, an empty text fills the first place so that the map is still second.
        QVariantList reply;
        if (answer.object)
            reply << QVariant::fromValue(
                QDBusVariant(QVariant::fromValue(Hand(answer.object, client))));
        else if (answer.value.isValid() || !answer.outputs.isEmpty())
            reply << QVariant::fromValue(QDBusVariant(WrappedValue(answer.value)));
        // The changed by-reference arguments follow the value, keyed by their position.
        if (!answer.outputs.isEmpty()) {
            // Text keys make this a map type QtDBus can send without registration: a change to
            // argument 0 travels under "0".
            QVariantMap outputs;
            for (auto output = answer.outputs.cbegin(); output != answer.outputs.cend(); ++output)
                outputs.insert(QString::number(output.key()), output.value());
            reply << QVariant::fromValue(outputs);
        }
        connection.send(message.createReply(reply));
        return true;
    }

    std::shared_ptr<BusTarget> TargetAt(const QString &path) const
    {
        if (path == QLatin1StringView(AutomationPath))
            return root;
        const auto found = children.constFind(path);
        return found == children.cend() ? nullptr : found->target;
    }

    // The path of an object handed to a client, which holds it once more.
    QDBusObjectPath Hand(const std::shared_ptr<BusTarget> &object, const QString &client)
    {
        // The root is not counted, as it stays for the whole export; accordingly BusProxy sends no
        // release for its path.
        if (object == root)
            return QDBusObjectPath(QLatin1StringView(AutomationPath));
        // An object that is still held keeps its path, so handing it out again raises the count
        // instead of exporting it twice.
        QString path = paths.value(object.get());
        if (path.isEmpty()) {
            path = QLatin1StringView(AutomationPath) + ChildPrefix + QString::number(++lastChild);
            paths.insert(object.get(), path);
            children.insert(path, Child{object, {}});
        }
        // A client that has left already would never give it back.
        if (client.isEmpty() || clients.contains(client))
            ++children[path].holders[client];
        else if (children[path].holders.isEmpty())
            Drop(path);
        return QDBusObjectPath(path);
    }

    // A path that is unknown, or that this client does not hold, is ignored, so one client cannot
    // give up another's hold.
    void Release(const QString &path, const QString &client)
    {
        const auto found = children.find(path);
        if (found == children.end())
            return;
        const auto holder = found->holders.find(client);
        if (holder == found->holders.end())
            return;
        // Each object answer creates its own proxy on the client, and each proxy releases once. An
        // object handed out twice therefore needs two releases.
        if (--*holder <= 0)
            found->holders.erase(holder);
        if (found->holders.isEmpty())
            Drop(path);
    }

    void Drop(const QString &path)
    {
        // The local pointer keeps the object alive until both maps are updated; its destructor can
        // run only at the end of this function.
        const std::shared_ptr<BusTarget> target = children.take(path).target;
        paths.remove(target.get());
    }

    void NoteClient(const QString &client)
    {
        if (client.isEmpty() || clients.contains(client))
            return;
        // Inserted before the check below, because ClientLeft reports the last departure only for
        // a client it finds in the set.
        clients.insert(client);
        watcher.addWatchedService(client);
        // A client that left before it was watched would never be seen leaving.
        if (!connection.interface()->isServiceRegistered(client))
            ClientLeft(client);
    }

    void ClientLeft(const QString &client)
    {
        watcher.removeWatchedService(client);
        // Paths are collected first because Drop removes entries from children, which must not
        // happen while iterating over it.
        QStringList unheld;
        for (auto child = children.begin(); child != children.end(); ++child) {
            if (child->holders.remove(client) && child->holders.isEmpty())
                unheld << child.key();
        }
        for (const QString &path : unheld)
            Drop(path);
        // Done last, so the handler finds the client's objects dropped and a client count of zero.
        if (clients.remove(client) && clients.isEmpty() && exporter.m_clientsGone)
            exporter.m_clientsGone();
    }

    BusExport &exporter;
    QDBusConnection connection;
    QDBusServiceWatcher watcher;
    QString service;
    struct Child
    {
        std::shared_ptr<BusTarget> target;
        QHash<QString, int> holders; // client, times handed out and not given back
    };

    std::shared_ptr<BusTarget> root;
    QHash<QString, Child> children;
    // Keyed by bare address, which is sound only while children owns the object: an entry left
    // behind could match a new object at the same address.
    QHash<const BusTarget *, QString> paths;
    // Only counts up, so a path is not used again and an old proxy cannot reach a different
    // object.
    quint64 lastChild = 0;
    QSet<QString> clients;
};

BusExport::BusExport(const QDBusConnection &connection)
    : m_impl(std::make_unique<Impl>(*this, connection))
{}

BusExport::~BusExport()
{
    // The root is set only by an Export that succeeded; without it there is nothing to take back.
    if (!m_impl->root)
        return;
    // The connection knows the handler by a plain pointer, so it has to be unregistered before
    // m_impl is destroyed.
    m_impl->connection.unregisterObject(QLatin1StringView(AutomationPath),
                                        QDBusConnection::UnregisterTree);
    m_impl->connection.unregisterService(m_impl->service);
}

bool BusExport::Export(const QString &progId, std::shared_ptr<BusTarget> target)
{
    QDBusConnection &connection = m_impl->connection;
    if (!connection.isConnected() || !target || m_impl->root)
        return false;
    // The object is registered before the name, so that a client waiting for the name finds the
    // object there. SubPath brings calls for paths such as "/Application/o1" to the same handler.
    if (!connection.registerVirtualObject(QLatin1StringView(AutomationPath), m_impl.get(),
                                          QDBusConnection::SubPath))
        return false;
    const QString service = AutomationServiceName(progId);
    if (!connection.registerService(service)) {
        connection.unregisterObject(QLatin1StringView(AutomationPath),
                                    QDBusConnection::UnregisterTree);
        return false;
    }
    m_impl->service = service;
    m_impl->root = std::move(target);
    return true;
}

int BusExport::ClientCount() const
{
    return static_cast<int>(m_impl->clients.size());
}

// The watcher is built from the members, not from the moved-from parameter, so m_connection and
// m_service must stay declared before m_watcher.
BusProxy::BusProxy(const QDBusConnection &connection, QString service, QString path)
    : m_connection(connection)
    , m_service(std::move(service))
    , m_path(std::move(path))
    , m_watcher(std::make_unique<QDBusServiceWatcher>(
          m_service, m_connection, QDBusServiceWatcher::WatchForUnregistration))
{
    QObject::connect(m_watcher.get(), &QDBusServiceWatcher::serviceUnregistered, m_watcher.get(),
                     [this] { m_gone = true; });
    // Gone before the watcher was in place.
    if (!m_connection.interface() || !m_connection.interface()->isServiceRegistered(m_service))
        m_gone = true;
}

BusProxy::~BusProxy()
{
    // No release is sent to a process that is gone, for the uncounted root, or once the
    // application object no longer exists.
    if (m_gone || m_path == QLatin1StringView(AutomationPath) || !QCoreApplication::instance())
        return;
    QDBusMessage release = QDBusMessage::createMethodCall(
        m_service, m_path, QLatin1StringView(AutomationReleaseInterface),
        QStringLiteral("Release"));
    release.setAutoStartService(false);
    m_connection.send(release);
}

BusAnswer BusProxy::Call(const BusCall &call, int timeout)
{
    if (m_gone)
        return BusAnswer::Error(ErrServerUnavailable, ServerUnavailableText);
    // Blocks without running the event loop, so no other event of this thread can re-enter the
    // caller while it waits.
    const QDBusMessage reply
        = m_connection.call(CallMessage(m_service, m_path, call), QDBus::Block, timeout);
    // An error with an automation name is the target's own and keeps its number and text. All
    // others, a timeout among them, are reported as an unavailable server.
    if (reply.type() == QDBusMessage::ErrorMessage) {
        if (const std::optional<int> number = ErrorNumber(reply.errorName()))
            return BusAnswer::Error(*number, reply.errorMessage());
        return BusAnswer::Error(ErrServerUnavailable, ServerUnavailableText);
    }
    if (reply.type() != QDBusMessage::ReplyMessage)
        return BusAnswer::Error(ErrServerUnavailable, ServerUnavailableText);
    BusAnswer answer;
    const QVariantList values = Unwrapped(reply.arguments());
    // An empty reply is a success without a value, not a failure.
    if (values.isEmpty())
        return answer;
    // The map arrives undecoded, since its signature is none of those PlainValue converts. Keys
    // that are not numbers from 0 up are skipped.
    if (values.size() > 1 && values[1].canConvert<QDBusArgument>()) {
        const QVariantMap outputs = qdbus_cast<QVariantMap>(values[1].value<QDBusArgument>());
        for (auto output = outputs.cbegin(); output != outputs.cend(); ++output) {
            bool ok = false;
            const int position = output.key().toInt(&ok);
            if (ok && position >= 0)
                answer.outputs.insert(position, PlainValue(output.value()));
        }
    }
    // This proxy takes over the hold that Hand counted for this reply; its destructor gives it
    // back.
    if (IsObjectPath(values.front())) {
        answer.proxy = std::make_shared<BusProxy>(m_connection, m_service,
                                                  values.front().value<QDBusObjectPath>().path());
    } else {
        answer.value = values.front();
    }
    return answer;
}

void BusProxy::Post(const BusCall &call)
{
    if (m_gone)
        return;
    // QtDBus marks a message sent this way as needing no reply, which is what the handler checks
    // before it answers.
    m_connection.send(CallMessage(m_service, m_path, call));
}

QString BusProxy::OwnerOf(const QDBusConnection &connection, const QString &progId)
{
    QDBusConnectionInterface *bus = connection.interface();
    if (!connection.isConnected() || !bus)
        return {};
    // The reply is an error when nobody owns the name, which becomes an empty text here.
    const QDBusReply<QString> owner = bus->serviceOwner(AutomationServiceName(progId));
    return owner.isValid() ? owner.value() : QString();
}

QString BusProxy::WaitForOwner(const QDBusConnection &connection, const QString &progId,
                               int timeout)
{
    if (!connection.isConnected())
        return {};
    QDBusServiceWatcher watcher(AutomationServiceName(progId), connection,
                                QDBusServiceWatcher::WatchForRegistration);
    QEventLoop loop;
    QObject::connect(&watcher, &QDBusServiceWatcher::serviceRegistered, &loop, &QEventLoop::quit);
    // The loop is the timer's context object, so a timer still pending when this function returns
    // does not fire on a destroyed loop.
    QTimer::singleShot(timeout, &loop, &QEventLoop::quit);
    // The name may have been taken before the watcher was in place.
    QString owner = OwnerOf(connection, progId);
    if (owner.isEmpty()) {
        // Either the registration or the timer ends the loop. The owner is looked up again in both
        // cases, so the result does not depend on which came first.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        owner = OwnerOf(connection, progId);
    }
    return owner;
}

} // namespace platform::ipc
