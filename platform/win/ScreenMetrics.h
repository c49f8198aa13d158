#pragma once

// Screen metrics the controls lay themselves out by (GetSystemMetrics, the menu font, the
// colour depth, the dots per inch behind the twips), read from one source: the screen and
// the application style by default, a fixed set in tests so that layouts are deterministic.
// GUI thread only.

#include <QFont>

namespace platform::win {

enum SystemMetricIndex {
    SM_CXVSCROLL = 2,
    SM_CYHSCROLL = 3,
    SM_CYCAPTION = 4,
    SM_CXMENUSIZE = 54,
    SM_CYMENUSIZE = 55,
};

struct ScreenMetrics
{
    int menuImageWidth = 19;  // SM_CXMENUSIZE, pixels
    int menuImageHeight = 19; // SM_CYMENUSIZE, pixels
    int scrollBarWidth = 16;  // SM_CXVSCROLL and SM_CYHSCROLL, pixels
    int captionHeight = 19;   // SM_CYCAPTION, pixels
    QFont menuFont;
    int bitsPerPixel = 32;
    double dpiX = 96;
    double dpiY = 96;
};

// The metrics in force: the fixed set when one is installed, else read from the screen.
ScreenMetrics CurrentScreenMetrics();
// Installs a fixed set (tests); ClearScreenMetrics returns to the screen.
void SetScreenMetrics(const ScreenMetrics &metrics);
void ClearScreenMetrics();

// GetSystemMetrics for the indexes above; 0 for any other index.
int GetSystemMetrics(int index);
int BitsPerPixel();
QFont MenuFont();

} // namespace platform::win
