/*
 * Runs real popup menus through the event loop and compares what they show and raise with the
 * command list behind them. A test first registers a callback with WhenPopupOpens and then calls
 * ShowAt or Show, which returns once the menu has closed. The callback therefore has to choose an
 * entry or close the menu, and it hands its findings back through captured locals. The fixture
 * writes the popup's select and click events and the list's clicks into one log, so their order
 * can be checked as well as their number.
 */
#include "commands/MenuTestFixture_p.h"
#include "commands/Popup.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QTimer>

namespace zemcommands {
namespace {

using namespace zemcommands::testing;

// A widget with a popup holding the editor's File entries as popup menu "file", logging
// the events of the popup and the command list in one list.
class PopupTest : public ::testing::Test
{
protected:
    PopupTest()
    {
        // Entries are added by key alone; their captions and states come from the commands of this
        // list.
        popup.SetCommandList(list);
        MenuItems &items = *popup.PopupMenus()->Add(QStringLiteral("file"))->MenuItems();
        for (int key : {cmdOpen, cmdSaveAs, cmdLine, cmdWrap, cmdDelete, cmdRecent})
            items.Add(key);
        // The sixth entry added above, cmdRecent, gets a submenu with one entry.
        items.Item(6)->MenuItems()->Add(cmdRecentOne);
        QObject::connect(&popup, &Popup::ItemClick, &popup, [this](MenuItem *item) {
            log.append(u"popup click " + item->CommandItem()->Caption());
            // Read while the event is being raised, so a test can tell whether a check entry
            // toggles before or after its click.
            checkedAtClick = item->CommandItem()->Checked();
        });
        QObject::connect(&popup, &Popup::ItemSelect, &popup, [this](MenuItem *item) {
            log.append(u"popup select " + item->CommandItem()->Caption());
        });
        QObject::connect(list.get(), &CommandList::ItemClick, list.get(), [this](CommandItem *item) {
            log.append(u"list click " + item->Caption());
        });
        host.resize(300, 200);
        host.move(40, 30);
        host.show();
        // The window has to be on screen before a test maps host positions to global ones.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&host));
    }

