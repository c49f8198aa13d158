// Folders of the tree: new, rename, delete, and dragging folders and instances onto them.

#include "client/mainwindow/frmZEM.h"

#include "client/app/Application.h"
#include "client/app/frmFolderName.h"
#include "client/app/frmFolderProperties.h"
#include "client/mainwindow/DragCursors.h"
#include "client/mainwindow/FolderRules.h"
#include "client/mainwindow/modTreeViewUtil.h"
#include "controls/panes/Panel.h"
#include "controls/panes/SplitterBox.h"
#include "platform/controls/ListView.h"
#include "platform/win/MsgBox.h"
#include "settings/Configuration.h"
#include "settings/Database.h"
#include "settings/Items.h"
#include "settings/Node.h"
#include "settings/Nodes.h"
#include "settings/Tree.h"

#include <QApplication>
#include <QComboBox>
#include <QDrag>
#include <QDragMoveEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTreeWidget>

namespace zemclient {

namespace {

using namespace FolderRules;

const QString ErrorTitle = QStringLiteral("Error");
// The drag data carries just the kind number. What is dragged is kept in the window, as
// m_treePressNode or m_listPressKey, and the drop takes it from there.
const QString DragFormat = QStringLiteral("application/x-zemwork-drag");
// The depth of a combo entry, stored beside its node key in Qt::UserRole; FolderAfterLabelEdit
// uses it to tell which entries lie below a folder.
constexpr int IndentRole = Qt::UserRole + 1;

// The end of a folder's label edit goes through the rename rules before the text is taken.
class TreeLabelDelegate final : public QStyledItemDelegate
{
public:
    TreeLabelDelegate(frmZEM &window, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_window(window)
    {}

    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override
    {
        auto *line = qobject_cast<QLineEdit *>(editor);
        // A message box opened by the rename rules takes the focus from the editor, which can make
        // it commit again. m_committing drops that second call, or the user would see the message
        // twice.
        if (!line || m_committing)
            return;
        m_committing = true;
        QString text = line->text();
        bool cancel = false;
        m_window.FolderAfterLabelEdit(text, cancel);
        m_committing = false;
        if (!cancel)
            model->setData(index, text, Qt::EditRole);
    }

private:
    frmZEM &m_window;
    mutable bool m_committing = false;
};

// Starts drags from the tree and the instance list and takes the drops on the tree.
class DragFilter final : public QObject
{
public:
    DragFilter(frmZEM &window, QObject *parent)
        : QObject(parent)
        , m_window(window)
    {}

    // Returns true for an event that is used up here and false for one the control should still
    // handle. Presses are just noted and passed on, so clicking still selects.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        QTreeWidget *tree = m_window.Tree();
        platform::controls::ListView *list = m_window.DatabaseList();
        const bool onTree = watched == tree->viewport();
        const bool onList = watched == list->viewport();
        if (!onTree && !onList)
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            m_pressAt = mouse->position().toPoint();
            if (onTree) {
                QTreeWidgetItem *node = tree->itemAt(m_pressAt);
                m_pressNode = node && node->parent() ? node : nullptr;
            } else {
                // The mouse position is relative to the viewport and is mapped to list coordinates
                // for HitTestPixels. The key is kept instead of the item, so a row removed before
                // the drag starts is not reached through a stale pointer.
                auto *item = list->HitTestPixels(list->viewport()->mapTo(list, m_pressAt));
                m_pressKey = item ? item->Key() : QString();
            }
            return false;
        }
        case QEvent::MouseMove: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            // A drag starts once the left button is held and the horizontal and vertical distances
            // add up to startDragDistance. With a distance of 10, a move by 4 and 5 is still a
            // click, while a move by 5 and 5 starts the drag.
            if (!(mouse->buttons() & Qt::LeftButton)
                || (mouse->position().toPoint() - m_pressAt).manhattanLength()
                       < QApplication::startDragDistance())
                return false;
            return StartDrag(onTree);
        }
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::DragLeave:
        case QEvent::Drop:
            // The list takes no drops. Over the tree the window decides, and returning true keeps
            // the tree widget's own drop handling from moving items behind the settings.
            if (!onTree)
                return Refuse(event);
            m_window.TreeDragEvent(event);
            return true;
        default:
            return false;
        }
    }

