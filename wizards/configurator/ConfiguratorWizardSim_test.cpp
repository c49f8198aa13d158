// The configuration wizard walked as a user walks it against the simulator: the start options,
// the connect and state pages, and the log settings task on the releases that differ.

#include "wizards/configurator/ConfiguratorWindowTesting_p.h"

#include "commands/CommandItems.h"
#include "commands/CommandList.h"
#include "controls/label/Label.h"
#include "objects/configuration/HotStandby.h"
#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "simulator/testing/ZemApiClient.h"
#include "views/core/ZEMDocState.h"
#include "wizards/common/WizardEntry.h"
#include "wizards/common/ctlWPGConnect.h"
#include "wizards/common/ctlWPGDBState.h"
#include "wizards/common/ctlWPGType.h"
#include "wizards/configurator/RecorderProgram_p.h"
#include "wizards/configurator/modMain.h"
#include "wizards/configurator/pages/ctlWPGFinish.h"
#include "wizards/configurator/pages/ctlWPGHotStandby1.h"
#include "wizards/configurator/pages/ctlWPGHotStandbySettings.h"
#include "wizards/configurator/pages/ctlWPGLogOverwrite.h"
#include "wizards/configurator/pages/ctlWPGLogSettings.h"
#include "wizards/configurator/pages/ctlWPGLogWriter.h"
#include "wizards/configurator/pages/ctlWPGStart.h"
#include "wizards/configurator/tasks/LogSettings.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace zemconfigurator {
namespace {

using namespace zempagehost;

// Walks the wizard by simulated clicks and keys and checks page numbers, texts, button states,
// dialogs and announcements. A walk begins with Start or StartLog, which log on with a command
// line and a password, goes on with Next, Back and User, and compares Shown() with the number of
// the expected page. ChooseSetting picks the log task, and the release and state of the instance
// in the fixture's profile then decide which pages follow. Server indexes count the servers in
// that profile from 0, so a changed order there changes the meaning of the tests.
class ConfiguratorWizardSimTest : public testing::ConfiguratorWindowTest
{
protected:
    // Starts the log task on the instance with the password on standard input.
    void StartLog(const QString &instance, int server = 0)
    {
        // The password travels on standard input and never on the command line. For MID on server
        // 4 the line reads "-n <address of the fifth server> -d MID -u dbm -configtype LOG".
        Start(Connection(instance, server) + u" -configtype LOG"_s, u"dbm"_s);
    }
    // Option 0 is the log mode, 1 the overwrite mode and 2 the redo log management, the order of
    // the radio buttons on the page. A disabled option counts as a failure, because the click
    // would do nothing and the walk would go on with the old choice.
    void ChooseSetting(int option)
    {
        QRadioButton *radio = Form()->pgcLogSetting->optLogSetting[size_t(option)];
        ASSERT_TRUE(radio->isEnabled());
        // The click lands near the left edge at half height, on the button's indicator. The
        // default position is the centre of the widget, which can lie to the right of a short
        // label, where a radio button does not react.
        QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(8, radio->height() / 2));
    }
    QString Info(zemlabel::Label *label) const { return label->Text(); }
    // The server's answer on a session of its own.
    QString ServerSays(const QString &command, const QString &instance, int server)
    {
        // A separate client makes the answer independent of the wizard, so it can still be asked
        // for after the window has closed.
        zemsim::testing::ZemApiClient client(Sim().Address(server), instance, u"dbm,dbm"_s);
        return client.Run(command);
    }
};

TEST_F(ConfiguratorWizardSimTest, UsageShowsOnlyTheUsageBox)
{
    // The usage option wins over the others: "-n somewhere" is not tried, or a second dialog would
    // follow the usage box. Main returns false and leaves no application behind.
    EXPECT_FALSE(modMain::Main(u"-? -configtype LOG -n somewhere"_s));
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_EQ(dialogs.Calls()[0].title, u"Usage"_s);
    EXPECT_TRUE(dialogs.Calls()[0].prompt.contains(u"LOG|HSS|SQLUSER|ZEMUSER"_s));
    EXPECT_EQ(modMain::TheApplication(), nullptr);
}

