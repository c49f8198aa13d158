#pragma once

// Keys, modifiers and mouse buttons as the window system numbers them: the virtual-key codes
// of Qt keys (VK_RETURN 13, VK_SPACE 32, VK_LEFT 37 ...), the 1 (Shift), 2 (Ctrl), 4 (Alt)
// shift mask and the 1 (left), 2 (right), 4 (middle) button mask of the key and mouse events.

#include <Qt>

namespace platform::win {

// The virtual-key code of a Qt key, 0 for a key without one.
int VirtualKeyFromQt(int qtKey);
// The 1 (Shift), 2 (Ctrl), 4 (Alt) mask of Qt modifiers.
int ShiftMaskFromQt(Qt::KeyboardModifiers modifiers);
// The 1 (left), 2 (right), 4 (middle) mask of Qt mouse buttons.
int MouseButtonMask(Qt::MouseButtons buttons);

} // namespace platform::win
