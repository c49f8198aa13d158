/*
 * Drives a menu bar on a real window with simulated clicks and keys, and checks what is displayed
 * and which signals come out in which order. Each test starts from the fixture's File and Edit
 * entries, changes commands or entries, and calls Show itself. A choice is recorded twice: first
 * by the bar's signal, inside the click, then by the command list's signal once the event loop has
 * run its timer. Tests therefore compare the log directly after a click to see the first, and wait
 * for a log size to see the second.
 */
#include "commands/MenuBar.h"
#include "commands/MenuTestFixture_p.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>

namespace zemcommands {
namespace {

using namespace zemcommands::testing;

// A main window with the editor's menu bar, logging the clicks of the bar and the command
// list as "bar ..." and "list ...", and their selections apart.
class MenuBarTest : public ::testing::Test
{
protected:
    // Builds the entries but does not call Show, so a test can still change commands or add
    // entries before the first build. The window is exposed here because popups and key events
    // need a window on the screen.
    MenuBarTest()
    {
        bar.SetCommandList(list);
        MenuItems &top = *bar.MenuItems();
        const std::shared_ptr<MenuItem> file = top.Add(cmdFile);
        for (int key : {cmdOpen, cmdSaveAs, cmdLine, cmdWrap, cmdDelete, cmdRecent})
            file->MenuItems()->Add(key);
        // Items count from 1 in the order added above: Open is 1, the separator 3 and Recent 6. In
        // the top level File is 1 and Edit 2, which the tests rely on.
        file->MenuItems()->Item(6)->MenuItems()->Add(cmdRecentOne);
        top.Add(cmdEdit)->MenuItems()->Add(cmdCopy);
        // The check state is copied inside the slot, since reading it after the click could not
        // tell whether the toggle came before or after the signal. The clock restarts with each
        // bar click and is read in the list's slot, which gives the delay between the two.
        QObject::connect(&bar, &MenuBar::ItemClick, &bar, [this](MenuItem *item) {
            log.append(u"bar click " + item->CommandItem()->Caption());
            checkedAtClick = item->CommandItem()->Checked();
            sinceBarClick.start();
        });
        QObject::connect(&bar, &MenuBar::ItemSelect, &bar, [this](MenuItem *item) {
            selects.append(u"bar select " + item->CommandItem()->Caption());
        });
        QObject::connect(list.get(), &CommandList::ItemClick, list.get(), [this](CommandItem *item) {
            log.append(u"list click " + item->Caption());
            delay = sinceBarClick.elapsed();
        });
        QObject::connect(list.get(), &CommandList::ItemSelect, list.get(), [this](CommandItem *item) {
            selects.append(u"list select " + item->Caption());
        });
        window.resize(480, 320);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // Hides while the window, the bar and the logs written by the slots all still exist; the
    // members are destroyed only after this body has run.
    ~MenuBarTest() override { bar.Hide(); }

    // Reads menuWidget() because QMainWindow::menuBar() would create a bar where there is none.
    // The result is nullptr while the window has no menu bar.
    QMenuBar *Bar() const { return qobject_cast<QMenuBar *>(window.menuWidget()); }

    // Opens a top-level menu by clicking its title.
    QMenu *Open(const QString &title)
    {
        // Gives nullptr when the title is missing, has no drop-down attached, or the drop-down is
        // not visible within two seconds, so callers assert on the result before using it.
        QAction *top = ActionOf(Bar(), title);
        if (!top || !top->menu())
            return nullptr;
        ClickAction(Bar(), top);
        QMenu *menu = top->menu();
        return QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000) ? menu : nullptr;
    }

    // Runs the event loop until the log holds at least this many lines, which also lets the click
    // timer fire. It returns as soon as the size is reached, so the exact content has to be
    // compared afterwards.
    bool WaitForLog(qsizetype size)
    {
        return QTest::qWaitFor([this, size] { return log.size() >= size; }, 2000);
    }

