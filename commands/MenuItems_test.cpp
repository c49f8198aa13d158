/*
 * Exercises menu levels through a MenuBar that is never shown, comparing three views of the same
 * entries: the order in the level, the previous and next links, and the actions in the built menu.
 * The cases go from adding and inserting through command sets to building, hiding and destroying.
 * Counts in LinkedItems and MenuAllItems show whether entries were registered and released along
 * the way. Menus are mostly built into a local QMenu, so that its actions can be read without a
 * window.
 */
#include "commands/LinkedItems.h"
#include "commands/MenuBar.h"
#include "commands/MenuItems.h"
#include "commands/MenuTestFixture_p.h"

#include <gtest/gtest.h>

#include <QMenu>
#include <QMenuBar>
#include <QStringList>

#include <functional>

namespace zemcommands {
namespace {

using zemcommands::testing::ErrorNumberOf;

// A menu bar (not shown) as owner of the levels, with commands 1 to 9 named A to I.
class MenuItemsTest : public ::testing::Test
{
protected:
    MenuItemsTest()
    {
        // Key 1 gives 'A' + 0 and key 9 gives 'A' + 8, which is I, so a caption tells which
        // command an entry shows.
        for (int key = 1; key <= 9; ++key)
            list->CommandItems()->Add(cmdTypeDefault, key, QString(QChar(u'A' + key - 1)));
        bar.SetCommandList(list);
    }

    // Reads the stored order and not the links, so that a comparison with Chain finds the two out
    // of step.
    static QStringList Captions(const MenuItems &level)
    {
        QStringList captions;
        for (const std::shared_ptr<MenuItem> &entry : level)
            captions.append(entry->CommandItem()->Caption());
        return captions;
    }

    // The captions along the chain, forwards, and backwards reversed again.
    static std::pair<QStringList, QStringList> Chain(const MenuItems &level)
    {
        QStringList forwards;
        QStringList backwards;
        // Item(1) would throw on an empty level.
        if (level.Count() == 0)
            return {};
        for (auto entry = level.Item(1); entry; entry = entry->NextItem())
            forwards.append(entry->CommandItem()->Caption());
        // Prepending while walking back from the last entry gives forward order, so both lists of
        // an intact chain are equal.
        for (auto entry = level.Item(level.Count()); entry; entry = entry->PrevItem())
            backwards.prepend(entry->CommandItem()->Caption());
        return {forwards, backwards};
    }

    // Reads the actions of the menu itself, so hidden entries are missing here although the level
    // still holds them.
    static QStringList Shown(const QWidget *menu)
    {
        QStringList texts;
        for (const QAction *action : menu->actions())
            texts.append(action->isSeparator() ? QStringLiteral("-") : action->text());
        return texts;
    }

