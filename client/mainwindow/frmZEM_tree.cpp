// The tree of folders, servers and hot standby systems, and its copy in the folder combo.

#include "client/mainwindow/frmZEM.h"

#include "assets/Resource.h"
#include "client/app/Application.h"
#include "client/mainwindow/frmZEM_p.h"
#include "client/mainwindow/modTreeViewUtil.h"
#include "common/modDBName.h"
#include "commands/MenuBar.h"
#include "objects/configuration/HotStandby.h"
#include "objects/session/Database.h"
#include "platform/controls/ListView.h"
#include "settings/Configuration.h"
#include "settings/Database.h"
#include "settings/Databases.h"
#include "settings/HotStandbys.h"
#include "settings/Node.h"
#include "settings/Nodes.h"
#include "settings/Server.h"
#include "settings/Servers.h"
#include "settings/Settings.h"
#include "settings/Tree.h"

#include <QComboBox>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTreeWidget>

namespace zemclient {

namespace {

const QString ServersText = QStringLiteral("Servers");
const QString HotStandbysText = QStringLiteral("Hot-Standbys");
const QString AllText = QStringLiteral("All");
constexpr int ImageFolder = 15;
constexpr int ImageFolderOpen = 16;
constexpr int ImageServers = 17;
constexpr int ImageServer = 18;
constexpr int ImageHotStandbys = 19;
constexpr int ImageAll = 20;
// The combo entry's key takes Qt::UserRole itself, so the depth needs a role of its own.
constexpr int IndentRole = Qt::UserRole + 1;
constexpr int ComboIndentPixels = 12;

// The combo's entries are indented by their depth in the tree.
class IndentDelegate final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Only the left edge moves and the right one stays, so an entry of depth 2 starts 24 pixels
    // further in and has that much less width.
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        QStyleOptionViewItem shifted = option;
        shifted.rect.setLeft(option.rect.left() + index.data(IndentRole).toInt() * ComboIndentPixels);
        QStyledItemDelegate::paint(painter, shifted, index);
    }
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // Adds the same indent that paint takes away, so deep entries ask for enough width to show
        // their text.
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.rwidth() += index.data(IndentRole).toInt() * ComboIndentPixels;
        return size;
    }
};

// The key under Qt::UserRole identifies the node in later lookups. The node has no parent yet and
// belongs to the caller until it is added to the tree.
QTreeWidgetItem *NewNode(const QString &key, const QString &text, const QIcon &icon)
{
    auto *node = new QTreeWidgetItem(QStringList{text});
    node->setData(0, Qt::UserRole, key);
    node->setIcon(0, icon);
    return node;
}

} // namespace

// With a null parent the node comes back unattached and the caller must add it, as TreeBuild does
// for the root.
QTreeWidgetItem *frmZEM::TreeNewFolderNode(QTreeWidgetItem *parent, const QString &key,
                                           const QString &text)
{
    QIcon icon(m_resource->InstanceImageListIcon(1, ImageFolder));
    // The pixmap for the selected mode makes the folder look open while it is the selected node,
    // with no code needed at a change of selection.
    icon.addPixmap(m_resource->InstanceImageListIcon(1, ImageFolderOpen), QIcon::Selected);
    auto *node = NewNode(key, text, icon);
    if (parent)
        parent->addChild(node);
    return node;
}

