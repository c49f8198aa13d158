/*
 * Drives the main window against a simulated server: a test opens a landscape file, selects a
 * folder and an instance, runs commands by their key, and reads the result back from the command
 * list, the menus, the panes or the saved file. The fixture holds the application, and the window
 * pointers the tests use come from it and end with it. A folder must be selected before an
 * instance, because the instance is looked up in the list that the folder shows. Tests that
 * restart drop the application first and then open the same path again, so the second window sees
 * what the first one saved. Dialogs are scripted where a test closes a changed file or starts a
 * program, and the recorded calls tell which questions and messages came up.
 */
#include "client/mainwindow/frmZEM.h"

#include "client/mainwindow/ConnectTesting_p.h"
#include "client/mainwindow/modCmdInit.h"
#include "commands/CommandItem.h"
#include "commands/CommandList.h"
#include "commands/MenuItem.h"
#include "commands/MenuItems.h"
#include "commands/ToolBar.h"
#include "controls/panes/Panel.h"
#include "controls/panes/SplitterBox.h"
#include "pages/Browser.h"
#include "pages/Page.h"
#include "pages/PageDefault.h"
#include "pages/PageMain.h"
#include "platform/controls/ListView.h"
#include "platform/controls/TitleBar.h"
#include "platform/testing/TestEnvironment.h"
#include "platform/win/MsgBox.h"
#include "views/core/ZEMDocEventHandler.h"
#include "views/core/ZEMDocView.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

namespace zemclient {
namespace {

// A page with commands of its own, to see them merged on completion.
class CommandPage final : public zempages::Page
{
public:
    // Two commands and no more: the merge test counts exactly two new menu items and two toolbar
    // actions after this page completes.
    CommandPage()
    {
        m_list.CommandItems()->Add(zemcommands::cmdTypeDefault, 1, QStringLiteral("&Refresh Page"));
        m_list.CommandItems()->Add(zemcommands::cmdTypeDefault, 2, QStringLiteral("&Export"));
    }
    QString Name() const override { return QStringLiteral("Test"); }
    zempages::ZEMWebBrowserPageConstants PageType() const override { return zempages::zemWebBrowserPageMain; }
    zempages::ZEMWebBrowserConstants WebBrowser() const override { return zempages::zemWebBrowserWork; }
    zemcommands::CommandList *Commandlist() const override
    {
        // The accessor is const but hands out a mutable pointer, hence the cast. The list is a
        // member, so the pointer is valid only as long as the page.
        return const_cast<zemcommands::CommandList *>(&m_list);
    }
    // Nothing to wire up here: the test announces completion itself through RaisePageComplete and
    // passes no document.
    void DocumentComplete(platform::html::HtmlDocument *) override {}

private:
    zemcommands::CommandList m_list;
};

// Helpers shared by the tests below; each builds its own application, so no window state passes
// from one test to the next through the fixture.
class MainWindowTest : public testing::SimWindowTest
{
protected:
    // Writes the default landscape only when the path has no file yet. A test can therefore
    // prepare its own file beforehand, and a second call within a test reads what the earlier
    // window saved.
    frmZEM *Open(const QString &path)
    {
        if (!QFile::exists(path)) {
            EXPECT_TRUE(testing::WriteLandscape(path, testing::DefaultLandscape(Sim().Address())));
        }
        // The new application is constructed before the assignment destroys an old one. A test
        // that reopens must reset the pointer first, or two applications exist for a moment.
        m_application = std::make_unique<Application>();
        frmZEM *window = testing::StartMainWindow(*m_application, path);
        // A function that returns a value cannot use the fatal ASSERT macros. The failure is
        // recorded and null is returned, so a caller that goes on to use the window asserts the
        // pointer itself.
        EXPECT_NE(window, nullptr);
        return window;
    }

    void Restart()
    {
        m_application->HideForm();
        m_application.reset();
    }

