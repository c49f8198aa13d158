// The events of the main window's controls.

#include "client/mainwindow/frmZEM.h"

#include "assets/Resource.h"
#include "client/app/Application.h"
#include "common/clsHourglass.h"
#include "common/modListViewUtil.h"
#include "client/mainwindow/modCmdInit.h"
#include "client/mainwindow/modDBColumns.h"
#include "commands/CommandItem.h"
#include "commands/CommandList.h"
#include "commands/MenuBar.h"
#include "commands/Popup.h"
#include "objects/session/Database.h"
#include "objects/session/State.h"
#include "pages/Browser.h"
#include "pages/PageDefault.h"
#include "platform/controls/ImageList.h"
#include "platform/controls/ListView.h"
#include "platform/controls/TitleBar.h"
#include "platform/win/Keys.h"
#include "platform/win/Twips.h"
#include "settings/Configuration.h"
#include "settings/Database.h"
#include "settings/Databases.h"
#include "settings/Item.h"
#include "settings/Items.h"
#include "settings/Node.h"
#include "settings/Nodes.h"
#include "settings/Server.h"
#include "settings/Servers.h"
#include "settings/Tree.h"
#include "views/core/ZEMDocEventHandler.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QToolTip>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTreeWidget>

#include <memory>

namespace zemclient {

namespace {


// Turns signals, focus changes and key presses of the window's controls into a selection held in
// m_cmdObject, numbered calls to Command and popups at a position. ConnectEvents wires the
// signals, while eventFilter handles resizing, focus, tree tooltips and tree keys. Choosing a tree
// node or list entry first stores it in m_cmdObject and then calls UpdateCommands, so the commands
// are worked out from the new selection. m_nodeShown remembers the node whose contents the lists
// show and stops repeated fills. ActionBegin and ActionComplete bracket a running action and have
// to come in pairs.
constexpr int KeyEnter = 13;
constexpr int KeyEsc = 27;
constexpr int KeyDelete = 46;
constexpr int KeyF5 = 116;
constexpr int KeyApps = 93;

// Both Return keys become 13, so the handlers need one test for Enter. Letters pass unchanged
// because Qt::Key_A to Qt::Key_Z equal the character codes 'A' to 'Z': Qt::Key_D gives 68, which
// is 'D'. Any other key gives 0, which matches none of the constants above.
int VbKey(const QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return KeyEnter;
    case Qt::Key_Escape: return KeyEsc;
    case Qt::Key_Delete: return KeyDelete;
    case Qt::Key_F5: return KeyF5;
    case Qt::Key_Menu: return KeyApps;
    default: return event->key() >= Qt::Key_A && event->key() <= Qt::Key_Z ? event->key() : 0;
    }
}

// The list's mouse events give twips in the control; popups want pixels in its item area.
QPoint InItemArea(platform::controls::ListView *list, double x, double y)
{
    // Twips are converted first, since mapFrom works in pixels. The result is relative to the item
    // area, the same widget that ShowPopupAt then receives as its client.
    const QPoint inControl(platform::win::TwipsToPixelsX(x), platform::win::TwipsToPixelsY(y));
    return list->ItemArea()->mapFrom(list, inControl);
}

// HitTestPixels takes a point relative to the whole list, so the item-area point is mapped back
// first, undoing the mapping in InItemArea.
bool OnItem(platform::controls::ListView *list, const QPoint &inArea)
{
    return list->HitTestPixels(list->ItemArea()->mapTo(list, inArea)) != nullptr;
}

// Walks the whole tree, including children of collapsed nodes, and returns the first node with
// this key, or null. Callers check for null because a list or combo key need not have a node.
QTreeWidgetItem *FindNode(QTreeWidget *tree, const QString &key)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if (NodeKeyOf(*it) == key)
            return *it;
    return nullptr;
}

} // namespace