    // Declared before the bar and therefore destroyed after it.
    std::shared_ptr<CommandList> list = std::make_shared<CommandList>();
    MenuBar bar;
};

TEST_F(MenuItemsTest, EntriesChainInOrderAndRegisterWithTheirCommands)
{
    MenuItems &level = *bar.MenuItems();
    for (int key : {1, 2, 3})
        level.Add(key);
    EXPECT_EQ(Chain(level), std::make_pair(QStringList({"A", "B", "C"}), QStringList({"A", "B", "C"})));
    EXPECT_EQ(level.Item(1)->PrevItem(), nullptr);
    EXPECT_EQ(level.Item(3)->NextItem(), nullptr);
    EXPECT_EQ(level.Item(2)->Parent(), &bar);
    EXPECT_EQ(list->CommandItems()->Item(2)->LinkedItems()->Count(), 1);
    // Keys belong to entries, not commands, and serve to find an entry in its command's
    // LinkedItems, so two entries must not share one.
    EXPECT_NE(level.Item(1)->Key(), level.Item(2)->Key());

    EXPECT_EQ(ErrorNumberOf([&] { level.Add(42); }), platform::com::ErrInvalidProcedureCall);
    MenuBar unlisted;
    EXPECT_EQ(ErrorNumberOf([&] { unlisted.MenuItems()->Add(1); }), platform::com::ErrObjectNotSet);
    // One past the last of three entries, the smallest lBefore that is refused.
    qint32 before = 4;
    qint32 after = 0;
    EXPECT_EQ(ErrorNumberOf([&] { level.AddCommandItem(list->CommandItems()->Item(4), {}, before, after); }),
              platform::com::ErrSubscriptOutOfRange);
    // The refused calls leave no trace: the level keeps its three entries, and command 4 has no
    // link because the position is checked before the entry is made.
    EXPECT_EQ(Captions(level), QStringList({"A", "B", "C"}));
    EXPECT_EQ(list->CommandItems()->Item(4)->LinkedItems()->Count(), 0);
}

TEST_F(MenuItemsTest, InsertedEntriesKeepCallOrderAndAdvanceThePosition)
{
    MenuItems &level = *bar.MenuItems();
    level.Add(1);
    level.Add(2);
    qint32 before = 0;
    qint32 after = 1;
    // E goes to offset 1 and after becomes 2; F then goes to offset 2 and after becomes 3. Without
    // the advance F would land in front of E.
    level.AddCommandItem(list->CommandItems()->Item(5), QStringLiteral("S"), before, after);
    level.AddCommandItem(list->CommandItems()->Item(6), QStringLiteral("S"), before, after);
    EXPECT_EQ(after, 3);
    EXPECT_EQ(Captions(level), QStringList({"A", "E", "F", "B"}));
    EXPECT_EQ(Chain(level).first, Captions(level));
    EXPECT_EQ(Chain(level).second, Captions(level));
}

TEST_F(MenuItemsTest, CommandSetsGoInFrontOfASubmenuAndComeOutAgain)
{
    MenuItems &top = *bar.MenuItems();
    const std::shared_ptr<MenuItem> view = top.Add(9);
    view->MenuItems()->Add(7);
    view->MenuItems()->Add(8);
    CommandList viewCommands;
    for (int key : {1, 2, 3})
        viewCommands.CommandItems()->Add(cmdTypeDefault, key, QString::number(key));

    // Starts before position 1: the commands go to offsets 0, 1 and 2 as the position advances,
    // which leaves G and H behind them in their old order.
    view->AddCommandItems(viewCommands.CommandItems(), QStringLiteral("A"), -1, -1, 1, 0);
    EXPECT_EQ(Captions(*view->MenuItems()), QStringList({"1", "2", "3", "G", "H"}));
    EXPECT_EQ(Chain(*view->MenuItems()).first, Captions(*view->MenuItems()));
    EXPECT_EQ(Chain(*view->MenuItems()).second, Captions(*view->MenuItems()));

    view->RemoveCommandItems(QStringLiteral("A"));
    EXPECT_EQ(Captions(*view->MenuItems()), QStringList({"G", "H"}));
    // G was linked back to the removed entry 3, so its previous link has to be empty again.
    EXPECT_EQ(view->MenuItems()->Item(1)->PrevItem(), nullptr);
    EXPECT_EQ(viewCommands.CommandItems()->Item(1)->LinkedItems()->Count(), 0);

    // lFirst beyond lCount takes the last position alone.
    view->AddCommandItems(viewCommands.CommandItems(), QStringLiteral("B"), 5, 3);
    EXPECT_EQ(Captions(*view->MenuItems()), QStringList({"G", "H", "3"}));
    // The entries of Add have an empty set name.
    view->MenuItems()->ClearByTag(QString());
    // G and H came in through Add and go; the entry tagged B stays.
    EXPECT_EQ(Captions(*view->MenuItems()), QStringList({"3"}));
}

TEST_F(MenuItemsTest, BuildingShowsVisibleEntriesAndRegistersAll)
{
    MenuItems &level = *bar.MenuItems();
    for (int key : {1, 2, 3, 4})
        level.Add(key);
    CommandItems &commands = *list->CommandItems();
    // Hidden before the build, so A and C are registered but get no place in the menu at first.
    commands.Item(1)->SetVisible(false);
    commands.Item(3)->SetVisible(false);
    QMenu host;
    ASSERT_EQ(level.Create(&host, true), &host);
    EXPECT_EQ(Shown(&host), QStringList({"B", "D"}));
    for (int position = 1; position <= 4; ++position) {
        const std::shared_ptr<MenuItem> entry = level.Item(position);
        // Position counts from 0 while Item counts from 1. The registration number equals the
        // entry's key, and hidden entries have one too.
        EXPECT_EQ(entry->Position(), position - 1);
        EXPECT_EQ(entry->CommandId(), entry->Key());
        EXPECT_EQ(bar.MenuAllItems()->Item(entry->CommandId()), entry);
        EXPECT_TRUE(entry->TopItem());
    }
    // Shown entries take their place in entry order, whatever the hidden ones before them.
    commands.Item(3)->SetVisible(true);
    // C goes in after B, its nearest earlier entry in the menu. A has no earlier entry and so
    // comes first in the next step.
    EXPECT_EQ(Shown(&host), QStringList({"B", "C", "D"}));
    commands.Item(1)->SetVisible(true);
    EXPECT_EQ(Shown(&host), QStringList({"A", "B", "C", "D"}));
    commands.Item(2)->SetVisible(false);
    EXPECT_EQ(Shown(&host), QStringList({"A", "C", "D"}));

    // Destroy into a menu of the caller leaves it, empty of entries.
    level.Destroy(&host);
    EXPECT_TRUE(host.actions().isEmpty());
    EXPECT_EQ(level.MenuHandle(), nullptr);
    // Destroy also releases the registrations and resets the command ids to 0, so a lookup by the
    // old key fails.
    EXPECT_EQ(bar.MenuAllItems()->Count(), 0);
    EXPECT_EQ(level.Item(1)->CommandId(), 0);
    EXPECT_EQ(ErrorNumberOf([&] { bar.MenuAllItems()->Item(level.Item(1)->Key()); }),
              platform::com::ErrInvalidProcedureCall);
}

TEST_F(MenuItemsTest, EntriesShowKindCheckStateAndEnablingInBothMenuKinds)
{
    CommandItems &commands = *list->CommandItems();
    commands.Add(cmdTypeCheck, 20, QStringLiteral("&Wrap"));
    commands.Add(cmdTypeSeperator, 21);
    commands.Item(20)->SetChecked(cmdItemChecked);
    commands.Item(20)->SetEnabled(false);
    commands.Item(1)->SetEnabled(false);
    commands.Item(2)->SetKeyCode(116);
    // Both item types must give the same actions. The commands are shared between the rounds,
    // while each round has its own owner.
    for (const ZEMMenuItemTypeConstants kind : {zemMenuItemTypeOwnerDraw, zemMenuItemTypeString}) {
        SCOPED_TRACE(kind);
        MenuBar owner;
        owner.SetCommandList(list);
        owner.SetMenuItemType(kind);
        for (int key : {20, 21, 1, 2})
            owner.MenuItems()->Add(key);
        // Without arguments the level makes a QMenu of its own, even though its owner is a menu
        // bar.
        auto *menu = qobject_cast<QMenu *>(owner.MenuItems()->Create());
        ASSERT_NE(menu, nullptr);
        const QList<QAction *> actions = menu->actions();
        ASSERT_EQ(actions.size(), 4);
        EXPECT_TRUE(actions[0]->isCheckable());
        EXPECT_TRUE(actions[0]->isChecked());
        EXPECT_FALSE(actions[0]->isEnabled());
        EXPECT_TRUE(actions[1]->isSeparator());
        EXPECT_FALSE(actions[2]->isEnabled());
        // Key code 116 appears as F5, separated from the caption by a tab.
        EXPECT_EQ(actions[3]->text(), QStringLiteral("B\tF5"));
        commands.Item(1)->SetEnabled(true);
        EXPECT_TRUE(actions[2]->isEnabled());
        // Disables command 1 again, since the second round expects to find it disabled.
        commands.Item(1)->SetEnabled(false);
        // No menu is passed, so the one the level made is deleted, though not until the event loop
        // gets to it.
        owner.MenuItems()->Destroy();
    }
}

TEST_F(MenuItemsTest, HiddenSubmenuIsBuiltWhenItsEntryIsShown)
{
    CommandItems &commands = *list->CommandItems();
    commands.Add(cmdTypeSubCommand, 30, QStringLiteral("&Recent"));
    MenuItems &level = *bar.MenuItems();
    level.Add(1);
    const std::shared_ptr<MenuItem> recent = level.Add(30);
    const std::shared_ptr<MenuItem> first = recent->MenuItems()->Add(2);
    recent->MenuItems()->Add(3);
    commands.Item(30)->SetVisible(false);
    QMenu host;
    level.Create(&host);
    // Just the two entries of the top level: a hidden entry's submenu is not built, so its two
    // entries are not registered yet.
    EXPECT_EQ(bar.MenuAllItems()->Count(), 2);
    EXPECT_EQ(recent->MenuItems()->MenuHandle(), nullptr);

    commands.Item(30)->SetVisible(true);
    ASSERT_EQ(host.actions().size(), 2);
    QMenu *submenu = host.actions()[1]->menu();
    ASSERT_NE(submenu, nullptr);
    EXPECT_EQ(Shown(submenu), QStringList({"B", "C"}));
    // Two top entries plus the two of the submenu, now that showing the entry has built it.
    EXPECT_EQ(bar.MenuAllItems()->Count(), 4);
    EXPECT_EQ(bar.MenuAllItems()->Item(first->Key()), first);

    // Hiding takes the submenu's registrations back, 4 to 2, and showing it again must not run
    // into duplicates.
    commands.Item(30)->SetVisible(false);
    EXPECT_EQ(bar.MenuAllItems()->Count(), 2);
    commands.Item(30)->SetVisible(true);
    EXPECT_EQ(bar.MenuAllItems()->Count(), 4);
    level.Destroy(&host);
    EXPECT_EQ(bar.MenuAllItems()->Count(), 0);
    // The registry is empty after Destroy, so the first Add succeeds and the second one raises the
    // error.
    EXPECT_EQ(ErrorNumberOf([&] { bar.MenuAllItems()->Add(first); bar.MenuAllItems()->Add(first); }),
              platform::com::ErrDuplicateKey);
}

} // namespace
} // namespace zemcommands
