// The server and instance lists: their columns, their fill for the node shown, the automatic
// connections and the current instance.

#include "client/mainwindow/frmZEM.h"

#include "assets/Resource.h"
#include "client/app/Application.h"
#include "common/clsHourglass.h"
#include "common/modDBName.h"
#include "common/modListViewUtil.h"
#include "client/mainwindow/DBListView.h"
#include "client/mainwindow/clsListviewConfig.h"
#include "client/mainwindow/frmZEM_p.h"
#include "client/mainwindow/modDBColumns.h"
#include "client/mainwindow/modTreeViewUtil.h"
#include "objects/configuration/HotStandby.h"
#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "objects/session/State.h"
#include "platform/controls/ImageList.h"
#include "platform/controls/ListView.h"
#include "settings/Configuration.h"
#include "settings/Database.h"
#include "settings/Databases.h"
#include "settings/Item.h"
#include "settings/Items.h"
#include "settings/Node.h"
#include "settings/Server.h"
#include "settings/Servers.h"
#include "settings/Settings.h"
#include "settings/Tree.h"
#include "views/core/modZEMError.h"

#include <QHeaderView>
#include <QTreeWidget>

namespace zemclient {

namespace {

// Fills the server list or the instance list for the tree node held in m_cmdObject, and keeps
// their columns and view styles in the settings. NodeFillLists is the centre: it drops the current
// item, fills by node type, connects the listed instances where the node asks for it, then chooses
// the row the commands act on. Rows are found again by key, "SRV" plus the upper-case server name
// or "DB" plus the instance name, because row pointers do not outlive a refill. Connecting and
// refreshing wait for replies during which the window may close, so m_cleanedUp is tested again
// after them.
const QString ErrorTitle = QStringLiteral("Error");
constexpr int BarStyle = 2;
constexpr int ServerImage16 = 137;

void ApplyViewStyle(platform::controls::ListView *list, qint32 style)
{
    list->SetView(style);
}

} // namespace

// The configuration object is bound to the list by Init before SetConfig hands it the stored
// columns. Without settings the list keeps the view style and columns it already has.
void frmZEM::ServerListInit()
{
    m_lvwServers->SetSmallIcons(m_resource->ImageList16());
    m_lvwServers->SetAllowColumnReorder(true);
    m_serverListConfig = std::make_unique<clsListviewConfig>();
    m_serverListConfig->Init(m_lvwServers);
    if (auto settings = CurrentSettings()) {
        ApplyViewStyle(m_lvwServers, settings->ServerListView());
        m_serverListConfig->SetConfig(settings->ServerListColVisible(),
                                      settings->ServerListColPosition(),
                                      settings->ServerListColWidth(), settings->ServerListColSort());
    }
}

void frmZEM::DBListInit()
{
    m_lvwDatabases->SetSmallIcons(m_resource->Instances(1));
    m_lvwDatabases->SetAllowColumnReorder(true);
    m_lvwDatabases->SetFullRowSelect(true);
    auto settings = CurrentSettings();
    // Without settings the list gets style 3, the same one ListSetView derives from key 25, and
    // empty column strings.
    ApplyViewStyle(m_lvwDatabases, settings ? settings->DBListView() : 3);
    modDBColumns::SetColumnConfig(m_lvwDatabases, settings ? settings->DBListColVisible() : QString(),
                                  settings ? settings->DBListColPosition() : QString(),
                                  settings ? settings->DBListColWidth() : QString(),
                                  settings ? settings->DBListColSort() : QString());
    // Set when no widths are stored. NodeFillLists then fits the columns to their contents after a
    // fill; widths that were stored are left as they are.
    m_fitNameColumn = !settings || settings->DBListColWidth().isEmpty();
    // Hooked once: a second call keeps the existing hook. The hook has to exist before
    // DBListSetBars, which does nothing without it.
    if (!m_dbListView)
        m_dbListView = DBListView::Hook(m_lvwDatabases);
    DBListSetBars();
}

// Null means both lists. A list that already has its large pictures is passed over, so the call
// may be repeated freely.
void frmZEM::ListsSetLargeIcons(platform::controls::ListView *only)
{
    // Drawn when first needed, a list shown in the icon style, or once the first window has
    // painted: the large pictures show in the icon style only.
    if (!m_lvwServers->Icons() && (!only || only == m_lvwServers))
        m_lvwServers->SetIcons(m_resource->ImageList32());
    if (!m_lvwDatabases->Icons() && (!only || only == m_lvwDatabases))
        m_lvwDatabases->SetIcons(m_resource->Instances(0));
}

// Ties bar slots 0, 1 and 2 to the data, log and sessions columns. The column indexes are looked
// up at each call instead of being kept.
void frmZEM::DBListSetBars()
{
    if (!m_dbListView)
        return;
    m_dbListView->SetBarColumn(0, modDBColumns::GetSubItemIndex(modDBColumns::colData), BarStyle);
    m_dbListView->SetBarColumn(1, modDBColumns::GetSubItemIndex(modDBColumns::colLog), BarStyle);
    m_dbListView->SetBarColumn(2, modDBColumns::GetSubItemIndex(modDBColumns::colSessions), BarStyle);
}

void frmZEM::ListsUnhook()
{
    if (m_dbListView)
        m_dbListView->Unhook();
    // With the pointer cleared, DBListSetBars becomes a no-op and a later DBListInit would hook
    // the list afresh.
    m_dbListView = nullptr;
}

void frmZEM::ListsSaveConfig()
{
    auto settings = CurrentSettings();
    // Once m_cleanedUp is set nothing more is written, so the columns have to be saved before the
    // window is cleaned up.
    if (!settings || m_cleanedUp)
        return;
    QString visible, position, width, sort;
    modDBColumns::GetColumnConfig(m_lvwDatabases, visible, position, width, sort);
    settings->SetDBListColVisible(visible);
    settings->SetDBListColPosition(position);
    settings->SetDBListColWidth(width);
    settings->SetDBListColSort(sort);
    if (m_serverListConfig) {
        // The same four strings are used again here, so the instance list's values must already be
        // in the settings before this call overwrites them.
        m_serverListConfig->GetConfig(visible, position, width, sort);
        settings->SetServerListColVisible(visible);
        settings->SetServerListColPosition(position);
        settings->SetServerListColWidth(width);
        settings->SetServerListColSort(sort);
    }
}

// Changes the style of the list that belongs to the current node, the server list for type 3 and
// the instance list otherwise, and remembers it for that list alone. Without a node, or with a key
// outside 22 to 25, nothing changes.
void frmZEM::ListSetView(qint32 key)
{
    if (!m_cmdObject.Node() || key < 22 || key > 25)
        return;
    // Keys 22 to 25 map onto styles 0 to 3: key 24, for instance, gives style 2.
    const qint32 style = key - 22;
    if (style == platform::controls::lvwIcon)
        ListsSetLargeIcons(m_cmdObject.NodeType() == 3 ? m_lvwServers : m_lvwDatabases);
    auto settings = CurrentSettings();
    if (m_cmdObject.NodeType() == 3) {
        ApplyViewStyle(m_lvwServers, style);
        if (settings)
            settings->SetServerListView(style);
    } else {
        ApplyViewStyle(m_lvwDatabases, style);
        if (settings)
            settings->SetDBListView(style);
    }
    MarkViewStyle();
}


// The two lists take turns: one is made visible and the other hidden in the same call. The large
// pictures are set before a list in icon style appears.
void frmZEM::DBListShow(bool servers)
{
    platform::controls::ListView *shown = servers ? m_lvwServers : m_lvwDatabases;
    if (shown->View() == platform::controls::lvwIcon)
        ListsSetLargeIcons(shown);
    m_lvwServers->setVisible(servers);
    m_lvwDatabases->setVisible(!servers);
}

// A refresh is a complete refill: the selection is dropped and chosen anew, and a node set to
// connect automatically tries its unconnected instances again.
void frmZEM::FolderRefresh()
{
    NodeFillLists();
}

void frmZEM::NodeFillLists()
{
    // The selection and the command item are let go before the fill clears the rows; otherwise
    // m_cmdObject would go on pointing to a deleted row.
    DatabaseListItemClick(nullptr);
    m_cmdObject.SetItem(nullptr);
    auto configuration = m_application.Configuration();
    QTreeWidgetItem *node = m_cmdObject.Node();
    const QString key = m_cmdObject.NodeKey();
    bool autoConnect = false;
    // Type 3 shows the servers, 4 one server, 5 the hot standby systems, 6 the members of one
    // system, 7 the instances of all servers, and 1 and 2 a folder whose key is its path. A
    // missing node or configuration gives 0, which ends in the default branch with an empty list.
    switch (node && configuration ? m_cmdObject.NodeType() : 0) {
    case 3:
        ServerListFill();
        break;
    case 4: {
        // The key is "SRV" plus the server name, so mid(3) leaves the name: "SRVHOST1" becomes
        // "HOST1".
        auto server = configuration->Servers()->ItemByName(key.mid(3));
        if (!server) {
            m_lvwDatabases->ListItems().Clear();
            DBListShow(false);
            break;
        }
        // A tag of 1 marks a server still to be synchronised. It is set to 0 afterwards, so
        // showing the node again does not repeat the work. The synchronisation comes before the
        // fill so that the rows reflect its result.
        if (node->data(0, frmZEMPrivate::ServerTagRole).toInt() == 1 && server->AutoSync()) {
            ServerSync(server.get());
            node->setData(0, frmZEMPrivate::ServerTagRole, 0);
        }
        DBListFillServer(server.get());
        autoConnect = server->AutoConnect();
        break;
    }
    case 5:
        DBListFillHotStandbys();
        break;
    case 6:
        // Here the prefix is "HS", two characters, unlike the three of a server key.
        DBListFillHotStandby(configuration->GetDatabase(key.mid(2)).get());
        break;
    case 7:
        DBListFillAll();
        break;
    case 1:
    case 2: {
        auto folder = configuration->Tree()->GetNodeByPath(key);
        DBListFillFolder(folder);
        autoConnect = folder && folder->AutoConnect();
        break;
    }
    default:
        m_lvwDatabases->ListItems().Clear();
        DBListShow(false);
        break;
    }
    if (m_fitNameColumn && m_lvwDatabases->topLevelItemCount() > 0) {
        const int width = m_lvwDatabases->columnWidth(0);
        m_lvwDatabases->resizeColumnToContents(0);
        // The name column may grow but not shrink: at 120 wide with contents needing 90, it goes
        // back to 120.
        if (m_lvwDatabases->columnWidth(0) < width)
            m_lvwDatabases->setColumnWidth(0, width);
        // ... and every other column its caption.
        QHeaderView *header = m_lvwDatabases->header();
        for (int column = 1; column < header->count(); ++column)
            if (header->sectionSizeHint(column) > m_lvwDatabases->columnWidth(column))
                m_lvwDatabases->setColumnWidth(column, header->sectionSizeHint(column));
    }
    // While the tree is being built only the rows are filled. Selecting and connecting are left
    // out; NodeAutoConnect can do the connecting later.
    if (m_treeBuilding)
        return;
    if (m_cmdObject.NodeType() == 3) {
        ServerListItemClick(m_lvwServers->SelectedItem());
        return;
    }
    if (autoConnect) {
        zemcommon::Hourglass().Show();
        DBListConnectAll();
        zemcommon::Hourglass().Hide();
        // Closed while a logon waited: the lists are gone with the window.
        if (m_cleanedUp)
            return;
    }
    auto &items = m_lvwDatabases->ListItems();
    platform::controls::ListItem *connected = nullptr;
    // Among two or more rows the first connected instance is preferred to the row the list has
    // selected. With a single row there is nothing to choose, and the list's own selection
    // decides.
    if (items.Count() >= 2) {
        for (int index = 1; index <= items.Count() && !connected; ++index) {
            auto entry = EntryOfKey(items.Item(index).Key());
            if (entry && m_cmdObject.GetLibDB(entry.get()))
                connected = &items.Item(index);
        }
    }
    if (connected) {
        m_lvwDatabases->SetSelectedItem(connected);
        DatabaseSelect(EntryOfKey(connected->Key()));
    } else if (platform::controls::ListItem *selected = m_lvwDatabases->SelectedItem()) {
        // A selected row whose key lacks the "DB" prefix does not lead to a DatabaseSelect call.
        if (selected->Key().startsWith(QStringLiteral("DB")))
            DatabaseSelect(EntryOfKey(selected->Key()));
    } else {
        DatabaseSelect(nullptr);
    }
    // Read again here, as SetSelectedItem may have changed the selection above. The result may be
    // null, and the command item is then null too.
    platform::controls::ListItem *selected = m_lvwDatabases->SelectedItem();
    if (selected)
        selected->EnsureVisible();
    m_cmdObject.SetItem(selected);
}

void frmZEM::ServerListFill()
{
    m_lvwServers->ListItems().Clear();
    auto servers = m_application.Servers();
    // The settings collections count from 1, so the loop runs up to and including Count.
    for (qint32 i = 1; servers && i <= servers->Count(); ++i)
        ServerListAdd(*servers->Item(i));
    DBListShow(true);
}

// The key holds the name in upper case, the form DBListFollowRegistration searches for, while the
// row shows the name as it is written in the settings.
void frmZEM::ServerListAdd(const zemsettings::Server &server)
{
    const int icon = m_resource->Image16ID(ServerImage16);
    auto &item = m_lvwServers->ListItems().Add(QStringLiteral("SRV") + server.Name().toUpper(),
                                               server.Name());
    // The icon is a position counted from 1. A value outside 1 to Count leaves the row without a
    // picture.
    if (icon > 0 && icon <= m_resource->ImageList16()->Images().Count())
        item.SetSmallIcon(icon);
    item.SetSubItems(1, server.Comment());
    item.SetSubItems(2, server.OSString());
}

// Works in two passes: the first removes instances that are no longer registered from the folder
// itself, not just from the view; the second adds the rows. Without a folder the list is shown
// empty.
void frmZEM::DBListFillFolder(const std::shared_ptr<zemsettings::Node> &node)
{
    m_lvwDatabases->ListItems().Clear();
    DBListShow(false);
    auto configuration = m_application.Configuration();
    if (!node || !configuration)
        return;
    auto items = node->Items();
    // The position advances only when nothing was removed, since the next item moves into the gap.
    // With A, X, B and X unregistered, position 2 is looked at twice: first for X, then for B.
    for (qint32 position = 1; items && position <= items->Count();) {
        auto item = items->Item(position);
        if (item->ItemType() == 0 && !configuration->GetDatabase(item->Name()))
            items->RemoveByName(item->Name());
        else
            ++position;
    }
    platform::controls::ListView::RedrawLock lock(m_lvwDatabases);
    for (qint32 position = 1; items && position <= items->Count(); ++position) {
        auto item = items->Item(position);
        // Type 0 is an instance reference. Other items stay in the folder but get no row.
        if (item->ItemType() != 0)
            continue;
        if (auto entry = configuration->GetDatabase(item->Name()))
            DBListAdd(entry.get());
    }
}

// A null server is allowed and leaves the list empty.
void frmZEM::DBListFillServer(zemsettings::Server *oXmlServer)
{
    m_lvwDatabases->ListItems().Clear();
    DBListShow(false);
    auto databases = oXmlServer ? oXmlServer->Databases() : nullptr;
    platform::controls::ListView::RedrawLock lock(m_lvwDatabases);
    for (qint32 d = 1; databases && d <= databases->Count(); ++d)
        DBListAdd(databases->Item(d).get());
}

// The systems are taken from the children of the "HSS" tree node, by their text, so the tree must
// be up to date first. A child that names no registered instance gets no row.
void frmZEM::DBListFillHotStandbys()
{
    m_lvwDatabases->ListItems().Clear();
    DBListShow(false);
    auto configuration = m_application.Configuration();
    QTreeWidgetItem *parent = modTreeViewUtil::FindNode(m_tvwFolders, QStringLiteral("HSS"));
    for (int child = 0; configuration && parent && child < parent->childCount(); ++child)
        if (auto entry = configuration->GetDatabase(parent->child(child)->text(0)))
            DBListAdd(entry.get());
}

void frmZEM::DBListFillHotStandby(zemsettings::Database *oXmlDB)
{
    m_lvwDatabases->ListItems().Clear();
    DBListShow(false);
    DBListAddHotStandbyNodes(oXmlDB);
}

// Adds or updates member rows without clearing the list, which lets DBRefresh call it on a list
// already shown. It needs the system's database object from GetLibDB; without one no row is added.
void frmZEM::DBListAddHotStandbyNodes(zemsettings::Database *oXmlDB)
{
    auto configuration = m_application.Configuration();
    auto database = m_cmdObject.GetLibDB(oXmlDB);
    auto hotStandby = database ? database->HotStandby() : nullptr;
    for (qint32 n = 1; configuration && hotStandby && n <= hotStandby->NodeCount(); ++n) {
        const auto type = hotStandby->NodeType(n);
        // A member that is neither master nor standby gets no row.
        if (type != zemobjects::zemHSNTMaster && type != zemobjects::zemHSNTStandby)
            continue;
        auto nodeDatabase = hotStandby->NodeDatabase(n);
        if (!nodeDatabase)
            continue;
        // A member added since the system was connected is registered with it first.
        auto entry = configuration->GetDatabase(nodeDatabase->Name());
        if (!entry) {
            HotStandbyRegisterNodes(oXmlDB);
            entry = configuration->GetDatabase(nodeDatabase->Name());
        }
        // Looked up again after registering; a member still not registered then is skipped.
        if (entry)
            DBListAdd(entry.get());
    }
}

// Brings a newly registered instance into the list shown without a refill, so the selection
// survives. The server list gains at most a server row; the list of all instances, or that of the
// same server, gains an instance row; under other nodes nothing happens.
void frmZEM::DBListFollowRegistration(zemsettings::Database *oXmlDB)
{
    if (!oXmlDB || m_cleanedUp)
        return;
    const QString serverKey
        = QStringLiteral("SRV")
          + zemcommon::modDBName::MakeServerNameByPort(oXmlDB->ServerName(), oXmlDB->Port())
                .toUpper();
    auto servers = m_application.Servers();
    auto server = servers ? servers->ItemByName(serverKey.mid(3)) : nullptr;
    const qint32 nodeType = m_cmdObject.NodeType();
    if (nodeType == 3) {
        if (server && !m_lvwServers->ListItems().Find(serverKey))
            ServerListAdd(*server);
        return;
    }
    if (nodeType != 7 && !(nodeType == 4 && m_cmdObject.NodeKey().toUpper() == serverKey))
        return;
    const QString key = QStringLiteral("DB") + oXmlDB->Name();
    auto &items = m_lvwDatabases->ListItems();
    if (items.Find(key))
        return;
    // In the place the fill gives it: after the entry before it on its server.
    platform::controls::ListItem *before = nullptr;
    auto databases = server ? server->Databases() : nullptr;
    // Walks the server's instances up to the new one and remembers the last that has a row. If
    // none comes before it, the pointer stays null and DBListAdd appends the row.
    for (qint32 d = 1; databases && d <= databases->Count(); ++d) {
        auto entry = databases->Item(d);
        if (entry->Name().compare(oXmlDB->Name(), Qt::CaseInsensitive) == 0)
            break;
        if (auto *row = items.Find(QStringLiteral("DB") + entry->Name()))
            before = row;
    }
    // indexOfTopLevelItem counts from 0 and Insert from 1, and the new row goes behind the one
    // found: index 4 is the fifth row, so the new one becomes number 6. A sorted list is left to
    // its own order.
    if (before && !m_lvwDatabases->Sorted())
        items.Insert(m_lvwDatabases->indexOfTopLevelItem(before) + 2, key, oXmlDB->Name2());
    // Finds the row just inserted by its key and fills it, or adds one if none was inserted.
    DBListAdd(oXmlDB);
}

// Goes server by server and through each server's instances in settings order, the order
// DBListFollowRegistration keeps to when it inserts a row.
void frmZEM::DBListFillAll()
{
    m_lvwDatabases->ListItems().Clear();
    DBListShow(false);
    auto servers = m_application.Servers();
    platform::controls::ListView::RedrawLock lock(m_lvwDatabases);
    for (qint32 s = 1; servers && s <= servers->Count(); ++s) {
        auto databases = servers->Item(s)->Databases();
        for (qint32 d = 1; databases && d <= databases->Count(); ++d)
            DBListAdd(databases->Item(d).get());
    }
}

// Finds the row by key before adding one, so calling it twice for an instance updates the row and
// makes no duplicate.
void frmZEM::DBListAdd(zemsettings::Database *oXmlDB)
{
    if (!oXmlDB)
        return;
    const QString key = QStringLiteral("DB") + oXmlDB->Name();
    auto &items = m_lvwDatabases->ListItems();
    platform::controls::ListItem *item = items.Find(key);
    if (!item)
        item = &items.Add(key, oXmlDB->Name2());
    DatabaseSetItem(oXmlDB, oXmlDB->Name().isEmpty() ? nullptr : item);
}

// Logs on, one after the other, to the listed instances that have a stored password and no
// database object yet. An instance without a stored password is passed over.
void frmZEM::DBListConnectAll()
{
    auto &items = m_lvwDatabases->ListItems();
    // Connecting may refill nothing, but look the items up by key to stay safe.
    QStringList keys;
    for (int index = 1; index <= items.Count(); ++index)
        keys << items.Item(index).Key();
    // Busy like one connect, so that Stop cancels the session being opened and leaves the
    // instances not yet reached unconnected.
    const StopScope stop(*this);
    for (const QString &key : keys) {
        if (m_cleanedUp)
            return;
        auto entry = EntryOfKey(key);
        if (entry && !entry->Password().isEmpty() && !m_cmdObject.GetLibDB(entry.get())) {
            DatabaseLogon(entry.get());
            // Either flag ends the walk: after Stop the remaining instances are not tried, and
            // after a close there is no window to go on with.
            if (m_stopped || m_cleanedUp)
                break;
        }
    }
}

// Does only the connecting step of NodeFillLists, under the same folder and server settings. It
// works on the rows present, so the list must already be filled for the current node.
void frmZEM::NodeAutoConnect()
{
    auto configuration = m_application.Configuration();
    if (!configuration || !m_cmdObject.Node())
        return;
    bool autoConnect = false;
    const QString key = m_cmdObject.NodeKey();
    switch (m_cmdObject.NodeType()) {
    case 1:
    case 2:
        if (auto folder = configuration->Tree()->GetNodeByPath(key))
            autoConnect = folder->AutoConnect();
        break;
    case 4:
        if (auto server = configuration->Servers()->ItemByName(key.mid(3)))
            autoConnect = server->AutoConnect();
        break;
    default:
        break;
    }
    if (!autoConnect)
        return;
    zemcommon::Hourglass().Show();
    DBListConnectAll();
    zemcommon::Hourglass().Hide();
}

void frmZEM::DBListRefresh()
{
    auto &items = m_lvwDatabases->ListItems();
    // The keys are copied first because the list may change while a refresh waits; each entry is
    // then looked up anew and skipped if it is gone.
    QStringList keys;
    for (int index = 1; index <= items.Count(); ++index)
        keys << items.Item(index).Key();
    const StopScope stop(*this);
    for (const QString &key : keys) {
        // The window may close while a refresh waits for its reply; Stop ends the walk.
        if (m_cleanedUp || m_stopped)
            return;
        auto entry = EntryOfKey(key);
        if (!entry || !m_cmdObject.GetLibDB(entry.get()))
            continue;
        // The instance currently selected gets the full DatabaseRefresh, the other connected ones
        // only their state and row.
        if (m_cmdObject.XmlDB() && m_cmdObject.XmlDB()->Name() == entry->Name())
            DatabaseRefresh();
        else
            DBListItemRefreshState(entry.get());
    }
}

void frmZEM::DBListItemRefreshState(zemsettings::Database *oXmlDB)
{
    auto database = m_cmdObject.GetLibDB(oXmlDB);
    if (!database || m_stopped)
        return;
    const StopScope stop(*this);
    // Taken before the refresh, since RefreshSameInstanceOnChange needs the old state to tell
    // whether anything changed.
    const qint32 before = StateOf(oXmlDB);
    const bool refreshed = [&] {
        auto state = database->State();
        // A database without a state object counts as refreshed, so no error is shown for it.
        return !state || state->Refresh();
    }();
    // A window closed during the refresh has ended the session: that is no error to show.
    if (m_cleanedUp)
        return;
    if (!refreshed)
        zemviews::modZEMError::ShowInstanceError(*database, ErrorTitle);
    // The row is set after a failed refresh as well, so that it does not keep showing the earlier
    // state.
    DatabaseSetItem(oXmlDB);
    RefreshSameInstanceOnChange(oXmlDB, before);
}

void frmZEM::TreeFolderAddDB(zemsettings::Database *oXmlDB)
{
    if (!m_cmdObject.Node() || !oXmlDB)
        return;
    auto configuration = m_application.Configuration();
    // Only a type 2 folder records the instance, and only if it does not hold it already. Under
    // other nodes the instance gets a row but no folder entry.
    if (m_cmdObject.NodeType() == 2 && configuration) {
        if (auto folder = configuration->Tree()->GetNodeByPath(m_cmdObject.NodeKey());
            folder && !folder->Items()->Exists(oXmlDB->Name()))
            folder->Items()->Add(oXmlDB->Name());
    }
    DBListAdd(oXmlDB);
    // Comes after DBListAdd, so the row is there when the refreshed state is to be shown.
    DBListItemRefreshState(oXmlDB);
}

} // namespace zemclient
