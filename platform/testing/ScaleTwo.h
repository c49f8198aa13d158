#pragma once

// For test programs that run on a screen with device pixel ratio 2.

#include <QImage>

namespace platform::testing {

// Whether some aligned 2 x 2 block of the picture has pixels of different colours: a picture
// drawn at scale 1 and doubled has none.
inline bool HasDetailBelowTwoPixels(const QImage &picture)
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

} // namespace platform::testing
