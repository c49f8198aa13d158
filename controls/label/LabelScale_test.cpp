// The label on a screen with device pixel ratio 2: its text and pictures are drawn in the
// screen's pixels, not at scale 1 and stretched.

#include "controls/label/Label.h"

#include "platform/com/PropertyBag.h"

#include "platform/testing/ScaleTwo.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

namespace zemlabel {
namespace {

// Set before the test main creates the application.
const bool ScaleTwo = qputenv("QT_SCALE_FACTOR", "2");

using platform::testing::HasDetailBelowTwoPixels;

TEST(LabelScaleTest, TheTextAndThePictureAreDrawnInTheScreensPixels)
{
    ASSERT_TRUE(ScaleTwo);
    ASSERT_EQ(qGuiApp->devicePixelRatio(), 2.0);
    Label label;
    label.resize(300, 20);
    platform::com::PropertyBag bag;
    bag.WriteProperty("Appearance", 0);
    label.ReadProperties(bag);
    label.SetText(QStringLiteral("<img 0> The instance <b>PRODDB</b> is online."));
    label.show();
    const QImage &picture = label.Picture();
    EXPECT_EQ(picture.devicePixelRatio(), 2.0);
    EXPECT_EQ(picture.size(), label.size() * 2);
    EXPECT_TRUE(HasDetailBelowTwoPixels(picture));
    // The built-in picture takes 16 device-independent pixels: the text starts behind it.
    EXPECT_GT(label.MaxLineWidth(), 16 * 15);
    EXPECT_LT(label.height(), 40);
}

} // namespace
} // namespace zemlabel
