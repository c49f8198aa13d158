#pragma once

#include "commands/CommandConstants.h"

#include <memory>

class QAction;
class QMenu;

namespace platform::controls {
class ImageList;
}

namespace zemcommands {

class CommandList;
class MenuAllItems;

// What the menu bar and the popup offer the entries they own (the Parent of a MenuItem).
// Showing, Hook, Unhook and Draw matter for the menu bar only.
class MenuOwner
{
public:
    virtual ~MenuOwner() = default;

    virtual std::shared_ptr<zemcommands::CommandList> CommandList() const = 0;
    // nullptr after CleanUp.
    virtual zemcommands::MenuAllItems *MenuAllItems() const = 0;
    virtual ZEMMenuItemTypeConstants MenuItemType() const = 0;
    virtual platform::controls::ImageList *ImageList() const = 0;
    virtual bool IsShowing() const { return false; }
    virtual void Hook() {}
    virtual void Unhook() {}
    virtual void Draw() {}
    // A built entry's action was put into a menu: the owner listens to it.
    virtual void AttachAction(QAction *action) = 0;
    // A menu of entries was built: the owner listens to its keys.
    virtual void AttachMenu(QMenu *) {}
};

} // namespace zemcommands
