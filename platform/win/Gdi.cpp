/*
 * Paints lines, frames, edges, disabled pictures and single-line text through a QPainter with the
 * pixel rules of the Windows GDI, and picks a font for a face name. Horizontal and vertical
 * strokes are filled as rectangles by FillSpan, so pen width and caps have no influence on them.
 * DrawEdge builds a border from up to two DrawRing passes, the inner one moved in from the outer.
 * DrawText shortens, measures and paints with the painter's current font, so the caller must set
 * that font first.
 */
#include "platform/win/Gdi.h"

#include "platform/win/SysColors.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPaintDevice>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace platform::win {

namespace {

constexpr QLatin1StringView Ellipsis{"..."};

// Both ends are painted, as a QRect made from two points includes both: x1 = 3 and x2 = 5 cover
// three columns. The ends may come in either order; without the swap, reversed ones would make an
// invalid rectangle.
void FillSpan(QPainter &painter, int x1, int y1, int x2, int y2, const QColor &colour)
{
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    painter.fillRect(QRect(QPoint(x1, y1), QPoint(x2, y2)), colour);
}

// One ring of an edge: top and left in one colour, bottom and right in the other; the
// bottom-left and top-right corner pixels belong to the bottom and right sides.
void DrawRing(QPainter &painter, const QRect &ring, const QColor &topLeft,
              const QColor &bottomRight, uint32_t flags)
{
    const int left = ring.left();
    const int top = ring.top();
    const int right = ring.left() + ring.width() - 1;
    const int bottom = ring.top() + ring.height() - 1;
    // A rectangle of width 0 has right = left - 1. Without this return, FillSpan would swap the
    // crossed ends and paint pixels for it.
    if (right < left || bottom < top)
        return;
    if (flags & BF_LEFT)
        FillSpan(painter, left, top, left, bottom - 1, topLeft);
    if (flags & BF_TOP)
        FillSpan(painter, left, top, right - 1, top, topLeft);
    if (flags & BF_RIGHT)
        FillSpan(painter, right, top, right, bottom, bottomRight);
    if (flags & BF_BOTTOM)
        FillSpan(painter, left, bottom, right, bottom, bottomRight);
}

// Removes each prefix & and keeps the character after it, whatever it is: "&File" becomes "File"
// and "A && B" becomes "A & B". A single & at the very end is dropped.
QString StripPrefix(const QString &text)
{
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&') {
            if (i + 1 >= text.size())
                break;
            ++i;
        }
        shown += text[i];
    }
    return shown;
}

// Tries the spaces from right to left until the text before one fits together with the dots: "Open
// the file" is tried as "Open the...", then as "Open...".
QString WordElided(const QString &text, const QFontMetrics &metrics, int width)
{
    qsizetype end = text.size();
    while (true) {
        end = text.lastIndexOf(u' ', end - 1);
        // Ends at -1 (no space left) or 0 (only a leading space). Going on from 0 would search
        // from -1, which Qt takes as the last character, and the loop would start over.
        if (end <= 0)
            break;
        const QString candidate = text.left(end).trimmed() + Ellipsis;
        if (metrics.horizontalAdvance(candidate) <= width)
            return candidate;
    }
    // Even the first word is too wide: cut inside it.
    QString cut = text;
    while (!cut.isEmpty() && metrics.horizontalAdvance(cut + Ellipsis) > width)
        cut.chop(1);
    return cut + Ellipsis;
}

QString CharElided(const QString &text, const QFontMetrics &metrics, int width)
{
    QString cut = text;
    // Measures again after each dropped character. If no character fits, the bare dots are
    // returned, even when they are wider than the width.
    while (!cut.isEmpty() && metrics.horizontalAdvance(cut + Ellipsis) > width)
        cut.chop(1);
    return cut + Ellipsis;
}

QImage ShapeIn(const QImage &image, const QColor &colour)
{
    // ARGB32 gives one QRgb per pixel with colours not multiplied by alpha, which the pointer
    // casts and the brightness test below rely on.
    QImage source = image.convertToFormat(QImage::Format_ARGB32);
    QImage shape(source.size(), QImage::Format_ARGB32);
    shape.fill(Qt::transparent);
    const QRgb ink = colour.rgb() | 0xFF000000u;
    for (int y = 0; y < source.height(); ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(source.constScanLine(y));
        auto *out = reinterpret_cast<QRgb *>(shape.scanLine(y));
        for (int x = 0; x < source.width(); ++x) {
            const QRgb pixel = in[x];
            // The weights add up to 32, so the result stays within 0 to 255. Grey 192 gives 192
            // and is inked; white gives 255 and stays transparent, as does a pixel with alpha
            // below 128.
            const int light = (qRed(pixel) * 11 + qGreen(pixel) * 16 + qBlue(pixel) * 5) / 32;
            if (qAlpha(pixel) >= 128 && light < 224)
                out[x] = ink;
        }
    }
    return shape;
}

} // namespace

