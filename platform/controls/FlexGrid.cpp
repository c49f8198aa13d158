// The flex grid's cell store: rows, columns, texts, sizes, alignments, data, sorting, settings.

#include "platform/controls/FlexGrid.h"
#include "platform/controls/FlexGrid_p.h"

#include "platform/basic/Basic.h"
#include "platform/com/AutomationError.h"
#include "platform/win/SysColors.h"
#include "platform/win/Twips.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>
#include <functional>
#include <numeric>

namespace platform::controls {

namespace {

using platform::com::AutomationError;

// Sizes are held in whole pixels, so a width set in twips can read back as a slightly different
// number.
int ToTwipsX(int pixels)
{
    return static_cast<int>(platform::basic::RoundHalfEven(platform::win::PixelsToTwipsX(pixels)));
}

int ToTwipsY(int pixels)
{
    return static_cast<int>(platform::basic::RoundHalfEven(platform::win::PixelsToTwipsY(pixels)));
}

} // namespace

FlexGrid::FlexGrid(QWidget *parent)
    : QTableWidget(2, 2, parent)
{
    // The headers are hidden but still in use: they hold the row and column sizes, and their items
    // carry RowData and ColData. The fixed rows and columns are ordinary cells of the table.
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setTabKeyNavigation(false);
    setWordWrap(false);
    setItemDelegate(NewFlexDelegate(this));
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setDefaultSectionSize(64);
    m_fixedColsView = MakeFixedView();
    m_fixedRowsView = MakeFixedView();
    m_fixedCornerView = MakeFixedView();
    for (QHeaderView *header : {horizontalHeader(), verticalHeader()}) {
        // The three fixed views show the same sections as the grid, so a new size must reach all
        // of them before they are placed again. A horizontal header changes column widths, a
        // vertical one row heights.
        connect(header, &QHeaderView::sectionResized, this, [this, header](int section, int, int size) {
            for (QTableView *view : {m_fixedRowsView, m_fixedColsView, m_fixedCornerView}) {
                (header == horizontalHeader() ? view->horizontalHeader() : view->verticalHeader())
                    ->resizeSection(section, size);
            }
            PlaceFixedViews();
        });
    }
    SyncFixedSizes();
    m_colAlignments = {flexAlignGeneral, flexAlignGeneral};
    m_fixedAlignments = {flexAlignGeneral, flexAlignGeneral};
    // Slots run in the order of connection, so Scroll goes out for a new sideways value before
    // KeepOnColumnStop gets to see it.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { emit Scroll(); });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { emit Scroll(); });
    // Sideways the grid scrolls by whole columns, so that none is partly hidden under the fixed
    // ones; down it scrolls by rows (the scroll value counts rows).
    connect(horizontalScrollBar(), &QScrollBar::actionTriggered, this,
            [this](int action) { ScrollAction(Qt::Horizontal, action); });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this,
            [this](int value) { KeepOnColumnStop(value); });
    const QAbstractItemModel *cells = model();
    // Merges are marked for a new computation after any change of cell data or of the number of
    // rows or columns.
    connect(cells, &QAbstractItemModel::dataChanged, this, &FlexGrid::MarkMergesDirty);
    connect(cells, &QAbstractItemModel::rowsInserted, this, &FlexGrid::MarkMergesDirty);
    connect(cells, &QAbstractItemModel::rowsRemoved, this, &FlexGrid::MarkMergesDirty);
    connect(cells, &QAbstractItemModel::columnsInserted, this, &FlexGrid::MarkMergesDirty);
    connect(cells, &QAbstractItemModel::columnsRemoved, this, &FlexGrid::MarkMergesDirty);
    connect(cells, &QAbstractItemModel::modelReset, this, &FlexGrid::MarkMergesDirty);
    for (QAbstractItemView *view : std::initializer_list<QAbstractItemView *>{
             this, m_fixedRowsView, m_fixedColsView, m_fixedCornerView})
        view->viewport()->installEventFilter(this);
    MoveCurrent(1, 1);
}

FlexGrid::~FlexGrid()
{
    // The base classes tear down the cells and scroll bars after this part is gone.
    disconnect(model(), nullptr, this, nullptr);
    disconnect(horizontalScrollBar(), nullptr, this, nullptr);
    disconnect(verticalScrollBar(), nullptr, this, nullptr);
}

