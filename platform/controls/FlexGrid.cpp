#include "platform/controls/FlexGrid.h"

#include "platform/basic/Basic.h"
#include "platform/com/AutomationError.h"
#include "platform/win/SysColors.h"
#include "platform/win/Twips.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>
#include <numeric>

namespace platform::controls {

namespace {

using platform::com::AutomationError;

int ToTwipsX(int pixels)
{
    return static_cast<int>(platform::basic::RoundHalfEven(platform::win::PixelsToTwipsX(pixels)));
}

int ToTwipsY(int pixels)
{
    return static_cast<int>(platform::basic::RoundHalfEven(platform::win::PixelsToTwipsY(pixels)));
}

// Paints a cell as the flex grid does: fixed cells in the fixed colour, the picture at its
// own alignment, the text at the cell's.
class FlexDelegate final : public QStyledItemDelegate
{
public:
    explicit FlexDelegate(FlexGrid *grid)
        : QStyledItemDelegate(grid)
        , m_grid(grid)
    {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        const bool fixed = index.row() < m_grid->FixedRows() || index.column() < m_grid->FixedCols();
        const bool selected = !fixed && (option.state & QStyle::State_Selected);
        QColor back = m_grid->BackColor();
        if (fixed) {
            back = m_grid->Setting(QStringLiteral("BackColorFixed")).value<QColor>();
            if (!back.isValid())
                back = platform::win::GetSysColor(platform::win::COLOR_BTNFACE);
        } else if (!index.data(Qt::BackgroundRole).isNull()) {
            back = index.data(Qt::BackgroundRole).value<QBrush>().color();
        }
        if (selected)
            back = option.palette.color(QPalette::Highlight);
        painter->fillRect(option.rect, back);

        const QRect inner = option.rect.adjusted(2, 1, -2, -1);
        const QPixmap picture = index.data(FlexGrid::PictureRole).value<QPixmap>();
        if (!picture.isNull()) {
            const QSize size = picture.deviceIndependentSize().toSize();
            const QRect place = QStyle::alignedRect(
                Qt::LeftToRight,
                FlexAlignmentToQt(index.data(FlexGrid::PictureAlignmentRole).toInt()), size,
                option.rect.adjusted(1, 1, -1, -1));
            painter->drawPixmap(place, picture);
        }
        QColor fore = index.data(Qt::ForegroundRole).value<QBrush>().color();
        if (index.data(Qt::ForegroundRole).isNull())
            fore = fixed ? platform::win::GetSysColor(platform::win::COLOR_BTNTEXT)
                         : m_grid->ForeColor();
        if (selected)
            fore = option.palette.color(QPalette::HighlightedText);
        painter->setPen(fore);
        painter->setFont(option.font);
        int flags = static_cast<int>(FlexAlignmentToQt(index.data(FlexGrid::AlignmentRole).toInt()));
        flags |= m_grid->WordWrap() ? Qt::TextWordWrap : Qt::TextSingleLine;
        const QString text = index.data(Qt::DisplayRole).toString();
        painter->drawText(inner, flags,
                          m_grid->WordWrap()
                              ? text
                              : option.fontMetrics.elidedText(text, Qt::ElideRight, inner.width()));
        if (!fixed && index.row() == m_grid->Row() && index.column() == m_grid->Col()
            && m_grid->hasFocus()) {
            QStyleOptionFocusRect focus;
            focus.rect = option.rect.adjusted(0, 0, -1, -1);
            focus.palette = option.palette;
            m_grid->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, m_grid);
        }
    }

private:
    FlexGrid *m_grid = nullptr;
};

constexpr std::pair<int, int> KeyTable[] = {
    {Qt::Key_Backspace, 8}, {Qt::Key_Tab, 9},     {Qt::Key_Backtab, 9},  {Qt::Key_Return, 13},
    {Qt::Key_Enter, 13},    {Qt::Key_Shift, 16},  {Qt::Key_Control, 17}, {Qt::Key_Alt, 18},
    {Qt::Key_Escape, 27},   {Qt::Key_Space, 32},  {Qt::Key_PageUp, 33},  {Qt::Key_PageDown, 34},
    {Qt::Key_End, 35},      {Qt::Key_Home, 36},   {Qt::Key_Left, 37},    {Qt::Key_Up, 38},
    {Qt::Key_Right, 39},    {Qt::Key_Down, 40},   {Qt::Key_Insert, 45},  {Qt::Key_Delete, 46},
};

// The size of the first count sections, hidden ones left out.
int LeadingExtent(const QHeaderView *header, int count)
{
    int extent = 0;
    for (int i = 0; i < std::min(count, header->count()); ++i) {
        if (!header->isSectionHidden(i))
            extent += header->sectionSize(i);
    }
    return extent;
}

// The scroll value that brings the content position to the viewport's start. Per item, that is
// the section there (the next one when up and it starts before), counted without hidden ones.
int ScrollValueAt(const QHeaderView *header, QAbstractItemView::ScrollMode mode, int position,
                  bool up)
{
    if (position <= 0)
        return 0;
    if (mode == QAbstractItemView::ScrollPerPixel)
        return position;
    int visual = header->visualIndexAt(position - header->offset());
    if (visual < 0)
        return header->count(); // past the end: the scroll bar stops at its maximum
    if (up && header->sectionPosition(header->logicalIndex(visual)) < position)
        ++visual;
    int value = visual;
    for (int v = 0; v < std::min(visual, header->count()); ++v) {
        if (header->isSectionHidden(header->logicalIndex(v)))
            --value;
    }
    return value;
}

// Scrolls one axis so that a non-fixed section lies between the fixed area and the far edge.
void BringIntoView(QScrollBar *bar, const QHeaderView *header, QAbstractItemView::ScrollMode mode,
                   int section, int fixedExtent, int viewportExtent, bool toStart)
{
    if (section < 0 || section >= header->count() || header->isSectionHidden(section))
        return;
    const int start = header->sectionPosition(section);
    const int end = start + header->sectionSize(section);
    const int offset = header->offset();
    if (toStart || start - offset < fixedExtent || end - start > viewportExtent - fixedExtent)
        bar->setValue(ScrollValueAt(header, mode, start - fixedExtent, false));
    else if (end - offset > viewportExtent)
        bar->setValue(ScrollValueAt(header, mode, end - viewportExtent, true));
}

int MouseButtonMask(Qt::MouseButtons buttons)
{
    return (buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0)
           | (buttons & Qt::MiddleButton ? 4 : 0);
}

} // namespace