// Rebuilds the whole tree from the configuration, then restores the saved node and list item by
// running the same click handlers as a user's click. Items held from before the call are no longer
// valid afterwards.
void frmZEM::TreeBuild()
{
    // Stays set through the selection and the clicks below; both ways out of the method have to
    // clear it.
    m_treeBuilding = true;
    m_tvwFolders->clear();
    // clear has just deleted the items these pointers referred to, so they are dropped before
    // anything below can use them.
    m_nodeShown = nullptr;
    m_treePressNode = nullptr;
    m_dropHighlight = nullptr;
    m_cmdObject.SetNode(nullptr);
    m_cmdObject.SetItem(nullptr);
    auto configuration = m_application.Configuration();
    // With no configuration the tree and the combo both stay empty.
    if (!configuration) {
        m_cmbFolders->clear();
        m_treeBuilding = false;
        return;
    }
    auto root = configuration->Tree()->Node();
    auto *rootNode = TreeNewFolderNode(nullptr, QStringLiteral("/*"), root->Name());
    m_tvwFolders->addTopLevelItem(rootNode);
    auto *servers = NewNode(QStringLiteral("SER"), ServersText,
                            m_resource->InstanceImageListIcon(1, ImageServers));
    m_tvwFolders->addTopLevelItem(servers);
    auto *hotStandbys = NewNode(QStringLiteral("HSS"), HotStandbysText,
                                m_resource->InstanceImageListIcon(1, ImageHotStandbys));
    m_tvwFolders->addTopLevelItem(hotStandbys);
    m_tvwFolders->addTopLevelItem(
        NewNode(QStringLiteral("ALL"), AllText, m_resource->InstanceImageListIcon(1, ImageAll)));
    // The helpers find their parent nodes by key in the tree, so the top-level nodes must have
    // been added before they run.
    TreeAddServers();
    TreeAddHotStandbys();
    TreeAddFolders(rootNode, root, true);
    // Expansion is kept by the tree widget, so it is set once the nodes are in the tree.
    rootNode->setExpanded(true);
    servers->setExpanded(configuration->Servers()->Expanded());
    hotStandbys->setExpanded(configuration->HotStandbys()->Expanded());

    auto settings = CurrentSettings();
    QTreeWidgetItem *selected =
        settings ? modTreeViewUtil::FindNode(m_tvwFolders, settings->SelectedNodeName()) : nullptr;
    // The combo copies the nodes as they stand, so it is filled after the last of them has been
    // added.
    Tree2Combo();
    // A new document starts on All, whatever node its settings name.
    if (m_application.DocMode() == zemguiDocModeNew) {
        selected = modTreeViewUtil::FindNode(m_tvwFolders, QStringLiteral("ALL"));
        selected->setExpanded(true);
    }
    // Covers a first start as well as a saved folder that is no longer there.
    if (!selected)
        selected = rootNode;
    m_tvwFolders->setCurrentItem(selected);
    m_tvwFolders->scrollToItem(selected);
    // Called directly, so that the node's list is shown before the saved item is looked up in it.
    NodeClick(selected);

    const QString itemKey = settings ? settings->SelectedItemName() : QString();
    // Read after the click, since the kind of list depends on the node just shown: 1 means
    // servers, anything else instances.
    platform::controls::ListView *list =
        m_cmdObject.NodeListType() == 1 ? m_lvwServers : m_lvwDatabases;
    if (list->ListItems().Count() > 0 && !itemKey.isEmpty()) {
        platform::controls::ListItem *item = list->ListItems().Find(itemKey);
        // A start that connected one instance names it by its instance name.
        if (!item && list == m_lvwDatabases)
            item = list->ListItems().Find(zemcommon::modDBName::DatabaseItemKey(itemKey));
        // A saved item that the list doesn't hold is passed over, and the node stays shown with no
        // item restored.
        if (item) {
            list->SetSelectedItem(item);
            item->EnsureVisible();
            if (list == m_lvwServers)
                ServerListItemClick(item);
            else
                DatabaseListItemClick(item);
        }
    }
    m_treeBuilding = false;
}

// Adds a node for each server without looking for an existing one, so it relies on the tree having
// been cleared just before.
void frmZEM::TreeAddServers()
{
    QTreeWidgetItem *parent = modTreeViewUtil::FindNode(m_tvwFolders, QStringLiteral("SER"));
    auto servers = m_application.Servers();
    if (!parent || !servers)
        return;
    const QIcon icon(m_resource->InstanceImageListIcon(1, ImageServer));
    // The settings collections count from 1, here and in the loops below.
    for (qint32 i = 1; i <= servers->Count(); ++i) {
        auto server = servers->Item(i);
        // The name goes into the key in upper case and into the text as written: Alpha gets the
        // key SRVALPHA. TreeSetServer builds the key the same way to find the node again.
        auto *node = NewNode(QStringLiteral("SRV") + server->Name().toUpper(), server->Name(), icon);
        node->setData(0, frmZEMPrivate::ServerTagRole, server->AutoSync() ? 1 : 0);
        parent->addChild(node);
    }
}