// Gives nullptr for a cell that was not written yet; readers then fall back to an empty or default
// value without creating an item.
QTableWidgetItem *FlexGrid::Cell(int row, int col) const
{
    return item(row, col);
}

QTableWidgetItem *FlexGrid::WritableCell(int row, int col)
{
    CheckCell(row, col);
    QTableWidgetItem *cell = item(row, col);
    if (!cell) {
        // Items are made on the first write. A new one takes over the alignment that its column
        // has now, from the fixed or the normal list depending on the row; later changes arrive
        // through ApplyAlignment. setItem passes the ownership to the table.
        cell = new QTableWidgetItem;
        cell->setData(AlignmentRole,
                      row < m_fixedRows ? m_fixedAlignments.value(col, flexAlignGeneral)
                                        : m_colAlignments.value(col, flexAlignGeneral));
        setItem(row, col, cell);
    }
    return cell;
}

void FlexGrid::CheckCell(int row, int col) const
{
    if (row < 0 || row >= rowCount() || col < 0 || col >= columnCount())
        throw AutomationError::SubscriptOutOfRange();
}

void FlexGrid::SetRows(int rows)
{
    if (rows < 0)
        throw AutomationError::InvalidProcedureCall();
    // The flag is held while Qt changes its own current cell during the resize. Restoring the
    // earlier value, rather than false, keeps it set when an outer operation had set it already.
    const bool wasMoving = std::exchange(m_moving, true);
    setRowCount(rows);
    m_moving = wasMoving;
    if (m_row >= rows)
        m_row = std::max(0, rows - 1);
    // m_row is in range by now, so capping at it makes the other end of the selection valid too.
    // With current row 5, a cut to 3 rows gives 2 for m_row and at most 2 for m_rowSel; with no
    // rows both become 0.
    m_rowSel = std::min(m_rowSel, m_row);
    SyncSelection();
}

void FlexGrid::SetCols(int cols)
{
    if (cols < 0)
        throw AutomationError::InvalidProcedureCall();
    const bool wasMoving = std::exchange(m_moving, true);
    setColumnCount(cols);
    m_moving = wasMoving;
    // Both lists must stay as long as the column count, because ApplyAlignment and ReorderCols
    // index them directly. Added columns start with the general alignment.
    m_colAlignments.resize(cols, flexAlignGeneral);
    m_fixedAlignments.resize(cols, flexAlignGeneral);
    if (m_col >= cols)
        m_col = std::max(0, cols - 1);
    m_colSel = std::min(m_colSel, m_col);
    SyncSelection();
}

void FlexGrid::SetFixedRows(int rows)
{
    if (rows < 0 || rows > rowCount())
        throw AutomationError::InvalidProcedureCall();
    m_fixedRows = rows;
    // The current cell may not stay in a fixed row while there is a data row to go to: with 4 rows
    // and current row 1, fixing 2 rows moves it to row 2. When all rows are fixed, it stays where
    // it is.
    if (m_row < rows && rows < rowCount())
        MoveCurrent(rows, m_col);
    PlaceFixedViews();
    viewport()->update();
}

void FlexGrid::SetFixedCols(int cols)
{
    if (cols < 0 || cols > columnCount())
        throw AutomationError::InvalidProcedureCall();
    m_fixedCols = cols;
    if (m_col < cols && cols < columnCount())
        MoveCurrent(m_row, cols);
    PlaceFixedViews();
    viewport()->update();
}

void FlexGrid::SetRow(int row)
{
    // Fixed rows are refused as well as rows beyond the end, so the current cell cannot be put
    // into the fixed part from here.
    if (row < m_fixedRows || row >= rowCount())
        throw AutomationError::InvalidProcedureCall();
    MoveCurrent(row, m_col);
}

void FlexGrid::SetCol(int col)
{
    if (col < m_fixedCols || col >= columnCount())
        throw AutomationError::InvalidProcedureCall();
    MoveCurrent(m_row, col);
}

void FlexGrid::SetRowSel(int row)
{
    if (row < m_fixedRows || row >= rowCount())
        throw AutomationError::InvalidProcedureCall();
    // Moves the far end of the selection alone; m_row stays. SelChange is emitted even when the
    // value is the same as before.
    m_rowSel = row;
    SyncSelection();
    emit SelChange();
}