Qt::Alignment FlexAlignmentToQt(int alignment)
{
    if (alignment < flexAlignLeftTop || alignment > flexAlignRightBottom)
        return Qt::AlignLeft | Qt::AlignVCenter;
    static constexpr Qt::AlignmentFlag Horizontal[] = {Qt::AlignLeft, Qt::AlignHCenter,
                                                       Qt::AlignRight};
    static constexpr Qt::AlignmentFlag Vertical[] = {Qt::AlignTop, Qt::AlignVCenter,
                                                     Qt::AlignBottom};
    return Horizontal[alignment / 3] | Vertical[alignment % 3];
}

int VirtualKeyFromQt(int qtKey)
{
    for (const auto &[key, code] : KeyTable) {
        if (key == qtKey)
            return code;
    }
    if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z))
        return qtKey; // the same numbers as the virtual keys
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12)
        return 112 + (qtKey - Qt::Key_F1);
    return 0;
}

int ShiftMaskFromQt(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0)
           | (modifiers & Qt::AltModifier ? 4 : 0);
}

FlexGrid::FlexGrid(QWidget *parent)
    : QTableWidget(2, 2, parent)
{
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setTabKeyNavigation(false);
    setWordWrap(false);
    setItemDelegate(new FlexDelegate(this));
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setDefaultSectionSize(64);
    m_fixedColsView = MakeFixedView();
    m_fixedRowsView = MakeFixedView();
    m_fixedCornerView = MakeFixedView();
    for (QHeaderView *header : {horizontalHeader(), verticalHeader()}) {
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
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { emit Scroll(); });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { emit Scroll(); });
    MoveCurrent(1, 1);
}

QTableWidgetItem *FlexGrid::Cell(int row, int col) const
{
    return item(row, col);
}

