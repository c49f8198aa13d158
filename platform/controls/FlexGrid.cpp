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
#include <functional>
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
        const QVariant cellFont = index.data(Qt::FontRole);
        const QFont font = cellFont.isValid() ? cellFont.value<QFont>() : option.font;
        painter->setFont(font);
        int flags = static_cast<int>(FlexAlignmentToQt(index.data(FlexGrid::AlignmentRole).toInt()));
        flags |= m_grid->WordWrap() ? Qt::TextWordWrap : Qt::TextSingleLine;
        QString text = index.data(Qt::DisplayRole).toString();
        if (!m_grid->WordWrap())
            text = QFontMetrics(font).elidedText(text, Qt::ElideRight, inner.width());
        const QVariant ownStyle = index.data(FlexGrid::TextStyleRole);
        const int textStyle
            = ownStyle.isValid()
                  ? ownStyle.toInt()
                  : m_grid->Setting(fixed ? QStringLiteral("TextStyleFixed") : QStringLiteral("TextStyle"))
                        .toInt();
        DrawTextStyle(painter, inner, flags, text, textStyle);
        painter->setPen(fore);
        painter->drawText(inner, flags, text);
        if (!fixed && index.row() == m_grid->Row() && index.column() == m_grid->Col()
            && m_grid->hasFocus()) {
            QStyleOptionFocusRect focus;
            focus.rect = option.rect.adjusted(0, 0, -1, -1);
            focus.palette = option.palette;
            m_grid->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, m_grid);
        }
    }

    // The light and dark copies of a raised or inset text, below the text itself.
    static void DrawTextStyle(QPainter *painter, const QRect &rect, int flags, const QString &text,
                              int style)
    {
        const QColor light = platform::win::GetSysColor(platform::win::COLOR_BTNHIGHLIGHT);
        const QColor dark = platform::win::GetSysColor(platform::win::COLOR_BTNSHADOW);
        const auto copy = [&](int offset, const QColor &colour) {
            painter->setPen(colour);
            painter->drawText(rect.translated(offset, offset), flags, text);
        };
        switch (style) {
        case flexTextRaised:
            copy(-1, light);
            copy(1, dark);
            break;
        case flexTextInset:
            copy(-1, dark);
            copy(1, light);
            break;
        case flexTextRaisedLight:
            copy(-1, light);
            break;
        case flexTextInsetLight:
            copy(1, light);
            break;
        default:
            break;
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

// The stretch that gives a font the average character width in points (0: its own width).
int StretchFor(QFont font, float points)
{
    if (points <= 0)
        return QFont::Unstretched;
    font.setStretch(QFont::Unstretched);
    const double natural = platform::win::PixelsToTwipsX(QFontMetricsF(font).averageCharWidth()) / 20.0;
    if (natural <= 0)
        return QFont::Unstretched;
    return std::clamp(static_cast<int>(platform::basic::RoundHalfEven(100.0 * points / natural)), 1,
                      4000);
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
    // Sideways the grid scrolls by whole columns, so that none is partly hidden under the fixed
    // ones; down it scrolls by rows (the scroll value counts rows).
    connect(horizontalScrollBar(), &QScrollBar::actionTriggered, this,
            [this](int action) { ScrollAction(Qt::Horizontal, action); });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this,
            [this](int value) { KeepOnColumnStop(value); });
    const QAbstractItemModel *cells = model();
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
    QList<int> from(rowCount());
    std::iota(from.begin(), from.end(), 0);
    std::copy(order.begin(), order.end(), from.begin() + m_fixedRows);
    ReorderRows(from);
}

// Puts row from[i] at i for every row, with everything kept per row.
void FlexGrid::ReorderRows(const QList<int> &from)
{
    const int cols = columnCount();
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
            if (cells[row][col])
                setItem(row, col, cells[row][col]);
        }
        if (heads[row])
            setVerticalHeaderItem(row, heads[row]);
        setRowHeight(row, heights[row]);
    }
    MarkMergesDirty();
    viewport()->update();
    emit RowsReordered(from);
}

