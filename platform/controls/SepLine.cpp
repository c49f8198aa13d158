/*
 * Paints a horizontal line, centred in the widget's height, whose style decides both its colours
 * and the height that layouts are told.
 */
#include "platform/controls/SepLine.h"

#include <QPainter>

namespace platform::controls {

SepLine::SepLine(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusPolicy(Qt::NoFocus);
}

void SepLine::SetStyle(int style)
{
    m_style = style == sepSimple ? sepSimple : sepEtched;
    // The height hint depends on the style, so the layout has to ask again.
    updateGeometry();
    update();
}

int SepLine::LineHeight() const
{
    return m_style == sepSimple ? 1 : 2;
}

QSize SepLine::sizeHint() const
{
    return QSize(32, LineHeight());
}

void SepLine::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // At height 10 the etched line takes rows 4 and 5.
    const int y = (height() - LineHeight()) / 2;
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(0, y, width() - 1, y);
    if (m_style == sepEtched) {
        painter.setPen(palette().color(QPalette::Light));
        painter.drawLine(0, y + 1, width() - 1, y + 1);
    }
}

} // namespace platform::controls
