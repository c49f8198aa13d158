/*
 * Finds tree nodes by key and works out where a node and its text lie. FindNode keeps one
 * NodeIndex per tree, as a child object of that tree, which marks itself stale on the model's
 * signals and is rebuilt by the next lookup. GetNodeRect goes another way: GetNodeHandle turns the
 * node into sibling positions, walks them down from the first top-level item with GetNextItem, and
 * GetItemRect measures the item found.
 */
#include "client/mainwindow/modTreeViewUtil.h"

#include "client/mainwindow/CmdObject.h"

#include <QHash>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <vector>

namespace zemclient::modTreeViewUtil {

namespace {

// The nodes of a tree by key, the first in tree order for a key; built on the first lookup
// after any change of the tree's rows or keys.
class NodeIndex final : public QObject
{
public:
    explicit NodeIndex(QTreeWidget *tree) : QObject(tree), m_tree(tree)
    {
        setObjectName(QStringLiteral("zemNodeIndex"));
        const QAbstractItemModel *model = tree->model();
        // Both the "about to" signals and the finished ones invalidate. A lookup made between the
        // two rebuilds the index from the old rows, and the second signal discards that, so no
        // pointer to a removed item stays in use.
        const auto invalidate = [this] { m_valid = false; };
        connect(model, &QAbstractItemModel::rowsAboutToBeInserted, this, invalidate);
        connect(model, &QAbstractItemModel::rowsInserted, this, invalidate);
        connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this, invalidate);
        connect(model, &QAbstractItemModel::rowsRemoved, this, invalidate);
        connect(model, &QAbstractItemModel::rowsMoved, this, invalidate);
        connect(model, &QAbstractItemModel::modelAboutToBeReset, this, invalidate);
        connect(model, &QAbstractItemModel::modelReset, this, invalidate);
        connect(model, &QAbstractItemModel::layoutChanged, this, invalidate);
        // An empty role list means that anything may have changed. A range that starts right of
        // column 0 cannot touch a key, and a changed caption alone does not cost a rebuild.
        connect(model, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex &topLeft, const QModelIndex &, const QList<int> &roles) {
                    if (topLeft.column() == 0 && (roles.isEmpty() || roles.contains(Qt::UserRole)))
                        m_valid = false;
                });
    }

    // The class has no Q_OBJECT macro, so it is found by object name as a plain QObject. The cast
    // holds only while no other direct child of the tree has that name.
    static NodeIndex *Of(QTreeWidget *tree)
    {
        QObject *index = tree->findChild<QObject *>(QStringLiteral("zemNodeIndex"),
                                                    Qt::FindDirectChildrenOnly);
        return index ? static_cast<NodeIndex *>(index) : new NodeIndex(tree);
    }

    QTreeWidgetItem *Find(const QString &key)
    {
        if (!m_valid) {
            m_byKey.clear();
            for (QTreeWidgetItemIterator it(m_tree); *it; ++it) {
                const QString key = NodeKeyOf(*it);
                // QHash::insert would replace an earlier entry, so this test is what lets the
                // first node in tree order keep the key.
                if (!m_byKey.contains(key))
                    m_byKey.insert(key, *it);
            }
            m_valid = true;
        }
        return m_byKey.value(key, nullptr);
    }

private:
    QTreeWidget *m_tree;
    // Not owned, and good only while m_valid is set: code that changes the tree must not block the
    // model's signals.
    QHash<QString, QTreeWidgetItem *> m_byKey;
    bool m_valid = false;
};

} // namespace

QString HotStandbyKey(const QString &name)
{
    // Every instance of a list or tree fill asks for its key: plain ASCII names take capitals
    // without the general case mapping, which costs many times more.
    QString key = QStringLiteral("HS") + name;
    QChar *chars = key.data();
    for (qsizetype at = 2; at < key.size(); ++at) {
        const char16_t c = chars[at].unicode();
        // Starts again from the name, because the general mapping can change the length: ß becomes
        // SS, which does not fit in place.
        if (c >= 0x80)
            return QStringLiteral("HS") + name.toUpper();
        if (c >= u'a' && c <= u'z')
            chars[at] = QChar(char16_t(c - (u'a' - u'A')));
    }
    return key;
}