TEST_F(ConfiguratorWizardSimTest, AConfigTypeInAnyCaseSwitchesTheWelcomePageOffForGood)
{
    // The welcome page is asked for with true, yet the walk begins at the task's own page, because
    // a config type on the command line skips it. The lower case "sqluser" must give the same type
    // as "SQLUSER".
    Start(Connection(u"DB1"_s) + u" -configtype sqluser"_s, u"dbm"_s, true);
    // The database user task begins with the administrator logon.
    ASSERT_EQ(Shown(), 14);
    EXPECT_EQ(Frame()->HeaderTitle(), u"Configure Database Users / User Groups"_s);
    EXPECT_EQ(Data()->ConfigType, cgwConfigTypeSQLUser);
    EXPECT_TRUE(Form()->pgcType->optType[1]->isEnabled());

    Form()->close();
    // The first application has to be gone before the second reads the same program folder. The
    // second shares no memory with it, so the check covers what is kept between two runs.
    app.reset();
    Application next(ProgramFolder());
    EXPECT_FALSE(next.Settings()->ShowWelcome());
}

TEST_F(ConfiguratorWizardSimTest, TheOperatorTaskOpensOnTheOperatorsPageWhichEndsTheWizard)
{
    Start(Connection(u"DB1"_s) + u" -configtype ZEMUSER"_s, u"dbm"_s);
    ASSERT_EQ(Shown(), 16);
    EXPECT_EQ(Frame()->HeaderTitle(), u"Configure ZEM Operators"_s);
    // Visible without enabled means that Next can be seen but not chosen, which leaves Close as
    // the way on from this page.
    EXPECT_EQ(State(wbtNext), wbsVisible);
    EXPECT_EQ(State(wbtClose), wbsEnabled);
    // The type page offers the task and leads to the page.
    EXPECT_TRUE(Form()->pgcType->optType[2]->isEnabled());
    Form()->close();
}

TEST_F(ConfiguratorWizardSimTest, AFailedLogonShowsTheErrorThenTheConnectPageAndTheCaptionFollows)
{
    // Only the password is wrong here, so the server is reached and the logon itself fails.
    Start(Connection(u"DB1"_s) + u" -configtype LOG"_s, u"wrong"_s);
    ASSERT_EQ(Shown(), 2);
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_EQ(dialogs.Calls()[0].title, u"Error"_s);
    // The prompt must begin with a number, a blank and some text. "-24100 The Backup" would match,
    // while a bare text without its error number would not.
    EXPECT_TRUE(QRegularExpression(u"^-?\\d+ \\S"_s).match(dialogs.Calls()[0].prompt).hasMatch())
        << dialogs.Calls()[0].prompt.toStdString();
    EXPECT_EQ(Form()->windowTitle(), u"Configuration Wizard"_s);
    // Only the password is typed again; instance, server and user are still on the page from the
    // command line.
    Form()->pgcConnect->txtPassword->setText(u"dbm"_s);
    ASSERT_TRUE(Next());
    // After the connect page the type page, whatever the command line chose.
    EXPECT_EQ(Shown(), 4);
    EXPECT_EQ(Form()->windowTitle(), Data()->Database()->Name2() + u" - Configuration Wizard"_s);
}

