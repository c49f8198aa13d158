/*
 * Replaces the list's item delegate so that chosen columns show percentages as coloured bars. Hook
 * remembers the delegate in place and installs the new one, SetBarColumn assigns columns to slots,
 * and Unhook puts the old delegate back. For a cell in an assigned column, paint chooses between
 * bar, plain text and empty cell by its text; other cells and the editor calls are forwarded. The
 * geometry and colours of a bar are computed in PlanPercentBar without a painter, and
 * DrawPercentBar puts that plan on the screen.
 */
#include "client/mainwindow/DBListView.h"

#include "platform/controls/ListView.h"

#include <QPaintEngine>
#include <QPainter>

#include <cmath>

namespace zemclient {

namespace {

constexpr QRgb Blue = qRgb(0, 0, 255);
constexpr QRgb Yellow = qRgb(255, 255, 0);
constexpr QRgb Red = qRgb(255, 0, 0);

int Group(const QString &text, int group)
{
    const double value = text.mid(group * 3, 3).trimmed().toDouble();
    return int(std::lround(value));
}

// Appends up to columnsLeft columns of a zone running from start to end over width columns.
void Gradient(std::vector<QRgb> &columns, int width, QRgb start, QRgb end, int columnsLeft)
{
    if (columnsLeft <= 0 || width <= 0)
        return;
    // The step divides by the full zone width even if the bar ends inside the zone, so a short bar
    // shows the start of the gradient and not a compressed one. The end colour is left to the next
    // zone: blue to yellow over 10 columns steps red by 25.5 and stops at 230.
    const float redStep = float(qRed(end) - qRed(start)) / float(width);
    const float greenStep = float(qGreen(end) - qGreen(start)) / float(width);
    const float blueStep = float(qBlue(end) - qBlue(start)) / float(width);
    float red = float(qRed(start));
    float green = float(qGreen(start));
    float blue = float(qBlue(start));
    const int count = qMin(columnsLeft, width);
    for (int column = 0; column < count; ++column) {
        columns.push_back(qRgb(qBound(0, int(std::lround(red)), 255),
                               qBound(0, int(std::lround(green)), 255),
                               qBound(0, int(std::lround(blue)), 255)));
        red += redStep;
        green += greenStep;
        blue += blueStep;
    }
}

} // namespace

// The list becomes the QObject parent and so deletes the hook with itself.
DBListView::DBListView(platform::controls::ListView *listView, QAbstractItemDelegate *previous)
    : QStyledItemDelegate(listView)
    , m_listView(listView)
    , m_previous(previous)
{}

DBListView *DBListView::Hook(platform::controls::ListView *listView)
{
    if (!listView)
        return nullptr;
    // The current delegate is read before setItemDelegate replaces it. The view does not own its
    // delegates, so the previous one stays alive for forwarding.
    auto *hook = new DBListView(listView, listView->itemDelegate());
    listView->setItemDelegate(hook);
    return hook;
}

void DBListView::Unhook()
{
    // The previous delegate returns only if this hook is still the active one, so a delegate
    // installed later is not displaced.
    if (m_listView && m_listView->itemDelegate() == this && m_previous)
        m_listView->setItemDelegate(m_previous);
    deleteLater();
}

void DBListView::SetBarColumn(int slot, int subItemIndex, int style)
{
    if (slot < 0 || slot >= SlotCount)
        return;
    // The slot table is not part of the model, so no model signal triggers a repaint and the
    // viewport is updated by hand.
    m_slots[size_t(slot)] = Slot{subItemIndex, style};
    if (m_listView)
        m_listView->viewport()->update();
}

int DBListView::BarColumn(int slot) const
{
    // A slot that was never set gives 0, an invalid slot number -1.
    return slot >= 0 && slot < SlotCount ? m_slots[size_t(slot)].subItem : -1;
}

int DBListView::SlotOf(int column) const
{
    // Unset slots hold sub-item 0, so without this test column 0 would match them and lose its
    // normal drawing.
    if (column <= 0)
        return -1;
    for (int slot = 0; slot < SlotCount; ++slot)
        if (m_slots[size_t(slot)].subItem == column)
            return slot;
    return -1;
}

void DBListView::paint(QPainter *painter, const QStyleOptionViewItem &option,
                       const QModelIndex &index) const
{
    if (SlotOf(index.column()) < 0) {
        if (m_previous)
            m_previous->paint(painter, option, index);
        else
            QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // Selection matters only for empty text here; bars and other texts in these columns are drawn
    // alike in selected and unselected rows.
    const QString text = index.data(Qt::DisplayRole).toString();
    if (text.isEmpty() && (option.state & QStyle::State_Selected)) {
        // An empty cell of the selected row keeps the row's selection look.
        if (m_previous)
            m_previous->paint(painter, option, index);
        else
            QStyledItemDelegate::paint(painter, option, index);
    } else if (text.isEmpty())
        DrawEmptyCell(painter, option.rect, option.palette);
    else if (IsBarText(text))
        DrawPercentBar(painter, option.rect, ParseBarText(text), option.palette);
    else
        DrawCellText(painter, option.rect, text, option.palette);
}

// Forwarding keeps the row height the list had before. If the previous delegate has been
// destroyed, m_previous is null and the base class takes over.
QSize DBListView::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    return m_previous ? m_previous->sizeHint(option, index)
                      : QStyledItemDelegate::sizeHint(option, index);
}

// The editor calls all go to the same delegate, because the one that created an editor is the one
// that knows how to fill, read and place it.
QWidget *DBListView::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                  const QModelIndex &index) const
{
    return m_previous ? m_previous->createEditor(parent, option, index)
                      : QStyledItemDelegate::createEditor(parent, option, index);
}

