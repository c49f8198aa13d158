// Servers and instances in the tree and lists: adding, selecting, deleting and dropping them,
// and the server properties.

#include "client/mainwindow/frmZEM.h"

#include "assets/Resource.h"
#include "client/app/Application.h"
#include "client/app/frmDrop.h"
#include "client/app/frmRegister.h"
#include "client/app/frmServerProperties.h"
#include "common/clsHourglass.h"
#include "common/modDBName.h"
#include "common/modMsgBox.h"
#include "client/mainwindow/frmZEM_p.h"
#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "platform/controls/ImageList.h"
#include "platform/controls/ListView.h"
#include "platform/win/MsgBox.h"
#include "settings/Configuration.h"
#include "settings/Database.h"
#include "settings/Databases.h"
#include "settings/Items.h"
#include "settings/Node.h"
#include "settings/Server.h"
#include "settings/Servers.h"
#include "settings/Tree.h"
#include "views/core/modZEMError.h"

#include <QTreeWidget>

namespace zemclient {

namespace {

const QString ServerDeletePrompt
    = QStringLiteral("Are you sure you want to delete the server '%1'?");
const QString ServerDeleteTitle = QStringLiteral("Confirm Server Delete");
const QString DeleteTitle = QStringLiteral("Confirm Delete");
const QString FolderDeletePrompt
    = QStringLiteral("Are you sure you want to delete '%1' from the current folder?");
const QString FileDeletePrompt
    = QStringLiteral("Are you sure you want to delete '%1' from the current configuration file?");
const QString SyncTitle = QStringLiteral("Confirm Remove 'Sync' Attribute");
const QString SyncPrompt = QStringLiteral(
    "The 'Sync' attribute for the server '%1' is set. Do you want to remove the 'Sync' attribute?");
const QString LastInstancePrompt
    = QStringLiteral("No more database instances left. Do you want to delete the server '%1' too?");
const QString ErrorTitle = QStringLiteral("Error");
constexpr int ImageServerNode = 18;
constexpr int ImageServer16 = 137;

// A key without a row is accepted and changes nothing, so callers need not know whether the row is
// listed.
void RemoveRow(platform::controls::ListView *list, const QString &key)
{
    if (platform::controls::ListItem *row = list->ListItems().Find(key))
        list->ListItems().Remove(row);
}

// Anything but Yes counts as a refusal.
bool Ask(const QString &prompt, const QString &title)
{
    return zemcommon::modMsgBox::MsgBoxBreak(
               prompt, platform::win::vbYesNo | platform::win::vbQuestion, title)
           == platform::win::vbYes;
}

// Upper case makes the key independent of how the name is written: "nodeb" gives "SRVNODEB". Node
// and row lookups for servers must go through the same form.
QString ServerKey(const QString &name)
{
    return QStringLiteral("SRV") + name.toUpper();
}

// What the add-instance dialog draws in the window.
class WindowRegister final : public RegisterTarget
{
public:
    // Not owned. It has to be set before the dialog runs, since the methods below use it
    // unchecked.
    frmZEM *window = nullptr;

