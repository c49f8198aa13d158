/*
 * Checks ToolBar on a real command list, mainly by reading the actions and tool buttons of its
 * inner toolbar. The fixture ties one bar to the list from EditorCommands and records the captions
 * of the commands that report a click. Command positions count from 1 while the toolbar's actions
 * count from 0, so position 5 is buttons[4] when the whole list was added. Tests that use the
 * mouse or measure laid out widths first show the bar and wait until it is exposed.
 */
#include "commands/ToolBar.h"
#include "commands/LinkedItems.h"
#include "commands/MenuTestFixture_p.h"

#include "platform/com/PropertyBag.h"
#include "platform/win/SysColors.h"
#include "platform/win/Twips.h"

#include <gtest/gtest.h>

#include <QToolBar>
#include <QToolButton>

namespace zemcommands {
namespace {

using namespace zemcommands::testing;

class ToolBarTest : public ::testing::Test
{
protected:
    ToolBarTest()
    {
        // Set before any button is added, since buttons are asked for by key or position and take
        // their state from the list's commands.
        bar.SetCommandList(list.get());
        QObject::connect(list.get(), &CommandList::ItemClick, list.get(),
                         [this](CommandItem *item) { clicks.append(item->Caption()); });
    }

    // The keys the buttons carry as their tags, in toolbar order; a separator carries its
    // command's key as well.
    QList<qint32> ButtonKeys() const
    {
        QList<qint32> keys;
        for (const QAction *button : bar.InnerToolBar()->actions())
            keys.append(button->data().toInt());
        return keys;
    }

    // Gives null for an unknown key, and also for a separator, whose widget is not a QToolButton.
    QToolButton *ButtonOf(qint32 key) const
    {
        for (QAction *button : bar.InnerToolBar()->actions())
            if (button->data().toInt() == key)
                return qobject_cast<QToolButton *>(bar.InnerToolBar()->widgetForAction(button));
        return nullptr;
    }

    // The list uses these images by plain pointer and the bar uses the list, so the order of
    // declaration lets the bar go first and the images last.
    std::unique_ptr<platform::controls::ImageList> images = TwoColourImages();
    std::shared_ptr<CommandList> list = EditorCommands(images.get());
    // Refers into the list, so it has to be declared after it.
    CommandItems &items = *list->CommandItems();
    ToolBar bar;
    QStringList clicks;
};

// A click runs the command the button shows, or nothing once that command has left the list,
// also when another command has taken its key since.
TEST_F(ToolBarTest, AClickAfterTheListChangesRunsOnlyTheCommandOnTheButton)
{
    enum Change { changeNone, changeItemDropped, changeCommandRemoved, changeListRefilled };
    // The flag says whether a click on the second button must still run "Save &as...".
    const std::pair<Change, bool> cases[] = {{changeNone, true},
                                             {changeItemDropped, true},
                                             {changeCommandRemoved, false},
                                             {changeListRefilled, false}};
    for (const auto &[change, runs] : cases) {
        SCOPED_TRACE(change);
        // Each case gets its own list and toolbar, so a removed command does not carry over into
        // the next.
        std::shared_ptr<CommandList> other = EditorCommands(images.get());
        ToolBar toolbar;
        toolbar.SetCommandList(other.get());
        toolbar.ToolbarItems()->Add(cmdOpen);
        toolbar.ToolbarItems()->Add(cmdSaveAs);
        QStringList ran;
        QObject::connect(other.get(), &CommandList::ItemClick, other.get(),
                         [&ran](CommandItem *item) { ran.append(item->Caption()); });
        switch (change) {
        case changeNone:
            break;
        case changeItemDropped:
            // Drops the entry from the collection, yet the button is still there to click below
            // and its command still in the list, so the click must run it.
            toolbar.ToolbarItems()->Remove(2);
            break;
        case changeCommandRemoved:
            other->CommandItems()->Remove(cmdSaveAs);
            break;
        case changeListRefilled:
            other->CommandItems()->Remove(cmdSaveAs);
            // A different command under the same key. Finding it by key alone would run "&Drop
            // all" from a button that still reads "Save as...".
            other->CommandItems()->Add(cmdTypeDefault, cmdSaveAs, QStringLiteral("&Drop all"));
            break;
        }
        toolbar.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&toolbar));
        // value gives null for a missing index, which the next check reports instead of reading
        // past the end.
        QAction *button = toolbar.InnerToolBar()->actions().value(1);
        ASSERT_NE(button, nullptr);
        const QString onScreen = button->toolTip();
        QTest::mouseClick(toolbar.InnerToolBar()->widgetForAction(button), Qt::LeftButton);
        EXPECT_EQ(onScreen, QStringLiteral("Save as..."));
        EXPECT_EQ(ran, runs ? QStringList{QStringLiteral("Save &as...")} : QStringList());
    }
}

