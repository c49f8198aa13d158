#include "client/app/SettingsObjects.h"

#include "client/app/Application.h"

#include "objects/session/Database.h"
#include "objects/session/State.h"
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
#include "settings/Server.h"
#include "settings/Servers.h"
#include "settings/Settings.h"
#include "settings/Tree.h"

namespace zemclient {

namespace {

using platform::com::DispatchPtr;
using platform::com::MemberTable;
using platform::com::ObjectValue;

// A settings part with its members; the members reach the part through a pointer that the
// object keeps valid.
template <typename T> class PartObject final : public MemberTable
{
public:
    explicit PartObject(std::shared_ptr<T> part) : m_part(std::move(part)) {}

    const void *Identity() const override { return m_part.get(); }
    const std::shared_ptr<T> &Part() const { return m_part; }
    T *Raw() const { return m_part.get(); }

    void Text(const char *name, QString (T::*get)() const,
              void (T::*set)(const QString &) = nullptr)
    {
        T *part = Raw();
        AddProperty(
            QLatin1StringView(name), [part, get] { return QVariant((part->*get)()); },
            set ? Setter(
                [part, set](const QVariant &value) { (part->*set)(MemberTable::Text(value)); })
                : Setter());
    }
    void Long(const char *name, qint32 (T::*get)() const, void (T::*set)(qint32) = nullptr)
    {
        T *part = Raw();
        AddProperty(
            QLatin1StringView(name), [part, get] { return QVariant((part->*get)()); },
            set ? Setter(
                [part, set](const QVariant &value) { (part->*set)(MemberTable::Long(value)); })
                : Setter());
    }
    void Flag(const char *name, bool (T::*get)() const, void (T::*set)(bool) = nullptr)
    {
        T *part = Raw();
        AddProperty(
            QLatin1StringView(name), [part, get] { return QVariant((part->*get)()); },
            set ? Setter(
                [part, set](const QVariant &value) { (part->*set)(MemberTable::Boolean(value)); })
                : Setter());
    }
    template <typename Child, typename Make>
    void Object(const char *name, std::shared_ptr<Child> (T::*get)(), Make make)
    {
        T *part = Raw();
        AddProperty(QLatin1StringView(name),
                    [part, get, make] { return Value((part->*get)(), make); });
    }
    void Call(const char *name, int argumentCount, Method method, int required = -1)
    {
        AddMethod(QLatin1StringView(name), argumentCount, std::move(method), required);
    }

    // An object result: Nothing for none.
    template <typename Child, typename Make>
    static QVariant Value(std::shared_ptr<Child> child, Make make)
    {
        return ObjectValue(child ? make(std::move(child)) : nullptr);
    }

private:
    std::shared_ptr<T> m_part;
};

template <typename T> std::shared_ptr<PartObject<T>> Make(std::shared_ptr<T> part)
{
    return std::make_shared<PartObject<T>>(std::move(part));
}

// The part an object of these stands for; null for any other object or none.
template <typename T> std::shared_ptr<T> PartOf(const DispatchPtr &object)
{
    const auto *part = dynamic_cast<const PartObject<T> *>(object.get());
    return part ? part->Part() : nullptr;
}

// An object argument that must be a part of that kind.
template <typename T> std::shared_ptr<T> PartArgument(const QVariant &argument)
{
    std::shared_ptr<T> part = PartOf<T>(platform::com::ObjectOf(argument));
    if (!part)
        throw platform::com::AutomationError::ObjectRequired();
    return part;
}

MemberTable::Method Void(std::function<void(const QVariantList &)> call)
{
    return [call = std::move(call)](const QVariantList &arguments) {
        call(arguments);
        return QVariant();
    };
}

// Only what a client reads of a connected instance: its name, whether the session is open,
// and the state the server reported.
DispatchPtr ConnectedObject(std::shared_ptr<zemobjects::Database> database)
{
    auto object = Make(std::move(database));
    zemobjects::Database *raw = object->Raw();
    object->Text("Name", &zemobjects::Database::Name);
    object->Flag("Connected", &zemobjects::Database::Connected);
    object->AddProperty(QStringLiteral("State"), [raw] {
        auto state = Make(raw->State());
        zemobjects::State *values = state->Raw();
        state->AddProperty(QStringLiteral("Value"),
                           [values] { return QVariant(qint32(values->Value())); });
        state->Text("Text", &zemobjects::State::Text);
        return ObjectValue(state);
    });
    return object;
}

DispatchPtr DatabaseObject(std::shared_ptr<zemsettings::Database> entry)
{
    using zemsettings::Database;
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
    object->Text("Name", &Database::Name);
    object->Text("Name2", &Database::Name2);
    object->Text("ServerName", &Database::ServerName, &Database::SetServerName);
    object->Long("Port", &Database::Port, &Database::SetPort);
    object->Text("DatabaseName", &Database::DatabaseName, &Database::SetDatabaseName);
    Database *raw = object->Raw();
    object->AddProperty(QStringLiteral("Object"), [raw] {
        return PartObject<Database>::Value(raw->Object(), ConnectedObject);
    });
    object->Long("Usage", &Database::Usage, &Database::SetUsage);
    return object;
}

// The members that Servers and Databases share: Count, Item, Remove, ItemByName, Exists,
// RemoveByName.
template <typename List, typename MakeEntry>
void AddListMembers(PartObject<List> &object, MakeEntry makeEntry)
{
    List *list = object.Raw();
    object.AddProperty(QStringLiteral("Count"), [list] { return QVariant(list->Count()); });
    object.Call("Item", 1, [list, makeEntry](const QVariantList &arguments) {
        return PartObject<List>::Value(list->Item(MemberTable::Long(arguments[0])), makeEntry);
    });
    object.Call("Remove", 1, Void([list](const QVariantList &arguments) {
                    list->Remove(MemberTable::Long(arguments[0]));
                }));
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

DispatchPtr DatabasesObject(std::shared_ptr<zemsettings::Databases> databases)
{
    auto object = Make(std::move(databases));
    zemsettings::Databases *list = object->Raw();
    AddListMembers(*object, DatabaseObject);
    object->Call("Add", 4, [list](const QVariantList &arguments) {
        return PartObject<zemsettings::Databases>::Value(
            list->Add(MemberTable::Text(arguments[0]), MemberTable::Text(arguments[1]),
                      MemberTable::Text(arguments[2]), MemberTable::Text(arguments[3])),
            DatabaseObject);
    });
    return object;
}

DispatchPtr ServerObject(std::shared_ptr<zemsettings::Server> server)
{
    using zemsettings::Server;
    auto object = Make(std::move(server));
    object->Long("Index", &Server::Index, &Server::SetIndex);
    object->Long("lPort", &Server::lPort, &Server::SetlPort);
    object->Flag("AutoConnect", &Server::AutoConnect, &Server::SetAutoConnect);
    object->Flag("AutoSync", &Server::AutoSync, &Server::SetAutoSync);
    object->Text("OSType", &Server::OSType, &Server::SetOSType);
    object->Text("OSName", &Server::OSName, &Server::SetOSName);
    object->Text("Comment", &Server::Comment, &Server::SetComment);
    object->Text("Name", &Server::Name, &Server::SetName);
    object->Text("ServerName", &Server::ServerName, &Server::SetServerName);
    object->Long("Port", &Server::Port, &Server::SetPort);
    object->Long("Usage", &Server::Usage, &Server::SetUsage);
    object->Object("Databases", &Server::Databases, DatabasesObject);
    object->Text("OSString", &Server::OSString);
    return object;
}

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
    object->Text("Command", &Command::Command_, &Command::SetCommand);
    return object;
}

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

DispatchPtr SettingsObject(std::shared_ptr<zemsettings::Settings> settings)
{
    using zemsettings::Settings;
    auto object = Make(std::move(settings));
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
    // The let of the indexed Server cannot travel as a property write: it takes the index too.
    object->Call("Server", 1, [raw](const QVariantList &arguments) {
        return QVariant(raw->Server(MemberTable::Integer(arguments[0])));
    });
    object->Object("Authorizations", &Settings::Authorizations, AuthorizationsObject);
    object->Object("Commands", &Settings::Commands, CommandsObject);
    return object;
}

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
            raw->SetItemType(zemsettings::ZEMXML2ItemTypeConstants(MemberTable::Long(value)));
        });
    object->Text("Path", &Item::Path);
    object->Text("PathName", &Item::PathName);
    object->Call("Rename", 1, Void([raw](const QVariantList &arguments) {
                     raw->Rename(MemberTable::Text(arguments[0]));
                 }));
    object->Call("Copy", 1, Void([raw](const QVariantList &arguments) {
                     raw->Copy(PartArgument<Item>(arguments[0]).get());
                 }));
    return object;
}