TEST_F(ConfiguratorWizardSimTest, TheStatePageWaitsForAdminAndTheRedoLogManagementIsSwitchedOff)
{
    // DB1 is ONLINE, but switching the redo log management needs ADMIN, so the state page 3 comes
    // between the choice page 5 and the log writer page 9.
    StartLog(u"DB1"_s);
    ASSERT_EQ(Shown(), 5);
    // A logon from the command line leaves the caption plain at this point. The instance name
    // appeared in the test before this one, after the logon on the connect page.
    EXPECT_EQ(Form()->windowTitle(), u"Configuration Wizard"_s);
    ChooseSetting(2);
    ASSERT_TRUE(Next());
    ASSERT_EQ(Shown(), 3);
    auto *page = Form()->pgcDBState;
    const QString name = Data()->Database()->Name2();
    EXPECT_EQ(Frame()->HeaderTitle(), u"Log Settings"_s);
    EXPECT_EQ(Frame()->HeaderSubtitle(), u"Activate or deactivate redo log management."_s);
    EXPECT_EQ(Info(page->lblInfo),
              u"<img 1><xm 12><ym 4><li><b>Database instance '"_s + name
                  + u"' is not in the operational state ADMIN.</b><br><ym 4>To activate or "
                    "deactivate the redo log management the database instance must be in the "
                    "operational state ADMIN.<br><ym 4>Choose 'Admin' to set the correct "
                    "operational state."_s);
    // Next stays locked as long as the instance is in the wrong state, so the wizard cannot reach
    // the start button too early.
    EXPECT_EQ(State(wbtNext), wbsVisible);

    // Runs the page's own Admin command as a click on its item would. The page then has to change
    // its text and free Next by itself, without being left and entered again.
    page->Commands()->EventItemClick(
        page->Commands()->CommandItems()->Item(zemviews::cmdStateAdmin).get());
    EXPECT_EQ(Info(page->lblInfo), u"<img 2><xm 12><ym 4><li><b>Database instance '"_s + name
                                       + u"' is in the operational state ADMIN.</b><br><ym 4>"
                                         "To continue, choose 'Next'."_s);
    EXPECT_EQ(State(wbtNext), wbsEnabled);
    EXPECT_FALSE(Announced("DBRefresh").empty());

    ASSERT_TRUE(Next());
    ASSERT_EQ(Shown(), 9);
    EXPECT_TRUE(Info(Form()->pgcLogWriter->lblInfo)
                    .startsWith(u"Redo log management is currently <b>activated</b>."_s));
    EXPECT_EQ(Frame()->ButtonUserCaption(), u"&Start"_s);
    ASSERT_TRUE(User());
    ASSERT_EQ(Shown(), 19);
    EXPECT_EQ(Frame()->HeaderSubtitle(), u"Changes to log settings successfully finished."_s);
    EXPECT_TRUE(
        Info(Form()->pgcFinish->lblInfo).contains(u"Redo log management is <b>deactivated</b>."_s));
    EXPECT_EQ(State(wbtClose), wbsEnabled);
    // The state change has already announced a refresh, so only the last entry can belong to the
    // run that has just ended.
    EXPECT_EQ(Announced("DBRefresh").back(), QStringList{Data()->Database()->Name()});

    // Back and on again: the page reads the setting as it is now.
    ASSERT_TRUE(Back());
    // Back from the finish page leads to the choice page and not to the page that started the run.
    // Next then goes straight to page 9, since the instance is in ADMIN by now.
    ASSERT_EQ(Shown(), 5);
    EXPECT_TRUE(Form()->pgcLogSetting->optLogSetting[2]->isChecked());
    ASSERT_TRUE(Next());
    ASSERT_EQ(Shown(), 9);
    EXPECT_TRUE(Info(Form()->pgcLogWriter->lblInfo)
                    .startsWith(u"Redo log management is currently <b>deactivated</b>."_s));
}

TEST_F(ConfiguratorWizardSimTest, Before7404AnAdminInstanceMustGoOnlineForTheOverwriteMode)
{
    StartLog(u"MID"_s, 4);
    ASSERT_EQ(Shown(), 5);
    ChooseSetting(1);
    ASSERT_TRUE(Next());
    ASSERT_EQ(Shown(), 3);
    const QString text = Info(Form()->pgcDBState->lblInfo);
    EXPECT_TRUE(text.contains(u"' is not in the operational state ONLINE.</b>"_s))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith(u"Choose 'Online' to set the correct operational state."_s));
    EXPECT_EQ(State(wbtNext), wbsVisible);
    // Going back is possible without changing the state, so a user who does not want the instance
    // ONLINE can choose another setting.
    ASSERT_TRUE(Back());
    EXPECT_EQ(Shown(), 5);
}

TEST_F(ConfiguratorWizardSimTest, TheChoicePageOffersWhatTheReleaseHas)
{
    StartLog(u"OVER"_s, 1);
    ASSERT_EQ(Shown(), 5);
    auto *page = Form()->pgcLogSetting;
    EXPECT_FALSE(page->optLogSetting[0]->isEnabled());
    EXPECT_FALSE(page->optLogSetting[1]->isEnabled());
    EXPECT_TRUE(page->optLogSetting[2]->isEnabled());
    // The two explanations differ slightly in wording ("lower or equal" against "lower than or
    // equal to"), so each is compared with its own text.
    EXPECT_EQ(Info(page->lblInfo[0]),
              u"This feature is only available for database instances with a version lower or "
              "equal 7.3 or greater or equal 7.4.03."_s);
    EXPECT_EQ(Info(page->lblInfo[1]),
              u"This feature is only available for database instances with a version lower "
              "than or equal to 7.3 or greater than or equal to 7.4.03."_s);
    // The check mark moves to the one option that can be used. The stored setting must follow it,
    // because Next works at once without a click on any option.
    EXPECT_TRUE(page->optLogSetting[2]->isChecked());
    EXPECT_EQ(Data()->LogSettings()->Setting, cgwLogSettingLogWriter);
    EXPECT_EQ(State(wbtNext), wbsEnabled);

    // 7.4.01 offers none of them, and so no Next either.
    Form()->close();
    app.reset();
    StartLog(u"EARLY"_s, 2);
    ASSERT_EQ(Shown(), 5);
    // The old pointer belongs to the window that was closed above, so the page has to be fetched
    // again from the new one.
    page = Form()->pgcLogSetting;
    for (QRadioButton *option : page->optLogSetting)
        EXPECT_FALSE(option->isEnabled());
    // With nothing to offer, the check mark rests on the first option although it is disabled. The
    // locked Next button is what stops the walk here, not a missing choice.
    EXPECT_TRUE(page->optLogSetting[0]->isChecked());
    EXPECT_EQ(Data()->LogSettings()->Setting, cgwLogSettingLogMode);
    EXPECT_EQ(State(wbtNext), wbsVisible);
}

