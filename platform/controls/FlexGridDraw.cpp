// The flex grid's drawing: the cell painter, merged cells, fonts and colours, the fixed views.

#include "platform/controls/FlexGrid.h"
#include "platform/controls/FlexGrid_p.h"

#include "platform/basic/Basic.h"
#include "platform/com/AutomationError.h"
#include "platform/win/SysColors.h"
#include "platform/win/Twips.h"

#include <QHeaderView>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>
#include <functional>

namespace platform::controls {

using platform::com::AutomationError;

namespace {

// Paints a cell as the flex grid does: fixed cells in the fixed colour, the picture at its
// own alignment, the text at the cell's.
class FlexDelegate final : public QStyledItemDelegate
{
public:
    // The grid serves both as the QObject parent, which owns the delegate, and as the source of
    // the settings read while painting.
    explicit FlexDelegate(FlexGrid *grid)
        : QStyledItemDelegate(grid)
        , m_grid(grid)
    {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        // Fixed cells take the Highlight colours in no state, even when the option reports them as
        // selected. Row and column are model indexes, so the test gives the same answer in the
        // grid and in the fixed views that share its model.
        const bool fixed = index.row() < m_grid->FixedRows() || index.column() < m_grid->FixedCols();
        const bool selected = !fixed && (option.state & QStyle::State_Selected);
        QColor back = m_grid->BackColor();
        if (fixed) {
            // A missing setting yields an invalid colour, which selects the system button face. In
            // a fixed cell the background stored on the cell itself is not consulted.
            back = m_grid->Setting(QStringLiteral("BackColorFixed")).value<QColor>();
            if (!back.isValid())
                back = platform::win::GetSysColor(platform::win::COLOR_BTNFACE);
        } else if (!index.data(Qt::BackgroundRole).isNull()) {
            back = index.data(Qt::BackgroundRole).value<QBrush>().color();
        }
        // The selection comes after the cell's own background, so it wins over any colour chosen
        // above.
        if (selected)
            back = option.palette.color(QPalette::Highlight);
        painter->fillRect(option.rect, back);

        const QRect inner = option.rect.adjusted(2, 1, -2, -1);
        const QPixmap picture = index.data(FlexGrid::PictureRole).value<QPixmap>();
        if (!picture.isNull()) {
            // The size is taken in logical pixels, so a picture with device pixel ratio 2 and 64
            // physical pixels across takes up 32 here.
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
        // As with the background, the selection overrides the cell's own text colour. It has to
        // come after the fallback, which would otherwise replace it.
        if (selected)
            fore = option.palette.color(QPalette::HighlightedText);
        const QVariant cellFont = index.data(Qt::FontRole);
        const QFont font = cellFont.isValid() ? cellFont.value<QFont>() : option.font;
        painter->setFont(font);
        int flags = static_cast<int>(FlexAlignmentToQt(index.data(FlexGrid::AlignmentRole).toInt()));
        flags |= m_grid->WordWrap() ? Qt::TextWordWrap : Qt::TextSingleLine;
        QString text = index.data(Qt::DisplayRole).toString();
        // The text is shortened with the metrics of the font it is drawn in, which may be the
        // cell's own, and to the inner width that drawText gets below.
        if (!m_grid->WordWrap())
            text = QFontMetrics(font).elidedText(text, Qt::ElideRight, inner.width());
        // Validity is tested, not the value, so a stored style of 0 still counts as the cell's own
        // and keeps the grid-wide style from applying.
        const QVariant ownStyle = index.data(FlexGrid::TextStyleRole);
        const int textStyle
            = ownStyle.isValid()
                  ? ownStyle.toInt()
                  : m_grid->Setting(fixed ? QStringLiteral("TextStyleFixed") : QStringLiteral("TextStyle"))
                        .toInt();
        DrawTextStyle(painter, inner, flags, text, textStyle);
        // The pen is set only now because the copies drawn by DrawTextStyle leave their own colour
        // in the painter.
        painter->setPen(fore);
        painter->drawText(inner, flags, text);
        // Only the current cell gets the frame, and only while the grid itself has the focus. The
        // grid is asked, not the view being painted, because the fixed views accept no focus.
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
        // An offset of -1 shifts a copy up and left, 1 down and right. Light above and dark below
        // makes the text look raised; swapping them makes it look sunken. The middle of each copy
        // is covered later by the text itself.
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
        // Any other style, flat included, adds no copies.
        default:
            break;
        }
    }

private:
    FlexGrid *m_grid = nullptr;
};

// The stretch that gives a font the average character width in points (0: its own width).
int StretchFor(QFont font, float points)
{
    if (points <= 0)
        return QFont::Unstretched;
    // The font may already carry a stretch. Measuring must start from the unstretched width, or
    // each call would multiply the previous result.
    font.setStretch(QFont::Unstretched);
    // A twip is a twentieth of a point, so dividing by 20 turns the pixel width, converted to
    // twips, into points.
    const double natural = platform::win::PixelsToTwipsX(QFontMetricsF(font).averageCharWidth()) / 20.0;
    if (natural <= 0)
        return QFont::Unstretched;
    // The result is a percentage: a natural width of 5 points and a wanted 7.5 give 150. The clamp
    // keeps it in the range QFont accepts, from 1 to 4000.
    return std::clamp(static_cast<int>(platform::basic::RoundHalfEven(100.0 * points / natural)), 1,
                      4000);
}

} // namespace
// The delegate class is local to this unit, so it is created through this function. The grid
// becomes its parent and deletes it.
QStyledItemDelegate *NewFlexDelegate(FlexGrid *grid)
{
    return new FlexDelegate(grid);
}

// Adds up the first sections by logical index, leaving out hidden ones and stopping at the end of
// the header. With sizes 20, 30 (hidden) and 25, a count of 3 gives 45. FixedHeight and FixedWidth
// get the extent of the fixed area from here.
int LeadingExtent(const QHeaderView *header, int count)
{
    int extent = 0;
    for (int i = 0; i < std::min(count, header->count()); ++i) {
        if (!header->isSectionHidden(i))
            extent += header->sectionSize(i);
    }
    return extent;
}

Qt::Alignment FlexAlignmentToQt(int alignment)
{
    // Values outside the nine alignments fall back to left and vertically centred, which also
    // keeps the array lookups below in bounds.
    if (alignment < flexAlignLeftTop || alignment > flexAlignRightBottom)
        return Qt::AlignLeft | Qt::AlignVCenter;
    static constexpr Qt::AlignmentFlag Horizontal[] = {Qt::AlignLeft, Qt::AlignHCenter,
                                                       Qt::AlignRight};
    static constexpr Qt::AlignmentFlag Vertical[] = {Qt::AlignTop, Qt::AlignVCenter,
                                                     Qt::AlignBottom};
    // The constants run from 0 to 8, three vertical positions for each horizontal one. For 5, 5 /
    // 3 = 1 picks the centre and 5 % 3 = 2 the bottom.
    return Horizontal[alignment / 3] | Vertical[alignment % 3];
}

bool FlexGrid::MergeRow(int row) const
{
    CheckCell(row, 0);
    const QTableWidgetItem *head = verticalHeaderItem(row);
    // The mark is kept on the row's header item, in a role of its own beside the header text. A
    // row without a header item counts as not marked.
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
    // Columns keep their mark under the same role, on the horizontal header item.
    return head && head->data(Qt::UserRole + 1).toBool();
}

void FlexGrid::SetMergeCol(int col, bool merge)
{
    ColHead(col)->setData(Qt::UserRole + 1, merge);
    MarkMergesDirty();
}

void FlexGrid::SetMergeCells(int merge)
{
    // The range is checked before anything is stored, so a rejected value leaves the previous mode
    // in force.
    if (merge < flexMergeNever || merge > flexMergeRestrictAll)
        throw AutomationError::InvalidProcedureCall();
    m_settings.insert(QStringLiteral("MergeCells"), merge);
    MarkMergesDirty();
}

// Nothing is computed here. The flag and the repaint request defer the work to EnsureMerges, so
// several changes before the next paint cost one calculation.
void FlexGrid::MarkMergesDirty()
{
    m_mergesDirty = true;
    for (QAbstractItemView *view : std::initializer_list<QAbstractItemView *>{
             this, m_fixedRowsView, m_fixedColsView, m_fixedCornerView}) {
        // The fixed views may still be null when a merge setting changes.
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
    // Any mode outside the merging ones gives an empty list, which makes EnsureMerges remove the
    // spans set earlier.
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
    // Rows are handled from top to bottom because a restricted row compares itself with the
    // finished entries of the row above.
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < cols; ++col)
            across[row][col] = col;
        if (!MergeRow(row))
            continue;
        for (int col = 1; col < cols; ++col) {
            // The first non-fixed column always starts a new run, so no span crosses the edge of
            // the fixed area.
            if (col == m_fixedCols)
                continue;
            const QString here = text(row, col);
            if (here.isEmpty() || here != text(row, col - 1))
                continue;
            // The first non-fixed row is not restricted by the last fixed one. With one fixed row,
            // row 1 compares false with true, and the restriction is skipped.
            const bool sameArea = (row < m_fixedRows) == (row - 1 < m_fixedRows);
            // Equal run starts in the row above mean that the two cells there are merged. If that
            // row has starts 0, 0, 2 and this one holds three equal texts, column 1 joins column 0
            // but column 2 begins a new run, giving 0, 0, 2 again. An unmarked row above has a
            // different start in each column and so prevents merging below it.
            if (restrictRows && row > 0 && sameArea
                && across[row - 1][col] != across[row - 1][col - 1])
                continue;
            // Copying the neighbour's start, not its column, gives the whole run one common value:
            // three merged cells from column 4 all hold 4.
            across[row][col] = across[row][col - 1];
        }
    }
    std::vector<std::vector<int>> down(rows, std::vector<int>(cols));
    // Columns go from left to right, since a restricted column reads the finished entries of the
    // column to its left.
    for (int col = 0; col < cols; ++col) {
        for (int row = 0; row < rows; ++row)
            down[row][col] = row;
        if (!MergeCol(col))
            continue;
        // True for a cell outside any horizontal run: it starts at itself and the next cell does
        // not belong to it. Horizontal runs therefore take precedence, and a cell cannot end up in
        // two overlapping spans.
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
            // Only the first cell of a run produces a rectangle; the others point back to it in
            // one of the two tables.
            if (across[row][col] != col || down[row][col] != row)
                continue;
            int width = 1;
            while (col + width < cols && across[row][col + width] == col)
                ++width;
            int height = 1;
            while (row + height < rows && down[row + height][col] == row)
                ++height;
            // Because of the test in alone, at most one of the two extents exceeds 1. Single cells
            // are left out, as they need no span. The rectangle holds the column in x and the row
            // in y.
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
    // Resetting spans asks the views to repaint, so an unchanged result leaves them as they are.
    if (merges == m_merges)
        return;
    m_merges = merges;
    for (QTableView *view : std::initializer_list<QTableView *>{this, m_fixedRowsView,
                                                                 m_fixedColsView, m_fixedCornerView}) {
        // All four views show the same model and so take the same list in the same coordinates.
        // The old spans are cleared first, since runs that no longer exist would otherwise remain.
        view->clearSpans();
        for (const QRect &merge : merges)
            view->setSpan(merge.y(), merge.x(), merge.height(), merge.width());
    }
}

void FlexGrid::paintEvent(QPaintEvent *event)
{
    // The base has to paint first; the edges are then drawn over its result.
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
        // Only spans that touch the first row or the first column have an edge to repaint.
        if (merge.x() != 0 && merge.y() != 0)
            continue;
        const QModelIndex index = model()->index(merge.y(), merge.x());
        const QRect cell = view->visualRect(index);
        QRegion edges;
        // Each strip is one pixel thick and stops one pixel short of both ends. A cell of 100 by
        // 20 at the origin gives a top strip from x 1, 98 wide, and a left strip from y 1, 18
        // high.
        if (merge.y() == 0)
            edges += QRect(cell.left() + 1, cell.top(), cell.width() - 2, 1);
        if (merge.x() == 0)
            edges += QRect(cell.left(), cell.top() + 1, 1, cell.height() - 2);
        edges &= region;
        if (edges.isEmpty())
            continue;
        // The option is filled by hand because the delegate is called directly here, outside the
        // view's own painting. It needs the rectangle, font, palette and selection state.
        QStyleOptionViewItem option;
        option.rect = cell;
        option.font = view->font();
        option.fontMetrics = QFontMetrics(view->font());
        option.palette = view->palette();
        option.state = QStyle::State_Enabled;
        if (view->selectionModel()->isSelected(index))
            option.state |= QStyle::State_Selected;
        painter.save();
        // The delegate paints the whole cell so that colours, picture and text fall exactly where
        // they did before, while the clip lets only the edge strips through.
        painter.setClipRegion(edges);
        itemDelegate()->paint(&painter, option, index);
        painter.restore();
    }
}

