#include "client/mainwindow/modTreeViewUtil.h"

#include "client/mainwindow/CmdObject.h"

#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <vector>

namespace zemclient::modTreeViewUtil {

QTreeWidgetItem *FindNode(QTreeWidget *tree, const QString &key)
{
    if (!tree || key.isEmpty())
        return nullptr;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if (NodeKeyOf(*it) == key)
            return *it;
    return nullptr;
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