void FlexGrid::SetColSel(int col)
{
    if (col < m_fixedCols || col >= columnCount())
        throw AutomationError::InvalidProcedureCall();
    m_colSel = col;
    SyncSelection();
    emit SelChange();
}

int FlexGrid::TopRow() const
{
    // Looks up the row just below the fixed ones, as they cover the top of the viewport. rowAt
    // gives -1 when no row reaches that point, and the first data row is answered then.
    const int row = rowAt(FixedHeight());
    return row < 0 ? m_fixedRows : std::max(row, m_fixedRows);
}

void FlexGrid::SetTopRow(int row)
{
    CheckCell(row, 0);
    if (row < m_fixedRows)
        verticalScrollBar()->setValue(0);
    else
        scrollTo(model()->index(row, 0), QAbstractItemView::PositionAtTop);
}

int FlexGrid::LeftCol() const
{
    const int col = columnAt(FixedWidth());
    return col < 0 ? m_fixedCols : std::max(col, m_fixedCols);
}

void FlexGrid::SetLeftCol(int col)
{
    CheckCell(0, col);
    // The scrolled columns pass beneath the fixed ones, so the fixed width is taken off the
    // column's position. A column at 192 with a fixed width of 64 needs the value 128, which
    // SnapStop then fits to a stop.
    horizontalScrollBar()->setValue(
        col < m_fixedCols ? 0
                          : SnapStop(Qt::Horizontal,
                                     horizontalHeader()->sectionPosition(col) - FixedWidth(), 1));
}

QString FlexGrid::TextMatrix(int row, int col) const
{
    CheckCell(row, col);
    const QTableWidgetItem *cell = Cell(row, col);
    return cell ? cell->text() : QString();
}

void FlexGrid::SetTextMatrix(int row, int col, const QString &text)
{
    WritableCell(row, col)->setText(text);
}

QString FlexGrid::TextArray(int index) const
{
    // Guards the division below. Cells are counted row by row: with 5 columns, index 12 is row 2,
    // column 2. A negative index gives a negative row or column, which CheckCell refuses.
    if (columnCount() == 0)
        throw AutomationError::SubscriptOutOfRange();
    return TextMatrix(index / columnCount(), index % columnCount());
}

void FlexGrid::SetTextArray(int index, const QString &text)
{
    if (columnCount() == 0)
        throw AutomationError::SubscriptOutOfRange();
    SetTextMatrix(index / columnCount(), index % columnCount(), text);
}

int FlexGrid::ColWidth(int col) const
{
    // Checked with row 0, so this needs a grid with at least one row; the other members that take
    // just a column do the same.
    CheckCell(0, col);
    return ToTwipsX(columnWidth(col));
}

void FlexGrid::SetColWidth(int col, int twips)
{
    CheckCell(0, col);
    // -1 asks for the default width; anything below it is an error.
    if (twips < -1)
        throw AutomationError::InvalidProcedureCall();
    setColumnWidth(col, twips == -1 ? horizontalHeader()->defaultSectionSize()
                                    : platform::win::TwipsToPixelsX(twips));
}

int FlexGrid::RowHeight(int row) const
{
    CheckCell(row, 0);
    return ToTwipsY(rowHeight(row));
}

void FlexGrid::SetRowHeight(int row, int twips)
{
    CheckCell(row, 0);
    if (twips < -1)
        throw AutomationError::InvalidProcedureCall();
    const int pixels = twips == -1 ? verticalHeader()->defaultSectionSize()
                                   : platform::win::TwipsToPixelsY(twips);
    // The minimum applies to the default height as well, so -1 can give a taller row than the
    // default.
    setRowHeight(row, std::max(pixels, platform::win::TwipsToPixelsY(m_rowHeightMin)));
}

void FlexGrid::SetRowHeightMin(int twips)
{
    if (twips < 0)
        throw AutomationError::InvalidProcedureCall();
    // The limit is kept twice: here in twips for SetRowHeight, and in the header in pixels.
    m_rowHeightMin = twips;
    verticalHeader()->setMinimumSectionSize(platform::win::TwipsToPixelsY(twips));
}

