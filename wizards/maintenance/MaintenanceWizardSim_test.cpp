/*
 * Drives the maintenance wizard's real window against a simulated server and checks which page,
 * texts and button states follow. The window tests run once per release listed at the end, because
 * the commands, a field caption and one option depend on it. A test starts the wizard, moves on
 * with Next, User and Back, and compares Shown() with the expected page number. Dialog answers and
 * server faults have to be set up before the step that meets them. The last test needs no server
 * and covers only the usage message.
 */
#include "controls/label/Label.h"
#include "controls/pagehost/PageHostConstants.h"
#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "objects/session/State.h"
#include "wizards/common/clsSettings.h"
#include "wizards/common/ctlWPGConnect.h"
#include "wizards/common/ctlWPGDBState.h"
#include "wizards/maintenance/CheckData.h"
#include "wizards/maintenance/CheckOptionsPage.h"
#include "wizards/maintenance/MaintenanceWindowTesting_p.h"
#include "wizards/maintenance/WizardData.h"
#include "wizards/maintenance/ctlWPGCheckDataTable.h"
#include "wizards/maintenance/ctlWPGFinish.h"
#include "wizards/maintenance/modMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>

namespace zemmaintenance::testing {
namespace {

using namespace Qt::StringLiterals;
using namespace zempagehost;

// Adds shortcuts to the session and to the texts on show; they reach through app and its form, so
// they are valid only while the wizard is open.
class MaintenanceWizardSimTest : public MaintenanceWindowTest
{
protected:
    zemobjects::Database &Session() { return *app->Data()->Database(); }
    // The sub-session command the check of a type needs, sent again by itself: a server
    // without the sub-session refuses it.
    bool SubSessionStillOpen(int setting)
    {
        // From 7.5 on, db_execute serves all the checks; before that the table check uses
        // sql_execute and the other two util_execute. The result is true when the server still
        // accepts the command, so the tests expect false after a check.
        QString command;
        if (From75())
            command = u"db_execute CHECK TABLE SYSDBA.CUSTOMER CATALOG"_s;
        else if (setting == ktxCheckDataTable)
            command = u"sql_execute CHECK TABLE SYSDBA.CUSTOMER CATALOG"_s;
        else
            command = u"util_execute SET LOG WRITER ON"_s;
        return Session().Command(command);
    }
    QString ResultLabel() const { return Form()->pgcFinish->lblInfo->Text(); }
    QString Subtitle() const { return Frame()->HeaderSubtitle(); }
};

TEST_P(MaintenanceWizardSimTest, EachCheckRunsFromTheMainWindowsStartToItsResultAndLetsItsSubSessionGo)
{
    StartFromMainWindow(u"DB1"_s);
    // The password came on standard input: no connect page, straight to the check type.
    ASSERT_EQ(Shown(), 5);
    EXPECT_EQ(Form()->windowTitle(), u"Check Database Structure"_s);

    struct Case
    {
        int setting;
        qint32 optionsPage;
        QString success;
    };
    // The admin check is missing here because DB1 is ONLINE: it would lead to the state page
    // instead of an options page, as the end of this test shows.
    const Case cases[] = {
        {ktxCheckDataOnline, 6, u"Checking of database structure successfully finished."_s},
        {ktxCheckDataTable, 8,
         u"Checking of database structure for table 'SYSDBA.CUSTOMER' successfully finished."_s},
    };
    for (const Case &entry : cases) {
        SCOPED_TRACE(entry.setting);
        // A failed assertion inside ChooseCheck leaves only that helper, so the page comparison
        // after it is what stops the test on a wrong page.
        ChooseCheck(entry.setting);
        ASSERT_EQ(Shown(), entry.optionsPage); // DB1 is ONLINE already
        if (entry.setting == ktxCheckDataTable) {
            EXPECT_EQ(State(wbtUser), 1); // no table name yet
            // The blanks around the names are typed on purpose: the expected result names
            // 'SYSDBA.CUSTOMER' without them.
            QTest::keyClicks(Form()->pgcCheckDataTable->txtOwner, u"  SYSDBA "_s);
            QTest::keyClicks(Form()->pgcCheckDataTable->txtTablename, u" CUSTOMER"_s);
            EXPECT_EQ(State(wbtUser), 2);
        }
        ASSERT_TRUE(User());
        ASSERT_EQ(Shown(), 10);
        EXPECT_EQ(Subtitle(), u"Checking of database structure successfully finished."_s);
        // The subtitle is the same for both checks; only this label names the table.
        EXPECT_EQ(ResultLabel(), entry.success);
        EXPECT_TRUE(Form()->pgcFinish->txtResult->isVisible());
        EXPECT_TRUE(Form()->pgcFinish->txtResult->toPlainText().contains(u"Errors found: 0"_s))
            << Form()->pgcFinish->txtResult->toPlainText().toStdString();
        EXPECT_EQ(State(wbtClose), 2);
        EXPECT_EQ(State(wbtCancel), 0);
        EXPECT_FALSE(SubSessionStillOpen(entry.setting));
        EXPECT_FALSE(Session().ConnectedDB() || Session().ConnectedUtil() || Session().ConnectedSQL());
        // Back to the options of the check just run, then to the check type.
        ASSERT_TRUE(Back());
        ASSERT_EQ(Shown(), entry.optionsPage);
        ASSERT_TRUE(Back());
    }

    // The admin check needs ADMIN: the state page names only that state.
    ChooseCheck(ktxCheckDataAdmin);
    ASSERT_EQ(Shown(), 3);
    EXPECT_TRUE(Form()->pgcDBState->lblInfo->Text().contains(
        u"is not in the operational state ADMIN.</b>"_s));
    EXPECT_EQ(State(wbtNext), 1);
    ASSERT_TRUE(Back());
    EXPECT_EQ(Shown(), 5);

    ASSERT_TRUE(Cancel());
    EXPECT_EQ(app->Form(), nullptr);
    // Compares the whole list, so a second WizardClose would fail the test as well.
    EXPECT_EQ(Announced("WizardClose"), (std::vector<QStringList>{{u"4"_s}}));
}

TEST_P(MaintenanceWizardSimTest, ACheckPresetByAClientIsTickedAndTakenByNextOrByTheArrowKeys)
{
    struct Case
    {
        KTXCheckDataConstants preset;
        Qt::Key key; // pressed on the focused option before Next; 0 for none
        KTXCheckDataConstants stored;
        qint32 next; // DB1 is ONLINE: the admin check goes to the state page
    };
    // In the third row the table check (2) is preset and Up moves the tick to the admin check (1).
    // Next stores 1, and as DB1 is ONLINE the state page 3 follows.
    const Case cases[] = {
        {ktxCheckDataTable, Qt::Key(0), ktxCheckDataTable, 8},
        {ktxCheckDataAdmin, Qt::Key(0), ktxCheckDataAdmin, 3},
        {ktxCheckDataTable, Qt::Key_Up, ktxCheckDataAdmin, 3},
        {ktxCheckDataAdmin, Qt::Key_Up, ktxCheckDataOnline, 6},
    };
    for (const Case &entry : cases) {
        SCOPED_TRACE(::testing::Message() << entry.preset << " key " << entry.key);
        StartWithPresetCheck(u"DB1"_s, entry.preset);
        ASSERT_EQ(Shown(), 5);
        QRadioButton *preset = Form()->pgcCheckData->optCheckData[size_t(entry.preset)];
        EXPECT_TRUE(preset->isChecked());
        // Focus arrives through the event loop, so the test waits up to five seconds for it before
        // pressing a key.
        EXPECT_TRUE(QTest::qWaitFor([&] { return preset->hasFocus(); }, 5000));
        if (entry.key != Qt::Key(0))
            QTest::keyClick(preset, entry.key);
        EXPECT_TRUE(Form()->pgcCheckData->optCheckData[size_t(entry.stored)]->isChecked());
        ASSERT_TRUE(Next());
        EXPECT_EQ(app->Data()->CheckData()->Setting, entry.stored);
        EXPECT_EQ(Shown(), entry.next);
        // The next round builds a new Application with its own preset, so this one is closed and
        // released first.
        Form()->close();
        app.reset();
    }
}

TEST_P(MaintenanceWizardSimTest, AnAdminCheckWithRestartEndsOnlineAndTheMainWindowLearnsOfIt)
{
    StartFromMainWindow(u"ADM"_s);
    ASSERT_EQ(Shown(), 5);
    ChooseCheck(ktxCheckDataAdmin);
    ASSERT_EQ(Shown(), 7); // ADM is in ADMIN already
    // The page gives the box its full width, while a click counts only on the tick mark or
    // caption; x = 6 aims at the mark at the left edge.
    QTest::mouseClick(Form()->pgcCheckDataAdmin->chkRestart, Qt::LeftButton, {},
                      QPoint(6, Form()->pgcCheckDataAdmin->chkRestart->height() / 2));
    ASSERT_TRUE(User());
    ASSERT_EQ(Shown(), 10);
    EXPECT_EQ(ResultLabel(),
              u"Checking of database structure and clear converter successfully finished."_s);
    // The restart is checked from three sides: the wizard's own session, the DBRefresh announced
    // to the main window, and a db_state command sent to the server apart from the wizard.
    EXPECT_EQ(Session().State()->Value(), zemobjects::zemDBStateOnline);
    EXPECT_TRUE(Frame()->InfoText().startsWith(Session().Name2()));
    const auto refreshes = Announced("DBRefresh");
    ASSERT_FALSE(refreshes.empty());
    EXPECT_EQ(refreshes.back(), QStringList{Session().Name()});
    const std::optional<QString> state = Sim().RunCommand(u"db_state"_s, u"ADM"_s, u"dbm,dbm"_s);
    ASSERT_TRUE(state);
    EXPECT_TRUE(state->contains(u"ONLINE"_s)) << state->toStdString();
}

TEST_P(MaintenanceWizardSimTest, ACancelledSlowCheckEndsOnTheResultPageOnlyAfterTheCheckReturned)
{
    StartFromMainWindow(u"DB1"_s);
    ChooseCheck(ktxCheckDataOnline);
    ASSERT_EQ(Shown(), 6);
    // The delay must be set on the command this release uses for the check; on another command it
    // would not slow the check down.
    ASSERT_TRUE(Sim().InjectFault(From75() ? u"command=db_execute delay=4000"_s
                                           : u"command=util_execute delay=4000"_s))
        << Sim().Error().toStdString();
    // Both answers are queued before the check starts and are used in order: No for the Cancel
    // button, Yes for the close box.
    dialogs.Answer(platform::win::vbNo);
    dialogs.Answer(platform::win::vbYes);
    // Shows that the timer's function really ran; without it, the expectations inside could be
    // skipped unnoticed.
    bool seen = false;
    // While the check runs: Back and Close are locked, No lets it go on, Yes cancels it and
    // the progress page stays until the check has returned.
    QTimer::singleShot(300, [&] {
        seen = true;
        EXPECT_EQ(Shown(), 9);
        EXPECT_TRUE(app->Data()->Running());
        EXPECT_EQ(State(wbtBack), 0);
        EXPECT_EQ(State(wbtClose), 0);
        EXPECT_EQ(State(wbtCancel), 2);
        // Clicks on the two locked buttons must neither change the page nor open a dialog; the
        // count of two dialogs below confirms the latter.
        Frame()->ClickButton(wbtBack);
        Frame()->ClickButton(wbtClose);
        EXPECT_EQ(Shown(), 9);
        EXPECT_TRUE(Cancel()); // No
        EXPECT_TRUE(app->Data()->Running());
        Form()->close(); // the close box asks too: Yes
        // Even after Yes the form has to stay, since the check has not returned yet.
        EXPECT_NE(app->Form(), nullptr);
        EXPECT_EQ(Shown(), 9);
    });
    // The timer fires inside this call: it starts at 300 ms, while the server holds its reply back
    // for 4000 ms.
    ASSERT_TRUE(User());
    EXPECT_TRUE(seen);
    ASSERT_EQ(dialogs.Calls().size(), 2u);
    EXPECT_EQ(dialogs.Calls()[0].title, u"Confirm Cancel"_s);
    EXPECT_EQ(dialogs.Calls()[0].prompt, u"Are you sure you want cancel the running action?"_s);
    ASSERT_EQ(Shown(), 10);
    EXPECT_EQ(Subtitle(), u"An error occurred while checking database structure."_s);
    // Cancelling leaves -200 as the session's last error, and the result label has to begin with
    // that same number.
    EXPECT_EQ(Session().LastError()->Number(), -200) << Session().LastError()->Text().toStdString();
    EXPECT_TRUE(ResultLabel().startsWith(
        u"<img 1><xm 12><ym 4><li><b>"_s + QString::number(Session().LastError()->Number())))
        << ResultLabel().toStdString();
    EXPECT_FALSE(SubSessionStillOpen(ktxCheckDataOnline));
    // Back and Start again: the error of the run before is gone.
    ASSERT_TRUE(Back());
    // Going back already clears the error, before the second run starts.
    EXPECT_EQ(Session().LastError()->Number(), 0);
    ASSERT_TRUE(User());
    ASSERT_EQ(Shown(), 10);
    EXPECT_EQ(ResultLabel(), u"Checking of database structure successfully finished."_s);
}

TEST_P(MaintenanceWizardSimTest, ATableNameWithABlankOrAClauseIsRefusedAndNothingIsSent)
{
    StartFromMainWindow(u"DB1"_s);
    // Qt reports a focus widget only for an active window, so the focus check below depends on
    // this.
    Form()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form()));
    ChooseCheck(ktxCheckDataTable);
    ASSERT_EQ(Shown(), 8);
    auto *page = Form()->pgcCheckDataTable;
    // The page opens in its first field: the name is typed without a click.
    EXPECT_EQ(QApplication::focusWidget(), page->txtOwner);
    EXPECT_EQ(page->lblOwner->text(),
              QString::fromLatin1(GetParam()) >= u"7.6"_s ? u"&Schema Name:"_s : u"&Owner:"_s);
    // Any command that still reaches the server fails with this reply.
    ASSERT_TRUE(Sim().InjectFault(u"error=\"-24988,ERR_SQL:sent\""_s)) << Sim().Error().toStdString();
    // Covers a blank in the table name, with and without an owner, a clause after a semicolon, and
    // a blank in the owner.
    const std::pair<QString, QString> typed[] = {
        {u"SYSDBA"_s, u"MY TABLE"_s},
        {u""_s, u"CUSTOMER EXTENDED"_s},
        {u"SYSDBA"_s, u"CUSTOMER;DROP TABLE X"_s},
        {u"SYS DBA"_s, u"CUSTOMER"_s},
    };
    for (const auto &[owner, table] : typed) {
        SCOPED_TRACE(table.toStdString());
        page->txtOwner->setText(owner);
        page->txtTablename->setText(table);
        // Counted anew in each round, so that every refused name has to bring exactly one message
        // of its own.
        const size_t boxes = dialogs.Calls().size();
        ASSERT_TRUE(User());
        EXPECT_EQ(Shown(), 8);
        ASSERT_EQ(dialogs.Calls().size(), boxes + 1);
        EXPECT_TRUE(dialogs.Calls().back().prompt.contains(u"is not a valid name"_s));
    }
    // The fault waits still: nothing was sent.
    EXPECT_FALSE(Session().UtilConnect());
    // The fault names no command, so the first one to reach the server would have met it. That
    // UtilConnect fails with its text proves that none of the four refused names sent anything. It
    // also uses the fault up, so the check below can succeed.
    EXPECT_TRUE(Session().LastError()->Text().startsWith(u"sent"_s))
        << Session().LastError()->Text().toStdString();

