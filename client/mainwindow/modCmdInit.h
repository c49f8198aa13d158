#pragma once

#include <QtGlobal>

#include <memory>
#include <span>
#include <vector>

namespace platform::controls {
class ImageList;
}

namespace zemcommands {
class Button;
class CommandItems;
class CommandList;
class MenuBar;
class MenuItem;
class OutMenu;
class Popup;
class ToolBar;
} // namespace zemcommands

namespace zemclient::modCmdInit {

// One row of the main window's command table. image 0 means the command has no image.
struct CommandDef
{
    qint32 itemType;
    qint32 key;
    const char16_t *caption;
    qint32 image;
};

// An entry of a menu structure; a submenu lists its own entries.
struct MenuEntry
{
    qint32 key;
    std::vector<MenuEntry> entries;
};

struct SidebarGroup
{
    qint32 key;
    std::vector<qint32> entries;
};

// The keys that have a fixed role in the window.
constexpr qint32 KeyExit = 12;
constexpr qint32 KeyTree = 26;
constexpr qint32 KeyMenu = 27;
constexpr qint32 KeyActions = 88;
constexpr qint32 KeyActionsSeparator = 89;
constexpr qint32 KeyState = 97;
constexpr qint32 KeyRefreshCurrent = 98;
constexpr qint32 KeyStop = 101;
constexpr qint32 KeySeparator = 102;
constexpr qint32 CommandCount = 103;

// The 103 commands in the order they are added.
std::span<const CommandDef> CommandTable();
std::vector<MenuEntry> MainMenu();
std::vector<qint32> ToolbarKeys();
std::vector<SidebarGroup> SidebarGroups();
// Popups 1 to 9 at positions 0 to 8.
std::vector<std::vector<qint32>> PopupEntries();

// Gives the three lists the image list and fills main with the command table; the check
// marks of Tree and Menu follow the two settings, the keys the window's key handlers.
void InitCommandItems(zemcommands::CommandList &main, zemcommands::CommandList &control,
                      zemcommands::CommandList &controlSub, platform::controls::ImageList *images,
                      bool viewTree, bool viewMenu);
void InitInstanceTypes(zemcommands::CommandItems &items);
void InitVersionNumbers(zemcommands::CommandItems &items);
// The keys of the tree and the lists, as key code and shift mask of their commands.
void InitKeys(zemcommands::CommandItems &items);

// The controls that show the command table; none is owned.
struct MenuControls
{
    zemcommands::MenuBar *menuBar = nullptr;
    zemcommands::ToolBar *toolBar = nullptr;
    zemcommands::OutMenu *outMenu = nullptr;
    zemcommands::Popup *popup = nullptr;
    zemcommands::Button *button = nullptr;
};

// Builds menu bar, toolbar, sidebar, popups and database button; returns the Actions entry.
std::shared_ptr<zemcommands::MenuItem>
InitMenus(const MenuControls &controls, const std::shared_ptr<zemcommands::CommandList> &main);

} // namespace zemclient::modCmdInit
