#pragma once

// Automation objects between the programs of the suite, over the D-Bus session bus. A program
// exports its object under a bus name made from its ProgID; a client reaches it through a
// proxy bound to the unique connection of the process that owned the name when the proxy was
// made, so that calls for a process that ended go nowhere instead of to a later one.
//
// Contract: a call that wants a result waits at most its timeout; a posted call never waits and
// never reports. Arguments and results are plain values (texts, numbers, Booleans) or objects,
// which travel as object paths below the exported object. By-reference arguments that a call
// changed to plain values come back with its answer. An object handed out stays exported
// while a client holds it: until that client's proxy is destroyed or the client leaves the
// bus, and at most as long as the export. Errors travel as the error number and text of the
// object. Nothing is logged. GUI thread only.

#include <QDBusConnection>
#include <QHash>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

class QDBusServiceWatcher;

namespace platform::ipc {

inline constexpr char AutomationPath[] = "/Application";
inline constexpr char AutomationInterface[] = "org.zemwork.Automation";
// Property writes ("let") go to the member of the same name in this interface.
inline constexpr char AutomationLetInterface[] = "org.zemwork.Automation.Let";
// A client's proxy of a handed-out object tells the object's program with the member "Release"
// of this interface that it no longer holds it.
inline constexpr char AutomationReleaseInterface[] = "org.zemwork.Automation.Release";
// Error names are this prefix and "E" with the error number, or "N" with its magnitude for a
// negative one (a name element takes no minus sign).
inline constexpr char AutomationErrorPrefix[] = "org.zemwork.Automation.Error.";
// How long a call that wants its result waits for it, in milliseconds.
inline constexpr int AutomationCallTimeout = 5000;

// The bus name of a ProgID: "org.zemwork.automation." and the ProgID's parts, each made a
// valid bus-name element.
QString AutomationServiceName(const QString &progId);

// An object argument travels as a std::shared_ptr<BusProxy> of an object of the called
// program; the exported side gets it as a std::shared_ptr<BusTarget>, null for an object that
// program does not hand out (any more).
struct BusCall
{
    bool let = false; // a property write: the member is the property, the one argument its value
    QString member;
    QVariantList arguments;
};

class BusTarget;
class BusProxy;

// The program of the client whose call is being answered on this thread.
struct CallingProgram
{
    QString name; // the file name of its executable
    qint64 pid = 0;
};
// Empty (no name, pid 0) outside the answer to a call, or when the bus does not tell.
CallingProgram CurrentCaller();

struct BusAnswer
{
    QVariant value;
    std::shared_ptr<BusTarget> object;   // exported side: an object result
    std::shared_ptr<BusProxy> proxy;     // client side: an object result
    bool failed = false;
    int errorNumber = 0;
    QString errorText;
    // By-reference arguments the call changed, by position; plain values only.
    QHash<int, QVariant> outputs;

    static BusAnswer Error(int number, const QString &text)
    {
        BusAnswer answer;
        answer.failed = true;
        answer.errorNumber = number;
        answer.errorText = text;
        return answer;
    }
};

// The exported side of an object: answers one call at a time on the GUI thread.
class BusTarget
{
public:
    virtual ~BusTarget() = default;
    virtual BusAnswer Call(const BusCall &call) = 0;
};

// Exports one object and the objects its answers hand out. Ends the export when destroyed.
class BusExport final
{
public:
    explicit BusExport(const QDBusConnection &connection = QDBusConnection::sessionBus());
    ~BusExport();
    BusExport(const BusExport &) = delete;
    BusExport &operator=(const BusExport &) = delete;

    // Registers the object and takes the ProgID's bus name; false when the bus is not there or
    // another process owns the name (nothing is exported then).
    bool Export(const QString &progId, std::shared_ptr<BusTarget> target);
    // Unique bus names of the clients that called and are still connected.
    int ClientCount() const;
    // Called whenever the last of the clients left the bus.
    void SetClientsGone(std::function<void()> handler) { m_clientsGone = std::move(handler); }

    // Used by the object's message handler.
    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
    std::function<void()> m_clientsGone;
};

// A client's handle on an exported object. Once the process that served it has left the bus,
// calls fail and posts are dropped at once, without a message.
class BusProxy final
{
public:
    BusProxy(const QDBusConnection &connection, QString service, QString path);
    ~BusProxy();
    BusProxy(const BusProxy &) = delete;
    BusProxy &operator=(const BusProxy &) = delete;

    // Sends the call and waits for its answer; a timeout or a process that is gone comes back
    // as a failed answer.
    BusAnswer Call(const BusCall &call, int timeout = AutomationCallTimeout);
    // Sends the call without waiting; its answer, if any, is dropped.
    void Post(const BusCall &call);
    QString Service() const { return m_service; }
    QString Path() const { return m_path; }
    // True once the serving process was seen leaving the bus.
    bool Gone() const { return m_gone; }

    // The unique name of the process that owns the ProgID's name; empty when none does.
    static QString OwnerOf(const QDBusConnection &connection, const QString &progId);
    // Waits until a process owns the ProgID's name, at most timeout milliseconds, letting
    // other than user-input events run; the owner's unique name or empty.
    static QString WaitForOwner(const QDBusConnection &connection, const QString &progId,
                                int timeout);

private:
    QDBusConnection m_connection;
    QString m_service;
    QString m_path;
    std::unique_ptr<QDBusServiceWatcher> m_watcher;
    bool m_gone = false;
};

} // namespace platform::ipc

Q_DECLARE_METATYPE(std::shared_ptr<platform::ipc::BusProxy>)
Q_DECLARE_METATYPE(std::shared_ptr<platform::ipc::BusTarget>)