QTableWidgetItem *FlexGrid::WritableCell(int row, int col)
{
    CheckCell(row, col);
    QTableWidgetItem *cell = item(row, col);
    if (!cell) {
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
    const bool wasMoving = std::exchange(m_moving, true);
    setRowCount(rows);
    m_moving = wasMoving;
    if (m_row >= rows)
        m_row = std::max(0, rows - 1);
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
    horizontalScrollBar()->setValue(
        col < m_fixedCols ? 0
                          : ScrollValueAt(horizontalHeader(), horizontalScrollMode(),
                                          horizontalHeader()->sectionPosition(col) - FixedWidth(),
                                          false));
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
    CheckCell(0, col);
    return ToTwipsX(columnWidth(col));
}

void FlexGrid::SetColWidth(int col, int twips)
{
    CheckCell(0, col);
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
    setRowHeight(row, std::max(pixels, platform::win::TwipsToPixelsY(m_rowHeightMin)));
}

void FlexGrid::SetRowHeightMin(int twips)
{
    if (twips < 0)
        throw AutomationError::InvalidProcedureCall();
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
    ApplyAlignment(m_colAlignments, col, alignment, m_fixedRows, rowCount());
}

int FlexGrid::FixedAlignment(int col) const
{
    CheckCell(0, col);
    return m_fixedAlignments.value(col);
}

void FlexGrid::SetFixedAlignment(int col, int alignment)
{
    ApplyAlignment(m_fixedAlignments, col, alignment, 0, std::min(m_fixedRows, rowCount()));
}

// Stores a column's alignment and gives it to the cells of rows first to end (exclusive).
void FlexGrid::ApplyAlignment(QList<int> &alignments, int col, int alignment, int first, int end)
{
    CheckCell(0, col);
    if (alignment < flexAlignLeftTop || alignment > flexAlignGeneral)
        throw AutomationError::InvalidProcedureCall();
    alignments[col] = alignment;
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
    const int row = index == -1 ? rowCount() : index;
    const bool wasMoving = std::exchange(m_moving, true);
    insertRow(row);
    m_moving = wasMoving;
    const QStringList texts = item.split(QLatin1Char('\t'));
    for (int col = 0; col < std::min<int>(texts.size(), columnCount()); ++col)
        SetTextMatrix(row, col, texts[col]);
    SyncSelection();
}

void FlexGrid::RemoveItem(int index)
{
    if (index < 0 || index >= rowCount())
        throw AutomationError::SubscriptOutOfRange();
    if (index >= m_fixedRows && rowCount() == m_fixedRows + 1)
        throw AutomationError::InvalidProcedureCall(); // the last data row cannot be removed
    const bool wasMoving = std::exchange(m_moving, true);
    removeRow(index);
    m_moving = wasMoving;
    if (m_row >= rowCount())
        m_row = rowCount() - 1;
    m_rowSel = std::min(m_rowSel, rowCount() - 1);
    SyncSelection();
}

void FlexGrid::Clear()
{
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
    if (sort == flexSortNone || rowCount() <= m_fixedRows || m_col >= columnCount())
        return;
    std::vector<int> order(static_cast<size_t>(rowCount() - m_fixedRows));
    std::iota(order.begin(), order.end(), m_fixedRows);
    const int col = m_col;
    const auto compare = [this, sort, col](int a, int b) {
        if (sort == flexSortCustom) {
            int cmp = 0;
            emit Compare(a, b, cmp);
            return cmp < 0;
        }
        const QString left = TextMatrix(a, col);
        const QString right = TextMatrix(b, col);
        const bool descending = sort % 2 == 0;
        int cmp = 0;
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
    std::stable_sort(order.begin(), order.end(), compare);
    QList<QList<QTableWidgetItem *>> rows;
    for (int row : order) {
        QList<QTableWidgetItem *> cells;
        for (int c = 0; c < columnCount(); ++c)
            cells.append(takeItem(row, c));
        rows.append(cells);
    }
    for (int offset = 0; offset < rows.size(); ++offset) {
        for (int c = 0; c < columnCount(); ++c) {
            if (rows[offset][c])
                setItem(m_fixedRows + offset, c, rows[offset][c]);
        }
    }
}

QColor FlexGrid::BackColor() const
{
    const QColor colour = m_settings.value(QStringLiteral("BackColor")).value<QColor>();
    return colour.isValid() ? colour : platform::win::GetSysColor(platform::win::COLOR_WINDOW);
}

void FlexGrid::SetBackColor(const QColor &colour)
{
    m_settings.insert(QStringLiteral("BackColor"), colour);
    viewport()->update();
}

QColor FlexGrid::ForeColor() const
{
    const QColor colour = m_settings.value(QStringLiteral("ForeColor")).value<QColor>();
    return colour.isValid() ? colour : platform::win::GetSysColor(platform::win::COLOR_WINDOWTEXT);
}

void FlexGrid::SetForeColor(const QColor &colour)
{
    m_settings.insert(QStringLiteral("ForeColor"), colour);
    viewport()->update();
}

QVariant FlexGrid::Setting(const QString &name) const
{
    return m_settings.value(name);
}

void FlexGrid::SetSetting(const QString &name, const QVariant &value)
{
    m_settings.insert(name, value);
    viewport()->update();
}

void FlexGrid::MoveCurrent(int row, int col)
{
    const bool changed = row != m_row || col != m_col;
    if (changed)
        emit LeaveCell();
    m_row = row;
    m_col = col;
    m_rowSel = row;
    m_colSel = col;
    SyncSelection();
    if (changed) {
        emit EnterCell();
        emit RowColChange();
    }
    emit SelChange();
}

void FlexGrid::SyncSelection()
{
    if (m_row < 0 || m_row >= rowCount() || m_col < 0 || m_col >= columnCount())
        return;
    const bool wasMoving = std::exchange(m_moving, true);
    selectionModel()->setCurrentIndex(model()->index(m_row, m_col), QItemSelectionModel::Clear);
    if (m_rowSel != m_row || m_colSel != m_col) {
        const QItemSelection range(
            model()->index(std::min(m_row, m_rowSel), std::min(m_col, m_colSel)),
            model()->index(std::max(m_row, m_rowSel), std::max(m_col, m_colSel)));
        selectionModel()->select(range, QItemSelectionModel::ClearAndSelect);
    }
    m_moving = wasMoving;
    viewport()->update();
}

void FlexGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableWidget::currentChanged(current, previous);
    if (m_moving || !current.isValid())
        return;
    const int row = std::clamp(current.row(), std::min(m_fixedRows, rowCount() - 1), rowCount() - 1);
    const int col = std::clamp(current.column(), std::min(m_fixedCols, columnCount() - 1),
                               columnCount() - 1);
    MoveCurrent(row, col);
}

void FlexGrid::keyPressEvent(QKeyEvent *event)
{
    const int original = VirtualKeyFromQt(event->key());
    int keyCode = original;
    int shift = ShiftMaskFromQt(event->modifiers());
    emit KeyDown(keyCode, shift);
    if (original != 0 && keyCode == 0) { // the host took the key
        event->accept();
        return;
    }
    const QString text = event->text();
    if (text.size() == 1 && (text[0].isPrint() || text[0] == u'\r' || text[0] == u'\x1b'
                             || text[0] == u'\b')) {
        int keyAscii = text[0].unicode();
        emit KeyPress(keyAscii);
    }
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        QTableWidget::keyPressEvent(event);
        break;
    default:
        event->ignore();
        break;
    }
}