TEST_F(ToolBarTest, AddCommandItemsTakesTheRangeUpToTheLastPosition)
{
    struct Case
    {
        qint32 first, last;
        QList<qint32> keys;
    };
    // The list holds ten commands. -1 and -1 take them all, 2 to 4 takes three, and 5 to 3 falls
    // back to position 3, which is cmdOpen.
    const Case cases[] = {
        {-1, -1, {cmdFile, cmdEdit, cmdOpen, cmdSaveAs, cmdLine, cmdWrap, cmdDelete, cmdRecent,
                  cmdRecentOne, cmdCopy}},
        {2, 4, {cmdEdit, cmdOpen, cmdSaveAs}},
        {5, 3, {cmdOpen}},
    };
    for (const Case &c : cases) {
        bar.AddCommandItems(&items, c.first, c.last);
        EXPECT_EQ(ButtonKeys(), c.keys) << c.first << ", " << c.last;
        EXPECT_EQ(bar.ToolbarItems()->Count(), c.keys.size());
        // Empties the bar, so that the next case compares its own buttons alone.
        bar.RemoveCommandItems();
    }
    // A null collection is ignored without an error.
    bar.AddCommandItems(nullptr);
    EXPECT_EQ(bar.ToolbarItems()->Count(), 0);
}

TEST_F(ToolBarTest, ButtonsTakeTheirStyleAndStateFromTheCommand)
{
    // The two group commands follow the ten of the list, so their buttons are 10 and 11.
    items.Add(cmdTypeGroup, 200, QStringLiteral("&Left"));
    items.Add(cmdTypeGroup, 201, QStringLiteral("&Right"));
    // The button's pressed state follows Value, so this Checked must not show on buttons[5].
    items.Item(cmdWrap)->SetChecked(cmdItemChecked); // Value 0 decides
    items.Item(200)->SetValue(cmdItemPressed);
    bar.AddCommandItems(&items);

    const QList<QAction *> buttons = bar.InnerToolBar()->actions();
    // By index: 4 is cmdLine, 5 cmdWrap, 6 cmdDelete, 7 cmdRecent.
    EXPECT_TRUE(buttons[4]->isSeparator());
    EXPECT_TRUE(buttons[5]->isCheckable());
    EXPECT_FALSE(buttons[5]->isChecked());
    EXPECT_FALSE(buttons[7]->isCheckable()) << "a sub-command is a plain button";
    EXPECT_FALSE(buttons[6]->isEnabled());
    EXPECT_TRUE(buttons[10]->isChecked());
    EXPECT_FALSE(buttons[11]->isChecked());
    EXPECT_EQ(buttons[2]->text(), QString()) << "no captions unless asked";
    // The tooltip carries the caption without its mnemonic mark, even when the button shows no
    // text.
    EXPECT_EQ(buttons[2]->toolTip(), QStringLiteral("Open..."));
    EXPECT_FALSE(buttons[2]->icon().isNull());
    EXPECT_TRUE(buttons[0]->icon().isNull());

    // Clicking the second group button releases the first.
    ButtonOf(201)->click();
    EXPECT_TRUE(buttons[11]->isChecked());
    EXPECT_FALSE(buttons[10]->isChecked());
}

TEST_F(ToolBarTest, CaptionsReachOnlyButtonsAddedAfterwards)
{
    // Position 3 is added before captions are switched on and position 4 after, so the two buttons
    // must differ.
    bar.AddCommandItems(&items, 3, 3);
    bar.SetShowCaptions(true);
    bar.AddCommandItems(&items, 4, 4);
    const QList<QAction *> buttons = bar.InnerToolBar()->actions();
    EXPECT_EQ(buttons[0]->text(), QString());
    EXPECT_EQ(buttons[1]->text(), QStringLiteral("Save &as..."));
}

