/*
 * Checks that an installed set of metrics reaches the metric queries and the twips conversion, and
 * that clearing it returns to the real screen.
 */
#include "platform/win/ScreenMetrics.h"

#include "platform/win/Twips.h"

#include <gtest/gtest.h>

namespace platform::win {
namespace {

class ScreenMetricsTest : public ::testing::Test
{
protected:
    // The fixed set is global, so it is cleared even when an assertion fails midway.
    void TearDown() override { ClearScreenMetrics(); }
};

TEST_F(ScreenMetricsTest, AFixedSetDecidesMetricsDepthAndTwips)
{
    ScreenMetrics fixed;
    fixed.menuImageWidth = 21;
    fixed.menuImageHeight = 20;
    fixed.scrollBarWidth = 17;
    fixed.captionHeight = 23;
    fixed.bitsPerPixel = 8;
    fixed.dpiX = 120;
    fixed.dpiY = 144;
    fixed.menuFont = QFont(QStringLiteral("Sans"), 11);
    SetScreenMetrics(fixed);
    EXPECT_EQ(GetSystemMetrics(SM_CXMENUSIZE), 21);
    EXPECT_EQ(GetSystemMetrics(SM_CYMENUSIZE), 20);
    EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), 17);
    EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION), 23);
    EXPECT_EQ(GetSystemMetrics(999), 0);
    EXPECT_EQ(BitsPerPixel(), 8);
    EXPECT_EQ(MenuFont().pointSize(), 11);
    // 1440 / 120 = 12 and 1440 / 144 = 10; the different values would reveal swapped axes.
    EXPECT_DOUBLE_EQ(TwipsPerPixelX(), 12.0);
    EXPECT_DOUBLE_EQ(TwipsPerPixelY(), 10.0);

    ClearScreenMetrics();
    // Real values vary by machine, hence bounds.
    EXPECT_GT(GetSystemMetrics(SM_CYMENUSIZE), 16);
    EXPECT_GE(BitsPerPixel(), 16);
}

} // namespace
} // namespace platform::win
