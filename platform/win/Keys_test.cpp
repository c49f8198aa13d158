/*
 * Checks the key translation against a table of expected codes, and the two masks with single,
 * combined and unsupported flags. The key cases include both ends of the letter, digit and
 * function-key ranges.
 */
#include "platform/win/Keys.h"

#include <gtest/gtest.h>

namespace platform::win {
namespace {

TEST(KeysTest, QtKeysMapToTheirVirtualKeyCodes)
{
    const struct {
        int qtKey;
        int code;
    } cases[] = {
        {Qt::Key_Return, 13}, {Qt::Key_Enter, 13},  {Qt::Key_Tab, 9},      {Qt::Key_Backtab, 9},
        {Qt::Key_Escape, 27}, {Qt::Key_Space, 32},  {Qt::Key_Left, 37},    {Qt::Key_Down, 40},
        {Qt::Key_Delete, 46}, {Qt::Key_Shift, 16},  {Qt::Key_A, 65},       {Qt::Key_Z, 90},
        {Qt::Key_0, 48},      {Qt::Key_9, 57},      {Qt::Key_F1, 112},     {Qt::Key_F12, 123},
        {Qt::Key_F24, 135},   {Qt::Key_Menu, 93},   {Qt::Key_Exclam, 0},   {Qt::Key_unknown, 0},
    };
    // Prints a failing key in hexadecimal, the form in which Qt's header lists its key values.
    for (const auto &c : cases)
        EXPECT_EQ(VirtualKeyFromQt(c.qtKey), c.code) << std::hex << c.qtKey;
}

TEST(KeysTest, ModifiersAndButtonsGiveTheirMasks)
{
    EXPECT_EQ(ShiftMaskFromQt(Qt::NoModifier), 0);
    EXPECT_EQ(ShiftMaskFromQt(Qt::ShiftModifier | Qt::AltModifier), 5);
    // The keypad flag has no bit in the mask, so only Ctrl, 2, is left.
    EXPECT_EQ(ShiftMaskFromQt(Qt::ControlModifier | Qt::KeypadModifier), 2);
    EXPECT_EQ(MouseButtonMask(Qt::NoButton), 0);
    EXPECT_EQ(MouseButtonMask(Qt::LeftButton | Qt::MiddleButton), 5);
    EXPECT_EQ(MouseButtonMask(Qt::RightButton | Qt::BackButton), 2);
}

} // namespace
} // namespace platform::win