private:
    static bool Refuse(QEvent *event)
    {
        event->ignore();
        return true;
    }

    // False when nothing may be dragged from the press point: the control keeps the move.
    bool StartDrag(bool fromTree)
    {
        // Asking for the allowed effects also sets the window's drag kind, so this has to come
        // before DragKind() is read below.
        const qint32 allowed = fromTree ? m_window.TreeDragStart(m_pressNode)
                                        : m_window.DatabaseListDragStart(
                                              m_window.DatabaseList()->ListItems().Find(m_pressKey));
        if (allowed == effectNone)
            return false;
        auto *drag = new QDrag(fromTree ? static_cast<QObject *>(m_window.Tree())
                                        : static_cast<QObject *>(m_window.DatabaseList()));
        auto *data = new QMimeData;
        data->setData(DragFormat, QByteArray::number(m_window.DragKind()));
        drag->setMimeData(data);
        const qint32 kind = m_window.DragKind();
        drag->setDragCursor(DragCursorPixmap(DragCursor(kind, effectCopy)), Qt::CopyAction);
        drag->setDragCursor(DragCursorPixmap(DragCursor(kind, effectMove)), Qt::MoveAction);
        drag->setDragCursor(DragCursorPixmap(DragCursor(kind, effectNone)), Qt::IgnoreAction);
        // Blocks until the button is released or the drag is given up; the drop handlers run
        // inside this call. Its result is not needed because they carry out the move themselves,
        // and DragComplete then clears the state in either case.
        drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
        m_window.DragComplete();
        return true;
    }

    frmZEM &m_window;
    QPoint m_pressAt;
    QTreeWidgetItem *m_pressNode = nullptr;
    QString m_pressKey;
};

} // namespace

void frmZEM::ListsConnectEvents()
{
    m_tvwFolders->setItemDelegate(new TreeLabelDelegate(*this, m_tvwFolders));
    // With the view's own triggers off, editing starts through FolderRename, which records the
    // node in m_renaming first.
    m_tvwFolders->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto *filter = new DragFilter(*this, this);
    m_dragFilter = filter;
    m_tvwFolders->viewport()->setAcceptDrops(true);
    // Mouse and drag events of an item view arrive at its viewport, so the filter sits there and
    // not on the widget.
    m_tvwFolders->viewport()->installEventFilter(filter);
    m_lvwDatabases->viewport()->installEventFilter(filter);
}

// Translates Qt drag events into TreeDragOver and TreeDrop calls. A drag from elsewhere is
// ignored, since the drag kind is then dragNone and TreeDragOver finds no effect.
void frmZEM::TreeDragEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *drag = static_cast<QDragMoveEvent *>(event);
        const qint32 effect = TreeDragOver(m_tvwFolders->itemAt(drag->position().toPoint()),
                                           drag->modifiers() & Qt::ControlModifier);
        if (effect == effectNone) {
            drag->ignore();
            return;
        }
        drag->setDropAction(effect == effectCopy ? Qt::CopyAction : Qt::MoveAction);
        drag->accept();
        return;
    }
    case QEvent::DragLeave:
        TreeDragOver(nullptr, false);
        return;
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        const bool control = drop->modifiers() & Qt::ControlModifier;
        if (TreeDrop(m_tvwFolders->itemAt(drop->position().toPoint()), control)) {
            drop->setDropAction(control || m_copyOnly ? Qt::CopyAction : Qt::MoveAction);
            drop->accept();
        } else {
            drop->ignore();
        }
        return;
    }
    default:
        return;
    }
}

