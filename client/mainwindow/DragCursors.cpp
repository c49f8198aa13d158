/*
 * Paints the drag cursors in code. DragCursorShape combines the pixmap and the hot spot for one
 * id, and both functions choose by the same id ranges. A cursor is built in layers: first the
 * dragged object, then either a prohibition sign over it or an arrow, with a plus box added for a
 * copy. Later layers cover earlier ones, so the order of the calls matters.
 */
#include "client/mainwindow/DragCursors.h"

#include "client/mainwindow/FolderRules.h"

#include <QPainter>
#include <QPainterPath>

namespace zemclient {

namespace {

using namespace FolderRules;

// The wider white stroke goes first and leaves a light rim around the black one, which keeps the
// sign visible on dark ground.
void Prohibition(QPainter &painter, const QRect &box)
{
    painter.setPen(QPen(Qt::white, 4));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(box);
    painter.drawLine(box.topLeft() + QPoint(3, 3), box.bottomRight() - QPoint(3, 3));
    painter.setPen(QPen(Qt::black, 2));
    painter.drawEllipse(box);
    painter.drawLine(box.topLeft() + QPoint(3, 3), box.bottomRight() - QPoint(3, 3));
}

// The tip is at the origin, so the caller moves the painter to the hot spot first.
void Arrow(QPainter &painter)
{
    QPainterPath path;
    path.moveTo(0, 0);
    path.lineTo(0, 16);
    path.lineTo(4, 12);
    path.lineTo(7, 18);
    path.lineTo(9, 17);
    path.lineTo(6, 11);
    path.lineTo(11, 11);
    path.closeSubpath();
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::white);
    painter.drawPath(path);
}

void Cylinder(QPainter &painter, const QRect &box)
{
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::white);
    const int cap = 4;
    painter.drawRect(box.adjusted(0, cap / 2, 0, -cap / 2));
    painter.drawEllipse(QRect(box.left(), box.bottom() - cap, box.width(), cap));
    painter.setPen(Qt::NoPen);
    // This fill without a pen wipes the upper arc of the bottom ellipse and leaves the side lines.
    // The top ellipse comes afterwards because the fill reaches into it.
    painter.drawRect(box.adjusted(1, cap / 2 + 1, 0, -cap / 2 - 1));
    painter.setPen(QPen(Qt::black, 1));
    painter.drawEllipse(QRect(box.left(), box.top(), box.width(), cap));
}

void Folder(QPainter &painter, const QRect &box)
{
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::white);
    painter.drawRect(QRect(box.left(), box.top(), box.width() / 2, 3));
    // The body starts three pixels down, where the tab ends, so the two share a line.
    painter.drawRect(box.adjusted(0, 3, 0, 0));
}

void PlusBox(QPainter &painter, const QRect &box)
{
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::white);
    painter.drawRect(box);
    const QPoint centre = box.center();
    painter.drawLine(centre.x() - 2, centre.y(), centre.x() + 2, centre.y());
    painter.drawLine(centre.x(), centre.y() - 2, centre.x(), centre.y() + 2);
}

} // namespace

QPoint DragCursorHotSpot(qint32 id)
{
    switch (id) {
    case CursorInstanceCopy: case CursorInstanceMove: case CursorInstanceNone:
        return QPoint(6, 8);
    case CursorFolderCopy: case CursorFolderMove: case CursorFolderNone:
        return QPoint(6, 7);
    default:
        return QPoint(0, 0);
    }
}

QPixmap DragCursorPixmap(qint32 id)
{
    QPixmap pixmap(32, 32);
    // A new pixmap has undefined content, so it is cleared before painting.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    // The range tests rely on the copy id being the lowest and the none id the highest of each
    // group.
    const bool instance = id >= CursorInstanceCopy && id <= CursorInstanceNone;
    const bool folder = id >= CursorFolderCopy && id <= CursorFolderNone;
    if (!instance && !folder) {
        Prohibition(painter, QRect(2, 2, 26, 26));
        return pixmap;
    }
    const QRect shape(14, 12, 14, 14);
    if (instance)
        Cylinder(painter, shape);
    else
        Folder(painter, shape);
    if (id == CursorInstanceNone || id == CursorFolderNone) {
        Prohibition(painter, QRect(12, 10, 18, 18));
        return pixmap;
    }
    painter.translate(DragCursorHotSpot(id));
    Arrow(painter);
    // Without the reset the plus box would be shifted by the hot spot too.
    painter.resetTransform();
    if (id == CursorInstanceCopy || id == CursorFolderCopy)
        PlusBox(painter, QRect(22, 22, 8, 8));
    return pixmap;
}

QCursor DragCursorShape(qint32 id)
{
    const QPoint hotSpot = DragCursorHotSpot(id);
    // The hot spot is passed explicitly because QCursor otherwise uses the centre of the pixmap.
    return QCursor(DragCursorPixmap(id), hotSpot.x(), hotSpot.y());
}

} // namespace zemclient