void frmZEM::TreeAddHotStandbys()
{
    QTreeWidgetItem *parent = modTreeViewUtil::FindNode(m_tvwFolders, QStringLiteral("HSS"));
    auto servers = m_application.Servers();
    if (!parent || !servers)
        return;
    for (qint32 s = 1; s <= servers->Count(); ++s) {
        auto databases = servers->Item(s)->Databases();
        // The test of databases inside the condition skips a server that has no list of instances.
        for (qint32 d = 1; databases && d <= databases->Count(); ++d) {
            auto entry = databases->Item(d);
            const QString key = modTreeViewUtil::HotStandbyKey(entry->Name());
            // Takes entries of node type 1 and one node for each key: a second entry with the same
            // key is skipped, so the first one found gives the text and the icon.
            if (entry->HSSNodeType() != 1 || modTreeViewUtil::FindNode(m_tvwFolders, key))
                continue;
            // Drawn as not connected, because the build goes by the settings and asks no session
            // for its state.
            const QIcon icon(m_resource->InstanceIcon(1, entry->InstanceType(),
                                                      zemassets::zemResBMPInstStateNotConnected,
                                                      false, true));
            parent->addChild(NewNode(key, entry->Name(), icon));
        }
    }
}

// Adds the folders below a node, depth first. A node without subfolders ends the recursion, and
// with restore false the expanded states are left alone.
void frmZEM::TreeAddFolders(QTreeWidgetItem *parent,
                            const std::shared_ptr<zemsettings::Node> &node, bool restore)
{
    if (!parent || !node || !node->HasNodes())
        return;
    auto nodes = node->Nodes();
    for (qint32 i = 1; i <= nodes->Count(); ++i) {
        auto child = nodes->Item(i);
        // The parent is looked up by the child's own path; the node passed in is the fallback when
        // the tree has no such key.
        QTreeWidgetItem *under = modTreeViewUtil::FindNode(m_tvwFolders, child->Path());
        if (!under)
            under = parent;
        // Must be in the tree before the recursion, since the folders below look for their parent
        // by this key.
        auto *item = TreeNewFolderNode(under, child->PathName(), child->Name());
        TreeAddFolders(item, child, restore);
        // Set after the recursion, when the folder has its children.
        if (restore)
            item->setExpanded(child->Expanded());
    }
}

// Fills the combo depth first, so each entry comes right after its parent or an earlier sibling's
// subtree. Called again after a change to the tree, it starts from an empty combo.
void frmZEM::Tree2Combo()
{
    m_cmbFolders->clear();
    // The combo is refilled many times but needs one delegate; the cast recognises the one already
    // installed, which the combo owns as its parent.
    if (!dynamic_cast<IndentDelegate *>(m_cmbFolders->itemDelegate()))
        m_cmbFolders->setItemDelegate(new IndentDelegate(m_cmbFolders));
    // A std::function, because the lambda calls itself by name for the children.
    std::function<void(QTreeWidgetItem *, int)> add = [&](QTreeWidgetItem *node, int indent) {
        m_cmbFolders->addItem(node->icon(0), node->text(0), NodeKeyOf(node));
        // The entry just added is the last one, hence count less one.
        m_cmbFolders->setItemData(m_cmbFolders->count() - 1, indent, IndentRole);
        for (int child = 0; child < node->childCount(); ++child)
            add(node->child(child), indent + 1);
    };
    for (int top = 0; top < m_tvwFolders->topLevelItemCount(); ++top)
        add(m_tvwFolders->topLevelItem(top), 0);
    if (QTreeWidgetItem *current = m_tvwFolders->currentItem()) {
        // Searches the keys stored with the entries; -1 means that the current node has no entry,
        // and the combo's choice is then left alone.
        const int index = m_cmbFolders->findData(NodeKeyOf(current));
        if (index >= 0)
            m_cmbFolders->setCurrentIndex(index);
    }
}