    // The list is built on a plain pointer to these images, so they are declared first. Members go
    // in reverse order: popup, host, list, then images.
    std::unique_ptr<platform::controls::ImageList> images = TwoColourImages();
    std::shared_ptr<CommandList> list = EditorCommands(images.get());
    QWidget host;
    Popup popup;
    QStringList log;
    qint32 checkedAtClick = -1;
};

TEST_F(PopupTest, ChosenEntryRaisesBothClicksBeforeShowAtReturns)
{
    QPoint openedAt;
    QStringList shown;
    // Runs while ShowAt is still waiting. The first Down highlights "&Open...", the second "Save
    // &as...", and Return chooses it, which gives the two selects and the one pair of clicks
    // expected below.
    WhenPopupOpens([&](QMenu *menu) {
        openedAt = menu->pos();
        shown = Texts(menu);
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    popup.ShowAt(QStringLiteral("file"), 10, 20, &host);
    EXPECT_EQ(openedAt, host.mapToGlobal(QPoint(10, 20)));
    // A separator reads as "-", and a shortcut follows its caption after a tab.
    EXPECT_EQ(shown, QStringList({"&Open...\tCtrl+O", "Save &as...", "-", "&Wrap lines",
                                  "&Delete\t[46]", "Re&cent"}));
    // The popup reports the click before the command list does.
    EXPECT_EQ(log, QStringList({"popup select &Open...", "popup select Save &as...",
                                "popup click Save &as...", "list click Save &as..."}));
    // Nothing of the menu is left behind.
    EXPECT_EQ(popup.CurrentMenu(), nullptr);
    EXPECT_EQ(popup.MenuAllItems()->Count(), 0);
    EXPECT_EQ(popup.PopupMenus()->Item(1)->MenuItems()->MenuHandle(), nullptr);
}

TEST_F(PopupTest, CheckEntryTogglesOnAChoiceAndNotWhenCancelled)
{
    const std::shared_ptr<CommandItem> wrap = list->CommandItems()->Item(cmdWrap);
    WhenPopupOpens([](QMenu *menu) { ClickAction(menu, ActionOf(menu, QStringLiteral("&Wrap"))); });
    popup.ShowAt(1, 5, 5);
    // The command is already checked when the click is raised, so a handler reads the new state.
    EXPECT_EQ(checkedAtClick, cmdItemChecked);
    EXPECT_EQ(wrap->Checked(), cmdItemChecked);

    // Second round: the menu opens with the check mark shown, and Escape must leave both the mark
    // and the log untouched.
    log.clear();
    bool shownChecked = false;
    WhenPopupOpens([&shownChecked](QMenu *menu) {
        shownChecked = ActionOf(menu, QStringLiteral("&Wrap"))->isChecked();
        QTest::keyClick(menu, Qt::Key_Escape);
    });
    popup.ShowAt(1, 5, 5);
    EXPECT_TRUE(shownChecked);
    EXPECT_EQ(wrap->Checked(), cmdItemChecked);
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(PopupTest, DisabledEntryCannotBeChosen)
{
    // Starts as true so that a callback that never ran would fail the check below.
    bool enabled = true;
    WhenPopupOpens([&enabled](QMenu *menu) {
        QAction *remove = ActionOf(menu, QStringLiteral("&Delete"));
        enabled = remove->isEnabled();
        ClickAction(menu, remove);
        // Clicking a disabled entry may leave the menu open, and ShowAt would then keep waiting,
        // so Escape ends it.
        if (menu->isVisible())
            QTest::keyClick(menu, Qt::Key_Escape);
    });
    popup.ShowAt(1, 5, 5);
    EXPECT_FALSE(enabled);
    EXPECT_FALSE(log.contains(QStringLiteral("popup click &Delete")));
    EXPECT_FALSE(log.contains(QStringLiteral("list click &Delete")));
}

TEST_F(PopupTest, SubmenuEntriesAreChosenAndShowAtDoesNotNest)
{
    WhenPopupOpens([this](QMenu *menu) {
        // If this call opened a second menu, it would wait for that one inside the callback of the
        // first.
        popup.ShowAt(1, 0, 0); // a menu is open: nothing happens
        QAction *recent = ActionOf(menu, QStringLiteral("Re&cent"));
        menu->setActiveAction(recent);
        // Right opens the submenu of the highlighted entry. The second callback then picks "&1
        // notes.txt" by its mnemonic, the digit 1.
        QTest::keyClick(menu, Qt::Key_Right);
        WhenPopupOpens([](QMenu *submenu) { QTest::keyClick(submenu, Qt::Key_1); });
    });
    // Show takes no position, so the cursor is put over the host beforehand.
    QCursor::setPos(host.mapToGlobal(QPoint(50, 60)));
    popup.Show(QStringLiteral("file"));
    // The submenu entry itself selects nothing.
    EXPECT_EQ(log.filter(QStringLiteral("Re&cent")), QStringList());
    EXPECT_EQ(log.filter(QStringLiteral("click")),
              QStringList({"popup click &1 notes.txt", "list click &1 notes.txt"}));
    // An unknown key raises an error, unlike a menu without shown entries, which quietly opens
    // nothing.
    EXPECT_EQ(ErrorNumberOf([this] { popup.Show(QStringLiteral("none")); }),
              platform::com::ErrInvalidProcedureCall);
}

TEST_F(PopupTest, ASubmenuOfOnlyHiddenEntriesOpensAndRunsNothing)
{
    // This is the submenu's one entry, so nothing in it is left to show.
    list->CommandItems()->Item(cmdRecentOne)->SetVisible(false);
    bool submenuOpened = false;
    WhenPopupOpens([&](QMenu *menu) {
        QAction *recent = ActionOf(menu, QStringLiteral("Re&cent"));
        ASSERT_NE(recent, nullptr);
        QTest::mouseMove(menu, menu->actionGeometry(recent).center());
        ClickAction(menu, recent);
        // Submenus can open after a short delay; without the wait the check could pass too early.
        QTest::qWait(100);
        submenuOpened = QApplication::activePopupWidget() != menu
                        && QApplication::activePopupWidget() != nullptr;
        // Closing the active popup makes the one beneath it active, so the loop runs until none is
        // left and ShowAt can return.
        while (QWidget *open = QApplication::activePopupWidget())
            open->close();
    });
    popup.ShowAt(QStringLiteral("file"), 5, 5);
    EXPECT_FALSE(submenuOpened);
    EXPECT_TRUE(log.filter(QStringLiteral("click")).isEmpty())
        << log.join(u", ").toStdString();
}

enum SharedCommand { cmdNew = 501, cmdRename = 502, cmdConnect = 503, cmdSessions = 504 };

// QMenu on its own merely moves the highlight between entries that share a mnemonic. The popup is
// expected to run the first shown one at once.
TEST_F(PopupTest, ASharedMnemonicRunsTheFirstShownEntryWithIt)
{
    CommandItems &commands = *list->CommandItems();
    commands.Add(cmdTypeDefault, cmdNew, QStringLiteral("&New"));
    commands.Add(cmdTypeDefault, cmdRename, QStringLiteral("Re&name"));
    commands.Add(cmdTypeDefault, cmdConnect, QStringLiteral("C&onnect"));
    commands.Add(cmdTypeDefault, cmdSessions, QStringLiteral("Sessi&ons"));
    MenuItems &shared = *popup.PopupMenus()->Add(QStringLiteral("shared"))->MenuItems();
    for (int key : {cmdNew, cmdRename, cmdConnect, cmdSessions})
        shared.Add(key);
    struct Case
    {
        Qt::Key key;
        int hidden; // a command hidden before the menu opens, 0 for none
        // Caption of the entry that must run, or empty when the key belongs to none and the menu
        // has to stay open.
        const char *chosen;
    };
    // N belongs to "&New" and "Re&name", O to "C&onnect" and "Sessi&ons", A to nobody. With cmdNew
    // hidden, N passes on to "Re&name".
    const Case cases[] = {{Qt::Key_N, 0, "&New"},
                          {Qt::Key_O, 0, "C&onnect"},
                          {Qt::Key_A, 0, ""},
                          {Qt::Key_N, cmdNew, "Re&name"},
                          {Qt::Key_O, cmdConnect, "Sessi&ons"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.chosen) + " " + std::to_string(c.key));
        // Sets all four again in each round, which also undoes the previous case. A hidden value
        // of 0 equals no key, so everything is shown.
        for (int key : {cmdNew, cmdRename, cmdConnect, cmdSessions})
            commands.Item(key)->SetVisible(key != c.hidden);
        log.clear();
        bool closed = false;
        WhenPopupOpens([&c, &closed](QMenu *menu) {
            QTest::keyClick(menu, c.key);
            // A chosen entry closes the menu by itself; otherwise Escape has to, or ShowAt would
            // not return.
            closed = !menu->isVisible();
            if (!closed)
                QTest::keyClick(menu, Qt::Key_Escape);
        });
        popup.ShowAt(QStringLiteral("shared"), 5, 5);
        const QString chosen = QString::fromUtf8(c.chosen);
        EXPECT_EQ(closed, !chosen.isEmpty());
        EXPECT_EQ(log.filter(QStringLiteral("click")),
                  chosen.isEmpty()
                      ? QStringList()
                      : QStringList({"popup click " + chosen, "list click " + chosen}));
    }
}

TEST_F(PopupTest, APopupWithoutShownEntriesOpensNothing)
{
    MenuItems &items = *popup.PopupMenus()->Add(QStringLiteral("hidden"))->MenuItems();
    for (int key : {cmdSaveAs, cmdLine})
        items.Add(key);
    list->CommandItems()->Item(cmdSaveAs)->SetVisible(false);
    bool opened = false;
    // The first call must open nothing, so there is no menu to wait for. A timer with interval 0
    // looks for one on each pass of the event loop and closes it, which lets the second ShowAt
    // return.
    QTimer probe;
    probe.setInterval(0);
    QObject::connect(&probe, &QTimer::timeout, &probe, [&opened] {
        if (QWidget *menu = QApplication::activePopupWidget()) {
            opened = true;
            menu->close();
        }
    });
    probe.start();
    popup.ShowAt(QStringLiteral("hidden"), 5, 5); // only a separator is left
    EXPECT_FALSE(opened);
    EXPECT_EQ(popup.CurrentMenu(), nullptr);
    EXPECT_EQ(popup.MenuAllItems()->Count(), 0);
    // The same menu is used again, showing that visibility is looked at on each opening and not
    // fixed when the entries are added.
    list->CommandItems()->Item(cmdSaveAs)->SetVisible(true);
    popup.ShowAt(QStringLiteral("hidden"), 5, 5);
    probe.stop();
    EXPECT_TRUE(opened) << "shown again once an entry is";
    EXPECT_TRUE(log.isEmpty());
}

// The entries of an open popup change under the highlight; a key then acts on what the menu
// highlights on screen, or on nothing.
TEST_F(PopupTest, KeysAfterTheOpenMenuChangesActOnTheHighlightedEntry)
{
    enum Change { changeNone, changeHideHighlighted, changeHideEntryAbove };
    const std::pair<Change, Qt::Key> cases[] = {{changeNone, Qt::Key_Return},
                                                {changeNone, Qt::Key_Down},
                                                {changeHideHighlighted, Qt::Key_Return},
                                                {changeHideHighlighted, Qt::Key_Down},
                                                {changeHideEntryAbove, Qt::Key_Return},
                                                {changeHideEntryAbove, Qt::Key_Down}};
    for (const auto &[change, key] : cases) {
        SCOPED_TRACE(std::to_string(change) + " " + std::to_string(key));
        // An earlier case may have hidden either command, so both are shown again before the menu
        // opens.
        list->CommandItems()->Item(cmdOpen)->SetVisible(true);
        list->CommandItems()->Item(cmdSaveAs)->SetVisible(true);
        log.clear();
        QString onScreen;
        // The init-captures copy the structured bindings, which a lambda cannot capture directly
        // before C++20.
        WhenPopupOpens([&, change = change, key = key](QMenu *menu) {
            menu->setActiveAction(ActionOf(menu, QStringLiteral("Save &as")));
            if (change == changeHideHighlighted)
                list->CommandItems()->Item(cmdSaveAs)->SetVisible(false);
            if (change == changeHideEntryAbove)
                list->CommandItems()->Item(cmdOpen)->SetVisible(false);
            // For Key_Down the highlight moves first and Return follows; for Key_Return the Return
            // below is the key under test.
            if (key == Qt::Key_Down)
                QTest::keyClick(menu, Qt::Key_Down);
            // Taken after the change and the move but before Return, so the expectation follows
            // what the menu highlights instead of a fixed caption.
            onScreen = menu->activeAction() ? menu->activeAction()->text() : QString();
            QTest::keyClick(menu, Qt::Key_Return);
            if (menu->isVisible())
                QTest::keyClick(menu, Qt::Key_Escape);
        });
        popup.ShowAt(1, 5, 5);
        const QStringList clicks = log.filter(QStringLiteral("popup click"));
        // Without a highlight Return must run nothing. Otherwise the text up to the tab is the
        // caption: "&Open...\tCtrl+O" gives "&Open...".
        if (onScreen.isEmpty())
            EXPECT_TRUE(clicks.isEmpty());
        else
            EXPECT_EQ(clicks, QStringList({"popup click " + onScreen.section(u'\t', 0, 0)}));
    }
    list->CommandItems()->Item(cmdOpen)->SetVisible(true);
    list->CommandItems()->Item(cmdSaveAs)->SetVisible(true);
}

} // namespace
} // namespace zemcommands
