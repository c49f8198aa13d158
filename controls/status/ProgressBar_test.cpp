/*
 * Draws bars of known size and compares pixels, whole pictures and stored values with results
 * worked out by hand. Apart from the test of hidden changes, the drawing tests read the picture
 * through Surface() without showing the bar. Colours are written in the control's byte order and
 * pass through Rgb() before they meet Qt's pixels. Where the end of a bar is checked, the inner
 * width is 100 or 200, so that one percent is one or two whole columns and no rounding enters the
 * expected numbers.
 */
#include "controls/status/ProgressBar.h"

#include "controls/status/ProgressBar_p.h"
#include "platform/com/AutomationError.h"
#include "platform/com/PropertyBag.h"
#include "platform/win/Gdi.h"

#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QPainter>
#include <QTest>

#include <array>
#include <vector>

namespace zemstatus {
namespace {

// Red sits in the low byte and blue in the third, the reverse of QRgb, so these values cannot be
// compared with a pixel as they stand.
constexpr uint32_t Blue = 0xFF0000;
constexpr uint32_t Yellow = 0xFFFF;
constexpr uint32_t Red = 0xFF;
constexpr uint32_t White = 0xFFFFFF;

// Swaps the byte order: 0xFFFF has 255 in its two low bytes, which become red and green, and 0 in
// the third, so the result is yellow. qRgb sets the alpha byte to 255.
QRgb Rgb(uint32_t value)
{
    return qRgb(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

// Forces the alpha byte to 255, as Rgb() does, so that a comparison depends on the colour bytes
// alone.
QRgb Pixel(const ProgressBar &bar, int x, int y)
{
    return bar.Surface().pixel(x, y) | 0xFF000000;
}

// A bar without border whose text is white, so that only the bar colours show.
struct PlainBar
{
    explicit PlainBar(int width, int height = 12)
    {
        // White text on the white ground leaves nothing to invert: the bar merges with the inverse
        // of white, which is 0, and keeps its pure fill colour even where the text runs. Pixels
        // can then be tested anywhere along the bar.
        bar.resize(width, height);
        bar.SetForeColor(White);
    }
    ProgressBar bar;
};

TEST(ProgressBarTest, PercentAndThresholdsAreClampedAndKeptInOrder)
{
    ProgressBar bar;
    // Pairs of written and stored value. Above 100 the value stops at 100, and below zero it
    // becomes -1, which is a state of its own and differs from 0.
    const std::array<std::pair<qint16, qint16>, 5> percents{
        {{75, 75}, {150, 100}, {-5, -1}, {0, 0}, {100, 100}}};
    for (const auto &[written, stored] : percents) {
        SCOPED_TRACE(written);
        bar.SetPercent(written);
        EXPECT_EQ(bar.Percent(), stored);
    }
    // Raising the cold end pushes the higher thresholds up just as far as needed: 85 lifts medium
    // to 85, while hot is already at 90 and stays. With 95 below, both are lifted.
    bar.SetColdPercent(85);
    EXPECT_EQ((std::array{bar.ColdPercent(), bar.MediumPercent(), bar.HotPercent()}),
              (std::array<qint16, 3>{85, 85, 90}));
    ProgressBar other;
    other.SetColdPercent(95);
    EXPECT_EQ((std::array{other.ColdPercent(), other.MediumPercent(), other.HotPercent()}),
              (std::array<qint16, 3>{95, 95, 95}));
    other.SetMediumPercent(10); // lowering below the cold end is taken as it is
    EXPECT_EQ(other.MediumPercent(), 10);
    EXPECT_EQ(other.ColdPercent(), 95);
}

TEST(ProgressBarTest, TheTextIsCentredAndInvertedWhereTheBarCoversIt)
{
    ProgressBar bar;
    bar.resize(200, 20);
    bar.SetForeColor(0); // black
    bar.SetPercent(50);
    // What the window system would draw: the text in black on white, then the bar merged
    // with the inverse of what lies under it.
    QImage expected(200, 20, QImage::Format_RGB32);
    // The ground has to be white before the text is drawn, since the loop below derives the bar's
    // half from the inverse of these very pixels.
    expected.fill(Qt::white);
    {
        QPainter painter(&expected);
        painter.setFont(bar.font());
        QRect rect(0, 0, 200, 20);
        platform::win::DrawText(painter, QStringLiteral("50 %"), rect,
                                platform::win::DT_CENTER | platform::win::DT_VCENTER
                                    | platform::win::DT_SINGLELINE | platform::win::DT_NOPREFIX,
                                Qt::black);
    }
    int darkOnWhite = 0;
    int lightOnBar = 0;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 200; ++x) {
            // 50 percent of 200 columns puts the bar on x 0 to 99. A white pixel there inverts to
            // 0 and gives plain blue; a black text pixel inverts to 0xFFFFFF and gives white, so
            // the text appears light on the bar.
            QRgb under = expected.pixel(x, y);
            if (x < 100)
                under = Rgb(Blue) | (~under & 0xFFFFFF);
            ASSERT_EQ(Pixel(bar, x, y), under | 0xFF000000) << x << "," << y;
            // These counts guard against a comparison that passes without any text. Plain blue has
            // a grey value of 39 and white one of 255, so neither ground is mistaken for text on
            // its own side.
            darkOnWhite += x >= 100 && qGray(under) < 100;
            lightOnBar += x < 100 && qGray(under) > 200;
        }
    }
    EXPECT_GT(darkOnWhite, 0); // the text runs across the bar's end
    EXPECT_GT(lightOnBar, 0);
}

TEST(ProgressBarTest, MinusOneShowsNeitherTextNorBar)
{
    ProgressBar bar;
    bar.resize(80, 16);
    bar.SetBorderStyle(pbrBorderStyleSingel);
    bar.SetForeColor(0);
    // Stored as -1. The loop leaves out the outermost pixel on all four sides, which belongs to
    // the border, and expects the untouched white ground in the rest.
    bar.SetPercent(-5);
    for (int y = 1; y < 15; ++y)
        for (int x = 1; x < 79; ++x)
            ASSERT_EQ(Pixel(bar, x, y), qRgb(255, 255, 255)) << x << "," << y;
    EXPECT_EQ(Pixel(bar, 0, 0), qRgb(0, 0, 0)); // the border is still drawn
    // Zero, unlike -1, does show its text. Row 8 is the middle of the 16 rows, so it crosses the
    // centred digits, and one dark pixel there is enough.
    bar.SetPercent(0);
    bool text = false;
    for (int x = 1; x < 79; ++x)
        text = text || qGray(Pixel(bar, x, 8)) < 128;
    EXPECT_TRUE(text);
}

TEST(ProgressBarTest, TheBarCoversItsShareOfTheInnerWidth)
{
    // Percent and the number of covered columns: 33 percent of 200 is 66, so column 65 is the last
    // blue one and column 66 is white again. At 100 percent there is no column after the bar,
    // hence the condition in the loop.
    const std::array<std::pair<qint16, int>, 4> cases{{{50, 100}, {33, 66}, {100, 200}, {1, 2}}};
    for (const auto &[percent, columns] : cases) {
        SCOPED_TRACE(percent);
        PlainBar plain(200);
        plain.bar.SetPercent(percent);
        EXPECT_EQ(Pixel(plain.bar, columns - 1, 0), Rgb(Blue));
        if (columns < 200) {
            EXPECT_EQ(Pixel(plain.bar, columns, 0), Rgb(White));
        }
    }
    // Inside a border the share is of what the border leaves.
    ProgressBar framed;
    // The round border takes two pixels on either side, which leaves 204 - 4 = 200 columns. Half
    // of them run from x = 2 to 101, and x = 102 is the first white one.
    framed.resize(204, 12);
    framed.SetBorderStyle(pbrBorderStyleRoundSoft);
    framed.SetForeColor(White);
    framed.SetPercent(50);
    EXPECT_EQ(Pixel(framed, 2 + 99, 5), Rgb(Blue));
    EXPECT_EQ(Pixel(framed, 2 + 100, 5), Rgb(White));
    EXPECT_EQ(Pixel(framed, 0, 0), framed.Surface().pixel(0, 0)); // corner left in BackColor
    EXPECT_NE(Pixel(framed, 0, 0), Rgb(White));
}

// A bar that is not on screen draws its changes when it is painted: what shows is the last one.
TEST(ProgressBarTest, ABarChangedWhileHiddenShowsItsLastChangeWhenPainted)
{
    PlainBar plain(200);
    plain.bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&plain.bar));
    // A change while the bar is on screen comes first, so that the later check cannot pass on a
    // picture left from before hiding: 25 percent ends at column 49.
    plain.bar.SetPercent(25);
    EXPECT_EQ(plain.bar.grab().toImage().pixel(49, 0) | 0xFF000000, Rgb(Blue));
    plain.bar.hide();
    // Both changes arrive while the bar is hidden. After showing, 75 percent of 200 columns must
    // end at 149, and in the new colour, so neither change may be lost.
    plain.bar.SetPercent(75);
    plain.bar.SetFillColor(Red);
    plain.bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&plain.bar));
    const QImage shown = plain.bar.grab().toImage();
    EXPECT_EQ(shown.pixel(149, 0) | 0xFF000000, Rgb(Red));
    EXPECT_EQ(shown.pixel(150, 0) | 0xFF000000, Rgb(White));
}

