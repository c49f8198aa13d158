/*
 * Keeps the rounded twips per pixel separately for each thread, so InitTwipsPerPixel sets only its
 * caller's values and a thread that never calls it reads 15.
 */
#include "wizards/installer/modGlobalUtil.h"

#include "platform/win/Twips.h"

#include <cmath>

namespace zeminstaller::modGlobalUtil {

namespace {
thread_local int twipsPerPixelX = 15;
thread_local int twipsPerPixelY = 15;
} // namespace

void InitTwipsPerPixel()
{
    twipsPerPixelX = int(std::lround(platform::win::TwipsPerPixelX()));
    twipsPerPixelY = int(std::lround(platform::win::TwipsPerPixelY()));
}

int TwipsPerPixelX()
{
    return twipsPerPixelX;
}

int TwipsPerPixelY()
{
    return twipsPerPixelY;
}

} // namespace zeminstaller::modGlobalUtil
