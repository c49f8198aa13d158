/*
 * Keeps the rendered text in an image and paints that image, plus an optional frame, whenever the
 * widget is repainted. Setters store a value and announce it; those that affect the text then ask
 * for a new render, which happens only while loading is finished and redraw is on. The renderer
 * works in twips and draws through a short-lived Surface that converts to pixels and writes into
 * the image. Mouse positions go the other way, from pixels to twips, to be tested against the hot
 * areas kept by the renderer.
 */
#include "controls/label/Label.h"

#include "controls/label/LabelSurface.h"
#include "platform/basic/Basic.h"
#include "platform/com/PropertyBag.h"
#include "platform/win/Gdi.h"
#include "platform/win/SysColors.h"
#include "platform/win/Twips.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QStandardPaths>
#include <QSvgRenderer>

#include <cmath>
#include <functional>

namespace zemlabel {

namespace {

// The set high bit marks a system colour index rather than an RGB value, so these must pass
// through TranslateColor before they are painted.
constexpr uint32_t DefaultBackColor = 0x8000000Fu;
constexpr uint32_t DefaultForeColor = 0x80000008u;
constexpr uint32_t ShadowColor = 0x80000010u;
constexpr uint32_t HighlightColor = 0x80000014u;
constexpr int BuiltInSize = 16; // pixels
constexpr QLatin1StringView BuiltInIcon{"icons/breeze/status/16/dialog-information.svg"};

// The result is used as a divisor, so it is never below 1: 14.6 gives 15, while 0.3 rounds to 0
// and is raised to 1.
int WholeTwipsPerPixel(double factor)
{
    return std::max(1, static_cast<int>(std::lround(factor)));
}

// Drawn for the screen's device pixel ratio.
QPixmap BuiltInPicture(qreal ratio)
{
    // The standard data directories come first; the fixed path is tried only when they have no
    // such icon.
    QString path = QStandardPaths::locate(QStandardPaths::GenericDataLocation, BuiltInIcon);
    if (path.isEmpty() && QFileInfo::exists(QStringLiteral("/usr/share/") + BuiltInIcon))
        path = QStringLiteral("/usr/share/") + BuiltInIcon;
    // A ratio of 1.5 gives an image of 24 pixels, which still measures 16 in widget coordinates
    // once the ratio is set on the pixmap below.
    const int pixels = qRound(BuiltInSize * std::max<qreal>(1.0, ratio));
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels. If the icon cannot be loaded, this fill is what
    // remains, and the caller gets a transparent picture of the normal size.
    image.fill(Qt::transparent);
    QSvgRenderer renderer(path);
    if (renderer.isValid()) {
        QPainter painter(&image);
        renderer.render(&painter, QRectF(0, 0, pixels, pixels));
    }
    QPixmap picture = QPixmap::fromImage(image);
    picture.setDevicePixelRatio(std::max<qreal>(1.0, ratio));
    return picture;
}

} // namespace

// Draws on the label's picture; twips in, pixels on the picture.
class Label::Surface final : public LabelSurface
{
public:
    // Holds a reference to the label and copies the scale factors, so it is created on the stack
    // for one drawing job and not kept.
    explicit Surface(Label &label)
        : m_label(label)
        , m_tppX(label.m_renderer.TwipsPerPixelX())
        , m_tppY(label.m_renderer.TwipsPerPixelY())
    {}

    qint32 Width() const override { return m_label.width() * m_tppX; }
    qint32 Height() const override { return m_label.height() * m_tppY; }
    qint32 OuterHeight() const override { return m_label.height() * m_tppY; }
    // Rounds up so that the last line is not cut off: 200 twips at 15 per pixel give (200 + 14) /
    // 15 = 14 pixels, where plain division would give 13.
    void SetOuterHeight(qint32 height) override
    {
        // With the flag down, a setter called while the resize is under way cannot start a second
        // render inside the running one.
        m_label.m_loaded = false;
        m_label.resize(m_label.width(), (height + m_tppY - 1) / m_tppY);
        m_label.ResizePicture(); // a hidden widget gets its resize event only later
        m_label.m_loaded = true;
    }

