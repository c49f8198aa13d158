/*
 * Paints a one-line header from the palette: background, bottom line, optional picture, then the
 * caption in what width is left. The setters store a value and ask for a repaint, and paintEvent
 * reads the stored values afresh.
 */
#include "platform/controls/TitleBar.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

namespace platform::controls {

namespace {
constexpr int Margin = 4;
constexpr int PictureSize = 16;
} // namespace

TitleBar::TitleBar(QWidget *parent)
    : QWidget(parent)
{
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void TitleBar::SetStyle(int style)
{
    m_style = style;
    update();
}

void TitleBar::SetCaption(const QString &caption)
{
    m_caption = caption;
    update();
}

void TitleBar::SetPicture(const QPixmap &picture)
{
    m_picture = picture;
    update();
}

QSize TitleBar::sizeHint() const
{
    // The last 1 is the bottom line. With a font 15 high the picture decides: 16 + 8 + 1 = 25.
    const int height = qMax(fontMetrics().height(), PictureSize) + 2 * Margin + 1;
    return {PictureSize + 4 * Margin + fontMetrics().horizontalAdvance(m_caption), height};
}

void TitleBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Leaves the lowest pixel row to the line drawn below.
    const QRect area = rect().adjusted(0, 0, 0, -1);
    const QColor back = palette().color(QPalette::Button);
    if (m_style == 1) {
        QLinearGradient gradient(area.topLeft(), area.topRight());
        gradient.setColorAt(0, back);
        gradient.setColorAt(1, palette().color(QPalette::Highlight).lighter(170));
        painter.fillRect(area, gradient);
    } else {
        painter.fillRect(area, back);
    }
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.drawLine(0, height() - 1, width() - 1, height() - 1);
    int left = Margin;
    if (!m_picture.isNull()) {
        const QRect target(left, (area.height() - PictureSize) / 2, PictureSize, PictureSize);
        painter.drawPixmap(target, m_picture);
        // The caption starts at 24 with a picture and at 4 without.
        left += PictureSize + Margin;
    }
    // A caption too long for this width ends in an ellipsis.
    const QRect text(left, 0, width() - left - Margin, area.height());
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                     fontMetrics().elidedText(m_caption, Qt::ElideRight, text.width()));
}

void TitleBar::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Double clicks of other buttons are ignored.
    if (event->button() == Qt::LeftButton)
        emit Click();
}

} // namespace platform::controls
