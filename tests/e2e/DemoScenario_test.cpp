/*
 * Drives the client through its tree, menus, pages and dialogs against simulated servers, and
 * checks the outcome on the screen and often also at the server or in the saved file. A test gets
 * its main window from Start or StartWith, in most cases connects an instance, and then chooses
 * menu entries by their texts. Pages and lists fill in later, so their contents are polled with
 * WaitFor. Handlers for modal dialogs and answers to questions must be in place before the action
 * that brings them up. Wizards run inside the test process, with the arguments and the password
 * line the main window would give them.
 */
#include "tests/e2e/E2ETesting_p.h"

#include "client/app/frmConnect.h"
#include "client/app/frmRegister.h"
#include "client/app/modZEM.h"
#include "client/mainwindow/LayoutState.h"
#include "client/mainwindow/WizardStart.h"
#include "common/StdinRecord_p.h"
#include "controls/label/Label.h"
#include "controls/pagehost/Framework.h"
#include "controls/panes/Panel.h"
#include "controls/panes/SplitterBox.h"
#include "controls/status/ProgressBar.h"
#include "objects/session/Database.h"
#include "platform/codec/PasswordCodec.h"
#include "platform/controls/RichTextBox.h"
#include "platform/win/MsgBox.h"
#include "settings/Configuration.h"
#include "simulator/testing/ZemApiClient.h"
#include "views/backup/frmPPGMedium.h"
#include "views/backup/ZEMDocMedia.h"
#include "views/configuration/frmPPGParameter.h"
#include "views/configuration/ZEMDocParameters.h"
#include "views/diagnosis/ZEMDocCommand.h"
#include "views/diagnosis/ZEMDocSessions.h"
#include "wizards/backup/ctlWPGBackupReady.h"
#include "wizards/backup/ctlWPGBackupState.h"
#include "wizards/maintenance/ctlWPGCheckData.h"
#include "wizards/maintenance/ctlWPGCheckDataTable.h"
#include "wizards/maintenance/ctlWPGFinish.h"

#include <QComboBox>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QScrollBar>
#include <QTreeWidgetItemIterator>

namespace zemclient::e2e {
namespace {

// At the size of a first start on a 1280 x 1024 screen the tree shows every node of the demo,
// every name whole, without scrolling.
TEST_F(DemoScenario, AtTheFirstStartsSizeTheTreeShowsEveryServerNameWhole)
{
    frmZEM *window = Start();
    ASSERT_TRUE(window);
    // The placement is computed from a fixed rectangle, so the result doesn't depend on the screen
    // the test runs on.
    const LayoutState::Placement first = LayoutState::FirstPlacement(QRect(0, 0, 1280, 1024));
    window->resize(first.width, first.height);
    // Resizing and expanding take effect through the event loop. Rectangles read before the events
    // are processed could still be those of the old layout.
    QCoreApplication::processEvents();
    QTreeWidget *tree = window->Tree();
    tree->expandAll();
    QCoreApplication::processEvents();
    const QFontMetrics metrics(tree->font());
    QStringList shown;
    QTreeWidgetItem *last = nullptr;
    // The iterator visits a parent before its children and siblings from top to bottom. With
    // everything expanded, the node left in last is therefore the lowest row.
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        QTreeWidgetItem *node = *it;
        last = node;
        const QRect rect = tree->visualItemRect(node);
        // Where the text ends: the indented row, the picture and its gap, the text.
        const int textRight = rect.left() + tree->iconSize().width() + 6
            + metrics.horizontalAdvance(node->text(0));
        EXPECT_LE(textRight, tree->viewport()->width())
            << node->text(0).toStdString() << " in a tree " << tree->viewport()->width()
            << " px wide";
        shown << node->text(0);
    }
    const std::string all = shown.join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("Servers"))) << all;
    EXPECT_TRUE(shown.contains(QStringLiteral("PRODHA"))) << all;
    ASSERT_TRUE(last);
    // If the lowest row ends inside the viewport, the rows above it do as well, so one comparison
    // covers the height.
    EXPECT_LE(tree->visualItemRect(last).bottom(), tree->viewport()->height())
        << "the tree is " << tree->viewport()->height() << " px high";
    EXPECT_FALSE(tree->verticalScrollBar()->isVisible());
    EXPECT_FALSE(tree->horizontalScrollBar()->isVisible());
}