    void Clear(uint32_t backColor) override
    {
        // The image must have the widget's current size before the fill, or later drawing would
        // land on an image of the old size.
        m_label.ResizePicture();
        m_label.m_picture.fill(m_label.m_backStyle == basTransparent
                                   ? QColor(Qt::transparent)
                                   : platform::win::TranslateColor(backColor));
    }
    // Measures against the picture itself, so the widths match the text that DrawText later puts
    // there.
    qint32 TextWidth(const QString &text, const QFont &font) const override
    {
        return QFontMetrics(font, &m_label.m_picture).horizontalAdvance(text) * m_tppX;
    }
    qint32 LineHeight(const QFont &font) const override
    {
        return QFontMetrics(font, &m_label.m_picture).height() * m_tppY;
    }
    void DrawText(qint32 x, qint32 y, const QString &text, const QFont &font,
                  uint32_t colour) override
    {
        Paint([&](QPainter &painter) {
            painter.setFont(font);
            painter.setPen(platform::win::TranslateColor(colour));
            // The caller gives the top of the line but QPainter expects the baseline, hence the
            // added ascent.
            painter.drawText(ToX(x), ToY(y) + QFontMetrics(font, &m_label.m_picture).ascent(),
                             text);
        });
    }
    void DrawLine(qint32 x1, qint32 y1, qint32 x2, qint32 y2, uint32_t colour) override
    {
        Paint([&](QPainter &painter) {
            platform::win::DrawLine(painter, ToX(x1), ToY(y1), ToX(x2), ToY(y2),
                                    platform::win::TranslateColor(colour));
        });
    }
    void FillRect(qint32 x1, qint32 y1, qint32 x2, qint32 y2, uint32_t colour) override
    {
        Paint([&](QPainter &painter) {
            platform::win::FillRectInclusive(painter, ToX(x1), ToY(y1), ToX(x2), ToY(y2),
                                             platform::win::TranslateColor(colour));
        });
    }
    void DrawPicture(qint32 x, qint32 y, const QPixmap &picture) override
    {
        Paint([&](QPainter &painter) { painter.drawPixmap(ToX(x), ToY(y), picture); });
    }

private:
    // Division drops the fraction, so 44 twips at 15 per pixel fall in pixel 2, and a whole pixel
    // count converted to twips comes back unchanged.
    int ToX(qint32 twips) const { return static_cast<int>(twips / m_tppX); }
    int ToY(qint32 twips) const { return static_cast<int>(twips / m_tppY); }
    // All drawing goes through here, so each change to the picture also schedules a repaint of the
    // widget.
    void Paint(const std::function<void(QPainter &)> &draw)
    {
        {
            // The inner block ends the painter before update() and before anything else opens a
            // painter on the same image.
            QPainter painter(&m_label.m_picture);
            draw(painter);
        }
        m_label.update();
    }