TEST(ProgressBarTest, FlatHotBarShowsItsZonesInTheirColours)
{
    PlainBar plain(100);
    plain.bar.SetDrawStyle(pbrDrawStyleHot);
    plain.bar.SetPercent(95);
    // At 100 columns the x position equals the percent. The pairs stand on both sides of each
    // change of colour: at 70, at 90 and at the end of the bar, where column 94 is the last one
    // covered.
    const std::array<std::pair<int, uint32_t>, 7> columns{
        {{0, Blue}, {69, Blue}, {70, Yellow}, {89, Yellow}, {90, Red}, {94, Red}, {95, White}}};
    for (const auto &[x, colour] : columns) {
        SCOPED_TRACE(x);
        EXPECT_EQ(Pixel(plain.bar, x, 0), Rgb(colour));
    }
}

TEST(ProgressBarTest, GradientStylesThatDrawAlikeGiveTheSamePicture)
{
    // Horizontal shading has no effect on a bar in the default draw style, and in the hot style
    // vertical and both give one picture. Whole surfaces are compared, so a difference in a single
    // pixel fails.
    PlainBar horizontal(120);
    horizontal.bar.SetGradientStyle(pbrGradientStyleHorizontal);
    horizontal.bar.SetPercent(60);
    PlainBar none(120);
    none.bar.SetPercent(60);
    EXPECT_EQ(horizontal.bar.Surface(), none.bar.Surface());

    PlainBar vertical(120);
    vertical.bar.SetDrawStyle(pbrDrawStyleHot);
    vertical.bar.SetGradientStyle(pbrGradientStyleVertical);
    vertical.bar.SetPercent(97);
    PlainBar both(120);
    both.bar.SetDrawStyle(pbrDrawStyleHot);
    both.bar.SetGradientStyle(pbrGradientStyleBoth);
    both.bar.SetPercent(97);
    EXPECT_EQ(vertical.bar.Surface(), both.bar.Surface());
    EXPECT_NE(vertical.bar.Surface(), none.bar.Surface());
}