TEST_F(DemoScenario, ConnectReadTheOverviewAndSwitchOfflineAdminOnline)
{
    frmZEM *window = Start();
    ASSERT_TRUE(window);
    ASSERT_TRUE(OpenFolder(window, QStringLiteral("Production")));
    const QString prod = Instance(1, QStringLiteral("PRODDB"));
    // The Connect command names no instance, so the one it is meant for has to be clicked first,
    // and for that its folder must be open.
    ASSERT_TRUE(ClickInstance(window, prod));
    ASSERT_TRUE(Choose(window, {QStringLiteral("&Instance"), QStringLiteral("C&onnect")}));
    // The context has no LibDB until the connection stands, which makes it the sign to wait for
    // before the state in the list is read.
    ASSERT_TRUE(WaitFor([&] { return window->Context().LibDB() != nullptr; }));
    EXPECT_EQ(ListedState(window, prod), QStringLiteral("Online"));

    // The overview: the nearly full data area of the demo's production instance.
    ASSERT_TRUE(WaitFor([&] { return PageText(window).contains(QStringLiteral("PRODDB")); }));
    const QString overview = PageText(window);
    EXPECT_TRUE(overview.contains(QStringLiteral("ONLINE"))) << overview.toStdString();
    EXPECT_TRUE(overview.contains(QStringLiteral("Data Area"))) << overview.toStdString();
    EXPECT_TRUE(overview.contains(QStringLiteral("95%"))) << overview.toStdString();
    EXPECT_TRUE(overview.contains(QStringLiteral("Bad Indexes"))) << overview.toStdString();

    // Offline, Admin, Online from the overview's actions; each shows in the page and the list.
    platform::win::ScriptedDialogs dialogs;
    // Each row gives the menu entry and the state as the page and the list spell it. The order
    // matters: every move starts from the state the one before it left, and the last brings the
    // instance back online.
    const struct
    {
        const char *entry;
        const char *pageState;
        const char *listState;
    } moves[] = {{"&Offline", "OFFLINE", "Offline"}, {"&Admin", "ADMIN", "Admin"},
                 {"&Online", "ONLINE", "Online"}};
    for (const auto &move : moves) {
        SCOPED_TRACE(move.entry);
        // Yes is queued three times for each move, whether it asks or not. Which moves really ask
        // is settled after the loop by the number of recorded calls: nine answers are ready, one
        // question is expected.
        for (int i = 0; i < 3; ++i)
            dialogs.Answer(platform::win::vbYes);
        ASSERT_TRUE(Choose(window, {QStringLiteral("&Actions"), QString::fromLatin1(move.entry)}));
        // List and page are waited for separately, so the test assumes nothing about which of them
        // is refreshed first.
        EXPECT_TRUE(WaitFor([&] { return ListedState(window, prod) == QLatin1String(move.listState); }))
            << ListedState(window, prod).toStdString();
        EXPECT_TRUE(WaitFor([&] { return PageText(window).contains(QLatin1String(move.pageState)); }))
            << PageText(window).toStdString();
        // A fresh connection of its own asks the server, so a window that merely displays the new
        // state can't pass.
        zemsim::testing::ZemApiClient server(Sim().Address(1), QStringLiteral("PRODDB"),
                                             QStringLiteral("dbm,dbm"));
        // The whole answer is compared. For the first move it must be OK, STATE and OFFLINE, each
        // on its own line.
        EXPECT_EQ(server.Run(QStringLiteral("db_state")),
                  QStringLiteral("OK\nSTATE\n%1\n").arg(QLatin1String(move.pageState)));
    }
    // Only the shut down asks first.
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_EQ(dialogs.Calls()[0].title, QStringLiteral("Confirm Database Shut Down"));
    EXPECT_TRUE(dialogs.Calls()[0].prompt.contains(prod)) << dialogs.Calls()[0].prompt.toStdString();
}

// Uses the second simulated server, whose instance has a full log area while it is still online.
// The warning is waited for first, and the other values are then read from one and the same page
// text.
TEST_F(DemoScenario, TheOverviewOfTheInstanceWithAFullLogAreaWarnsOfIt)
{
    frmZEM *window = Start();
    ASSERT_TRUE(window);
    ASSERT_TRUE(Connect(window, QStringLiteral("Production"), Instance(2, QStringLiteral("ERP"))));
    ASSERT_TRUE(WaitFor([&] { return PageText(window).contains(QStringLiteral("Log Area Full")); }))
        << PageText(window).toStdString();
    const QString overview = PageText(window);
    EXPECT_TRUE(overview.contains(QStringLiteral("ONLINE (Full)"))) << overview.toStdString();
    EXPECT_TRUE(overview.contains(QStringLiteral("100%"))) << overview.toStdString();
    EXPECT_TRUE(overview.contains(QStringLiteral("Windows (WIN32)"))) << overview.toStdString();
    EXPECT_TRUE(overview.contains(QStringLiteral("7.4.03.32"))) << overview.toStdString();
}