// The end point is left out, as with LineTo in GDI: from x = 2 to 5 the pixels 2, 3 and 4 are
// painted, from 5 to 2 the pixels 5, 4 and 3. A line of no length paints nothing.
void DrawLine(QPainter &painter, int x1, int y1, int x2, int y2, const QColor &colour)
{
    if (x1 == x2 && y1 == y2)
        return;
    if (y1 == y2) {
        FillSpan(painter, x1, y1, x2 > x1 ? x2 - 1 : x2 + 1, y1, colour);
        return;
    }
    if (x1 == x2) {
        FillSpan(painter, x1, y1, x1, y2 > y1 ? y2 - 1 : y2 + 1, colour);
        return;
    }
    // Bresenham's algorithm for slanted lines. From (0,0) to (3,1), dx = 3, dy = -1 and error
    // starts at 2; the loop paints (0,0), (1,0) and (2,1) and stops on reaching (3,1).
    const int dx = std::abs(x2 - x1);
    const int dy = -std::abs(y2 - y1);
    const int stepX = x1 < x2 ? 1 : -1;
    const int stepY = y1 < y2 ? 1 : -1;
    int error = dx + dy;
    int x = x1;
    int y = y1;
    while (x != x2 || y != y2) {
        painter.fillRect(x, y, 1, 1, colour);
        // Taken once per pixel, because both tests must see the error from before either step; a
        // diagonal move passes both.
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += stepX;
        }
        if (twice <= dx) {
            error += dx;
            y += stepY;
        }
    }
}

void FillRectInclusive(QPainter &painter, int x1, int y1, int x2, int y2, const QColor &colour)
{
    FillSpan(painter, x1, y1, x2, y2, colour);
}

// The second corner belongs to the frame: from (0,0) to (9,9) it is ten pixels wide and high.
void FrameRectInclusive(QPainter &painter, int x1, int y1, int x2, int y2, const QColor &colour)
{
    FillSpan(painter, x1, y1, x2, y1, colour);
    FillSpan(painter, x1, y2, x2, y2, colour);
    FillSpan(painter, x1, y1, x1, y2, colour);
    FillSpan(painter, x2, y1, x2, y2, colour);
}

void SetPixel(QPainter &painter, int x, int y, const QColor &colour)
{
    painter.fillRect(x, y, 1, 1, colour);
}

void DrawEdge(QPainter &painter, const QRect &rect, uint32_t edge, uint32_t flags)
{
    // BF_SOFT exchanges the top and left colours of the outer and inner rings; the bottom and
    // right colours stay the same.
    const bool soft = flags & BF_SOFT;
    QRect ring = rect;
    if (edge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER)) {
        if (edge & BDR_RAISEDOUTER)
            DrawRing(painter, ring, GetSysColor(soft ? COLOR_BTNHIGHLIGHT : COLOR_3DLIGHT),
                     GetSysColor(COLOR_3DDKSHADOW), flags);
        else
            DrawRing(painter, ring, GetSysColor(soft ? COLOR_3DDKSHADOW : COLOR_BTNSHADOW),
                     GetSysColor(COLOR_BTNHIGHLIGHT), flags);
        // Only the sides just drawn move in. With BF_LEFT and BF_TOP alone, a ring over 0 to 9
        // becomes 1 to 9 both ways, and the inner ring still reaches the right and bottom borders.
        ring.adjust(flags & BF_LEFT ? 1 : 0, flags & BF_TOP ? 1 : 0,
                    flags & BF_RIGHT ? -1 : 0, flags & BF_BOTTOM ? -1 : 0);
    }
    if (edge & BDR_RAISEDINNER)
        DrawRing(painter, ring, GetSysColor(soft ? COLOR_3DLIGHT : COLOR_BTNHIGHLIGHT),
                 GetSysColor(COLOR_BTNSHADOW), flags);
    else if (edge & BDR_SUNKENINNER)
        DrawRing(painter, ring, GetSysColor(soft ? COLOR_BTNSHADOW : COLOR_3DDKSHADOW),
                 GetSysColor(COLOR_3DLIGHT), flags);
}

void DrawDisabledImage(QPainter &painter, int x, int y, const QImage &image)
{
    if (image.isNull())
        return;
    // The light copy goes first, one pixel down and right, so that the shadow copy covers it where
    // they overlap and only a light rim remains, which looks engraved.
    painter.drawImage(x + 1, y + 1, ShapeIn(image, GetSysColor(COLOR_3DHIGHLIGHT)));
    painter.drawImage(x, y, ShapeIn(image, GetSysColor(COLOR_BTNSHADOW)));
}

