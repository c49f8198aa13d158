#pragma once

// System colours: the colour numbers of the Windows system-colour table mapped onto the
// application palette, and the 32-bit colour values of the suite (red + 256 green + 65536
// blue, or &H80000000 + n for system colour n). Reads QGuiApplication's palette when there is
// one, else Qt's default palette. GUI thread only.

#include <QColor>

#include <cstdint>

namespace platform::win {

enum SysColorIndex {
    COLOR_SCROLLBAR = 0,
    COLOR_BACKGROUND = 1,
    COLOR_ACTIVECAPTION = 2,
    COLOR_INACTIVECAPTION = 3,
    COLOR_MENU = 4,
    COLOR_WINDOW = 5,
    COLOR_WINDOWFRAME = 6,
    COLOR_MENUTEXT = 7,
    COLOR_WINDOWTEXT = 8,
    COLOR_CAPTIONTEXT = 9,
    COLOR_ACTIVEBORDER = 10,
    COLOR_INACTIVEBORDER = 11,
    COLOR_APPWORKSPACE = 12,
    COLOR_HIGHLIGHT = 13,
    COLOR_HIGHLIGHTTEXT = 14,
    COLOR_BTNFACE = 15,
    COLOR_BTNSHADOW = 16,
    COLOR_GRAYTEXT = 17,
    COLOR_BTNTEXT = 18,
    COLOR_INACTIVECAPTIONTEXT = 19,
    COLOR_BTNHIGHLIGHT = 20,
    COLOR_3DDKSHADOW = 21,
    COLOR_3DLIGHT = 22,
    COLOR_INFOTEXT = 23,
    COLOR_INFOBK = 24,
    COLOR_HOTLIGHT = 26,
    COLOR_GRADIENTACTIVECAPTION = 27,
    COLOR_GRADIENTINACTIVECAPTION = 28,
    COLOR_MENUHILIGHT = 29,
    COLOR_MENUBAR = 30,
    COLOR_3DFACE = COLOR_BTNFACE,
    COLOR_3DSHADOW = COLOR_BTNSHADOW,
    COLOR_3DHIGHLIGHT = COLOR_BTNHIGHLIGHT,
};

// The first system-colour value: &H80000000 + n stands for GetSysColor(n).
constexpr uint32_t SystemColorBase = 0x80000000u;

// The colour of system colour n; an unknown n gives the window text colour.
QColor GetSysColor(int index);

// A colour value of the suite as a QColor: a system colour number through GetSysColor, any
// other value as red + 256 green + 65536 blue (the top byte ignored).
QColor TranslateColor(uint32_t colour);

// A QColor as red + 256 green + 65536 blue.
uint32_t ColorToValue(const QColor &colour);

} // namespace platform::win