TEST_F(ToolBarTest, CaptionsShowWithTheirImagesWithoutAStyleListWrite)
{
    // Captions go below the images until StyleList says otherwise; buttons without one keep
    // the height of their image alone.
    bar.ToolbarItems()->Add(cmdOpen);
    bar.SetShowCaptions(true);
    bar.ToolbarItems()->Add(cmdSaveAs);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    const QToolButton *plain = ButtonOf(cmdOpen);
    const QToolButton *captioned = ButtonOf(cmdSaveAs);
    ASSERT_TRUE(plain && captioned);
    ASSERT_FALSE(captioned->icon().isNull());
    const QFontMetrics metrics(captioned->font());
    // Measured without the "&", which is not drawn as a character.
    EXPECT_GE(captioned->width(), metrics.horizontalAdvance(QStringLiteral("Save as...")));
    // A caption below the image makes the button at least one text line taller than the one
    // without.
    EXPECT_GE(captioned->sizeHint().height(), plain->sizeHint().height() + metrics.height());
    // Narrower than the caption, so the first button really shows its image alone.
    EXPECT_LT(plain->width(), metrics.horizontalAdvance(QStringLiteral("Save as...")));

    // With the caption beside the image, the extra line goes and the image's width is added
    // instead.
    bar.SetStyleList(true);
    EXPECT_LT(captioned->sizeHint().height(), plain->sizeHint().height() + metrics.height());
    EXPECT_GE(captioned->width(), metrics.horizontalAdvance(QStringLiteral("Save as..."))
                                      + captioned->iconSize().width());
}

TEST_F(ToolBarTest, CommandChangesReachTheButtonUntilItIsRemoved)
{
    bar.ToolbarItems()->Add(cmdOpen);
    bar.ToolbarItems()->Add(cmdWrap);
    QAction *open = bar.InnerToolBar()->actions()[0];
    QAction *wrap = bar.InnerToolBar()->actions()[1];
    // Changed on the commands, not on the buttons; the button has to follow by itself.
    items.Item(cmdOpen)->SetEnabled(false);
    items.Item(cmdWrap)->SetValue(cmdItemPressed);
    EXPECT_FALSE(open->isEnabled());
    EXPECT_TRUE(wrap->isChecked());
    items.Item(cmdOpen)->SetVisible(false);
    EXPECT_FALSE(open->isVisible());

    bar.RemoveCommandItems();
    EXPECT_EQ(bar.InnerToolBar()->actions().size(), 0);
    // No link may remain on the command, or its next change would go to a button that is gone.
    EXPECT_EQ(items.Item(cmdOpen)->LinkedItems()->Count(), 0);
    items.Item(cmdWrap)->SetValue(cmdItemUnpressed); // no button left to reach
    // No command has the key 999, and adding it raises error 5.
    EXPECT_EQ(ErrorNumberOf([&] { bar.ToolbarItems()->Add(999); }), 5);
}

TEST_F(ToolBarTest, ClickRunsTheEnabledCommandOnly)
{
    // Positions 3 to 7 run from cmdOpen to cmdDelete, which is disabled.
    bar.AddCommandItems(&items, 3, 7);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    QTest::mouseClick(ButtonOf(cmdOpen), Qt::LeftButton);
    QTest::mouseClick(ButtonOf(cmdDelete), Qt::LeftButton);
    QTest::mouseClick(ButtonOf(cmdOpen), Qt::RightButton);
    // Of the three clicks one counts: the second hits a disabled button and the third uses the
    // right mouse button.
    EXPECT_EQ(clicks, QStringList{QStringLiteral("&Open...")});
}

TEST_F(ToolBarTest, FitSizeCountsVisibleButtonsAndMinWidthAll)
{
    // Positions 3, 4 and 6 leave out the separator at 5, so the bar holds three real buttons.
    bar.AddCommandItems(&items, 3, 4);
    bar.AddCommandItems(&items, 6, 6);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    // Hidden after the bar is exposed, so its width now comes from the size hint in ButtonWidth.
    items.Item(cmdSaveAs)->SetVisible(false);
    const qint32 all = bar.MinWidth();
    const qint32 hidden = bar.ButtonWidth(bar.InnerToolBar()->actions()[1]);
    ASSERT_GT(hidden, 0);
    bar.FitSize();
    // Without a border the margins are 0, which leaves the fixed 60 twips and the two visible
    // buttons.
    EXPECT_EQ(bar.width(), platform::win::TwipsToPixelsX(60 + all - hidden));

    bar.SetBorderStyle(tbrBorderStyleRaised);
    bar.FitSize();
    // The raised style adds 60 twips on the left and 60 on the right.
    EXPECT_EQ(bar.width(), platform::win::TwipsToPixelsX(60 + 60 + 60 + all - hidden));
}