    void ServerAdd(zemsettings::Server *server) override { window->ServerAdd(server); }
    void TreeSetServer(zemsettings::Server *server) override { window->TreeSetServer(server); }
    void Tree2Combo() override { window->Tree2Combo(); }
    void ServerSelect(zemsettings::Server *server) override { window->ServerSelect(server); }
};

} // namespace

// Adds the server's node to the tree and, while the server list has the focus type, its row. Each
// part is skipped when the key is already there, so a repeated call does no harm. A null or
// unnamed server is ignored.
void frmZEM::ServerAdd(zemsettings::Server *oXmlServer)
{
    if (!oXmlServer || oXmlServer->Name().isEmpty())
        return;
    const QString key = ServerKey(oXmlServer->Name());
    if (!FindTreeNode(key)) {
        auto *node = new QTreeWidgetItem(QStringList{oXmlServer->Name()});
        node->setData(0, Qt::UserRole, key);
        // 0 is the starting value; ServerProperties sets it to 1 when 'Sync' has been switched on.
        node->setData(0, frmZEMPrivate::ServerTagRole, 0);
        node->setIcon(0, m_resource->InstanceImageListIcon(1, ImageServerNode));
        QTreeWidgetItem *before = nullptr;
        auto servers = m_application.Servers();
        // Server indexes start at 1, so a server with index 3 goes behind the node of Item(2). The
        // first server has no predecessor and is appended under the "SER" node.
        if (servers && oXmlServer->Index() >= 2)
            before = FindTreeNode(ServerKey(servers->Item(oXmlServer->Index() - 1)->Name()));
        // The tree takes ownership in the first two branches. With neither a predecessor's parent
        // nor a "SER" node nobody owns the new node, so it is deleted.
        if (before && before->parent())
            before->parent()->insertChild(before->parent()->indexOfChild(before) + 1, node);
        else if (QTreeWidgetItem *root = FindTreeNode(QStringLiteral("SER")))
            root->addChild(node);
        else
            delete node;
    }
    if (m_cmdObject.FocusType() == 4 && !m_lvwServers->ListItems().Find(key)) {
        auto &row = m_lvwServers->ListItems().Add(key, oXmlServer->Name());
        const int icon = m_resource->Image16ID(ImageServer16);
        // Image indexes start at 1 as well; an index outside the list leaves the row without an
        // icon.
        if (icon > 0 && icon <= m_resource->ImageList16()->Images().Count())
            row.SetSmallIcon(icon);
    }
}

// Selects the server where the user is looking: in the server list for focus type 4, otherwise in
// the tree. Setting the current item is followed by a direct call of the click handler, which does
// the work of a user's click. An unknown server changes nothing.
void frmZEM::ServerSelect(zemsettings::Server *oXmlServer)
{
    if (!oXmlServer)
        return;
    const QString key = ServerKey(oXmlServer->Name());
    if (m_cmdObject.FocusType() == 4) {
        platform::controls::ListItem *row = m_lvwServers->ListItems().Find(key);
        if (!row)
            return;
        row->EnsureVisible();
        row->SetSelected(true);
        m_lvwServers->setCurrentItem(row);
        m_nodeShown = nullptr;
        ServerListItemClick(row);
        return;
    }
    QTreeWidgetItem *node = FindTreeNode(key);
    if (!node)
        return;
    m_tvwFolders->scrollToItem(node);
    m_tvwFolders->setCurrentItem(node);
    // Cleared first, so that NodeClick does not meet this node as the one already shown.
    m_nodeShown = nullptr;
    NodeClick(node);
}

// Removes the tree node of a hot standby system, if there is one. The window and the command
// context both hold raw pointers to tree nodes, so both are cleared before the node is deleted;
// they would dangle otherwise.
void frmZEM::RemoveHotStandbyNode(const QString &instanceName)
{
    QTreeWidgetItem *node = FindTreeNode(QStringLiteral("HS") + instanceName.toUpper());
    if (!node)
        return;
    if (m_nodeShown == node)
        m_nodeShown = nullptr;
    if (m_cmdObject.Node() == node)
        m_cmdObject.SetNode(nullptr);
    // Read before the deletion, as the node cannot be asked for its parent afterwards. Deleting a
    // QTreeWidgetItem also takes it out of its tree.
    QTreeWidgetItem *parent = node->parent();
    delete node;
    if (parent && parent->childCount() == 0)
        parent->setExpanded(false);
}

// Once the user agrees, the order is: selection, sessions and folder links, the server in the
// settings, then the display. The later steps work by name and key, not by the removed server.
void frmZEM::ServerDelete(const QString &sServerName)
{
    auto configuration = m_application.Configuration();
    if (!configuration || !Ask(ServerDeletePrompt.arg(sServerName), ServerDeleteTitle))
        return;
    // The selection and the rows go first, so nothing in the window still refers to the entries
    // that are taken apart below.
    m_cmdObject.SetItem(nullptr);
    m_lvwDatabases->ListItems().Clear();
    DatabaseSelect(nullptr);
    auto server = configuration->Servers()->ItemByName(sServerName);
    if (server) {
        auto databases = server->Databases();
        // The loop leaves the collection itself alone, so the count taken here stays right. Items
        // are numbered from 1.
        const qint32 count = databases->Count();
        for (qint32 i = 1; i <= count; ++i) {
            auto entry = databases->Item(i);
            // An entry that was not opened has no session object to close.
            if (entry->Object())
                entry->Object()->CleanUp();
            RemoveHotStandbyNode(entry->Name());
            configuration->Tree()->RemoveItem(entry->Name());
        }
    }
    // Done after the loop, which still needs the server's list of instances.
    configuration->Servers()->RemoveByName(sServerName);
    const QString key = ServerKey(sServerName);
    QTreeWidgetItem *node = FindTreeNode(key);
    const qint32 focus = m_cmdObject.FocusType();
    if (focus == 4) {
        RemoveRow(m_lvwServers, key);
        m_cmdObject.SetItem(nullptr);
        // After the removal the list may have another current row, which is then selected and
        // clicked so that the context follows it. When the last row has gone there is none.
        if (auto *selected
            = static_cast<platform::controls::ListItem *>(m_lvwServers->currentItem())) {
            selected->SetSelected(true);
            ServerListItemClick(selected);
        }
        delete node;
    } else if (node) {
        QTreeWidgetItem *parent = node->parent();
        if (m_nodeShown == node || m_cmdObject.Node() == node) {
            m_nodeShown = nullptr;
            m_cmdObject.SetNode(nullptr);
        }
        delete node;
        if (parent) {
            // The parent takes over as the node shown, and clicking it fills the lists afresh. It
            // is collapsed when it has lost its last child.
            m_tvwFolders->setCurrentItem(parent);
            m_nodeShown = nullptr;
            NodeClick(parent);
            if (parent->childCount() == 0)
                parent->setExpanded(false);
            m_tvwFolders->scrollToItem(parent);
        }
    }
    Tree2Combo();
}

// The display changes only when 'Sync' went from off to on in the dialog; the value from before is
// needed to tell. Switching it off, or leaving it on, returns early.
void frmZEM::ServerProperties(const QString &sServerName)
{
    auto servers = m_application.Servers();
    auto server = servers ? servers->ItemByName(sServerName) : nullptr;
    if (!server)
        return;
    const bool syncBefore = server->AutoSync();
    frmServerProperties::ShowProperties(sServerName, servers, this);
    if (syncBefore || !server->AutoSync() || !m_nodeShown)
        return;
    m_nodeShown->setData(0, frmZEMPrivate::ServerTagRole, 1);
    const qint32 focus = m_cmdObject.FocusType();
    if (focus == 1 || focus == 2) {
        // The pointer is kept in a local because m_nodeShown has to be empty before the same node
        // is clicked again.
        QTreeWidgetItem *node = m_nodeShown;
        m_nodeShown = nullptr;
        NodeClick(node);
    }
}

// Makes the selected list item the current entry. Types 1 and 2 are looked up by the name in their
// key, and a failed lookup selects nothing. Type 3 leaves the current entry as it is, and other
// types clear it.
void frmZEM::DBListSelect()
{
    const qint32 type = m_cmdObject.ItemType();
    if (!m_cmdObject.Item())
        return;
    if (type == 1 || type == 2) {
        auto configuration = m_application.Configuration();
        DatabaseSelect(configuration ? configuration->GetDatabase(
                           zemcommon::modDBName::KeyToName(m_cmdObject.ItemKey()))
                                     : nullptr);
    } else if (type != 3) {
        DatabaseSelect(nullptr);
    }
}

void frmZEM::DatabaseAdd()
{
    auto configuration = m_application.Configuration();
    if (!configuration)
        return;
    // The target can live on the stack because the dialog is modal: it has finished with the
    // target when ShowModal returns.
    WindowRegister target;
    target.window = this;
    zemcommon::Hourglass().Show();
    frmRegister::ShowModal(configuration, &target, this);
    zemcommon::Hourglass().Hide();
}

// What is deleted depends on the node shown. Types 1 and 2 are folders: the entry leaves that
// folder, while the settings entry and its session stay. Types 4 to 7 delete the entry from the
// configuration, close its session, and may go on to its server. Other types do nothing. A refused
// first question leaves everything unchanged.
void frmZEM::DatabaseDelete()
{
    auto configuration = m_application.Configuration();
    zemsettings::Database *entry = m_cmdObject.XmlDB();
    if (!configuration || !m_nodeShown || !entry)
        return;
    // Copied, since the name is still needed after the entry has been removed.
    const QString name = entry->Name();
    const QString nodeKey = NodeKeyOf(m_nodeShown);
    const qint32 nodeType = CmdObject::GetNodeType(nodeKey);
    if (nodeType == 1 || nodeType == 2) {
        if (!Ask(FolderDeletePrompt.arg(name), DeleteTitle))
            return;
        // Type 1 is the root folder, which the tree returns directly; type 2 is found by using the
        // node's key as its path.
        auto folder = nodeType == 1 ? configuration->Tree()->Node()
                                    : configuration->Tree()->GetNodeByPath(nodeKey);
        if (folder)
            folder->Items()->RemoveByName(name);
        m_cmdObject.SetItem(nullptr);
        RemoveRow(m_lvwDatabases, QStringLiteral("DB") + name);
        DatabaseSelect(nullptr);
    } else if (nodeType >= 4 && nodeType <= 7) {
        if (!Ask(FileDeletePrompt.arg(name), DeleteTitle))
            return;
        if (entry->Object())
            entry->Object()->CleanUp();
        if (m_cmdObject.FocusType() == 3) {
            m_cmdObject.SetItem(nullptr);
            RemoveRow(m_lvwDatabases, QStringLiteral("DB") + name);
        }
        if (FindTreeNode(QStringLiteral("HS") + name.toUpper())) {
            RemoveHotStandbyNode(name);
            Tree2Combo();
        }
        // Holds the entry to the end of this block, while the context lets go of it and the
        // configuration removes it.
        auto keep = m_cmdObject.XmlDBShared();
        DatabaseSelect(nullptr);
        configuration->Tree()->RemoveItem(name);
        configuration->RemoveDatabase(name);
        QString serverPart;
        QString instance;
        zemcommon::modDBName::SplitDBName(name, serverPart, instance);
        auto servers = configuration->Servers();
        // For "lonely:ONE" the server part is "lonely".
        if (auto server = servers->ItemByName(serverPart)) {
            // The entry has already been removed, so a count of 0 means it was the last instance.
            // While others remain, the question is about 'Sync'; a server without a name is not
            // offered for deletion.
            if (server->Databases()->Count() > 0 || server->Name().isEmpty()) {
                if (server->AutoSync() && Ask(SyncPrompt.arg(serverPart), SyncTitle))
                    server->SetAutoSync(false);
            } else if (Ask(LastInstancePrompt.arg(serverPart), DeleteTitle)) {
                // The key is built before RemoveByName, while the server can still be asked for
                // its name.
                const QString key = ServerKey(server->Name());
                servers->RemoveByName(serverPart);
                QTreeWidgetItem *node = FindTreeNode(key);
                // When the server's own node is the one shown, its parent has to take over before
                // the click. Otherwise the node can go without moving the selection, and deleting
                // a null node is harmless.
                if (node && nodeType == 4 && node == m_nodeShown) {
                    QTreeWidgetItem *parent = node->parent();
                    m_nodeShown = nullptr;
                    m_cmdObject.SetNode(nullptr);
                    delete node;
                    if (parent) {
                        m_tvwFolders->setCurrentItem(parent);
                        NodeClick(parent);
                        if (parent->childCount() == 0)
                            parent->setExpanded(false);
                        m_tvwFolders->scrollToItem(parent);
                    }
                } else {
                    delete node;
                }
                Tree2Combo();
            }
        }
    } else {
        return;
    }
    // Whichever row is current after the removal becomes the selection, so that the context
    // matches what the list shows.
    if (m_cmdObject.FocusType() == 3) {
        if (auto *selected
            = static_cast<platform::controls::ListItem *>(m_lvwDatabases->currentItem())) {
            selected->SetSelected(true);
            DatabaseListItemClick(selected);
        }
    }
}

// Drops the instance itself, then forgets its entry. Up to the drop nothing in the settings or the
// display has changed, so a cancelled dialog or a refused drop leaves both as they were.
void frmZEM::DatabaseDrop()
{
    auto configuration = m_application.Configuration();
    zemsettings::Database *entry = m_cmdObject.XmlDB();
    auto database = m_cmdObject.LibDB();
    if (!configuration || !m_nodeShown || !entry || !database)
        return;
    bool withFiles = true;
    if (!frmDrop::Drop(database.get(), withFiles, this))
        return;
    // The dialog reports whether the files go too, while Drop takes the opposite. With the box
    // unchecked withFiles is false, Drop gets true, and the command sent is "db_drop
    // WITHOUTFILES".
    if (!database->Drop(!withFiles)) {
        zemviews::modZEMError::ShowInstanceError(*database, ErrorTitle);
        return;
    }
    database->CleanUp();
    const QString name = entry->Name();
    // Keeps the entry alive while the context gives it up and the configuration removes it.
    auto keep = m_cmdObject.XmlDBShared();
    const QString nodeKey = NodeKeyOf(m_nodeShown);
    const qint32 nodeType = CmdObject::GetNodeType(nodeKey);
    if (nodeType == 2) {
        if (auto folder = configuration->Tree()->GetNodeByPath(nodeKey))
            folder->Items()->RemoveByName(name);
    } else if (nodeType == 4 || nodeType == 7) {
        configuration->Tree()->RemoveItem(name);
    } else {
        // Under other node types the entry stays in the configuration and is only passed on to
        // DatabaseSetItem.
        DatabaseSetItem(entry);
        return;
    }
    m_cmdObject.SetItem(nullptr);
    RemoveRow(m_lvwDatabases, QStringLiteral("DB") + name);
    DatabaseSelect(nullptr);
    // Comes last, when neither the list nor the context refers to the entry any more.
    configuration->RemoveDatabase(name);
}

} // namespace zemclient
