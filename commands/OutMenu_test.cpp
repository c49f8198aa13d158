/*
 * Drives a real OutMenu in a shown window, with synthetic mouse, key, focus and tooltip events,
 * and checks the geometry, hot entry and signals that result. The fixture builds a command list
 * and a five-group sidebar with pinned metrics, so the tests can state exact pixel rows. Events
 * from the control and from the command list go into one string log, which lets a test check which
 * signals fired and in what order. Tests clear that log after their setup steps, so a step added
 * after the clear shows up in the expected lists. Entry and ButtonTops read the live layout, so
 * they follow a change of the open group.
 */
#include "commands/OutMenu.h"
#include "commands/LinkedItems.h"
#include "commands/MenuTestFixture_p.h"

#include "platform/com/PropertyBag.h"
#include "platform/win/ScreenMetrics.h"
#include "platform/win/SysColors.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QDeadlineTimer>
#include <QHelpEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QToolTip>

namespace zemcommands {
namespace {

using namespace zemcommands::testing;

// The keys must stay consecutive and in the order of the captions in the constructor, which pairs
// them by adding an index: grpServer + 2 is 302 and gets "&Tools".
enum SidebarCommand { grpServer = 300, grpBackup = 301, grpTools = 302, grpHelp = 303, grpMore = 304 };

// Five groups of 22 pixels in a 300-pixel sidebar without border; the second group (Backup)
// holds Open, Save as, a separator, Wrap (a check entry: no room), Delete (disabled) and
// Copy. Logs the control's and the list's events.
class OutMenuTest : public ::testing::Test
{
protected:
    // The order matters. The commands exist before the buttons that look them up by key, and the
    // command list is set before the first Add, which raises an error without one. The signals are
    // connected last, so filling the menu logs nothing.
    OutMenuTest()
    {
        // Fixed metrics replace the machine's own, because the tests count in pixels: the width of
        // a scrolled entry, for example, is 136 less this 16.
        platform::win::ScreenMetrics metrics;
        metrics.menuImageHeight = 19;
        metrics.scrollBarWidth = 16;
        platform::win::SetScreenMetrics(metrics);
        const char *const groups[] = {"&Server", "&Backup", "&Tools", "&Help", "&More"};
        for (int i = 0; i < 5; ++i)
            items.Add(cmdTypeDefault, grpServer + i, QString::fromUtf8(groups[i]));
        menu = std::make_unique<OutMenu>();
        menu->SetBorderStyle(omeBorderStyleNone);
        menu->SetButtonHeight(22);
        menu->SetItemHeight(21);
        menu->SetCommandList(list.get());
        for (int i = 0; i < 5; ++i)
            menu->OutMenuItems()->Add(grpServer + i);
        // Server gets a single entry, enough for it to have a list when a test opens it.
        menu->OutMenuItems()->Item(1)->OutMenuItems()->Add(cmdCopy);
        OutMenuItems &backup = *menu->OutMenuItems()->Item(2)->OutMenuItems();
        for (int key : {cmdOpen, cmdSaveAs, cmdLine, cmdWrap, cmdDelete, cmdCopy})
            backup.Add(key);
        // Without a selection the first layout would open Server, since the first item is selected
        // when none is.
        menu->OutMenuItems()->Item(2)->SetSelected(true);
        menu->resize(140, 300);
        QObject::connect(menu.get(), &OutMenu::ItemClick, [this](OutMenuItem *item) {
            log.append(u"click " + item->CommandItem()->CaptionText());
        });
        QObject::connect(menu.get(), &OutMenu::ItemSelect, [this](OutMenuItem *item) {
            log.append(u"select " + item->CommandItem()->CaptionText());
        });
        QObject::connect(list.get(), &CommandList::ItemClick, list.get(), [this](CommandItem *item) {
            log.append(u"list click " + item->CaptionText());
        });
        menu->show();
        // Focus and pointer events need a window that is really on screen, so the fixture waits
        // for it here.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(menu.get()));
    }
    // The metrics are global to the process, so they are cleared here to keep them from leaking
    // into other tests.
    ~OutMenuTest() override { platform::win::ClearScreenMetrics(); }