int FlexGrid::ColAlignment(int col) const
{
    CheckCell(0, col);
    return m_colAlignments.value(col);
}

void FlexGrid::SetColAlignment(int col, int alignment)
{
    // Covers the data rows; the fixed rows follow SetFixedAlignment.
    ApplyAlignment(m_colAlignments, col, alignment, m_fixedRows, rowCount());
}

int FlexGrid::FixedAlignment(int col) const
{
    CheckCell(0, col);
    return m_fixedAlignments.value(col);
}

void FlexGrid::SetFixedAlignment(int col, int alignment)
{
    // SetRows does not lower m_fixedRows, so the number of fixed rows can exceed the rows there
    // are.
    ApplyAlignment(m_fixedAlignments, col, alignment, 0, std::min(m_fixedRows, rowCount()));
}

// Stores a column's alignment and gives it to the cells of rows first to end (exclusive).
void FlexGrid::ApplyAlignment(QList<int> &alignments, int col, int alignment, int first, int end)
{
    CheckCell(0, col);
    if (alignment < flexAlignLeftTop || alignment > flexAlignGeneral)
        throw AutomationError::InvalidProcedureCall();
    alignments[col] = alignment;
    // This overrides alignments that were set for single cells. Cells without an item are skipped,
    // since WritableCell gives them the stored alignment when they are created.
    for (int row = first; row < end; ++row) {
        if (QTableWidgetItem *cell = Cell(row, col))
            cell->setData(AlignmentRole, alignment);
    }
}

int FlexGrid::CellAlignment() const
{
    CheckCell(m_row, m_col);
    const QTableWidgetItem *cell = Cell(m_row, m_col);
    return cell ? cell->data(AlignmentRole).toInt() : m_colAlignments.value(m_col);
}

void FlexGrid::SetCellAlignment(int alignment)
{
    if (alignment < flexAlignLeftTop || alignment > flexAlignGeneral)
        throw AutomationError::InvalidProcedureCall();
    WritableCell(m_row, m_col)->setData(AlignmentRole, alignment);
}

QPixmap FlexGrid::CellPicture() const
{
    CheckCell(m_row, m_col);
    const QTableWidgetItem *cell = Cell(m_row, m_col);
    return cell ? cell->data(PictureRole).value<QPixmap>() : QPixmap();
}

void FlexGrid::SetCellPicture(const QPixmap &picture)
{
    // A null picture is stored as an empty value, which clears the role instead of keeping an
    // empty pixmap in the cell.
    WritableCell(m_row, m_col)->setData(PictureRole, picture.isNull() ? QVariant() : QVariant(picture));
}

int FlexGrid::CellPictureAlignment() const
{
    CheckCell(m_row, m_col);
    const QTableWidgetItem *cell = Cell(m_row, m_col);
    return cell ? cell->data(PictureAlignmentRole).toInt() : flexAlignLeftTop;
}

void FlexGrid::SetCellPictureAlignment(int alignment)
{
    if (alignment < flexAlignLeftTop || alignment > flexAlignGeneral)
        throw AutomationError::InvalidProcedureCall();
    WritableCell(m_row, m_col)->setData(PictureAlignmentRole, alignment);
}

QColor FlexGrid::CellBackColor() const
{
    CheckCell(m_row, m_col);
    const QTableWidgetItem *cell = Cell(m_row, m_col);
    // The role is checked first because a cell without a colour of its own has to show the grid's
    // colour, not that of an empty brush.
    return cell && !cell->data(Qt::BackgroundRole).isNull() ? cell->background().color()
                                                            : BackColor();
}

void FlexGrid::SetCellBackColor(const QColor &colour)
{
    WritableCell(m_row, m_col)->setBackground(colour);
}

QColor FlexGrid::CellForeColor() const
{
    CheckCell(m_row, m_col);
    const QTableWidgetItem *cell = Cell(m_row, m_col);
    return cell && !cell->data(Qt::ForegroundRole).isNull() ? cell->foreground().color()
                                                            : ForeColor();
}

void FlexGrid::SetCellForeColor(const QColor &colour)
{
    WritableCell(m_row, m_col)->setForeground(colour);
}

