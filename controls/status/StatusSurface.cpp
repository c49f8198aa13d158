/*
 * Places and measures widgets in twips while Qt works in pixels, and turns property changes into
 * repaints, notifications and layout. The setters for autosize, border style and padding store the
 * value, emit PropertyChanged and lay out last, only while redraw is on. The layout itself comes
 * from the derived class through AutoFit and ArrangeControls; a resize event leads to
 * ArrangeControls too. All conversions use the per-thread factors that the constructor loads.
 */
#include "controls/status/StatusSurface.h"

#include "controls/status/modGlobalUtil.h"
#include "platform/com/AutomationError.h"
#include "platform/com/PropertyBag.h"
#include "platform/win/SysColors.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>

namespace zemstatus {

namespace {

void SetBackground(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// Rounding makes the trip through pixels lossy: at 15 twips per pixel, 100 twips become 7 pixels,
// which LeftTwips would report as 105.
int ToPixelsX(int twips)
{
    return modGlobalUtil::Nearest(double(twips) / modGlobalUtil::TwipsPerPixelX());
}

int ToPixelsY(int twips)
{
    return modGlobalUtil::Nearest(double(twips) / modGlobalUtil::TwipsPerPixelY());
}

} // namespace

StatusSurface::StatusSurface(QWidget *parent) : QWidget(parent)
{
    // The factors must be loaded before a derived constructor runs, because MakeLabel already
    // converts twips with them.
    modGlobalUtil::InitTwipsPerPixel();
    SetBackground(this, platform::win::TranslateColor(m_backColor));
}

int StatusSurface::ScaleWidth() const
{
    return width() * modGlobalUtil::TwipsPerPixelX();
}

int StatusSurface::ScaleHeight() const
{
    return height() * modGlobalUtil::TwipsPerPixelY();
}

void StatusSurface::ApplyBackColor(uint32_t value, std::initializer_list<QLabel *> labels)
{
    // The untranslated value is kept; paintEvent translates it at each repaint, while the labels
    // keep the colour worked out here.
    m_backColor = value;
    const QColor colour = platform::win::TranslateColor(value);
    SetBackground(this, colour);
    for (QLabel *label : labels)
        SetBackground(label, colour);
    update();
}

void StatusSurface::SetAutosize(qint32 value)
{
    m_autosize = value;
    Notify("Autosize");
    if (m_redraw)
        AutoFit();
}

void StatusSurface::SetBorderStyle(qint32 value)
{
    m_borderStyle = value;
    // Passing the old width lets an unknown style keep it. The width must be set before the layout
    // below, which may read it.
    m_borderWidth = modGlobalUtil::BorderWidthFor(value, m_borderWidth);
    update();
    Notify("BorderStyle");
    if (m_redraw)
        FitOrArrange();
}

void StatusSurface::SetPadding(qint32 value)
{
    m_padding = value;
    Notify("Padding");
    if (m_redraw)
        FitOrArrange();
}

// Changes made while redraw is off are stored and notified but not laid out; switching it on
// catches up with a single layout.
void StatusSurface::SetRedraw(bool value)
{
    m_redraw = value;
    if (value)
        FitOrArrange();
}

void StatusSurface::Notify(const char *propertyName)
{
    emit PropertyChanged(QLatin1StringView(propertyName));
}

void StatusSurface::FitOrArrange()
{
    if (m_autosize != 0)
        AutoFit();
    else
        ArrangeControls();
}

void StatusSurface::resizeEvent(QResizeEvent *)
{
    ArrangeControls();
}

void StatusSurface::SetSizeTwips(int width, int height)
{
    const QSize oldSize = size();
    resize(ToPixelsX(width), ToPixelsY(height));
    // A hidden widget would see the change only when shown; the layout follows it at once.
    if (!isVisible() && size() != oldSize) {
        // For a hidden widget resize() only marks the event as pending, so it is delivered here by
        // hand.
        QResizeEvent event(size(), oldSize);
        QCoreApplication::sendEvent(this, &event);
        // Clearing the mark keeps Qt from delivering the same resize again when the widget is
        // shown.
        setAttribute(Qt::WA_PendingResizeEvent, false);
    }
}

void StatusSurface::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), platform::win::TranslateColor(m_backColor));
    modGlobalUtil::PaintBorder(painter, m_borderStyle, width(), height());
}

void StatusSurface::PlaceTwips(QWidget *child, int left, int top, int width, int height)
{
    child->setGeometry(ToPixelsX(left), ToPixelsY(top), ToPixelsX(width), ToPixelsY(height));
}

void StatusSurface::MoveTwips(QWidget *child, int left, int top)
{
    child->move(ToPixelsX(left), ToPixelsY(top));
}

void StatusSurface::MoveTwips(QWidget *child, int left, int top, int width)
{
    // The height stays in pixels, so it takes no rounding on the way through twips.
    child->setGeometry(ToPixelsX(left), ToPixelsY(top), ToPixelsX(width), child->height());
}

int StatusSurface::LeftTwips(const QWidget *child)
{
    return child->x() * modGlobalUtil::TwipsPerPixelX();
}

int StatusSurface::TopTwips(const QWidget *child)
{
    return child->y() * modGlobalUtil::TwipsPerPixelY();
}

int StatusSurface::WidthTwips(const QWidget *child)
{
    return child->width() * modGlobalUtil::TwipsPerPixelX();
}

int StatusSurface::HeightTwips(const QWidget *child)
{
    return child->height() * modGlobalUtil::TwipsPerPixelY();
}

// Reading and applying share one try block, so a conversion error thrown inside apply, such as
// that of ToInt32, also ends in false. Other exception types pass through to the caller.
bool StatusSurface::ReadGuarded(const platform::com::PropertyBag &bag, const char *name,
                                const QVariant &defaultValue,
                                const std::function<void(const QVariant &)> &apply)
{
    try {
        apply(bag.ReadProperty(QLatin1StringView(name), defaultValue));
        return true;
    } catch (const platform::com::AutomationError &) {
        return false;
    }
}

QLabel *StatusSurface::MakeLabel(const char *name, int left, int top, int width, int height)
{
    auto *label = new QLabel(this);
    label->setObjectName(QLatin1StringView(name));
    PlaceTwips(label, left, top, width, height);
    label->setTextFormat(Qt::PlainText);
    SetBackground(label, platform::win::TranslateColor(m_backColor));
    return label;
}

} // namespace zemstatus