TEST_F(ToolBarTest, ResizeGrowsToTheToolbarAndItsMarginsButNeverShrinks)
{
    bar.AddCommandItems(&items, 3, 4);
    bar.SetBorderStyle(tbrBorderStyleRaised);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    // 5 pixels are too few for the toolbar, so the height is raised again while the width of 200
    // stays.
    bar.resize(200, 5);
    // 4 and 2 pixels are the raised style's 60 twips at the top and 30 at the bottom.
    const int needed = bar.InnerToolBar()->height() + 4 + 2;
    EXPECT_EQ(bar.height(), needed);
    EXPECT_EQ(bar.InnerToolBar()->geometry().topLeft(), QPoint(4, 4));
    // 4 is the left margin; 2 is the fixed inner right margin of 30 twips, not the style's own 60.
    EXPECT_EQ(bar.InnerToolBar()->width(), 200 - 4 - 2);
    // More than needed is left as asked.
    bar.resize(200, 80);
    EXPECT_EQ(bar.height(), 80);
}

TEST_F(ToolBarTest, BorderStylesDrawTheirEdges)
{
    bar.resize(40, 30);
    const QColor light = platform::win::GetSysColor(platform::win::COLOR_BTNHIGHLIGHT);
    const QColor shadow = platform::win::GetSysColor(platform::win::COLOR_BTNSHADOW);
    struct Case
    {
        qint32 style;
        QColor top, bottom;
    };
    // The top style draws nothing at the bottom, so the window colour must show there.
    const Case cases[] = {
        {tbrBorderStyleSingle, Qt::black, Qt::black},
        {tbrBorderStyleSoft, light, shadow},
        {tbrBorderStyleSoftTopBottom, light, shadow},
        {tbrBorderStyleTop, shadow, bar.palette().window().color()},
    };
    for (const Case &c : cases) {
        bar.SetBorderStyle(c.style);
        const QImage shot = bar.grab().toImage();
        // Column 20 is the middle of the 40 pixels, away from the corners where lines meet. The
        // last row is taken from the picture, since setting a style can make the bar taller than
        // 30.
        EXPECT_EQ(shot.pixel(20, 0), c.top.rgb()) << c.style;
        EXPECT_EQ(shot.pixel(20, shot.height() - 1), c.bottom.rgb()) << c.style;
    }
}

TEST_F(ToolBarTest, PropertiesRoundTripThroughTheBag)
{
    bar.SetBorderStyle(tbrBorderStyleSoft);
    bar.SetShowCaptions(true);
    bar.SetStyleList(true);
    platform::com::PropertyBag bag;
    bar.WriteProperties(bag);
    // One entry for each of the five stored properties, StyleFlat included although it still has
    // its initial value.
    EXPECT_EQ(bag.Count(), 5);

    // A new bar starts without border, captions or list style, so the values below must come from
    // the bag.
    ToolBar other;
    other.ReadProperties(bag);
    EXPECT_EQ(other.BorderStyle(), tbrBorderStyleSoft);
    EXPECT_TRUE(other.ShowCaptions());
    EXPECT_TRUE(other.StyleList());
    EXPECT_TRUE(other.StyleFlat());
    // Shows that reading goes through the setter and reaches the inner toolbar, not just the
    // stored flag.
    EXPECT_EQ(other.InnerToolBar()->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);

    // Read into the bar that already has settings, so what this bag lacks can be seen to survive.
    platform::com::PropertyBag plain;
    plain.WriteProperty(QStringLiteral("BorderStyle"), 0, 0);
    plain.WriteProperty(QStringLiteral("StyleFlat"), false);
    other.ReadProperties(plain);
    EXPECT_EQ(other.BorderStyle(), tbrBorderStyleNone);
    EXPECT_FALSE(other.StyleFlat());
    EXPECT_TRUE(other.ShowCaptions()) << "an absent property is skipped";
}

} // namespace
} // namespace zemcommands