TEST_F(DemoScenario, ChangeAParameterInTheViewAndFindItInThePageHistory)
{
    frmZEM *window = Start();
    ASSERT_TRUE(window);
    ASSERT_TRUE(Connect(window, QStringLiteral("Production"), Instance(1, QStringLiteral("PRODDB"))));
    ASSERT_TRUE(Choose(window, {QStringLiteral("&Instance"), QStringLiteral("Confi&guration"),
                                QStringLiteral("&Parameters")}));
    zemviews::ZEMDocParameters *view = nullptr;
    // The cast gives null until the parameter view is the active one, and the view can exist
    // before its list is filled. Waiting for the row covers both, and view is set when the wait
    // succeeds.
    ASSERT_TRUE(WaitFor([&] {
        view = qobject_cast<zemviews::ZEMDocParameters *>(window->ActView());
        return view && view->List()->ListItems().Find(QStringLiteral("MAXUSERTASKS"));
    }));
    platform::controls::ListItem *row = view->List()->ListItems().Find(QStringLiteral("MAXUSERTASKS"));
    // Sub item 1 holds the value in force and sub item 2 the new one, so the change to 80 is
    // looked for in the other column below.
    EXPECT_EQ(row->SubItems(1), QStringLiteral("60"));

    WhenModal<zemviews::frmPPGParameter> page([](zemviews::frmPPGParameter &page) {
        EXPECT_EQ(page.windowTitle(), QStringLiteral("Parameter Properties - MAXUSERTASKS"));
        page.NewValueBox()->setText(QStringLiteral("80"));
        // The comment is entered where the page offers the box. The history check below needs this
        // text, so it fails if the box stayed hidden.
        if (page.CommentBox()->isVisible())
            page.CommentBox()->setText(QStringLiteral("month-end batch"));
        // A fatal assertion in a handler leaves just the handler. The test itself goes on and has
        // to notice the failure by its own checks.
        ASSERT_TRUE(page.ButtonOK()->isEnabled());
        QTest::mouseClick(page.ButtonOK(), Qt::LeftButton);
    });
    // Current row and click signal together stand for the user's click. The Properties entry then
    // applies to this row.
    view->List()->setCurrentItem(row);
    emit view->List()->ItemClick(row);
    ASSERT_TRUE(Choose(window, {QStringLiteral("&Actions"), QStringLiteral("&Properties")}));
    ASSERT_TRUE(WaitFor([&] { return page.Seen() == 1 && !QApplication::activeModalWidget(); }));
    // The row is looked up again because the list may have been filled anew after the change, and
    // the old pointer would then be stale.
    row = view->List()->ListItems().Find(QStringLiteral("MAXUSERTASKS"));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->SubItems(2), QStringLiteral("80"));

    // The parameter page's history shows the change beside the demo's earlier ones.
    ASSERT_TRUE(Choose(window, {QStringLiteral("&Instance"), QStringLiteral("In&formation"),
                                QStringLiteral("&Parameters")}));
    // The link is clicked inside the wait: as long as the page isn't there yet, ClickLink fails
    // and is tried again.
    ASSERT_TRUE(WaitFor([&] { return ClickLink(window, QStringLiteral("History")); }));
    ASSERT_TRUE(WaitFor([&] { return PageText(window).contains(QStringLiteral("month-end batch")); }))
        << PageText(window).toStdString();
    const QString history = PageText(window);
    // The cells of a history row follow each other line by line: name, new value, old value,
    // comment. This row went from 60 to 80, the demo's earlier one from 50 to 60, so the two fit
    // together.
    EXPECT_TRUE(history.contains(QStringLiteral("MAXUSERTASKS\n80\n60\nmonth-end batch")))
        << history.toStdString();
    EXPECT_TRUE(history.contains(QStringLiteral("MAXUSERTASKS\n60\n50\nmore application servers")))
        << history.toStdString();
    // The two checks above must come first: indexOf gives -1 for a missing text, and -1 would
    // count as the earlier position.
    EXPECT_LT(history.indexOf(QStringLiteral("more application servers")),
              history.indexOf(QStringLiteral("month-end batch"))); // newest day last
}

