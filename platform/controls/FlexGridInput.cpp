// The flex grid's input: current cell and selection, clipboard text, keys, mouse, scrolling.

#include "platform/controls/FlexGrid.h"
#include "platform/controls/FlexGrid_p.h"

#include "platform/com/AutomationError.h"
#include "platform/win/Keys.h"
#include "platform/win/Twips.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>

namespace platform::controls {

using platform::com::AutomationError;
using platform::win::MouseButtonMask;
using platform::win::ShiftMaskFromQt;
using platform::win::VirtualKeyFromQt;

namespace {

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
} // namespace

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

} // namespace platform::controls