QRect FlexGrid::CellRectPixels(int row, int col) const
{
    CheckCell(row, col);
    const QPoint origin = viewport()->geometry().topLeft();
    // A fixed cell does not scroll, so its place comes from the sizes of the sections before it.
    // The others use the viewport position, which moves with the scroll bars. Adding the
    // viewport's origin turns both into coordinates of the whole control.
    const int x = col < m_fixedCols ? LeadingExtent(horizontalHeader(), col)
                                    : columnViewportPosition(col);
    const int y = row < m_fixedRows ? LeadingExtent(verticalHeader(), row)
                                    : rowViewportPosition(row);
    return QRect(origin.x() + x, origin.y() + y, columnWidth(col), rowHeight(row));
}

int FlexGrid::CellLeft() const
{
    return ToTwipsX(CellRectPixels(m_row, m_col).left());
}

int FlexGrid::CellTop() const
{
    return ToTwipsY(CellRectPixels(m_row, m_col).top());
}

int FlexGrid::CellWidth() const
{
    return ToTwipsX(CellRectPixels(m_row, m_col).width());
}

int FlexGrid::CellHeight() const
{
    return ToTwipsY(CellRectPixels(m_row, m_col).height());
}

int FlexGrid::ColPos(int col) const
{
    return ToTwipsX(CellRectPixels(0, col).left());
}

int FlexGrid::RowPos(int row) const
{
    return ToTwipsY(CellRectPixels(row, 0).top());
}

bool FlexGrid::ColIsVisible(int col) const
{
    const QRect cell = CellRectPixels(0, col);
    const int left = viewport()->x() + (col < m_fixedCols ? 0 : FixedWidth());
    // A data column counts as visible when at least one pixel shows beside the fixed ones. With
    // the viewport at 0 and a fixed width of 64, a column covering 0 to 63 is hidden, and one
    // covering 1 to 64 is visible.
    return cell.right() >= left && cell.left() < viewport()->geometry().right();
}

bool FlexGrid::RowIsVisible(int row) const
{
    const QRect cell = CellRectPixels(row, 0);
    const int top = viewport()->y() + (row < m_fixedRows ? 0 : FixedHeight());
    return cell.bottom() >= top && cell.top() < viewport()->geometry().bottom();
}

void FlexGrid::AddItem(const QString &item, int index)
{
    if (index < -1 || index > rowCount())
        throw AutomationError::SubscriptOutOfRange();
    // -1 and the row count both append; a smaller index inserts before that row.
    const int row = index == -1 ? rowCount() : index;
    const bool wasMoving = std::exchange(m_moving, true);
    insertRow(row);
    m_moving = wasMoving;
    const QStringList texts = item.split(QLatin1Char('\t'));
    // Texts beyond the last column are dropped, and columns without a text stay empty: "a", "b"
    // and "c" in a grid of two columns store "a" and "b".
    for (int col = 0; col < std::min<int>(texts.size(), columnCount()); ++col)
        SetTextMatrix(row, col, texts[col]);
    // Qt shifts its own current cell when a row is inserted above it, while m_row keeps its
    // number, so the two are brought together again.
    SyncSelection();
}

void FlexGrid::RemoveItem(int index)
{
    if (index < 0 || index >= rowCount())
        throw AutomationError::SubscriptOutOfRange();
    // With 1 fixed row and 2 rows in all, removing row 1 is refused, but removing the fixed row 0
    // is not.
    if (index >= m_fixedRows && rowCount() == m_fixedRows + 1)
        throw AutomationError::InvalidProcedureCall(); // the last data row cannot be removed
    const bool wasMoving = std::exchange(m_moving, true);
    removeRow(index);
    m_moving = wasMoving;
    // Removing the last row while it is current moves the current cell up by one.
    if (m_row >= rowCount())
        m_row = rowCount() - 1;
    m_rowSel = std::min(m_rowSel, rowCount() - 1);
    SyncSelection();
}

void FlexGrid::Clear()
{
    // Empties texts and pictures, in the fixed rows too. Colours, alignments, sizes and row or
    // column data stay.
    for (int row = 0; row < rowCount(); ++row) {
        for (int col = 0; col < columnCount(); ++col) {
            if (QTableWidgetItem *cell = Cell(row, col)) {
                cell->setText(QString());
                cell->setData(PictureRole, QVariant());
            }
        }
    }
}