TEST_F(DemoScenario, DefineABackupMediumSaveABackupCancelASecondAndReadTheHistory)
{
    frmZEM *window = Start();
    ASSERT_TRUE(window);
    ASSERT_TRUE(Connect(window, QStringLiteral("Production"), Instance(1, QStringLiteral("PRODDB"))));

    // A new medium in the backup media view.
    ASSERT_TRUE(Choose(window, {QStringLiteral("&Instance"), QStringLiteral("Confi&guration"),
                                QStringLiteral("Backup &Medium")}));
    zemviews::ZEMDocMedia *media = nullptr;
    // The lambda assigns and tests in one step. It yields null, and the wait goes on, until the
    // media view is the active one.
    ASSERT_TRUE(WaitFor([&] { return (media = qobject_cast<zemviews::ZEMDocMedia *>(window->ActView())); }));
    WhenModal<zemviews::frmPPGMedium> page([](zemviews::frmPPGMedium &page) {
        page.txtName()->setText(QStringLiteral("WEEKLY"));
        page.txtLocation()->setText(QStringLiteral("/backup/PRODDB/weekly"));
        ASSERT_TRUE(page.ButtonOK()->isEnabled());
        QTest::mouseClick(page.ButtonOK(), Qt::LeftButton);
    });
    ASSERT_TRUE(Choose(window, {QStringLiteral("&Actions"), QStringLiteral("New &Medium")}));
    ASSERT_TRUE(WaitFor([&] { return page.Seen() == 1 && !QApplication::activeModalWidget(); }));
    zemsim::testing::ZemApiClient server(Sim().Address(1), QStringLiteral("PRODDB"),
                                         QStringLiteral("dbm,dbm"));
    // The medium is read back from the server by name, which shows that the dialog stored it there
    // and not just in the view.
    const QString stored = server.Run(QStringLiteral("backup_media_get \"WEEKLY\""));
    EXPECT_TRUE(stored.contains(QStringLiteral("/backup/PRODDB/weekly"))) << stored.toStdString();

    // The backup wizard, started with the command line and the password line that the main
    // window gives wizard 1, saves a complete backup and has a second one cancelled while it runs.
    const WizardStart::Connection connection
        = WizardStart::ConnectionOf(window->Context().XmlDB(), window->Context().LibDB().get());
    // Arguments and password line come from the same connection. The arguments carry server,
    // database and user, while the password goes to the wizard on the input line.
    const QStringList arguments = WizardStart::Arguments(connection);
    EXPECT_EQ(arguments.mid(0, 6), (QStringList{QStringLiteral("-n"), connection.server,
                                                QStringLiteral("-d"), QStringLiteral("PRODDB"),
                                                QStringLiteral("-u"), QStringLiteral("dbm")}));
    BackupWizard wizard(modZEM::CommandLineText(arguments), WizardStart::StandardInputLine(connection));
    ASSERT_TRUE(wizard.Form());
    ASSERT_EQ(wizard.Shown(), 1); // the welcome page of a first start
    ASSERT_TRUE(wizard.Click(zempagehost::wbtNext));
    ASSERT_EQ(wizard.Shown(), 4);
    ASSERT_TRUE(wizard.Click(zempagehost::wbtNext));
    ASSERT_EQ(wizard.Shown(), 6);
    // The wizard is told where to save before Next is clicked. The name must be that of the medium
    // created above.
    ASSERT_TRUE(wizard.ChooseMedium(QStringLiteral("WEEKLY")));
    ASSERT_TRUE(wizard.Click(zempagehost::wbtNext));
    ASSERT_EQ(wizard.Shown(), 7);
    std::vector<qint16> shownPercents;
    // Records the percentage at each progress step, but just while page 8 is shown, since the
    // other pages have no running save to report.
    wizard.OnProgress([&] {
        if (wizard.Shown() == 8)
            shownPercents.push_back(wizard.Form()->pgcBackupState->pgbState->Percent());
    });
    ASSERT_TRUE(wizard.Click(zempagehost::wbtUser));
    // The click on the start button returns when the save is over, so the samples are complete
    // here and no wait is needed. An empty list would mean that the progress page was never shown
    // during the save, and back() would not be allowed.
    ASSERT_FALSE(shownPercents.empty());
    EXPECT_GT(shownPercents.back(), 0);
    ASSERT_EQ(wizard.Shown(), 9);
    const QString result = wizard.Form()->pgcBackupReady->rtbReady->Text();
    EXPECT_TRUE(result.contains(QStringLiteral("Medium:\tWEEKLY"))) << result.toStdString();
    // Just the beginning of the label is compared, because the rest of it isn't fixed by this
    // test.
    EXPECT_TRUE(result.contains(QStringLiteral("Label:\tDAT_"))) << result.toStdString();

    // Another backup action on the same session, cancelled from the progress page.
    ASSERT_TRUE(wizard.Click(zempagehost::wbtBack));
    // Going back leads to page 4 and not to the welcome page, so the second backup is set up with
    // the session already open.
    ASSERT_EQ(wizard.Shown(), 4);
    ASSERT_TRUE(wizard.Click(zempagehost::wbtNext));
    ASSERT_TRUE(wizard.ChooseMedium(QStringLiteral("WEEKLY")));
    ASSERT_TRUE(wizard.Click(zempagehost::wbtNext));
    ASSERT_EQ(wizard.Shown(), 7);
    platform::win::ScriptedDialogs dialogs;
    bool asked = false;
    wizard.OnProgress([&] {
        // Progress is reported many times, but Cancel may be clicked once. The flag is set before
        // the click because the question can let further progress through while it is open.
        if (asked || wizard.Shown() != 8)
            return;
        asked = true;
        // The answer has to be queued before the click, as the question is asked while the click
        // is still being handled.
        dialogs.Answer(platform::win::vbYes);
        EXPECT_TRUE(wizard.Click(zempagehost::wbtCancel));
    });
    // Starts the second save. The progress handler cancels it from inside this call, so the click
    // returns with the wizard already on its last page.
    ASSERT_TRUE(wizard.Click(zempagehost::wbtUser));
    EXPECT_TRUE(asked);
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_EQ(dialogs.Calls()[0].prompt, QStringLiteral("Do you want to cancel this backup?"));
    // A cancelled save ends on page 12, a finished one on page 9 as above.
    ASSERT_EQ(wizard.Shown(), 12);
    EXPECT_EQ(wizard.Frame()->HeaderTitle(), QStringLiteral("Backup Canceled"));
    // The cancelled save no longer waits on the server.
    EXPECT_TRUE(server.Run(QStringLiteral("util_connect")).startsWith(QStringLiteral("OK")));
    // With no save running the server has nothing to cancel and says so. Any other answer would
    // mean that the wizard left the second save active.
    EXPECT_TRUE(server.Run(QStringLiteral("backup_save_cancel")).contains(QStringLiteral("ERR_NOBACKUP")));
    ASSERT_TRUE(wizard.Click(zempagehost::wbtClose));
    EXPECT_FALSE(wizard.Form());

    ASSERT_TRUE(Choose(window, {QStringLiteral("&Instance"), QStringLiteral("In&formation"),
                                QStringLiteral("Backup &History")}));
    ASSERT_TRUE(WaitFor([&] { return PageText(window).contains(QStringLiteral("WEEKLY")); }))
        << PageText(window).toStdString();
    // The new save newest first and once, the demo's failures and its history-lost mark.
    const QString history = PageText(window);
    // Two saves were started to this medium, but one was cancelled. Exactly one entry shows that
    // the finished save is listed and the cancelled one is not.
    EXPECT_EQ(history.count(QStringLiteral("WEEKLY")), 1) << history.toStdString();
    EXPECT_LT(history.indexOf(QStringLiteral("WEEKLY")), history.indexOf(QStringLiteral("LOG_000000044")));
    EXPECT_TRUE(history.contains(QStringLiteral("Error: Medium not ready (tape not loaded)(-24014)")));
    EXPECT_TRUE(history.contains(QStringLiteral("Error: Host file I/O error (disk full)(-903)")));
    EXPECT_TRUE(history.contains(QStringLiteral("HISTLOST"))) << history.toStdString();
}