void FlexGrid::keyReleaseEvent(QKeyEvent *event)
{
    int keyCode = VirtualKeyFromQt(event->key());
    int shift = ShiftMaskFromQt(event->modifiers());
    emit KeyUp(keyCode, shift);
    QTableWidget::keyReleaseEvent(event);
}

void FlexGrid::UpdateMouseCell(const QPoint &position)
{
    // The fixed area lies above the scrolled cells, at its unscrolled place.
    const int row = position.y() < FixedHeight()
                        ? verticalHeader()->logicalIndexAt(position.y() - verticalHeader()->offset())
                        : rowAt(position.y());
    const int col = position.x() < FixedWidth()
                        ? horizontalHeader()->logicalIndexAt(position.x()
                                                             - horizontalHeader()->offset())
                        : columnAt(position.x());
    m_mouseRow = row < 0 ? rowCount() - 1 : row;
    m_mouseCol = col < 0 ? columnCount() - 1 : col;
}

void FlexGrid::RaiseMouse(QMouseEvent *event, int which)
{
    const QPoint inGrid = viewport()->mapTo(this, event->position().toPoint());
    int button = MouseButtonMask(which == 1 ? event->buttons() : Qt::MouseButtons(event->button()));
    int shift = ShiftMaskFromQt(event->modifiers());
    double x = platform::win::PixelsToTwipsX(inGrid.x());
    double y = platform::win::PixelsToTwipsY(inGrid.y());
    if (which == 0)
        emit MouseDown(button, shift, x, y);
    else if (which == 1)
        emit MouseMove(button, shift, x, y);
    else
        emit MouseUp(button, shift, x, y);
}

void FlexGrid::mousePressEvent(QMouseEvent *event)
{
    UpdateMouseCell(event->position().toPoint());
    RaiseMouse(event, 0);
    if (m_mouseRow >= m_fixedRows && m_mouseCol >= m_fixedCols)
        QTableWidget::mousePressEvent(event);
    else
        setFocus(Qt::MouseFocusReason);
}

void FlexGrid::mouseMoveEvent(QMouseEvent *event)
{
    UpdateMouseCell(event->position().toPoint());
    RaiseMouse(event, 1);
}

