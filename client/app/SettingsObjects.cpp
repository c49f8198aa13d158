/*
 * Wraps the settings library's objects as automation objects that a client reaches by member name.
 * Each builder takes shared ownership of one settings object, wraps it with Make, registers
 * members bound to accessors or lambdas, and returns the wrapper. Parents pass child builders on
 * as functions, so the path from DocumentObject runs through the configuration or the install
 * template down to single entries. Lambdas capture a plain pointer to the wrapped object, so they
 * rely on the wrapper for its lifetime. Text, numbers and flags from a client go through
 * MemberTable's conversions before they reach the settings object.
 */
#include "client/app/SettingsObjects.h"

#include "client/app/Application.h"
#include "client/app/PartObject_p.h"
#include "client/app/SessionObjects.h"

#include "objects/session/Database.h"
#include "objects/session/Server.h"
#include "objects/session/Version.h"
#include "platform/com/AutomationError.h"
#include "platform/com/MemberTable.h"
#include "settings/Authorization.h"
#include "settings/Authorizations.h"
#include "settings/Command.h"
#include "settings/Commands.h"
#include "settings/Configuration.h"
#include "settings/Database.h"
#include "settings/Databases.h"
#include "settings/Document.h"
#include "settings/HotStandbys.h"
#include "settings/InstallTemplate.h"
#include "settings/Server.h"
#include "settings/Servers.h"
#include "settings/Settings.h"
#include "settings/Tree.h"