TEST_F(DemoScenario, CheckATableWithTheMaintenanceWizardStartedFromTheMainWindow)
{
    frmZEM *window = Start();
    ASSERT_TRUE(window);
    ASSERT_TRUE(Connect(window, QStringLiteral("Production"), Instance(1, QStringLiteral("PRODDB"))));

    // The main window starts wizard 4 from its program folder; the recorder stands in for the
    // program there and keeps what it was given.
    QTemporaryDir programs;
    ASSERT_TRUE(programs.isValid());
    const QString program = programs.filePath(QStringLiteral("zemmaintenance"));
    // The copy bears the name the main window looks for in its program folder, so the command
    // starts the recorder without knowing it.
    ASSERT_TRUE(QFile::copy(platform::testing::BinDir() + QStringLiteral("/zemcommon_stdinrecorder"),
                            program));
    // The owner needs the right to execute the copy, or the command could not start it.
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString recordFile = programs.filePath(QStringLiteral("record.txt"));
    // A started program inherits the environment as it is at that moment, so the variable is set
    // before the menu command and removed once the record exists.
    qputenv("ZEMCOMMON_RECORD_FILE", QFile::encodeName(recordFile));
    m_application->SetProgramFolder(programs.path());
    ASSERT_TRUE(Choose(window, {QStringLiteral("&Instance"), QStringLiteral("Ch&eck"),
                                QStringLiteral("&Database Structure...")}));
    ASSERT_TRUE(WaitFor([&] { return QFileInfo::exists(recordFile); }));
    qunsetenv("ZEMCOMMON_RECORD_FILE");
    const auto record = zemcommon::testing::ReadRecord(recordFile);
    ASSERT_TRUE(record);
    const WizardStart::Connection connection
        = WizardStart::ConnectionOf(window->Context().XmlDB(), window->Context().LibDB().get());
    EXPECT_EQ(record->arguments.mid(0, 6),
              (QStringList{QStringLiteral("-n"), connection.server, QStringLiteral("-d"),
                           QStringLiteral("PRODDB"), QStringLiteral("-u"), QStringLiteral("dbm")}));
    // Takes the option together with the value after it, wherever the pair stands in the list: two
    // entries from the option's position on.
    EXPECT_EQ(record->arguments.mid(record->arguments.indexOf(QStringLiteral("-maintenancetype")), 2),
              (QStringList{QStringLiteral("-maintenancetype"), QStringLiteral("CHECKDATA")}));
    QString input = QString::fromUtf8(record->input);
    // At most one line end is removed, since the expected line is compared without one. Further
    // characters would count as a difference.
    if (input.endsWith(u'\n'))
        input.chop(1);
    EXPECT_EQ(input, WizardStart::StandardInputLine(connection)); // the password: not an argument

    // The wizard as the program runs it with exactly that: no welcome on a first start, the
    // password taken, straight to the check type; the table check of SYSDBA.CUSTOMER.
    MaintenanceWizard wizard(modZEM::CommandLineText(record->arguments), input);
    ASSERT_TRUE(wizard.Form());
    ASSERT_EQ(wizard.Shown(), 5);
    QRadioButton *table = wizard.Form()->pgcCheckData->optCheckData[2];
    // The click goes to the left edge at half the height, where the indicator is. With a height of
    // 20 that is the point (8, 10).
    QTest::mouseClick(table, Qt::LeftButton, {}, QPoint(8, table->height() / 2));
    ASSERT_TRUE(wizard.Click(zempagehost::wbtNext));
    ASSERT_EQ(wizard.Shown(), 8);
    // The names are typed key by key, so the fields react as they do to a user, and not just to a
    // text set from the code.
    QTest::keyClicks(wizard.Form()->pgcCheckDataTable->txtOwner, QStringLiteral("SYSDBA"));
    QTest::keyClicks(wizard.Form()->pgcCheckDataTable->txtTablename, QStringLiteral("CUSTOMER"));
    ASSERT_TRUE(wizard.Click(zempagehost::wbtUser));
    ASSERT_EQ(wizard.Shown(), 10);
    // Owner and table, entered in separate fields, come back joined by a dot, so the message shows
    // that both reached the check.
    EXPECT_EQ(wizard.Form()->pgcFinish->lblInfo->Text(),
              QStringLiteral("Checking of database structure for table 'SYSDBA.CUSTOMER' "
                             "successfully finished."));
    ASSERT_TRUE(wizard.Click(zempagehost::wbtClose));
    EXPECT_FALSE(wizard.Form());

    // The main window is live: the instance still connected, a view opens and lists.
    EXPECT_TRUE(window->isEnabled());
    EXPECT_TRUE(window->Context().LibDB());
    ASSERT_TRUE(Choose(window, {QStringLiteral("&Instance"), QStringLiteral("Sessi&ons")}));
    zemviews::ZEMDocSessions *view = nullptr;
    // An active view alone is not enough: it may still be empty. At least one listed session shows
    // that the instance is still answering.
    ASSERT_TRUE(WaitFor([&] {
        view = qobject_cast<zemviews::ZEMDocSessions *>(window->ActView());
        return view && view->lvwSessions()->ListItems().Count() > 0;
    }));
}