// Returns false for a key that is not handled here or does not fit the present node and focus.
// Node type 1 is the root of the folder tree and 2 a folder below it, so the root can be renamed
// but not deleted.
bool frmZEM::RunTreeCommand(qint32 key)
{
    const qint32 nodeType = m_cmdObject.NodeType();
    const qint32 focus = m_cmdObject.FocusType();
    switch (key) {
    case 6:
        FolderNew();
        return true;
    case 9:
        if (nodeType != 2 || (focus != 1 && focus != 2))
            return false;
        FolderDelete();
        return true;
    case 10:
        if (nodeType != 1 && nodeType != 2)
            return false;
        FolderRename();
        return true;
    case 13:
        ServerSyncSelected();
        return true;
    case 22: case 23: case 24: case 25:
        ListSetView(key);
        return true;
    case 11: {
        // Servers and hot standby systems have dialogs of their own.
        if ((focus != 1 && focus != 2) || nodeType == 4 || nodeType == 6)
            return false;
        QTreeWidgetItem *node = m_cmdObject.Node();
        if (!node)
            return false;
        frmFolderProperties::ShowProperties(node, m_application.Configuration(), this);
        return true;
    }
    default:
        return false;
    }
}

void frmZEM::FolderNew()
{
    auto configuration = m_application.Configuration();
    if (!configuration)
        return;
    QTreeWidgetItem *selected = m_tvwFolders->currentItem();
    // Without a selection the new folder goes below the root. Node types other than 1 and 2 leave
    // parent null, and nothing is created.
    const qint32 type = selected ? CmdObject::GetNodeType(NodeKeyOf(selected)) : 1;
    std::shared_ptr<zemsettings::Node> parent;
    if (type == 1)
        parent = configuration->Tree()->Node();
    else if (type == 2)
        parent = configuration->Tree()->GetNodeByPath(NodeKeyOf(selected));
    if (!parent)
        return;
    auto nodes = parent->Nodes();
    const QString name = NewFolderName([&nodes](const QString &candidate) {
        return nodes->Exists(candidate);
    });
    auto folder = nodes->Add(name);
    if (!folder)
        return;
    // Path() is the key of the parent and PathName() the folder's own key, the one its tree node
    // carries.
    QTreeWidgetItem *under = modTreeViewUtil::FindNode(m_tvwFolders, folder->Path());
    if (!under)
        return;
    QTreeWidgetItem *node = TreeNewFolderNode(under, folder->PathName(), folder->Name());
    under->setExpanded(true);
    m_tvwFolders->scrollToItem(node);
    m_tvwFolders->setCurrentItem(node);
    Tree2Combo();
    NodeClick(node);
    FolderRename();
}

// Renames in one of two ways. With panel P11 visible the label editor opens and this method
// returns at once; TreeLabelDelegate calls FolderAfterLabelEdit later. With it hidden a dialog
// asks for the name and the same rules are applied right here.
void frmZEM::FolderRename()
{
    QTreeWidgetItem *node = m_tvwFolders->currentItem();
    if (!node || !FolderRules::IsFolderKey(NodeKeyOf(node)))
        return;
    m_renaming = node;
    if (!m_spbForm->Panels()->Item(QStringLiteral("P11"))->Hidden()) {
        // editItem opens no editor on an item without this flag.
        node->setFlags(node->flags() | Qt::ItemIsEditable);
        m_tvwFolders->editItem(node);
        return;
    }
    QString text = node->text(0);
    if (!frmFolderName::NewName(text, this))
        return;
    // Case and outer blanks do not count here: entering "SALES " for "Sales" ends without a
    // rename.
    if (text.trimmed().toUpper() == node->text(0).trimmed().toUpper())
        return;
    bool cancel = false;
    FolderAfterLabelEdit(text, cancel);
    if (!cancel && m_renaming)
        m_renaming->setText(0, text);
}