// Puts column from[i] at i for every column, with everything kept per column.
void FlexGrid::ReorderCols(const QList<int> &from)
{
    const int rows = rowCount();
    QList<QList<QTableWidgetItem *>> cells(from.size());
    QList<QTableWidgetItem *> heads(from.size(), nullptr);
    QList<int> widths(from.size(), 0);
    const QList<int> colAlignments = m_colAlignments;
    const QList<int> fixedAlignments = m_fixedAlignments;
    for (int col = 0; col < from.size(); ++col) {
        if (from[col] == col)
            continue;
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
    from.move(row, position);
    if (row != position)
        ReorderRows(from);
}

void FlexGrid::SetColPosition(int col, int position)
{
    CheckCell(0, col);
    CheckCell(0, position);
    QList<int> from(columnCount());
    std::iota(from.begin(), from.end(), 0);
    from.move(col, position);
    if (col != position)
        ReorderCols(from);
}

QTableWidgetItem *FlexGrid::RowHead(int row)
{
    CheckCell(row, 0);
    QTableWidgetItem *head = verticalHeaderItem(row);
    if (!head) {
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

bool FlexGrid::MergeRow(int row) const
{
    CheckCell(row, 0);
    const QTableWidgetItem *head = verticalHeaderItem(row);
    return head && head->data(Qt::UserRole + 1).toBool();
}

void FlexGrid::SetMergeRow(int row, bool merge)
{
    RowHead(row)->setData(Qt::UserRole + 1, merge);
    MarkMergesDirty();
}

bool FlexGrid::MergeCol(int col) const
{
    CheckCell(0, col);
    const QTableWidgetItem *head = horizontalHeaderItem(col);
    return head && head->data(Qt::UserRole + 1).toBool();
}

void FlexGrid::SetMergeCol(int col, bool merge)
{
    ColHead(col)->setData(Qt::UserRole + 1, merge);
    MarkMergesDirty();
}

void FlexGrid::SetMergeCells(int merge)
{
    if (merge < flexMergeNever || merge > flexMergeRestrictAll)
        throw AutomationError::InvalidProcedureCall();
    m_settings.insert(QStringLiteral("MergeCells"), merge);
    MarkMergesDirty();
}

void FlexGrid::MarkMergesDirty()
{
    m_mergesDirty = true;
    for (QAbstractItemView *view : std::initializer_list<QAbstractItemView *>{
             this, m_fixedRowsView, m_fixedColsView, m_fixedCornerView}) {
        if (view)
            view->viewport()->update();
    }
}

// The merged cells: runs of equal, non-empty texts along the rows and columns marked for it,
// never across the edge of the fixed area. A restricted row merges only cells whose neighbours
// in the row above are merged as well; a restricted column likewise with the column to the left.
QList<QRect> FlexGrid::ComputeMerges() const
{
    const int mode = MergeCells();
    QList<QRect> merges;
    if (mode < flexMergeFree || mode > flexMergeRestrictAll)
        return merges;
    const int rows = rowCount();
    const int cols = columnCount();
    const bool restrictRows = mode == flexMergeRestrictRows || mode == flexMergeRestrictAll;
    const bool restrictCols = mode == flexMergeRestrictColumns || mode == flexMergeRestrictAll;
    const auto text = [this](int row, int col) {
        const QTableWidgetItem *cell = Cell(row, col);
        return cell ? cell->text() : QString();
    };
    // across[row][col]: the first column of the horizontal run the cell belongs to.
    std::vector<std::vector<int>> across(rows, std::vector<int>(cols));
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < cols; ++col)
            across[row][col] = col;
        if (!MergeRow(row))
            continue;
        for (int col = 1; col < cols; ++col) {
            if (col == m_fixedCols)
                continue;
            const QString here = text(row, col);
            if (here.isEmpty() || here != text(row, col - 1))
                continue;
            const bool sameArea = (row < m_fixedRows) == (row - 1 < m_fixedRows);
            if (restrictRows && row > 0 && sameArea
                && across[row - 1][col] != across[row - 1][col - 1])
                continue;
            across[row][col] = across[row][col - 1];
        }
    }
    std::vector<std::vector<int>> down(rows, std::vector<int>(cols));
    for (int col = 0; col < cols; ++col) {
        for (int row = 0; row < rows; ++row)
            down[row][col] = row;
        if (!MergeCol(col))
            continue;
        const auto alone = [&](int row) {
            return across[row][col] == col && (col + 1 >= cols || across[row][col + 1] != col);
        };
        for (int row = 1; row < rows; ++row) {
            if (row == m_fixedRows || !alone(row) || !alone(row - 1))
                continue;
            const QString here = text(row, col);
            if (here.isEmpty() || here != text(row - 1, col))
                continue;
            const bool sameArea = (col < m_fixedCols) == (col - 1 < m_fixedCols);
            if (restrictCols && col > 0 && sameArea && down[row][col - 1] != down[row - 1][col - 1])
                continue;
            down[row][col] = down[row - 1][col];
        }
    }
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < cols; ++col) {
            if (across[row][col] != col || down[row][col] != row)
                continue;
            int width = 1;
            while (col + width < cols && across[row][col + width] == col)
                ++width;
            int height = 1;
            while (row + height < rows && down[row + height][col] == row)
                ++height;
            if (width > 1 || height > 1)
                merges.append(QRect(col, row, width, height));
        }
    }
    return merges;
}

