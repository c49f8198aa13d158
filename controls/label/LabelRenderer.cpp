/*
 * Walks the tokens of a text once and draws each at a pen position as it goes, with no measuring
 * pass first. Render runs the loop over LabelMarkup, whose tag arguments arrive in m_tags; tags
 * change the font, the colour or the pen, while DrawWord, DrawPicture, Separator and ButtonEdge
 * draw at the pen and move it on. They all rely on m_surface, which is set only while Render runs.
 * NewLine and GrowToFit raise the surface's height as the text needs it. Links and buttons leave
 * hot areas behind, which HitTest searches afterwards in the same twips.
 */
#include "controls/label/LabelRenderer.h"

#include "controls/label/LabelSurface.h"
#include "platform/com/AutomationError.h"
#include "platform/controls/ImageList.h"

#include <algorithm>
#include <limits>

namespace zemlabel {

namespace {

constexpr uint32_t ShadowColor = 0x80000010u;    // system colour 16
constexpr uint32_t HighlightColor = 0x80000014u; // system colour 20
constexpr uint32_t LinkColor = 0xFF0000u;        // pure blue
constexpr int MinFontSize = 1;
constexpr int MaxFontSize = 1000; // points; a larger tag number is clamped

// Callers form their result in 64 bits and cut it back here, so a huge tag number stops at the
// limit instead of overflowing: 200000000 pixels at 15 twips would be 3000000000 and become
// 2147483647.
qint32 Clamp32(qint64 value)
{
    return static_cast<qint32>(std::clamp<qint64>(value, std::numeric_limits<qint32>::min(),
                                                  std::numeric_limits<qint32>::max()));
}

} // namespace

// At least one twip per pixel, since a factor of 0 would turn every distance into 0.
LabelRenderer::LabelRenderer(int twipsPerPixelX, int twipsPerPixelY)
    : m_tppX(std::max(1, twipsPerPixelX))
    , m_tppY(std::max(1, twipsPerPixelY))
{}

qint32 LabelRenderer::PixelsToTwipsX(qint64 pixels) const
{
    return Clamp32(pixels * m_tppX);
}

qint32 LabelRenderer::PixelsToTwipsY(qint64 pixels) const
{
    return Clamp32(pixels * m_tppY);
}

void LabelRenderer::SetPen(qint64 x, qint64 y)
{
    m_x = Clamp32(x);
    m_y = Clamp32(y);
}

void LabelRenderer::Render(LabelSurface &surface)
{
    m_surface = &surface;
    surface.Clear(backColor);
    m_x = 0;
    m_y = 0;
    // The areas of an earlier text never answer for this one, not even for an empty text.
    m_hotAreas.clear();
    if (text.isEmpty()) {
        m_surface = nullptr;
        return;
    }
    m_tags = LabelTagState();
    m_font = baseFont;
    m_penColor = foreColor;
    // The first line starts one line spacing below the top edge.
    m_y = lineSpace;
    m_lines = 1;
    m_indent = 0;
    m_maxLineWidth = 0;
    // The line height of the base font, kept for the whole rendering: boxes and button faces use
    // it and so do not change with "<fs ".
    m_h0 = surface.LineHeight(m_font);

    // Clears m_surface on every way out of the loop, a throw from DrawPicture or CloseHotArea
    // included, so that no pointer to the caller's surface stays behind.
    struct SurfaceReset
    {
        LabelSurface *&surface;
        ~SurfaceReset() { surface = nullptr; }
    } reset{m_surface};

    LabelMarkup markup(text, m_tags);
    QString word;
    for (;;) {
        const LabelTokenKind kind = markup.NextToken(word);
        switch (kind) {
        case tokEnd:
            break;
        case tokWord: {
            // The width includes the blank that ends the word. With 2700 of 3000 twips used, a
            // word of 400 goes to the next line; if NewLine finds no room for one, the rest of the
            // text is left out.
            const qint32 width = surface.TextWidth(word, m_font);
            if (qint64(m_x) + width > surface.Width() && !NewLine())
                return;
            DrawWord(word);
            break;
        }
        case tokBold:
        case tokBoldEnd:
            m_font.setBold(kind == tokBold);
            break;
        case tokItalic:
        case tokItalicEnd:
            m_font.setItalic(kind == tokItalic);
            break;
        case tokUnderline:
        case tokUnderlineEnd:
            m_font.setUnderline(kind == tokUnderline);
            break;
        case tokLink:
            m_font.setUnderline(true);
            m_penColor = LinkColor;
            // Opened without an extent; CloseHotArea sets right and bottom once the end of the
            // link is known.
            m_hotAreas.append({hotLink, m_tags.linkName, m_x, m_y, 0, 0});
            break;
        // Closing tags go back to the base settings, not to those before the opening tag: a colour
        // set ahead of a link is gone after it.
        case tokLinkEnd:
            m_font.setUnderline(false);
            m_penColor = foreColor;
            CloseHotArea(0);
            break;
        case tokLineBreak:
            if (!NewLine())
                return;
            break;
        // A separator gets a line of its own, so text already on this line ends it first.
        case tokSeparator:
            if (m_x > 0 && !NewLine())
                return;
            Separator();
            break;
        case tokForeColor:
            m_penColor = m_tags.tagColor;
            break;
        case tokForeColorEnd:
            m_penColor = foreColor;
            break;
        // Nothing to do here: the tokenizer has switched m_tags.backColorOn, and DrawWord reads
        // it.
        case tokBackColor:
        case tokBackColorEnd:
            break;
        case tokButton:
            // Taken before ButtonEdge moves the pen, so that the left edge belongs to the area. At
            // the closing tag the edge is drawn first, which takes in the right one.
            m_hotAreas.append(
                {hotButton, m_tags.buttonName, m_x, Clamp32(qint64(m_y) - m_tppY), 0, 0});
            ButtonEdge(true);
            break;
        case tokButtonEnd:
            ButtonEdge(false);
            CloseHotArea(2 * m_tppY);
            break;
        case tokXPosition:
            SetPen(PixelsToTwipsX(m_tags.xPosition), m_y);
            break;
        case tokYPosition:
            SetPen(m_x, PixelsToTwipsY(m_tags.yPosition));
            break;
        case tokXMove:
            SetPen(qint64(m_x) + PixelsToTwipsX(m_tags.xMove), m_y);
            break;
        case tokYMove:
            SetPen(m_x, qint64(m_y) + PixelsToTwipsY(m_tags.yMove));
            break;
        case tokImage:
            DrawPicture(m_tags.pictureNumber);
            break;
        case tokFontName:
            m_font.setFamily(m_tags.fontName);
            break;
        case tokFontNameEnd:
            m_font.setFamily(baseFont.family());
            break;
        case tokFontSize:
            // A point size must be above 0, so "<fs 0>" gives 1.
            m_font.setPointSize(std::clamp(m_tags.fontSize, MinFontSize, MaxFontSize));
            break;
        case tokFontSizeEnd:
            if (baseFontSize > 0)
                m_font.setPointSize(std::min(baseFontSize, MaxFontSize));
            else
                m_font.setPointSizeF(baseFont.pointSizeF());
            break;
        case tokIndent:
            // Later lines start here instead of at the left edge, until another "<li>" or the end
            // of the text.
            m_indent = m_x;
            break;
        }
        // Taken after each token, before a later line break can move the pen back. The end token
        // passes here too before the loop is left.
        m_maxLineWidth = std::max(m_maxLineWidth, m_x);
        if (kind == tokEnd)
            return;
    }
}

// Returns false and leaves the pen alone when the height is fixed and the new line would start at
// or below the bottom. From a top of 45, a line height of 240 and a spacing of 45 put the next
// line at 330.
bool LabelRenderer::NewLine()
{
    const qint32 lineHeight = m_surface->LineHeight(m_font);
    const qint64 newTop = qint64(m_y) + lineHeight + lineSpace;
    if (!autoHeight && newTop >= m_surface->Height())
        return false;
    SetPen(m_indent, newTop);
    ++m_lines;
    // Makes room for the whole new line plus one spacing: with a top of 330 and a line height of
    // 240, an outer height of 500 becomes 615.
    if (autoHeight && qint64(m_y) + lineHeight > m_surface->OuterHeight())
        m_surface->SetOuterHeight(Clamp32(qint64(m_y) + lineHeight + lineSpace));
    return true;
}

// The height counts from the pen downwards. The surface is only ever made taller here, and a fixed
// height stays as it is.
void LabelRenderer::GrowToFit(qint64 height)
{
    if (autoHeight && m_y + height > m_surface->OuterHeight())
        m_surface->SetOuterHeight(Clamp32(m_y + height));
}

void LabelRenderer::DrawWord(const QString &word)
{
    const qint32 width = m_surface->TextWidth(word, m_font);
    const qint32 left = m_x;
    const qint32 top = m_y;
    const qint32 px = m_tppY;
    if (m_tags.inButton) {
        GrowToFit(qint64(m_h0) + 2 * px);
        m_surface->DrawText(left, top, word, m_font, m_penColor);
        // Each word draws its own piece of the button's top and bottom edges, at the same heights
        // as ButtonEdge, so that the pieces join into one frame.
        m_surface->DrawLine(left, top - px, left + width, top - px, HighlightColor);
        m_surface->DrawLine(left, top + m_h0 + 2 * px, left + width, top + m_h0 + 2 * px,
                            ShadowColor);
        SetPen(qint64(left) + width, top);
        return;
    }
    if (m_tags.backColorOn) {
        GrowToFit(qint64(m_h0) + px);
        // The box has to be filled before the text is drawn, or it would cover the word.
        m_surface->FillRect(left, top - px, left + width, top + m_h0 + px, m_tags.boxColor);
    }
    GrowToFit(m_h0);
    m_surface->DrawText(left, top, word, m_font, m_penColor);
    SetPen(qint64(left) + width, top);
}

void LabelRenderer::DrawPicture(qint32 number)
{
    QPixmap picture;
    // Number 0 is the built-in picture. Other numbers go to the image list if one is set, and
    // otherwise count ownPictures from 1.
    if (number == 0) {
        picture = builtInPicture;
    } else if (imageList) {
        picture = imageList->Images().Item(number).ExtractIcon(); // throws for a bad number
    } else {
        if (number < 1 || number > ownPictures.size())
            throw platform::com::AutomationError::SubscriptOutOfRange();
        picture = ownPictures.at(number - 1);
    }
    // A picture drawn for a finer screen takes the room of its device-independent size.
    const QSize size = picture.deviceIndependentSize().toSize();
    GrowToFit(PixelsToTwipsY(size.height()));
    m_surface->DrawPicture(m_x, m_y, picture);
    // The pen moves to the right only, so text goes on beside the picture; a width of 32 pixels at
    // 15 twips moves it by 480.
    SetPen(qint64(m_x) + PixelsToTwipsX(size.width()), m_y);
}

void LabelRenderer::Separator()
{
    const qint32 top = m_y;
    const qint32 middle = Clamp32(qint64(m_y) + m_surface->LineHeight(m_font) / 2);
    const qint32 width = m_surface->Width();
    m_surface->DrawLine(0, middle, width, middle, ShadowColor);
    m_surface->DrawLine(0, middle + m_tppY, width, middle + m_tppY, HighlightColor);
    m_y = top;
    // With no line left, the pen goes to the right edge, so that a following word does not land on
    // the separator but asks for a new line again.
    if (!NewLine())
        m_x = width;
}

// Draws one end of a button and moves the pen four pixels on, 60 twips at 15 per pixel; DrawWord
// adds the frame between the two ends. Light lines at the top and left and dark ones at the bottom
// and right make the face look raised.
void LabelRenderer::ButtonEdge(bool start)
{
    const qint32 left = m_x;
    const qint32 top = m_y;
    const qint32 px = m_tppX;
    const qint32 py = m_tppY;
    const qint32 bottom = top + m_h0 + 2 * py;
    if (start) {
        GrowToFit(qint64(m_h0) + 2 * py);
        m_surface->DrawLine(left, top - py, left + 4 * px, top - py, HighlightColor);
        m_surface->DrawLine(left, top - py, left, bottom, HighlightColor);
        m_surface->DrawLine(left, bottom, left + 4 * px, bottom, ShadowColor);
    } else {
        m_surface->DrawLine(left, top - py, left + 4 * px, top - py, HighlightColor);
        m_surface->DrawLine(left + 4 * px, top - py, left + 4 * px, bottom, ShadowColor);
        m_surface->DrawLine(left, bottom, left + 5 * px, bottom, ShadowColor);
    }
    SetPen(qint64(left) + 4 * px, top);
}

// Completes the area appended last. Its height is one line of the font in force at the closing
// tag, plus the extra, counted from the stored top.
void LabelRenderer::CloseHotArea(qint32 bottomExtra)
{
    if (m_hotAreas.isEmpty())
        throw platform::com::AutomationError::SubscriptOutOfRange();
    LabelHotArea &area = m_hotAreas.last();
    area.right = m_x;
    area.bottom = Clamp32(qint64(area.top) + m_surface->LineHeight(m_font) + bottomExtra);
}

// The edges themselves do not count: an area from 0 to 150 is missed at x = 0 and hit at x = 1. An
// area that was never closed keeps right and bottom at 0, so no point with positive coordinates
// hits it.
int LabelRenderer::HitTest(qint32 x, qint32 y) const
{
    for (int index = 0; index < m_hotAreas.size(); ++index) {
        const LabelHotArea &area = m_hotAreas.at(index);
        if (area.left < x && x < area.right && area.top < y && y < area.bottom)
            return index;
    }
    return -1;
}

} // namespace zemlabel
