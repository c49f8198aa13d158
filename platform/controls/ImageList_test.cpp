/*
 * Checks how the image list sizes, finds, masks, overlays and draws its entries. The tests build
 * their own lists from Cell, which paints one square on a ground of the default mask colour, so
 * the expected pixels follow from where the square lies. Inside it the colour must survive;
 * outside it the pixel must be transparent, unless masking is off or a back colour fills it.
 */
#include "platform/controls/ImageList.h"

#include <gtest/gtest.h>

#include <QPainter>

namespace platform::controls {
namespace {

const QColor Magenta(255, 0, 255);

// A cell in the mask colour with one coloured square in it.
QImage Cell(int size, const QRect &square, const QColor &colour)
{
    // RGB32 has no transparency, so each pixel counts as opaque and can match the mask colour.
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(Magenta);
    QPainter painter(&image);
    painter.fillRect(square, colour);
    return image;
}

TEST(ImageListTest, TakesTheSizeOfItsFirstImageAndNumbersFromOne)
{
    ImageList list;
    list.Images().Add(Cell(16, QRect(0, 0, 4, 4), Qt::red), QStringLiteral("Red"));
    // Twice the size of the first picture, so it has to be scaled down to 16 by 16.
    list.Images().Add(Cell(32, QRect(0, 0, 32, 32), Qt::blue));
    EXPECT_EQ(list.ImageWidth(), 16);
    EXPECT_EQ(list.ImageHeight(), 16);
    EXPECT_FALSE(list.SetImageSize(32, 32));
    ASSERT_EQ(list.Images().Count(), 2);
    EXPECT_EQ(list.Images().Item(2).Picture().size(), QSize(16, 16));
    EXPECT_EQ(list.Images().Item(QStringLiteral("red")).Index(), 1);
    EXPECT_EQ(list.Images().Item(QVariant(2)).Index(), 2);
    EXPECT_TRUE(list.Images().Exists(QVariant(QStringLiteral("RED"))));
    EXPECT_FALSE(list.Images().Exists(QVariant(3)));
    EXPECT_THROW(list.Images().Item(0), platform::com::AutomationError);
    EXPECT_THROW(list.Images().Item(3), platform::com::AutomationError);
    EXPECT_THROW(list.Images().Item(QStringLiteral("Green")), platform::com::AutomationError);
    // The empty rectangle leaves the cell wholly in the mask colour; what is refused is the key,
    // which differs from "Red" only in case.
    EXPECT_THROW(list.Images().Add(Cell(16, QRect(), Qt::red), QStringLiteral("RED")),
                 platform::com::AutomationError);
    list.Images().Remove(QVariant(QStringLiteral("Red")));
    // The second entry has moved up to position 1, and its own Index must have followed.
    EXPECT_EQ(list.Images().Item(1).Index(), 1);
}

TEST(ImageListTest, MaskColourPixelsAreTransparentInPictureAndIcon)
{
    ImageList list;
    const ListImage &image = list.Images().Add(Cell(16, QRect(0, 0, 4, 4), Qt::red));
    EXPECT_EQ(image.Picture().pixelColor(1, 1), QColor(Qt::red));
    EXPECT_EQ(image.Picture().pixelColor(10, 10).alpha(), 0);
    EXPECT_EQ(image.ExtractIcon().toImage().pixelColor(10, 10).alpha(), 0);

    ImageList unmasked;
    unmasked.SetUseMaskColor(false);
    unmasked.Images().Add(Cell(16, QRect(), Qt::red));
    EXPECT_EQ(unmasked.Images().Item(1).Picture().pixelColor(10, 10), Magenta);
}

TEST(ImageListTest, OverlayKeepsTheBaseWhereTheMarkIsTransparent)
{
    ImageList list;
    list.Images().Add(Cell(16, QRect(0, 0, 10, 10), Qt::blue));   // base, top left
    list.Images().Add(Cell(16, QRect(8, 8, 8, 8), Qt::green));    // mark, bottom right
    const QImage both = list.Overlay(1, 2);
    EXPECT_EQ(both.pixelColor(2, 2), QColor(Qt::blue));    // base only
    EXPECT_EQ(both.pixelColor(9, 9), QColor(Qt::green));   // mark drawn over the base
    EXPECT_EQ(both.pixelColor(12, 12), QColor(Qt::green)); // mark only
    EXPECT_EQ(both.pixelColor(14, 2).alpha(), 0);          // neither: transparent
    // The entries are not added again: the back colour is read when the overlay is made.
    list.SetBackColor(0xFFFFFF);
    EXPECT_EQ(list.Overlay(1, 2).pixelColor(14, 2), QColor(Qt::white));
    EXPECT_THROW(list.Overlay(1, 3), platform::com::AutomationError);
}

TEST(ImageListTest, DrawsTransparentlyOrOverTheBackColour)
{
    ImageList list;
    list.SetBackColor(0x00FF00); // green
    list.Images().Add(Cell(4, QRect(0, 0, 1, 1), Qt::red));
    // Room for two cells of 4 pixels, at x 0 and x 5. Points (2, 2) and (7, 2) are therefore the
    // same masked pixel, drawn once without and once with the back colour.
    QImage surface(10, 4, QImage::Format_RGB32);
    surface.fill(Qt::white);
    {
        QPainter painter(&surface);
        list.Images().Item(1).Draw(painter, 0, 0, imlTransparent);
        list.Images().Item(1).Draw(painter, 5, 0, imlNormal);
    }
    EXPECT_EQ(surface.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(surface.pixelColor(2, 2), QColor(Qt::white));
    EXPECT_EQ(surface.pixelColor(5, 0), QColor(Qt::red));
    EXPECT_EQ(surface.pixelColor(7, 2), QColor(Qt::green));
}

} // namespace
} // namespace platform::controls
