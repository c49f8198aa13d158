#pragma once

// What the label renderer draws on, in twips: a fixed-metric fake in tests, a QPainter on the
// control's picture in the control. Colours are values of the suite (red + 256 green + 65536
// blue, or &H80000000 + n for system colour n).

#include <QFont>
#include <QPixmap>
#include <QString>

#include <cstdint>

namespace zemlabel {

class LabelSurface
{
public:
    virtual ~LabelSurface() = default;

    virtual qint32 Width() const = 0;  // client width
    virtual qint32 Height() const = 0; // client height
    virtual qint32 OuterHeight() const = 0;
    virtual void SetOuterHeight(qint32 height) = 0;

    virtual void Clear(uint32_t backColor) = 0;
    virtual qint32 TextWidth(const QString &text, const QFont &font) const = 0;
    // The height of "H" in the font.
    virtual qint32 LineHeight(const QFont &font) const = 0;
    virtual void DrawText(qint32 x, qint32 y, const QString &text, const QFont &font,
                          uint32_t colour) = 0;
    // One pixel wide, without its end point.
    virtual void DrawLine(qint32 x1, qint32 y1, qint32 x2, qint32 y2, uint32_t colour) = 0;
    // Both corners included.
    virtual void FillRect(qint32 x1, qint32 y1, qint32 x2, qint32 y2, uint32_t colour) = 0;
    virtual void DrawPicture(qint32 x, qint32 y, const QPixmap &picture) = 0;
};

} // namespace zemlabel