namespace zemclient {

using namespace objects;

namespace {

// Builds the wrapper for one database entry of the settings. DatabasesObject and
// ConfigurationObject both use it, so an entry shows the same members whether it is found through
// a server's list or by a configuration-wide call. DatabaseOf goes the other way, from wrapper to
// entry.
DispatchPtr DatabaseObject(std::shared_ptr<zemsettings::Database> entry)
{
    using zemsettings::Database;
    // The move leaves entry empty, so code below must take the pointer from object->Raw() and not
    // from the parameter.
    auto object = Make(std::move(entry));
    object->Long("Index", &Database::Index, &Database::SetIndex);
    object->Text("Username", &Database::Username, &Database::SetUsername);
    object->Text("Password", &Database::Password, &Database::SetPassword);
    object->Flag("Encryption", &Database::Encryption, &Database::SetEncryption);
    object->Text("Version", &Database::Version, &Database::SetVersion);
    object->Text("Build", &Database::Build, &Database::SetBuild);
    object->Text("Path", &Database::Path, &Database::SetPath);
    object->Text("OperatingSystem", &Database::OperatingSystem, &Database::SetOperatingSystem);
    object->Long("Kernel", &Database::Kernel, &Database::SetKernel);
    object->Long("InstanceType", &Database::InstanceType, &Database::SetInstanceType);
    object->Flag("Autorefresh", &Database::Autorefresh, &Database::SetAutorefresh);
    object->Long("Interval", &Database::Interval, &Database::SetInterval);
    object->Long("HSSNodeType", &Database::HSSNodeType, &Database::SetHSSNodeType);
    object->Text("HSSOfficial", &Database::HSSOfficial, &Database::SetHSSOfficial);
    object->Flag("SysDDInfo", &Database::SysDDInfo, &Database::SetSysDDInfo);
    object->Text("Systemname", &Database::Systemname, &Database::SetSystemname);
    object->Flag("ShowConsole", &Database::ShowConsole, &Database::SetShowConsole);
    // Name and Name2 are registered with a getter only, so this table gives a client no way to
    // write them, unlike ServerName, Port and DatabaseName below.
    object->Text("Name", &Database::Name);
    object->Text("Name2", &Database::Name2);
    object->Text("ServerName", &Database::ServerName, &Database::SetServerName);
    object->Long("Port", &Database::Port, &Database::SetPort);
    object->Text("DatabaseName", &Database::DatabaseName, &Database::SetDatabaseName);
    // Captured by the lambdas below in place of object itself: a wrapper whose own members held a
    // shared pointer to it would form a cycle and never be freed.
    Database *raw = object->Raw();
    // A connected instance this program handed out, or Nothing.
    object->AddProperty(
        QStringLiteral("Object"),
        [raw] { return PartObject<Database>::Value(raw->Object(), ConnectedObject); },
        ObjectSetter<zemobjects::Database>([raw](std::shared_ptr<zemobjects::Database> database) {
            // Two types named Database meet here. The unqualified one is the settings entry,
            // because of the using declaration above, while zemobjects::Database is the connected
            // instance that the entry holds.
            raw->SetObject(std::move(database));
        }));
    object->Long("Usage", &Database::Usage, &Database::SetUsage);
    return object;
}

// The members that Servers and Databases share: Count, Item, Remove, ItemByName, Exists,
// RemoveByName.
template <typename List, typename MakeEntry>
void AddListMembers(PartObject<List> &object, MakeEntry makeEntry)
{
    // The caller has already built the wrapper and adds its own members, such as Add, beside
    // these. Both lists must therefore offer Count, Item, Remove, ItemByName, Exists and
    // RemoveByName with arguments of these kinds, or the template does not compile.
    List *list = object.Raw();
    object.AddProperty(QStringLiteral("Count"), [list] { return QVariant(list->Count()); });
    // The number after the name is how many arguments the member takes, which is why arguments[0]
    // is read without a size check. makeEntry is captured by value because the lambda runs long
    // after this function has returned.
    object.Call("Item", 1, [list, makeEntry](const QVariantList &arguments) {
        return PartObject<List>::Value(list->Item(MemberTable::Long(arguments[0])), makeEntry);
    });
    // Void adapts a handler that returns nothing to the form that Call takes, whose other handlers
    // return a QVariant. Handlers with a result, such as Item and Exists, are passed without it.
    object.Call("Remove", 1, Void([list](const QVariantList &arguments) {
                    list->Remove(MemberTable::Long(arguments[0]));
                }));
    // Lookup by name is a member of its own: Item converts its argument to a number and ItemByName
    // converts it to text, so one does not stand in for the other.
    object.Call("ItemByName", 1, [list, makeEntry](const QVariantList &arguments) {
        return PartObject<List>::Value(list->ItemByName(MemberTable::Text(arguments[0])),
                                       makeEntry);
    });
    object.Call("Exists", 1, [list](const QVariantList &arguments) {
        return QVariant(list->Exists(MemberTable::Text(arguments[0])));
    });
    object.Call("RemoveByName", 1, Void([list](const QVariantList &arguments) {
                    list->RemoveByName(MemberTable::Text(arguments[0]));
                }));
}

// Wraps a server's list of databases. The shared list members come from AddListMembers, with
// DatabaseObject as the builder for each entry handed out.
DispatchPtr DatabasesObject(std::shared_ptr<zemsettings::Databases> databases)
{
    auto object = Make(std::move(databases));
    zemsettings::Databases *list = object->Raw();
    AddListMembers(*object, DatabaseObject);
    // Add is not among the shared members because its arguments differ: four texts here, passed on
    // in the client's order, but a single text for Servers. The new entry is returned wrapped, so
    // a client can go on setting its members.
    object->Call("Add", 4, [list](const QVariantList &arguments) {
        return PartObject<zemsettings::Databases>::Value(
            list->Add(MemberTable::Text(arguments[0]), MemberTable::Text(arguments[1]),
                      MemberTable::Text(arguments[2]), MemberTable::Text(arguments[3])),
            DatabaseObject);
    });
    return object;
}

// Wraps one server entry, including its list of databases, which makes it the link between
// ServersObject and DatabasesObject.
DispatchPtr ServerObject(std::shared_ptr<zemsettings::Server> server)
{
    using zemsettings::Server;
    auto object = Make(std::move(server));
    object->Long("Index", &Server::Index, &Server::SetIndex);
    // lPort and Port are separate members, each bound to its own pair of accessors. Keep both
    // names, since clients address members by name.
    object->Long("lPort", &Server::lPort, &Server::SetlPort);
    object->Flag("AutoConnect", &Server::AutoConnect, &Server::SetAutoConnect);
    object->Flag("AutoSync", &Server::AutoSync, &Server::SetAutoSync);
    object->Text("OSType", &Server::OSType, &Server::SetOSType);
    object->Text("OSName", &Server::OSName, &Server::SetOSName);
    object->Text("Comment", &Server::Comment, &Server::SetComment);
    // Name can be written here, whereas the Name of a database entry has a getter only.
    object->Text("Name", &Server::Name, &Server::SetName);
    object->Text("ServerName", &Server::ServerName, &Server::SetServerName);
    object->Long("Port", &Server::Port, &Server::SetPort);
    Server *raw = object->Raw();
    object->AddProperty(
        QStringLiteral("Object"),
        [raw] { return PartObject<Server>::Value(raw->Object(), ServerSessionObject); },
        ObjectSetter<zemobjects::Server>([raw](std::shared_ptr<zemobjects::Server> session) {
            // The session is a zemobjects::Server and is wrapped by ServerSessionObject on
            // reading. Passing ServerObject there would not fit, as that builder takes the
            // settings entry of the same name.
            raw->SetObject(std::move(session));
        }));
    object->Long("Usage", &Server::Usage, &Server::SetUsage);
    // DatabasesObject is passed as a function, not called, so it must keep the form of a builder:
    // one shared pointer to the getter's object in, one DispatchPtr out.
    object->Object("Databases", &Server::Databases, DatabasesObject);
    object->Text("OSString", &Server::OSString);
    return object;
}

// Wraps one authorization entry; AuthorizationsObject uses it for the results of both Item and
// Add.
DispatchPtr AuthorizationObject(std::shared_ptr<zemsettings::Authorization> authorization)
{
    using zemsettings::Authorization;
    auto object = Make(std::move(authorization));
    object->Long("Index", &Authorization::Index, &Authorization::SetIndex);
    object->Text("Username", &Authorization::Username, &Authorization::SetUsername);
    object->Text("Password", &Authorization::Password, &Authorization::SetPassword);
    object->Flag("Enabled", &Authorization::Enabled, &Authorization::SetEnabled);
    return object;
}

// Registers Count, Item and Remove by hand instead of calling AddListMembers, because that helper
// would also demand ItemByName, Exists and RemoveByName, which this wrapper does not offer.
DispatchPtr AuthorizationsObject(std::shared_ptr<zemsettings::Authorizations> authorizations)
{
    using zemsettings::Authorizations;
    auto object = Make(std::move(authorizations));
    Authorizations *list = object->Raw();
    object->Flag("SaveUserPwd", &Authorizations::SaveUserPwd, &Authorizations::SetSaveUserPwd);
    object->AddProperty(QStringLiteral("Count"), [list] { return QVariant(list->Count()); });
    object->Call("Item", 1, [list](const QVariantList &arguments) {
        return PartObject<Authorizations>::Value(list->Item(MemberTable::Long(arguments[0])),
                                                 AuthorizationObject);
    });
    // The order matters, as each position has its own conversion: positions 0 and 1 are read as
    // text and position 2 as a Boolean, matching the parameters of Authorizations::Add.
    object->Call("Add", 3, [list](const QVariantList &arguments) {
        return PartObject<Authorizations>::Value(list->Add(MemberTable::Text(arguments[0]),
                                                           MemberTable::Text(arguments[1]),
                                                           MemberTable::Boolean(arguments[2])),
                                                 AuthorizationObject);
    });
    object->Call("Remove", 1, Void([list](const QVariantList &arguments) {
                     list->Remove(MemberTable::Long(arguments[0]));
                 }));
    return object;
}

DispatchPtr CommandObject(std::shared_ptr<zemsettings::Command> command)
{
    using zemsettings::Command;
    auto object = Make(std::move(command));
    object->Long("Index", &Command::Index, &Command::SetIndex);
    // The getter is called Command_ because a C++ member function cannot share its class's name,
    // which is reserved for the constructor. The client still sees the plain name Command.
    object->Text("Command", &Command::Command_, &Command::SetCommand);
    return object;
}

// Follows AuthorizationsObject in shape: Count, Item and Remove are registered directly, entries
// are addressed by number only, and Add takes the command as one text.
DispatchPtr CommandsObject(std::shared_ptr<zemsettings::Commands> commands)
{
    using zemsettings::Commands;
    auto object = Make(std::move(commands));
    Commands *list = object->Raw();
    object->Long("MaxItems", &Commands::MaxItems, &Commands::SetMaxItems);
    object->AddProperty(QStringLiteral("Count"), [list] { return QVariant(list->Count()); });
    object->Call("Item", 1, [list](const QVariantList &arguments) {
        return PartObject<Commands>::Value(list->Item(MemberTable::Long(arguments[0])),
                                           CommandObject);
    });
    object->Call("Add", 1, [list](const QVariantList &arguments) {
        return PartObject<Commands>::Value(list->Add(MemberTable::Text(arguments[0])),
                                           CommandObject);
    });
    object->Call("Remove", 1, Void([list](const QVariantList &arguments) {
                     list->Remove(MemberTable::Long(arguments[0]));
                 }));
    return object;
}

// Wraps the program's general settings. Its many plain members are listed in three tables, one for
// each value type, and registered in loops; the indexed Server and the two nested lists are added
// afterwards.
DispatchPtr SettingsObject(std::shared_ptr<zemsettings::Settings> settings)
{
    using zemsettings::Settings;
    auto object = Make(std::move(settings));
    // A table row holds pointers to member functions, whose type includes the return and parameter
    // types. That is why numbers, texts and flags cannot share one table, and why a row with an
    // accessor of another type is rejected at compile time. To add a number, add a row here.
    const struct
    {
        const char *name;
        qint32 (Settings::*get)() const;
        void (Settings::*set)(qint32);
    } numbers[] = {
        {"WindowLeft", &Settings::WindowLeft, &Settings::SetWindowLeft},
        {"WindowTop", &Settings::WindowTop, &Settings::SetWindowTop},
        {"WindowWidth", &Settings::WindowWidth, &Settings::SetWindowWidth},
        {"WindowHeight", &Settings::WindowHeight, &Settings::SetWindowHeight},
        {"WindowState", &Settings::WindowState, &Settings::SetWindowState},
        {"SplitterSize", &Settings::SplitterSize, &Settings::SetSplitterSize},
        {"ServerListView", &Settings::ServerListView, &Settings::SetServerListView},
        {"DBListView", &Settings::DBListView, &Settings::SetDBListView},
        {"PreferredUnit", &Settings::PreferredUnit, &Settings::SetPreferredUnit},
    };
    // The tables are local and end with this function, so what is handed on is the name and the
    // two pointers of each row. The names are string literals, which last for the whole run.
    for (const auto &member : numbers)
        object->Long(member.name, member.get, member.set);
    const struct
    {
        const char *name;
        QString (Settings::*get)() const;
        void (Settings::*set)(const QString &);
    } texts[] = {
        {"ToolbarState", &Settings::ToolbarState, &Settings::SetToolbarState},
        {"PanelPercent", &Settings::PanelPercent, &Settings::SetPanelPercent},
        {"ServerListColVisible", &Settings::ServerListColVisible,
         &Settings::SetServerListColVisible},
        {"ServerListColPosition", &Settings::ServerListColPosition,
         &Settings::SetServerListColPosition},
        {"ServerListColWidth", &Settings::ServerListColWidth, &Settings::SetServerListColWidth},
        {"ServerListColSort", &Settings::ServerListColSort, &Settings::SetServerListColSort},
        {"DBListColVisible", &Settings::DBListColVisible, &Settings::SetDBListColVisible},
        {"DBListColPosition", &Settings::DBListColPosition, &Settings::SetDBListColPosition},
        {"DBListColWidth", &Settings::DBListColWidth, &Settings::SetDBListColWidth},
        {"DBListColSort", &Settings::DBListColSort, &Settings::SetDBListColSort},
        {"ProtocolFontName", &Settings::ProtocolFontName, &Settings::SetProtocolFontName},
        {"ProtocolFontSize", &Settings::ProtocolFontSize, &Settings::SetProtocolFontSize},
        {"SelectedNodeName", &Settings::SelectedNodeName, &Settings::SetSelectedNodeName},
        {"SelectedItemName", &Settings::SelectedItemName, &Settings::SetSelectedItemName},
        {"HTMLPath", &Settings::HTMLPath, &Settings::SetHTMLPath},
        {"TemplatePath", &Settings::TemplatePath, &Settings::SetTemplatePath},
    };
    for (const auto &member : texts)
        object->Text(member.name, member.get, member.set);
    // Flags are kept apart from the numbers because their accessors use bool, and they are
    // registered through Flag, not Long.
    const struct
    {
        const char *name;
        bool (Settings::*get)() const;
        void (Settings::*set)(bool);
    } flags[] = {
        {"ViewToolbar", &Settings::ViewToolbar, &Settings::SetViewToolbar},
        {"ViewStatusbar", &Settings::ViewStatusbar, &Settings::SetViewStatusbar},
        {"ViewTree", &Settings::ViewTree, &Settings::SetViewTree},
        {"ViewMenu", &Settings::ViewMenu, &Settings::SetViewMenu},
    };
    for (const auto &member : flags)
        object->Flag(member.name, member.get, member.set);
    Settings *raw = object->Raw();
    // A property write carries no index, so the let of the indexed Server is Server(Index,
    // Value); Server(Index) reads.
    object->Call(
        "Server", 2,
        [raw](const QVariantList &arguments) {
            // The index is a 16-bit number and is therefore converted with Integer, unlike the
            // list positions elsewhere, which go through Long.
            const qint16 index = MemberTable::Integer(arguments[0]);
            // The argument count alone decides between reading and writing. Server(3) arrives with
            // one argument and returns raw->Server(3); Server(3, "abc") arrives with two, calls
            // SetServer(3, "abc") and returns an empty QVariant. The 1 at the end of the
            // registration is what allows the shorter call.
            if (arguments.size() < 2)
                return QVariant(raw->Server(index));
            raw->SetServer(index, MemberTable::Text(arguments[1]));
            return QVariant();
        },
        1);
    object->Object("Authorizations", &Settings::Authorizations, AuthorizationsObject);
    object->Object("Commands", &Settings::Commands, CommandsObject);
    return object;
}

// Wraps one item of the tree. ItemsObject uses it for list members and TreeObject for the result
// of GetItemByPath.
DispatchPtr ItemObject(std::shared_ptr<zemsettings::Item> item)
{
    using zemsettings::Item;
    auto object = Make(std::move(item));
    Item *raw = object->Raw();
    object->Long("Index", &Item::Index, &Item::SetIndex);
    object->Text("Name", &Item::Name, &Item::SetName);
    object->AddProperty(
        QStringLiteral("ItemType"), [raw] { return QVariant(qint32(raw->ItemType())); },
        [raw](const QVariant &value) {
            // The client sees a plain number, so the value is converted to Long first and then
            // cast to the enumeration; the getter above does the reverse with a cast to qint32.
            raw->SetItemType(zemsettings::ZEMXML2ItemTypeConstants(MemberTable::Long(value)));
        });
    // Path and PathName have a getter only. Through this wrapper a client changes the name with
    // the Name property or with Rename.
    object->Text("Path", &Item::Path);
    object->Text("PathName", &Item::PathName);
    object->Call("Rename", 1, Void([raw](const QVariantList &arguments) {
                     raw->Rename(MemberTable::Text(arguments[0]));
                 }));
    object->Call("Copy", 1, Void([raw](const QVariantList &arguments) {
                     // Copy receives a plain pointer and so takes no share in owning the argument,
                     // whereas AddObject in the lists is given the result of PartArgument itself.
                     raw->Copy(PartArgument<Item>(arguments[0]).get());
                 }));
    return object;
}

// Declared ahead because the two builders refer to each other: NodesObject needs NodeObject for
// its members, and NodeObject needs NodesObject for its child nodes.
DispatchPtr NodeObject(std::shared_ptr<zemsettings::Node> node);

// The members that Nodes and Items share; Add, AddObject and Copy differ only in their kind.
template <typename List, typename Member>
DispatchPtr TreeListObject(std::shared_ptr<List> list,
                           DispatchPtr (*makeMember)(std::shared_ptr<Member>))
{
    // Both types are deduced from the call. With an Items list and ItemObject, List becomes Items
    // and Member becomes Item, so AddObject accepts an Item and Copy accepts another Items list.
    // makeMember has to be a plain function for this to work, because a lambda would not let
    // Member be deduced.
    auto object = Make(std::move(list));
    List *raw = object->Raw();
    AddListMembers(*object, makeMember);
    // Creates a member from a text and returns it wrapped. AddObject below takes a member that
    // already exists and returns nothing.
    object->Call("Add", 1, [raw, makeMember](const QVariantList &arguments) {
        return PartObject<List>::Value(raw->Add(MemberTable::Text(arguments[0])), makeMember);
    });
    object->Call("AddObject", 1, Void([raw](const QVariantList &arguments) {
                     raw->AddObject(PartArgument<Member>(arguments[0]));
                 }));
    // The argument is a whole list of the same kind, not a single member, which is why
    // PartArgument is asked for List here and for Member in AddObject.
    object->Call("Copy", 1, Void([raw](const QVariantList &arguments) {
                     raw->Copy(PartArgument<List>(arguments[0]).get());
                 }));
    return object;
}

// Instantiates the shared tree list for items; only the member builder separates it from
// NodesObject.
DispatchPtr ItemsObject(std::shared_ptr<zemsettings::Items> items)
{
    return TreeListObject(std::move(items), ItemObject);
}

DispatchPtr NodesObject(std::shared_ptr<zemsettings::Nodes> nodes)
{
    return TreeListObject(std::move(nodes), NodeObject);
}

// Wraps one node of the tree. A node holds further nodes as well as items, so the wrappers follow
// the same recursion: NodeObject names NodesObject, which names NodeObject again. Building one
// wrapper does not descend by itself, since the builders are only passed on as functions here.
DispatchPtr NodeObject(std::shared_ptr<zemsettings::Node> node)
{
    using zemsettings::Node;
    auto object = Make(std::move(node));
    Node *raw = object->Raw();
    object->Long("Index", &Node::Index, &Node::SetIndex);
    object->Text("Name", &Node::Name, &Node::SetName);
    object->AddProperty(
        QStringLiteral("NodeType"), [raw] { return QVariant(qint32(raw->NodeType())); },
        [raw](const QVariant &value) {
            // Converted like ItemType in ItemObject, but to the node's own enumeration, so the
            // numbers of the two properties are not interchangeable.
            raw->SetNodeType(zemsettings::ZEMXML2NodeTypeConstants(MemberTable::Long(value)));
        });
    object->Flag("Expanded", &Node::Expanded, &Node::SetExpanded);
    object->Flag("AutoConnect", &Node::AutoConnect, &Node::SetAutoConnect);
    object->Flag("Root", &Node::Root, &Node::SetRoot);
    object->Text("Path", &Node::Path);
    object->Text("PathName", &Node::PathName);
    object->Object("Nodes", &Node::Nodes, NodesObject);
    object->Object("Items", &Node::Items, ItemsObject);
    object->Call("Rename", 1, Void([raw](const QVariantList &arguments) {
                     raw->Rename(MemberTable::Text(arguments[0]));
                 }));
    object->Call("Copy", 1, Void([raw](const QVariantList &arguments) {
                     raw->Copy(PartArgument<Node>(arguments[0]).get());
                 }));
    // Takes a text and removes through the node itself. The Items list has its own Remove, by
    // number, and RemoveByName.
    object->Call("RemoveItem", 1, Void([raw](const QVariantList &arguments) {
                     raw->RemoveItem(MemberTable::Text(arguments[0]));
                 }));
    return object;
}

// Wraps the tree as a whole. The Node property is the way to walk it step by step, while the two
// ByPath members go straight to a node or an item from a text.
DispatchPtr TreeObject(std::shared_ptr<zemsettings::Tree> tree)
{
    using zemsettings::Tree;
    auto object = Make(std::move(tree));
    Tree *raw = object->Raw();
    object->Object("Node", &Tree::Node, NodeObject);
    object->Call("GetNodeByPath", 1, [raw](const QVariantList &arguments) {
        return PartObject<Tree>::Value(raw->GetNodeByPath(MemberTable::Text(arguments[0])),
                                       NodeObject);
    });
    // Differs from GetNodeByPath in its builder as well as its lookup: the result is an Item, so
    // it must go to ItemObject, as the pointer types would not match NodeObject.
    object->Call("GetItemByPath", 1, [raw](const QVariantList &arguments) {
        return PartObject<Tree>::Value(raw->GetItemByPath(MemberTable::Text(arguments[0])),
                                       ItemObject);
    });
    object->Call("RemoveItem", 1, Void([raw](const QVariantList &arguments) {
                     raw->RemoveItem(MemberTable::Text(arguments[0]));
                 }));
    return object;
}

} // namespace

// Defined outside the unnamed namespace, so other source files can wrap a server list without
// going through ConfigurationObject. It combines the shared list members with Expanded and its own
// Add.
DispatchPtr ServersObject(std::shared_ptr<zemsettings::Servers> servers)
{
    auto object = Make(std::move(servers));
    zemsettings::Servers *list = object->Raw();
    object->Flag("Expanded", &zemsettings::Servers::Expanded, &zemsettings::Servers::SetExpanded);
    AddListMembers(*object, ServerObject);
    // Servers::Add needs one text only; the remaining members of the new entry can be set on the
    // ServerObject wrapper that is returned.
    object->Call("Add", 1, [list](const QVariantList &arguments) {
        return PartObject<zemsettings::Servers>::Value(list->Add(MemberTable::Text(arguments[0])),
                                                       ServerObject);
    });
    return object;
}

// Exposes only the Expanded flag; no list members are registered, so a client cannot count or
// fetch entries through this object.
DispatchPtr HotStandbysObject(std::shared_ptr<zemsettings::HotStandbys> hotStandbys)
{
    using zemsettings::HotStandbys;
    auto object = Make(std::move(hotStandbys));
    object->Flag("Expanded", &HotStandbys::Expanded, &HotStandbys::SetExpanded);
    return object;
}

// Wraps a configuration and joins its four parts: settings, servers, tree and hot standbys. Each
// part has a Use flag beside it, registered as an ordinary property that reads and writes
// independently of the part's object.
DispatchPtr ConfigurationObject(std::shared_ptr<zemsettings::Configuration> configuration)
{
    using zemsettings::Configuration;
    auto object = Make(std::move(configuration));
    Configuration *raw = object->Raw();
    object->Object("Settings", &Configuration::Settings, SettingsObject);
    object->Object("Servers", &Configuration::Servers, ServersObject);
    object->Object("Tree", &Configuration::Tree, TreeObject);
    object->Object("HotStandbys", &Configuration::HotStandbys, HotStandbysObject);
    object->Flag("UseSettings", &Configuration::UseSettings, &Configuration::SetUseSettings);
    object->Flag("UseServers", &Configuration::UseServers, &Configuration::SetUseServers);
    object->Flag("UseTree", &Configuration::UseTree, &Configuration::SetUseTree);
    object->Flag("UseHotStandbys", &Configuration::UseHotStandbys,
                 &Configuration::SetUseHotStandbys);
    // Works on the configuration as a whole, so a client names a database by one text without
    // first finding its server. The result is the same kind of wrapper that DatabasesObject hands
    // out, and AddDatabase does likewise for a new entry.
    object->Call("GetDatabase", 1, [raw](const QVariantList &arguments) {
        return PartObject<Configuration>::Value(raw->GetDatabase(MemberTable::Text(arguments[0])),
                                                DatabaseObject);
    });
    object->Call("AddDatabase", 1, [raw](const QVariantList &arguments) {
        return PartObject<Configuration>::Value(raw->AddDatabase(MemberTable::Text(arguments[0])),
                                                DatabaseObject);
    });
    object->Call("ExistDatabase", 1, [raw](const QVariantList &arguments) {
        return QVariant(raw->ExistDatabase(MemberTable::Text(arguments[0])));
    });
    object->Call("RemoveDatabase", 1, Void([raw](const QVariantList &arguments) {
                     raw->RemoveDatabase(MemberTable::Text(arguments[0]));
                 }));
    // A method with zero arguments, not a property like Count in the lists, so it is registered
    // with Call and its handler ignores the argument list.
    object->Call("CountDatabase", 0,
                 [raw](const QVariantList &) { return QVariant(raw->CountDatabase()); });
    object->Call("Clear", 0, Void([raw](const QVariantList &) { raw->Clear(); }));
    return object;
}

namespace {

// Wraps one parameter of an install template, a name and a value that are both kept as text.
DispatchPtr ParameterObject(std::shared_ptr<zemsettings::Parameter> parameter)
{
    using zemsettings::Parameter;
    auto object = Make(std::move(parameter));
    object->Long("Index", &Parameter::Index, &Parameter::SetIndex);
    object->Text("Name", &Parameter::Name, &Parameter::SetName);
    object->Text("Value", &Parameter::Value, &Parameter::SetValue);
    return object;
}

// An enumeration field, read and written as its number.
template <typename T, typename Enum>
void EnumField(PartObject<T> &object, const char *name, Enum (T::*get)() const,
               void (T::*set)(Enum))
{
    // T and Enum are deduced from the accessor pointers, so a caller gives only the object, the
    // name and the two accessors. Long cannot serve here, because it expects accessors that use
    // qint32. A getter returning an enumerator of value 2 gives the client 2, and writing 2 casts
    // it back to that enumerator before the setter runs.
    T *raw = object.Raw();
    object.AddProperty(
        QLatin1StringView(name), [raw, get] { return QVariant(qint32((raw->*get)())); },
        [raw, set](const QVariant &value) { (raw->*set)(Enum(MemberTable::Long(value))); });
}

// Wraps one volume of an install template. Class and DeviceType can be written as numbers, while
// ClassStr and DeviceTypeStr offer text that has a getter only.
DispatchPtr VolumeObject(std::shared_ptr<zemsettings::Volume> volume)
{
    using zemsettings::Volume;
    auto object = Make(std::move(volume));
    object->Long("Index", &Volume::Index, &Volume::SetIndex);
    EnumField(*object, "Class", &Volume::Class, &Volume::SetClass);
    EnumField(*object, "DeviceType", &Volume::DeviceType, &Volume::SetDeviceType);
    object->Text("Location", &Volume::Location, &Volume::SetLocation);
    object->Long("SizePages", &Volume::SizePages, &Volume::SetSizePages);
    object->Text("ClassStr", &Volume::ClassStr);
    object->Text("DeviceTypeStr", &Volume::DeviceTypeStr);
    return object;
}

// Wraps one backup medium. MediaObject uses it for list members, and InstallTemplateObject uses it
// for the two automatic log media.
DispatchPtr MediumObject(std::shared_ptr<zemsettings::Medium> medium)
{
    using zemsettings::Medium;
    auto object = Make(std::move(medium));
    object->Long("Index", &Medium::Index, &Medium::SetIndex);
    object->Text("Name", &Medium::Name, &Medium::SetName);
    object->Text("Location", &Medium::Location, &Medium::SetLocation);
    EnumField(*object, "DeviceType", &Medium::DeviceType, &Medium::SetDeviceType);
    EnumField(*object, "Backuptype", &Medium::Backuptype, &Medium::SetBackuptype);
    object->Long("SizePages", &Medium::SizePages, &Medium::SetSizePages);
    object->Long("BlockSize", &Medium::BlockSize, &Medium::SetBlockSize);
    object->Flag("Overwrite", &Medium::Overwrite, &Medium::SetOverwrite);
    object->Flag("AutoLoader", &Medium::AutoLoader, &Medium::SetAutoLoader);
    object->Text("OSCommand", &Medium::OSCommand, &Medium::SetOSCommand);
    object->Text("DeviceTypeStr", &Medium::DeviceTypeStr);
    object->Text("BackupTypeStr", &Medium::BackupTypeStr);
    return object;
}

// Count, Item, Clear and Remove, which the three template lists share.
template <typename List, typename MakeMember>
std::shared_ptr<PartObject<List>> TemplateList(std::shared_ptr<List> list, MakeMember makeMember)
{
    // Returned as a PartObject and not as a DispatchPtr, because each caller still needs Raw() and
    // Call to register its own Add. The conversion to DispatchPtr happens when that caller
    // returns.
    auto object = Make(std::move(list));
    List *raw = object->Raw();
    object->AddProperty(QStringLiteral("Count"), [raw] { return QVariant(raw->Count()); });
    object->Call("Item", 1, [raw, makeMember](const QVariantList &arguments) {
        return PartObject<List>::Value(raw->Item(MemberTable::Long(arguments[0])), makeMember);
    });
    object->Call("Clear", 0, Void([raw](const QVariantList &) { raw->Clear(); }));
    object->Call("Remove", 1, Void([raw](const QVariantList &arguments) {
                     raw->Remove(MemberTable::Long(arguments[0]));
                 }));
    return object;
}

DispatchPtr ParametersObject(std::shared_ptr<zemsettings::Parameters> parameters)
{
    auto object = TemplateList(std::move(parameters), ParameterObject);
    zemsettings::Parameters *raw = object->Raw();
    // The new parameter is wrapped at once by ParameterObject, and ObjectValue turns the finished
    // wrapper into a result. Item takes the other route and hands PartObject::Value the pointer
    // and the builder separately.
    object->Call("Add", 2, [raw](const QVariantList &arguments) {
        return ObjectValue(ParameterObject(
            raw->Add(MemberTable::Text(arguments[0]), MemberTable::Text(arguments[1]))));
    });
    return object;
}

DispatchPtr VolumesObject(std::shared_ptr<zemsettings::Volumes> volumes)
{
    auto object = TemplateList(std::move(volumes), VolumeObject);
    zemsettings::Volumes *raw = object->Raw();
    // Positions 0, 2 and 3 are numbers and position 1 is text. The first and third are cast to two
    // different enumerations, so swapping them in the call would not compile, though a client that
    // swaps its numbers gets no such check.
    object->Call("Add", 4, [raw](const QVariantList &arguments) {
        return ObjectValue(VolumeObject(raw->Add(
            zemsettings::InstallTemplateVolumeClassConstans(MemberTable::Long(arguments[0])),
            MemberTable::Text(arguments[1]),
            zemsettings::InstallTemplateVolumeDeviceTypeConstants(MemberTable::Long(arguments[2])),
            MemberTable::Long(arguments[3]))));
    });
    return object;
}

// Wraps the list of media. Beyond the members from TemplateList it offers ItemByName, which the
// parameter and volume lists do not have, and an Add with optional arguments.
DispatchPtr MediaObject(std::shared_ptr<zemsettings::Media> media)
{
    auto object = TemplateList(std::move(media), MediumObject);
    zemsettings::Media *raw = object->Raw();
    object->Call("ItemByName", 1, [raw](const QVariantList &arguments) {
        return PartObject<zemsettings::Media>::Value(
            raw->ItemByName(MemberTable::Text(arguments[0])), MediumObject);
    });
    // The arguments after Location may be left out; they take the library's defaults.
    object->Call(
        "Add", 9,
        [raw](const QVariantList &arguments) {
            // An argument counts as given only if the list is long enough and the value there is
            // valid. The size test must come first, as it keeps the index in range; the second
            // test covers a place that is present but holds no value.
            const auto given = [&](int position) {
                return position < arguments.size() && arguments[position].isValid();
            };
            // With four arguments of which position 2 is invalid and position 3 holds 1, the
            // device type falls back to intMediumDeviceTypeFile, the backup type is 1, and
            // positions 4 to 8 become 0, 0, false, false and an empty text.
            const auto number = [&](int position, qint32 otherwise) {
                return given(position) ? MemberTable::Long(arguments[position]) : otherwise;
            };
            // Needs no separate default, because an argument that is not given already makes the
            // expression false.
            const auto flag = [&](int position) {
                return given(position) && MemberTable::Boolean(arguments[position]);
            };
            // Positions 0 and 1 are read without asking given, since the registration demands at
            // least two arguments. Positions 2 to 8 all go through it.
            return ObjectValue(MediumObject(
                raw->Add(MemberTable::Text(arguments[0]), MemberTable::Text(arguments[1]),
                         zemsettings::InstallTemplateMediumDeviceTypeConstants(
                             number(2, zemsettings::intMediumDeviceTypeFile)),
                         zemsettings::InstallTemplateMediumBackupTypeConstants(
                             number(3, zemsettings::intMediumBackupTypeComplete)),
                         number(4, 0), number(5, 0), flag(6), flag(7),
                         given(8) ? MemberTable::Text(arguments[8]) : QString())));
        },
        2);
    return object;
}

// Wraps an install template in the same table-driven way as SettingsObject, then adds
// enumerations, the two version objects and the nested media, parameter and volume lists.
DispatchPtr InstallTemplateObject(std::shared_ptr<zemsettings::InstallTemplate> installTemplate)
{
    using zemsettings::InstallTemplate;
    auto object = Make(std::move(installTemplate));
    InstallTemplate *raw = object->Raw();
    // Rows with nullptr in the last place are texts without a setter. Most of them are the Str
    // forms of members registered further down, such as EncryptionStr for the flag Encryption; the
    // client writes the flag or number and reads the text.
    const struct
    {
        const char *name;
        QString (InstallTemplate::*get)() const;
        void (InstallTemplate::*set)(const QString &);
    } texts[] = {
        {"Description", &InstallTemplate::Description, &InstallTemplate::SetDescription},
        {"SYSUsername", &InstallTemplate::SYSUsername, &InstallTemplate::SetSYSUsername},
        {"SYSPassword", &InstallTemplate::SYSPassword, &InstallTemplate::SetSYSPassword},
        {"ZEMUsername", &InstallTemplate::ZEMUsername, &InstallTemplate::SetZEMUsername},
        {"ZEMPassword", &InstallTemplate::ZEMPassword, &InstallTemplate::SetZEMPassword},
        {"DBAUsername", &InstallTemplate::DBAUsername, &InstallTemplate::SetDBAUsername},
        {"DBAPassword", &InstallTemplate::DBAPassword, &InstallTemplate::SetDBAPassword},
        {"InstallPath", &InstallTemplate::InstallPath, &InstallTemplate::SetInstallPath},
        {"ParamsFromDatabase", &InstallTemplate::ParamsFromDatabase,
         &InstallTemplate::SetParamsFromDatabase},
        {"ParamsFromMedium", &InstallTemplate::ParamsFromMedium,
         &InstallTemplate::SetParamsFromMedium},
        {"AutoLogDataMediumName", &InstallTemplate::AutoLogDataMediumName,
         &InstallTemplate::SetAutoLogDataMediumName},
        {"AutoLogLogMediumName", &InstallTemplate::AutoLogLogMediumName,
         &InstallTemplate::SetAutoLogLogMediumName},
        {"ServerName", &InstallTemplate::ServerName, &InstallTemplate::SetServerName},
        {"DatabaseName", &InstallTemplate::DatabaseName, &InstallTemplate::SetDatabaseName},
        {"Name", &InstallTemplate::Name, nullptr},
        {"Name2", &InstallTemplate::Name2, nullptr},
        {"Servername2", &InstallTemplate::Servername2, nullptr},
        {"ParamInitModeStr", &InstallTemplate::ParamInitModeStr, nullptr},
        {"InstanceTypeStr", &InstallTemplate::InstanceTypeStr, nullptr},
        {"InstallModeStr", &InstallTemplate::InstallModeStr, nullptr},
        {"EncryptionStr", &InstallTemplate::EncryptionStr, nullptr},
        {"ServiceAccountStr", &InstallTemplate::ServiceAccountStr, nullptr},
        {"AutostartServiceStr", &InstallTemplate::AutostartServiceStr, nullptr},
        {"LoadTutorialStr", &InstallTemplate::LoadTutorialStr, nullptr},
        {"AutoStatisticsUpdateStr", &InstallTemplate::AutoStatisticsUpdateStr, nullptr},
        {"AutoVolumeExtensionStr", &InstallTemplate::AutoVolumeExtensionStr, nullptr},
        {"LogOverwriteModeStr", &InstallTemplate::LogOverwriteModeStr, nullptr},
        {"AutoLogBackupStr", &InstallTemplate::AutoLogBackupStr, nullptr},
    };
    // A null setter is passed on unchanged, so texts with and without a setter share this one
    // loop.
    for (const auto &member : texts)
        object->Text(member.name, member.get, member.set);
    const struct
    {
        const char *name;
        bool (InstallTemplate::*get)() const;
        void (InstallTemplate::*set)(bool);
    } flags[] = {
        {"Encryption", &InstallTemplate::Encryption, &InstallTemplate::SetEncryption},
        {"ServiceAccount", &InstallTemplate::ServiceAccount, &InstallTemplate::SetServiceAccount},
        {"AutostartService", &InstallTemplate::AutostartService,
         &InstallTemplate::SetAutostartService},
        {"LoadTutorial", &InstallTemplate::LoadTutorial, &InstallTemplate::SetLoadTutorial},
        {"AutoStatisticsUpdate", &InstallTemplate::AutoStatisticsUpdate,
         &InstallTemplate::SetAutoStatisticsUpdate},
        {"AutoVolumeExtension", &InstallTemplate::AutoVolumeExtension,
         &InstallTemplate::SetAutoVolumeExtension},
        {"LogOverwriteMode", &InstallTemplate::LogOverwriteMode,
         &InstallTemplate::SetLogOverwriteMode},
        {"AutoLogBackup", &InstallTemplate::AutoLogBackup, &InstallTemplate::SetAutoLogBackup},
    };
    for (const auto &member : flags)
        object->Flag(member.name, member.get, member.set);
    object->Long("Port", &InstallTemplate::Port, &InstallTemplate::SetPort);
    // These three need EnumField because their accessors use enumeration types, each with its own
    // type deduced, so they do not fit the tables above.
    EnumField(*object, "ParamInitMode", &InstallTemplate::ParamInitMode,
              &InstallTemplate::SetParamInitMode);
    EnumField(*object, "InstanceType", &InstallTemplate::InstanceType,
              &InstallTemplate::SetInstanceType);
    EnumField(*object, "InstallMode", &InstallTemplate::InstallMode,
              &InstallTemplate::SetInstallMode);
    // Replaceable by a version object this program handed out; Nothing sets a new empty one.
    object->AddProperty(
        QStringLiteral("Version"),
        [raw] { return PartObject<InstallTemplate>::Value(raw->Version(), VersionObject); },
        ObjectSetter<zemobjects::Version>([raw](std::shared_ptr<zemobjects::Version> version) {
            raw->SetVersion(std::move(version));
        }));
    object->AddProperty(
        QStringLiteral("MinVersion"),
        [raw] { return PartObject<InstallTemplate>::Value(raw->MinVersion(), VersionObject); },
        ObjectSetter<zemobjects::Version>([raw](std::shared_ptr<zemobjects::Version> version) {
            // Takes the same kind of object as Version but stores it through SetMinVersion, so the
            // two versions are set independently of each other.
            raw->SetMinVersion(std::move(version));
        }));
    // The two automatic log media are single objects, wrapped with MediumObject directly, and have
    // no setter here. The texts AutoLogDataMediumName and AutoLogLogMediumName in the table above
    // can be written.
    object->Object("AutoLogDataMedium", &InstallTemplate::AutoLogDataMedium, MediumObject);
    object->Object("AutoLogLogMedium", &InstallTemplate::AutoLogLogMedium, MediumObject);
    object->Object("Media", &InstallTemplate::Media, MediaObject);
    object->Object("Parameters", &InstallTemplate::Parameters, ParametersObject);
    object->Object("Volumes", &InstallTemplate::Volumes, VolumesObject);
    object->Call("Clear", 0, Void([raw](const QVariantList &) { raw->Clear(); }));
    return object;
}

} // namespace

// Builds the top object, from which a client reaches the configuration and the install template.
// It keeps plain pointers to the application and its document, so both must outlive the wrapper
// and any handler called on it.
DispatchPtr DocumentObject(Application &application)
{
    using zemsettings::Document;
    Application *app = &application;
    Document *document = application.Document();
    // The application hands out a plain pointer and keeps the document. The deleter that does
    // nothing satisfies Make, which wants a shared pointer, without letting the last wrapper to go
    // delete the document.
    auto object = Make(std::shared_ptr<Document>(document, [](Document *) {}));
    object->Text("Filename", &Document::Filename, &Document::SetFilename);
    object->Long("ConfigID", &Document::ConfigID);
    object->Object("Configuration", &Document::Configuration, ConfigurationObject);
    object->Object("InstallTemplate", &Document::InstallTemplate, InstallTemplateObject);
    // Load and Save both accept a call without arguments, and this gives them an empty file name
    // in that case. The check is needed because arguments[0] would be out of range on an empty
    // list.
    const auto name = [](const QVariantList &arguments) {
        return arguments.isEmpty() ? QString() : MemberTable::Text(arguments[0]);
    };
    object->Call(
        "Load", 1,
        [app, name](const QVariantList &arguments) {
            const QString filename = name(arguments);
            // Loading goes through the application and its ForClient, not straight to the document
            // as IsDirty and Clear do. The result of LoadDocument comes back through ForClient and
            // becomes the client's return value. Save follows the same path with SaveDocument.
            return QVariant(app->ForClient([&] { return app->LoadDocument(filename); }));
        },
        0);
    object->Call(
        "Save", 1,
        [app, name](const QVariantList &arguments) {
            const QString filename = name(arguments);
            return QVariant(app->ForClient([&] { return app->SaveDocument(filename); }));
        },
        0);
    object->Call("IsDirty", 0,
                 [document](const QVariantList &) { return QVariant(document->IsDirty()); });
    // Acts on the document itself, so existing wrappers of it stay attached to the same object.
    object->Call("Clear", 0, Void([document](const QVariantList &) { document->Clear(); }));
    return object;
}

// Gets the settings entry back from an automation object, for callers that were handed a wrapper
// such as DatabaseObject makes. The result is a shared pointer, so the caller shares ownership of
// the entry independently of the wrapper.
std::shared_ptr<zemsettings::Database> DatabaseOf(const DispatchPtr &object)
{
    return objects::PartOf<zemsettings::Database>(object);
}

} // namespace zemclient