TEST_F(DemoScenario, KillASessionInTheSessionsView)
{
    frmZEM *window = Start();
    ASSERT_TRUE(window);
    ASSERT_TRUE(Connect(window, QStringLiteral("Production"), Instance(1, QStringLiteral("PRODDB"))));
    ASSERT_TRUE(Choose(window, {QStringLiteral("&Instance"), QStringLiteral("Sessi&ons")}));
    zemviews::ZEMDocSessions *view = nullptr;
    ASSERT_TRUE(WaitFor([&] {
        view = qobject_cast<zemviews::ZEMDocSessions *>(window->ActView());
        return view && view->lvwSessions()->ListItems().Count() > 0;
    }));
    // Reads the task numbers anew on each call, so the same lambda serves before and after the
    // kill. Rows count from 1, hence the loop up to and including Count.
    const auto tasks = [view] {
        QStringList ids;
        auto &items = view->lvwSessions()->ListItems();
        for (int row = 1; row <= items.Count(); ++row)
            ids << items.Item(row).SubItems(2);
        return ids;
    };
    // The full list is pinned first. The result below can then be compared entry by entry, and a
    // session that was missing from the start isn't taken for a killed one.
    ASSERT_EQ(tasks(), (QStringList{"11", "12", "13", "14", "15"}));
    EXPECT_FALSE(MenuEntry(window, {QStringLiteral("&Actions"), QStringLiteral("&Kill Selected Sessions")})
                     ->isEnabled()); // nothing marked yet

    platform::win::ScriptedDialogs dialogs;
    auto &items = view->lvwSessions()->ListItems();
    // The session is found by its task number and not by its row, so the mark doesn't depend on
    // how the list is sorted.
    for (int row = 1; row <= items.Count(); ++row) {
        if (items.Item(row).SubItems(2) == u"13")
            items.Item(row).SetChecked(true);
    }
    ASSERT_TRUE(Choose(window, {QStringLiteral("&Actions"), QStringLiteral("&Kill Selected Sessions")}));
    // The list shrinks from five to four once the kill has gone through. The comparison after it
    // shows which session went, as the count alone would not.
    ASSERT_TRUE(WaitFor([&] { return tasks().size() == 4; })) << tasks().join(u' ').toStdString();
    EXPECT_EQ(tasks(), (QStringList{"11", "12", "14", "15"}));
    EXPECT_TRUE(dialogs.Calls().empty());

    // The server has ended it too.
    zemsim::testing::ZemApiClient server(Sim().Address(1), QStringLiteral("PRODDB"),
                                         QStringLiteral("dbm,dbm"));
    // This answer is checked before the users are asked for, so that a failed connection isn't
    // mistaken for a missing session.
    EXPECT_EQ(server.Run(QStringLiteral("sql_connect")), QStringLiteral("OK\n"));
    const QString users = server.Run(QStringLiteral("info users"));
    EXPECT_FALSE(users.contains(QStringLiteral("term3"))) << users.toStdString();
    // The other session must still be there. Without this check an empty or failed answer would
    // also pass the test for term3.
    EXPECT_TRUE(users.contains(QStringLiteral("term4"))) << users.toStdString();
}