void DBListView::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (m_previous)
        m_previous->setEditorData(editor, index);
    else
        QStyledItemDelegate::setEditorData(editor, index);
}

void DBListView::setModelData(QWidget *editor, QAbstractItemModel *model,
                              const QModelIndex &index) const
{
    if (m_previous)
        m_previous->setModelData(editor, model, index);
    else
        QStyledItemDelegate::setModelData(editor, model, index);
}

void DBListView::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                      const QModelIndex &index) const
{
    if (m_previous)
        m_previous->updateEditorGeometry(editor, option, index);
    else
        QStyledItemDelegate::updateEditorGeometry(editor, option, index);
}

// Checks the first group alone: "042" passes and its missing thresholds become 0, while "Writer is
// OFF" fails on "Wri".
bool DBListView::IsBarText(const QString &text)
{
    if (text.size() < 3)
        return false;
    bool ok = false;
    text.left(3).trimmed().toDouble(&ok);
    return ok;
}

BarCellValues DBListView::ParseBarText(const QString &text)
{
    return BarCellValues{Group(text, 0), Group(text, 1), Group(text, 2), Group(text, 3)};
}

PercentBarPlan DBListView::PlanPercentBar(const QRect &cell, const BarCellValues &values)
{
    PercentBarPlan plan;
    // A cell 100 wide gives a frame of 98 and an inner area of 96, so width below becomes 97.
    plan.frame = cell.adjusted(1, 1, -1, -1);
    plan.text = QString::number(values.value) + QStringLiteral(" %");
    plan.inner = plan.frame.adjusted(1, 1, -1, -1);
    // Widths as the edges count them: right - left + 1 over the exclusive right edge.
    const int width = plan.inner.width() + 1;
    const int t1 = width * values.threshold1 / 100;
    const int t2 = width * values.threshold2 / 100;
    const int t3 = width * values.threshold3 / 100;
    // With width 97, a value of 85 gives 82 - 1 = 81 columns. A value of 0 gives -1, and the plan
    // returns with frame and text but no columns.
    const int bar = width * values.value / 100 - 1;
    if (bar <= 0)
        return plan;
    const int length = qMin(bar, width);
    int left = length;
    const auto zone = [&](int zoneWidth, QRgb start, QRgb end) {
        // Each zone gets what the earlier ones left over. Once left drops to 0 or below, the bar
        // has ended; a zone of zero or negative width adds nothing and uses up nothing.
        Gradient(plan.columns, zoneWidth, start, end, left);
        left -= qMax(0, zoneWidth);
    };
    // The extra column makes the blue zone include column t1 itself: thresholds 70, 80 and 90 at
    // width 97 give 67, 77 and 87, so blue fills columns 0 to 67.
    zone(t1 + 1, Blue, Blue);
    if (bar >= t1 && left > 0)
        zone(t2 - t1, Blue, Yellow);
    if (bar >= t2 && left > 0)
        zone(t3 - t2, Yellow, Red);
    if (bar >= t3 && left > 0)
        zone(width - t3, Red, Red);
    return plan;
}

void DBListView::DrawPercentBar(QPainter *painter, const QRect &cell, const BarCellValues &values,
                                const QPalette &palette)
{
    const PercentBarPlan plan = PlanPercentBar(cell, values);
    painter->save();
    painter->setPen(QPen(QColor(Blue), 1));
    painter->setBrush(palette.color(QPalette::Base));
    // drawRect with a pen one pixel wide covers one pixel more than the rectangle's size, so it is
    // shrunk to stay inside the frame.
    painter->drawRect(plan.frame.adjusted(0, 0, -1, -1));
    painter->setPen(palette.color(QPalette::Text));
    painter->drawText(plan.frame, Qt::AlignCenter | Qt::TextSingleLine, plan.text);
    // Pen merged with the inverted background: the bar keeps its colours over the light
    // background and the dark text shows light through it.
    const bool merge = painter->paintEngine() && painter->paintEngine()->type() == QPaintEngine::Raster;
    // The mode computes source OR NOT destination: over white the inverse is 0 and blue stays
    // blue, over black text it is all ones and gives white. The text therefore has to be drawn
    // before the columns.
    if (merge)
        painter->setCompositionMode(QPainter::RasterOp_SourceOrNotDestination);
    const int top = plan.inner.top();
    const int bottom = plan.inner.bottom();
    for (size_t column = 0; column < plan.columns.size(); ++column) {
        const int x = plan.inner.left() + int(column);
        painter->setPen(QPen(QColor(plan.columns[column]), 1));
        painter->drawLine(x, top, x, bottom);
    }
    painter->restore();
}

void DBListView::DrawCellText(QPainter *painter, const QRect &cell, const QString &text,
                              const QPalette &palette)
{
    const QRect area = cell.adjusted(4, 1, -4, -1);
    painter->save();
    painter->setPen(palette.color(QPalette::Text));
    // Text too long for the area is cut at the right with an ellipsis; no background is filled
    // here.
    const QString shown = painter->fontMetrics().elidedText(text, Qt::ElideRight, area.width());
    painter->drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    painter->restore();
}

void DBListView::DrawEmptyCell(QPainter *painter, const QRect &cell, const QPalette &palette)
{
    // Fills the whole cell without the margins used for text and bars.
    painter->fillRect(cell, palette.color(QPalette::Base));
}

} // namespace zemclient
