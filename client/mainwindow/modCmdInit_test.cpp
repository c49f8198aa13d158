/*
 * Runs the real set-up code for the command table and its controls and compares the outcome with
 * fixed keys, masks and counts. The first four tests build their own command lists, so no state
 * passes from one to the next; the toolbar and sidebar tests then hand InitMenus just the one
 * control they inspect. The last test needs no lists: it collects keys from the placement tables
 * and holds them against the range 0 to 102. A change to the table, a gate or a menu has to be
 * matched by the numbers here.
 */
#include "client/mainwindow/modCmdInit.h"

#include "assets/Resource.h"
#include "commands/CommandItem.h"
#include "commands/CommandList.h"
#include "commands/OutMenu.h"
#include "commands/OutMenuItem.h"
#include "commands/OutMenuItems.h"
#include "commands/ToolBar.h"
#include "platform/com/Missing.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QToolBar>

#include <set>

namespace zemclient {
namespace {

using namespace zemcommands;

struct Lists
{
    // Held by shared pointer because InitMenus takes the main list that way; the other two are
    // just passed by reference.
    std::shared_ptr<CommandList> main = std::make_shared<CommandList>();
    CommandList control;
    CommandList sub;
    zemassets::Resource resource;
    // The defaults tick Tree and leave Menu unticked, so that a mix-up of the two settings would
    // show.
    Lists(bool tree = true, bool menu = false)
    {
        modCmdInit::InitCommandItems(*main, control, sub, resource.ImageList16(), tree, menu);
    }
    std::shared_ptr<CommandItem> Item(qint32 key) const { return main->CommandItems()->Item(key); }
};

TEST(CommandTableTest, HoldsKeysZeroTo102InTheirAddingOrder)
{
    Lists lists;
    CommandItems *items = lists.main->CommandItems();
    ASSERT_EQ(items->Count(), 103);
    std::set<qint32> keys;
    // ItemByIndex counts from 1, so the loop includes Count() itself.
    for (qint32 i = 1; i <= items->Count(); ++i)
        keys.insert(items->ItemByIndex(i)->Key());
    // The set drops duplicates: 103 different keys with 0 as the smallest and 102 as the largest
    // leave no gap between them.
    EXPECT_EQ(keys.size(), 103u);
    EXPECT_EQ(*keys.begin(), 0);
    EXPECT_EQ(*keys.rbegin(), 102);
    // 58, 66 and 86 stand before 57, 65 and 85.
    auto position = [&](qint32 key) {
        for (qint32 i = 1; i <= items->Count(); ++i)
            if (items->ItemByIndex(i)->Key() == key)
                return i;
        // 0 cannot be a real position, because the index starts at 1.
        return 0;
    };
    EXPECT_LT(position(58), position(57));
    EXPECT_LT(position(66), position(65));
    EXPECT_LT(position(86), position(85));
    // With 58 ahead of 57, the next command after 57 is 59 and not 58.
    EXPECT_EQ(position(57) + 1, position(59));
}

TEST(CommandTableTest, CarriesGatesMasksStartStatesAndChecks)
{
    Lists lists(true, false);
    // These ten keys need 7.2. The gate is packed with the major number in the top byte and the
    // minor number in the next, so 0x07020000 is 7.2.
    const std::set<qint32> gate72 = {43, 44, 45, 51, 52, 54, 55, 58, 59, 70};
    for (qint32 key = 0; key <= 102; ++key) {
        SCOPED_TRACE(key);
        auto item = lists.Item(key);
        qint32 gate = gate72.count(key) ? 0x07020000 : 0;
        if (key == 46)
            gate = 0x07040000;
        if (key == 47)
            gate = 0x07050000;
        EXPECT_EQ(item->VersionNumber(), gate);
        // Mask 5 is the bits 1 and 4, which modCmdSet::SetCommand reads as instance types 0 and 2.
        // Mask 0 sets no restriction.
        EXPECT_EQ(item->InstanceType(), (key == 51 || key == 52 || key == 54) ? 5 : 0);
        EXPECT_EQ(item->Enabled(), key != 101);
        // 33 starts hidden because it shares its role with 32: the enabling pass shows one of the
        // two at a time.
        EXPECT_EQ(item->Visible(), key != 33 && key != 89);
    }
    EXPECT_EQ(lists.Item(26)->Checked(), 1);
    EXPECT_EQ(lists.Item(27)->Checked(), 0);
    EXPECT_EQ(lists.Item(26)->ItemType(), cmdTypeCheck);
    EXPECT_EQ(lists.Item(38)->ItemType(), cmdTypeSubCommand);
    EXPECT_EQ(lists.Item(102)->ItemType(), cmdTypeSeperator);
    EXPECT_EQ(lists.Item(9)->Caption(), lists.Item(19)->Caption());
    EXPECT_EQ(lists.Item(34)->Image(), lists.Item(97)->Image());
    EXPECT_EQ(lists.Item(97)->Caption(), QStringLiteral("&State"));
    EXPECT_EQ(lists.Item(101)->Caption(), QStringLiteral("&Stop"));
    // A command without an image reports a missing value, not the number 0.
    EXPECT_TRUE(platform::com::IsMissing(lists.Item(1)->Image()));
    EXPECT_EQ(lists.Item(2)->Image().toInt(), 37);
    EXPECT_EQ(lists.control.ImageList(), lists.resource.ImageList16());
}

TEST(CommandTableTest, ToolbarHoldsTwelveButtonsAndFiveSeparatorsElevenVisible)
{
    Lists lists;
    ToolBar bar;
    modCmdInit::MenuControls controls;
    controls.toolBar = &bar;
    modCmdInit::InitMenus(controls, lists.main);
    int buttons = 0, separators = 0, visible = 0;
    for (QAction *action : bar.InnerToolBar()->actions()) {
        if (action->isSeparator()) {
            ++separators;
            continue;
        }
        ++buttons;
        // A hidden command still gets its button, which is why twelve are counted but eleven are
        // visible.
        visible += action->isVisible() ? 1 : 0;
    }
    EXPECT_EQ(buttons, 12);
    EXPECT_EQ(separators, 5);
    EXPECT_EQ(visible, 11);
}

TEST(CommandTableTest, SidebarGroupsFollowTheInstanceSubmenus)
{
    Lists lists;
    OutMenu menu;
    modCmdInit::MenuControls controls;
    controls.outMenu = &menu;
    modCmdInit::InitMenus(controls, lists.main);
    // The two arrays run in parallel: group 38 has 9 entries, group 49 has 5, and so on to group
    // 62 with 11.
    const qint32 expectedKeys[] = {38, 49, 50, 53, 56, 62};
    const qint32 expectedCounts[] = {9, 5, 5, 2, 6, 11};
    ASSERT_EQ(menu.OutMenuItems()->Count(), 6);
    for (int i = 0; i < 6; ++i) {
        auto group = menu.OutMenuItems()->Item(i + 1);
        EXPECT_EQ(group->CommandItem()->Key(), expectedKeys[i]);
        EXPECT_EQ(group->OutMenuItems()->Count(), expectedCounts[i]);
    }
    // The Instance menu holds the same six groups with the same entries.
    const auto instance = modCmdInit::MainMenu().at(3);
    int found = 0;
    for (const auto &entry : instance.entries) {
        // Entries without a list of their own are skipped, so found counts submenus and serves as
        // the index into both arrays.
        if (entry.entries.empty())
            continue;
        EXPECT_EQ(entry.key, expectedKeys[found]);
        EXPECT_EQ(int(entry.entries.size()), expectedCounts[found]);
        ++found;
    }
    EXPECT_EQ(found, 6);
}

TEST(CommandTableTest, EveryPlacedKeyExistsAndSomeStandNowhere)
{
    std::set<qint32> placed;
    // A std::function captured by reference lets the lambda call itself for the nested entries; a
    // submenu's own key is inserted before its entries.
    std::function<void(const std::vector<modCmdInit::MenuEntry> &)> walk =
        [&](const std::vector<modCmdInit::MenuEntry> &entries) {
            for (const auto &entry : entries) {
                placed.insert(entry.key);
                walk(entry.entries);
            }
        };
    walk(modCmdInit::MainMenu());
    for (qint32 key : modCmdInit::ToolbarKeys())
        placed.insert(key);
    for (const auto &popup : modCmdInit::PopupEntries())
        placed.insert(popup.begin(), popup.end());
    EXPECT_EQ(modCmdInit::PopupEntries().size(), 9u);
    // These keys exist in the table but stand in no menu, toolbar or popup, so placing one of them
    // must be a deliberate change here too.
    for (qint32 key : {7, 8, 34, 63, 98, 99, 100})
        EXPECT_EQ(placed.count(key), 0u) << key;
    for (qint32 key : placed)
        EXPECT_TRUE(key >= 0 && key <= 102) << key;
}

} // namespace
} // namespace zemclient
