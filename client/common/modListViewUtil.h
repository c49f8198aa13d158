#pragma once

#include <QString>

#include <Qt>

class QTreeWidget;
class QTreeWidgetItem;

// Sizing, indenting, finding and sorting the entries of a list view in report form (a flat
// QTreeWidget whose top-level items are the entries). A null list view is left alone.
namespace zemcommon::modListViewUtil {

// Column 0 data roles that hold an entry's key and its indent (in image widths).
constexpr int ItemKeyRole = Qt::UserRole + 0x100;
constexpr int ItemIndentRole = Qt::UserRole + 0x101;
// Properties of the list view that hold its sort key (a column, 0 when unset) and its sort order
// (a Qt::SortOrder, ascending when unset), as a list view's SortKey and SortOrder.
constexpr char SortKeyProperty[] = "SortKey";
constexpr char SortOrderProperty[] = "SortOrder";

// Sizes the first columnCount columns (all for 0 or more than there are) to their contents,
// or to contents and header with useHeader; column 1 gets 16 pixels more for its icon when
// firstColumnIcon. Columns after those are hidden (width 0).
void AutoSizeColumns(QTreeWidget *listView, bool useHeader, bool firstColumnIcon,
                     int columnCount);
// Sets the indent of the entry at a position from 1; a position outside the list is ignored.
void SetItemIndent(QTreeWidget *listView, int itemPosition, int indent);
// The entry whose key matches without regard to case, nullptr when there is none.
QTreeWidgetItem *GetItemByKey(QTreeWidget *listView, const QString &key);
// On a click on the header of the column subItemIndex (0 the entry's own text): the order turns
// over when the sort key is that column already, else the column becomes the sort key,
// ascending. Sorting stays on afterwards. Connect it to the header's sectionClicked: the sort it
// sets wins over the one the header makes by itself.
void SortByColumn(QTreeWidget *listView, int subItemIndex);

} // namespace zemcommon::modListViewUtil