void FlexGrid::SetSort(int sort)
{
    if (sort < flexSortNone || sort > flexSortCustom)
        throw AutomationError::InvalidProcedureCall();
    // The current column is the sort key, so the caller sets it first. Without data rows there is
    // nothing to sort.
    if (sort == flexSortNone || rowCount() <= m_fixedRows || m_col >= columnCount())
        return;
    std::vector<int> order(static_cast<size_t>(rowCount() - m_fixedRows));
    std::iota(order.begin(), order.end(), m_fixedRows);
    const int col = m_col;
    // The sort works on row numbers, and no cell moves until ReorderRows, so a and b keep meaning
    // the rows as they were before the sort. Handlers of Compare can rely on that as well.
    const auto compare = [this, sort, col](int a, int b) {
        if (sort == flexSortCustom) {
            // The handler answers through the reference: below 0 puts row a first, and leaving it
            // at 0 makes the rows equal.
            int cmp = 0;
            emit Compare(a, b, cmp);
            return cmp < 0;
        }
        const QString left = TextMatrix(a, col);
        const QString right = TextMatrix(b, col);
        // Even sort constants are the descending ones; the custom sort has returned already.
        const bool descending = sort % 2 == 0;
        int cmp = 0;
        // The generic sorts compare as numbers when both texts are numeric, so "9" comes before
        // "10". If either is not, they fall through to the text comparison without regard to case.
        if (sort <= flexSortGenericDescending && platform::basic::IsNumeric(left)
            && platform::basic::IsNumeric(right))
            cmp = (platform::basic::Val(left) > platform::basic::Val(right))
                  - (platform::basic::Val(left) < platform::basic::Val(right));
        else if (sort == flexSortNumericAscending || sort == flexSortNumericDescending)
            cmp = (platform::basic::Val(left) > platform::basic::Val(right))
                  - (platform::basic::Val(left) < platform::basic::Val(right));
        else
            cmp = left.compare(right, sort == flexSortStringAscending
                                              || sort == flexSortStringDescending
                                          ? Qt::CaseSensitive
                                          : Qt::CaseInsensitive);
        return descending ? cmp > 0 : cmp < 0;
    };
    // Rows with equal keys keep their order, so sorting by a minor column first and a major one
    // second orders by both.
    std::stable_sort(order.begin(), order.end(), compare);
    QList<int> from(rowCount());
    std::iota(from.begin(), from.end(), 0);
    // The fixed rows map to themselves. With 4 rows, 1 of them fixed, and a sorted order of 3, 1,
    // 2, the list becomes 0, 3, 1, 2.
    std::copy(order.begin(), order.end(), from.begin() + m_fixedRows);
    ReorderRows(from);
}

// Puts row from[i] at i for every row, with everything kept per row.
void FlexGrid::ReorderRows(const QList<int> &from)
{
    const int cols = columnCount();
    // All moving items are taken out before any is put back, because setItem deletes the item it
    // finds in a cell. The list must hold every row number once; rows that stay in place are
    // skipped in both passes.
    QList<QList<QTableWidgetItem *>> cells(from.size());
    QList<QTableWidgetItem *> heads(from.size(), nullptr);
    QList<int> heights(from.size(), 0);
    for (int row = 0; row < from.size(); ++row) {
        if (from[row] == row)
            continue;
        for (int col = 0; col < cols; ++col)
            cells[row].append(takeItem(from[row], col));
        heads[row] = takeVerticalHeaderItem(from[row]);
        heights[row] = rowHeight(from[row]);
    }
    for (int row = 0; row < from.size(); ++row) {
        if (from[row] == row)
            continue;
        for (int col = 0; col < cols; ++col) {
            // A cell without an item stays without one at its new place.
            if (cells[row][col])
                setItem(row, col, cells[row][col]);
        }
        // The header item carries RowData, so the value travels with its row.
        if (heads[row])
            setVerticalHeaderItem(row, heads[row]);
        setRowHeight(row, heights[row]);
    }
    MarkMergesDirty();
    viewport()->update();
    // Sent last, when cells, heads and heights are all in their new places.
    emit RowsReordered(from);
}