// The controls must exist before this runs, as their pointers are used at once. Call it once per
// window: a second call would connect every lambda again, and one click would then send its
// command twice.
void frmZEM::ConnectEvents()
{
    connect(m_cmlMain.get(), &zemcommands::CommandList::ItemClick, this,
            [this](zemcommands::CommandItem *item) { Command(item->Key()); });
    connect(m_cmlControl.get(), &zemcommands::CommandList::Changed, this,
            [this] { ToolbarsArrange(); });
    // A click on another node can raise both itemClicked and currentItemChanged. The second
    // NodeClick normally returns early because m_nodeShown already has that key.
    connect(m_tvwFolders, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *node) { NodeClick(node); });
    connect(m_tvwFolders, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *node) {
                // Keyboard moves arrive here with the focus in the tree. Without the focus test,
                // setCurrentItem calls made from the lists would already run NodeClick before
                // their own explicit call.
                if (node && m_tvwFolders->hasFocus())
                    NodeClick(node);
            });
    connect(m_tvwFolders, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem *node) {
        // The prefix test treats the shown node as lying in the collapsed branch when its key
        // begins with the collapsed node's key. The selection then moves up to the collapsed node,
        // so the lists don't go on showing a hidden node.
        if (m_nodeShown && NodeKeyOf(m_nodeShown).startsWith(NodeKeyOf(node)))
            NodeClick(node);
    });
    // QComboBox::activated comes only from the user, so the setCurrentIndex call in NodeClick
    // doesn't lead back here. It also fires when the same entry is picked again, hence the
    // comparison with the shown key.
    connect(m_cmbFolders, &QComboBox::activated, this, [this](int index) {
        const QString key = m_cmbFolders->itemData(index).toString();
        if (m_nodeShown && NodeKeyOf(m_nodeShown) == key)
            return;
        QTreeWidgetItem *node = FindNode(m_tvwFolders, key);
        if (!node)
            return;
        // Set before setCurrentItem, so that a NodeClick raised by the change of current item
        // finds the node already shown.
        m_nodeShown = node;
        m_tvwFolders->setCurrentItem(node);
        m_cmdObject.SetNode(node);
        NodeFillLists();
        UpdateCommands();
        m_mbr->Draw();
    });
    connect(m_lvwDatabases, &platform::controls::ListView::ItemClick, this,
            [this](platform::controls::ListItem *item) { DatabaseListItemClick(item); });
    connect(m_lvwServers, &platform::controls::ListView::ItemClick, this,
            [this](platform::controls::ListItem *item) { ServerListItemClick(item); });
    for (platform::controls::ListView *list : {m_lvwDatabases, m_lvwServers})
        connect(list, &platform::controls::ListView::ColumnClick, this,
                [list](platform::controls::ColumnHeader *column) {
                    zemcommon::modListViewUtil::SortByColumn(list, column->SubItemIndex());
                });
    // A double click on a server opens its node in the tree.
    auto serverPress = std::make_shared<QPoint>(-1, -1);
    // DblClick carries no position, so the last press of button 1 is kept in pixels for the hit
    // test. Both lambdas share the point through the shared_ptr, which keeps it alive as long as
    // either connection exists.
    connect(m_lvwServers, &platform::controls::ListView::MouseDown, this,
            [serverPress](int button, int, double x, double y) {
                if (button == 1)
                    *serverPress = QPoint(platform::win::TwipsToPixelsX(x),
                                          platform::win::TwipsToPixelsY(y));
            });
    connect(m_lvwServers, &platform::controls::ListView::DblClick, this, [this, serverPress] {
        if (m_busy)
            return;
        platform::controls::ListItem *item = m_lvwServers->HitTestPixels(*serverPress);
        if (!item)
            return;
        QTreeWidgetItem *node = FindNode(m_tvwFolders, item->Key());
        if (!node)
            return;
        // The focus moves last. While the tree lacks it, the currentItemChanged handler stays
        // quiet and the explicit NodeClick does the work.
        m_tvwFolders->setCurrentItem(node);
        NodeClick(node);
        m_tvwFolders->setFocus();
    });
    connect(m_lvwDatabases, &platform::controls::ListView::DblClick, this, [this] {
        // Without a database entry the double click does nothing. Otherwise it sends the same
        // command as F5 (21) if LibDB is set, or as Enter (97) if not.
        if (m_cmdObject.XmlDB())
            Command(m_cmdObject.LibDB() ? 21 : 97);
    });
    connect(m_lvwDatabases, &platform::controls::ListView::KeyDown, this,
            [this](int &keyCode, int shift) {
                if (m_busy) {
                    // keyCode is a reference, so the zero goes back to the list that raised the
                    // event.
                    keyCode = 0;
                    return;
                }
                DatabaseListKeyDown(keyCode, shift);
            });
    connect(m_lvwServers, &platform::controls::ListView::KeyDown, this,
            [this](int &keyCode, int shift) { ServerListKeyDown(keyCode, shift); });
    connect(m_lvwDatabases, &platform::controls::ListView::MouseUp, this,
            [this](int button, int, double x, double y) {
                if (button != 2)
                    return;
                // A hit on an entry opens popup 8 and empty space opens popup 7. The servers list
                // below opens a popup only on an entry.
                const QPoint at = InItemArea(m_lvwDatabases, x, y);
                ShowPopupAt(OnItem(m_lvwDatabases, at) ? 8 : 7, m_lvwDatabases->ItemArea(), at);
            });
    connect(m_lvwServers, &platform::controls::ListView::MouseUp, this,
            [this](int button, int, double x, double y) {
                const QPoint at = InItemArea(m_lvwServers, x, y);
                if (button == 2 && OnItem(m_lvwServers, at))
                    ShowPopupAt(6, m_lvwServers->ItemArea(), at);
            });
    m_tvwFolders->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_tvwFolders, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        // The position is already relative to the viewport, so it serves both itemAt and the
        // popup. Empty space gives a null node, and a result of 0 means no popup for that node.
        const qint32 popup = TreeGetPopupByNode(m_tvwFolders->itemAt(at));
        if (popup)
            ShowPopupAt(popup, m_tvwFolders->viewport(), at);
    });
    for (QWidget *widget : {static_cast<QWidget *>(m_cmbFolders), static_cast<QWidget *>(m_tvwFolders),
                            static_cast<QWidget *>(m_lvwDatabases), static_cast<QWidget *>(m_lvwServers)})
        widget->installEventFilter(this);
    m_tvwFolders->installEventFilter(this);
    // Tooltip events go to the viewport, not to the tree itself, so the viewport needs the filter
    // too.
    m_tvwFolders->viewport()->installEventFilter(this);

    connect(m_docEventHandler, &zemviews::ZEMDocEventHandler::ActionBegin, this,
            [this] { ActionBegin(); });
    connect(m_docEventHandler, &zemviews::ZEMDocEventHandler::ActionComplete, this,
            [this](bool refresh) { ActionComplete(refresh); });
    connect(m_wbr, &zempages::Browser::ActionBegin, this, [this] { ActionBegin(); });
    connect(m_wbr, &zempages::Browser::ActionComplete, this,
            [this](bool refresh) { ActionComplete(refresh); });
    connect(m_wbr, &zempages::Browser::Command, this, [this](qint32 key) { Command(key); });
    connect(m_wbr, &zempages::Browser::PageComplete, this,
            [this](zempages::Page *page) { BrowserPageComplete(page); });
    connect(m_tib, &platform::controls::TitleBar::Click, this, [this] { PageShow(1); });
}

