/*
 * Sizes, aligns, indents, finds and sorts through the list view's own ColumnHeaders and ListItems,
 * keeping no state between calls. Those two collections count from 1, while the header view, the
 * size hints, SubItems and the sort key count columns from 0, so code that touches both shifts by
 * one. A null list or a position out of range ends a call before anything is changed.
 */
#include "common/modListViewUtil.h"

#include "platform/controls/ListView.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QRegularExpression>

namespace zemcommon::modListViewUtil {

using platform::controls::ListItem;
using platform::controls::ListView;

namespace {

constexpr int IconWidth = 16;

// Qt reports a negative hint when it has nothing to measure, as in a list without items; that
// becomes 0, so the icon room is added to a real width.
int ContentsWidth(ListView *listView, int column)
{
    // Public in the base class, protected in QTreeView.
    const QAbstractItemView *view = listView;
    return qMax(0, view->sizeHintForColumn(column));
}

int HeaderWidth(ListView *listView, int column)
{
    return listView->header()->sectionSizeHint(column);
}

} // namespace

bool IsFigure(const QString &text)
{
    // Digits with blanks, commas, dots or apostrophes between them, as locales group them.
    static const QRegularExpression figure(QStringLiteral(
        "^\\s*[-+]?\\d+(?:[\\s\u00a0\u202f,.']\\d+)*\\s*(?:%|[KMGT]?B|Bytes|Pages)?\\s*$"));
    return figure.match(text).hasMatch();
}

void AlignFigureColumns(ListView *listView)
{
    if (!listView)
        return;
    auto &columns = listView->ColumnHeaders();
    auto &items = listView->ListItems();
    for (int index = 2; index <= columns.Count(); ++index) {
        bool any = false;
        bool figures = true;
        // Column 2 holds sub-item 1, hence index - 1. The first text that is no figure ends the
        // scan.
        for (int position = 1; figures && position <= items.Count(); ++position) {
            const QString text = items.Item(position).SubItems(index - 1);
            if (text.trimmed().isEmpty())
                continue;
            any = true;
            figures = IsFigure(text);
        }
        // Without the test of any, a column of blanks would pass as figures.
        if (any && figures)
            columns.Item(index).SetAlignment(platform::controls::lvwColumnRight);
    }
}

void AutoSizeColumns(ListView *listView, bool useHeader, bool firstColumnIcon, int columnCount)
{
    if (!listView)
        return;
    ListView::RedrawLock lock(listView);
    auto &columns = listView->ColumnHeaders();
    const int count = columns.Count();
    // With 4 columns, a count of 2 sizes two and hides two, while 0, 4 and 9 all size four.
    const int sized = (columnCount <= 0 || columnCount > count) ? count : columnCount;
    for (int index = 1; index <= sized; ++index) {
        const int column = index - 1;
        int width = ContentsWidth(listView, column);
        if (column == 0 && firstColumnIcon)
            width += IconWidth;
        // The icon room is added before this comparison, so a wide header absorbs it: contents 40
        // and header 60 give max(56, 60) = 60, not 76.
        if (useHeader)
            width = qMax(width, HeaderWidth(listView, column));
        // At least one pixel, because width 0 is how the loop below hides a column.
        columns.Item(index).SetWidthPixels(qMax(1, width));
    }
    for (int index = sized + 1; index <= count; ++index)
        columns.Item(index).SetWidthPixels(0);
}

void SetItemIndent(ListView *listView, int itemPosition, int indent)
{
    if (!listView || itemPosition < 1 || itemPosition > listView->ListItems().Count())
        return;
    listView->ListItems().Item(itemPosition).SetIndent(indent);
}

ListItem *GetItemByKey(ListView *listView, const QString &key)
{
    return listView ? listView->ListItems().Find(key) : nullptr;
}

void SortByColumn(ListView *listView, int subItemIndex)
{
    if (!listView || subItemIndex < 0 || subItemIndex >= listView->ColumnHeaders().Count())
        return;
    int order = platform::controls::lvwAscending;
    // An unsorted list can already carry this key and ascending order; without the Sorted test its
    // first click would sort descending.
    if (listView->Sorted() && listView->SortKey() == subItemIndex
        && listView->SortOrder() == platform::controls::lvwAscending)
        order = platform::controls::lvwDescending;
    listView->SetSort(subItemIndex, order);
}

} // namespace zemcommon::modListViewUtil