bool FlexGrid::eventFilter(QObject *watched, QEvent *event)
{
    // A filter sees the paint event before the watched object does, so the spans are in place when
    // painting starts. The event itself is passed on.
    if (event->type() == QEvent::Paint)
        EnsureMerges();
    return QTableWidget::eventFilter(watched, event);
}

QFont FlexGrid::CellFont() const
{
    CheckCell(m_row, m_col);
    const QTableWidgetItem *cell = Cell(m_row, m_col);
    const QVariant own = cell ? cell->data(Qt::FontRole) : QVariant();
    // A cell without a font of its own shows the grid's.
    return own.isValid() ? own.value<QFont>() : font();
}

void FlexGrid::SetCellFont(const QFont &font)
{
    // The complete font is stored. Changing one attribute through the setters below therefore also
    // fixes the others, and the cell stops following later changes of the grid's font.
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
    // Written as a negated comparison so that a NaN is rejected along with zero and negative
    // sizes.
    if (!(points > 0) || points > 2048)
        throw AutomationError::InvalidProcedureCall();
    QFont font = CellFont();
    font.setPointSizeF(points);
    // A stretch is relative to the natural width at one size, so a width asked for earlier needs a
    // new one. For 6 points, a natural width of 5 gives 120; at double the size it is about 10 and
    // gives 60. The new size must be set before StretchFor measures the font.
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
    // The width is kept in a role of its own, since the font holds only the resulting percentage.
    // An item without that role gives 0, meaning the natural width.
    return cell ? cell->data(FontWidthRole).toFloat() : m_fontWidth;
}