// Only the tooltip branch consumes its event. Resize, focus and key events still reach the base
// class and then the control, so the tree's own key handling continues after TreeKeyDown.
bool frmZEM::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize) {
        if (watched == m_picMenu)
            MenuLayout();
        else if (watched == m_picOutput)
            OutputLayout();
        else if (watched == m_picListview) {
            // Both lists get the same full rectangle, so either one fills the pane when it is
            // visible.
            m_lvwServers->setGeometry(m_picListview->rect());
            m_lvwDatabases->setGeometry(m_picListview->rect());
        }
    } else if (event->type() == QEvent::FocusIn) {
        if (watched == m_cmbFolders)
            FocusSetType(1);
        else if (watched == m_tvwFolders)
            FocusSetType(2);
        else if (watched == m_lvwDatabases)
            FocusSetType(3);
        else if (watched == m_lvwServers)
            FocusSetType(4);
    } else if (event->type() == QEvent::ToolTip && watched == m_tvwFolders->viewport()) {
        // A caption cut at the pane's edge shows whole in a tooltip.
        auto *help = static_cast<QHelpEvent *>(event);
        QTreeWidgetItem *node = m_tvwFolders->itemAt(help->pos());
        const QRect cell = node ? m_tvwFolders->visualItemRect(node) : QRect();
        // Room ends at the cell's edge or the viewport's, whichever comes first. With a cell from
        // 40 to 300 in a viewport 200 wide, room is 160; a 16-pixel icon and 150 pixels of text
        // need 178, so the tooltip shows.
        const int room = qMin(cell.right(), m_tvwFolders->viewport()->width()) - cell.left();
        const int needed = node ? m_tvwFolders->iconSize().width() + 12
                                      + m_tvwFolders->fontMetrics().horizontalAdvance(node->text(0))
                                : 0;
        // The node test is needed even though needed is 0 without a node: an empty QRect has its
        // right edge at -1, so room is -1 and 0 > -1 would hold.
        if (node && needed > room)
            QToolTip::showText(help->globalPos(), node->text(0), m_tvwFolders->viewport(), cell);
        else
            QToolTip::hideText();
        return true;
    } else if (event->type() == QEvent::KeyPress && watched == m_tvwFolders) {
        auto *key = static_cast<QKeyEvent *>(event);
        TreeKeyDown(VbKey(key), platform::win::ShiftMaskFromQt(key->modifiers()));
    }
    return QMainWindow::eventFilter(watched, event);
}

