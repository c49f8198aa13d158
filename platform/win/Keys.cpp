/*
 * Translates Qt input values into window-system numbers without keeping any state. Keys go through
 * a table of exceptions first and then through ranges that can be computed, while modifiers and
 * buttons are mapped flag by flag.
 */
#include "platform/win/Keys.h"

#include <utility>

namespace platform::win {

namespace {

// Several Qt keys may share one code: Qt reports Shift+Tab as Key_Backtab, which is still the Tab
// key, 9.
constexpr std::pair<int, int> KeyTable[] = {
    {Qt::Key_Backspace, 8}, {Qt::Key_Tab, 9},     {Qt::Key_Backtab, 9},  {Qt::Key_Return, 13},
    {Qt::Key_Enter, 13},    {Qt::Key_Shift, 16},  {Qt::Key_Control, 17}, {Qt::Key_Alt, 18},
    {Qt::Key_Escape, 27},   {Qt::Key_Space, 32},  {Qt::Key_PageUp, 33},  {Qt::Key_PageDown, 34},
    {Qt::Key_End, 35},      {Qt::Key_Home, 36},   {Qt::Key_Left, 37},    {Qt::Key_Up, 38},
    {Qt::Key_Right, 39},    {Qt::Key_Down, 40},   {Qt::Key_Insert, 45},  {Qt::Key_Delete, 46},
    {Qt::Key_Menu, 93},
};

} // namespace

int VirtualKeyFromQt(int qtKey)
{
    for (const auto &[key, code] : KeyTable) {
        if (key == qtKey)
            return code;
    }
    if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z))
        return qtKey; // the same numbers as the virtual keys
    // Both ranges are consecutive, so F12 gives 112 + 11 = 123.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return 112 + (qtKey - Qt::Key_F1);
    return 0;
}

int ShiftMaskFromQt(Qt::KeyboardModifiers modifiers)
{
    // Flags not tested here, such as the keypad modifier, are dropped.
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0)
           | (modifiers & Qt::AltModifier ? 4 : 0);
}

int MouseButtonMask(Qt::MouseButtons buttons)
{
    return (buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0)
           | (buttons & Qt::MiddleButton ? 4 : 0);
}

} // namespace platform::win