TEST(ProgressBarTest, WideZonesAreCutIntoAtMostSixtyFiveSlices)
{
    // Columns, slice width and number of slices. The cases fit a width that doubles until the
    // whole quotient is at most 64: 130 / 2 is 65, so the width goes on to 4, while 129 / 2 is 64
    // and stays at 2. The odd column left over there makes the 65th slice.
    const std::array<std::array<int, 3>, 5> cases{
        {{129, 2, 65}, {130, 4, 33}, {64, 1, 64}, {65, 2, 33}, {1, 1, 1}}};
    for (const auto &[columns, width, steps] : cases) {
        SCOPED_TRACE(columns);
        const progressbar::SliceLayout layout = progressbar::SlicesFor(columns);
        EXPECT_EQ(layout.sliceWidth, width);
        EXPECT_EQ(layout.steps, steps);
    }
    // The table ends exactly on the second colour but begins one step past the first, because the
    // zone before it already shows the first colour in full.
    std::array<uint32_t, 64> table{};
    progressbar::BuildColorSteps(64, Blue, Yellow, table.data());
    EXPECT_EQ(table.back(), Yellow);
    EXPECT_NE(table.front(), Blue);
}

TEST(ProgressBarTest, ShadedZonesRunThroughTheirColourSteps)
{
    PlainBar plain(200, 11);
    // Height 11 gives a true middle row, row 5, where the shading reaches its full colour. Hot at
    // 100 keeps the red zone out of the picture.
    plain.bar.SetDrawStyle(pbrDrawStyleHot);
    plain.bar.SetGradientStyle(pbrGradientStyleBoth);
    plain.bar.SetHotPercent(100);
    plain.bar.SetColdPercent(10);
    plain.bar.SetMediumPercent(75); // 200 columns: a medium zone of 130
    plain.bar.SetPercent(75);
    // The zone from 10 to 75 percent is 65 percent of 200, or 130 columns, for which SlicesFor()
    // gives a width of 4.
    EXPECT_EQ(plain.bar.SliceWidth(), 4);

    // A 64-column zone: the last column takes the medium colour exactly at the middle row.
    PlainBar exact(100, 11);
    exact.bar.SetDrawStyle(pbrDrawStyleHot);
    exact.bar.SetGradientStyle(pbrGradientStyleBoth);
    exact.bar.SetHotPercent(100);
    exact.bar.SetColdPercent(10);
    // From 10 to 74 percent of 100 columns there are 64, so that each column is a slice of its
    // own. They run from x = 10 to 73, and x = 73 takes the last entry of the colour table.
    exact.bar.SetMediumPercent(74);
    exact.bar.SetPercent(100);
    EXPECT_EQ(exact.bar.SliceWidth(), 1);
    EXPECT_EQ(Pixel(exact.bar, 73, 5), Rgb(Yellow));
    EXPECT_EQ(Pixel(exact.bar, 0, 5), Rgb(Blue));
    EXPECT_EQ(Pixel(exact.bar, 0, 0), Rgb(White)); // pale at the edge

    // One column into the medium zone: that column has the first step.
    exact.bar.SetPercent(11);
    std::array<uint32_t, 64> steps{};
    progressbar::BuildColorSteps(64, Blue, Yellow, steps.data());
    EXPECT_EQ(Pixel(exact.bar, 10, 5), Rgb(steps[0]));
    EXPECT_EQ(Pixel(exact.bar, 11, 5), Rgb(White));
}