TEST_F(DemoScenario, CloseWithTheSaveQuestionAndFindEverythingAsItWasOnTheNextStart)
{
    platform::win::ScriptedDialogs dialogs;
    frmZEM *window = Start();
    ASSERT_TRUE(window);
    // The window is a parameter because the test starts twice and has a new window the second
    // time. Without a root node the list stays empty and the comparison fails instead of the
    // access.
    const auto folders = [](frmZEM *window) {
        QStringList texts;
        QTreeWidgetItem *root = window->Tree()->topLevelItem(0);
        for (int i = 0; root && i < root->childCount(); ++i)
            texts << root->child(i)->text(0);
        return texts;
    };
    const QStringList before = folders(window);
    ASSERT_EQ(before, (QStringList{"Archive", "Production", "Test"}));
    ASSERT_TRUE(Connect(window, QStringLiteral("Test"), Instance(2, QStringLiteral("ERPTEST"))));
    ASSERT_TRUE(Choose(window, {QStringLiteral("&View"), QStringLiteral("&Tree")})); // hide the tree
    const auto treeHidden = [](frmZEM *window) {
        return window->Panes()->Panels()->Item(QStringLiteral("P11"))->Hidden();
    };
    ASSERT_TRUE(WaitFor([&] { return treeHidden(window); }));
    window->Panes()->SetPercentString(QStringLiteral("100030070040060025075"));
    // The value is read back and not taken from the text set above, so the comparison after the
    // restart is between two strings the panes themselves report.
    const QString percent = window->Panes()->PercentString();

    // A changed file: the question, Cancel keeps the window, Yes saves and closes.
    dialogs.Answer(platform::win::vbCancel);
    // QWidget's close returns false when the window refuses to close, which is what Cancel must
    // bring about.
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    dialogs.Answer(platform::win::vbYes);
    ASSERT_TRUE(Close(window));
    // One question for the cancelled attempt and one for the real one. The count is used again at
    // the end of the test.
    ASSERT_EQ(dialogs.Calls().size(), 2u);
    EXPECT_EQ(dialogs.Calls()[0].prompt, QStringLiteral("Do you want to save the changes to Demo.zem?"));

    // The saved file keeps the operator's password encoded, never in clear.
    QFile file(LandscapeFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();
    // The clear form must be absent, and the count below shows that the passwords were written
    // encoded and not simply left out.
    EXPECT_FALSE(saved.contains("Password=\"dbm\"")) << saved.toStdString();
    // Six instances and the hot standby system's virtual server.
    EXPECT_EQ(saved.count("Password=\"zpc1:"), 7) << saved.toStdString();

    // The first window is gone after Close, so the variable takes the new one. Folders, hidden
    // tree and pane sizes can now come just from what was stored.
    window = Start();
    ASSERT_TRUE(window);
    EXPECT_EQ(folders(window), before);
    EXPECT_TRUE(treeHidden(window));
    EXPECT_EQ(window->Panes()->PercentString(), percent);
    // The stored logon still connects, without a question.
    ASSERT_TRUE(Choose(window, {QStringLiteral("&View"), QStringLiteral("&Tree")}));
    // Connect works through the tree, so the tree hidden in the first run has to be visible again.
    ASSERT_TRUE(WaitFor([&] { return !treeHidden(window); }));
    ASSERT_TRUE(Connect(window, QStringLiteral("Archive"), Instance(3, QStringLiteral("ARCHIVE"))));
    // Connected and Offline don't contradict each other: the list shows the state of the database,
    // not that of the session.
    EXPECT_EQ(ListedState(window, Instance(3, QStringLiteral("ARCHIVE"))), QStringLiteral("Offline"));
    // Still the two questions of the first run, so neither the restart nor the connection has
    // asked anything.
    EXPECT_EQ(dialogs.Calls().size(), 2u);
}

TEST_F(DemoScenario, ANewUserAddsAnInstanceFromTheServersListAndConnectsWithATypedPassword)
{
    platform::win::ScriptedDialogs dialogs;
    // No settings yet: the program starts on its default file.
    frmZEM *window = StartWith(QStringLiteral("-nologo"));
    ASSERT_TRUE(window);
    // Without a file on the command line the client works on its default file, which is why
    // closing can save later without asking.
    EXPECT_EQ(m_application->DocMode(), zemguiDocModeDefault);
    const QString server = QStringLiteral("127.0.0.1:%1").arg(m_ports[1]);

    // Instance -> Add: the server's instances, PRODQA unchecked, OK.
    WhenModal<frmRegister> adding([&](frmRegister &dialog) {
        dialog.comServer->setEditText(QStringLiteral("127.0.0.1"));
        dialog.txtPort->setText(QString::number(m_ports[1]));
        // Asks the server for its instances. The list is read right after the click, so it has to
        // be filled by the time the click returns.
        QTest::mouseClick(dialog.cmdAdd, Qt::LeftButton);
        QStringList listed;
        auto &items = dialog.lvwRegister->ListItems();
        for (int i = 1; i <= items.Count(); ++i) {
            listed << items.Item(i).Text();
            // Taking the check mark away keeps this instance out of the configuration, while
            // PRODDB keeps its mark and is added. Both outcomes are checked after the dialog.
            if (items.Item(i).Text() == u"PRODQA")
                items.Item(i).SetChecked(false);
        }
        EXPECT_TRUE(listed.contains(QStringLiteral("PRODDB"))) << listed.join(u' ').toStdString();
        EXPECT_TRUE(listed.contains(QStringLiteral("PRODQA"))) << listed.join(u' ').toStdString();
        dialog.frwRegister->ClickButton(zempagehost::wbtUser);
    });
    ASSERT_TRUE(Choose(window, {QStringLiteral("&Instance"), QStringLiteral("&Add...")}));
    // The configuration may be read once the dialog has been handled and is closed, not before.
    ASSERT_TRUE(WaitFor([&] { return adding.Seen() == 1 && !QApplication::activeModalWidget(); }));
    const QString prod = Instance(1, QStringLiteral("PRODDB"));
    auto configuration = m_application->Configuration();
    ASSERT_TRUE(configuration->GetDatabase(prod));
    EXPECT_FALSE(configuration->GetDatabase(Instance(1, QStringLiteral("PRODQA"))));

    // Connect asks for the logon; the typed password is kept, encrypted.
    WhenModal<frmConnect> typed([](frmConnect &dialog) {
        dialog.txtUser->setText(zemdemo::DemoOperator);
        dialog.txtPassword->setText(zemdemo::DemoPassword);
        // Without this mark the logon would not be kept, and the second start below would have to
        // ask again.
        dialog.chkSavePwd->setChecked(true);
        QTest::mouseClick(dialog.cmdOK, Qt::LeftButton);
    });
    ASSERT_TRUE(Connect(window, QStringLiteral("All"), prod));
    // The handler counts the dialogs it has seen. One here and still one at the end means that the
    // second start did without it.
    EXPECT_EQ(typed.Seen(), 1);
    EXPECT_EQ(ListedState(window, prod), QStringLiteral("Online"));

    // The default file is saved on closing without a question, the password encoded under the
    // key of the key file (no keyring runs here), which only the user may read.
    ASSERT_TRUE(Close(window));
    EXPECT_TRUE(dialogs.Calls().empty());
    const QString file = platform::testing::TestHome() + QStringLiteral("/.config/plx/ZEM/Default.zem");
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly)) << file.toStdString();
    const QByteArray text = saved.readAll();
    // User, database and password stand in one piece of text, which ties the encoded password to
    // this instance. What follows the prefix isn't compared.
    EXPECT_TRUE(text.contains("Databasename=\"PRODDB\" Username=\"dbm\" Password=\"zpc1:"))
        << text.toStdString();
    EXPECT_FALSE(text.contains("Password=\"dbm\"")) << text.toStdString();
    const QFileInfo key(platform::codec::PasswordCodec::KeyFilePath());
    // The file must exist for the next check to mean anything: a missing file has no permissions
    // at all and would pass it.
    ASSERT_TRUE(key.exists());
    // The mask keeps the bits of group and others, and none may remain. Read and write for the
    // owner gives an empty set, while a file readable by the group would leave ReadGroup.
    EXPECT_EQ(key.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());

    // The next start finds the instance and connects with the stored logon, without asking.
    window = StartWith(QStringLiteral("-nologo"));
    ASSERT_TRUE(window);
    ASSERT_TRUE(Connect(window, QStringLiteral("All"), prod));
    EXPECT_EQ(typed.Seen(), 1);
}