// Puts column from[i] at i for every column, with everything kept per column.
void FlexGrid::ReorderCols(const QList<int> &from)
{
    const int rows = rowCount();
    QList<QList<QTableWidgetItem *>> cells(from.size());
    QList<QTableWidgetItem *> heads(from.size(), nullptr);
    QList<int> widths(from.size(), 0);
    // The loop below overwrites the members while still reading old entries, so it reads from
    // these copies.
    const QList<int> colAlignments = m_colAlignments;
    const QList<int> fixedAlignments = m_fixedAlignments;
    for (int col = 0; col < from.size(); ++col) {
        if (from[col] == col)
            continue;
        // Taken out first and put back in a second pass, for the same reason as in ReorderRows.
        for (int row = 0; row < rows; ++row)
            cells[col].append(takeItem(row, from[col]));
        heads[col] = takeHorizontalHeaderItem(from[col]);
        widths[col] = columnWidth(from[col]);
    }
    for (int col = 0; col < from.size(); ++col) {
        if (from[col] == col)
            continue;
        for (int row = 0; row < rows; ++row) {
            if (cells[col][row])
                setItem(row, col, cells[col][row]);
        }
        if (heads[col])
            setHorizontalHeaderItem(col, heads[col]);
        setColumnWidth(col, widths[col]);
        m_colAlignments[col] = colAlignments.value(from[col], flexAlignGeneral);
        m_fixedAlignments[col] = fixedAlignments.value(from[col], flexAlignGeneral);
    }
    MarkMergesDirty();
    viewport()->update();
    emit ColsReordered(from);
}

void FlexGrid::SetRowPosition(int row, int position)
{
    CheckCell(row, 0);
    CheckCell(position, 0);
    QList<int> from(rowCount());
    std::iota(from.begin(), from.end(), 0);
    // The rows in between close up by one: moving row 1 to position 3 of 5 rows gives 0, 2, 3, 1,
    // 4.
    from.move(row, position);
    // A move to the same place does nothing and sends no RowsReordered.
    if (row != position)
        ReorderRows(from);
}

void FlexGrid::SetColPosition(int col, int position)
{
    CheckCell(0, col);
    CheckCell(0, position);
    QList<int> from(columnCount());
    std::iota(from.begin(), from.end(), 0);
    // Read as the old column number for each new place, which is the form ReorderCols expects.
    from.move(col, position);
    if (col != position)
        ReorderCols(from);
}

QTableWidgetItem *FlexGrid::RowHead(int row)
{
    CheckCell(row, 0);
    QTableWidgetItem *head = verticalHeaderItem(row);
    if (!head) {
        // Created on the first write of row data and owned by the table from then on. The vertical
        // header is hidden, so the item is a store and not a visible label.
        head = new QTableWidgetItem;
        setVerticalHeaderItem(row, head);
    }
    return head;
}

QTableWidgetItem *FlexGrid::ColHead(int col)
{
    CheckCell(0, col);
    QTableWidgetItem *head = horizontalHeaderItem(col);
    if (!head) {
        head = new QTableWidgetItem;
        setHorizontalHeaderItem(col, head);
    }
    return head;
}

qint32 FlexGrid::RowData(int row) const
{
    CheckCell(row, 0);
    const QTableWidgetItem *head = verticalHeaderItem(row);
    // Reading creates no header item; a row without one has the value 0.
    return head ? head->data(Qt::UserRole).toInt() : 0;
}

void FlexGrid::SetRowData(int row, qint32 value)
{
    RowHead(row)->setData(Qt::UserRole, value);
}

qint32 FlexGrid::ColData(int col) const
{
    CheckCell(0, col);
    const QTableWidgetItem *head = horizontalHeaderItem(col);
    return head ? head->data(Qt::UserRole).toInt() : 0;
}

void FlexGrid::SetColData(int col, qint32 value)
{
    ColHead(col)->setData(Qt::UserRole, value);
}

