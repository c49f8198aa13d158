/*
 * Checks the conversions at overridden dpi values and against the real screen once the override is
 * gone.
 */
#include "platform/win/Twips.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

namespace platform::win {
namespace {

class TwipsTest : public ::testing::Test
{
protected:
    // The override is global and would otherwise carry over into later tests.
    void TearDown() override { SetDpiOverride(0, 0); }
};

TEST_F(TwipsTest, FifteenTwipsPerPixelAtNinetySixDpi)
{
    SetDpiOverride(96, 96);
    EXPECT_DOUBLE_EQ(TwipsPerPixelX(), 15);
    EXPECT_EQ(TwipsToPixelsX(1440), 96);
    // 22 * 96 / 1440 is 1.47.
    EXPECT_EQ(TwipsToPixelsY(22), 1); // rounded
    EXPECT_EQ(TwipsToPixelsX(-300), -20);
    EXPECT_DOUBLE_EQ(PixelsToTwipsY(10), 150);
}

TEST_F(TwipsTest, FollowsTheDpiAndFallsBackToTheScreen)
{
    SetDpiOverride(144, 120);
    EXPECT_DOUBLE_EQ(TwipsPerPixelX(), 10);
    EXPECT_DOUBLE_EQ(TwipsPerPixelY(), 12);
    EXPECT_EQ(TwipsToPixelsX(1440), 144);
    EXPECT_EQ(TwipsToPixelsY(1440), 120);
    EXPECT_DOUBLE_EQ(PixelsToTwipsX(3), 30);

    SetDpiOverride(0, 0);
    const QScreen *screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    // These rely on no fixed ScreenMetrics set being installed, since that would be read in place
    // of the screen.
    EXPECT_DOUBLE_EQ(TwipsPerPixelX(), 1440.0 / screen->logicalDotsPerInchX());
    EXPECT_DOUBLE_EQ(TwipsPerPixelY(), 1440.0 / screen->logicalDotsPerInchY());
}

} // namespace
} // namespace platform::win
