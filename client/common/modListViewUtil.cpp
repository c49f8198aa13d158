/*
 * Works on a flat tree widget used as a report list: fits or hides columns, stores an indent,
 * looks up an entry by key and turns the sort order on header clicks. Nothing is kept here between
 * calls; keys and indents live in item data and the sort state in properties of the widget, so
 * each list carries its own.
 */
#include "client/common/modListViewUtil.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QTreeWidget>

namespace zemcommon::modListViewUtil {

namespace {

constexpr int IconWidth = 16;

int ContentsWidth(QTreeWidget *listView, int column)
{
    // Public in the base class, protected in QTreeView.
    const QAbstractItemView *view = listView;
    // The hint is -1 when the tree has no rows to measure; it then counts as 0.
    return qMax(0, view->sizeHintForColumn(column));
}

int ContentsAndHeaderWidth(QTreeWidget *listView, int column)
{
    return qMax(ContentsWidth(listView, column), listView->header()->sectionSizeHint(column));
}

} // namespace

void AutoSizeColumns(QTreeWidget *listView, bool useHeader, bool firstColumnIcon,
                     int columnCount)
{
    if (!listView)
        return;
    const bool updatesWereEnabled = listView->updatesEnabled();
    listView->setUpdatesEnabled(false);
    const int columns = listView->columnCount();
    // With four columns, a count of 2 sizes two and hides two; 0, 4 and 9 size all four.
    const int sized = (columnCount <= 0 || columnCount > columns) ? columns : columnCount;
    for (int column = 0; column < sized; ++column) {
        int width = ContentsWidth(listView, column);
        if (column == 0 && firstColumnIcon)
            width += IconWidth;
        // The icon room is added to the contents only: contents 40 and header 50 give max(56, 50)
        // = 56.
        if (useHeader)
            width = qMax(width, ContentsAndHeaderWidth(listView, column));
        listView->setColumnHidden(column, false);
        listView->setColumnWidth(column, width);
    }
    // The header does not go below its minimum section size: width 0 is a hidden section.
    for (int column = sized; column < columns; ++column)
        listView->setColumnHidden(column, true);
    listView->setUpdatesEnabled(updatesWereEnabled);
}

void SetItemIndent(QTreeWidget *listView, int itemPosition, int indent)
{
    if (!listView || itemPosition < 1 || itemPosition > listView->topLevelItemCount())
        return;
    listView->topLevelItem(itemPosition - 1)->setData(0, ItemIndentRole, indent);
}

QTreeWidgetItem *GetItemByKey(QTreeWidget *listView, const QString &key)
{
    if (!listView || key.isEmpty())
        return nullptr;
    for (int i = 0; i < listView->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = listView->topLevelItem(i);
        const QVariant itemKey = item->data(0, ItemKeyRole);
        // The first match wins; entries without a key are passed over.
        if (itemKey.isValid() && itemKey.toString().compare(key, Qt::CaseInsensitive) == 0)
            return item;
    }
    return nullptr;
}

void SortByColumn(QTreeWidget *listView, int subItemIndex)
{
    if (!listView || subItemIndex < 0 || subItemIndex >= listView->columnCount())
        return;
    // An unset property reads as 0, which is column 0 ascending, so the first call for column 0 on
    // a fresh list sorts descending.
    const int sortKey = listView->property(SortKeyProperty).toInt();
    const auto sortOrder = Qt::SortOrder(listView->property(SortOrderProperty).toInt());
    Qt::SortOrder order = Qt::AscendingOrder;
    if (sortKey == subItemIndex && sortOrder == Qt::AscendingOrder)
        order = Qt::DescendingOrder;
    listView->setProperty(SortKeyProperty, subItemIndex);
    listView->setProperty(SortOrderProperty, int(order));
    // Turning sorting on sorts at once by the header's present indicator, so the wanted column and
    // order must be set after it.
    listView->setSortingEnabled(true);
    listView->sortByColumn(subItemIndex, order);
}

} // namespace zemcommon::modListViewUtil