    Label &m_label;
    int m_tppX;
    int m_tppY;
};

Label::Label(QWidget *parent)
    : QWidget(parent)
    , m_renderer(WholeTwipsPerPixel(platform::win::TwipsPerPixelX()),
                 WholeTwipsPerPixel(platform::win::TwipsPerPixelY()))
{
    // Three pixels is also the fallback in ReadProperties and the default in WriteProperties;
    // change them together.
    m_renderer.lineSpace = m_renderer.PixelsToTwipsY(3);
    m_renderer.baseFont = QWidget::font();
    m_renderer.builtInPicture = BuiltInPicture(devicePixelRatioF());
    // Without tracking, move events arrive only while a button is held, and the cursor would not
    // change over a hot area.
    setMouseTracking(true);
    // The picture may have transparent parts, so Qt has to paint what lies behind the widget
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

Label::~Label() = default;

// Only paintEvent uses this value, so a repaint is enough and the text need not be laid out again.
void Label::SetAppearance(int appearance)
{
    m_appearance = appearance;
    update();
    emit PropertyChanged(QStringLiteral("Appearance"));
}

void Label::SetBackStyle(int backStyle)
{
    m_backStyle = backStyle;
    update();
    emit PropertyChanged(QStringLiteral("BackStyle"));
}

void Label::SetBorderStyle(int borderStyle)
{
    m_borderStyle = borderStyle;
    update();
    emit PropertyChanged(QStringLiteral("BorderStyle"));
}

void Label::SetAutoHeight(bool autoHeight)
{
    m_renderer.autoHeight = autoHeight;
    emit PropertyChanged(QStringLiteral("AutoHeight"));
    RenderIfLoaded();
}

// The signal goes out before the render, so a directly connected slot reads the new text while the
// height and hot areas are still those of the last render.
void Label::SetText(const QString &text)
{
    m_renderer.text = text;
    emit PropertyChanged(QStringLiteral("Text"));
    RenderIfLoaded();
}

void Label::SetBackColor(uint32_t colour)
{
    m_renderer.backColor = colour;
    emit PropertyChanged(QStringLiteral("BackColor"));
    RenderIfLoaded();
}

void Label::SetForeColor(uint32_t colour)
{
    m_renderer.foreColor = colour;
    emit PropertyChanged(QStringLiteral("ForeColor"));
    RenderIfLoaded();
}

void Label::SetFont(const QFont &font)
{
    m_renderer.baseFont = font;
    // pointSizeF() is -1 for a font sized in pixels, which becomes 0 here. Halves go to the even
    // number: 10.5 gives 10 and 11.5 gives 12.
    m_renderer.baseFontSize = static_cast<qint32>(
        platform::basic::RoundHalfEven(std::max(0.0, font.pointSizeF())));
    emit PropertyChanged(QStringLiteral("Font"));
    RenderIfLoaded();
}

void Label::SetLineSpace(qint32 lineSpace)
{
    m_renderer.lineSpace = lineSpace;
    emit PropertyChanged(QStringLiteral("LineSpace"));
    RenderIfLoaded();
}

// Renders at once, even while loading or with redraw off, unlike the setters.
void Label::Refresh()
{
    RenderText();
}

void Label::RenderIfLoaded()
{
    if (m_loaded && m_redraw)
        RenderText();
}

void Label::RenderText()
{
    // The render may build a different list of hot areas, so an index remembered from a press
    // would no longer be reliable.
    m_pressed = false;
    m_pressedIndex = -1;
    Surface surface(*this);
    m_renderer.Render(surface);
    update();
}

namespace {
constexpr QLatin1StringView KeyAppearance{"Appearance"};
constexpr QLatin1StringView KeyBorderStyle{"BorderStyle"};
constexpr QLatin1StringView KeyAutoHeight{"AutoHeight"};
constexpr QLatin1StringView KeyText{"Text"};
constexpr QLatin1StringView KeyBackColor{"BackColor"};
constexpr QLatin1StringView KeyForeColor{"ForeColor"};
constexpr QLatin1StringView KeyFont{"Font"};
constexpr QLatin1StringView KeyLineSpace{"LineSpace"};
constexpr QLatin1StringView KeyBackStyle{"BackStyle"};

// Catches per entry, so one bad property does not stop the others from being read. Exceptions not
// derived from std::exception still pass through.
template <typename Apply> void ReadEntry(Apply apply)
{
    try {
        apply();
    } catch (const std::exception &) {
        // an entry that cannot be applied keeps its value on creation
    }
}
} // namespace

void Label::ReadProperties(const platform::com::PropertyBag &bag)
{
    // Keeps the setters below from rendering once per property. No render follows at the end
    // either; the text is drawn at the next Refresh or setter that renders.
    m_loaded = false;
    const auto number = [&bag](QLatin1StringView key, qint64 fallback, auto apply) {
        bool ok = false;
        // Read as 64 bits because a system colour such as 0x8000000F is 2147483663, beyond a
        // signed 32-bit integer. A value that is not a number skips the setter, so no signal is
        // sent for it.
        const qint64 value = bag.ReadProperty(key, fallback).toLongLong(&ok);
        if (ok)
            ReadEntry([&] { apply(value); });
    };
    number(KeyAppearance, apr3D, [this](qint64 v) { SetAppearance(int(v)); });
    number(KeyBorderStyle, brdNone, [this](qint64 v) { SetBorderStyle(int(v)); });
    ReadEntry([&] { SetAutoHeight(bag.ReadProperty(KeyAutoHeight, true).toBool()); });
    ReadEntry([&] { SetText(bag.ReadProperty(KeyText, QString()).toString()); });
    number(KeyBackColor, DefaultBackColor, [this](qint64 v) { SetBackColor(uint32_t(v)); });
    number(KeyForeColor, DefaultForeColor, [this](qint64 v) { SetForeColor(uint32_t(v)); });
    const QVariant font = bag.ReadProperty(KeyFont);
    // Without a usable font entry the current font stays.
    if (font.canConvert<QFont>())
        ReadEntry([&] { SetFont(font.value<QFont>()); });
    number(KeyLineSpace, m_renderer.PixelsToTwipsY(3), [this](qint64 v) { SetLineSpace(qint32(v)); });
    number(KeyBackStyle, basOpaque, [this](qint64 v) { SetBackStyle(int(v)); });
    m_loaded = true;
}

// The defaults repeat the fallbacks in ReadProperties and must stay equal to them, so that an
// entry left out as default reads back as the same value. The font has no default.
void Label::WriteProperties(platform::com::PropertyBag &bag) const
{
    bag.WriteProperty(KeyAppearance, m_appearance, int(apr3D));
    bag.WriteProperty(KeyBorderStyle, m_borderStyle, int(brdNone));
    bag.WriteProperty(KeyAutoHeight, AutoHeight(), true);
    bag.WriteProperty(KeyText, Text(), QString());
    bag.WriteProperty(KeyBackColor, qint64(BackColor()), qint64(DefaultBackColor));
    bag.WriteProperty(KeyForeColor, qint64(ForeColor()), qint64(DefaultForeColor));
    bag.WriteProperty(KeyFont, QVariant::fromValue(Font()));
    bag.WriteProperty(KeyLineSpace, LineSpace(), m_renderer.PixelsToTwipsY(3));
    bag.WriteProperty(KeyBackStyle, m_backStyle, int(basOpaque));
}

qint32 Label::LeftTwips() const
{
    return x() * m_renderer.TwipsPerPixelX();
}

qint32 Label::TopTwips() const
{
    return y() * m_renderer.TwipsPerPixelY();
}

qint32 Label::WidthTwips() const
{
    return width() * m_renderer.TwipsPerPixelX();
}

qint32 Label::HeightTwips() const
{
    return height() * m_renderer.TwipsPerPixelY();
}

// Takes no height and keeps the present one. Positions lose their fraction, so 1000 twips at 15
// per pixel become 66 pixels, and a negative width becomes 0.
void Label::MoveTwips(qint32 left, qint32 top, qint32 width)
{
    const int tppX = m_renderer.TwipsPerPixelX();
    setGeometry(left / tppX, top / m_renderer.TwipsPerPixelY(), std::max(0, width / tppX),
                height());
}

void Label::ResizePicture()
{
    // The picture has the screen's pixels; the renderer draws in the widget's coordinates.
    const qreal ratio = devicePixelRatioF();
    // At least one pixel each way, so that an empty widget still has a valid image to paint on. A
    // width of 101 at ratio 1.5 gives 152 device pixels.
    const QSize size = (QSizeF(std::max(1, width()), std::max(1, height())) * ratio).toSize();
    if (m_picture.size() == size && m_picture.devicePixelRatio() == ratio)
        return;
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(ratio);
    picture.fill(m_backStyle == basTransparent ? QColor(Qt::transparent)
                                               : platform::win::TranslateColor(BackColor()));
    if (!m_picture.isNull()) {
        // Carries the old content over at the top left, so the text stays visible until the next
        // render; any newly gained area shows the background filled in above.
        QPainter painter(&picture);
        painter.drawImage(0, 0, m_picture);
    }
    m_picture = picture;
}

void Label::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!m_picture.isNull())
        painter.drawImage(0, 0, m_picture);
    // The frame is drawn over the picture at paint time and is never part of it, so changing it
    // needs no new render.
    if (m_borderStyle != brdFixedSingle)
        return;
    if (m_appearance == apr3D)
        platform::win::DrawEdge(painter, rect(), platform::win::EDGE_SUNKEN, platform::win::BF_RECT);
    else
        platform::win::FrameRectInclusive(painter, 0, 0, width() - 1, height() - 1,
                                          platform::win::GetSysColor(platform::win::COLOR_WINDOWFRAME));
}

