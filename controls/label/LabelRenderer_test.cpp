/*
 * Pins down how the label renderer turns mark-up into drawing calls, using a surface with fixed
 * metrics so that positions can be worked out by hand. The fixture sets up a renderer with an
 * 8-point base font and a fake surface; its Render helper stores the text, renders it and returns
 * the recorded calls as strings. Renderer and surface live for a whole test, so a second Render in
 * the same test also shows what carries over from the first. Expected values are in twips, 15 to a
 * pixel.
 */
#include "controls/label/LabelRenderer.h"

#include "controls/label/LabelSurface.h"
#include "platform/com/AutomationError.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace zemlabel {
namespace {

constexpr int Tpp = 15;
constexpr int CharWidth = 6 * Tpp;

// Every character 6 px wide; a line (pointSize + 5) px high; records what is drawn.
class FakeSurface final : public LabelSurface
{
public:
    FakeSurface(qint32 width, qint32 height)
        : m_width(width)
        , m_height(height)
    {}

    qint32 Width() const override { return m_width; }
    qint32 Height() const override { return m_height; }
    qint32 OuterHeight() const override { return m_height; }
    void SetOuterHeight(qint32 height) override { m_height = height; }
    // Dropping the record here makes each returned list hold a single rendering, because the
    // renderer clears the surface before it draws.
    void Clear(uint32_t) override { drawn.clear(); }
    qint32 TextWidth(const QString &text, const QFont &) const override
    {
        return qint32(text.size()) * CharWidth;
    }
    qint32 LineHeight(const QFont &font) const override { return (font.pointSize() + 5) * Tpp; }
    void DrawText(qint32 x, qint32 y, const QString &text, const QFont &font, uint32_t) override
    {
        // A trailing "b" marks bold text, so "two@270,45b" is bold text at x 270, y 45.
        drawn << QStringLiteral("%1@%2,%3%4").arg(text).arg(x).arg(y).arg(font.bold() ? "b" : "");
    }
    void DrawLine(qint32 x1, qint32 y1, qint32 x2, qint32 y2, uint32_t) override
    {
        drawn << QStringLiteral("line %1,%2-%3,%4").arg(x1).arg(y1).arg(x2).arg(y2);
    }
    void FillRect(qint32 x1, qint32 y1, qint32 x2, qint32 y2, uint32_t colour) override
    {
        drawn << QStringLiteral("box %1 %2,%3-%4,%5").arg(colour).arg(x1).arg(y1).arg(x2).arg(y2);
    }
    void DrawPicture(qint32 x, qint32 y, const QPixmap &picture) override
    {
        drawn << QStringLiteral("pic %1x%2@%3,%4").arg(picture.width()).arg(picture.height())
                     .arg(x).arg(y);
    }

    QStringList drawn;

private:
    qint32 m_width;
    qint32 m_height;
};

class LabelRendererTest : public ::testing::Test
{
protected:
    LabelRendererTest()
    {
        QFont font;
        font.setPointSize(8);
        renderer.baseFont = font;
        renderer.baseFontSize = 8;
        renderer.lineSpace = 3 * Tpp;
        // A QPixmap needs a running QGuiApplication, so the test main has to create one before the
        // fixture is built.
        renderer.builtInPicture = QPixmap(16, 16);
    }

    QStringList Render(const QString &text)
    {
        renderer.text = text;
        renderer.Render(surface);
        return surface.drawn;
    }