    // A hidden button reports -1 in place of its top, so one list comparison checks both positions
    // and visibility.
    QList<int> ButtonTops() const
    {
        QList<int> tops;
        for (const auto &button : *menu->OutMenuItems())
            tops.append(button->IsVisible() ? button->Top() : -1);
        return tops;
    }
    // The position counts hidden entries too and refers to whichever group is open at the time of
    // the call. It needs an open group, because ButtonAct is dereferenced unchecked.
    OutMenuItem &Entry(int position) const { return *menu->ButtonAct()->OutMenuItems()->Item(position); }
    // y is a row of the entries surface, not of the window, so it names the same entry at any
    // scroll offset.
    void MoveTo(int y) { QTest::mouseMove(menu->ItemsPic(), QPoint(30, y)); }

    // The declaration order is a dependency order: the commands are built with the images, items
    // refers into the list, and the menu uses the list. Destruction runs in reverse, so the menu
    // goes before the list and the images.
    std::unique_ptr<platform::controls::ImageList> images = TwoColourImages();
    std::shared_ptr<CommandList> list = EditorCommands(images.get());
    CommandItems &items = *list->CommandItems();
    std::unique_ptr<OutMenu> menu;
    QStringList log;
};

TEST_F(OutMenuTest, LaysOutButtonsAroundTheOpenGroup)
{
    // Neighbouring buttons share one row, so 22-pixel buttons step by 21. Two stand above the
    // list, at 0 and 21; the three below start at 300 - 3 * 21 = 237. The list gets the rows from
    // 42 to 237, which is 195.
    EXPECT_EQ(ButtonTops(), (QList<int>{0, 21, 237, 258, 279}));
    EXPECT_EQ(menu->ScrollPic()->geometry(), QRect(0, 42, 140, 195));
    EXPECT_EQ(menu->OutMenuItems()->Item(5)->Bottom(), 300) << "the last ends on row 299";

    menu->OutMenuItems()->UnSelect();
    menu->OutMenuItems()->Item(5)->SetSelected(true);
    menu->Refresh();
    EXPECT_EQ(ButtonTops(), (QList<int>{0, 21, 42, 63, 84}));
    EXPECT_EQ(menu->ScrollPic()->geometry(), QRect(0, 105, 140, 195)) << "down to the bottom";

    // The change goes through the command and no Refresh follows: the control has to lay itself
    // out again when a command's visibility changes.
    items.Item(grpMore)->SetVisible(false);
    EXPECT_EQ(ButtonTops(), (QList<int>{0, 21, 42, 63, -1}));
    EXPECT_EQ(menu->ScrollPic()->height(), 0) << "the open group is hidden";

    menu->SetBorderStyle(omeBorderStyleSunken);
    menu->OutMenuItems()->UnSelect();
    menu->Refresh();
    EXPECT_TRUE(menu->OutMenuItems()->Item(1)->Selected()) << "the first opens when none is";
    // The sunken border takes 2 pixels at each end. Three shown buttons stay below the open one,
    // so they start at 298 - 3 * 21 = 235.
    EXPECT_EQ(ButtonTops(), (QList<int>{2, 235, 256, 277, -1})) << "up to the bottom inset";
}

TEST_F(OutMenuTest, EntriesTakeTheirRowsByType)
{
    struct Row
    {
        int top, height;
    };
    // A separator takes 10 rows and the check entry none, so Wrap and Delete share top 52. The sum
    // 21 + 21 + 10 + 0 + 21 + 21 gives the surface height of 94.
    const Row rows[] = {{0, 21}, {21, 21}, {42, 10}, {52, 0}, {52, 21}, {73, 21}};
    for (int p = 1; p <= 6; ++p) {
        EXPECT_EQ(Entry(p).Top(), rows[p - 1].top) << p;
        EXPECT_EQ(Entry(p).Height(), rows[p - 1].height) << p;
        EXPECT_EQ(Entry(p).Left(), 2);
        EXPECT_EQ(Entry(p).Width(), 136);
    }
    EXPECT_EQ(menu->ItemsPic()->height(), 94);
    EXPECT_FALSE(menu->ScrollBar()->isVisible());

    items.Item(cmdCopy)->SetVisible(false);
    EXPECT_EQ(menu->ItemsPic()->height(), 94) << "a hidden last entry still counts";

    // Five buttons at a step of 21 use 105 of the 160 rows, which leaves 55 for the list. That is
    // less than the 94 rows of entries, so the scroll bar appears, narrows them by its 16 pixels
    // and gets a range of 39.
    menu->resize(140, 160); // list height 55
    EXPECT_TRUE(menu->ScrollBar()->isVisible());
    EXPECT_EQ(Entry(1).Width(), 136 - 16);
    EXPECT_EQ(menu->ScrollBar()->maximum(), 94 - 55);
}

// A height of 1 is below the minimum, so the setter stores the minimum instead, derived from the
// control's font: a text height of 15 would give 21 and 19.
TEST_F(OutMenuTest, HeightWritesKeepTheirMinimum)
{
    const int textHeight = QFontMetrics(menu->font()).height();
    menu->SetButtonHeight(1);
    menu->SetItemHeight(1);
    EXPECT_EQ(menu->ButtonHeight(), textHeight + 6);
    EXPECT_EQ(menu->ItemHeight(), textHeight + 4);
}

TEST_F(OutMenuTest, PressingAGroupButtonOpensItOnLeftRelease)
{
    QWidget *form = menu->ButtonsPic();
    // Row 258 is both the last row of Tools (237 + 22 - 1) and the first of Help. The hit test
    // takes the first item that holds the row, hence Tools, at position 3.
    QTest::mouseClick(form, Qt::LeftButton, {}, QPoint(50, 258)); // first row of Help
    EXPECT_EQ(menu->ButtonAct()->Index(), 3) << "the first row belongs to the button above";
    EXPECT_EQ(log, (QStringList{"click Tools", "list click Tools"}));

    log.clear();
    QTest::mouseClick(form, Qt::RightButton, {}, QPoint(50, 10));
    // Two aborted presses: one is released at row 200, away from the pressed button, the other on
    // the button's row but at x 400, outside the 140-pixel width. A release has to match in both
    // directions to open the group.
    QTest::mousePress(form, Qt::LeftButton, {}, QPoint(50, 10));
    QTest::mouseRelease(form, Qt::LeftButton, {}, QPoint(50, 200));
    QTest::mousePress(form, Qt::LeftButton, {}, QPoint(50, 10));
    QTest::mouseRelease(form, Qt::LeftButton, {}, QPoint(400, 10));
    EXPECT_TRUE(log.isEmpty()) << "right-clicks and aborted presses open nothing";
    EXPECT_EQ(menu->ButtonAct()->Index(), 3);
}

// The caption under the pointer when the sidebar is too narrow for it, "" for none.
QString TipAt(QWidget *surface, const QPoint &at)
{
    // A tooltip can stay up for a moment after hideText, and a leftover one would be taken for the
    // answer. The loop lets it close, for five seconds at most, before the request is sent.
    QToolTip::hideText();
    QDeadlineTimer deadline(5000);
    while (QToolTip::isVisible() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QTest::mouseMove(surface, at);
    // The request is sent directly, so the test does not depend on the hover delay.
    QHelpEvent help(QEvent::ToolTip, at, surface->mapToGlobal(at));
    QCoreApplication::sendEvent(surface, &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

TEST_F(OutMenuTest, CutCaptionsShowWholeInATooltip)
{
    // Read before the resize, which is safe because only the width changes: the height stays 300,
    // so the button keeps its row.
    const int backupButton = menu->OutMenuItems()->Item(2)->Top() + 5;
    menu->resize(34, 300);
    EXPECT_EQ(TipAt(menu->ItemsPic(), QPoint(20, 30)), "Save as...");
    EXPECT_EQ(TipAt(menu->ButtonsPic(), QPoint(15, backupButton)), "Backup");
    menu->resize(300, 300);
    EXPECT_EQ(TipAt(menu->ItemsPic(), QPoint(20, 30)), QString());
    EXPECT_EQ(TipAt(menu->ButtonsPic(), QPoint(15, backupButton)), QString());
}

// Entering an entry raises ItemSelect once, so the second move within Save as (rows 21 to 41) logs
// nothing. A separator becomes hot without a signal. A disabled entry still raises select and the
// control's own click, but the list's click does not follow.
TEST_F(OutMenuTest, PointerMakesEntriesHotAndTheTimerClearsThem)
{
    MoveTo(30); // Save as
    MoveTo(35);
    MoveTo(45); // the separator
    EXPECT_EQ(log, (QStringList{"select Save as..."}));
    EXPECT_EQ(menu->ItemActIndex(), 3);
    EXPECT_TRUE(menu->HoverTimer()->isActive());
    MoveTo(60); // Delete, disabled
    QTest::mouseClick(menu->ItemsPic(), Qt::LeftButton, {}, QPoint(30, 60));
    QTest::mouseClick(menu->ItemsPic(), Qt::RightButton, {}, QPoint(30, 60));
    EXPECT_EQ(log, (QStringList{"select Save as...", "select Delete", "click Delete"}));

    // HoverTick looks at the real cursor position, so the cursor itself is moved here. Once it is
    // off the entries, one tick clears the hot entry and the next one stops the timer.
    QCursor::setPos(menu->ItemsPic()->mapToGlobal(QPoint(30, 60)));
    menu->HoverTick();
    EXPECT_EQ(menu->ItemActIndex(), 5) << "the pointer is still over the entries";
    QCursor::setPos(menu->mapToGlobal(QPoint(30, 5)));
    menu->HoverTick();
    EXPECT_EQ(menu->ItemAct(), nullptr);
    EXPECT_TRUE(menu->HoverTimer()->isActive());
    menu->HoverTick();
    EXPECT_FALSE(menu->HoverTimer()->isActive());
}

TEST_F(OutMenuTest, KeysMoveTheHotEntryAndScrollItIntoView)
{
    menu->resize(140, 160); // list height 55, scrolled range 39
    QWidget *surface = menu->ItemsPic();
    surface->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return surface->hasFocus(); }));
    EXPECT_EQ(menu->ItemActIndex(), 1) << "focus takes the first entry";
    log.clear();
    QTest::keyClick(surface, Qt::Key_Up);
    EXPECT_TRUE(log.isEmpty());
    QTest::keyClick(surface, Qt::Key_End);
    // Copy has top 73 and height 21, so its Bottom is 93. Scrolling it into view takes 93 - 55 =
    // 38, one less than the maximum of 39.
    EXPECT_EQ(menu->ScrollBar()->value(), 93 - 55);
    EXPECT_EQ(surface->y(), -(93 - 55));
    QTest::keyClick(surface, Qt::Key_Down);
    QTest::keyClick(surface, Qt::Key_Home);
    EXPECT_EQ(menu->ScrollBar()->value(), 0);
    QTest::keyClick(surface, Qt::Key_Return);
    // A modifier turns off these keys: Ctrl+Return and Shift+Down add nothing to the log. Neither
    // does the plain Down above, pressed on the last entry.
    QTest::keyClick(surface, Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClick(surface, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(log, (QStringList{"select Copy", "select Open...", "click Open...", "list click Open..."}));
}

// Losing focus clears the hot entry but its place is kept, so focus restores position 3 without
// raising ItemSelect again.
TEST_F(OutMenuTest, FocusComesBackToTheSameEntryQuietly)
{
    QWidget *surface = menu->ItemsPic();
    surface->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return surface->hasFocus(); }));
    QTest::keyClick(surface, Qt::Key_Down);
    QTest::keyClick(surface, Qt::Key_Down);
    EXPECT_EQ(menu->ItemActIndex(), 3);
    log.clear();
    surface->clearFocus();
    EXPECT_EQ(menu->ItemAct(), nullptr);
    surface->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return surface->hasFocus(); }));
    EXPECT_EQ(menu->ItemActIndex(), 3);
    EXPECT_TRUE(log.isEmpty());
    QTest::keyClick(surface, Qt::Key_Return);
    EXPECT_TRUE(log.isEmpty()) << "Enter on a separator does nothing";
}