// Gives the views the merged cells before they paint.
void FlexGrid::EnsureMerges()
{
    if (!m_mergesDirty)
        return;
    m_mergesDirty = false;
    const QList<QRect> merges = ComputeMerges();
    if (merges == m_merges)
        return;
    m_merges = merges;
    for (QTableView *view : std::initializer_list<QTableView *>{this, m_fixedRowsView,
                                                                 m_fixedColsView, m_fixedCornerView}) {
        view->clearSpans();
        for (const QRect &merge : merges)
            view->setSpan(merge.y(), merge.x(), merge.height(), merge.width());
    }
}

void FlexGrid::paintEvent(QPaintEvent *event)
{
    QTableWidget::paintEvent(event);
    PaintMergeEdges(this, event->region());
}

// The table view leaves the top pixel line of merged cells in the first row, and the left one
// in the first column, to the grid lines; those cells are painted there once more.
void FlexGrid::PaintMergeEdges(QTableView *view, const QRegion &region)
{
    if (m_merges.isEmpty() || !showGrid())
        return;
    QPainter painter(view->viewport());
    for (const QRect &merge : std::as_const(m_merges)) {
        if (merge.x() != 0 && merge.y() != 0)
            continue;
        const QModelIndex index = model()->index(merge.y(), merge.x());
        const QRect cell = view->visualRect(index);
        QRegion edges;
        if (merge.y() == 0)
            edges += QRect(cell.left() + 1, cell.top(), cell.width() - 2, 1);
        if (merge.x() == 0)
            edges += QRect(cell.left(), cell.top() + 1, 1, cell.height() - 2);
        edges &= region;
        if (edges.isEmpty())
            continue;
        QStyleOptionViewItem option;
        option.rect = cell;
        option.font = view->font();
        option.fontMetrics = QFontMetrics(view->font());
        option.palette = view->palette();
        option.state = QStyle::State_Enabled;
        if (view->selectionModel()->isSelected(index))
            option.state |= QStyle::State_Selected;
        painter.save();
        painter.setClipRegion(edges);
        itemDelegate()->paint(&painter, option, index);
        painter.restore();
    }
}

bool FlexGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint)
        EnsureMerges();
    return QTableWidget::eventFilter(watched, event);
}

QFont FlexGrid::CellFont() const
{
    CheckCell(m_row, m_col);
    const QTableWidgetItem *cell = Cell(m_row, m_col);
    const QVariant own = cell ? cell->data(Qt::FontRole) : QVariant();
    return own.isValid() ? own.value<QFont>() : font();
}

void FlexGrid::SetCellFont(const QFont &font)
{
    WritableCell(m_row, m_col)->setData(Qt::FontRole, font);
}

QString FlexGrid::CellFontName() const { return CellFont().family(); }
bool FlexGrid::CellFontBold() const { return CellFont().bold(); }
bool FlexGrid::CellFontItalic() const { return CellFont().italic(); }
bool FlexGrid::CellFontUnderline() const { return CellFont().underline(); }
bool FlexGrid::CellFontStrikeThrough() const { return CellFont().strikeOut(); }
float FlexGrid::CellFontSize() const { return static_cast<float>(CellFont().pointSizeF()); }

