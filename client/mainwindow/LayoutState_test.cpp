/*
 * Checks the three kinds of stored layout: toolbar text, pane percents and window placement.
 * Tables of cases run stored values through the load functions, and the pane cases go on to the
 * save function with what was shown. The expected numbers are written out, so changing a default
 * or a screen share means changing them here too.
 */
#include "client/mainwindow/LayoutState.h"

#include <gtest/gtest.h>

namespace zemclient {
namespace {

using namespace LayoutState;

TEST(LayoutStateTest, ToolbarStateRoundTripsAndRejectsBadText)
{
    const std::vector<BandState> bands = {{0, false, 2190}, {1, false, 3810}, {2, true, 2280}};
    const QString text = ToolbarStateText(bands);
    EXPECT_EQ(text, QStringLiteral("000219010038102102280"));
    const auto read = ParseToolbarState(text);
    // Stops the test before the indexing below could run past the end.
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[2].position, 2);
    EXPECT_TRUE(read[2].newRow);
    EXPECT_EQ(read[1].widthTwips, 3810);
    // In order: empty, five characters, eight characters, a new-row flag of 2, and a letter at the
    // right length.
    for (const char *bad : {"", "00021", "0002190x", "0202190", "00a2190"})
        EXPECT_TRUE(ParseToolbarState(QString::fromLatin1(bad)).empty()) << bad;
}

TEST(LayoutStateTest, OldPanelPercentIsReplacedOthersKept)
{
    // The length of 27 alone marks the old form; the digits do not matter.
    EXPECT_EQ(PanelPercentAtLoad(QString(27, u'1')), QStringLiteral("100020080015085015085"));
    EXPECT_EQ(PanelPercentAtLoad(QStringLiteral("100030070")), QStringLiteral("100030070"));
}

// The default panes show roomier; unmoved, they save as they were loaded.
TEST(LayoutStateTest, TheDefaultPanesShowRoomierAndSaveUnchangedUntilMoved)
{
    const QString standard = QStringLiteral("100020080015085015085");
    const QString roomy = QStringLiteral("100040060022078015085");
    const QString moved = QStringLiteral("100040060030070015085");
    struct Case
    {
        QString stored, shown, savedUnmoved;
    };
    const Case cases[] = {
        {standard, roomy, standard},
        {QString(27, u'1'), roomy, standard},
        {moved, moved, moved},
        {QString(), QString(), QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        EXPECT_EQ(PanelPercentShown(c.stored), c.shown);
        // The old form saves as the standard text, so it is gone after the first save even if
        // nothing was moved.
        EXPECT_EQ(PanelPercentToSave(PanelPercentShown(c.stored), c.stored), c.savedUnmoved);
        EXPECT_EQ(PanelPercentToSave(moved, c.stored), moved);
    }
}

TEST(LayoutStateTest, PlacementOffEveryScreenFallsBackToSeventyPercentCentred)
{
    const QRect first(0, 0, 1280, 800);
    const QRect second(1280, 0, 1920, 1080);
    struct Case
    {
        Placement stored;
        bool fallsBack;
    };
    // The state value of 2 in the first row does not affect the check. The row at 4000 lies 2720
    // right of the second screen's edge, beyond its width of 1920, and a height of 1200 exceeds
    // both screens.
    const Case cases[] = {
        {{100, 100, 800, 600, 2}, false},
        {{-10, 100, 800, 600, 0}, true},
        {{1400, 100, 1600, 900, 0}, false}, // on the second screen
        {{1500, 50, 1900, 1000, 0}, false}, // too wide for the first, fits the second
        {{4000, 100, 800, 600, 0}, true},
        {{100, 100, 800, 1200, 0}, true},
        {{0, 0, 0, 0, 0}, true}, // none stored: the first start's
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored.left);
        bool fellBack = false;
        const Placement used = PlacementAtLoad(c.stored, {first, second}, fellBack);
        EXPECT_EQ(fellBack, c.fallsBack);
        if (c.stored.width == 0) {
            // 80 percent of 1280 x 800, with the rest halved: (1280 - 1024) / 2 = 128.
            EXPECT_EQ(used.width, 1024);
            EXPECT_EQ(used.height, 640);
            EXPECT_EQ(used.left, 128);
            EXPECT_EQ(used.top, 80);
        } else if (c.fallsBack) {
            // 70 percent of the first screen, wherever the stored window lay: (1280 - 896) / 2 =
            // 192.
            EXPECT_EQ(used.width, 896);
            EXPECT_EQ(used.height, 560);
            EXPECT_EQ(used.left, 192);
            EXPECT_EQ(used.top, 120);
            EXPECT_EQ(used.state, 0);
        } else {
            EXPECT_EQ(used.left, c.stored.left);
        }
    }
}

} // namespace
} // namespace zemclient
