// The grid on a screen with device pixel ratio 2: the check and button pictures are drawn in the
// screen's pixels and keep their size in device-independent pixels.

#include "controls/grid/Grid.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

namespace zemgrid {
namespace {

// Set before the test main creates the application.
const bool ScaleTwo = qputenv("QT_SCALE_FACTOR", "2");

// Whether some aligned 2 x 2 block of the picture has pixels of different colours: a picture
// drawn at scale 1 and doubled has none.
bool HasDetailBelowTwoPixels(const QImage &picture)
{
    for (int y = 0; y + 1 < picture.height(); y += 2) {
        for (int x = 0; x + 1 < picture.width(); x += 2) {
            const QRgb first = picture.pixel(x, y);
            if (picture.pixel(x + 1, y) != first || picture.pixel(x, y + 1) != first
                || picture.pixel(x + 1, y + 1) != first)
                return true;
        }
    }
    return false;
}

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
