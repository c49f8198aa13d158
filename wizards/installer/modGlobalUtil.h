#pragma once

// The screen's size of a pixel in twips, measured once at start; page layouts use it.
namespace zeminstaller::modGlobalUtil {

void InitTwipsPerPixel();
// Whole twips per pixel; 15 before InitTwipsPerPixel.
int TwipsPerPixelX();
int TwipsPerPixelY();

} // namespace zeminstaller::modGlobalUtil