// Checks a new name and carries it through the settings, the tree keys and the combo box. cancel
// is set to true on a refusal and otherwise left as it is, so the caller has to pass in false.
void frmZEM::FolderAfterLabelEdit(QString &newText, bool &cancel)
{
    QTreeWidgetItem *node = m_renaming ? m_renaming : m_tvwFolders->currentItem();
    auto configuration = m_application.Configuration();
    if (!node || !configuration)
        return;
    // The retry waits for the next turn of the event loop, because the label editor may still be
    // committing when this runs. The captured node is compared and not read, so the retry lapses
    // if another item has become current.
    const auto again = [this, node] {
        QTimer::singleShot(0, this, [this, node] {
            if (m_tvwFolders->currentItem() == node)
                FolderRename();
        });
    };
    if (newText.trimmed().isEmpty()) {
        platform::win::MsgBox(EmptyNameMessage(), platform::win::vbExclamation, ErrorTitle);
        cancel = true;
        again();
        return;
    }
    const QString oldPath = NodeKeyOf(node);
    auto folder = configuration->Tree()->GetNodeByPath(oldPath);
    if (!folder) {
        cancel = true;
        return;
    }
    // The root takes the name alone: no keys are rewritten, and the caller puts the text into the
    // tree item.
    if (folder->Root()) {
        folder->SetName(newText);
        NodeClick(node);
        Tree2Combo();
        return;
    }
    const QString candidate = folder->Path() + QLatin1Char('/') + newText;
    // Confirming the unchanged name gives a candidate equal to oldPath, which would otherwise be
    // reported as a clash with the folder itself.
    if (candidate != oldPath && configuration->Tree()->GetNodeByPath(candidate)) {
        platform::win::MsgBox(FolderExistsMessage(newText), platform::win::vbExclamation, ErrorTitle);
        cancel = true;
        again();
        return;
    }
    folder->Rename(newText);
    const QString newPath = folder->PathName();
    node->setText(0, newText);
    FolderRenameKeys(node, oldPath, newPath);
    const int entry = m_cmbFolders->findData(oldPath);
    if (entry >= 0) {
        const int indent = m_cmbFolders->itemData(entry, IndentRole).toInt();
        m_cmbFolders->setItemText(entry, newText);
        m_cmbFolders->setItemData(entry, newPath);
        // The entries below a folder follow it with a greater indent. With indents 1, 2, 3, 2 and
        // the folder at index 1, the entry at index 2 is rewritten and index 3 ends the loop.
        for (int next = entry + 1; next < m_cmbFolders->count()
                                   && m_cmbFolders->itemData(next, IndentRole).toInt() > indent;
             ++next)
            m_cmbFolders->setItemData(
                next, RewriteKey(m_cmbFolders->itemData(next).toString(), oldPath, newPath));
    }
    m_nodeShown = nullptr;
    NodeClick(node);
}

// The key of a folder node starts with the key of the folder above it, so a rename has to reach
// the whole branch.
void frmZEM::FolderRenameKeys(QTreeWidgetItem *node, const QString &oldPath, const QString &newPath)
{
    node->setData(0, Qt::UserRole, RewriteKey(NodeKeyOf(node), oldPath, newPath));
    for (int child = 0; child < node->childCount(); ++child)
        FolderRenameKeys(node->child(child), oldPath, newPath);
}

