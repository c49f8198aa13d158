#pragma once

// What the standby instances page and the standby states page share: the list of the standby
// nodes above a toolbar of buttons by key, and a node's state icon.

#include <QString>

class QAction;
class QLineEdit;
class QToolBar;
class QWidget;

namespace platform::controls {
class ListView;
}
namespace zemassets {
class Resource;
}
namespace zemobjects {
class Database;
}

namespace zemconfigurator::HotStandbyList {

// A report list with the columns and the resource's 16-pixel images.
platform::controls::ListView *NewList(QWidget *parent, zemassets::Resource *resource,
                                      const QStringList &columns);
QToolBar *NewBar(QWidget *parent);
// A button under key with the tool tip and the 16-pixel image.
QAction *AddButton(QToolBar *bar, zemassets::Resource *resource, const QString &key,
                   const QString &tip, int image);
// The list fills the page above the bar at its bottom.
void Arrange(platform::controls::ListView *list, QToolBar *bar, int width, int height);
// The image of the node's state: OFFLINE, STANDBY and, when withAdmin, ADMIN; 0 for any other
// state or a node without a view.
int StateImage(zemobjects::Database *node, bool withAdmin);
// The image number in the resource's list; 0 for none.
int IconOf(zemassets::Resource *resource, int image);
// Columns sized to texts and headers.
void SizeColumns(platform::controls::ListView *list);

// The box selects its whole text whenever it gets the focus.
void SelectAllOnFocus(QLineEdit *box);

} // namespace zemconfigurator::HotStandbyList
