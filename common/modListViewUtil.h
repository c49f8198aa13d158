#pragma once

#include <QString>

namespace platform::controls {
class ListItem;
class ListView;
} // namespace platform::controls

// Sizing, indenting, finding and sorting the items of a list view in report form. A null list
// view is left alone.
namespace zemcommon::modListViewUtil {

// Sizes the first columnCount columns (all for 0 or more than there are) to their contents,
// or to contents and header with useHeader; column 1 gets 16 pixels more for its icon when
// firstColumnIcon. Columns after those are hidden (width 0). Redraw stays locked meanwhile.
void AutoSizeColumns(platform::controls::ListView *listView, bool useHeader,
                     bool firstColumnIcon, int columnCount);
// Right-aligns every column after the first whose texts are all figures (a number, grouped or
// with decimals, optionally followed by a unit such as "KB" or "%"); empty texts do not count,
// and a column with no text at all stays as it is. Other columns keep their alignment.
void AlignFigureColumns(platform::controls::ListView *listView);
// Whether a cell text is such a figure.
bool IsFigure(const QString &text);
// Sets the indent of the item at a position from 1; a position outside the list is ignored.
void SetItemIndent(platform::controls::ListView *listView, int itemPosition, int indent);
// The item whose key matches without regard to case, nullptr when there is none.
platform::controls::ListItem *GetItemByKey(platform::controls::ListView *listView,
                                           const QString &key);
// On a click on the header of the column subItemIndex (0 the items' own text): the order turns
// over when the list is sorted by that column already, else the column becomes the sort key,
// ascending. Sorting stays on afterwards. Call it from the list's ColumnClick.
void SortByColumn(platform::controls::ListView *listView, int subItemIndex);

} // namespace zemcommon::modListViewUtil
