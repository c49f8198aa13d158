// The displays on a screen with device pixel ratio 2: their bars and pictures are drawn in
// the screen's pixels, not at scale 1 and stretched.

#include "assets/Resource.h"
#include "controls/status/Filling.h"
#include "controls/status/ProgressBar.h"
#include "controls/status/State.h"

#include "platform/testing/ScaleTwo.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLabel>

namespace zemstatus {
namespace {

// Set before the test main creates the application.
const bool ScaleTwo = qputenv("QT_SCALE_FACTOR", "2");

using platform::testing::HasDetailBelowTwoPixels;

// Makes sure that the ratio of 2 really holds before a test draws. At ratio 1 the size checks
// would fail for a reason that has nothing to do with the displays.
class StatusScaleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // qputenv() returned whether the variable could be set; the next check tells whether the
        // application took it up. A failed assertion in SetUp() keeps the test body from running.
        ASSERT_TRUE(ScaleTwo);
        ASSERT_EQ(qGuiApp->devicePixelRatio(), 2.0);
    }
};

TEST_F(StatusScaleTest, TheBarsOfTheFillingAreDrawnInTheScreensPixels)
{
    Filling filling;
    // Collects the changes and lays the display out when redrawing returns. The height is then
    // fitted, so the resize below changes just the width.
    filling.SetRedraw(false);
    filling.SetAutosize(dbiAutosizeHeight);
    filling.SetGradient(true);
    filling.SetDataPercent(96);
    filling.SetLogPercent(40);
    filling.SetSessionsPercent(7);
    filling.SetRedraw(true);
    filling.resize(500, filling.height());
    filling.show();
    const QList<ProgressBar *> bars = filling.findChildren<ProgressBar *>();
    ASSERT_EQ(bars.size(), 3);
    for (const ProgressBar *bar : bars) {
        SCOPED_TRACE(bar->objectName().toStdString());
        // A bar without width would have an empty picture that says nothing about sharpness.
        ASSERT_GT(bar->width(), 0);
        EXPECT_EQ(bar->Surface().devicePixelRatio(), 2.0);
        // The surface has twice as many pixels in each direction as the bar has device-independent
        // units.
        EXPECT_EQ(bar->Surface().size(), bar->size() * 2);
        EXPECT_TRUE(HasDetailBelowTwoPixels(bar->Surface())); // the percent text, sharp
    }
}

TEST_F(StatusScaleTest, TheStateShowsTheInstancePictureDrawnForTheScreen)
{
    const zemassets::Resource resource;
    State state;
    state.SetIcon(resource.InstanceIcon(0, zemassets::zemResBMPInstTypeOLTP,
                                        zemassets::zemResBMPInstStateGreen));
    state.show();
    const QPixmap icon = state.Icon();
    EXPECT_EQ(icon.devicePixelRatio(), 2.0);
    // 64 pixels at ratio 2 cover 32 units. The label must take the 32, or the icon would need
    // twice its room in the layout.
    EXPECT_EQ(icon.size(), QSize(64, 64));
    EXPECT_EQ(icon.deviceIndependentSize().toSize(), QSize(32, 32));
    EXPECT_TRUE(HasDetailBelowTwoPixels(icon.toImage()));
    const auto *label = state.findChild<QLabel *>(QStringLiteral("imgIcon"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->size(), QSize(32, 32));
}

} // namespace
} // namespace zemstatus