TEST_F(ConfiguratorWizardSimTest, SwitchingTheOverwriteModeOffEndsWithTheActiveSettings)
{
    // CYCLIC is ONLINE with overwriting switched on, so no state page comes in between, and the
    // page offers the opposite of the present setting: normal log backup mode.
    StartLog(u"CYCLIC"_s);
    ChooseSetting(1);
    ASSERT_TRUE(Next());
    ASSERT_EQ(Shown(), 8);
    EXPECT_TRUE(Info(Form()->pgcLogOverwrite->lblInfo)
                    .endsWith(u"To activate a <b>normal</b> log backup mode for the log area, "
                              "choose 'Start'."_s));
    // An error left from an earlier step is not this run's.
    Data()->Database()->LastError()->SetLibraryError(u"an earlier failure"_s);
    ASSERT_TRUE(User());
    ASSERT_EQ(Shown(), 19);
    EXPECT_EQ(Frame()->HeaderSubtitle(), u"Changes to log settings successfully finished."_s);
    // The finish text lists all three log settings and not just the changed one, and asks for a
    // complete data backup after the change.
    EXPECT_EQ(Info(Form()->pgcFinish->lblInfo),
              u"The following log settings for database instance '"_s + Data()->Database()->Name2()
                  + u"' are now active:<br><br><xm 12><li><b>Single</b> log area.<br>"
                    "<b>Normal</b> log backup mode for the log area is activated.<br>"
                    "Redo log management is <b>activated</b>.<br><br><xp 0><li>"
                    "<img 2> You must now perform a complete data backup.<br><br>"
                    "To continue configuring the database instance, choose 'Back'."_s);
    EXPECT_TRUE(dialogs.Calls().empty());
}