void FlexGrid::SetCellFontWidth(float points)
{
    // Zero is allowed here, unlike for the size: it returns the font to its own width.
    if (points < 0 || points > 2048)
        throw AutomationError::InvalidProcedureCall();
    QFont font = CellFont();
    font.setStretch(StretchFor(font, points));
    QTableWidgetItem *cell = WritableCell(m_row, m_col);
    // Width and font are stored together, so that SetCellFontSize can later work out the stretch
    // again from the width.
    cell->setData(FontWidthRole, points);
    cell->setData(Qt::FontRole, font);
}

void FlexGrid::SetFontWidth(float points)
{
    if (points < 0 || points > 2048)
        throw AutomationError::InvalidProcedureCall();
    // The width must be stored before setFont, which leads to changeEvent. With the old value
    // still in place, that handler would put the former stretch back.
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
        // setFont raises another FontChange, and this comparison ends the recursion: StretchFor
        // ignores the stretch already present, so the second pass finds the same value and does
        // nothing.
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
    // The same order as in the delegate: the cell's own style first, then the grid-wide one for
    // its area.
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
    // A flat style is stored like any other, so it can exempt one cell from a raised grid-wide
    // style.
    WritableCell(m_row, m_col)->setData(TextStyleRole, style);
}

QPixmap FlexGrid::Picture() const
{
    // grab is not a const member of QWidget, hence the cast. It renders the grid together with its
    // visible child widgets.
    const QPixmap shown = const_cast<FlexGrid *>(this)->grab();
    if (m_pictureType != flexPictureMonochrome)
        return shown;
    // Threshold dithering turns each pixel plainly black or white, with no dot patterns for the
    // colours in between.
    QImage mono = shown.toImage().convertToFormat(QImage::Format_Mono,
                                                  Qt::MonoOnly | Qt::ThresholdDither);
    // Carrying over the pixel ratio keeps the monochrome picture at the same logical size as the
    // coloured one.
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
    // The system colour is looked up on each call and not stored. Setting an invalid colour
    // therefore returns the grid to it.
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
    // Works like BackColor, with the system's window text colour as the fallback.
    return colour.isValid() ? colour : platform::win::GetSysColor(platform::win::COLOR_WINDOWTEXT);
}