bool frmZEM::event(QEvent *event)
{
    return QMainWindow::event(event);
}

// The focus type is stored on every call, but the commands are recalculated only when it differs
// from the last one announced. Going back to the same control therefore costs no update.
void frmZEM::FocusSetType(qint32 focusType)
{
    m_cmdObject.SetFocusType(focusType);
    if (focusType != m_focusTypeAnnounced) {
        m_focusTypeAnnounced = focusType;
        UpdateCommands();
    }
}

// Makes a node the shown one: stores it, selects its top-level ancestor in the combo box, fills
// the lists and refreshes the commands and menu. A null node, or a window already cleaned up, is
// ignored.
void frmZEM::NodeClick(QTreeWidgetItem *oNode)
{
    if (!oNode || m_cleanedUp)
        return;
    // A folder's automatic connect waits for its logons.
    const WaitScope waiting(*this);
    // Clicking the shown node again does nothing unless its type is 6; those nodes are processed
    // anew each time.
    if (m_nodeShown && m_cmdObject.GetNodeType(NodeKeyOf(m_nodeShown)) != 6
        && NodeKeyOf(m_nodeShown) == NodeKeyOf(oNode))
        return;
    m_cmdObject.SetNode(oNode);
    m_nodeShown = oNode;
    QTreeWidgetItem *top = oNode;
    while (top->parent())
        top = top->parent();
    const int index = m_cmbFolders->findData(NodeKeyOf(top));
    // With no matching entry findData returns -1, which would clear the combo box, so the old
    // choice is kept instead.
    if (index >= 0)
        m_cmbFolders->setCurrentIndex(index);
    NodeFillLists();
    // Checked a second time because the window can be cleaned up while the lists are being filled;
    // the commands and menu must not be touched after that.
    if (m_cleanedUp)
        return;
    UpdateCommands();
    m_mbr->Draw();
}

