/*
 * Paints one small grid picture into a fresh transparent pixmap and returns it by value. The check
 * boxes come from the widget's style, while the expand marks and the state marks are drawn by hand
 * in fixed 16 x 16 coordinates. Nothing is cached, so each call paints anew.
 */
#include "wizards/recovery/RecoveryGridPictures.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>

namespace zemrecovery::GridPictures {

namespace {
constexpr int Size = 16;
}

QPixmap Draw(Picture picture, const QWidget *widget)
{
    const qreal ratio = widget ? widget->devicePixelRatioF() : 1.0;
    // The pixmap is sized in physical pixels, and setting the ratio lets the painter go on in 16 x
    // 16 coordinates: at a ratio of 1.5 it holds 24 x 24 pixels.
    QPixmap pixmap(QSize(Size, Size) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    // A new pixmap has undefined content, so it must be cleared before anything is painted.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    switch (picture) {
    case Unchecked:
    case Checked: {
        QStyleOptionButton option;
        option.rect = QRect(1, 1, Size - 2, Size - 2);
        option.state
            = QStyle::State_Enabled | (picture == Checked ? QStyle::State_On : QStyle::State_Off);
        QStyle *style = widget ? widget->style() : nullptr;
        // Without a widget there is no style to ask, and the picture stays fully transparent.
        if (style)
            style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter, widget);
        break;
    }
    case Plus:
    case Minus:
        // Smoothing would blur one-pixel lines at whole coordinates over two pixels, so it is off
        // for the box and its strokes.
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QColor(128, 128, 128));
        painter.setBrush(Qt::white);
        // At a ratio of 1 the outline covers pixels 3 to 12, so strokes from 5 to 10 keep one
        // white pixel between them and the frame.
        painter.drawRect(3, 3, 9, 9);
        painter.setPen(Qt::black);
        painter.drawLine(5, 7, 10, 7);
        if (picture == Plus)
            painter.drawLine(7, 5, 7, 10);
        break;
    case Unavailable:
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(200, 0, 0));
        painter.drawRoundedRect(QRectF(6.5, 1.5, 3, 9), 1.2, 1.2);
        painter.drawEllipse(QRectF(6.5, 12, 3, 3));
        break;
    case Unknown:
        painter.setPen(QPen(QColor(200, 0, 0), 2.2, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(4, 4), QPointF(12, 12));
        painter.drawLine(QPointF(12, 4), QPointF(4, 12));
        break;
    }
    return pixmap;
}

} // namespace zemrecovery::GridPictures