namespace {

// The members that a by-name setting reaches, and the indexed ones it cannot.
struct NamedMember
{
    const char *name;
    // May throw, as the one for Sort does because that member can be set but not read.
    std::function<QVariant(const FlexGrid &)> read;
    std::function<void(FlexGrid &, const QVariant &)> write;
};

const std::vector<NamedMember> &NamedMembers()
{
    // Built once, on the first call. Names are matched exactly, including case, by both Setting
    // and SetSetting.
    static const std::vector<NamedMember> members = {
        {"CellFontName", [](const FlexGrid &g) { return QVariant(g.CellFontName()); },
         [](FlexGrid &g, const QVariant &v) { g.SetCellFontName(v.toString()); }},
        {"CellFontSize", [](const FlexGrid &g) { return QVariant(g.CellFontSize()); },
         [](FlexGrid &g, const QVariant &v) { g.SetCellFontSize(v.toFloat()); }},
        {"CellFontBold", [](const FlexGrid &g) { return QVariant(g.CellFontBold()); },
         [](FlexGrid &g, const QVariant &v) { g.SetCellFontBold(v.toBool()); }},
        {"CellFontItalic", [](const FlexGrid &g) { return QVariant(g.CellFontItalic()); },
         [](FlexGrid &g, const QVariant &v) { g.SetCellFontItalic(v.toBool()); }},
        {"CellFontUnderline", [](const FlexGrid &g) { return QVariant(g.CellFontUnderline()); },
         [](FlexGrid &g, const QVariant &v) { g.SetCellFontUnderline(v.toBool()); }},
        {"CellFontStrikeThrough",
         [](const FlexGrid &g) { return QVariant(g.CellFontStrikeThrough()); },
         [](FlexGrid &g, const QVariant &v) { g.SetCellFontStrikeThrough(v.toBool()); }},
        {"CellFontWidth", [](const FlexGrid &g) { return QVariant(g.CellFontWidth()); },
         [](FlexGrid &g, const QVariant &v) { g.SetCellFontWidth(v.toFloat()); }},
        {"CellTextStyle", [](const FlexGrid &g) { return QVariant(g.CellTextStyle()); },
         [](FlexGrid &g, const QVariant &v) { g.SetCellTextStyle(v.toInt()); }},
        {"Clip", [](const FlexGrid &g) { return QVariant(g.Clip()); },
         [](FlexGrid &g, const QVariant &v) { g.SetClip(v.toString()); }},
        {"FontWidth", [](const FlexGrid &g) { return QVariant(g.FontWidth()); },
         [](FlexGrid &g, const QVariant &v) { g.SetFontWidth(v.toFloat()); }},
        {"MergeCells", [](const FlexGrid &g) { return QVariant(g.MergeCells()); },
         [](FlexGrid &g, const QVariant &v) { g.SetMergeCells(v.toInt()); }},
        {"PictureType", [](const FlexGrid &g) { return QVariant(g.PictureType()); },
         [](FlexGrid &g, const QVariant &v) { g.SetPictureType(v.toInt()); }},
        {"Sort", [](const FlexGrid &) -> QVariant { throw AutomationError::InvalidProcedureCall(); },
         [](FlexGrid &g, const QVariant &v) { g.SetSort(v.toInt()); }},
    };
    return members;
}

bool IsIndexedMember(const QString &name)
{
    // These need a row or column number that a single named value cannot carry. Without this check
    // they would land among the free settings and have no effect on the grid.
    for (const char *indexed :
         {"ColData", "RowData", "ColPosition", "RowPosition", "MergeCol", "MergeRow"}) {
        if (name == QLatin1String(indexed))
            return true;
    }
    return false;
}

} // namespace

QVariant FlexGrid::Setting(const QString &name) const
{
    for (const NamedMember &member : NamedMembers()) {
        if (name == QLatin1String(member.name))
            return member.read(*this);
    }
    if (IsIndexedMember(name))
        throw AutomationError::InvalidProcedureCall();
    // A name that was not set gives an invalid QVariant rather than an error.
    return m_settings.value(name);
}

void FlexGrid::SetSetting(const QString &name, const QVariant &value)
{
    for (const NamedMember &member : NamedMembers()) {
        if (name == QLatin1String(member.name)) {
            // Goes through the public setter, so its range checks and errors apply here too.
            member.write(*this, value);
            viewport()->update();
            return;
        }
    }
    if (IsIndexedMember(name))
        throw AutomationError::InvalidProcedureCall();
    // Other names are accepted and kept as they are, to be read back through Setting.
    m_settings.insert(name, value);
    viewport()->update();
}

} // namespace platform::controls
