/*
 * Draws a percentage bar into an image the widget keeps, so that painting is normally just a copy
 * of that image. A property setter stores its value and calls Changed, which drops the cached
 * colour steps if they depend on it, emits PropertyChanged and asks for a redraw. Redraw draws at
 * once for a visible bar and otherwise sets a pending flag, which paintEvent, Surface and
 * SliceWidth resolve through DrawBar. DrawBar lays down background, border, white interior and
 * text, then merges the filled part over them, with DrawHotBar splitting it into zones. Mouse
 * events are passed on as signals.
 */
#include "controls/status/ProgressBar.h"

#include "controls/status/ProgressBar_p.h"
#include "controls/status/modGlobalUtil.h"
#include "platform/com/PropertyBag.h"
#include "platform/win/Gdi.h"
#include "platform/win/Keys.h"
#include "platform/win/SysColors.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace zemstatus {

namespace {

using namespace platform::win;
using progressbar::ShadeBand;

constexpr uint32_t White = 0xFFFFFF;
constexpr uint32_t TextFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;

enum MouseKind { MouseKindDown, MouseKindMove, MouseKindUp };

// The lower limit is -1, not 0, because a percent of -1 switches text and bar off. The thresholds
// go through the same range.
qint16 Clamped(qint16 value)
{
    return std::clamp<qint16>(value, -1, 100);
}

// Takes the last column and row inclusively, so Band(0, 0, 99, 19) is 100 by 20 pixels, and a
// right edge of left - 1 makes an empty rectangle.
QRect Band(int left, int top, int right, int bottom)
{
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

qint32 StoredNumber(const platform::com::PropertyBag &bag, const char *name, qint32 defaultValue)
{
    return modGlobalUtil::ToInt32(bag.ReadProperty(QLatin1StringView(name), defaultValue));
}

qint16 StoredPercent(const platform::com::PropertyBag &bag, const char *name, qint16 defaultValue)
{
    return modGlobalUtil::ToInt16(StoredNumber(bag, name, defaultValue));
}

// Draws the border and shrinks the inner rectangle to what it leaves.
void DrawBorder(QPainter &painter, qint32 borderStyle, QRect &inner)
{
    // Taken before inner is shrunk, since the lines below need the outer edges.
    const int left = inner.left();
    const int right = inner.right();
    const int bottom = inner.bottom();
    switch (borderStyle) {
    case pbrBorderStyleSingel:
        FrameRectInclusive(painter, left, inner.top(), right, bottom, Qt::black);
        inner.adjust(1, 1, -1, -1);
        break;
    case pbrBorderStyleSunken:
    case pbrBorderStyleRaised:
        DrawEdge(painter, inner, borderStyle == pbrBorderStyleSunken ? EDGE_SUNKEN : EDGE_RAISED,
                 BF_RECT | BF_SOFT);
        inner.adjust(2, 2, -2, -2);
        break;
    case pbrBorderStyleRoundSoft: {
        const QColor shadow = GetSysColor(COLOR_BTNSHADOW);
        const QColor highlight = GetSysColor(COLOR_3DHIGHLIGHT);
        // The literal 0 and 1 coordinates here assume that inner starts at the widget's origin,
        // which DrawBar sees to. Line ends lie one past the last pixel: with right = 99 the top
        // line covers columns 2 to 97. The single pixels round the corners off, and the outermost
        // corner pixels keep the background colour.
        DrawLine(painter, left + 2, 0, right - 1, 0, shadow);
        DrawLine(painter, left + 2, bottom, right - 1, bottom, shadow);
        DrawLine(painter, 0, 2, 0, bottom - 1, shadow);
        DrawLine(painter, right, 2, right, bottom - 1, shadow);
        DrawLine(painter, left + 1, 2, left + 1, bottom - 1, highlight);
        DrawLine(painter, left + 2, 1, right - 1, 1, highlight);
        DrawLine(painter, right - 1, 2, right - 1, bottom - 1, highlight);
        DrawLine(painter, left + 2, bottom - 1, right - 1, bottom - 1, highlight);
        SetPixel(painter, 1, 1, shadow);
        SetPixel(painter, 1, bottom - 1, shadow);
        SetPixel(painter, right - 1, 1, shadow);
        SetPixel(painter, right - 1, bottom - 1, shadow);
        inner.adjust(2, 2, -2, -2);
        break;
    }
    default:
        break;
    }
}

} // namespace

ProgressBar::ProgressBar(QWidget *parent) : QWidget(parent)
{
    // The paint event covers the whole widget, so Qt need not erase the background first, which
    // avoids flicker.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true); // MouseMove without a button, too
}

void ProgressBar::SetBorderStyle(qint32 value)
{
    m_borderStyle = value;
    Changed("BorderStyle", false);
}

void ProgressBar::SetBackColor(uint32_t value)
{
    m_backColor = value;
    Changed("BackColor", false);
}

void ProgressBar::SetFillColor(uint32_t value)
{
    m_fillColor = value;
    Changed("FillColor", true);
}

void ProgressBar::SetForeColor(uint32_t value)
{
    m_foreColor = value;
    Changed("ForeColor", false);
}

void ProgressBar::SetPercent(qint16 value)
{
    m_percent = Clamped(value);
    Changed("Percent", false);
}

void ProgressBar::SetDrawStyle(qint32 value)
{
    m_drawStyle = value;
    Changed("DrawStyle", false);
}

void ProgressBar::SetGradientStyle(qint32 value)
{
    m_gradientStyle = value;
    Changed("GradientStyle", false);
}

void ProgressBar::SetMediumColor(uint32_t value)
{
    m_mediumColor = value;
    Changed("MediumColor", true);
}

void ProgressBar::SetHotColor(uint32_t value)
{
    m_hotColor = value;
    Changed("HotColor", true);
}

// The push runs upward through the setters and each emits its own signal. From 70, 80, 90, a cold
// value of 95 lifts medium, which lifts hot, and the notifications arrive as HotPercent,
// MediumPercent, ColdPercent.
void ProgressBar::SetColdPercent(qint16 value)
{
    m_coldPercent = Clamped(value);
    if (m_coldPercent > m_mediumPercent)
        SetMediumPercent(m_coldPercent);
    Changed("ColdPercent", true);
}

void ProgressBar::SetMediumPercent(qint16 value)
{
    m_mediumPercent = Clamped(value);
    if (m_mediumPercent > m_hotPercent)
        SetHotPercent(m_mediumPercent);
    Changed("MediumPercent", true);
}

void ProgressBar::SetHotPercent(qint16 value)
{
    m_hotPercent = Clamped(value);
    Changed("HotPercent", true);
}

void ProgressBar::Refresh()
{
    Invalidate();
    Redraw();
}

const QImage &ProgressBar::Surface() const
{
    DrawPending();
    return m_surface;
}

// The width is worked out during drawing, so a pending draw has to run first.
qint16 ProgressBar::SliceWidth() const
{
    DrawPending();
    return m_sliceWidth;
}

// Goes through the public setters, so values are clamped and PropertyChanged is emitted for each,
// but Changed skips the redraw while m_loading is set.
void ProgressBar::ReadProperties(const platform::com::PropertyBag &bag)
{
    struct LoadingScope
    {
        bool &loading;
        explicit LoadingScope(bool &flag) : loading(flag) { loading = true; }
        // A destructor clears the flag so that it is also cleared when a stored value is no number
        // and the conversion throws. Otherwise later changes would no longer be drawn.
        ~LoadingScope() { loading = false; }
    } scope(m_loading);
    // Colours are stored as signed numbers: the system colour 0x8000000F becomes -2147483633, and
    // the cast back restores the same bits.
    const auto colour = [&bag](const char *name, uint32_t defaultValue) {
        return uint32_t(StoredNumber(bag, name, qint32(defaultValue)));
    };
    SetBorderStyle(qint32(StoredNumber(bag, "BorderStyle", pbrBorderStyleNone)));
    SetBackColor(colour("BackColor", 0x8000000F));
    SetFillColor(colour("FillColor", 0xFF0000));
    SetForeColor(colour("ForeColor", 0x80000008));
    SetPercent(StoredPercent(bag, "Percent", 0));
    SetDrawStyle(qint32(StoredNumber(bag, "DrawStyle", pbrDrawStyleDefault)));
    SetGradientStyle(qint32(StoredNumber(bag, "GradientStyle", pbrGradientStyleNone)));
    SetMediumColor(colour("MediumColor", 0xFFFF));
    SetHotColor(colour("HotColor", 0xFF));
    // Read from cold to hot so that a neighbour pushed upward is then overwritten by its own
    // stored value. Loading 85, 90, 95 over 70, 80, 90 passes through 85, 85, 90 and ends as
    // stored.
    SetColdPercent(StoredPercent(bag, "ColdPercent", 70));
    SetMediumPercent(StoredPercent(bag, "MediumPercent", 80));
    SetHotPercent(StoredPercent(bag, "HotPercent", 90));
}

// The defaults have to match the ones ReadProperties falls back to, so that a value missing from
// the bag reads back unchanged.
void ProgressBar::WriteProperties(platform::com::PropertyBag &bag) const
{
    const auto colour = [&bag](const char *name, uint32_t value, uint32_t defaultValue) {
        bag.WriteProperty(QLatin1StringView(name), qint32(value), qint32(defaultValue));
    };
    bag.WriteProperty(QStringLiteral("BorderStyle"), m_borderStyle, 0);
    colour("BackColor", m_backColor, 0x8000000F);
    colour("FillColor", m_fillColor, 0xFF0000);
    colour("ForeColor", m_foreColor, 0x80000008);
    bag.WriteProperty(QStringLiteral("Percent"), m_percent, qint16(0));
    bag.WriteProperty(QStringLiteral("DrawStyle"), m_drawStyle, 0);
    bag.WriteProperty(QStringLiteral("GradientStyle"), m_gradientStyle, 0);
    colour("MediumColor", m_mediumColor, 0xFFFF);
    colour("HotColor", m_hotColor, 0xFF);
    bag.WriteProperty(QStringLiteral("ColdPercent"), m_coldPercent, qint16(70));
    bag.WriteProperty(QStringLiteral("MediumPercent"), m_mediumPercent, qint16(80));
    bag.WriteProperty(QStringLiteral("HotPercent"), m_hotPercent, qint16(90));
}

// DrawBar calls update, so drawing from here schedules one more paint. That one finds nothing
// pending and the ratio matching, and just copies the image.
void ProgressBar::paintEvent(QPaintEvent *)
{
    // Changed while hidden, or moved to a screen of another pixel ratio: drawn again for it.
    if (m_drawPending || (!m_surface.isNull() && m_surface.devicePixelRatio() != devicePixelRatioF()))
        DrawBar();
    QPainter painter(this);
    // No image exists before the first draw at a size of at least one pixel; the plain background
    // stands in for it.
    if (m_surface.isNull())
        painter.fillRect(rect(), TranslateColor(m_backColor));
    else
        painter.drawImage(0, 0, m_surface);
}

// A bar with neither an image nor a pending draw is left alone, as its first draw will use the
// current font anyway.
void ProgressBar::changeEvent(QEvent *event)
{
    // The text is drawn in the font the bar takes from its host.
    if (event->type() == QEvent::FontChange && (!m_surface.isNull() || m_drawPending))
        Redraw();
    QWidget::changeEvent(event);
}

void ProgressBar::resizeEvent(QResizeEvent *)
{
    // The zones' column counts follow the width, and with them the number of colour steps in each
    // table.
    Invalidate();
    Redraw();
}

void ProgressBar::mousePressEvent(QMouseEvent *event)
{
    m_pressed = true;
    RaiseMouse(event, MouseKindDown);
}

void ProgressBar::mouseMoveEvent(QMouseEvent *event)
{
    RaiseMouse(event, MouseKindMove);
}

// MouseUp comes before Click. A click needs a press on this bar and a release inside it, and the
// flag is cleared before Click is emitted so that a handler finds the state already reset.
void ProgressBar::mouseReleaseEvent(QMouseEvent *event)
{
    RaiseMouse(event, MouseKindUp);
    const bool click = m_pressed && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (click)
        emit Click();
}

void ProgressBar::RaiseMouse(QMouseEvent *event, int kind)
{
    // In a move event Qt reports no single button, so the set of held buttons is used instead.
    qint16 button = qint16(platform::win::MouseButtonMask(kind == MouseKindMove ? event->buttons() : event->button()));
    // The signals carry references to these locals: one handler's change is seen by the next, but
    // is not read back here.
    qint16 shift = qint16(platform::win::ShiftMaskFromQt(event->modifiers()));
    float x = float(event->position().x());
    float y = float(event->position().y());
    if (kind == MouseKindDown)
        emit MouseDown(button, shift, x, y);
    else if (kind == MouseKindMove)
        emit MouseMove(button, shift, x, y);
    else
        emit MouseUp(button, shift, x, y);
}

// The tables are dropped before the redraw, or it would use old colours. Listeners run before the
// redraw as well, so they see the new value while a visible bar may still show the old image.
// Percent needs no invalidation because a table covers its whole zone, however far the bar is
// filled.
void ProgressBar::Changed(const char *propertyName, bool invalidateSteps)
{
    if (invalidateSteps)
        Invalidate();
    emit PropertyChanged(QLatin1StringView(propertyName));
    if (!m_loading)
        Redraw();
}

void ProgressBar::Invalidate()
{
    m_mediumStepsValid = false;
    m_hotStepsValid = false;
}

void ProgressBar::Redraw()
{
    if (isVisible())
        DrawBar();
    else
        m_drawPending = true;
}

// The cast lets the const getters catch up on drawing; only the image and cached values change,
// not the properties.
void ProgressBar::DrawPending() const
{
    if (m_drawPending)
        const_cast<ProgressBar *>(this)->DrawBar();
}

void ProgressBar::DrawBar()
{
    // Cleared even when the size is too small to draw, since the resize that gives the bar room
    // asks for a new draw.
    m_drawPending = false;
    if (width() < 1 || height() < 1)
        return;
    // Drawn in the widget's coordinates on a picture of the screen's pixels.
    const qreal ratio = devicePixelRatioF();
    // The size is rounded to whole pixels: 101 by 17 at a ratio of 1.5 gives 152 by 26.
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (m_surface.size() != pixels || m_surface.devicePixelRatio() != ratio) {
        m_surface = QImage(pixels, QImage::Format_RGB32);
        m_surface.setDevicePixelRatio(ratio);
        Invalidate();
    }
    QRect inner = Band(0, 0, width() - 1, height() - 1);
    QPainter painter(&m_surface);
    painter.setFont(font());
    SetDrawMode(painter, vbCopyPen);
    painter.fillRect(rect(), TranslateColor(m_backColor));
    DrawBorder(painter, m_borderStyle, inner);
    // The interior has to be white for the merge below to yield the plain fill colour.
    FillRectInclusive(painter, inner.left(), inner.top(), inner.right(), inner.bottom(), Qt::white);
    if (m_percent != -1) {
        QRect textRect = inner;
        DrawText(painter, QString::number(m_percent) + QStringLiteral(" %"), textRect, TextFormat,
                 TranslateColor(m_foreColor));
        // This mode combines the pen with the inverse of what is already there. Over white the
        // inverse is 0 and the fill colour appears; over black text it is all ones and the text
        // turns white. The text must therefore be drawn before the bar.
        SetDrawMode(painter, vbMergePenNot);
        if (m_percent > 0) {
            // Rounded down to whole columns: 33 percent of 98 columns is 32.
            const int filled = m_percent * (inner.right() - inner.left() + 1) / 100;
            if (m_drawStyle == pbrDrawStyleDefault) {
                const QRect band
                    = Band(inner.left(), inner.top(), inner.left() + filled - 1, inner.bottom());
                // The horizontal style looks flat here because this draw style has only one colour
                // to show.
                if (m_gradientStyle == pbrGradientStyleNone
                    || m_gradientStyle == pbrGradientStyleHorizontal)
                    FillRectInclusive(painter, band.left(), band.top(), band.right(), band.bottom(),
                                      TranslateColor(m_fillColor));
                else if (m_gradientStyle == pbrGradientStyleVertical
                         || m_gradientStyle == pbrGradientStyleBoth)
                    ShadeBand(painter, band, White, m_fillColor);
            } else if (m_drawStyle == pbrDrawStyleHot) {
                DrawHotBar(painter, inner, filled);
            }
        }
        SetDrawMode(painter, vbCopyPen);
    }
    painter.end();
    update();
}

// Cuts the filled columns at the three thresholds. With 98 columns and 70, 80, 90 the zones begin
// at columns 0, 68, 78 and 88, and 85 percent fills 83 columns: the first two zones and five
// columns of the third. The zones must not overlap, because the merge mode would combine a second
// pass with the inverse of the first.
void ProgressBar::DrawHotBar(QPainter &painter, const QRect &inner, int filled)
{
    const int columns = inner.right() - inner.left() + 1;
    const int left = inner.left();
    const int cold = m_coldPercent * columns / 100;
    const int medium = m_mediumPercent * columns / 100;
    const int hot = m_hotPercent * columns / 100;
    // The guards skip empty stretches, such as a cold zone of no columns, where last is first - 1.
    const auto fill = [&](int first, int last, uint32_t colour, int top, int bottom) {
        if (last >= first)
            FillRectInclusive(painter, first, top, last, bottom, TranslateColor(colour));
    };
    const auto shade = [&](int first, int last, uint32_t colour, int top, int bottom) {
        if (last >= first)
            ShadeBand(painter, Band(first, top, last, bottom), White, colour);
    };

    if (m_gradientStyle == pbrGradientStyleNone || m_gradientStyle == pbrGradientStyleHorizontal) {
        const int top = inner.top();
        const int bottom = inner.bottom();
        const bool flat = m_gradientStyle == pbrGradientStyleNone;
        fill(left, left + std::min(filled, cold) - 1, m_fillColor, top, bottom);
        // ShadeColumns gets the columns of the whole zone as its step count, so a column's colour
        // depends on its place in the zone and does not shift as the percent grows.
        if (filled > cold) {
            const int last = left + std::min(filled, medium) - 1;
            if (flat)
                fill(left + cold, last, m_mediumColor, top, bottom);
            else
                progressbar::ShadeColumns(painter, left + cold, last, m_fillColor, m_mediumColor,
                                          medium - cold, top, bottom);
        }
        // Between medium and hot the flat style keeps the medium colour; only the horizontal style
        // blends towards hot here.
        if (filled > medium) {
            const int last = left + std::min(filled, hot) - 1;
            if (flat)
                fill(left + medium, last, m_mediumColor, top, bottom);
            else
                progressbar::ShadeColumns(painter, left + medium, last, m_mediumColor, m_hotColor,
                                          hot - medium, top, bottom);
        }
        if (filled > hot)
            fill(left + hot, left + filled - 1, m_hotColor, top, bottom);
        return;
    }
    // An unknown gradient style draws no bar, just border and text.
    if (m_gradientStyle != pbrGradientStyleVertical && m_gradientStyle != pbrGradientStyleBoth)
        return;

    // The round border's inner highlight rows take the shading too.
    const int widen = m_borderStyle == pbrBorderStyleRoundSoft ? 1 : 0;
    const QRect band = Band(left, inner.top() - widen, inner.right(), inner.bottom() + widen);
    shade(left, left + std::min(filled, cold) - 1, m_fillColor, band.top(), band.bottom());
    if (filled > cold)
        DrawShadedZone(painter, band, left + cold, medium - cold,
                       left + std::min(filled, medium) - 1, m_fillColor, m_mediumColor,
                       m_mediumSteps, m_mediumStepsValid);
    if (filled > medium)
        DrawShadedZone(painter, band, left + medium, hot - medium, left + std::min(filled, hot) - 1,
                       m_mediumColor, m_hotColor, m_hotSteps, m_hotStepsValid);
    if (filled > hot)
        shade(left + hot, left + filled - 1, m_hotColor, band.top(), band.bottom());
}

// Shades one zone as vertical slices, each fading from white at its edges to its own step colour
// in the middle. The table is built for the full zone and reused until Invalidate. After a draw
// m_sliceWidth holds the value of the last zone shaded.
void ProgressBar::DrawShadedZone(QPainter &painter, const QRect &band, int zoneStart,
                                 int zoneColumns, int drawEnd, uint32_t from, uint32_t to,
                                 StepTable &steps, bool &valid)
{
    const progressbar::SliceLayout layout = progressbar::SlicesFor(zoneColumns);
    const int stepCount = std::min(layout.steps, MaxSteps);
    m_sliceWidth = qint16(layout.sliceWidth);
    if (!valid) {
        progressbar::BuildColorSteps(stepCount, from, to, steps.data());
        valid = true;
    }
    for (int slice = 0; slice < stepCount; ++slice) {
        const int first = zoneStart + slice * layout.sliceWidth;
        if (first > drawEnd)
            break;
        // The last slice is cut where the filling ends, so the bar's length stays exact to the
        // column.
        const int last = std::min(first + layout.sliceWidth - 1, drawEnd);
        ShadeBand(painter, Band(first, band.top(), last, band.bottom()), White,
                  steps[size_t(slice)]);
    }
}

} // namespace zemstatus
