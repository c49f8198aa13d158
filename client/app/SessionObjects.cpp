/*
 * Builds the automation objects through which a client reaches database and server sessions. Each
 * function wraps a shared session part in a PartObject and fills its member table with closures
 * that convert the arguments, call the part and pack the result into a QVariant. ConnectedObject
 * and ServerSessionObject are the entry points; their object properties lead on to versions,
 * errors, states and instance lists, wrapped anew at each read. The closures hold plain pointers
 * to the part, which stay valid because the PartObject that owns the closures also owns a share of
 * the part.
 */
#include "client/app/SessionObjects.h"

#include "client/app/PartObject_p.h"

#include "objects/configuration/HotStandby.h"
#include "objects/session/Database.h"
#include "objects/session/EnumDatabase.h"
#include "objects/session/EnumDatabases.h"
#include "objects/session/LastError.h"
#include "objects/session/Server.h"
#include "objects/session/State.h"
#include "objects/session/Version.h"

namespace zemclient {

using namespace objects;

namespace {

// Both members are registered without a setter, so a client can read the error but not change it.
DispatchPtr LastErrorObject(std::shared_ptr<zemobjects::LastError> lastError)
{
    using zemobjects::LastError;
    auto object = Make(std::move(lastError));
    object->Long("Number", &LastError::Number);
    object->Text("Text", &LastError::Text);
    return object;
}

DispatchPtr StateObject(std::shared_ptr<zemobjects::State> state)
{
    using zemobjects::State;
    auto object = Make(std::move(state));
    // Fetched after Make has taken over the shared pointer; the state parameter is empty from then
    // on and must not be used in the closures.
    State *raw = object->Raw();
    // Value is cast to a plain number by hand, since Long accepts only getters that return qint32.
    object->AddProperty(QStringLiteral("Value"), [raw] { return QVariant(qint32(raw->Value())); });
    object->Text("Text", &State::Text);
    object->Flag("IsFull", &State::IsFull);
    object->Long("AutoExtend", &State::AutoExtend);
    object->Long("AutoUpdateStatistics", &State::AutoUpdateStatistics);
    // Refresh hands its own result back to the client, so a failed refresh can be noticed there.
    object->Call("Refresh", 0, [raw](const QVariantList &) { return QVariant(raw->Refresh()); });
    return object;
}

DispatchPtr HotStandbyObject(std::shared_ptr<zemobjects::HotStandby> hotStandby)
{
    auto object = Make(std::move(hotStandby));
    zemobjects::HotStandby *raw = object->Raw();
    object->Call(
        "NodeType", 1,
        [raw](const QVariantList &arguments) {
            // The 0 given as the required count lets a client leave the argument out. The empty
            // list is tested before arguments[0] is read, and a missing argument counts as 0.
            return QVariant(
                qint32(raw->NodeType(arguments.isEmpty() ? 0 : MemberTable::Long(arguments[0]))));
        },
        0);
    object->Text("OfficialNode", &zemobjects::HotStandby::OfficialNode);
    return object;
}

DispatchPtr EnumDatabaseObject(std::shared_ptr<zemobjects::EnumDatabase> entry)
{
    using zemobjects::EnumDatabase;
    auto object = Make(std::move(entry));
    EnumDatabase *raw = object->Raw();
    object->Text("Name", &EnumDatabase::Name);
    object->Text("Servername", &EnumDatabase::Servername);
    object->Long("Port", &EnumDatabase::Port);
    object->Text("DatabaseName", &EnumDatabase::DatabaseName);
    // The getter runs at each read and its result is wrapped by VersionObject; a null version
    // reaches the client as Nothing.
    object->Object("Version", &EnumDatabase::Version, VersionObject);
    object->Text("InstRoot", &EnumDatabase::InstRoot);
    // No smaller required count is given here, unlike for NodeType, and the closure reads
    // arguments[0] without looking at the size.
    object->Call("Kernel", 1, [raw](const QVariantList &arguments) {
        return QVariant(raw->Kernel(MemberTable::Long(arguments[0])));
    });
    return object;
}

DispatchPtr EnumDatabasesObject(std::shared_ptr<zemobjects::EnumDatabases> list)
{
    using zemobjects::EnumDatabases;
    auto object = Make(std::move(list));
    EnumDatabases *raw = object->Raw();
    object->AddProperty(QStringLiteral("Count"), [raw] { return QVariant(raw->Count()); });
    object->Call("Item", 1, [raw](const QVariantList &arguments) {
        // A null entry becomes Nothing rather than an object over a null part. The class named
        // before Value only gives access to the static helper; the kind of child follows from the
        // pointer passed in.
        return PartObject<EnumDatabases>::Value(raw->Item(MemberTable::Long(arguments[0])),
                                                EnumDatabaseObject);
    });
    object->Call("ItemByName", 1, [raw](const QVariantList &arguments) {
        return PartObject<EnumDatabases>::Value(raw->ItemByName(MemberTable::Text(arguments[0])),
                                                EnumDatabaseObject);
    });
    object->Call("Exists", 1, [raw](const QVariantList &arguments) {
        return QVariant(raw->Exists(MemberTable::Text(arguments[0])));
    });
    return object;
}

// A property that only takes a value; reading it is refused.
template <typename T>
void WriteOnly(PartObject<T> &object, const char *name, MemberTable::Setter setter)
{
    object.AddProperty(
        QLatin1StringView(name),
        []() -> QVariant {
            // The getter only throws, so its return type has to be spelled out; it would otherwise
            // be deduced as void and not fit a getter that yields a QVariant.
            throw platform::com::AutomationError(
                platform::com::ErrMemberNotSupported,
                QStringLiteral("Object doesn't support this property or method"));
        },
        std::move(setter));
}

} // namespace

// Shared by the instance entries, the database session and the server session. Text is the one
// member with a setter; the others are read from the same part, so they have no setter of their
// own.
DispatchPtr VersionObject(std::shared_ptr<zemobjects::Version> version)
{
    using zemobjects::Version;
    auto object = Make(std::move(version));
    Version *raw = object->Raw();
    object->Text("Text", &Version::Text, &Version::SetText);
    object->Text("Build", &Version::Build);
    // Major and Minor go out as text made with toString(), whereas Number and NumberRevision are
    // plain numbers.
    object->AddProperty(QStringLiteral("Major"),
                        [raw] { return QVariant(raw->Major().toString()); });
    object->AddProperty(QStringLiteral("Minor"),
                        [raw] { return QVariant(raw->Minor().toString()); });
    object->Long("Number", &Version::Number);
    object->Long("NumberRevision", &Version::NumberRevision);
    return object;
}

// Wraps a database session. Properties with a setter describe the session wanted, the others
// report on it, and the methods open, cancel or clean it up.
DispatchPtr ConnectedObject(std::shared_ptr<zemobjects::Database> database)
{
    using zemobjects::Database;
    auto object = Make(std::move(database));
    Database *raw = object->Raw();
    object->Text("Name", &Database::Name, &Database::SetName);
    object->Text("Servername", &Database::Servername, &Database::SetServername);
    object->Long("Port", &Database::Port, &Database::SetPort);
    object->Text("DatabaseName", &Database::DatabaseName, &Database::SetDatabaseName);
    object->Text("UserName", &Database::UserName, &Database::SetUserName);
    // The password goes to the next session; a client cannot read it back.
    WriteOnly(*object, "Password",
              [raw](const QVariant &value) { raw->SetPassword(MemberTable::Text(value)); });
    object->Flag("Encryption", &Database::Encryption, &Database::SetEncryption);
    // The enumeration travels as a number: cast to qint32 on reading, and on writing first
    // converted by Long and then cast back.
    object->AddProperty(
        QStringLiteral("KernelWanted"), [raw] { return QVariant(qint32(raw->KernelWanted())); },
        [raw](const QVariant &value) {
            raw->SetKernelWanted(zemobjects::ZEMDatabaseKernelConstants(MemberTable::Long(value)));
        });
    object->AddProperty(QStringLiteral("InstanceType"),
                        [raw] { return QVariant(qint32(raw->InstanceType())); });
    object->Long("Autorefresh", &Database::Autorefresh, &Database::SetAutorefresh);
    object->Flag("Console", &Database::Console, &Database::SetConsole);
    object->AddProperty(QStringLiteral("Version"), [raw] {
        return PartObject<Database>::Value(raw->Version(), VersionObject);
    });
    // These getters are not const members, so they do not fit Text, which takes const ones. The
    // table lets one loop register all four.
    const struct
    {
        const char *name;
        QString (Database::*get)();
    } infos[] = {{"OSString", &Database::OSString},
                 {"OSName", &Database::OSName},
                 {"OSType", &Database::OSType},
                 {"InstRoot", &Database::InstRoot}};
    for (const auto &info : infos) {
        object->AddProperty(QLatin1StringView(info.name),
                            [raw, get = info.get] { return QVariant((raw->*get)()); });
    }
    object->Text("RunDirectory", &Database::RunDirectory);
    object->Flag("Connected", &Database::Connected);
    object->Long("PageSize", &Database::PageSize);
    // Object passes the getter's result to the function named last, and a null result comes out as
    // Nothing.
    object->Object("HotStandby", &Database::HotStandby, HotStandbyObject);
    object->Object("LastError", &Database::LastError, LastErrorObject);
    object->Object("State", &Database::State, StateObject);
    object->Object("EnumDatabases", &Database::EnumDatabases, EnumDatabasesObject);
    object->Call(
        "OpenSession", 1,
        [raw](const QVariantList &arguments) {
            // The argument may be left out and then counts as false; the size test must stay in
            // front, as it keeps arguments[0] from being read on an empty list.
            return QVariant(
                raw->OpenSession(!arguments.isEmpty() && MemberTable::Boolean(arguments[0])));
        },
        0);
    // Cancel and CleanUp yield nothing, so Void adds the empty QVariant that the member table
    // expects from a method.
    object->Call("Cancel", 0, Void([raw](const QVariantList &) { raw->Cancel(); }));
    object->Call("CleanUp", 0, Void([raw](const QVariantList &) { raw->CleanUp(); }));
    object->Call("EnumerateDatabases", 0,
                 [raw](const QVariantList &) { return QVariant(raw->EnumerateDatabases()); });
    object->Call("Register", 1, [raw](const QVariantList &arguments) {
        return QVariant(
            raw->Register(zemobjects::ZEMDatabaseKernelConstants(MemberTable::Long(arguments[0]))));
    });
    object->Call("Unregister", 1, [raw](const QVariantList &arguments) {
        return QVariant(raw->Unregister(
            zemobjects::ZEMDatabaseKernelConstants(MemberTable::Long(arguments[0]))));
    });
    // The reply data go back in the fourth, by-reference argument.
    object->AddRefMethod(QStringLiteral("LoadSysTab"), 4, [raw](QVariantList &arguments) {
        // The reply is collected in a local string, so whatever the client passed as fourth
        // argument is not read.
        QString result;
        const bool loaded
            = raw->LoadSysTab(MemberTable::Text(arguments[0]), MemberTable::Text(arguments[1]),
                              MemberTable::Text(arguments[2]), &result);
        // Written back whether or not the load succeeded; the client's variable is overwritten in
        // both cases and the returned flag tells them apart.
        arguments[3] = result;
        return QVariant(loaded);
    });
    return object;
}

DispatchPtr ServerSessionObject(std::shared_ptr<zemobjects::Server> server)
{
    using zemobjects::Server;
    auto object = Make(std::move(server));
    Server *raw = object->Raw();
    object->Text("Name", &Server::Name, &Server::SetName);
    object->Long("Port", &Server::Port, &Server::SetPort);
    // The same pattern as for the database session: getters that are not const, registered from a
    // table with the member pointer copied into each closure.
    const struct
    {
        const char *name;
        QString (Server::*get)();
    } infos[] = {{"OSType", &Server::OSType},
                 {"OSName", &Server::OSName},
                 {"OSString", &Server::OSString},
                 {"InstRoot", &Server::InstRoot}};
    for (const auto &info : infos) {
        object->AddProperty(QLatin1StringView(info.name),
                            [raw, get = info.get] { return QVariant((raw->*get)()); });
    }
    object->AddProperty(QStringLiteral("Version"),
                        [raw] { return PartObject<Server>::Value(raw->Version(), VersionObject); });
    object->Object("EnumDatabases", &Server::EnumDatabases, EnumDatabasesObject);
    object->Object("LastError", &Server::LastError, LastErrorObject);
    object->Call(
        "OpenSession", 5,
        [raw](const QVariantList &arguments) {
            // Fills up arguments left out at the end. A call with two arguments passes those two,
            // then two empty strings for positions 2 and 3, and false for the flag. The lambda
            // refers to the argument list, so it must not outlive this call.
            const auto text = [&](int position) {
                return position < arguments.size() ? MemberTable::Text(arguments[position])
                                                   : QString();
            };
            return QVariant(
                raw->OpenSession(text(0), text(1), text(2), text(3),
                                 arguments.size() > 4 && MemberTable::Boolean(arguments[4])));
        },
        0);
    // The session methods return the part's own result, so a client sees from the value whether
    // the step worked.
    object->Call("CloseSession", 0,
                 [raw](const QVariantList &) { return QVariant(raw->CloseSession()); });
    object->Call("GetInfos", 0, [raw](const QVariantList &) { return QVariant(raw->GetInfos()); });
    object->Call("EnumerateDatabases", 0,
                 [raw](const QVariantList &) { return QVariant(raw->EnumerateDatabases()); });
    return object;
}

} // namespace zemclient
