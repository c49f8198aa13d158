#pragma once

// Drawing with the window system's rules on a QPainter: pen lines that leave out their end
// pixel, fills and frames whose corners are both inclusive, single pixels, the soft 3D edge,
// the disabled (embossed) image, text with the DT_ flags, and the two raster operations the
// displays use. Coordinates are device pixels; the painter's transform is not consulted.
// Nothing here keeps state between calls. GUI thread only.

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

#include <cstdint>

class QImage;
class QPainter;

namespace platform::win {

// A font of the face the windows name ("MS Sans Serif", "Arial", "Courier New", ...) at that
// point size (0: the desktop's). A face this desktop lacks becomes the desktop's own general
// font, or its fixed-pitch font for the fixed-pitch faces, so that text never falls back to
// whatever face the font matcher happens to pick.
QFont FaceFont(const QString &face, double pointSize = 0, int weight = QFont::Normal);

// A line from (x1, y1) towards (x2, y2), one pixel wide, without the pixel at (x2, y2).
void DrawLine(QPainter &painter, int x1, int y1, int x2, int y2, const QColor &colour);
// Fills the rectangle between two corners, both included.
void FillRectInclusive(QPainter &painter, int x1, int y1, int x2, int y2, const QColor &colour);
// The one-pixel outline of the rectangle between two corners, both included.
void FrameRectInclusive(QPainter &painter, int x1, int y1, int x2, int y2, const QColor &colour);
void SetPixel(QPainter &painter, int x, int y, const QColor &colour);

enum EdgeConstants : uint32_t {
    BDR_RAISEDOUTER = 0x1,
    BDR_SUNKENOUTER = 0x2,
    BDR_RAISEDINNER = 0x4,
    BDR_SUNKENINNER = 0x8,
    EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER,
    EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER,
    BF_LEFT = 0x1,
    BF_TOP = 0x2,
    BF_RIGHT = 0x4,
    BF_BOTTOM = 0x8,
    BF_RECT = BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM,
    BF_SOFT = 0x1000,
};

// DrawEdge: two rings of the system 3D colours just inside rect (right and bottom exclusive,
// as a window-system rectangle), on the sides that flags name.
void DrawEdge(QPainter &painter, const QRect &rect, uint32_t edge, uint32_t flags);

// Draws an image in the disabled look at (x, y): its shape in the 3D highlight colour one
// pixel right of and below the same shape in the button shadow colour. The shape is every
// opaque pixel that is not near white.
void DrawDisabledImage(QPainter &painter, int x, int y, const QImage &image);

enum DrawTextFlags : uint32_t {
    DT_LEFT = 0x0,
    DT_CENTER = 0x1,
    DT_RIGHT = 0x2,
    DT_VCENTER = 0x4,
    DT_BOTTOM = 0x8,
    DT_SINGLELINE = 0x20,
    DT_CALCRECT = 0x400,
    DT_NOPREFIX = 0x800,
    DT_END_ELLIPSIS = 0x8000,
    DT_WORD_ELLIPSIS = 0x40000,
};

// DrawText on one line in the painter's font, transparently, in colour. Without DT_NOPREFIX
// "&" underlines the next character and "&&" shows one "&". DT_WORD_ELLIPSIS cuts the text at
// a word end and adds "...", and within the first word when even that is too wide;
// DT_END_ELLIPSIS cuts at any character. DT_CALCRECT draws nothing and sets the right and
// bottom of rect to the text's extent. Returns the height of the text.
int DrawText(QPainter &painter, const QString &text, QRect &rect, uint32_t format,
             const QColor &colour);
// The text as it is shown (prefix markers taken out unless DT_NOPREFIX) and its extent.
QString DisplayText(const QString &text, uint32_t format);

// The raster operations of the displays, as DrawMode numbers.
enum DrawModeConstants { vbCopyPen = 13, vbMergePenNot = 14 };
// Sets the raster operation for what the painter draws next. vbMergePenNot (pen OR NOT
// destination) needs a painter on a QImage; elsewhere it draws as vbCopyPen.
void SetDrawMode(QPainter &painter, int drawMode);

} // namespace platform::win