void Label::resizeEvent(QResizeEvent *)
{
    ResizePicture(); // keeps the picture; the text is laid out again only on request
}

// Draws the four edges into the stored picture, so they stay until drawn over. Swapping the light
// and dark colours makes the button look sunken.
void Label::DrawButtonFace(const LabelHotArea &area, bool pressed)
{
    Surface surface(*this);
    const qint32 px = m_renderer.TwipsPerPixelX();
    const qint32 py = m_renderer.TwipsPerPixelY();
    const uint32_t topLeft = pressed ? ShadowColor : HighlightColor;
    const uint32_t bottomRight = pressed ? HighlightColor : ShadowColor;
    surface.DrawLine(area.left, area.top, area.right, area.top, topLeft);
    surface.DrawLine(area.left, area.top, area.left, area.bottom + py, topLeft);
    surface.DrawLine(area.right, area.top, area.right, area.bottom + py, bottomRight);
    // The lower edge lies one pixel below the area: at 15 twips per pixel a bottom of 300 is drawn
    // at 315, pixel 21. It also runs one pixel past the right edge.
    surface.DrawLine(area.left, area.bottom + py, area.right + px, area.bottom + py, bottomRight);
}

void Label::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    const int index = m_renderer.HitTest(at.x() * m_renderer.TwipsPerPixelX(),
                                         at.y() * m_renderer.TwipsPerPixelY());
    if (index < 0)
        return;
    // A copy, because a slot connected to the signals below may render again and replace the list
    // while the name is still in use.
    const LabelHotArea area = m_renderer.HotAreas().at(index);
    if (area.kind == hotButton) {
        DrawButtonFace(area, true);
        // Stored before the signal goes out, so if a slot triggers a render, RenderText clears the
        // press and the later release draws nothing.
        m_pressed = true;
        m_pressedIndex = index;
        emit ButtonClick(area.name, index);
    } else {
        emit LinkClick(area.name, index);
    }
}

void Label::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    if (m_renderer.HitTest(at.x() * m_renderer.TwipsPerPixelX(),
                           at.y() * m_renderer.TwipsPerPixelY())
        >= 0)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void Label::mouseReleaseEvent(QMouseEvent *)
{
    // Also the way out after a link click, which sets no pressed state.
    if (!m_pressed)
        return;
    m_pressed = false;
    // Raises the button again wherever the pointer is by now; the range check keeps an outdated
    // index from reading past the list.
    if (m_pressedIndex >= 0 && m_pressedIndex < m_renderer.HotAreas().size())
        DrawButtonFace(m_renderer.HotAreas().at(m_pressedIndex), false);
    m_pressedIndex = -1;
}

} // namespace zemlabel
