#pragma once

// Virtual-key codes and shift masks that the text views handle.
namespace zemviews::TextKeys {

constexpr int Return = 13;
constexpr int F = 70;
constexpr int F2 = 113;
constexpr int F3 = 114;
constexpr int CtrlMask = 2;

} // namespace zemviews::TextKeys