// A change of the open group's list while the entries had no focus, then the focus coming
// back by Tab and one key: the hot entry is a shown entry of the open group, and Enter runs it.
enum ListChange { changeGroupSwitch, changeHiddenHotEntry, changeRemovedEntries };

class OutMenuKeptEntryTest : public OutMenuTest,
                             public ::testing::WithParamInterface<std::tuple<ListChange, int>>
{
protected:
    // The entry is looked up by address and dereferenced only once found in the open group, so a
    // pointer to a removed entry gives false and is not read. The height test rules out check
    // entries, which are visible but have no row.
    bool IsShownInOpenGroup(const OutMenuItem *entry) const
    {
        for (const auto &candidate : *menu->ButtonAct()->OutMenuItems())
            if (candidate.get() == entry)
                return entry->IsVisible() && entry->Height() > 0;
        return false;
    }
};

TEST_P(OutMenuKeptEntryTest, KeysAfterAChangeActOnTheOpenGroupsShownEntries)
{
    const auto [change, key] = GetParam();
    QWidget *surface = menu->ItemsPic();
    // Gives Server two entries, so the kept position 6 lies past its end after the switch.
    menu->OutMenuItems()->Item(1)->OutMenuItems()->Add(cmdSaveAs);
    surface->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return surface->hasFocus(); }));
    QTest::keyClick(surface, Qt::Key_End); // Copy, the sixth entry of Backup
    surface->clearFocus();
    switch (change) {
    case changeGroupSwitch: // Server: Copy and Save as
        QTest::mouseClick(menu->ButtonsPic(), Qt::LeftButton, {},
                          QPoint(30, menu->OutMenuItems()->Item(1)->Top() + 5));
        break;
    case changeHiddenHotEntry:
        items.Item(cmdCopy)->SetVisible(false);
        break;
    case changeRemovedEntries:
        // Removal goes from the back because Remove renumbers what follows. Open and Save as stay,
        // so the kept sixth entry is gone.
        menu->ButtonAct()->OutMenuItems()->Remove(6);
        menu->ButtonAct()->OutMenuItems()->Remove(5);
        menu->ButtonAct()->OutMenuItems()->Remove(4);
        menu->ButtonAct()->OutMenuItems()->Remove(3);
        break;
    }
    // Cleared before the focus returns, so the Return case also proves that getting focus back
    // raises no ItemSelect: its log holds the two clicks alone.
    log.clear();
    surface->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return surface->hasFocus(); }));
    EXPECT_NO_THROW(QTest::keyClick(surface, Qt::Key(key)));
    ASSERT_NE(menu->ItemAct(), nullptr);
    EXPECT_TRUE(IsShownInOpenGroup(menu->ItemAct()));
    EXPECT_EQ(&Entry(menu->ItemActIndex()), menu->ItemAct()) << "the position follows the entry";
    if (key == Qt::Key_Return) {
        const QString hot = menu->ItemAct()->CommandItem()->CaptionText();
        EXPECT_EQ(log, (QStringList{"click " + hot, "list click " + hot}));
    }
}