// Drops the first two characters of the item key and looks up the rest, so "xxabc" asks for "abc".
// Returns null while there is no configuration.
std::shared_ptr<zemsettings::Database> frmZEM::EntryOfKey(const QString &itemKey) const
{
    auto configuration = m_application.Configuration();
    return configuration ? configuration->GetDatabase(itemKey.mid(2)) : nullptr;
}

// The item is stored before DBListSelect and UpdateCommands run, so both work with the new
// selection. Clicks during a running action leave the selection alone.
void frmZEM::DatabaseListItemClick(platform::controls::ListItem *oItem)
{
    if (m_busy)
        return;
    m_cmdObject.SetItem(oItem);
    DBListSelect();
    UpdateCommands();
}

void frmZEM::ServerListItemClick(platform::controls::ListItem *oItem)
{
    m_cmdObject.SetItem(oItem);
    UpdateCommands();
}

// Maps the node's type to a popup number. A null node gives 1, the popup for empty tree space, and
// an existing node of another type gives 0, which callers take as no popup.
qint32 frmZEM::TreeGetPopupByNode(QTreeWidgetItem *oNode) const
{
    switch (CmdObject::GetNodeType(NodeKeyOf(oNode))) {
    case 1: case 2: return 2;
    case 3: return 3;
    case 4: return 5;
    case 5: return 9;
    case 6: return 8;
    case 7: return 4;
    default: return oNode ? 0 : 1;
    }
}

void frmZEM::ShowPopupAt(qint32 index, QWidget *client, QPoint position)
{
    m_pop->ShowAt(index, position.x(), position.y(), client);
}

// Acts on the tree's current node and does nothing without one. Plain keys need shift to be
// exactly 0, while F5 with bit 2 set sends 13 whatever other bits are set.
void frmZEM::TreeKeyDown(int keyCode, int shift)
{
    QTreeWidgetItem *node = m_tvwFolders->currentItem();
    if (!node)
        return;
    if (shift == 0) {
        if (keyCode == KeyF5)
            Command(21);
        else if (keyCode == KeyDelete)
            Command(9);
        else if (keyCode == KeyApps) {
            const qint32 popup = TreeGetPopupByNode(node);
            const QRect rect = m_tvwFolders->visualItemRect(node);
            // Opens half a row height in from the node's top left corner: a row 20 high at (40,
            // 60) puts the popup at (50, 70).
            if (popup)
                ShowPopupAt(popup, m_tvwFolders->viewport(),
                            QPoint(rect.left() + rect.height() / 2, rect.top() + rect.height() / 2));
        }
    } else if ((shift & 2) && keyCode == KeyF5) {
        Command(13);
    }
}

void frmZEM::DatabaseListKeyDown(int keyCode, int shift)
{
    // The pair of bits is tested before bit 2 alone. With shift 3, 'D' sends 100 and never reaches
    // the 84 below. These letter commands come before the item check, so they work with no entry
    // selected.
    if ((shift & 2) && (shift & 1)) {
        if (keyCode == 'C')
            Command(99);
        else if (keyCode == 'D')
            Command(100);
    } else if ((shift & 2) && keyCode == 'D') {
        // The console goes through the dispatcher so that a disabled Show Console stays so.
        Command(84);
    }
    platform::controls::ListItem *item = m_cmdObject.Item();
    // The stored item may belong to the servers list, so it counts only if it is also this list's
    // current item. Otherwise the menu key opens the empty-space popup 7 at the corner and other
    // keys are dropped.
    if (!item || m_lvwDatabases->currentItem() != item) {
        if (keyCode == KeyApps && shift == 0)
            ShowPopupAt(7, m_lvwDatabases->ItemArea(), QPoint(0, 0));
        return;
    }
    // Any modifier ends the handling here, including the letter combinations already sent above,
    // so the switch below sees plain keys only.
    if (shift != 0) {
        if ((shift & 4) && keyCode == KeyEnter)
            Command(11);
        return;
    }
    const QRect rect = m_lvwDatabases->ItemRect(item);
    switch (keyCode) {
    case KeyF5: Command(21); break;
    case KeyEnter: Command(97); break;
    case KeyDelete: Command(9); break;
    case KeyEsc: Command(33); break;
    case KeyApps:
        ShowPopupAt(8, m_lvwDatabases->ItemArea(),
                    QPoint(rect.left() + rect.height() / 2, rect.top() + rect.height() / 2));
        break;
    default: break;
    }
}

