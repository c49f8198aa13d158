#pragma once

#include <QString>
#include <QtGlobal>

namespace platform::controls {
class ListItem;
class ListView;
} // namespace platform::controls

// The sixteen logical columns of the instance list: which are shown, where, how wide, the four
// comma texts the settings keep for them, the options dialog's column list, and the writing of
// one cell. One layout for the program; GUI thread only.
namespace zemclient::modDBColumns {

constexpr qint32 ColumnCount = 16;

enum DBColumn : qint32 {
    colName = 0,
    colState = 1,
    colData = 2,
    colLog = 3,
    colSessions = 4,
    colHitRate = 5,
    colAutoLog = 6,
    colServer = 7,
    colDatabaseName = 8,
    colRundirectory = 9,
    colVersion = 10,
    colBuild = 11,
    colKernel = 12,
    colOS = 13,
    colWarning = 14,
    colSystemname = 15,
};

// Builds the list's columns from the four texts (empty ones give the default layout) and sets
// its sort. The list's items go: the caller fills it again.
void SetColumnConfig(platform::controls::ListView *listView, const QString &sVisible,
                     const QString &sPosition, const QString &sWidth, const QString &sSort);
// The layout as the list shows it now (the user may have moved or sized columns).
void GetColumnConfig(platform::controls::ListView *listView, QString &sVisible,
                     QString &sPosition, QString &sWidth, QString &sSort);
// The list's sub-item index of a logical column, -1 when it is hidden.
qint32 GetSubItemIndex(qint32 lColumn);
// Writes one cell; a hidden column and column 0 (the item's own text) are left alone.
void SetSubItem(platform::controls::ListItem *oItem, qint32 lColumn, const QString &sText,
                qint32 lReportIcon = 0);
// The header text of a logical column, "" for any other number.
QString ColumnName(qint32 lColumn);

// The options dialog's column list (a list with check boxes): the shown columns in display
// order, checked, then the hidden ones.
void FillColumnList(platform::controls::ListView *listView,
                    platform::controls::ListView *columnList);
void ShowSelectedColumn(platform::controls::ListView *columnList);
void HideSelectedColumn(platform::controls::ListView *columnList);
void MoveSelectedColumnUp(platform::controls::ListView *columnList);
void MoveSelectedColumnDown(platform::controls::ListView *columnList);
// Rebuilds the list's columns from the checked entries in their order; the shown columns keep
// their widths and the sort returns to the first column.
void ApplyColumnList(platform::controls::ListView *listView,
                     platform::controls::ListView *columnList);

// The reading of the comma texts, for the server list's layout too.
QString NextToken(const QString &text, qsizetype &position);
// A whole number, or -1 when the entry is not one.
qint32 TokenNumber(const QString &token);
// "a,b" as key and order, trimmed; both 0 without a comma.
void ParseSort(const QString &sSort, qint32 &key, qint32 &order);

} // namespace zemclient::modDBColumns
