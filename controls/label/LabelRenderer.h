#pragma once

// Lays a mark-up text out on a LabelSurface: word wrap, line spacing, boxes, button faces,
// separators, pictures, automatic height, hot areas, line count and widest line. Every
// rendering starts from the base font and colours and a clean tag state, so a tag left open
// by one text does not reach the next. GUI thread only.

#include "controls/label/LabelMarkup.h"

#include <QFont>
#include <QList>
#include <QPixmap>
#include <QString>

#include <cstdint>

namespace platform::controls {
class ImageList;
}

namespace zemlabel {

class LabelSurface;

enum LabelHotAreaKind { hotLink = 0, hotButton = 1 };

struct LabelHotArea
{
    qint32 kind = hotLink;
    QString name;
    qint32 left = 0; // twips
    qint32 top = 0;
    qint32 right = 0;
    qint32 bottom = 0;
};

class LabelRenderer final
{
public:
    explicit LabelRenderer(int twipsPerPixelX = 15, int twipsPerPixelY = 15);

    int TwipsPerPixelX() const { return m_tppX; }
    int TwipsPerPixelY() const { return m_tppY; }
    // Clamped to the 32-bit range.
    qint32 PixelsToTwipsX(qint64 pixels) const;
    qint32 PixelsToTwipsY(qint64 pixels) const;

    QString text;
    uint32_t backColor = 0x8000000Fu;
    uint32_t foreColor = 0x80000008u;
    qint32 lineSpace = 45; // twips
    bool autoHeight = true;
    QFont baseFont;
    qint32 baseFontSize = 0; // whole points of baseFont; 0 before the first assignment
    QPixmap builtInPicture;                             // number 0
    const platform::controls::ImageList *imageList = nullptr; // not owned
    QList<QPixmap> ownPictures;

    // Throws platform::com::AutomationError for a picture number with no picture and for a
    // closing link or button tag with no open area; what was drawn stays.
    void Render(LabelSurface &surface);

    qint32 Lines() const { return m_lines; }
    qint32 MaxLineWidth() const { return m_maxLineWidth; }
    const QList<LabelHotArea> &HotAreas() const { return m_hotAreas; }
    // The first area, in list order, strictly containing the point; -1 for none.
    int HitTest(qint32 x, qint32 y) const;

private:
    bool NewLine();
    void GrowToFit(qint64 height);
    void DrawWord(const QString &word);
    void DrawPicture(qint32 number);
    void Separator();
    void ButtonEdge(bool start);
    void CloseHotArea(qint32 bottomExtra);
    void SetPen(qint64 x, qint64 y);

    int m_tppX = 15;
    int m_tppY = 15;
    LabelSurface *m_surface = nullptr; // during a rendering only
    LabelTagState m_tags;
    QFont m_font;
    uint32_t m_penColor = 0;
    qint32 m_x = 0;
    qint32 m_y = 0;
    qint32 m_h0 = 0;
    qint32 m_indent = 0;
    qint32 m_lines = 0;
    qint32 m_maxLineWidth = 0;
    QList<LabelHotArea> m_hotAreas;
};

} // namespace zemlabel
