/*
 * Fills the command list of the main window from one static table and builds the menu bar,
 * toolbar, sidebar, popup menus and state button on top of it. The controls hold no captions or
 * pictures of their own here: they are given command keys, and the table supplies the rest, so a
 * command shown in several places is one shared item. InitCommandItems has to run before
 * InitMenus, because the latter looks up an item in the filled list. The layouts are plain
 * functions returning key lists, and the sidebar groups also serve as submenus of the Instance
 * menu.
 */
#include "client/mainwindow/modCmdInit.h"

#include "assets/ResourceConstants.h"
#include "commands/Button.h"
#include "commands/CommandList.h"
#include "commands/MenuBar.h"
#include "commands/MenuItem.h"
#include "commands/MenuItems.h"
#include "commands/OutMenu.h"
#include "commands/OutMenuItem.h"
#include "commands/OutMenuItems.h"
#include "commands/Popup.h"
#include "commands/PopupMenu.h"
#include "commands/PopupMenus.h"
#include "commands/ToolBar.h"
#include "commands/ToolbarItems.h"
#include "platform/com/Missing.h"

namespace zemclient::modCmdInit {

namespace {

using namespace zemassets;
using zemcommands::cmdTypeCheck;
using zemcommands::cmdTypeDefault;
using zemcommands::cmdTypeSeperator;
using zemcommands::cmdTypeSubCommand;

// One-letter aliases for the item types, so that each row of the table stays on one line.
constexpr qint32 C = cmdTypeDefault;
constexpr qint32 K = cmdTypeCheck;
constexpr qint32 S = cmdTypeSubCommand;
constexpr qint32 L = cmdTypeSeperator;

// Key order, except that 58, 66 and 86 come before 57, 65 and 85.
constexpr CommandDef Table[] = {
    {S, 0, u"&File", 0},
    {C, 1, u"&New", 0},
    {C, 2, u"&Open...", zemResImg16FILE_OPEN},
    {C, 3, u"&Close", 0},
    {C, 4, u"&Save", zemResImg16FILE_SAVE},
    {C, 5, u"Save &As...", 0},
    {C, 6, u"Add &Folder", zemResImg16FOLDER_NEW},
    {C, 7, u"&Print...", zemResImg16PRINT},
    {C, 8, u"Print S&etup...", 0},
    {C, 9, u"&Delete", zemResImg16DELETE},
    {C, 10, u"Re&name", zemResImg16RENAME},
    {C, 11, u"Proper&ties...", zemResImg16PROPERTIES},
    {C, 12, u"E&xit", 0},
    {C, 13, u"S&ync Server", zemResImg16SyncServer},
    {S, 14, u"&Edit", 0},
    {C, 15, u"&Undo", zemResImg16UNDO},
    {C, 16, u"Cu&t", zemResImg16CUT},
    {C, 17, u"&Copy", zemResImg16COPY},
    {C, 18, u"&Paste", zemResImg16PASTE},
    {C, 19, u"&Delete", zemResImg16DELETE},
    {S, 20, u"&View", 0},
    {C, 21, u"&Refresh", zemResImg16REFRESH},
    {K, 22, u"Large &Icons", zemResImg16VIEW_LARGE},
    {K, 23, u"&Small Icons", zemResImg16VIEW_SMALL},
    {K, 24, u"&List", zemResImg16VIEW_LIST},
    {K, 25, u"&Details", zemResImg16VIEW_DETAILS},
    {K, 26, u"&Tree", 0},
    {K, 27, u"&Menu", 0},
    {C, 28, u"O&ptions", 0},
    {S, 29, u"&Instance", 0},
    {C, 30, u"&Create...", zemResImg16DB_WIZARD},
    {C, 31, u"&Add...", zemResImg16DB_REGISTER},
    {C, 32, u"C&onnect", zemResImg16CONNECT},
    {C, 33, u"&Disconnect", zemResImg16DISCONNECT},
    {C, 34, u"", zemResImg16DB},
    {C, 35, u"Backup &Wizard...", zemResImg16BACKUP_SAVE},
    {C, 36, u"&Recovery...", zemResImg16BACKUP_RESTORE},
    {C, 37, u"Recovery with &Initialization...", zemResimg16RecoveryInit},
    {S, 38, u"In&formation", zemResImg16INFOS},
    {C, 39, u"Backup &History", zemResImg16BACKUP_HISTORY},
    {C, 40, u"&Parameters", zemResImg16PARAMETERS},
    {C, 41, u"&Activity", zemResImg16InfoActivity},
    {C, 42, u"&Caches", zemResImg16INFO_CACHE},
    {C, 43, u"&Data Area", zemResImg16INFO_DATA},
    {C, 44, u"&Log Area", zemResImg16INFO_LOG},
    {C, 45, u"&Sessions", zemResImg16INFO_USERS},
    {C, 46, u"Database &Analyzer", zemResImg16DBAnalyzer},
    {C, 47, u"System &Tables", zemResImg16InfoTable},
    {C, 48, u"S&ysDD Tables", zemResImg16InfoTable},
    {S, 49, u"&Backup", zemResImg16BACKUP_SAVE},
    {S, 50, u"&Recovery", zemResImg16BACKUP_RESTORE},
    {C, 51, u"I&ndex", zemResImg16INDEXES},
    {C, 52, u"&Volumes", zemResImg16REINTEGRATE_DEVSPACE},
    {S, 53, u"&Tuning", zemResImg16MAINTENANCE},
    {C, 54, u"&Optimizer Statistics", zemResImg16UPDSTAT},
    {C, 55, u"&Index Use", zemResImg16INDEXES},
    {S, 56, u"Ch&eck", zemResImg16DIAGNOSE},
    {C, 58, u"&Database Structure...", zemResImg16VERIFY},
    {C, 57, u"&Backup...", zemResimg16CheckBackup},
    {C, 59, u"Database &Server", zemResImg16SHOWS},
    {C, 60, u"Diagnosis &Files", zemResImg16FILES},
    {C, 61, u"Database &Trace", zemResImg16DIAG_KNLTRACE},
    {S, 62, u"Confi&guration", zemResImg16CONFIGURATION},
    {C, 63, u"&Configuration Wizard...", zemResImg16ConfigWizard},
    {C, 64, u"Backup &Medium", zemResImg16BACKUP_MEDIA},
    {C, 66, u"&Parameters", zemResImg16PARAMETERS},
    {C, 65, u"&Volumes", zemResImg16DEVSPACES},
    {C, 67, u"&Log Settings...", zemResImg16LOGMODE_SINGLE},
    {C, 68, u"&Hot Standby...", zemResImg16HSSStandby},
    {C, 69, u"&Database User...", zemResImg16UserBlue},
    {C, 70, u"ZEM &Operator...", zemResImg16USERS},
    {C, 71, u"M&apchar Sets", zemResImg16MAPCHARSETS},
    {C, 72, u"&Termchar Sets", zemResImg16TERMCHARSETS},
    {C, 73, u"Upgrade &System Tables", zemResImg16SYSTABLES},
    {C, 74, u"Load T&utorial", zemResImg16SYSTABLES},
    {C, 75, u"Co&mmand Line", zemResImg16COMMAND},
    {C, 76, u"Sessi&ons", zemResImg16SESSIONS},
    {C, 77, u"S&napshot", zemResImg16Snapshot},
    {C, 78, u"&Create Snapshot", zemResImg16SnapshotCreate},
    {C, 79, u"R&evert to Snapshot", zemResImg16SnapshotRevert},
    {C, 80, u"&Delete Snapshot", zemResImg16SnapshotDelete},
    {C, 81, u"Set A&uto Log On/Off", 0},
    {C, 82, u"Data Area Extension...", 0},
    {C, 83, u"Automatic Statistics Update...", 0},
    {C, 84, u"Sho&w Console", 0},
    {C, 86, u"De&lete...", zemResImg16DELETE},
    {C, 85, u"&Initialize...", zemResImg16DB_WIZARD},
    {C, 87, u"Dro&p", zemResImg16DELETE},
    {S, 88, u"&Actions", 0},
    {L, 89, u"", 0},
    {S, 90, u"&Tools", 0},
    {C, 91, u"&Querdesk", zemResImg16QUERDESK},
    {S, 92, u"&Help", 0},
    {C, 93, u"&Contents...", zemResImg16HelpContents},
    {C, 94, u"&Index...", zemResImg16HelpIndex},
    {C, 95, u"&Search...", zemResImg16HelpSearch},
    {C, 96, u"&About", 0},
    {C, 97, u"&State", zemResImg16DB},
    {C, 98, u"", 0},
    {C, 99, u"", 0},
    {C, 100, u"", 0},
    {C, 101, u"&Stop", zemResImg16CANCEL},
    {L, 102, u"", 0},
};
// Ties the table to the declared count: adding or removing a row without changing CommandCount
// stops the build. It checks the number of rows only, not whether the keys are unique.
static_assert(std::size(Table) == CommandCount);

constexpr qint32 Gate72 = 0x07020000;
constexpr qint32 Gate74 = 0x07040000;
constexpr qint32 Gate75 = 0x07050000;
constexpr qint32 Sep = KeySeparator;

// The keys that the tree and the lists give commands (virtual-key code, 1 Shift, 2 Ctrl, 4 Alt),
// so that the entries of the commands show them.
struct CommandKey
{
    // The key of the command in the table, not a keyboard key; the keyboard side is in the next
    // two fields.
    qint32 key;
    qint16 keyCode;
    qint16 shift;
};
// The shift values are sums of the bits named above. {99, 67, 3} is Ctrl+Shift+C, since 67 is the
// letter C and 3 is 1 + 2; {11, 13, 4} is Alt+Enter for the properties, and {13, 116, 2} is
// Ctrl+F5, while plain F5 belongs to command 21.
constexpr CommandKey Keys[] = {
    {9, 46, 0},  {11, 13, 4}, {13, 116, 2}, {21, 116, 0}, {33, 27, 0},
    {84, 68, 2}, {97, 13, 0}, {99, 67, 3},  {100, 68, 3},
};

// Builds an entry with a single level of children, each without children of its own. Deeper menus
// come from putting such an entry into another one, as MainMenu does with the sidebar groups.
MenuEntry Sub(qint32 key, std::vector<qint32> keys)
{
    MenuEntry entry{key, {}};
    for (qint32 k : keys)
        entry.entries.push_back({k, {}});
    return entry;
}

// Adds the entries in order and descends into those that have children, passing the child
// collection of the item just added. An entry with no children is a leaf and ends the recursion.
void AddEntries(zemcommands::MenuItems *items, const std::vector<MenuEntry> &entries)
{
    for (const MenuEntry &entry : entries) {
        auto item = items->Add(entry.key);
        if (!entry.entries.empty())
            AddEntries(item->MenuItems(), entry.entries);
    }
}

} // namespace

// The span refers to the static table itself, so nothing is copied and it stays valid as long as
// the program runs.
std::span<const CommandDef> CommandTable()
{
    return Table;
}

std::vector<MenuEntry> MainMenu()
{
    // The Instance menu is put together in three parts: the leading commands, one submenu for each
    // sidebar group, and the trailing commands. The group with key 53, for example, becomes a
    // submenu holding 54 and 55.
    MenuEntry instance{29, {}};
    for (qint32 k : {31, 30, Sep, 85, Sep, 32, 33, Sep, 97, Sep})
        instance.entries.push_back({k, {}});
    // Taking the groups from SidebarGroups keeps menu and sidebar alike: a key added to a group
    // there appears in both.
    for (const SidebarGroup &group : SidebarGroups()) {
        MenuEntry sub = Sub(group.key, group.entries);
        instance.entries.push_back(sub);
    }
    for (qint32 k : {Sep, 75, 76, 77, Sep, 81, 82, 83, Sep, 84, Sep, 86, Sep, 87})
        instance.entries.push_back({k, {}});
    return {
        Sub(0, {1, 2, 3, Sep, 4, 5, Sep, 6, Sep, 13, Sep, 9, 10, 11, Sep, 12}),
        Sub(14, {15, Sep, 16, 17, 18, 19}),
        Sub(20, {21, Sep, 22, 23, 24, 25, Sep, 26, 27, Sep, 28}),
        instance,
        Sub(88, {89}),
        Sub(90, {91}),
        Sub(92, {93, 94, 95, Sep, 96}),
    };
}

std::vector<qint32> ToolbarKeys()
{
    return {2, 4, Sep, 31, 30, Sep, 32, 33, Sep, 21, Sep, 101, Sep, 22, 23, 24, 25};
}

// The key of a group is itself a submenu command in the table, which gives the group its caption
// and picture. A command may belong to several groups: 39 is in 38 and 49, and 64 is in 49 and 62.
// The order of the keys is the display order, not the numeric one.
std::vector<SidebarGroup> SidebarGroups()
{
    return {
        {38, {41, 42, 43, 44, 39, 40, 45, 47, 48}},
        {49, {35, 39, 64, 78, 80}},
        {50, {36, 37, 79, 51, 52}},
        {53, {54, 55}},
        {56, {58, 57, 59, 60, 61, 46}},
        {62, {64, 66, 65, 69, 70, 67, 68, 71, 72, 73, 74}},
    };
}

// Each inner list becomes one popup menu. The menus are added without a key, so only the position
// tells them apart: the third, fourth and ninth lists are equal, yet merging or reordering them
// would shift the menus that follow.
std::vector<std::vector<qint32>> PopupEntries()
{
    return {
        {6, 31},
        {6, 31, Sep, 9, 10, 11, Sep, 21},
        {31, Sep, 11},
        {31, Sep, 11},
        {31, Sep, 13, Sep, 9, 11, Sep, 21},
        {13, Sep, 9, 11},
        {31, Sep, 21},
        {32, 33, Sep, 81, Sep, 9, 10, 11, Sep, 21},
        {31, Sep, 11},
    };
}

// All three lists get the same images, but only main is filled with commands here. The rows must
// be added first, because the check marks, the hidden separator and the three Init functions at
// the end fetch existing items by key.
void InitCommandItems(zemcommands::CommandList &main, zemcommands::CommandList &control,
                      zemcommands::CommandList &controlSub, platform::controls::ImageList *images,
                      bool viewTree, bool viewMenu)
{
    main.SetImageList(images);
    control.SetImageList(images);
    controlSub.SetImageList(images);
    zemcommands::CommandItems *items = main.CommandItems();
    for (const CommandDef &def : Table) {
        // An image number of 0 in the table means no picture; it is passed on as a missing
        // argument instead of as the number 0.
        const QVariant image = def.image ? QVariant(def.image) : platform::com::MissingValue();
        // Stop starts out disabled and Disconnect (33) hidden; all other commands start enabled
        // and visible. These are initial states only.
        const bool enabled = def.key != KeyStop;
        const bool visible = def.key != 33;
        items->Add(def.itemType, def.key, QString::fromUtf16(def.caption), image, enabled,
                   visible);
    }
    items->Item(KeyTree)->SetChecked(viewTree ? 1 : 0);
    items->Item(KeyMenu)->SetChecked(viewMenu ? 1 : 0);
    items->Item(KeyActionsSeparator)->SetVisible(false);
    InitInstanceTypes(*items);
    InitVersionNumbers(*items);
    InitKeys(*items);
}

// Sets the instance type on three commands; the others keep what they had when they were added.
// The same three also get a version number from InitVersionNumbers, so both values apply to them.
void InitInstanceTypes(zemcommands::CommandItems &items)
{
    for (qint32 key : {51, 52, 54})
        items.Item(key)->SetInstanceType(5);
}

// Sets a version number on twelve commands: ten get Gate72, 46 gets Gate74 and 47 gets Gate75.
// Submenu headers get none, so 53 carries no number although both of its entries, 54 and 55, do.
void InitVersionNumbers(zemcommands::CommandItems &items)
{
    for (qint32 key : {43, 44, 45, 51, 52, 54, 55, 58, 59, 70})
        items.Item(key)->SetVersionNumber(Gate72);
    items.Item(46)->SetVersionNumber(Gate74);
    items.Item(47)->SetVersionNumber(Gate75);
}

void InitKeys(zemcommands::CommandItems &items)
{
    for (const CommandKey &command : Keys) {
        items.Item(command.key)->SetKeyCode(command.keyCode);
        items.Item(command.key)->SetShift(command.shift);
    }
}

// Each control is optional, and a null pointer skips its part. The result is the menu bar item of
// the Actions menu, or null when there is no menu bar. The menu bar and the popup control receive
// the shared pointer, while the toolbar, the sidebar and the button get a raw one that conveys no
// ownership, so the caller has to keep main alive for them.
std::shared_ptr<zemcommands::MenuItem>
InitMenus(const MenuControls &controls, const std::shared_ptr<zemcommands::CommandList> &main)
{
    std::shared_ptr<zemcommands::MenuItem> actions;
    if (controls.menuBar) {
        controls.menuBar->SetCommandList(main);
        controls.menuBar->SetImageChecked(int(zemResImg16SMALL_CHECK));
        controls.menuBar->SetImageUnChecked(int(zemResImg16EMPTY));
        const std::vector<MenuEntry> menu = MainMenu();
        for (const MenuEntry &top : menu) {
            auto item = controls.menuBar->MenuItems()->Add(top.key);
            // The top entry has just been added, so only its children are passed on; for the
            // Instance menu the recursion then adds the group submenus as well.
            AddEntries(item->MenuItems(), top.entries);
            // Remembers this item for the caller; the menu itself is built with nothing but
            // command 89 in it.
            if (top.key == KeyActions)
                actions = item;
        }
    }
    if (controls.toolBar) {
        controls.toolBar->SetCommandList(main.get());
        for (qint32 key : ToolbarKeys())
            controls.toolBar->ToolbarItems()->Add(key);
    }
    if (controls.outMenu) {
        controls.outMenu->SetCommandList(main.get());
        // Two levels: a button for each group, and below it the commands of that group in the
        // order listed.
        for (const SidebarGroup &group : SidebarGroups()) {
            auto button = controls.outMenu->OutMenuItems()->Add(group.key);
            for (qint32 key : group.entries)
                button->OutMenuItems()->Add(key);
        }
    }
    if (controls.popup) {
        controls.popup->SetCommandList(main);
        for (const std::vector<qint32> &entries : PopupEntries()) {
            auto popup = controls.popup->PopupMenus()->Add();
            for (qint32 key : entries)
                popup->MenuItems()->Add(key);
        }
    }
    if (controls.button) {
        controls.button->SetCommandList(main.get());
        // The button shows a single command, looked up in main, which must therefore already
        // contain the rows of the table.
        controls.button->SetCommandItem(main->CommandItems()->Item(KeyState));
    }
    return actions;
}

} // namespace zemclient::modCmdInit