TEST(ProgressBarTest, ANewFillColourRebuildsTheColourSteps)
{
    // Sets up a bar that runs through all its zones, so the colour steps are part of the picture.
    // It is called before the new fill colour for one bar and after it for the other; steps kept
    // from the old colour would make the two pictures differ.
    const auto shaded = [](PlainBar &plain) {
        plain.bar.SetDrawStyle(pbrDrawStyleHot);
        plain.bar.SetGradientStyle(pbrGradientStyleBoth);
        plain.bar.SetPercent(100);
    };
    PlainBar changed(150);
    shaded(changed);
    changed.bar.SetFillColor(0x00A000);
    PlainBar fresh(150);
    fresh.bar.SetFillColor(0x00A000);
    shaded(fresh);
    EXPECT_EQ(changed.bar.Surface(), fresh.bar.Surface());
}

TEST(ProgressBarTest, ShadedBarsOfFewRowsTakeTheirColourWithoutAFade)
{
    // Halves of one row have no room for a fade: they take the full colour.
    for (const int height : {1, 3, 4}) {
        SCOPED_TRACE(height);
        PlainBar plain(40, height);
        plain.bar.SetGradientStyle(pbrGradientStyleBoth);
        plain.bar.SetPercent(100);
        // The bottom row has the full colour in all three heights. With a height of 1 it is also
        // the top row, so the check for a white top row applies from 3 rows on.
        EXPECT_EQ(Pixel(plain.bar, 5, height - 1), Rgb(Blue));
        if (height > 1) {
            EXPECT_EQ(Pixel(plain.bar, 5, 0), Rgb(White));
        }
    }
}

