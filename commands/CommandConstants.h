#pragma once

// The enumerations of the command bars library; names and values are its interface.

namespace zemcommands {

enum CommandItemTypeConstants {
    cmdTypeDefault = 0,
    cmdTypeCheck = 1,
    cmdTypeSeperator = 2,
    cmdTypeSubCommand = 3,
    cmdTypeGroup = 4,
};

enum CommandItemCheckConstants { cmdItemUnchecked = 0, cmdItemChecked = 1 };

enum CommandItemValueConstants { cmdItemUnpressed = 0, cmdItemPressed = 1 };

enum CommandItemAlignmentConstants {
    cmdAlignmentLeft = 0,
    cmdAlignmentCenter = 1,
    cmdAlignmentRight = 2,
};

enum CommandItemClassConstants {
    cmdItemClassMenuItem = 0,
    cmdItemClassToolBar = 1,
    cmdItemClassOutMenu = 2,
    cmdItemClassButton = 3,
};

enum ZEMMenuItemTypeConstants { zemMenuItemTypeOwnerDraw = 0, zemMenuItemTypeString = 1 };

} // namespace zemcommands
