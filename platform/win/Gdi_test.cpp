/*
 * Paints on small in-memory images, then reads single pixels back and compares them with the
 * colours the drawing rules call for. Text is checked by measured extents and displayed strings,
 * with metrics taken from the painter's own font so that expected and actual widths share one
 * source. In the drawing tests the painter sits in an inner block, so painting has ended before
 * the pixels are read. The last test checks how colour numbers translate to QColor and back. The
 * font calls need a QGuiApplication to exist before the tests run.
 */
#include "platform/win/Gdi.h"

#include "platform/win/SysColors.h"

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

namespace platform::win {
namespace {

// A QImage made from a size starts with undefined pixels, so the fill is what lets the tests read
// white as "nothing was drawn here".
QImage WhiteSurface(int width = 20, int height = 20)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// Compares the packed 8-bit values, which leaves alpha and QColor's internal colour model out of
// the comparison.
bool IsColour(const QImage &image, int x, int y, const QColor &colour)
{
    return image.pixelColor(x, y).rgb() == colour.rgb();
}

TEST(GdiTest, WindowsFacesBecomeFontsThisDesktopHas)
{
    const struct
    {
        const char *face;
        bool fixed;
    } cases[] = {{"MS Sans Serif", false}, {"Arial", false}, {"Tahoma", false},
                 {"Courier New", true}, {"Lucida Console", true}};
    const QStringList installed = QFontDatabase::families();
    for (const auto &entry : cases) {
        SCOPED_TRACE(entry.face);
        const QFont font = FaceFont(QString::fromLatin1(entry.face), 8.25, QFont::Bold);
        EXPECT_TRUE(installed.contains(font.family())) << font.family().toStdString();
        // QFontInfo describes the face the matcher really picked, so equal names mean that no
        // silent substitution took place.
        EXPECT_EQ(QFontInfo(font).family(), font.family());
        EXPECT_EQ(QFontInfo(font).fixedPitch(), entry.fixed);
        EXPECT_DOUBLE_EQ(font.pointSizeF(), 8.25);
        EXPECT_EQ(font.weight(), QFont::Bold);
    }
}

TEST(GdiTest, LinesLeaveOutTheirEndPixelAndFillsKeepBothCorners)
{
    QImage image = WhiteSurface();
    {
        QPainter painter(&image);
        DrawLine(painter, 2, 2, 8, 2, Qt::black);   // horizontal
        // The end pixel follows the drawing direction: going up from y 10 to y 4 paints 10 to 5
        // and leaves out the topmost one, not the one with the larger coordinate.
        DrawLine(painter, 2, 10, 2, 4, Qt::red);    // vertical, drawn upwards
        DrawLine(painter, 10, 10, 14, 14, Qt::blue); // diagonal
        // Covers x 12 to 14 and y 2 to 4, nine pixels, because both corners count.
        FillRectInclusive(painter, 12, 2, 14, 4, Qt::green);
    }
    EXPECT_TRUE(IsColour(image, 2, 2, Qt::black));
    EXPECT_TRUE(IsColour(image, 7, 2, Qt::black));
    EXPECT_TRUE(IsColour(image, 8, 2, Qt::white));
    EXPECT_TRUE(IsColour(image, 2, 10, Qt::red));
    EXPECT_TRUE(IsColour(image, 2, 5, Qt::red));
    EXPECT_TRUE(IsColour(image, 2, 4, Qt::white));
    EXPECT_TRUE(IsColour(image, 13, 13, Qt::blue));
    EXPECT_TRUE(IsColour(image, 14, 14, Qt::white));
    EXPECT_TRUE(IsColour(image, 12, 2, Qt::green));
    EXPECT_TRUE(IsColour(image, 14, 4, Qt::green));
    EXPECT_TRUE(IsColour(image, 15, 4, Qt::white));
}

TEST(GdiTest, SoftRaisedAndSunkenEdgesUseTheSystemColoursOnTheirSides)
{
    QImage image = WhiteSurface();
    {
        QPainter painter(&image);
        // This QRect covers pixels 0 to 9, so the outer ring lies at 0 and 9 and the inner ring at
        // 1 and 8. The pixel at (5, 5) is beyond both rings and must stay white.
        DrawEdge(painter, QRect(0, 0, 10, 10), EDGE_RAISED, BF_RECT | BF_SOFT);
        // Starts at 10, directly beside the first rectangle without overlapping it; its rings lie
        // at 10 and 19, then 11 and 18.
        DrawEdge(painter, QRect(10, 10, 10, 10), EDGE_SUNKEN, BF_RECT | BF_SOFT);
    }
    // Raised: light top-left, dark bottom-right; the top-right corner belongs to the right.
    EXPECT_TRUE(IsColour(image, 0, 0, GetSysColor(COLOR_BTNHIGHLIGHT)));
    EXPECT_TRUE(IsColour(image, 1, 1, GetSysColor(COLOR_3DLIGHT)));
    EXPECT_TRUE(IsColour(image, 9, 9, GetSysColor(COLOR_3DDKSHADOW)));
    EXPECT_TRUE(IsColour(image, 9, 0, GetSysColor(COLOR_3DDKSHADOW)));
    EXPECT_TRUE(IsColour(image, 8, 8, GetSysColor(COLOR_BTNSHADOW)));
    EXPECT_TRUE(IsColour(image, 5, 5, Qt::white));
    // Sunken: the reverse.
    EXPECT_TRUE(IsColour(image, 10, 10, GetSysColor(COLOR_3DDKSHADOW)));
    EXPECT_TRUE(IsColour(image, 11, 11, GetSysColor(COLOR_BTNSHADOW)));
    EXPECT_TRUE(IsColour(image, 19, 19, GetSysColor(COLOR_BTNHIGHLIGHT)));
    EXPECT_TRUE(IsColour(image, 18, 18, GetSysColor(COLOR_3DLIGHT)));
}

TEST(GdiTest, MergePenNotInvertsWhatLiesUnderThePen)
{
    QImage image = WhiteSurface();
    {
        QPainter painter(&image);
        FillRectInclusive(painter, 0, 0, 4, 19, Qt::black); // "text" in black
        SetDrawMode(painter, vbMergePenNot);
        // Per channel the result is pen OR NOT destination. Over black, NOT gives FFFFFF and the
        // OR stays white; over white, NOT gives 000000 and only the blue of the pen remains.
        FillRectInclusive(painter, 0, 0, 9, 19, QColor(0, 0, 255));
        SetDrawMode(painter, vbCopyPen);
        FillRectInclusive(painter, 15, 0, 19, 19, Qt::red);
    }
    EXPECT_TRUE(IsColour(image, 2, 5, Qt::white));            // black under blue: white
    EXPECT_TRUE(IsColour(image, 7, 5, QColor(0, 0, 255)));    // white under blue: blue
    EXPECT_TRUE(IsColour(image, 12, 5, Qt::white));           // untouched
    EXPECT_TRUE(IsColour(image, 17, 5, Qt::red));             // copy pen again
}

TEST(GdiTest, TheDisabledImageIsAnEmbossedShape)
{
    QImage icon(4, 4, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    // One opaque pixel at (1, 1), drawn at offset (2, 2), gives the shadow at (3, 3) and the
    // highlight one pixel further at (4, 4). The transparent pixel at (0, 0) lands on (2, 2) and
    // must leave it white.
    icon.setPixelColor(1, 1, Qt::darkBlue);
    QImage image = WhiteSurface(8, 8);
    {
        QPainter painter(&image);
        DrawDisabledImage(painter, 2, 2, icon);
    }
    EXPECT_TRUE(IsColour(image, 3, 3, GetSysColor(COLOR_BTNSHADOW)));
    EXPECT_TRUE(IsColour(image, 4, 4, GetSysColor(COLOR_3DHIGHLIGHT)));
    EXPECT_TRUE(IsColour(image, 2, 2, Qt::white));
}

TEST(GdiTest, TextIsMeasuredAsShownWithPrefixAndEllipsis)
{
    QImage image = WhiteSurface(400, 40);
    QPainter painter(&image);
    const QFontMetrics metrics(painter.font());
    struct Case
    {
        QString text;
        uint32_t format;
        QString shown;
    };
    const Case cases[] = {
        {QStringLiteral("&File"), DT_SINGLELINE, QStringLiteral("File")},
        {QStringLiteral("&File"), DT_SINGLELINE | DT_NOPREFIX, QStringLiteral("&File")},
        {QStringLiteral("Save && exit"), DT_SINGLELINE, QStringLiteral("Save & exit")},
    };
    for (const Case &entry : cases) {
        SCOPED_TRACE(entry.text.toStdString());
        EXPECT_EQ(DisplayText(entry.text, entry.format), entry.shown);
        // The rectangle starts without any size, so the width checked below can come only from
        // DT_CALCRECT, while the left edge has to stay at 5.
        QRect rect(5, 5, 0, 0);
        const int height = DrawText(painter, entry.text, rect, entry.format | DT_CALCRECT, Qt::black);
        EXPECT_EQ(height, metrics.height());
        EXPECT_EQ(rect.width(), metrics.horizontalAdvance(entry.shown));
        EXPECT_EQ(rect.left(), 5);
    }

    const QString words = QStringLiteral("Backup of the data area");
    // The room is measured from text instead of being a fixed number of pixels, so the cut falls
    // inside "the" whatever the size of the font. Word ellipsis must then go back to the end of
    // "of", although some letters of "the" would fit.
    const int room = metrics.horizontalAdvance(QStringLiteral("Backup of th"));
    QRect rect(0, 0, room, 20);
    DrawText(painter, words, rect, DT_SINGLELINE | DT_NOPREFIX | DT_WORD_ELLIPSIS | DT_CALCRECT,
             Qt::black);
    EXPECT_EQ(rect.width(), metrics.horizontalAdvance(QStringLiteral("Backup of...")));
}

TEST(GdiTest, TextIsDrawnInsideItsRectangleOnly)
{
    QImage image = WhiteSurface(200, 40);
    {
        QPainter painter(&image);
        QRect rect(0, 0, 100, 40);
        // The row of wide letters is meant to run well past x 100, so text that was not clipped
        // would colour pixels in the right half.
        DrawText(painter, QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWWWWWW"), rect,
                 DT_SINGLELINE | DT_VCENTER, Qt::black);
    }
    bool inside = false;
    // Any pixel that is not pure white counts, which includes the pale edge pixels of smoothed
    // glyphs; the search stops at the first one.
    for (int x = 0; x < 100 && !inside; ++x)
        for (int y = 0; y < 40 && !inside; ++y)
            inside = image.pixelColor(x, y) != Qt::white;
    bool outside = false;
    for (int x = 100; x < 200 && !outside; ++x)
        for (int y = 0; y < 40 && !outside; ++y)
            outside = image.pixelColor(x, y) != Qt::white;
    EXPECT_TRUE(inside);
    EXPECT_FALSE(outside);
}

TEST(SysColorsTest, SystemNumbersGoThroughThePaletteAndOthersAreRedGreenBlue)
{
    // The top bit marks a system colour number, and the low part, 15, picks the button face.
    EXPECT_EQ(TranslateColor(0x8000000Fu), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(TranslateColor(SystemColorBase + COLOR_HIGHLIGHT), GetSysColor(COLOR_HIGHLIGHT));
    // Red is in the lowest byte and blue in the third, the reverse of the usual RRGGBB notation;
    // QColor(1, 2, 3) therefore becomes 0x030201.
    EXPECT_EQ(TranslateColor(0x0000FFu), QColor(255, 0, 0));
    EXPECT_EQ(TranslateColor(0xFF0000u), QColor(0, 0, 255));
    EXPECT_EQ(ColorToValue(QColor(1, 2, 3)), 0x030201u);
    // If these two colours were equal, the edge and disabled-image tests could not tell light
    // sides from dark ones.
    EXPECT_NE(GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
}

} // namespace
} // namespace platform::win
