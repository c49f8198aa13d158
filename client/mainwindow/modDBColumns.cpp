/*
 * Keeps which database columns are shown, in what order and how wide, and carries this between the
 * list, comma-separated settings and a list for choosing columns. One static layout, indexed by
 * column number, is shared by all paths: SetColumnConfig and ApplyColumnList fill it and rebuild
 * the headers from it, and GetColumnConfig refills it from the headers. A rebuild empties the
 * rows, so cells must be written after it. SetSubItem finds its cell through the layout and so
 * needs one of these calls before it. The layout exists once, so it describes the list that was
 * handled last.
 */
#include "client/mainwindow/modDBColumns.h"

#include "platform/controls/ListView.h"

#include <QStringList>

#include <array>
#include <cmath>

namespace zemclient::modDBColumns {

namespace {

// The index is the column number, which is also the header's tag and the place of a value in the
// saved strings. Changing the order would give saved settings another meaning.
const QString ColumnNames[ColumnCount] = {
    QStringLiteral("Name"),
    QStringLiteral("State"),
    QStringLiteral("Data"),
    QStringLiteral("Log"),
    QStringLiteral("Sessions"),
    QStringLiteral("Data Cache Hit Rate"),
    QStringLiteral("Auto Log"),
    QStringLiteral("Database Server"),
    QStringLiteral("Database Name"),
    QStringLiteral("Rundirectory"),
    QStringLiteral("Version"),
    QStringLiteral("Build"),
    QStringLiteral("Kernel"),
    QStringLiteral("Operating System"),
    QStringLiteral("Warning"),
    QStringLiteral("Systemname"),
};
// Without saved visibility the first seven names, from Name to Auto Log, are shown.
constexpr qint32 DefaultShown = 7;

// Positions count from 1, and -1 means not set. Before the first Reset the sub item indexes are 0,
// which SetSubItem treats as no cell.
struct Layout
{
    std::array<bool, ColumnCount> visible{};
    std::array<qint32, ColumnCount> position{};
    std::array<qint32, ColumnCount> subItem{};
    std::array<qint32, ColumnCount> width{};
};

Layout &State()
{
    static Layout layout;
    return layout;
}

// Name stays marked as visible, so a caller that wants the flags purely from another source has to
// clear it.
void Reset()
{
    Layout &layout = State();
    layout.visible.fill(false);
    layout.visible[0] = true;
    layout.position.fill(-1);
    layout.subItem.fill(-1);
    layout.width.fill(-1);
}

bool Valid(qint32 column)
{
    return column >= 0 && column < ColumnCount;
}

// The tag identifies a header wherever the user has dragged it. A header whose tag is no valid
// column number gives -1, and callers skip it.
qint32 ColumnOf(const platform::controls::ColumnHeader &header)
{
    bool ok = false;
    const qint32 column = header.Tag().toInt(&ok);
    return ok && Valid(column) ? column : -1;
}

// Adds the headers in column-number order and moves them afterwards, so a sub item index depends
// on which columns are shown and not on their display order.
void BuildColumns(platform::controls::ListView *listView)
{
    Layout &layout = State();
    listView->ListItems().Clear();
    listView->ColumnHeaders().Clear();
    for (qint32 column = 0; column < ColumnCount; ++column) {
        if (!layout.visible[column])
            continue;
        auto &header = listView->ColumnHeaders().Add(ColumnNames[column]);
        header.SetTag(column);
        // A width of -1 leaves the control's own default in place.
        if (layout.width[column] >= 0)
            header.SetWidth(layout.width[column]);
        layout.subItem[column] = header.SubItemIndex();
    }
    auto &headers = listView->ColumnHeaders();
    // Positions are set in a second loop because a place such as 5 does not exist until enough
    // headers have been added.
    for (int index = 1; index <= headers.Count(); ++index) {
        const qint32 column = ColumnOf(headers.Item(index));
        if (column >= 0 && layout.position[column] >= 1)
            headers.Item(index).SetPosition(layout.position[column]);
    }
}

// Hidden columns are written too, as -1, so the place of a number in the text is its column
// number.
QString JoinNumbers(const std::array<qint32, ColumnCount> &values)
{
    QStringList parts;
    for (qint32 value : values)
        parts << QString::number(value);
    return parts.join(QLatin1Char(','));
}

// Exchanges the contents of two rows, not the rows. Their keys stay where they are, so after a
// move the column must be read from the tag and not from the key.
void SwapEntries(platform::controls::ListItem &a, platform::controls::ListItem &b)
{
    const QString text = a.Text();
    const QVariant tag = a.Tag();
    const bool checked = a.Checked();
    a.SetText(b.Text());
    a.SetTag(b.Tag());
    a.SetChecked(b.Checked());
    b.SetText(text);
    b.SetTag(tag);
    b.SetChecked(checked);
}

void MoveSelected(platform::controls::ListView *columnList, int step)
{
    if (!columnList)
        return;
    platform::controls::ListItem *selected = columnList->SelectedItem();
    if (!selected)
        return;
    const int index = selected->Index();
    const int target = index + step;
    // Rows count from 1; moving the first one up or the last one down does nothing.
    if (target < 1 || target > columnList->ListItems().Count())
        return;
    auto &other = columnList->ListItems().Item(target);
    SwapEntries(*selected, other);
    // The selection goes along with the contents, so repeating the command keeps moving the same
    // column.
    columnList->SetSelectedItem(&other);
    other.EnsureVisible();
}

} // namespace

// Returns the text up to the next comma and moves position past it. For "1,0" the calls give "1"
// with position 2, then "0" with position 3, the end. Two commas in a row give an empty token,
// which still counts as one place.
QString NextToken(const QString &text, qsizetype &position)
{
    if (position >= text.size())
        return QString();
    const qsizetype comma = text.indexOf(QLatin1Char(','), position);
    QString token;
    if (comma < 0) {
        token = text.mid(position);
        position = text.size();
    } else {
        token = text.mid(position, comma - position);
        position = comma + 1;
    }
    return token;
}

// Reads a fractional number too and rounds it, so "12.6" gives 13. Empty or other text gives -1,
// the value for not set.
qint32 TokenNumber(const QString &token)
{
    bool ok = false;
    const double value = token.trimmed().toDouble(&ok);
    // The limit lies below the largest qint32, so the cast after rounding cannot overflow.
    if (!ok || !std::isfinite(value) || std::abs(value) > 2.0e9)
        return -1;
    return qint32(std::lround(value));
}

// "3,1" gives key 3 and order 1, and "-2,5" gives 0 and 0. Without a comma both stay 0, even if
// the text is a number.
void ParseSort(const QString &sSort, qint32 &key, qint32 &order)
{
    key = 0;
    order = 0;
    const qsizetype comma = sSort.indexOf(QLatin1Char(','));
    if (comma < 0)
        return;
    // Parts that are no whole numbers count as 0.
    key = qMax(0, sSort.left(comma).trimmed().toInt());
    order = sSort.mid(comma + 1).trimmed().toInt() == 1 ? 1 : 0;
}

// Visibility has to be read first, since positions and widths count for visible columns only.
void SetColumnConfig(platform::controls::ListView *listView, const QString &sVisible,
                     const QString &sPosition, const QString &sWidth, const QString &sSort)
{
    if (!listView)
        return;
    Reset();
    Layout &layout = State();
    if (!sVisible.isEmpty()) {
        qsizetype at = 0;
        // If the text ends early, the columns after its end stay hidden. An explicit first value
        // also decides about Name.
        for (qint32 column = 0; column < ColumnCount && at < sVisible.size(); ++column)
            layout.visible[column] = NextToken(sVisible, at) == QLatin1String("1");
    } else {
        for (qint32 column = 0; column < DefaultShown; ++column) {
            layout.visible[column] = true;
            layout.position[column] = column + 1;
        }
    }
    qsizetype at = 0;
    for (qint32 column = 0; column < ColumnCount && at < sPosition.size(); ++column) {
        // The token is taken for a hidden column as well, otherwise the following values would
        // shift to the wrong columns.
        const QString token = NextToken(sPosition, at);
        layout.position[column] = layout.visible[column] ? TokenNumber(token) : -1;
    }
    at = 0;
    for (qint32 column = 0; column < ColumnCount && at < sWidth.size(); ++column) {
        const QString token = NextToken(sWidth, at);
        layout.width[column] = layout.visible[column] ? TokenNumber(token) : -1;
    }
    BuildColumns(listView);
    qint32 key = 0;
    qint32 order = 0;
    ParseSort(sSort, key, order);
    // The key counts from 0 over the headers just built: with three of them 0 to 2 are used, and
    // for 3 the list keeps the sort it has.
    if (key < listView->ColumnHeaders().Count())
        listView->SetSort(key, order);
}

void GetColumnConfig(platform::controls::ListView *listView, QString &sVisible,
                     QString &sPosition, QString &sWidth, QString &sSort)
{
    if (!listView)
        return;
    Reset();
    Layout &layout = State();
    // Takes back what Reset sets for Name, so the flags come from the headers alone.
    layout.visible[0] = false;
    auto &headers = listView->ColumnHeaders();
    for (int index = 1; index <= headers.Count(); ++index) {
        const auto &header = headers.Item(index);
        const qint32 column = ColumnOf(header);
        if (column < 0)
            continue;
        layout.visible[column] = true;
        layout.position[column] = header.Position();
        layout.width[column] = qint32(std::lround(header.Width()));
        // The cells are still written after a save.
        layout.subItem[column] = header.SubItemIndex();
    }
    QStringList visible;
    // With just Name and Data shown, the text starts "1,0,1,0" and runs on to the last column.
    for (bool shown : layout.visible)
        visible << (shown ? QStringLiteral("1") : QStringLiteral("0"));
    sVisible = visible.join(QLatin1Char(','));
    sPosition = JoinNumbers(layout.position);
    sWidth = JoinNumbers(layout.width);
    sSort = QString::number(listView->SortKey()) + QLatin1Char(',')
        + QString::number(listView->SortOrder());
}

qint32 GetSubItemIndex(qint32 lColumn)
{
    return Valid(lColumn) ? State().subItem[lColumn] : -1;
}

// Does nothing for a column that is hidden or unknown, so a caller can pass each value without
// asking first what is shown.
void SetSubItem(platform::controls::ListItem *oItem, qint32 lColumn, const QString &sText,
                qint32 lReportIcon)
{
    const qint32 subItem = GetSubItemIndex(lColumn);
    if (!oItem || subItem < 1)
        return;
    oItem->SetSubItems(subItem, sText);
    oItem->ListSubItems(subItem).SetReportIcon(lReportIcon);
    if (lColumn == colHitRate) {
        // "97 %" before "100 %": by the figure, as the bar columns' digits sort.
        bool number = false;
        const int figure = QStringView(sText).left(sText.indexOf(u' ')).toInt(&number);
        // Pads the figure to ten digits, so that text order equals number order: "0000000097"
        // comes before "0000000100", while "97" would come after "100". Text without a leading
        // number gets an empty sort text.
        oItem->ListSubItems(subItem).SetSortText(
            number ? QStringLiteral("%1").arg(figure, 10, 10, QLatin1Char('0')) : QString());
    }
}

QString ColumnName(qint32 lColumn)
{
    return Valid(lColumn) ? ColumnNames[lColumn] : QString();
}

// Lists the shown columns first, in display order and ticked, then the hidden ones by column
// number. The row order is what ApplyColumnList later turns into positions.
void FillColumnList(platform::controls::ListView *listView,
                    platform::controls::ListView *columnList)
{
    if (!listView || !columnList)
        return;
    const Layout &layout = State();
    columnList->ListItems().Clear();
    auto &headers = listView->ColumnHeaders();
    // The header index does not follow the display order, so for each position the header standing
    // there is searched.
    for (int position = 1; position <= headers.Count(); ++position) {
        for (int index = 1; index <= headers.Count(); ++index) {
            const auto &header = headers.Item(index);
            const qint32 column = ColumnOf(header);
            if (header.Position() != position || column < 0)
                continue;
            auto &entry = columnList->ListItems().Add(QStringLiteral("K") + QString::number(column),
                                                      ColumnNames[column]);
            entry.SetChecked(true);
            entry.SetTag(column);
            break;
        }
    }
    // The Exists test keeps a key from being added twice if the layout and the headers disagree.
    for (qint32 column = 0; column < ColumnCount; ++column) {
        if (layout.visible[column]
            || columnList->ListItems().Exists(QStringLiteral("K") + QString::number(column)))
            continue;
        auto &entry = columnList->ListItems().Add(QStringLiteral("K") + QString::number(column),
                                                  ColumnNames[column]);
        entry.SetChecked(false);
        entry.SetTag(column);
    }
}

void ShowSelectedColumn(platform::controls::ListView *columnList)
{
    if (auto *selected = columnList ? columnList->SelectedItem() : nullptr)
        selected->SetChecked(true);
}

void HideSelectedColumn(platform::controls::ListView *columnList)
{
    auto *selected = columnList ? columnList->SelectedItem() : nullptr;
    // Name cannot be unticked here. The tag is read because a row's key may no longer match it
    // after a move.
    if (selected && selected->Tag().toInt() != colName)
        selected->SetChecked(false);
}

void MoveSelectedColumnUp(platform::controls::ListView *columnList)
{
    MoveSelected(columnList, -1);
}

void MoveSelectedColumnDown(platform::controls::ListView *columnList)
{
    MoveSelected(columnList, 1);
}

// Takes over ticks and row order from the column list, keeps the current widths and rebuilds the
// headers.
void ApplyColumnList(platform::controls::ListView *listView,
                     platform::controls::ListView *columnList)
{
    if (!listView || !columnList)
        return;
    Reset();
    Layout &layout = State();
    // The old sort key counted the columns of the old selection, so sorting goes back to the first
    // one before the rebuild.
    listView->SetSortKey(0);
    qint32 position = 0;
    for (int index = 1; index <= columnList->ListItems().Count(); ++index) {
        const auto &entry = columnList->ListItems().Item(index);
        bool ok = false;
        const qint32 column = entry.Tag().toInt(&ok);
        if (!ok || !Valid(column) || !entry.Checked())
            continue;
        layout.visible[column] = true;
        // Unticked rows take no number, so the places have no gaps: ticked, unticked, ticked gives
        // 1 and 2.
        layout.position[column] = ++position;
    }
    auto &headers = listView->ColumnHeaders();
    for (int index = 1; index <= headers.Count(); ++index) {
        const qint32 column = ColumnOf(headers.Item(index));
        // Widths must be read before BuildColumns clears the headers. A newly shown column has
        // none here, keeps -1 and gets the default width.
        if (column >= 0)
            layout.width[column] = qint32(std::lround(headers.Item(index).Width()));
    }
    BuildColumns(listView);
}

} // namespace zemclient::modDBColumns