TEST_F(DemoScenario, StartOnANewFileConnectWithATypedPasswordAndFindTheLogonStoredNextTime)
{
    platform::win::ScriptedDialogs dialogs;
    // The handler is set up before the start, because the logon dialog already comes up while
    // StartWith is running.
    WhenModal<frmConnect> typed([](frmConnect &dialog) {
        // The user name has come from the -u option, so just the password is left to type.
        EXPECT_EQ(dialog.txtUser->text(), zemdemo::DemoOperator);
        dialog.txtPassword->setText(zemdemo::DemoPassword);
        dialog.chkSavePwd->setChecked(true);
        QTest::mouseClick(dialog.cmdOK, Qt::LeftButton);
    });
    const QString prod = Instance(1, QStringLiteral("PRODDB"));
    frmZEM *window = StartWith(
        QStringLiteral("-n 127.0.0.1:%1 -d PRODDB -u dbm -nologo").arg(m_ports[1]));
    ASSERT_TRUE(window);
    EXPECT_EQ(typed.Seen(), 1);
    // Server and database on the command line give a new, unnamed file, unlike the default file of
    // a plain start. Closing therefore has to ask where to save.
    EXPECT_EQ(m_application->DocMode(), zemguiDocModeNew);
    ASSERT_TRUE(OpenFolder(window, QStringLiteral("All")));
    EXPECT_EQ(ListedState(window, prod), QStringLiteral("Online"));

    // Closing asks to save the new file and saves it where the user says.
    const QString file = platform::testing::TestHome() + QStringLiteral("/Mine.zem");
    dialogs.Answer(platform::win::vbYes);
    // The question is followed by a file dialog. Both answers are queued before Close, as both are
    // asked for inside that call.
    dialogs.AnswerFile(file);
    ASSERT_TRUE(Close(window));
    ASSERT_FALSE(dialogs.Calls().empty());
    EXPECT_EQ(dialogs.Calls()[0].prompt, QStringLiteral("Save changes to the new configuration file?"));
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray text = saved.readAll();
    EXPECT_TRUE(text.contains("Username=\"dbm\"")) << text.toStdString();
    // The password typed at the start has reached the new file in encoded form, so the next start
    // can log on from this file alone.
    EXPECT_TRUE(text.contains("Password=\"zpc1:")) << text.toStdString();
    EXPECT_FALSE(text.contains("Password=\"dbm\"")) << text.toStdString();
    // No keyring runs here: the key is in the key file, for the user alone.
    const QFileInfo key(platform::codec::PasswordCodec::KeyFilePath());
    // Asserted first, because the permission check below would also pass for a file that isn't
    // there.
    ASSERT_TRUE(key.exists());
    EXPECT_EQ(key.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());

    // The next start on that file connects with the stored logon, without asking.
    window = Start(file);
    ASSERT_TRUE(window);
    ASSERT_TRUE(Connect(window, QStringLiteral("All"), prod));
    // The handler is still waiting for a logon dialog, so an unchanged count shows that the stored
    // logon was enough.
    EXPECT_EQ(typed.Seen(), 1);
}

} // namespace
} // namespace zemclient::e2e