void FlexGrid::mouseReleaseEvent(QMouseEvent *event)
{
    UpdateMouseCell(event->position().toPoint());
    RaiseMouse(event, 2);
    QTableWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        emit Click();
}

void FlexGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    UpdateMouseCell(event->position().toPoint());
    RaiseMouse(event, 0);
    emit DblClick();
}

int FlexGrid::FixedHeight() const
{
    return LeadingExtent(verticalHeader(), m_fixedRows);
}

int FlexGrid::FixedWidth() const
{
    return LeadingExtent(horizontalHeader(), m_fixedCols);
}

void FlexGrid::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    if (!index.isValid())
        return;
    if (index.column() >= m_fixedCols)
        BringIntoView(horizontalScrollBar(), horizontalHeader(), horizontalScrollMode(),
                      index.column(), FixedWidth(), viewport()->width(), false);
    if (index.row() >= m_fixedRows)
        BringIntoView(verticalScrollBar(), verticalHeader(), verticalScrollMode(), index.row(),
                      FixedHeight(), viewport()->height(), hint == PositionAtTop);
}

void FlexGrid::scrollContentsBy(int dx, int dy)
{
    QTableWidget::scrollContentsBy(dx, dy);
    PlaceFixedViews();
}

void FlexGrid::updateGeometries()
{
    QTableWidget::updateGeometries();
    SyncFixedSizes();
    PlaceFixedViews();
}

QTableView *FlexGrid::MakeFixedView()
{
    auto *view = new QTableView(this);
    view->setModel(model());
    view->setSelectionModel(selectionModel());
    view->setItemDelegate(itemDelegate());
    view->horizontalHeader()->hide();
    view->verticalHeader()->hide();
    view->setFrameShape(QFrame::NoFrame);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setFocusPolicy(Qt::NoFocus);
    view->setAutoScroll(false);
    view->setAttribute(Qt::WA_TransparentForMouseEvents);
    view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    connect(view->horizontalScrollBar(), &QScrollBar::rangeChanged, this,
            &FlexGrid::SyncFixedOffsets);
    connect(view->verticalScrollBar(), &QScrollBar::rangeChanged, this,
            &FlexGrid::SyncFixedOffsets);
    view->hide();
    return view;
}

// Gives the fixed views the grid's section sizes, hidden sections and grid lines.
void FlexGrid::SyncFixedSizes()
{
    if (!m_fixedCornerView)
        return;
    for (QTableView *view : {m_fixedRowsView, m_fixedColsView, m_fixedCornerView}) {
        for (const auto &[from, to] : {std::pair{horizontalHeader(), view->horizontalHeader()},
                                       std::pair{verticalHeader(), view->verticalHeader()}}) {
            to->setMinimumSectionSize(from->minimumSectionSize());
            to->setDefaultSectionSize(from->defaultSectionSize());
            for (int i = 0; i < std::min(from->count(), to->count()); ++i) {
                to->setSectionHidden(i, from->isSectionHidden(i));
                if (!from->isSectionHidden(i))
                    to->resizeSection(i, from->sectionSize(i));
            }
        }
        view->setShowGrid(showGrid());
        view->setGridStyle(gridStyle());
    }
}

// Lays the fixed views over the viewport: the fixed rows follow the grid's horizontal scrolling,
// the fixed columns its vertical scrolling, and the corner neither.
void FlexGrid::PlaceFixedViews()
{
    if (!m_fixedCornerView)
        return;
    const QRect area = viewport()->geometry();
    const int top = std::min(FixedHeight(), area.height());
    const int left = std::min(FixedWidth(), area.width());
    m_fixedRowsView->setGeometry(area.x(), area.y(), area.width(), top);
    m_fixedColsView->setGeometry(area.x(), area.y(), left, area.height());
    m_fixedCornerView->setGeometry(area.x(), area.y(), left, top);
    m_fixedRowsView->setVisible(top > 0);
    m_fixedColsView->setVisible(left > 0);
    m_fixedCornerView->setVisible(top > 0 && left > 0);
    SyncFixedOffsets();
    for (QTableView *view : {m_fixedRowsView, m_fixedColsView, m_fixedCornerView})
        view->viewport()->update();
}

// The fixed views scroll by pixel to the grid's offsets, whatever the grid's scroll mode.
void FlexGrid::SyncFixedOffsets()
{
    if (!m_fixedCornerView)
        return;
    m_fixedRowsView->horizontalScrollBar()->setValue(horizontalHeader()->offset());
    m_fixedColsView->verticalScrollBar()->setValue(verticalHeader()->offset());
}

} // namespace platform::controls