QString DisplayText(const QString &text, uint32_t format)
{
    return format & DT_NOPREFIX ? text : StripPrefix(text);
}

// Returns the line height whether it paints or not. With DT_CALCRECT it paints nothing and resizes
// rect from its top left corner; the text is shortened before that, so with an ellipsis flag the
// incoming width still counts.
int DrawText(QPainter &painter, const QString &text, QRect &rect, uint32_t format,
             const QColor &colour)
{
    const QFontMetrics metrics(painter.font());
    QString shown = DisplayText(text, format);
    bool elided = false;
    if ((format & (DT_WORD_ELLIPSIS | DT_END_ELLIPSIS))
        && metrics.horizontalAdvance(shown) > rect.width()) {
        shown = format & DT_WORD_ELLIPSIS ? WordElided(shown, metrics, rect.width())
                                          : CharElided(shown, metrics, rect.width());
        elided = true;
    }
    if (format & DT_CALCRECT) {
        rect.setWidth(metrics.horizontalAdvance(shown));
        rect.setHeight(metrics.height());
        return metrics.height();
    }
    int alignment = Qt::TextSingleLine;
    // If both flags of a pair are set, DT_CENTER wins over DT_RIGHT and DT_VCENTER over DT_BOTTOM.
    alignment |= format & DT_CENTER  ? Qt::AlignHCenter
                 : format & DT_RIGHT ? Qt::AlignRight
                                     : Qt::AlignLeft;
    alignment |= format & DT_VCENTER  ? Qt::AlignVCenter
                 : format & DT_BOTTOM ? Qt::AlignBottom
                                      : Qt::AlignTop;
    // Qt gets the raw text when it is to underline the mnemonic, since it needs the & to find the
    // letter. A shortened text has already lost its prefixes, so it is painted as it stands; a
    // remaining & from "&&" must not be read as a prefix again.
    const bool mnemonic = !(format & DT_NOPREFIX) && !elided;
    if (mnemonic)
        alignment |= Qt::TextShowMnemonic;
    painter.save();
    painter.setPen(colour);
    // Intersecting keeps a clip the caller has set; restore() then brings back that clip and the
    // pen.
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.drawText(rect, alignment, mnemonic ? text : shown);
    painter.restore();
    return metrics.height();
}

void SetDrawMode(QPainter &painter, int drawMode)
{
    // The raster operation is used on a QImage only; other devices, and other draw modes, get
    // normal painting. It works on bits, source OR NOT destination: 0x10 over 0xF0 gives 0x1F.
    const bool onImage = painter.device() && painter.device()->devType() == QInternal::Image;
    painter.setCompositionMode(drawMode == vbMergePenNot && onImage
                                   ? QPainter::RasterOp_SourceOrNotDestination
                                   : QPainter::CompositionMode_SourceOver);
}

QFont FaceFont(const QString &face, double pointSize, int weight)
{
    static const QStringList fixedFaces = {QStringLiteral("Courier New"), QStringLiteral("Courier"),
                                           QStringLiteral("Lucida Console"),
                                           QStringLiteral("Consolas"), QStringLiteral("Fixedsys")};
    // The requested name decides this, not the font found, so a missing "Consolas" is still
    // replaced by a fixed-width family where there is one.
    const bool fixed = fixedFaces.contains(face, Qt::CaseInsensitive);
    QFont font(face);
    if (!QFontDatabase::hasFamily(face)) {
        // The family the desktop's alias stands for, so that the font says what it draws.
        const QFont desktop = QFontDatabase::systemFont(fixed ? QFontDatabase::FixedFont
                                                              : QFontDatabase::GeneralFont);
        const QFontInfo desktopInfo(desktop);
        QString family = desktopInfo.family();
        // A desktop whose monospace alias names a dual-width font: the first font that keeps
        // every character at one width, so that columns stay in line.
        if (fixed && !desktopInfo.fixedPitch()) {
            const QStringList families = QFontDatabase::families();
            const auto found = std::find_if(families.begin(), families.end(),
                                            [](const QString &name) {
                                                return QFontDatabase::isFixedPitch(name);
                                            });
            // With no fixed-width family installed, the desktop's own choice stays.
            if (found != families.end())
                family = *found;
        }
        font = QFont(family);
    }
    if (fixed) {
        font.setStyleHint(QFont::TypeWriter);
        font.setFixedPitch(true);
    }
    // A size of zero or less keeps the font's default size, as setPointSizeF takes only values
    // above zero.
    if (pointSize > 0)
        font.setPointSizeF(pointSize);
    font.setWeight(QFont::Weight(weight));
    return font;
}

} // namespace platform::win