void frmZEM::FolderDelete()
{
    QTreeWidgetItem *node = m_tvwFolders->currentItem();
    auto configuration = m_application.Configuration();
    if (!node || !configuration || CmdObject::GetNodeType(NodeKeyOf(node)) != 2)
        return;
    const int answer = platform::win::MsgBox(
        DeleteQuestion(node->text(0)),
        platform::win::vbQuestion | platform::win::vbYesNo, DeleteTitle());
    if (answer != platform::win::vbYes)
        return;
    QTreeWidgetItem *parent = node->parent();
    if (!parent)
        return;
    std::shared_ptr<zemsettings::Node> parentFolder;
    const qint32 parentType = CmdObject::GetNodeType(NodeKeyOf(parent));
    if (parentType == 1)
        parentFolder = configuration->Tree()->Node();
    else if (parentType == 2)
        parentFolder = configuration->Tree()->GetNodeByPath(NodeKeyOf(parent));
    if (!parentFolder)
        return;
    parentFolder->Nodes()->RemoveByName(node->text(0));
    // From here to the delete, the current item, m_nodeShown, m_renaming, m_treePressNode and the
    // highlight are moved off the node, as a pointer left on it would dangle.
    m_tvwFolders->setCurrentItem(parent);
    m_nodeShown = nullptr;
    if (m_renaming == node)
        m_renaming = nullptr;
    m_treePressNode = nullptr;
    if (m_dropHighlight) {
        m_dropHighlight->setBackground(0, QBrush());
        m_dropHighlight = nullptr;
    }
    // The shown node goes before its item is deleted.
    m_cmdObject.SetNode(parent);
    NodeClick(parent);
    delete node;
    if (parent->childCount() == 0)
        parent->setExpanded(false);
    m_tvwFolders->scrollToItem(parent);
    Tree2Combo();
}

qint32 frmZEM::TreeDragStart(QTreeWidgetItem *pressNode)
{
    m_treePressNode = pressNode && pressNode->parent() ? pressNode : nullptr;
    if (m_treePressNode && IsFolderKey(NodeKeyOf(m_treePressNode))) {
        m_dragKind = dragFolder;
        return effectCopy | effectMove;
    }
    m_dragKind = dragNone;
    return effectNone;
}

qint32 frmZEM::DatabaseListDragStart(platform::controls::ListItem *pressItem)
{
    m_listPressKey = pressItem ? pressItem->Key() : QString();
    if (!pressItem) {
        m_dragKind = dragNone;
        return effectNone;
    }
    m_dragKind = dragInstance;
    const qint32 type = m_cmdObject.NodeType();
    // When neither the root nor a folder is shown, there is no folder to take the instance out of,
    // so the drop may only copy.
    m_copyOnly = type != 1 && type != 2;
    return effectCopy | effectMove;
}

// Runs on each move, and with a null target to clear the highlight. The background is changed only
// when the marked item changes, and a target without an allowed effect is not marked.
qint32 frmZEM::TreeDragOver(QTreeWidgetItem *target, bool control)
{
    qint32 effect = effectNone;
    const QString targetKey = target ? NodeKeyOf(target) : QString();
    if (m_dragKind == dragFolder && m_treePressNode) {
        const QString parentKey = m_treePressNode->parent() ? NodeKeyOf(m_treePressNode->parent())
                                                            : QString();
        effect = FolderDragEffect(NodeKeyOf(m_treePressNode), parentKey, targetKey, control);
    } else if (m_dragKind == dragInstance) {
        effect = InstanceDragEffect(targetKey, control, m_copyOnly);
    }
    QTreeWidgetItem *highlight = effect != effectNone ? target : nullptr;
    if (highlight != m_dropHighlight) {
        if (m_dropHighlight)
            m_dropHighlight->setBackground(0, QBrush());
        if (highlight)
            highlight->setBackground(0, m_tvwFolders->palette().highlight());
        m_dropHighlight = highlight;
    }
    return effect;
}

bool frmZEM::TreeDrop(QTreeWidgetItem *target, bool control)
{
    bool done = false;
    // The effect is worked out again because the Ctrl key may have changed since the last move.
    if (target && TreeDragOver(target, control) != effectNone) {
        if (m_dragKind == dragFolder)
            done = DropFolder(m_treePressNode, target, control);
        else if (m_dragKind == dragInstance)
            done = DropInstance(m_lvwDatabases->ListItems().Find(m_listPressKey), target,
                                control || m_copyOnly);
    }
    TreeDragOver(nullptr, false);
    return done;
}