// The counterpart of TreeBuild: stores the selected node, the selected item and the expanded
// states it restores. After the clean-up it writes nothing, so the values stored earlier stand.
void frmZEM::TreeSaveState()
{
    auto settings = CurrentSettings();
    auto configuration = m_application.Configuration();
    if (!settings || !configuration || m_cleanedUp)
        return;
    settings->SetSelectedNodeName(m_cmdObject.Node() ? m_cmdObject.NodeKey() : QString());
    // An empty name is stored when no item is selected, and TreeBuild then skips the search for
    // one.
    settings->SetSelectedItemName(m_cmdObject.Item() ? m_cmdObject.ItemKey() : QString());
    if (QTreeWidgetItem *servers = modTreeViewUtil::FindNode(m_tvwFolders, QStringLiteral("SER")))
        configuration->Servers()->SetExpanded(servers->isExpanded());
    if (QTreeWidgetItem *hss = modTreeViewUtil::FindNode(m_tvwFolders, QStringLiteral("HSS")))
        configuration->HotStandbys()->SetExpanded(hss->isExpanded());
    TreeSaveExpanded(configuration->Tree()->Node());
}

// Walks the folders of the settings as TreeAddFolders does and finds each one's tree item by the
// same key.
void frmZEM::TreeSaveExpanded(const std::shared_ptr<zemsettings::Node> &node)
{
    if (!node || !node->HasNodes())
        return;
    auto nodes = node->Nodes();
    for (qint32 i = 1; i <= nodes->Count(); ++i) {
        auto child = nodes->Item(i);
        // A folder with no item in the tree keeps its stored state. One without children is stored
        // as collapsed, whatever the tree reports.
        if (QTreeWidgetItem *item = modTreeViewUtil::FindNode(m_tvwFolders, child->PathName()))
            child->SetExpanded(item->childCount() > 0 && item->isExpanded());
        TreeSaveExpanded(child);
    }
}

// Brings the tag set by TreeAddServers up to date after a change of AutoSync, without a rebuild
// that would lose the selection. A server that has no node is passed over.
void frmZEM::TreeSetServer(zemsettings::Server *oXmlServer)
{
    if (!oXmlServer)
        return;
    if (QTreeWidgetItem *node = modTreeViewUtil::FindNode(
            m_tvwFolders, QStringLiteral("SRV") + oXmlServer->Name().toUpper()))
        node->setData(0, frmZEMPrivate::ServerTagRole, oXmlServer->AutoSync() ? 1 : 0);
}

// Adds the node of a hot standby system that became known through the entry's library object; with
// no such object there is nothing to ask, and tree and combo stay as they are.
void frmZEM::TreeAddHotStandby(zemsettings::Database *oXmlDB)
{
    auto database = m_cmdObject.GetLibDB(oXmlDB);
    if (!database)
        return;
    auto hotStandby = database->HotStandby();
    QTreeWidgetItem *parent = modTreeViewUtil::FindNode(m_tvwFolders, QStringLiteral("HSS"));
    if (hotStandby && parent) {
        // Keyed by the official entry, as the tree build and the redraw of the entry find it;
        // the system's own name lacks the port that the entry name carries.
        const QString name = hotStandby->Name();
        const QString key = QStringLiteral("HS") + oXmlDB->Name().toUpper();
        // An existing node is kept with its text and icon, so repeated calls for one entry add no
        // second node.
        if (!modTreeViewUtil::FindNode(m_tvwFolders, key)) {
            const QIcon icon(m_resource->InstanceIcon(1, oXmlDB->InstanceType(),
                                                      zemassets::zemResBMPInstStateNotConnected,
                                                      false, true));
            parent->addChild(NewNode(key, name, icon));
        }
    }
    // The combo is a copy and doesn't follow the tree by itself, so it is refilled to show the new
    // node.
    Tree2Combo();
}

} // namespace zemclient