    static QString OwnFile() { return platform::testing::TestHome() + QStringLiteral("/Landscape.zem"); }
    static QString DefaultFile()
    {
        // A document opened from this path is in the default mode, which saves at closing without
        // a question. A changed document opened from OwnFile asks instead.
        return platform::testing::TestHome() + QStringLiteral("/.config/plx/ZEM/Default.zem");
    }

    // The item found is dereferenced unchecked, so the key must be one that the main command list
    // holds.
    static bool On(frmZEM *window, qint32 key) { return window->CmlMain()->CommandItems()->Item(key)->Enabled(); }
    static bool Shown(frmZEM *window, qint32 key) { return window->CmlMain()->CommandItems()->Item(key)->Visible(); }

    // The index counts the folders below the root, the first top-level node: in the default
    // landscape 0 is Production and 1 is Test.
    void SelectFolder(frmZEM *window, int index)
    {
        QTreeWidgetItem *folder = window->Tree()->topLevelItem(0)->child(index);
        window->Tree()->setCurrentItem(folder);
        // The handler is called directly in place of a mouse click. Focus type 2 then stands for
        // the tree's folder, as 3 does for an instance in the list, and the command states follow
        // it.
        window->NodeClick(folder);
        window->FocusSetType(2);
    }

    // Works on the list of the folder selected last and returns null when that folder doesn't show
    // the instance, so SelectFolder comes first.
    platform::controls::ListItem *SelectInstance(frmZEM *window, const QString &instance)
    {
        auto *item = window->DatabaseList()->ListItems().Find(QStringLiteral("DB") + Sim().Address()
                                                              + u':' + instance);
        if (!item)
            return nullptr;
        window->FocusSetType(3);
        window->DatabaseList()->setCurrentItem(item);
        window->DatabaseListItemClick(item);
        return item;
    }
};

// Follows the command states through four situations: a folder alone, an instance not yet
// connected, the same instance connected and online, and a connected 7.0 instance that is offline.
TEST_F(MainWindowTest, SelectingNodesAndInstancesEnablesCommandsByTheRules)
{
    frmZEM *window = Open(OwnFile());
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    // The four are the root folder, Servers, Hot-Standbys and All, which TreeBuild adds in this
    // order; the root's two children are the folders.
    EXPECT_EQ(window->Tree()->topLevelItemCount(), 4);
    EXPECT_EQ(window->Tree()->topLevelItem(0)->childCount(), 2);

    SelectFolder(window, 0); // Production
    EXPECT_TRUE(On(window, 6));
    EXPECT_TRUE(On(window, 9));
    EXPECT_EQ(window->DatabaseList()->ListItems().Count(), 3);
    EXPECT_FALSE(On(window, 32)); // nothing selected yet

    ASSERT_TRUE(SelectInstance(window, QStringLiteral("PRODDB")));
    EXPECT_TRUE(On(window, 32));
    EXPECT_TRUE(On(window, 97));
    // Off before a connection; the same command is on further down, once LEGACY is connected.
    EXPECT_FALSE(On(window, 39));
    // This folder command was on a moment ago and goes off as the focus moves from the folder to
    // the instance.
    EXPECT_FALSE(On(window, 6));
    EXPECT_TRUE(On(window, 35));
    EXPECT_EQ(window->StatusDatabase(), QStringLiteral("127.0.0.1:PRODDB"));

    // Connects the instance. Commands 32 and 33 then change places: the first is hidden and the
    // second shown.
    window->Command(32);
    EXPECT_TRUE(window->Context().LibDB());
    EXPECT_FALSE(Shown(window, 32));
    EXPECT_TRUE(Shown(window, 33));
    EXPECT_TRUE(On(window, 33));
    EXPECT_TRUE(On(window, 43)); // 7.6, online
    EXPECT_TRUE(On(window, 66));
    EXPECT_FALSE(On(window, 77)); // snapshots only in admin
    EXPECT_FALSE(On(window, 101));
    // The state column of the list row must follow the connection too, not just the commands.
    EXPECT_EQ(window->DatabaseList()->ListItems().Find(QStringLiteral("DB") + Sim().Address() + QStringLiteral(":PRODDB"))->SubItems(1),
              QStringLiteral("Online"));

    SelectFolder(window, 1); // Test, with the 7.0 instance
    ASSERT_TRUE(SelectInstance(window, QStringLiteral("LEGACY")));
    window->Command(32);
    ASSERT_TRUE(window->Context().LibDB());
    EXPECT_FALSE(On(window, 43)); // below 7.2, offline cell "on" but gated
    EXPECT_TRUE(On(window, 39));
    EXPECT_TRUE(On(window, 87)); // offline: drop
    EXPECT_FALSE(On(window, 46));
}

// The instance selected when the file was saved is selected again at start; the page it shows is
// drawn once the window has painted, not before.
TEST_F(MainWindowTest, TheInstanceSelectedAtStartShowsItsPageOnceTheWindowHasPainted)
{
    // A path of its own, since the saved selection has to be in the file before Open runs.
    const QString path = platform::testing::TestHome() + QStringLiteral("/SelectedAtStart.zem");
    // ALL is the key of the tree's All node, whose list holds the instance whichever folder it is
    // in.
    ASSERT_TRUE(testing::WriteLandscape(path, testing::DefaultLandscape(Sim().Address()),
                                        QStringLiteral("ALL")));
    {
        zemsettings::Document document;
        ASSERT_TRUE(document.Load(path));
        // TreeBuild looks this key up in the list of the selected node and then runs the click
        // handler on the item, as a user's click would.
        document.Configuration()->Settings()->SetSelectedItemName(
            QStringLiteral("DB") + Sim().Address() + QStringLiteral(":PRODDB"));
        ASSERT_TRUE(document.Save(path));
    }
    // The page shown when the window first paints.
    struct FirstPaint final : QObject
    {
        // Tells a first paint that found no page from no paint at all, since page starts as none
        // in both cases.
        bool painted = false;
        zempages::ZEMWebBrowserPageConstants page = zempages::zemWebBrowserPageNone;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            // Installed on the application object, the filter sees the events of every widget. The
            // comparison picks out the main window, and as watched is not null, a match means that
            // the window exists.
            if (event->type() == QEvent::Paint && !painted && watched == MainWindow()) {
                painted = true;
                page = MainWindow()->WebBrowser()->ActPage();
            }
            // False lets the event go on to the window; true would swallow it and the window would
            // not paint.
            return false;
        }
        static frmZEM *MainWindow() { return testing::MainWindow(); }
    } probe;
    // Must be in place before Open, because the first paint happens while the window is being
    // started.
    qApp->installEventFilter(&probe);
    frmZEM *window = Open(path);
    qApp->removeEventFilter(&probe);
    ASSERT_TRUE(window);
    EXPECT_TRUE(probe.painted);
    // No page at the first paint, the default page by the time Open returns: the drawing falls
    // between the two.
    EXPECT_EQ(probe.page, zempages::zemWebBrowserPageNone);
    EXPECT_EQ(window->WebBrowser()->ActPage(), zempages::zemWebBrowserPageDefault);
    ASSERT_TRUE(window->DatabaseList()->SelectedItem());
    EXPECT_EQ(window->DatabaseList()->SelectedItem()->Key(),
              QStringLiteral("DB") + Sim().Address() + QStringLiteral(":PRODDB"));
    EXPECT_EQ(window->StatusDatabase(), QStringLiteral("127.0.0.1:PRODDB"));
}

TEST_F(MainWindowTest, ViewAndPageMergeTheirCommandsIntoActionsAndTheToolbar)
{
    frmZEM *window = Open(OwnFile());
    ASSERT_TRUE(window);
    SelectFolder(window, 0);
    ASSERT_TRUE(SelectInstance(window, QStringLiteral("PRODDB")));
    // The baseline, taken before a connection. The counts below are compared with it, so they hold
    // whatever number of fixed items the menu has.
    const int actionsAtStart = window->MenuActions()->MenuItems()->Count();
    window->Command(32);
    ASSERT_TRUE(window->Context().LibDB());

    // Connected, the instance overview shows with its state commands in Actions.
    EXPECT_EQ(window->WebBrowser()->ActPage(), zempages::zemWebBrowserPageMain);
    EXPECT_TRUE(window->WebBrowser()->isVisible());
    const int pageCommands =
        window->WebBrowser()->PageMain()->Commandlist()->CommandItems()->Count();
    EXPECT_GT(pageCommands, 0);
    // The page's commands come on top of the fixed items: with 10 at the start and 4 from the
    // page, 14 are expected.
    EXPECT_EQ(window->MenuActions()->MenuItems()->Count(), actionsAtStart + pageCommands);

    window->Command(66); // the parameter view
    ASSERT_EQ(window->ActViewID(), 11);
    EXPECT_TRUE(window->ActView()->isVisible());
    EXPECT_TRUE(window->TitleBarControl()->isVisible());
    // The view takes the place of the browser, so the two are not visible together.
    EXPECT_FALSE(window->WebBrowser()->isVisible());
    EXPECT_FALSE(window->TitleBarControl()->Caption().isEmpty());
    const int viewCommands = window->CmlControl()->CommandItems()->Count();
    EXPECT_GT(viewCommands, 0);
    // The view's commands replace the page's rather than join them: with 10 at the start, 4 from
    // the page and 6 from the view, 16 are expected and not 20.
    EXPECT_EQ(window->MenuActions()->MenuItems()->Count(), actionsAtStart + viewCommands);
    EXPECT_FALSE(window->ControlToolBar()->InnerToolBar()->actions().isEmpty());
    EXPECT_EQ(window->StatusText(), QString()); // cleared after the switch

    // Back to the start page through the title bar.
    emit window->TitleBarControl()->Click();
    // Leaving the view takes its commands out of the menu and the toolbar again, and the count
    // returns to the baseline although the instance is still connected.
    EXPECT_EQ(window->ActView(), nullptr);
    EXPECT_FALSE(window->TitleBarControl()->isVisible());
    EXPECT_EQ(window->MenuActions()->MenuItems()->Count(), actionsAtStart);
    EXPECT_TRUE(window->ControlToolBar()->InnerToolBar()->actions().isEmpty());

    CommandPage page;
    // Completion is the moment at which a page's commands are merged, so raising it is enough to
    // bring in the two of the test page.
    window->WebBrowser()->RaisePageComplete(&page);
    EXPECT_EQ(window->MenuActions()->MenuItems()->Count(), actionsAtStart + 2);
    EXPECT_EQ(window->ControlToolBar()->InnerToolBar()->actions().size(), 2);
    EXPECT_TRUE(window->WebBrowser()->isVisible());
}

TEST_F(MainWindowTest, WhileAViewWorksOnlyStopRunsAndClosingIsRefused)
{
    frmZEM *window = Open(OwnFile());
    ASSERT_TRUE(window);
    SelectFolder(window, 0);
    ASSERT_TRUE(SelectInstance(window, QStringLiteral("PRODDB")));
    // The handler is a child object of the window, and raising its events stands in for a view
    // that begins and ends a long action.
    auto *handler = window->findChild<zemviews::ZEMDocEventHandler *>();
    ASSERT_TRUE(handler);
    handler->RaiseActionBegin();
    for (const auto &item : *window->CmlMain()->CommandItems()) {
        // The rule is checked for plain and check commands; items of other types are left out.
        if (item->ItemType() == zemcommands::cmdTypeDefault || item->ItemType() == zemcommands::cmdTypeCheck) {
            EXPECT_EQ(item->Enabled(), item->Key() == 101) << item->Key();
        }
    }
    EXPECT_FALSE(window->Panes()->isEnabled());
    window->Command(32); // disabled: nothing happens
    // Still no session, which shows that the dispatcher itself honours the disabled state and not
    // just the menu.
    EXPECT_FALSE(window->Context().LibDB());
    // A refused close returns false and leaves the window and its panes as they are, so the action
    // can still finish.
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    // The end of the action brings back the states that fit the selection: stop goes off, and
    // connecting is possible again.
    handler->RaiseActionComplete(false);
    EXPECT_FALSE(On(window, 101));
    EXPECT_TRUE(On(window, 32));
    EXPECT_TRUE(window->Panes()->isEnabled());
}

TEST_F(MainWindowTest, LayoutOfADefaultFileIsKeptAcrossARestart)
{
    frmZEM *window = Open(DefaultFile());
    ASSERT_TRUE(window);
    EXPECT_EQ(m_application->DocMode(), zemguiDocModeDefault);
    // Out of a maximised state first, so that the geometry set next is the one the window shows
    // and saves.
    window->showNormal();
    window->setGeometry(40, 50, 700, 500);
    window->Panes()->SetPercentString(QStringLiteral("100030070040060025075"));
    window->Command(26); // hide the tree: the folder band stands in
    EXPECT_TRUE(window->Panes()->Panels()->Item(QStringLiteral("P11"))->Hidden());
    EXPECT_TRUE(window->Bands()[0]->isVisibleTo(window));
    // Read back after the tree is hidden instead of reusing the string set above, so the restart
    // is compared with what the window really held at closing.
    const QString percent = window->Panes()->PercentString();
    EXPECT_TRUE(window->close()); // a default file is saved without a question
    // Ends the first application before Open creates the second, which then has just the file to
    // restore from.
    m_application.reset();

    window = Open(DefaultFile());
    ASSERT_TRUE(window);
    EXPECT_EQ(window->Panes()->PercentString(), percent);
    EXPECT_TRUE(window->Panes()->Panels()->Item(QStringLiteral("P11"))->Hidden());
    EXPECT_EQ(window->geometry().size(), QSize(700, 500));
    EXPECT_EQ(window->geometry().topLeft(), QPoint(40, 50));
    // The check mark of the tree command has to agree with the restored hidden panel, or the next
    // use would toggle the wrong way.
    EXPECT_EQ(window->CmlMain()->CommandItems()->Item(26)->Checked(), 0);
    EXPECT_EQ(m_application->Configuration()->Settings()->ToolbarState().size(), 21);
}

TEST_F(MainWindowTest, EndOfTheDesktopSessionSavesTheDefaultFileWithoutQuestions)
{
    platform::win::ScriptedDialogs dialogs;
    frmZEM *window = Open(DefaultFile());
    ASSERT_TRUE(window);
    // Makes a change, so that there is something to save and something a question could be asked
    // about.
    window->Command(27); // hide the sidebar
    // Announced before the close: it is what makes this close skip the clean-up.
    window->SessionEnd();
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(dialogs.Calls().empty());
    EXPECT_FALSE(window->CleanedUp()); // no clean-up when the session ends
    // The file is then read through a separate document, so the value checked comes from the disk
    // and not from the application's memory.
    m_application.reset();
    zemsettings::Document document;
    ASSERT_TRUE(document.Load(DefaultFile()));
    EXPECT_FALSE(document.Configuration()->Settings()->ViewMenu());
}

TEST_F(MainWindowTest, KeysAndStartPageLinksGoThroughTheDispatcher)
{
    platform::win::ScriptedDialogs dialogs;
    frmZEM *window = Open(OwnFile());
    ASSERT_TRUE(window);
    SelectFolder(window, 0);
    // Nothing selected: Show Console is off, so Ctrl+D does nothing.
    window->DatabaseList()->setFocus();
    window->FocusSetType(3);
    EXPECT_FALSE(On(window, 84));
    QTest::keyClick(window->DatabaseList(), Qt::Key_D, Qt::ControlModifier);
    EXPECT_TRUE(dialogs.Calls().empty());
    ASSERT_TRUE(SelectInstance(window, QStringLiteral("PRODDB")));
    EXPECT_TRUE(On(window, 84));
    // No console program registered here (whatever bus the test program runs on): one message
    // says so.
    QTemporaryDir noHive;
    // A variable that is not set comes back as a null array, which differs from an empty one. The
    // restore below relies on this to choose between unsetting and setting.
    const QByteArray hive = qgetenv("ZEM_MACHINE_HIVE");
    // The path lies in an empty temporary folder, so no registered program can be found there,
    // whatever the machine has installed.
    qputenv("ZEM_MACHINE_HIVE", noHive.filePath(QStringLiteral("machine.reg")).toLocal8Bit());
    QTest::keyClick(window->DatabaseList(), Qt::Key_D, Qt::ControlModifier);
    if (hive.isNull())
        qunsetenv("ZEM_MACHINE_HIVE");
    else
        qputenv("ZEM_MACHINE_HIVE", hive);
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_TRUE(dialogs.Calls()[0].prompt.contains(QStringLiteral("zemconsole")));
    QTemporaryDir noPrograms;
    // An empty program folder makes the missing wizard certain, so the second message doesn't
    // depend on the machine.
    m_application->SetProgramFolder(noPrograms.path());
    // A start-page link while a page action runs: the Backup Wizard is off, nothing starts.
    window->WebBrowser()->RaiseActionBegin();
    QString link = QStringLiteral("BackupWizard");
    emit window->WebBrowser()->PageDefault()->Click(link);
    window->WebBrowser()->RaiseActionComplete(false);
    // Still the one call from the console key: the link clicked during the action neither started
    // a program nor showed a message.
    EXPECT_EQ(dialogs.Calls().size(), 1u);
    // Afterwards it starts; the wizard is not installed here, which one message says.
    emit window->WebBrowser()->PageDefault()->Click(link);
    ASSERT_EQ(dialogs.Calls().size(), 2u);
    EXPECT_TRUE(dialogs.Calls()[1].prompt.contains(QStringLiteral("zembackup")));
}

TEST_F(MainWindowTest, ClosingAChangedOwnFileAsksYesNoCancel)
{
    platform::win::ScriptedDialogs dialogs;
    frmZEM *window = Open(OwnFile());
    ASSERT_TRUE(window);
    // Keeps the raw bytes, so that the comparison after No also notices a file rewritten with the
    // same settings in another form.
    const QByteArray before = [] {
        QFile file(OwnFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    window->Command(26); // hide the tree
    m_application->Configuration()->Settings()->SetPreferredUnit(3);
    // The answer is queued before close, because the question is asked and answered inside that
    // call.
    dialogs.Answer(platform::win::vbCancel);
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_EQ(dialogs.Calls()[0].title, QStringLiteral("Zemwork"));
    EXPECT_TRUE(dialogs.Calls()[0].prompt.startsWith(QStringLiteral("Do you want to save the changes to ")));
    dialogs.Answer(platform::win::vbNo);
    EXPECT_TRUE(window->close());
    QFile file(OwnFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before); // No keeps the file as it was
    file.close();
    m_application.reset();

    window = Open(OwnFile());
    ASSERT_TRUE(window);
    // The hidden tree was part of the changes refused with No, so the panel is back.
    EXPECT_FALSE(window->Panes()->Panels()->Item(QStringLiteral("P11"))->Hidden());
    // The same change as before, this time with Yes, so the value read after the restart can be
    // traced to the answer.
    m_application->Configuration()->Settings()->SetPreferredUnit(3);
    dialogs.Answer(platform::win::vbYes);
    EXPECT_TRUE(window->close());
    m_application.reset();
    window = Open(OwnFile());
    EXPECT_EQ(m_application->Configuration()->Settings()->PreferredUnit(), 3);
}

TEST_F(MainWindowTest, PlacementOffEveryScreenFallsBackToTheDefault)
{
    // Written here so that the placement can be altered before the start; Open then finds the file
    // and leaves it alone.
    ASSERT_TRUE(testing::WriteLandscape(OwnFile(), testing::DefaultLandscape(Sim().Address())));
    {
        zemsettings::Document document;
        ASSERT_TRUE(document.Load(OwnFile()));
        auto settings = document.Configuration()->Settings();
        // One coordinate off the screens is enough: the top of 20 would be fine by itself.
        settings->SetWindowLeft(-5000);
        settings->SetWindowTop(20);
        ASSERT_TRUE(document.Save(OwnFile()));
    }
    frmZEM *window = Open(OwnFile());
    ASSERT_TRUE(window);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The fallback takes 70 percent of the primary screen's width: 1344 on a screen 1920 wide.
    EXPECT_EQ(window->geometry().width(), qRound(screen.width() * 0.7));
    EXPECT_GE(window->geometry().left(), screen.left());
    EXPECT_EQ(m_application->Configuration()->Settings()->WindowState(), 0);
}

TEST_F(MainWindowTest, AFileWithoutAPlacementOpensAtEightyPercentOfTheScreen)
{
    // As a file written where no screen is known (the demo's landscape) has it.
    ASSERT_TRUE(testing::WriteLandscape(OwnFile(), testing::DefaultLandscape(Sim().Address())));
    {
        zemsettings::Document document;
        ASSERT_TRUE(document.Load(OwnFile()));
        auto settings = document.Configuration()->Settings();
        // All four values at zero mean that no placement is stored, which is a different case from
        // one that lies off the screens and gives 80 percent instead of 70.
        settings->SetWindowLeft(0);
        settings->SetWindowTop(0);
        settings->SetWindowWidth(0);
        settings->SetWindowHeight(0);
        ASSERT_TRUE(document.Save(OwnFile()));
    }
    frmZEM *window = Open(OwnFile());
    ASSERT_TRUE(window);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // On a screen of 1280 by 1024 this is 1024 by 819, the height rounded from 819.2.
    EXPECT_EQ(window->geometry().size(),
              QSize(qRound(screen.width() * 0.8), qRound(screen.height() * 0.8)));
    // The placement shown reaches the file when it is saved, not before.
    EXPECT_FALSE(m_application->Document()->IsDirty());
    // Saves the document; the separate document below then reads the width from the file.
    window->Command(4);
    zemsettings::Document saved;
    ASSERT_TRUE(saved.Load(OwnFile()));
    EXPECT_EQ(saved.Configuration()->Settings()->WindowWidth(), window->geometry().width());
}

TEST_F(MainWindowTest, ViewStyleButtonsShowTheChosenStyleAloneAsTheViewMenuDoes)
{
    frmZEM *window = Open(OwnFile());
    ASSERT_TRUE(window);
    SelectFolder(window, 0);
    window->show();
    // The click below goes to a toolbar button's widget, which needs the window on the screen and
    // laid out.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QToolBar *toolbar = window->MainToolBar()->InnerToolBar();
    // Each toolbar action carries its command key as data; null when no action has the key.
    const auto button = [toolbar](qint32 key) -> QAction * {
        for (QAction *action : toolbar->actions()) {
            if (action->data().toInt() == key)
                return action;
        }
        return nullptr;
    };
    // 25 comes twice on purpose: a click on the style already chosen must leave its button down,
    // where a plain toggle would release it.
    for (const qint32 chosen : {23, 25, 25, 22}) {
        SCOPED_TRACE(chosen);
        QAction *action = button(chosen);
        ASSERT_TRUE(action);
        QTest::mouseClick(toolbar->widgetForAction(action), Qt::LeftButton);
        // The list's view numbers start at 0 and the keys at 22, so 23 gives view 1 and 25 gives
        // view 3.
        EXPECT_EQ(window->DatabaseList()->View(), chosen - 22);
        // Goes over all four styles, so the buttons that must be up are checked as well, on the
        // toolbar and in the command list.
        for (qint32 key = 22; key <= 25; ++key) {
            EXPECT_EQ(button(key)->isChecked(), key == chosen) << key;
            EXPECT_EQ(window->CmlMain()->CommandItems()->Item(key)->Checked(), key == chosen ? 1 : 0)
                << key;
        }
    }
}

} // namespace
} // namespace zemclient
