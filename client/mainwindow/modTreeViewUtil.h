#pragma once

#include <QRect>
#include <QString>

class QTreeWidget;
class QTreeWidgetItem;

// Small routines for the main window's tree: a node by key, the item a node is reached by from
// the root, and the rectangle of a node's text. A null tree or node gives nothing.
namespace zemclient::modTreeViewUtil {

// Directions of GetNextItem.
constexpr int TVGN_ROOT = 0;
constexpr int TVGN_NEXT = 1;
constexpr int TVGN_CHILD = 4;

// The key of an instance's hot standby node: "HS" and the name in capitals.
QString HotStandbyKey(const QString &name);
// The node with that key (kept in the node's user data), nullptr when there is none.
QTreeWidgetItem *FindNode(QTreeWidget *tree, const QString &key);
// The node's text rectangle in the tree's viewport; false when the node is not laid out.
bool GetNodeRect(QTreeWidget *tree, QTreeWidgetItem *node, QRect &rect);
// The item reached from the root by the node's sibling positions, nullptr for an empty tree.
QTreeWidgetItem *GetNodeHandle(QTreeWidget *tree, QTreeWidgetItem *node);
// The 1-based place of the node among its siblings.
int GetSiblingPosition(QTreeWidgetItem *node);
QTreeWidgetItem *GetNextItem(QTreeWidget *tree, QTreeWidgetItem *item, int flag);
// The item's rectangle, or only its text's; false when the tree shows no such item.
bool GetItemRect(QTreeWidget *tree, QTreeWidgetItem *item, QRect &rect, bool textOnly);

} // namespace zemclient::modTreeViewUtil