TEST_F(ConfiguratorWizardSimTest, HotStandbyIsEnabledOnAnOfflineInstanceAndItsNameRegistered)
{
    // COLD is OFFLINE and has no hot standby yet, so the second job is not offered until the
    // system has been enabled.
    Start(Connection(u"COLD"_s) + u" -configtype hss"_s, u"dbm"_s);
    ASSERT_EQ(Shown(), 10);
    EXPECT_EQ(Frame()->HeaderTitle(), u"Hot Standby"_s);
    EXPECT_FALSE(Form()->pgcHotStandbySetting->Offered(1));
    ASSERT_TRUE(Next());
    ASSERT_EQ(Shown(), 11);
    EXPECT_EQ(Frame()->HeaderSubtitle(), u"Enable or disable the Hot Standby System."_s);
    Form()->pgcHotStandby1->chkHotStandby->click();
    ASSERT_TRUE(Next());
    // OFFLINE already: straight to the start page, which tells what Start will do.
    ASSERT_EQ(Shown(), 17);
    EXPECT_TRUE(Info(Form()->pgcStart->lblInfo)
                    .startsWith(u"Choose 'Start' to enable the Hot Standby System "
                                "for database instance <b>"_s));
    // No storage DLL was entered, and the start text has to say so in words instead of showing an
    // empty value.
    EXPECT_TRUE(Info(Form()->pgcStart->lblInfo).contains(u"Storage DLL = (use default)"_s));
    ASSERT_TRUE(User());
    ASSERT_EQ(Shown(), 19);
    EXPECT_EQ(Frame()->HeaderSubtitle(), u"Changes for the Hot Standby successfully finished."_s);
    EXPECT_TRUE(Info(Form()->pgcFinish->lblInfo).contains(u"Hot Standby System is enabled."_s));
    // Enabling registers the instance exactly once, under the official node followed by the
    // instance name, as in "<node>:COLD".
    ASSERT_EQ(Announced("DBRegister").size(), 1u);
    EXPECT_EQ(Announced("DBRegister")[0][0],
              Data()->Database()->HotStandby()->OfficialNode() + u":COLD"_s);
    EXPECT_TRUE(dialogs.Calls().empty());

    // Back from the finish page: the pages fill again from what the server reports now.
    ASSERT_TRUE(Back());
    ASSERT_EQ(Shown(), 10);
    EXPECT_TRUE(Form()->pgcHotStandbySetting->Offered(1));
    ASSERT_TRUE(Next());
    ASSERT_EQ(Shown(), 11);
    // The box is checked because the server now reports the system as enabled, and the register
    // label is hidden. isHidden() asks for the label's own flag, whatever its parents show.
    EXPECT_TRUE(Form()->pgcHotStandby1->chkHotStandby->isChecked());
    EXPECT_TRUE(Form()->pgcHotStandby1->lblRegister->isHidden());

    // Each job leads to its own page.
    ASSERT_TRUE(Back());
    // Job 1 leads to page 12 and job 0 to page 11. Changing over and back must not lose what page
    // 11 shows.
    Form()->pgcHotStandbySetting->optHotStandbySetting[1]->click();
    ASSERT_TRUE(Next());
    EXPECT_EQ(Shown(), 12);
    ASSERT_TRUE(Back());
    ASSERT_EQ(Shown(), 10);
    Form()->pgcHotStandbySetting->optHotStandbySetting[0]->click();
    ASSERT_TRUE(Next());
    ASSERT_EQ(Shown(), 11);
    EXPECT_TRUE(Form()->pgcHotStandby1->chkHotStandby->isChecked());
    EXPECT_TRUE(Form()->pgcHotStandby1->lblRegister->isHidden());
}

TEST_F(ConfiguratorWizardSimTest, CancelDuringTheRunAsksAndYesEndsOnTheFinishPageWithTheWindowOpen)
{
    StartLog(u"CYCLIC"_s);
    ChooseSetting(1);
    ASSERT_TRUE(Next());
    ASSERT_EQ(Shown(), 8);
    // The delay keeps the command waiting for 4000 ms. The timer below fires after 300 ms, which
    // leaves about 3.7 seconds for both cancel attempts while the run is still busy.
    ASSERT_TRUE(Sim().InjectFault(u"command=util_execute delay=4000"_s));
    std::vector<qint32> shownAfterNo;
    // The lambda runs inside User(), which handles events while it waits for the server, so the
    // captured local variables are still alive. Each answer must be queued before its Cancel(),
    // since the question is asked during that call.
    QTimer::singleShot(300, Form(), [&] {
        dialogs.Answer(platform::win::vbNo);
        EXPECT_TRUE(Cancel());
        shownAfterNo.push_back(Shown());
        EXPECT_EQ(State(wbtCancel), wbsEnabled);
        EXPECT_EQ(State(wbtBack), wbsHidden);
        dialogs.Answer(platform::win::vbYes);
        EXPECT_TRUE(Cancel());
    });
    ASSERT_TRUE(User());
    // One entry proves that the lambda ran during the run, and 18 that No left the run page in
    // place.
    EXPECT_EQ(shownAfterNo, std::vector<qint32>{18});
    // Yes ends the run but not the wizard: the window stays open and goes to the finish page with
    // the error.
    ASSERT_NE(Form(), nullptr);
    ASSERT_EQ(Shown(), 19);
    ASSERT_EQ(dialogs.Calls().size(), 3u); // No, Yes, then the error of the cancelled command
    EXPECT_EQ(dialogs.Calls()[0].title, u"Confirm Cancel"_s);
    EXPECT_EQ(dialogs.Calls()[2].title, u"Error"_s);
    EXPECT_EQ(Frame()->HeaderSubtitle(), u"An error occurred while changing log settings."_s);
    EXPECT_FALSE(Data()->Running());
}

