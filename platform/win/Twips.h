#pragma once

// Twips (1/1440 inch) and pixels, as VB's Screen.TwipsPerPixelX/Y: 1440 divided by the
// logical dots per inch of the screen metrics (ScreenMetrics.h), so 15 twips per pixel at 96
// dpi. Without a screen 96 dpi is used. GUI thread only.

namespace platform::win {

double TwipsPerPixelX();
double TwipsPerPixelY();

// Rounded to the nearest pixel.
int TwipsToPixelsX(double twips);
int TwipsToPixelsY(double twips);
double PixelsToTwipsX(double pixels);
double PixelsToTwipsY(double pixels);

// Fixes the dots per inch (tests); 0 for either returns to the screen's value.
void SetDpiOverride(double dpiX, double dpiY);

} // namespace platform::win
