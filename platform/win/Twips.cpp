/*
 * Converts between twips and pixels per axis, taking the dpi from the override, then the current
 * screen metrics, then 96.
 */
#include "platform/win/Twips.h"

#include "platform/win/ScreenMetrics.h"

#include <cmath>

namespace platform::win {

namespace {

constexpr double TwipsPerInch = 1440.0;
constexpr double FallbackDpi = 96.0;

double g_dpiX = 0; // override; 0 for the screen's
double g_dpiY = 0;

double DpiX()
{
    if (g_dpiX > 0)
        return g_dpiX;
    const double dpi = CurrentScreenMetrics().dpiX;
    return dpi > 0 ? dpi : FallbackDpi;
}

double DpiY()
{
    if (g_dpiY > 0)
        return g_dpiY;
    const double dpi = CurrentScreenMetrics().dpiY;
    return dpi > 0 ? dpi : FallbackDpi;
}

int ToPixels(double twips, double dpi)
{
    // Halves round away from zero: at 96 dpi 22 twips are 1.47 pixels and give 1, while -22.5
    // twips give -2.
    const double pixels = std::round(twips * dpi / TwipsPerInch);
    // Infinite, NaN or huge results become 0, as a value outside the range of int has no defined
    // conversion.
    return std::isfinite(pixels) && std::fabs(pixels) < 1e9 ? static_cast<int>(pixels) : 0;
}

} // namespace

double TwipsPerPixelX()
{
    return TwipsPerInch / DpiX();
}

double TwipsPerPixelY()
{
    return TwipsPerInch / DpiY();
}

int TwipsToPixelsX(double twips)
{
    return ToPixels(twips, DpiX());
}

int TwipsToPixelsY(double twips)
{
    return ToPixels(twips, DpiY());
}

double PixelsToTwipsX(double pixels)
{
    return pixels * TwipsPerPixelX();
}

double PixelsToTwipsY(double pixels)
{
    return pixels * TwipsPerPixelY();
}

void SetDpiOverride(double dpiX, double dpiY)
{
    // The axes are set or cleared together, so (120, 0) clears both.
    const bool restore = dpiX <= 0 || dpiY <= 0;
    g_dpiX = restore ? 0 : dpiX;
    g_dpiY = restore ? 0 : dpiY;
}

} // namespace platform::win