TEST_F(ConfiguratorWizardSimTest, Below7402TheOverwriteModeHandsOverToTheBackupWizard)
{
    // The recorder takes the place of the backup wizard in the program folder and has to exist
    // before Start is chosen there.
    const testing::RecorderProgram backupWizard(ProgramFolder());
    StartLog(u"OLD"_s, 3);
    ChooseSetting(1);
    ASSERT_TRUE(Next());
    ASSERT_EQ(Shown(), 8);
    EXPECT_TRUE(Info(Form()->pgcLogOverwrite->lblInfo)
                    .endsWith(u"Choose 'Start' to close the configuration wizard and open the "
                              "backup wizard."_s));
    // On release 7.3 the button changes nothing itself; it starts the other program with the same
    // connection and closes this window.
    ASSERT_TRUE(User());
    EXPECT_EQ(Form(), nullptr); // the window closed
    EXPECT_EQ(Announced("WizardClose"), (std::vector<QStringList>{{u"3"_s}}));
    // The other program runs as a process of its own, so its arguments and input can be read only
    // after it has run.
    ASSERT_TRUE(backupWizard.WaitForRun());
    // The password is missing from the arguments and arrives as a line on standard input, the way
    // this wizard gets its own.
    EXPECT_EQ(backupWizard.Arguments(),
              (QStringList{u"-n"_s, Sim().Address(3), u"-d"_s, u"OLD"_s, u"-u"_s, u"dbm"_s}));
    EXPECT_EQ(backupWizard.Input(), u"dbm\n"_s);
    // Nothing was changed on the instance.
    EXPECT_TRUE(ServerSays(u"param_getvalue LOG_MODE"_s, u"OLD"_s, 3).contains(u"DEMO"_s));
}

TEST_F(ConfiguratorWizardSimTest, AFailedStartOfTheBackupWizardEndsOnTheFinishPage)
{
    // No recorder is set up here, so the program folder holds no backup program and the start must
    // fail.
    StartLog(u"OLD"_s, 3);
    ChooseSetting(1);
    ASSERT_TRUE(Next());
    ASSERT_TRUE(User());
    // The window may close only after a successful handover; after a failure it stays to show the
    // reason.
    ASSERT_NE(Form(), nullptr);
    ASSERT_EQ(Shown(), 19);
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_TRUE(
        dialogs.Calls()[0].prompt.startsWith(u"The program 'zembackup' is not installed"_s));
    EXPECT_EQ(Frame()->HeaderSubtitle(), u"An error occurred while changing log settings."_s);
    const QString text = Info(Form()->pgcFinish->lblInfo);
    EXPECT_TRUE(text.startsWith(u"<img 1><xm 12><ym 4><li><b>-24100 The Backup Wizard could not "
                                "be started.</b>"_s))
        << text.toStdString();
    // Below the error the page still describes the log settings, which the failed start has not
    // touched.
    EXPECT_TRUE(text.contains(u"<b>Overwrite</b> mode for the log area is activated."_s));
}

// However Start was chosen, the finish page leaves Close as the only way on, and Enter takes it.
class FinishPageEnterTest : public ConfiguratorWizardSimTest,
                            public ::testing::WithParamInterface<const char *>
{
};

TEST_P(FinishPageEnterTest, EnterOnTheFinishPageClosesTheWizard)
{
    const QString road = QString::fromLatin1(GetParam());
    StartLog(u"CYCLIC"_s);
    // Keys reach the default button and the shortcuts only in an active window, so the test waits
    // for that first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form()));
    ChooseSetting(1);
    ASSERT_TRUE(Next());
    ASSERT_EQ(Shown(), 8);
    // Enter relies on Start being the default button, and Alt+S on the "&" in the caption
    // "&Start". The keys go to the window and not to a button, so that Qt finds the receiver as it
    // does for a real key press.
    if (road == u"click"_s)
        ASSERT_TRUE(User());
    else if (road == u"Enter"_s)
        QTest::keyClick(Form()->windowHandle(), Qt::Key_Return);
    else
        QTest::keyClick(Form()->windowHandle(), Qt::Key_S, Qt::AltModifier);
    // The three ways need not return at the same moment, so the finish page is waited for instead
    // of being expected at once.
    ASSERT_TRUE(WaitForPage(19));
    ASSERT_EQ(State(wbtClose), wbsEnabled);
    EXPECT_TRUE(Button(wbtClose)->isDefault());
    QTest::keyClick(Form()->windowHandle(), Qt::Key_Return);
    EXPECT_EQ(Form(), nullptr);
}

// Each value makes a test of its own with a fresh wizard. A value other than "click" and "Enter"
// takes the Alt+S branch.
INSTANTIATE_TEST_SUITE_P(StartBy, FinishPageEnterTest, ::testing::Values("click", "Enter", "AltS"));

} // namespace
} // namespace zemconfigurator