// Three changes times eight keys make 24 runs. Space and the page keys are included to show that
// they too leave a shown entry hot.
INSTANTIATE_TEST_SUITE_P(
    ChangesAndKeys, OutMenuKeptEntryTest,
    ::testing::Combine(::testing::Values(changeGroupSwitch, changeHiddenHotEntry,
                                         changeRemovedEntries),
                       ::testing::Values(int(Qt::Key_Up), int(Qt::Key_Down), int(Qt::Key_Home),
                                         int(Qt::Key_End), int(Qt::Key_Return), int(Qt::Key_PageUp),
                                         int(Qt::Key_PageDown), int(Qt::Key_Space))));

TEST_F(OutMenuTest, KeysAndThePointerSkipEntriesThatAreNotShown)
{
    QWidget *surface = menu->ItemsPic();
    items.Item(cmdSaveAs)->SetVisible(false);
    surface->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return surface->hasFocus(); }));
    log.clear();
    // Shown positions are 1, 3, 5 and 6. The separator at 3 can be hot but logs no select, and the
    // last Up and Home stay on 1, so eight keys log four selects.
    const std::pair<Qt::Key, int> moves[]
        = {{Qt::Key_Down, 3}, // past hidden Save as to the separator
           {Qt::Key_Down, 5}, // past the check entry, which has no row
           {Qt::Key_End, 6},  {Qt::Key_Up, 5}, {Qt::Key_Up, 3},
           {Qt::Key_Up, 1},   {Qt::Key_Up, 1}, {Qt::Key_Home, 1}};
    for (const auto &[key, position] : moves) {
        QTest::keyClick(surface, key);
        EXPECT_EQ(menu->ItemActIndex(), position) << key;
    }
    EXPECT_EQ(log,
              (QStringList{"select Delete", "select Copy", "select Delete", "select Open..."}));
}