TEST(ProgressBarTest, StoredPropertiesComeBackThroughTheirSetters)
{
    ProgressBar bar;
    bar.SetBorderStyle(pbrBorderStyleSunken);
    bar.SetFillColor(0x123456);
    bar.SetPercent(42);
    bar.SetDrawStyle(pbrDrawStyleHot);
    // Lies below the default, so loading must take it as it is and not lift it to the other
    // thresholds.
    bar.SetColdPercent(60);
    platform::com::PropertyBag bag;
    bar.WriteProperties(bag);
    EXPECT_FALSE(bag.Contains(QStringLiteral("HotColor"))); // defaults are not written
    ProgressBar copy;
    copy.ReadProperties(bag);
    EXPECT_EQ(copy.BorderStyle(), pbrBorderStyleSunken);
    EXPECT_EQ(copy.FillColor(), 0x123456u);
    EXPECT_EQ(copy.Percent(), 42);
    EXPECT_EQ(copy.DrawStyle(), pbrDrawStyleHot);
    EXPECT_EQ(copy.ColdPercent(), 60);
    // BackColor was never set, so this value has to come from the default used in loading.
    EXPECT_EQ(copy.BackColor(), 0x8000000Fu);

    // Text that is no number must reach the caller as an AutomationError; the property is not
    // passed over in silence. A load that returns normally counts as a failure.
    platform::com::PropertyBag bad;
    bad.WriteProperty(QStringLiteral("Percent"), QStringLiteral("lots"));
    ProgressBar failing;
    try {
        failing.ReadProperties(bad);
        ADD_FAILURE() << "no conversion error";
    } catch (const platform::com::AutomationError &error) {
        EXPECT_EQ(error.Number(), 13);
    }
    failing.SetPercent(10); // loading is over: setters draw again
    EXPECT_FALSE(failing.Surface().isNull());
}

TEST(ProgressBarTest, MouseEventsReachTheHostInOrder)
{
    ProgressBar bar;
    bar.resize(100, 20);
    bar.show();
    std::vector<QString> events;
    // The signal hands its arguments over by reference, so the handlers take references too. Each
    // one notes its event as text, which puts order and arguments into one comparison at the end.
    QObject::connect(
        &bar, &ProgressBar::MouseDown, &bar,
        [&](qint16 &button, qint16 &shift, float &x, float &y) {
            events.push_back(
                QStringLiteral("down %1 %2 %3 %4").arg(button).arg(shift).arg(x).arg(y));
        });
    QObject::connect(&bar, &ProgressBar::MouseUp, &bar,
                     [&](qint16 &button, qint16 &, float &, float &) {
                         events.push_back(QStringLiteral("up %1").arg(button));
                     });
    QObject::connect(&bar, &ProgressBar::MouseMove, &bar,
                     [&](qint16 &button, qint16 &, float &x, float &) {
                         events.push_back(QStringLiteral("move %1 %2").arg(button).arg(x));
                     });
    QObject::connect(&bar, &ProgressBar::Click, &bar, [&] { events.push_back(u"click"_qs); });
    // Sends a press and a release at the same point. The left button and the Shift key both arrive
    // as 1, and the click follows the release.
    QTest::mouseClick(&bar, Qt::LeftButton, Qt::ShiftModifier, QPoint(30, 7));
    // Built by hand so that no button is held. Qt drops such a move for a widget without mouse
    // tracking, so its arrival also proves that the bar has tracking on. sendEvent() returns after
    // delivery, and the list is complete when it is compared.
    QMouseEvent hover(QEvent::MouseMove, QPointF(12, 5), bar.mapToGlobal(QPointF(12, 5)),
                      Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&bar, &hover);
    EXPECT_EQ(events, (std::vector<QString>{u"down 1 1 30 7"_qs, u"up 1"_qs, u"click"_qs,
                                            u"move 0 12"_qs}));
}

} // namespace
} // namespace zemstatus