QTreeWidgetItem *FindNode(QTreeWidget *tree, const QString &key)
{
    if (!tree || key.isEmpty())
        return nullptr;
    return NodeIndex::Of(tree)->Find(key);
}

int GetSiblingPosition(QTreeWidgetItem *node)
{
    if (!node)
        return 0;
    if (QTreeWidgetItem *parent = node->parent())
        return parent->indexOfChild(node) + 1;
    QTreeWidget *tree = node->treeWidget();
    return tree ? tree->indexOfTopLevelItem(node) + 1 : 0;
}

QTreeWidgetItem *GetNextItem(QTreeWidget *tree, QTreeWidgetItem *item, int flag)
{
    if (!tree)
        return nullptr;
    switch (flag) {
    case TVGN_ROOT:
        return tree->topLevelItemCount() > 0 ? tree->topLevelItem(0) : nullptr;
    case TVGN_NEXT: {
        if (!item)
            return nullptr;
        QTreeWidgetItem *parent = item->parent();
        // The 1-based position of an item is also the 0-based index of the next one: the second of
        // three siblings gives 2, which is the third.
        const int next = GetSiblingPosition(item);
        if (parent)
            return next < parent->childCount() ? parent->child(next) : nullptr;
        return next < tree->topLevelItemCount() ? tree->topLevelItem(next) : nullptr;
    }
    case TVGN_CHILD:
        return item && item->childCount() > 0 ? item->child(0) : nullptr;
    default:
        return nullptr;
    }
}

QTreeWidgetItem *GetNodeHandle(QTreeWidget *tree, QTreeWidgetItem *node)
{
    if (!tree || !node)
        return nullptr;
    // Positions run from the top level down to the node. For the second child of the first
    // top-level item they are 1, 2: start at the root, go to its first child, take one step to the
    // next.
    std::vector<int> positions;
    for (QTreeWidgetItem *level = node; level; level = level->parent())
        positions.insert(positions.begin(), GetSiblingPosition(level));
    QTreeWidgetItem *item = GetNextItem(tree, nullptr, TVGN_ROOT);
    for (size_t level = 0; item && level < positions.size(); ++level) {
        for (int step = 1; item && step < positions[level]; ++step)
            item = GetNextItem(tree, item, TVGN_NEXT);
        if (item && level + 1 < positions.size())
            item = GetNextItem(tree, item, TVGN_CHILD);
    }
    return item;
}

bool GetItemRect(QTreeWidget *tree, QTreeWidgetItem *item, QRect &rect, bool textOnly)
{
    if (!tree || !item || item->treeWidget() != tree)
        return false;
    QRect area = tree->visualItemRect(item);
    if (!area.isValid())
        return false;
    if (textOnly) {
        const int icon = item->icon(0).isNull() ? 0 : tree->iconSize().width() + 4;
        const int text = tree->fontMetrics().horizontalAdvance(item->text(0)) + 4;
        // setLeft keeps the right edge, so the width shrinks by the icon's share before it is
        // limited to the text. With a 16 pixel icon, an area at 20 of width 200 becomes 40 and
        // 180, then a text of 50 cuts it to 54.
        area.setLeft(area.left() + icon);
        area.setWidth(qMin(area.width(), text));
    }
    rect = area;
    return true;
}

bool GetNodeRect(QTreeWidget *tree, QTreeWidgetItem *node, QRect &rect)
{
    QTreeWidgetItem *item = GetNodeHandle(tree, node);
    return item && GetItemRect(tree, item, rect, true);
}

} // namespace zemclient::modTreeViewUtil