DispatchPtr NodeObject(std::shared_ptr<zemsettings::Node> node);

// The members that Nodes and Items share; Add, AddObject and Copy differ only in their kind.
template <typename List, typename Member>
DispatchPtr TreeListObject(std::shared_ptr<List> list,
                           DispatchPtr (*makeMember)(std::shared_ptr<Member>))
{
    auto object = Make(std::move(list));
    List *raw = object->Raw();
    AddListMembers(*object, makeMember);
    object->Call("Add", 1, [raw, makeMember](const QVariantList &arguments) {
        return PartObject<List>::Value(raw->Add(MemberTable::Text(arguments[0])), makeMember);
    });
    object->Call("AddObject", 1, Void([raw](const QVariantList &arguments) {
                     raw->AddObject(PartArgument<Member>(arguments[0]));
                 }));
    object->Call("Copy", 1, Void([raw](const QVariantList &arguments) {
                     raw->Copy(PartArgument<List>(arguments[0]).get());
                 }));
    return object;
}

DispatchPtr ItemsObject(std::shared_ptr<zemsettings::Items> items)
{
    return TreeListObject(std::move(items), ItemObject);
}

DispatchPtr NodesObject(std::shared_ptr<zemsettings::Nodes> nodes)
{
    return TreeListObject(std::move(nodes), NodeObject);
}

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
    object->Call("RemoveItem", 1, Void([raw](const QVariantList &arguments) {
                     raw->RemoveItem(MemberTable::Text(arguments[0]));
                 }));
    return object;
}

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