    // Declared before the list, which is built from its raw pointer, so that it is destroyed after
    // the list. In the same way the window outlives the bar.
    std::unique_ptr<platform::controls::ImageList> images = TwoColourImages();
    std::shared_ptr<CommandList> list = EditorCommands(images.get());
    QMainWindow window;
    MenuBar bar;
    QStringList log;
    QStringList selects;
    QElapsedTimer sinceBarClick;
    // Stays -1 until a list click follows, which fails the test for a delay of at least 9.
    qint64 delay = -1;
    qint32 checkedAtClick = -1;
};

TEST_F(MenuBarTest, ChoiceRaisesItemClickAtOnceAndTheCommandClickFromTheTimer)
{
    bar.Show(&window);
    ASSERT_TRUE(bar.IsShowing());
    ASSERT_NE(Bar(), nullptr);
    EXPECT_EQ(Texts(Bar()), QStringList({"&File", "&Edit"}));
    QMenu *file = Open(QStringLiteral("&File"));
    ASSERT_NE(file, nullptr);
    // An entry with a key string shows it after a tab, one without shows its caption alone, and
    // the separator reads as "-". The disabled Delete is listed like the others.
    EXPECT_EQ(Texts(file), QStringList({"&Open...\tCtrl+O", "Save &as...", "-", "&Wrap lines",
                                        "&Delete\t[46]", "Re&cent"}));
    log.clear();
    ClickAction(file, ActionOf(file, QStringLiteral("&Open")));
    EXPECT_FALSE(file->isVisible());
    EXPECT_EQ(log, QStringList({"bar click &Open..."})); // the command's click waits
    ASSERT_TRUE(WaitForLog(2));
    EXPECT_EQ(log, QStringList({"bar click &Open...", "list click &Open..."}));
    // The clock counts whole milliseconds, so a timer that fires after 9.5 ms is read as 9.
    EXPECT_GE(delay, 9); // a 10 ms timer may run up to 5 % early
}

TEST_F(MenuBarTest, TwoChoicesWithinTheDelayDeliverOnlyTheSecond)
{
    bar.Show(&window);
    // The actions are triggered without opening the drop-down. No event loop runs between the two
    // choices, so the first one's timer cannot fire before the second choice is made.
    QMenu *file = ActionOf(Bar(), QStringLiteral("&File"))->menu();
    ActionOf(file, QStringLiteral("&Open"))->trigger();
    ActionOf(file, QStringLiteral("Save"))->trigger();
    // Three lines are the two immediate bar clicks and the one list click that survives.
    ASSERT_TRUE(WaitForLog(3));
    // A later choice shows that no click of the first was left pending.
    ActionOf(ActionOf(Bar(), QStringLiteral("&Edit"))->menu(), QStringLiteral("&Copy"))->trigger();
    ASSERT_TRUE(WaitForLog(5));
    EXPECT_EQ(log, QStringList({"bar click &Open...", "bar click Save &as...",
                                "list click Save &as...", "bar click &Copy", "list click &Copy"}));
}

TEST_F(MenuBarTest, CheckEntryTogglesBeforeItemClick)
{
    const std::shared_ptr<CommandItem> wrap = list->CommandItems()->Item(cmdWrap);
    // 5 stands for neither state. A drawn entry shows a check for cmdItemChecked alone, so it
    // starts unchecked, and the first choice turns it to checked. The second choice then turns
    // checked to unchecked.
    wrap->SetChecked(5);
    bar.Show(&window);
    for (const qint32 expected : {cmdItemChecked, cmdItemUnchecked}) {
        SCOPED_TRACE(expected);
        QMenu *file = Open(QStringLiteral("&File"));
        ASSERT_NE(file, nullptr);
        QAction *action = ActionOf(file, QStringLiteral("&Wrap"));
        EXPECT_EQ(action->isChecked(), expected == cmdItemUnchecked); // shown as it stands
        ClickAction(file, action);
        EXPECT_EQ(checkedAtClick, expected);
        EXPECT_EQ(wrap->Checked(), expected);
        EXPECT_EQ(action->isChecked(), expected == cmdItemChecked);
        // The bar click is already in the log, so one more line is the list click. Waiting for it
        // keeps it from falling into the next round.
        ASSERT_TRUE(WaitForLog(log.size() + 1));
    }
}

TEST_F(MenuBarTest, DisabledEntryCannotBeChosenUntilItsCommandIsEnabled)
{
    bar.Show(&window);
    QMenu *file = Open(QStringLiteral("&File"));
    ASSERT_NE(file, nullptr);
    QAction *remove = ActionOf(file, QStringLiteral("&Delete"));
    EXPECT_FALSE(remove->isEnabled());
    log.clear();
    ClickAction(file, remove);
    // A click on a disabled entry leaves the drop-down open, so it is closed by key. The log can
    // be compared without waiting because a choice would have raised the bar's signal at once.
    QTest::keyClick(file, Qt::Key_Escape);
    EXPECT_TRUE(log.isEmpty());

    list->CommandItems()->Item(cmdDelete)->SetEnabled(true);
    // The same action changes state in place; no new Show or Draw is needed after the command is
    // enabled.
    EXPECT_TRUE(remove->isEnabled());
    file = Open(QStringLiteral("&File"));
    ASSERT_NE(file, nullptr);
    ClickAction(file, remove);
    ASSERT_TRUE(WaitForLog(2));
    EXPECT_EQ(log, QStringList({"bar click &Delete", "list click &Delete"}));
}

TEST_F(MenuBarTest, HighlightSelectsAndClosingWithoutAChoiceRunsNothing)
{
    bar.Show(&window);
    QMenu *file = Open(QStringLiteral("&File"));
    ASSERT_NE(file, nullptr);
    selects.clear();
    log.clear();
    QTest::keyClick(file, Qt::Key_Down);
    QTest::keyClick(file, Qt::Key_Down);
    EXPECT_EQ(selects, QStringList({"bar select &Open...", "list select &Open...",
                                    "bar select Save &as...", "list select Save &as..."}));
    // The separator and the disabled entry are passed over; the submenu entry selects nothing.
    selects.clear();
    QTest::keyClick(file, Qt::Key_Down);
    QTest::keyClick(file, Qt::Key_Down);
    EXPECT_EQ(selects, QStringList({"bar select &Wrap lines", "list select &Wrap lines"}));
    // Shows that the highlight did reach the submenu entry, so the missing selection comes from
    // the entry's kind and not from a highlight that stayed on Wrap.
    EXPECT_EQ(file->activeAction(), ActionOf(file, QStringLiteral("Re&cent")));
    // The highlight is left on an entry and the menu dismissed.
    QTest::keyClick(file, Qt::Key_Up);
    EXPECT_EQ(file->activeAction(), ActionOf(file, QStringLiteral("&Wrap")));
    QTest::keyClick(file, Qt::Key_Escape);
    // The first Escape closes the drop-down and this one releases the title, which the bar may
    // keep active afterwards.
    QTest::keyClick(Bar(), Qt::Key_Escape);
    EXPECT_FALSE(file->isVisible());
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(list->CommandItems()->Item(cmdWrap)->Checked(), cmdItemUnchecked);
}

TEST_F(MenuBarTest, MnemonicsOpenMenusAndChooseEntries)
{
    bar.Show(&window);
    // The Alt shortcut of a title works only in the active window, so being exposed is not enough
    // here.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_F, Qt::AltModifier);
    QMenu *file = ActionOf(Bar(), QStringLiteral("&File"))->menu();
    ASSERT_TRUE(QTest::qWaitFor([file] { return file->isVisible(); }, 2000));
    // The key goes to the open drop-down, where the control's event filter matches it with the
    // mnemonic of "Save &as..." and runs the entry, which closes the menu.
    QTest::keyClick(file, Qt::Key_A);
    EXPECT_FALSE(file->isVisible());
    ASSERT_TRUE(WaitForLog(2));
    EXPECT_EQ(log, QStringList({"bar click Save &as...", "list click Save &as..."}));
}

// N belongs to New and Rename, O to Connect and Sessions. QMenu alone would just move the
// highlight among entries sharing a letter; the control's filter stops at the first match and runs
// it.
TEST_F(MenuBarTest, ASharedMnemonicRunsTheFirstEntryWithIt)
{
    CommandItems &commands = *list->CommandItems();
    commands.Add(cmdTypeDefault, 501, QStringLiteral("&New"));
    commands.Add(cmdTypeDefault, 502, QStringLiteral("Re&name"));
    commands.Add(cmdTypeDefault, 503, QStringLiteral("C&onnect"));
    commands.Add(cmdTypeDefault, 504, QStringLiteral("Sessi&ons"));
    for (int key : {501, 502, 503, 504})
        bar.MenuItems()->Item(2)->MenuItems()->Add(key);
    bar.Show(&window);
    const std::pair<Qt::Key, const char *> cases[] = {{Qt::Key_N, "&New"}, {Qt::Key_O, "C&onnect"}};
    for (const auto &[key, chosen] : cases) {
        SCOPED_TRACE(chosen);
        log.clear();
        QMenu *edit = Open(QStringLiteral("&Edit"));
        ASSERT_NE(edit, nullptr);
        QTest::keyClick(edit, key);
        // Waiting for the list click as well keeps it out of the next case, which clears the log
        // at its start.
        ASSERT_TRUE(WaitForLog(2));
        EXPECT_FALSE(edit->isVisible());
        EXPECT_EQ(log, QStringList({QStringLiteral("bar click ") + QString::fromUtf8(chosen),
                                    QStringLiteral("list click ") + QString::fromUtf8(chosen)}));
    }
}

TEST_F(MenuBarTest, ADropDownOfOnlyHiddenEntriesOpensNothingUntilOneIsShownAgain)
{
    // File | Edit | Help, where Edit holds Copy and a separator, which counts as no entry.
    CommandItems &commands = *list->CommandItems();
    commands.Add(cmdTypeSubCommand, 102, QStringLiteral("&Help"));
    commands.Add(cmdTypeDefault, 103, QStringLiteral("&About"));
    const std::shared_ptr<MenuItem> edit = bar.MenuItems()->Item(2);
    edit->MenuItems()->Add(cmdLine);
    bar.MenuItems()->Add(102)->MenuItems()->Add(103);
    // Serves as a probe: an open popup would take the mouse click, and the button's count would
    // stay the same.
    auto *button = new QPushButton(QStringLiteral("Press"));
    window.setCentralWidget(button);
    int pressed = 0;
    QObject::connect(button, &QPushButton::clicked, button, [&pressed] { ++pressed; });
    bar.Show(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Takes the built menu from the entry and not from the title's action, because the action has
    // no menu attached while the drop-down has nothing to show.
    const auto dropDown = [](const std::shared_ptr<MenuItem> &title) {
        return qobject_cast<QMenu *>(title->MenuItems()->MenuHandle());
    };
    QMenu *file = dropDown(bar.MenuItems()->Item(1));
    QMenu *help = dropDown(bar.MenuItems()->Item(3));

    enum Road { ClickOnTitle, AltMnemonic, RightFromFile, LeftFromHelp };
    const std::pair<Road, const char *> roads[] = {{ClickOnTitle, "click on the title"},
                                                   {AltMnemonic, "Alt+E"},
                                                   {RightFromFile, "Right from File"},
                                                   {LeftFromHelp, "Left from Help"}};
    // Starting hidden, then shown, then hidden again covers the change in both directions.
    for (const bool shown : {false, true, false}) {
        commands.Item(cmdCopy)->SetVisible(shown);
        for (const auto &[road, name] : roads) {
            SCOPED_TRACE(std::string(name) + (shown ? ", Copy shown" : ", Copy hidden"));
            log.clear();
            selects.clear();
            // The drop-down that is opened first on the two roads along the bar; nullptr on the
            // roads that go straight to Edit.
            QMenu *neighbour = road == RightFromFile ? file : road == LeftFromHelp ? help : nullptr;
            switch (road) {
            case ClickOnTitle:
                ClickAction(Bar(), ActionOf(Bar(), QStringLiteral("&Edit")));
                break;
            case AltMnemonic:
                QTest::keyClick(&window, Qt::Key_E, Qt::AltModifier);
                break;
            case RightFromFile:
            case LeftFromHelp:
                ASSERT_NE(
                    Open(road == RightFromFile ? QStringLiteral("&File") : QStringLiteral("&Help")),
                    nullptr);
                QTest::keyClick(neighbour, road == RightFromFile ? Qt::Key_Right : Qt::Key_Left);
                break;
            }
            QCoreApplication::processEvents();
            QWidget *open = QApplication::activePopupWidget();
            if (shown) {
                EXPECT_EQ(open, dropDown(edit));
                // Copy comes back above the separator: it has no earlier entry in its menu, so it
                // is inserted at index 0.
                EXPECT_EQ(Texts(dropDown(edit)), QStringList({"&Copy", "-"}));
            } else if (neighbour) {
                // Moving along passes over the empty drop-down to the next title.
                EXPECT_EQ(open, road == RightFromFile ? help : file);
            } else {
                EXPECT_EQ(open, nullptr);
            }
            EXPECT_TRUE(log.isEmpty()) << log.join(u", ").toStdString();
            // Edit still counts as a submenu entry while its drop-down is detached, so
            // highlighting it must raise no selection.
            EXPECT_TRUE(selects.filter(QStringLiteral("&Edit")).isEmpty());
            // Where nothing should be open, nothing is closed, so that a popup left behind by
            // mistake shows up in the button click below.
            if (shown || neighbour) {
                while (QWidget *popup = QApplication::activePopupWidget())
                    popup->close();
                QTest::keyClick(Bar(), Qt::Key_Escape);
            }
            // Nothing is left open to take the next click.
            const int before = pressed;
            QTest::mouseClick(button, Qt::LeftButton);
            EXPECT_EQ(pressed, before + 1);
            while (QWidget *popup = QApplication::activePopupWidget())
                popup->close();
            // The bar lets go of a title its mnemonic ran only after a while.
            if (road == AltMnemonic) {
                EXPECT_TRUE(QTest::qWaitFor([this] { return !Bar()->activeAction(); }, 2000));
            }
        }
    }
}

TEST_F(MenuBarTest, ANestedSubmenuOfOnlyHiddenEntriesOpensNothingUntilOneIsShownAgain)
{
    const std::shared_ptr<MenuItem> recent = bar.MenuItems()->Item(1)->MenuItems()->Item(6);
    bar.Show(&window);
    for (const bool shown : {false, true, false}) {
        SCOPED_TRACE(shown ? "its entry shown" : "its entry hidden");
        list->CommandItems()->Item(cmdRecentOne)->SetVisible(shown);
        QMenu *file = Open(QStringLiteral("&File"));
        ASSERT_NE(file, nullptr);
        QAction *recentAction = ActionOf(file, QStringLiteral("Re&cent"));
        ASSERT_NE(recentAction, nullptr);
        // Read from the entry, since the action's own menu() is empty while the submenu has no
        // entry to show.
        auto *submenu = qobject_cast<QMenu *>(recent->MenuItems()->MenuHandle());
        ASSERT_NE(submenu, nullptr);
        log.clear();
        // Hovering, then clicking the entry.
        QTest::mouseMove(file, file->actionGeometry(recentAction).center());
        ClickAction(file, recentAction);
        // With the entry hidden this waits the full 500 ms, long enough to notice a submenu that
        // opens late after the hover; with it shown it returns as soon as the submenu is visible.
        const bool opened = QTest::qWaitFor([submenu] { return submenu->isVisible(); }, 500);
        EXPECT_EQ(opened, shown);
        if (!shown) {
            EXPECT_NE(QApplication::activePopupWidget(), submenu);
            EXPECT_TRUE(log.isEmpty()) << log.join(u", ").toStdString();
        }
        while (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        QTest::keyClick(Bar(), Qt::Key_Escape);
        EXPECT_TRUE(QTest::qWaitFor([this] { return !Bar()->activeAction(); }, 2000));
    }
}

TEST_F(MenuBarTest, SubmenuHiddenAtShowAppearsWithItsEntriesLater)
{
    const std::shared_ptr<CommandItem> recent = list->CommandItems()->Item(cmdRecent);
    // Hidden before Show, the entry gets no action and its submenu is not built. Both have to be
    // made when the command becomes visible.
    recent->SetVisible(false);
    bar.Show(&window);
    QMenu *file = ActionOf(Bar(), QStringLiteral("&File"))->menu();
    EXPECT_EQ(ActionOf(file, QStringLiteral("Re&cent")), nullptr);
    recent->SetVisible(true);
    file = Open(QStringLiteral("&File"));
    ASSERT_NE(file, nullptr);
    QAction *recentAction = ActionOf(file, QStringLiteral("Re&cent"));
    ASSERT_NE(recentAction, nullptr);
    ASSERT_NE(recentAction->menu(), nullptr);
    ClickAction(file, recentAction);
    QMenu *submenu = recentAction->menu();
    ASSERT_TRUE(QTest::qWaitFor([submenu] { return submenu->isVisible(); }, 2000));
    log.clear();
    ClickAction(submenu, ActionOf(submenu, QStringLiteral("&1")));
    ASSERT_TRUE(WaitForLog(2));
    EXPECT_EQ(log, QStringList({"bar click &1 notes.txt", "list click &1 notes.txt"}));
}

TEST_F(MenuBarTest, ShowFillsTheWindowsMenuBarAndHideGivesItBack)
{
    QMenuBar *own = window.menuBar();
    own->addAction(QStringLiteral("Help"));
    bar.Show(&window);
    EXPECT_EQ(Bar(), own);
    // File has no earlier entry in the bar and goes in at index 0, before Help; Edit follows File
    // at index 1. The window's own entry thus ends up last.
    EXPECT_EQ(Texts(own), QStringList({"&File", "&Edit", "Help"}));
    bar.Hide();
    EXPECT_FALSE(bar.IsShowing());
    EXPECT_EQ(window.menuWidget(), own);
    EXPECT_EQ(Texts(own), QStringList({"Help"}));
    EXPECT_EQ(bar.MenuAllItems()->Count(), 0);

    // A window without a menu bar gets a new one from Show and must have none again after Hide.
    QMainWindow bare;
    bar.Show(&bare);
    EXPECT_NE(bare.menuWidget(), nullptr);
    bar.Hide();
    EXPECT_EQ(bare.menuWidget(), nullptr);
    bar.Show(&window); // a second Show after Hide builds again
    EXPECT_EQ(Texts(own), QStringList({"&File", "&Edit", "Help"}));
}

TEST_F(MenuBarTest, CommandSetsAddedWhileShowingAppearInTheSubmenu)
{
    bar.Show(&window);
    CommandList view;
    view.CommandItems()->Add(cmdTypeDefault, 1, QStringLiteral("&Refresh"));
    view.CommandItems()->Add(cmdTypeSeperator, 2);
    const std::shared_ptr<MenuItem> file = bar.MenuItems()->Item(1);
    // The first -1 becomes 1 and the second the count of 2, so both commands are added, under the
    // set name "A" and before entry 1.
    file->AddCommandItems(view.CommandItems(), QStringLiteral("A"), -1, -1, 1, 0);
    // Adding or removing a set while showing destroys the drop-down and builds it again, so the
    // menu is looked up anew after each change.
    QMenu *menu = ActionOf(Bar(), QStringLiteral("&File"))->menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(Texts(menu).mid(0, 3), QStringList({"&Refresh", "-", "&Open...\tCtrl+O"}));
    file->RemoveCommandItems(QStringLiteral("A"));
    menu = ActionOf(Bar(), QStringLiteral("&File"))->menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(Texts(menu).first(), QStringLiteral("&Open...\tCtrl+O"));
    // Opens the rebuilt drop-down and chooses from it, to see that its new actions are still
    // connected to the bar.
    menu = Open(QStringLiteral("&File"));
    ASSERT_NE(menu, nullptr);
    log.clear();
    ClickAction(menu, ActionOf(menu, QStringLiteral("&Open")));
    EXPECT_EQ(log, QStringList({"bar click &Open..."}));
}

} // namespace
} // namespace zemcommands