TEST_F(OutMenuTest, DrawsTheHotEntryInBothLooks)
{
    const QRgb highlight = platform::win::GetSysColor(platform::win::COLOR_HIGHLIGHT).rgb();
    const QRgb menuColour = platform::win::GetSysColor(platform::win::COLOR_MENU).rgb();
    MoveTo(5); // Open...
    for (bool xp : {true, false}) {
        menu->SetWinXP(xp);
        const QImage shot = menu->ItemsPic()->grab().toImage();
        // Column 3 lies in the image area, which the highlight covers only in the XP look. Row 10
        // belongs to Open and row 30 to Save as.
        EXPECT_EQ(shot.pixel(3, 10), xp ? highlight : menuColour) << "image column";
        EXPECT_EQ(shot.pixel(100, 10), highlight);
        EXPECT_EQ(shot.pixel(100, 30), menuColour) << "the next entry is not hot";
    }
}

TEST_F(OutMenuTest, RemoveRenumbersAndCleanUpEmpties)
{
    OutMenuItems &backup = *menu->OutMenuItems()->Item(2)->OutMenuItems();
    backup.Remove(2);
    QList<qint32> indexes;
    for (const auto &entry : backup)
        indexes.append(entry->Index());
    EXPECT_EQ(indexes, (QList<qint32>{1, 2, 3, 4, 5}));
    // A bad position raises error 9 and an unknown command key error 5. The count afterwards shows
    // that neither failed call changed the collection.
    EXPECT_EQ(ErrorNumberOf([&] { backup.Remove(9); }), 9);
    EXPECT_EQ(ErrorNumberOf([&] { backup.Add(999); }), 5);
    EXPECT_EQ(backup.Count(), 5);

    menu->CleanUp();
    EXPECT_EQ(menu->OutMenuItems(), nullptr);
    EXPECT_EQ(menu->ButtonAct(), nullptr);
    // No expectation follows: the step passes if changing a command whose entries are gone runs
    // without a crash.
    items.Item(cmdOpen)->SetEnabled(false); // reaches nothing any more
}

TEST_F(OutMenuTest, PropertiesRoundTripThroughTheBag)
{
    platform::com::PropertyBag bag;
    menu->WriteProperties(bag);
    OutMenu other;
    other.ReadProperties(bag);
    EXPECT_EQ(other.BorderStyle(), omeBorderStyleNone);
    EXPECT_EQ(other.ButtonHeight(), 22);
    EXPECT_EQ(other.ItemHeight(), 21);
    // This proves the value came from the bag, since reading an empty bag leaves the control
    // disabled, as checked below.
    EXPECT_TRUE(other.Enabled());

    OutMenu empty;
    empty.ReadProperties(platform::com::PropertyBag());
    EXPECT_EQ(empty.BorderStyle(), omeBorderStyleSunken);
    EXPECT_FALSE(empty.Enabled());
    // With no stored height the button falls back to its minimum, so an empty bag still gives a
    // usable layout.
    EXPECT_EQ(empty.ButtonHeight(), empty.MinButtonHeight());
}

} // namespace
} // namespace zemcommands