DispatchPtr ServersObject(std::shared_ptr<zemsettings::Servers> servers)
{
    auto object = Make(std::move(servers));
    zemsettings::Servers *list = object->Raw();
    object->Flag("Expanded", &zemsettings::Servers::Expanded, &zemsettings::Servers::SetExpanded);
    AddListMembers(*object, ServerObject);
    object->Call("Add", 1, [list](const QVariantList &arguments) {
        return PartObject<zemsettings::Servers>::Value(list->Add(MemberTable::Text(arguments[0])),
                                                       ServerObject);
    });
    return object;
}

DispatchPtr HotStandbysObject(std::shared_ptr<zemsettings::HotStandbys> hotStandbys)
{
    using zemsettings::HotStandbys;
    auto object = Make(std::move(hotStandbys));
    object->Flag("Expanded", &HotStandbys::Expanded, &HotStandbys::SetExpanded);
    return object;
}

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
    object->Call("CountDatabase", 0,
                 [raw](const QVariantList &) { return QVariant(raw->CountDatabase()); });
    object->Call("Clear", 0, Void([raw](const QVariantList &) { raw->Clear(); }));
    return object;
}

DispatchPtr DocumentObject(Application &application)
{
    using zemsettings::Document;
    Application *app = &application;
    Document *document = application.Document();
    auto object = Make(std::shared_ptr<Document>(document, [](Document *) {}));
    object->Text("Filename", &Document::Filename, &Document::SetFilename);
    object->Long("ConfigID", &Document::ConfigID);
    object->Object("Configuration", &Document::Configuration, ConfigurationObject);
    const auto name = [](const QVariantList &arguments) {
        return arguments.isEmpty() ? QString() : MemberTable::Text(arguments[0]);
    };
    object->Call(
        "Load", 1,
        [app, name](const QVariantList &arguments) {
            const QString filename = name(arguments);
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
    object->Call("Clear", 0, Void([document](const QVariantList &) { document->Clear(); }));
    return object;
}

std::shared_ptr<zemsettings::Database> DatabaseOf(const DispatchPtr &object)
{
    return PartOf<zemsettings::Database>(object);
}

} // namespace zemclient