    LabelRenderer renderer;
    FakeSurface surface{100 * CharWidth, 20 * Tpp};
    const qint32 line = 13 * Tpp; // 8 points + 5
    const qint32 space = 3 * Tpp;
};

TEST_F(LabelRendererTest, DrawsWordsSideBySideAndBoldOnlyInsideTheTags)
{
    // Three characters take 3 * 90 = 270 twips, which puts "two" at 270 and "three" at 540. The
    // top, 45, is one line space.
    EXPECT_EQ(Render("one<b>two</b>three"),
              (QStringList{"one@0,45", "two@270,45b", "three@540,45"}));
    // Bold does not nest: one closing tag ends two opening ones.
    EXPECT_EQ(Render("<b><b></b>x"), (QStringList{"x@0,45"}));
    EXPECT_EQ(renderer.MaxLineWidth(), CharWidth);
}

TEST_F(LabelRendererTest, ShowsThePictureOfAnImageTagWithTwoBlanks)
{
    // The picture is 16 pixels wide, 16 * 15 = 240 twips, and the text starts right behind it.
    EXPECT_EQ(Render("<img  0>x"), (QStringList{"pic 16x16@0,45", "x@240,45"}));
}

TEST_F(LabelRendererTest, MovesThePenByTagsInWholePixels)
{
    // Here xm and ym move relative to the pen and xp sets an absolute place. 2.5 pixels become 2,
    // hence 30; b ends at 150 + 90 = 240 and three pixels back give 195; four pixels down turn 45
    // into 105.
    EXPECT_EQ(Render("<xm 2.5>a<xp 10>b<xm -3>c<ym 4>d"),
              (QStringList{"a@30,45", "b@150,45", "c@195,45", "d@285,105"}));
}

TEST_F(LabelRendererTest, WrapsAtTheSurfaceWidthAndStartsWrappedLinesAtTheIndent)
{
    surface = FakeSurface(10 * CharWidth, 200 * Tpp);
    // The surface is 900 twips wide. "cdef " ends at 720, and "ghij" would reach 1080, so it wraps
    // to the indent at 270 that the li tag set behind "ab ".
    const QStringList drawn = Render("ab <li>cdef ghij");
    const qint32 second = space + line + space;
    EXPECT_EQ(drawn, (QStringList{"ab @0,45", "cdef @270,45",
                                  QStringLiteral("ghij@270,%1").arg(second)}));
    EXPECT_EQ(renderer.Lines(), 2);
    // the widest line counts the trailing blank of its last word
    EXPECT_EQ(renderer.MaxLineWidth(), 8 * CharWidth);
    Render("a<xp 50>");
    // Moving the pen widens the line even when no text follows.
    EXPECT_EQ(renderer.MaxLineWidth(), 50 * Tpp);
}

TEST_F(LabelRendererTest, AutoHeightOnlyGrowsTheControl)
{
    surface = FakeSurface(100 * CharWidth, line);
    Render("a<br>b<br>c");
    const qint32 lastTop = space + 2 * (line + space);
    // Three lines need 525 + 195 + 45 = 765 twips. The single line rendered next needs less, and
    // the height stays.
    EXPECT_EQ(surface.OuterHeight(), lastTop + line + space);
    Render("one line");
    EXPECT_EQ(surface.OuterHeight(), lastTop + line + space);
}

TEST_F(LabelRendererTest, WithoutAutoHeightStopsAtTheFirstLineWithNoRoom)
{
    renderer.autoHeight = false;
    // The height is 286 and the second line starts at 285, so one free twip is enough to draw it;
    // the third would start at 525.
    surface = FakeSurface(100 * CharWidth, space + line + space + 1);
    EXPECT_EQ(Render("a<br>b<br>c"), (QStringList{"a@0,45", "b@0,285"}));
    EXPECT_EQ(renderer.Lines(), 2);
}

TEST_F(LabelRendererTest, LinkAreasAnswerOnlyForTheTextThatMadeThem)
{
    Render("see <l help>this</l> now");
    ASSERT_EQ(renderer.HotAreas().size(), 1);
    const LabelHotArea area = renderer.HotAreas().at(0);
    EXPECT_EQ(area.name, "help");
    // "see " is four characters wide, so the area runs from 360 to 720.
    EXPECT_EQ(area.left, 4 * CharWidth);
    EXPECT_EQ(area.right, 8 * CharWidth);
    EXPECT_EQ(renderer.HitTest(5 * CharWidth, space + 1), 0);
    EXPECT_EQ(renderer.HitTest(4 * CharWidth, space + 1), -1); // the edge is outside
    Render("");
    EXPECT_TRUE(renderer.HotAreas().isEmpty());
    EXPECT_EQ(renderer.HitTest(5 * CharWidth, space + 1), -1);
}

TEST_F(LabelRendererTest, ATagLeftOpenDoesNotReachTheNextText)
{
    Render("<b><bc #FF0000><btn go>bold");
    // Every rendering starts from the base font and plain state, and the tags must not write to
    // baseFont itself.
    EXPECT_EQ(Render("plain"), (QStringList{"plain@0,45"}));
    EXPECT_FALSE(renderer.baseFont.bold());
}

TEST_F(LabelRendererTest, BoxesAndFontSizesKeepTheStartHeight)
{
    const QStringList drawn = Render("<bc #0000FF>x</bc><fs 20>y<br>z");
    // The colour is red-low: blue 255 * 65536 = 16711680. The box reaches one pixel above and
    // below the line, from 30 to 255.
    EXPECT_EQ(drawn.at(0), QStringLiteral("box 16711680 0,30-90,%1").arg(space + line + Tpp));
    EXPECT_EQ(drawn.at(1), "x@0,45");
    // the line break after the size tag advances by the larger font's line
    EXPECT_EQ(drawn.at(3), QStringLiteral("z@0,%1").arg(space + 25 * Tpp + space));
}

TEST_F(LabelRendererTest, SeparatorSitsOnALineOfItsOwn)
{
    const QStringList drawn = Render("a<sep>b");
    const qint32 secondTop = space + line + space;
    // The rule lies halfway down its own line: 285 + 195 / 2 = 382.
    const qint32 middle = secondTop + line / 2;
    EXPECT_EQ(drawn.at(1), QStringLiteral("line 0,%1-%2,%1").arg(middle).arg(surface.Width()));
    EXPECT_EQ(drawn.at(3), QStringLiteral("b@0,%1").arg(secondTop + line + space));
}

TEST_F(LabelRendererTest, HugeNumbersAreClampedAndBadReferencesFail)
{
    EXPECT_NO_THROW(Render("<xm 99999999999999>a<ym -99999999999999>b<fs 99999999>c"));
    // With no own pictures added, 3 refers to nothing; the closing tag below has no link to close.
    EXPECT_THROW(Render("<img 3>"), platform::com::AutomationError);
    EXPECT_THROW(Render("</l>"), platform::com::AutomationError);
    renderer.ownPictures.append(QPixmap(8, 4));
    // Own pictures count from 1, since 0 means the built-in one.
    EXPECT_EQ(Render("<img 1>"), (QStringList{"pic 8x4@0,45"}));
}

TEST(LabelRendererLineSpaceTest, ThreePixelsFollowTheScreen)
{
    EXPECT_EQ(LabelRenderer(15, 15).PixelsToTwipsY(3), 45);
    EXPECT_EQ(LabelRenderer(12, 12).PixelsToTwipsY(3), 36);
}

} // namespace
} // namespace zemlabel
