// The grid on a screen with device pixel ratio 2: the check and button pictures are drawn in the
// screen's pixels and keep their size in device-independent pixels.

#include "controls/grid/Grid.h"

#include "platform/testing/ScaleTwo.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

namespace zemgrid {
namespace {

// Set before the test main creates the application.
const bool ScaleTwo = qputenv("QT_SCALE_FACTOR", "2");

using platform::testing::HasDetailBelowTwoPixels;

TEST(GridScaleTest, CellPicturesAreDrawnInTheScreensPixelsAtTheirOwnSize)
{
    ASSERT_TRUE(ScaleTwo);
    ASSERT_EQ(qGuiApp->devicePixelRatio(), 2.0);
    Grid grid;
    const struct
    {
        const char *name;
        QPixmap picture;
        QSize size;
    } pictures[] = {{"empty box", grid.CheckPicture(false), {14, 13}},
                    {"ticked box", grid.CheckPicture(true), {14, 13}},
                    {"button", grid.ButtonPicture(), {16, 16}}};
    for (const auto &picture : pictures) {
        SCOPED_TRACE(picture.name);
        EXPECT_EQ(picture.picture.devicePixelRatio(), 2.0);
        EXPECT_EQ(picture.picture.deviceIndependentSize().toSize(), picture.size);
        EXPECT_TRUE(HasDetailBelowTwoPixels(picture.picture.toImage()));
    }
}

} // namespace
} // namespace zemgrid