void frmZEM::DragComplete()
{
    // m_copyOnly belongs to instance drags. Left set, it would make TreeDragEvent report the next
    // folder move as a copy.
    if (m_dragKind == dragInstance)
        m_copyOnly = false;
    m_dragKind = dragNone;
    TreeDragOver(nullptr, false);
}

bool frmZEM::DropInstance(platform::controls::ListItem *oItem, QTreeWidgetItem *oTarget, bool bCopy)
{
    auto configuration = m_application.Configuration();
    if (!oItem || !oTarget || !configuration)
        return false;
    auto target = configuration->Tree()->GetNodeByPath(NodeKeyOf(oTarget));
    if (!target)
        return false;
    // Row keys are "DB" followed by the instance name: "DBhost:PRODDB" gives "host:PRODDB".
    const QString name = oItem->Key().mid(2);
    if (target->Items()->Exists(name)) {
        platform::win::MsgBox(InstanceInFolderMessage(oItem->Text()), platform::win::vbExclamation,
                              ErrorTitle);
        return false;
    }
    target->Items()->Add(name);
    if (!bCopy) {
        // The instance leaves the folder now shown, which is where the list row came from. The
        // command object drops the row before it is removed.
        if (auto shown = configuration->Tree()->GetNodeByPath(m_cmdObject.NodeKey()))
            shown->Items()->RemoveByName(name);
        if (m_cmdObject.Item() == oItem)
            m_cmdObject.SetItem(nullptr);
        m_lvwDatabases->ListItems().Remove(oItem);
    }
    return true;
}

bool frmZEM::DropFolder(QTreeWidgetItem *oSource, QTreeWidgetItem *oTarget, bool bCopy)
{
    auto configuration = m_application.Configuration();
    if (!oSource || !oTarget || !configuration)
        return false;
    auto tree = configuration->Tree();
    auto source = tree->GetNodeByPath(NodeKeyOf(oSource));
    auto target = tree->GetNodeByPath(NodeKeyOf(oTarget));
    QTreeWidgetItem *oParent = oSource->parent();
    auto parent = oParent ? tree->GetNodeByPath(NodeKeyOf(oParent)) : nullptr;
    if (!source || !target || !parent)
        return false;
    // This also refuses a drop on the folder's present parent, where the later removal by name
    // could not tell the copy from the original.
    if (target->Nodes()->Exists(source->Name())) {
        platform::win::MsgBox(FolderInFolderMessage(source->Name()), platform::win::vbExclamation,
                              ErrorTitle);
        return false;
    }
    auto copy = std::make_shared<zemsettings::Node>();
    source->Copy(copy.get());
    target->Nodes()->AddObject(copy);
    QTreeWidgetItem *node = TreeNewFolderNode(oTarget, copy->PathName(), copy->Name());
    TreeAddFolders(node, copy, false);
    if (!bCopy) {
        const QString sourceKey = NodeKeyOf(oSource);
        parent->Nodes()->RemoveByName(source->Name());
        const QString shownKey = m_nodeShown ? NodeKeyOf(m_nodeShown) : QString();
        // The slash keeps siblings apart: with "A/Sales" moved, "A/Sales/East" lies inside it but
        // "A/Sales2" does not. If the shown folder is in the moved branch, the old parent is shown
        // before the items are deleted.
        if (shownKey == sourceKey || shownKey.startsWith(sourceKey + QLatin1Char('/'))) {
            m_tvwFolders->setCurrentItem(oParent);
            m_nodeShown = nullptr;
            m_cmdObject.SetNode(oParent);
            NodeClick(oParent);
        }
        if (m_treePressNode == oSource)
            m_treePressNode = nullptr;
        if (m_dropHighlight) {
            m_dropHighlight->setBackground(0, QBrush());
            m_dropHighlight = nullptr;
        }
        delete oSource;
        if (oParent->childCount() == 0)
            oParent->setExpanded(false);
    }
    Tree2Combo();
    return true;
}

} // namespace zemclient