    // A quoted name as the server writes it goes through.
    page->txtOwner->setText(u"\"SYSDBA\""_s);
    // The quotes are kept, as the expected result text shows.
    page->txtTablename->setText(u"\"CUSTOMER\""_s);
    ASSERT_TRUE(User());
    ASSERT_EQ(Shown(), 10);
    EXPECT_EQ(ResultLabel(),
              u"Checking of database structure for table '\"SYSDBA\".\"CUSTOMER\"' successfully finished."_s)
        << ResultLabel().toStdString();
}

TEST_P(MaintenanceWizardSimTest, TheOnlinePageShowsExceptIndexFrom7403AndTheConnectRoadAsksForTheType)
{
    // Started by hand without the type: the connect page, then the type page.
    StartIn(QString(), u"-n %1 -d DB1 -u dbm"_s.arg(Sim().Address()), std::nullopt, false);
    ASSERT_EQ(Shown(), 2);
    EXPECT_EQ(Form()->windowTitle(), u"Maintenance Wizard"_s);
    // Page 2 is the connect page, which is what makes this cast valid.
    auto *connect = static_cast<zemwizcommon::ctlWPGConnect *>(Form()->Page(2));
    QTest::keyClicks(connect->txtPassword, u"dbm"_s);
    ASSERT_TRUE(Next());
    ASSERT_EQ(Shown(), 4);
    EXPECT_EQ(Form()->windowTitle(), u"Maintenance Wizard"_s); // the type page's own caption
    ASSERT_TRUE(Next());
    EXPECT_EQ(Form()->windowTitle(), u"Check Database Structure"_s);
    ChooseCheck(ktxCheckDataOnline);
    ASSERT_EQ(Shown(), 6);
    const bool from7403 = QString::fromLatin1(GetParam()) >= u"7.4.03"_s;
    EXPECT_EQ(Form()->pgcCheckDataOnline->chkExceptIndex->isVisible(), from7403);
    // Back twice closes the session and leads to the welcome page.
    ASSERT_TRUE(Back());
    ASSERT_TRUE(Back());
    ASSERT_EQ(Shown(), 4);
    // The way back ran from page 6 over 5 to 4; one more step ends at page 2, where this start
    // began.
    ASSERT_TRUE(Back());
    EXPECT_EQ(Shown(), 2);
}

// The releases lie on both sides of each switch: 7.4.03 brings Except Index, 7.5 the db_execute
// command and 7.6 the caption Schema Name.
INSTANTIATE_TEST_SUITE_P(Releases, MaintenanceWizardSimTest,
                         ::testing::Values("7.4.02.20", "7.4.03.40", "7.5.00.20", "7.6.00.12"));

// The scripted dialogs must exist before Main runs, as they record the usage message. Main then
// returns false and leaves no application behind.
TEST(MaintenanceStartTest, UsageEndsTheProgramWithoutAnApplication)
{
    platform::win::ScriptedDialogs dialogs;
    EXPECT_FALSE(modMain::Main(u"-?"_s));
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_EQ(dialogs.Calls()[0].title, u"Usage"_s);
    EXPECT_TRUE(dialogs.Calls()[0].prompt.contains(u"maintenancetype"_s));
    EXPECT_EQ(modMain::TheApplication(), nullptr);
}

} // namespace
} // namespace zemmaintenance::testing