void FlexGrid::SetForeColor(const QColor &colour)
{
    m_settings.insert(QStringLiteral("ForeColor"), colour);
    viewport()->update();
}

namespace {

// A view over the fixed cells. It follows the grid's offsets, which may lie past the end of
// its own cells when the grid scrolls by whole columns.
class FixedView final : public QTableView
{
public:
    // The callback lets the grid add its merge edges after this view has painted, without the view
    // knowing the grid.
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
        // The base sets its own, smaller ranges, so they are widened afterwards. With those ranges
        // the scroll bar would cut off an offset past the view's last position, and the fixed
        // cells would no longer line up with the grid.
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
    // setModel gives a view a selection model of its own, so the shared one can only be set after
    // it.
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
    // Mouse events pass through to the grid's viewport below, where UpdateMouseCell works out
    // which fixed cell was meant.
    view->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Pixel scrolling makes a scroll bar value the same thing as a header offset, which
    // SyncFixedOffsets relies on.
    view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // A changed range can move the scroll bar's value, so the grid's offsets are applied again
    // each time.
    connect(view->horizontalScrollBar(), &QScrollBar::rangeChanged, this,
            &FlexGrid::SyncFixedOffsets);
    connect(view->verticalScrollBar(), &QScrollBar::rangeChanged, this,
            &FlexGrid::SyncFixedOffsets);
    // The view stays hidden until PlaceFixedViews finds a fixed area for it to cover.
    view->hide();
    return view;
}

// Gives the fixed views the grid's section sizes, hidden sections and grid lines.
void FlexGrid::SyncFixedSizes()
{
    // The corner view stands for all three: while it is null, none of them is touched.
    if (!m_fixedCornerView)
        return;
    for (QTableView *view : {m_fixedRowsView, m_fixedColsView, m_fixedCornerView}) {
        for (const auto &[from, to] : {std::pair{horizontalHeader(), view->horizontalHeader()},
                                       std::pair{verticalHeader(), view->verticalHeader()}}) {
            to->setMinimumSectionSize(from->minimumSectionSize());
            // Setting the default size also resizes existing sections, so it has to precede the
            // individual sizes.
            to->setDefaultSectionSize(from->defaultSectionSize());
            for (int i = 0; i < std::min(from->count(), to->count()); ++i) {
                to->setSectionHidden(i, from->isSectionHidden(i));
                // A hidden section reports a size of 0, which must not be copied as its real size.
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
    // The fixed area is cut to the viewport when its rows or columns need more room than there is.
    const int top = std::min(FixedHeight(), area.height());
    const int left = std::min(FixedWidth(), area.width());
    // The viewport's geometry is in the grid's coordinates, which suits the views because they are
    // children of the grid. The row view spans the full width and the column view the full height,
    // so both also cover the corner.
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
    // The header offsets are read, not the grid's scroll bars: a bar that scrolls per item counts
    // sections, and KeepLastRowsWhole shifts the vertical offset without moving the bar. Three
    // 20-pixel rows scrolled away are a value of 3 but an offset of 60.
    m_fixedRowsView->horizontalScrollBar()->setValue(horizontalHeader()->offset());
    m_fixedColsView->verticalScrollBar()->setValue(verticalHeader()->offset());
}

} // namespace platform::controls