void FlexGrid::SetCellFontName(const QString &name)
{
    QFont font = CellFont();
    font.setFamilies({name});
    SetCellFont(font);
}

void FlexGrid::SetCellFontSize(float points)
{
    if (!(points > 0) || points > 2048)
        throw AutomationError::InvalidProcedureCall();
    QFont font = CellFont();
    font.setPointSizeF(points);
    const float width = CellFontWidth();
    if (width > 0)
        font.setStretch(StretchFor(font, width));
    SetCellFont(font);
}

void FlexGrid::SetCellFontBold(bool bold)
{
    QFont font = CellFont();
    font.setBold(bold);
    SetCellFont(font);
}

void FlexGrid::SetCellFontItalic(bool italic)
{
    QFont font = CellFont();
    font.setItalic(italic);
    SetCellFont(font);
}

void FlexGrid::SetCellFontUnderline(bool underline)
{
    QFont font = CellFont();
    font.setUnderline(underline);
    SetCellFont(font);
}

void FlexGrid::SetCellFontStrikeThrough(bool strikeThrough)
{
    QFont font = CellFont();
    font.setStrikeOut(strikeThrough);
    SetCellFont(font);
}

float FlexGrid::CellFontWidth() const
{
    CheckCell(m_row, m_col);
    const QTableWidgetItem *cell = Cell(m_row, m_col);
    return cell ? cell->data(FontWidthRole).toFloat() : m_fontWidth;
}

void FlexGrid::SetCellFontWidth(float points)
{
    if (points < 0 || points > 2048)
        throw AutomationError::InvalidProcedureCall();
    QFont font = CellFont();
    font.setStretch(StretchFor(font, points));
    QTableWidgetItem *cell = WritableCell(m_row, m_col);
    cell->setData(FontWidthRole, points);
    cell->setData(Qt::FontRole, font);
}

void FlexGrid::SetFontWidth(float points)
{
    if (points < 0 || points > 2048)
        throw AutomationError::InvalidProcedureCall();
    m_fontWidth = points;
    QFont grown = font();
    grown.setStretch(StretchFor(grown, points));
    setFont(grown);
}

void FlexGrid::changeEvent(QEvent *event)
{
    QTableWidget::changeEvent(event);
    // A font given later keeps the width asked for.
    if (event->type() == QEvent::FontChange && m_fontWidth > 0) {
        const int stretch = StretchFor(font(), m_fontWidth);
        if (font().stretch() != stretch) {
            QFont grown = font();
            grown.setStretch(stretch);
            setFont(grown);
        }
    }
}

int FlexGrid::CellTextStyle() const
{
    CheckCell(m_row, m_col);
    const QTableWidgetItem *cell = Cell(m_row, m_col);
    const QVariant own = cell ? cell->data(TextStyleRole) : QVariant();
    if (own.isValid())
        return own.toInt();
    return m_settings
        .value(m_row < m_fixedRows || m_col < m_fixedCols ? QStringLiteral("TextStyleFixed")
                                                          : QStringLiteral("TextStyle"))
        .toInt();
}

void FlexGrid::SetCellTextStyle(int style)
{
    if (style < flexTextFlat || style > flexTextInsetLight)
        throw AutomationError::InvalidProcedureCall();
    WritableCell(m_row, m_col)->setData(TextStyleRole, style);
}

// The selected range, Row/Col to RowSel/ColSel in either order.
void FlexGrid::CellRange(int &top, int &left, int &bottom, int &right) const
{
    top = std::min(m_row, m_rowSel);
    bottom = std::max(m_row, m_rowSel);
    left = std::min(m_col, m_colSel);
    right = std::max(m_col, m_colSel);
}

QString FlexGrid::Clip() const
{
    int top = 0, left = 0, bottom = 0, right = 0;
    CellRange(top, left, bottom, right);
    QStringList lines;
    for (int row = top; row <= bottom && row < rowCount(); ++row) {
        QStringList texts;
        for (int col = left; col <= right && col < columnCount(); ++col)
            texts.append(TextMatrix(row, col));
        lines.append(texts.join(QLatin1Char('\t')));
    }
    return lines.join(QLatin1Char('\r'));
}