void frmZEM::ServerListKeyDown(int keyCode, int shift)
{
    platform::controls::ListItem *item = m_cmdObject.Item();
    if (!item) {
        if (keyCode == KeyApps && shift == 0)
            ShowPopupAt(3, m_lvwServers->ItemArea(), QPoint(0, 0));
        return;
    }
    // The order decides which modifier wins: bit 4 with Enter first, then bit 2, where only F5
    // acts, and then any remaining modifier is dropped. Shift 6 with Enter therefore sends 11.
    if ((shift & 4) && keyCode == KeyEnter) {
        Command(11);
        return;
    }
    if (shift & 2) {
        if (keyCode == KeyF5)
            Command(13);
        return;
    }
    if (shift != 0)
        return;
    switch (keyCode) {
    case KeyEnter:
        // Follows the double click on a server: select the node, show it, then move the focus. A
        // server with no node in the tree is left alone.
        if (QTreeWidgetItem *node = FindNode(m_tvwFolders, item->Key())) {
            m_tvwFolders->setCurrentItem(node);
            NodeClick(node);
            m_tvwFolders->setFocus();
        }
        break;
    case KeyF5: Command(21); break;
    case KeyDelete: Command(9); break;
    case KeyApps: {
        const QRect rect = m_lvwServers->ItemRect(item);
        ShowPopupAt(5, m_lvwServers->ItemArea(),
                    QPoint(rect.left() + rect.height() / 2, rect.top() + rect.height() / 2));
        break;
    }
    default: break;
    }
}

// Shows the hourglass, puts the commands in their busy state and sets the wait. ActionComplete
// undoes all three, so a begin without its completion leaves the window waiting.
void frmZEM::ActionBegin()
{
    zemcommon::Hourglass().Show();
    CommandsBusy();
    CurrentSetWait(true);
}

void frmZEM::ActionComplete(bool bRefresh)
{
    // The entry is set while the wait still holds, whereas RefreshSameInstance runs only after the
    // wait and hourglass are gone.
    if (bRefresh)
        DatabaseSetItem(m_cmdObject.XmlDB());
    CurrentSetWait(false);
    zemcommon::Hourglass().Hide();
    if (bRefresh)
        RefreshSameInstance(m_cmdObject.XmlDB());
    // Runs with or without a refresh, because it replaces the busy state set by CommandsBusy.
    // Coming last, it sees the refreshed entry.
    UpdateCommands();
}

// Translates a link's name on the default page into a command number, with the hourglass shown
// until Command returns. An unknown name sends nothing, and the hourglass is still hidden again.
void frmZEM::PageDefaultClick(QString &sID)
{
    zemcommon::Hourglass().Show();
    // Every link goes through the dispatcher, so a disabled or busy command stays so.
    if (sID == u"AddInstance")
        Command(31);
    else if (sID == u"InstallationWizard")
        Command(30);
    else if (sID == u"BackupWizard")
        Command(35);
    else if (sID == u"RecoveryWizard")
        Command(36);
    else if (sID == u"ConfigurationWizard")
        Command(63);
    zemcommon::Hourglass().Hide();
}

} // namespace zemclient