void FlexGrid::SetClip(const QString &clip)
{
    int top = 0, left = 0, bottom = 0, right = 0;
    CellRange(top, left, bottom, right);
    QString lines = clip;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    const QStringList rows = lines.split(QLatin1Char('\r'));
    for (int i = 0; i < rows.size() && top + i <= bottom; ++i) {
        const QStringList texts = rows[i].split(QLatin1Char('\t'));
        for (int j = 0; j < texts.size() && left + j <= right; ++j)
            SetTextMatrix(top + i, left + j, texts[j]);
    }
}

QPixmap FlexGrid::Picture() const
{
    const QPixmap shown = const_cast<FlexGrid *>(this)->grab();
    if (m_pictureType != flexPictureMonochrome)
        return shown;
    QImage mono = shown.toImage().convertToFormat(QImage::Format_Mono,
                                                  Qt::MonoOnly | Qt::ThresholdDither);
    mono.setDevicePixelRatio(shown.devicePixelRatio());
    return QPixmap::fromImage(mono);
}

void FlexGrid::SetPictureType(int type)
{
    if (type != flexPictureColor && type != flexPictureMonochrome)
        throw AutomationError::InvalidProcedureCall();
    m_pictureType = type;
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

namespace {

// The members that a by-name setting reaches, and the indexed ones it cannot.
struct NamedMember
{
    const char *name;
    std::function<QVariant(const FlexGrid &)> read;
    std::function<void(FlexGrid &, const QVariant &)> write;
};

const std::vector<NamedMember> &NamedMembers()
{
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
    return m_settings.value(name);
}

void FlexGrid::SetSetting(const QString &name, const QVariant &value)
{
    for (const NamedMember &member : NamedMembers()) {
        if (name == QLatin1String(member.name)) {
            member.write(*this, value);
            viewport()->update();
            return;
        }
    }
    if (IsIndexedMember(name))
        throw AutomationError::InvalidProcedureCall();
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

// The scroll values along one axis that put a column's left edge at the fixed columns' right
// edge (a row's top at the fixed rows' bottom), up to the first one after which all the
// remaining columns (rows) fit.
std::vector<int> FlexGrid::ScrollStops(Qt::Orientation axis) const
{
    const bool across = axis == Qt::Horizontal;
    const QHeaderView *header = across ? horizontalHeader() : verticalHeader();
    const int fixedCount = across ? m_fixedCols : m_fixedRows;
    const int fixed = across ? FixedWidth() : FixedHeight();
    const int room = across ? viewport()->width() : viewport()->height();
    const int length = header->length();
    std::vector<int> stops{0};
    for (int section = fixedCount; section < header->count(); ++section) {
        if (header->isSectionHidden(section))
            continue;
        const int stop = header->sectionPosition(section) - fixed;
        if (stop <= stops.back())
            continue;
        if (length - stops.back() <= room)
            break;
        stops.push_back(stop);
    }
    return stops;
}

// The stop nearest to value (direction 0), or the next one at or beyond it up (1) or down (-1).
int FlexGrid::SnapStop(Qt::Orientation axis, int value, int direction) const
{
    const std::vector<int> stops = ScrollStops(axis);
    const auto above = std::lower_bound(stops.begin(), stops.end(), value);
    if (above == stops.end())
        return stops.back();
    if (*above == value || above == stops.begin())
        return *above;
    const int below = *std::prev(above);
    if (direction > 0)
        return *above;
    if (direction < 0)
        return below;
    return value - below < *above - value ? below : *above;
}

void FlexGrid::ScrollAction(Qt::Orientation axis, int action)
{
    QScrollBar *bar = axis == Qt::Horizontal ? horizontalScrollBar() : verticalScrollBar();
    const int value = bar->value();
    const int position = bar->sliderPosition();
    int stop = position;
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
        stop = SnapStop(axis, value + 1, 1);
        break;
    case QAbstractSlider::SliderSingleStepSub:
        stop = SnapStop(axis, value - 1, -1);
        break;
    case QAbstractSlider::SliderPageStepAdd:
        stop = std::max(SnapStop(axis, position, -1), SnapStop(axis, value + 1, 1));
        break;
    case QAbstractSlider::SliderPageStepSub:
        stop = std::min(SnapStop(axis, position, 1), SnapStop(axis, value - 1, -1));
        break;
    case QAbstractSlider::SliderToMinimum:
        stop = 0;
        break;
    case QAbstractSlider::SliderToMaximum:
        stop = ScrollStops(axis).back();
        break;
    case QAbstractSlider::SliderMove:
        // Dragged: the nearest stop; turned by the wheel: at least one column or row on.
        stop = bar->isSliderDown() || position == value
                   ? SnapStop(axis, position, 0)
                   : SnapStop(axis, position, position > value ? 1 : -1);
        break;
    default:
        return;
    }
    if (stop != position)
        bar->setSliderPosition(stop);
}

// Sideways values set by other means (auto-scrolling while selecting) move on to the next stop.
void FlexGrid::KeepOnColumnStop(int value)
{
    const int direction = value > m_lastHorizontalValue ? 1 : -1;
    m_lastHorizontalValue = value;
    if (m_layingOut || horizontalScrollBar()->isSliderDown())
        return;
    const int stop = SnapStop(Qt::Horizontal, value, direction);
    if (stop != value)
        horizontalScrollBar()->setValue(stop);
}

void FlexGrid::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    if (!index.isValid())
        return;
    if (index.column() >= m_fixedCols) {
        BringIntoView(horizontalScrollBar(), horizontalHeader(), horizontalScrollMode(),
                      index.column(), FixedWidth(), viewport()->width(), false);
        horizontalScrollBar()->setValue(
            SnapStop(Qt::Horizontal, horizontalScrollBar()->value(), 1));
    }
    if (index.row() >= m_fixedRows)
        BringIntoView(verticalScrollBar(), verticalHeader(), verticalScrollMode(), index.row(),
                      FixedHeight(), viewport()->height(), hint == PositionAtTop);
}

void FlexGrid::scrollContentsBy(int dx, int dy)
{
    QTableWidget::scrollContentsBy(dx, dy);
    KeepLastRowsWhole();
    PlaceFixedViews();
}

// Scrolled to the end, the view would end the last row at the bottom edge and leave the row
// under the fixed rows partly shown; the first row shown there starts whole instead.
void FlexGrid::KeepLastRowsWhole()
{
    const QScrollBar *bar = verticalScrollBar();
    if (bar->maximum() <= 0 || bar->value() != bar->maximum())
        return;
    const int whole = SnapStop(Qt::Vertical, verticalHeader()->length() - viewport()->height(), 1);
    if (verticalHeader()->offset() == whole)
        return;
    verticalHeader()->setOffset(whole);
    viewport()->update();
}

void FlexGrid::updateGeometries()
{
    // The base sets the sideways range by pixels, which may clip the value for a moment; the
    // column stops give the range, and the value stays on the stop it was on.
    const int across = horizontalScrollBar()->value();
    m_layingOut = true;
    QTableWidget::updateGeometries();
    horizontalScrollBar()->setRange(0, ScrollStops(Qt::Horizontal).back());
    m_layingOut = false;
    horizontalScrollBar()->setValue(SnapStop(Qt::Horizontal, across, -1));
    KeepLastRowsWhole();
    SyncFixedSizes();
    PlaceFixedViews();
}

namespace {

// A view over the fixed cells. It follows the grid's offsets, which may lie past the end of
// its own cells when the grid scrolls by whole columns.
class FixedView final : public QTableView
{
public:
    FixedView(QWidget *parent, std::function<void(QTableView *, const QRegion &)> painted)
        : QTableView(parent)
        , m_painted(std::move(painted))
    {}

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QTableView::paintEvent(event);
        m_painted(this, event->region());
    }

    void updateGeometries() override
    {
        QTableView::updateGeometries();
        horizontalScrollBar()->setRange(0, horizontalHeader()->length());
        verticalScrollBar()->setRange(0, verticalHeader()->length());
    }

private:
    std::function<void(QTableView *, const QRegion &)> m_painted;
};

} // namespace

QTableView *FlexGrid::MakeFixedView()
{
    auto *view = new FixedView(
        this, [this](QTableView *view, const QRegion &region) { PaintMergeEdges(view, region); });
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
