// The window as a user walks it: the desktop road to a created instance, a cancelled run,
// the close check and the start of an initialisation.

#include "wizards/installer/InstallerWindowTesting_p.h"

#include "assets/ResourceConstants.h"
#include "controls/label/Label.h"
#include "objects/session/Database.h"
#include "objects/session/Server.h"
#include "wizards/installer/Wizard.h"
#include "wizards/installer/WizardTesting_p.h"
#include "wizards/installer/ctlWPGConfigType.h"
#include "wizards/installer/ctlWPGDesktop1.h"
#include "wizards/installer/ctlWPGDesktop2.h"
#include "wizards/installer/ctlWPGFinished.h"
#include "wizards/installer/ctlWPGState.h"

#include <QApplication>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace zeminstaller {
namespace {

// Drives the real window with clicks and typed keys against the simulator, then checks the page
// shown, the dialogs raised, the messages sent to the main program and the instances left behind.
// The helper walks pages 1, 2, 3, 4 and 22, and the creation and cancel tests go on from there. An
// answer for a dialog is set before the click that raises it, because the click returns only after
// the question is settled. Once the window has closed, app->Form() is null and only the recorded
// data can be read.
class frmMainTest : public testing::InstallerWindowTest
{
protected:
    // Welcome, desktop type, the name page filled in as a user does, the folders, the summary.
    void WalkDesktopToSummary(const QString &name)
    {
        // A failed ASSERT in this helper leaves the helper only; the calling test still runs its
        // next line, so the first failure reported is the one to read.
        ASSERT_EQ(Shown(), 1);
        // Qt reports a focus widget only while one of the program's windows is active, and the
        // password check on page 3 depends on that.
        QApplication::setActiveWindow(Form()->window());
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form()->window()));
        EXPECT_EQ(Form()->windowTitle(), u"Create Database Instance"_s);
        EXPECT_EQ(Frame()->ButtonBackState(), zempagehost::wbsVisible);
        ASSERT_TRUE(Next());
        ASSERT_EQ(Shown(), 2);
        auto *type = static_cast<ctlWPGConfigType *>(Form()->Page(2));
        // The click lands 8 pixels from the left edge, on the radio button's indicator. The middle
        // of a wide button can lie beyond its caption, where a click selects nothing.
        QTest::mouseClick(type->optType[0], Qt::LeftButton, {}, QPoint(8, type->optType[0]->height() / 2));
        ASSERT_TRUE(Next());
        ASSERT_EQ(Shown(), 3);
        auto *desktop = static_cast<ctlWPGDesktop1 *>(Form()->Page(3));
        EXPECT_EQ(Frame()->HeaderSubtitle(), u"Specify database name and provide authorization data."_s);
        // The page opens in the password, the one field the user must fill in.
        QCoreApplication::processEvents();
        QWidget *focus = QApplication::focusWidget();
        EXPECT_EQ(focus, desktop->txtDBAPassword)
            << (focus ? focus->metaObject()->className() : "none");
        EXPECT_EQ(Frame()->ButtonNextState(), zempagehost::wbsVisible); // no password yet
        // Selecting the text first makes the typed name replace the suggested one instead of being
        // inserted into it.
        desktop->txtDatabase->selectAll();
        QTest::keyClicks(desktop->txtDatabase, name);
        desktop->txtSize->selectAll();
        QTest::keyClicks(desktop->txtSize, u"64"_s);
        EXPECT_TRUE(desktop->chkLoadTutorial->isChecked());
        EXPECT_EQ(desktop->txtDBAUser->text(), u"DBADMIN"_s);
        // The creation test later uses this same password for the operator ZEM when it asks the
        // simulator for the state.
        QTest::keyClicks(desktop->txtDBAPassword, u"Dba7pw"_s);
        QTest::keyClicks(desktop->txtDBAConfirm, u"Dba7pw"_s);
        ASSERT_TRUE(Next());
        ASSERT_EQ(Shown(), 4);
        auto *folders = static_cast<ctlWPGDesktop2 *>(Form()->Page(4));
        // The folder is derived from the name typed on page 3: for MYDB the path must end in
        // "/MYDB/data".
        EXPECT_TRUE(folders->txtDataArea->text().endsWith(u'/' + name + u"/data"_s))
            << folders->txtDataArea->text().toStdString();
        ASSERT_TRUE(Next());
        // The desktop road leaps from page 4 straight to the summary; pages 5 to 21 are not part
        // of it.
        ASSERT_EQ(Shown(), 22);
        // On the summary the User button, captioned Start, takes the place of Next, so the tests
        // begin the run with User().
        EXPECT_EQ(Frame()->ButtonNextState(), zempagehost::wbsHidden);
        EXPECT_EQ(Frame()->ButtonUserCaption(), u"&Start"_s);
    }

    ctlWPGState *Progress() const { return Form()->pgcState; }
};

TEST_F(frmMainTest, DesktopInstallationWalkedPageByPageCreatesTheInstance)
{
    Start();
    WalkDesktopToSummary(u"MYDB"_s);
    // Back on the summary leads to the folders, and on again.
    ASSERT_TRUE(Back());
    EXPECT_EQ(Shown(), 4);
    ASSERT_TRUE(Next());
    ASSERT_EQ(Shown(), 22);

    QStringList pagesDuringRun;
    // Connected before the start because the whole run takes place inside the User() click; by the
    // time it returns, page 24 is already up.
    QObject::connect(Frame(), &zempagehost::Framework::ShowPage_, Frame(),
                     [&](qint32 index) { pagesDuringRun.append(QString::number(index)); });
    ASSERT_TRUE(User());
    EXPECT_EQ(pagesDuringRun, (QStringList{u"23"_s, u"24"_s}));
    // A good run raises no dialog. Each one recorded is reported with its title and text, and the
    // test goes on to the row check.
    for (const auto &call : dialogs.Calls())
        ADD_FAILURE() << call.title.toStdString() << ": " << call.prompt.toStdString();

    // A finished step ends in "OK" within its own row, so nine steps give nine rows, in running
    // order. The tutorial row is expected because the walk found that box checked.
    EXPECT_EQ(Progress()->Rows(),
              (QStringList{u"Setting parameters ... OK"_s, u"Setting volumes ... OK"_s,
                           u"Starting the database instance ... OK"_s,
                           u"Enabling automatic volume extension ... OK"_s,
                           u"Enabling automatic statistics update ... OK"_s,
                           u"Activating the database instance ... OK"_s,
                           u"Loading system tables ... OK"_s, u"Loading tutorial ... OK"_s,
                           u"Activating overwrite mode for the log area ... OK"_s}));
    EXPECT_EQ(Progress()->RowImage(0), zemassets::zemResImg16OK);
    EXPECT_TRUE(Progress()->lblStateTop->Text().contains(u"MYDB"_s));

    ASSERT_EQ(Shown(), 24);
    EXPECT_EQ(Frame()->HeaderTitle(), u"Finish"_s);
    EXPECT_EQ(Frame()->HeaderSubtitle(), u"Database instance created successfully."_s);
    EXPECT_EQ(Form()->pgcFinished->lblInfo->Text(), u"<br>"_s);
    EXPECT_EQ(Frame()->ButtonUserState(), zempagehost::wbsHidden);
    EXPECT_EQ(Frame()->ButtonCloseState(), zempagehost::wbsEnabled);
    EXPECT_TRUE(Frame()->InfoVisible());
    EXPECT_TRUE(Frame()->InfoText().contains(u"MYDB"_s)) << Frame()->InfoText().toStdString();
    // Asks the simulator directly, so the ONLINE state is confirmed independently of what the
    // wizard's pages say.
    const auto state = Sim().RunCommand(u"db_state"_s, u"MYDB"_s, u"ZEM,Dba7pw"_s);
    ASSERT_TRUE(state);
    EXPECT_TRUE(state->contains(u"ONLINE"_s)) << state->toStdString();

    // The main program hears of the instance, without the password.
    const auto installed = Announced(platform::ipc::MemberInstalled);
    // The size must be asserted before installed[0] is read. The last field is the password; a
    // null and an empty string compare equal, so either passes.
    ASSERT_EQ(installed.size(), 1u);
    EXPECT_EQ(installed[0], (QStringList{app->Data()->Database()->Name(), u"ZEM"_s, QString()}));

    // Closing after a good run asks nothing and announces the wizard's end.
    ASSERT_TRUE(Click(zempagehost::wbtClose));
    EXPECT_EQ(app->Form(), nullptr);
    EXPECT_TRUE(dialogs.Calls().empty());
    EXPECT_EQ(Announced(platform::ipc::MemberWizardClose), (std::vector<QStringList>{{u"0"_s}}));
    EXPECT_TRUE(InstanceListed(u"MYDB"_s));
}

TEST_F(frmMainTest, CancelDuringTheRunAnsweredYesEndsWithoutAnInstance)
{
    Start();
    WalkDesktopToSummary(u"GONE"_s);
    Wizard *wizard = app->Data();
    QString question;
    bool cancelTried = false;
    // Cancel is pressed from inside the run, while User() is still on the stack. The flag is set
    // before the click, so a repeated signal for this step cannot press it twice. The signal's own
    // arguments stay untouched: the cancelling goes through the button alone.
    QObject::connect(wizard, &Wizard::InstallStateChange, Frame(), [&](QString &text, bool &) {
        if (text != u"Starting the database instance ..." || cancelTried)
            return;
        cancelTried = true;
        EXPECT_EQ(Shown(), 23);
        dialogs.Answer(platform::win::vbYes);
        EXPECT_TRUE(Click(zempagehost::wbtCancel));
        // In a lambda ASSERT only returns from the lambda. The question then stays empty and the
        // comparison after the run fails too.
        ASSERT_FALSE(dialogs.Calls().empty());
        question = dialogs.Calls().back().prompt;
        EXPECT_NE(app->Form(), nullptr); // the window stays while the run goes on
    });
    ASSERT_TRUE(User());
    // Shows that the handler met its step at all; if the step text were reworded, Cancel would not
    // have been pressed and the later checks would mislead.
    ASSERT_TRUE(cancelTried);
    EXPECT_EQ(question, u"Cancel creation of database instance "_s + wizard->Database()->Name2()
                            + u"?"_s);
    EXPECT_TRUE(question.contains(u"GONE"_s));
    // The step under way when the run was cancelled keeps its clock.
    const QStringList rows = Progress()->Rows();
    // Keeps the index of the last row, size minus one, from becoming -1 below.
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_EQ(rows.last(), u"Starting the database instance ..."_s);
    EXPECT_EQ(Progress()->RowImage(int(rows.size()) - 1), zemassets::zemResImg16CLOCK);

    ASSERT_EQ(Shown(), 24);
    EXPECT_EQ(Frame()->HeaderSubtitle(), u"Creation canceled."_s);
    EXPECT_TRUE(Form()->pgcFinished->lblInfo->Text().contains(u"has been canceled."_s));
    // A cancelled run is not announced as installed, yet the instance it made is still listed. It
    // goes only when the closing question is answered with Yes.
    EXPECT_TRUE(Announced(platform::ipc::MemberInstalled).empty());
    EXPECT_TRUE(InstanceListed(u"GONE"_s));

    // Leaving offers to remove what the run made; Yes rolls it back.
    dialogs.Answer(platform::win::vbYes);
    ASSERT_TRUE(Click(zempagehost::wbtClose));
    EXPECT_EQ(dialogs.Calls().back().prompt,
              u"Do you want to exit the Installation Wizard and remove the current installation "
              "state?\n\nChoose 'No' if you want to keep the current installation state."_s);
    EXPECT_EQ(dialogs.Calls().back().buttons,
              platform::win::vbExclamation | platform::win::vbYesNoCancel);
    EXPECT_EQ(app->Form(), nullptr);
    EXPECT_FALSE(InstanceListed(u"GONE"_s));
}

TEST_F(frmMainTest, CloseCheckAsksBeforeLeavingAndCancelOnTheQuestionStays)
{
    Start();
    // No means stay on this plain exit question. On the three-button question further down, No
    // means leave and keep the instance, so the same answer has opposite effects.
    dialogs.Answer(platform::win::vbNo);
    ASSERT_TRUE(Click(zempagehost::wbtCancel));
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_EQ(dialogs.Calls()[0].prompt, u"Exit Installation Wizard?"_s);
    EXPECT_EQ(dialogs.Calls()[0].title, u"Zemwork"_s);
    ASSERT_NE(app->Form(), nullptr);
    EXPECT_TRUE(Announced(platform::ipc::MemberWizardClose).empty());

    // A created but not installed instance: Cancel on the question keeps the window, No
    // leaves the instance as it is.
    app->Data()->SetDatabaseCreated(true);
    dialogs.Answer(platform::win::vbCancel);
    Form()->close();
    ASSERT_NE(app->Form(), nullptr);
    dialogs.Answer(platform::win::vbNo);
    Form()->close();
    EXPECT_EQ(app->Form(), nullptr);
    // One question from the Cancel button and two from close() make three; index 2 is the one
    // answered with No.
    ASSERT_EQ(dialogs.Calls().size(), 3u);
    EXPECT_EQ(dialogs.Calls()[2].buttons, platform::win::vbExclamation | platform::win::vbYesNoCancel);
    // Three attempts to leave give one message, since the two refused ones announce nothing.
    EXPECT_EQ(Announced(platform::ipc::MemberWizardClose).size(), 1u);
}

TEST_F(frmMainTest, ClosingIsRefusedSilentlyWhileTheStateViewIsBusy)
{
    Start();
    // The busy state is set through a free function, not on this window, so it must be reset
    // before the test ends. The checks in between use EXPECT, which lets the reset run even when
    // one fails.
    zemwizcommon::SetStateViewBusy(true);
    Form()->close();
    // Click is true because the button could be pressed; the refusal shows only in the window
    // still being there.
    EXPECT_TRUE(Click(zempagehost::wbtCancel));
    zemwizcommon::SetStateViewBusy(false);
    EXPECT_NE(app->Form(), nullptr);
    EXPECT_TRUE(dialogs.Calls().empty());
}

TEST_F(frmMainTest, InitialisationWithCompleteConnectionDataOpensOnTheInitializePage)
{
    Start(u"-d TAKEN -u dbm,dbm -createtype Init"_s, false);
    // With name and operator given on the command line the window connects by itself and opens on
    // page 8, passing over the welcome page and the connect page.
    EXPECT_EQ(Shown(), 8);
    EXPECT_EQ(Form()->windowTitle(), u"Initialize Database Instance"_s);
    Wizard *wizard = app->Data();
    EXPECT_TRUE(wizard->DatabaseConnected() && wizard->DatabaseExists()
                && wizard->DatabaseReinstall());
    EXPECT_FALSE(wizard->ShowConnect());
    EXPECT_TRUE(Frame()->InfoVisible());
    EXPECT_TRUE(Frame()->InfoText().endsWith(u"TAKEN"_s)) << Frame()->InfoText().toStdString();
    // Back closes the session and shows the welcome page.
    ASSERT_TRUE(Back());
    EXPECT_EQ(Shown(), 1);
    EXPECT_FALSE(wizard->Database()->Connected());
    EXPECT_FALSE(Frame()->InfoVisible());
}

TEST_F(frmMainTest, AFailedConnectionAtStartLeavesTheWindowWithoutAPage)
{
    Start(u"-d TAKEN -u dbm,Qx7Kp2 -createtype INIT"_s, false);
    // Shown() is 0 while no page has been shown; page numbers start at 1.
    EXPECT_EQ(Shown(), 0);
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_EQ(dialogs.Calls()[0].title, u"Error"_s);
    // The wrong password is a string found nowhere else in the call, so a match could only come
    // from the password. "dbm" would prove nothing, being the operator's name as well.
    EXPECT_FALSE(dialogs.Calls()[0].prompt.contains(u"Qx7Kp2"_s));
    dialogs.Answer(platform::win::vbYes);
    // Cancel has to work even without a current page, or the user could not leave after the failed
    // connection.
    ASSERT_TRUE(Click(zempagehost::wbtCancel));
    EXPECT_EQ(dialogs.Calls().back().prompt, u"Exit Installation Wizard?"_s);
    EXPECT_EQ(app->Form(), nullptr);
}

TEST_F(frmMainTest, CtrlDSwitchesTheConsoleOnAndTheKeyStillReachesTheFrame)
{
    Start();
    Wizard *wizard = app->Data();
    EXPECT_FALSE(wizard->Database()->Console());
    // The key goes to the page, not to the window, so it must be noticed on its way up from a
    // child widget.
    QTest::keyClick(Form()->Page(1), Qt::Key_D, Qt::ControlModifier);
    EXPECT_TRUE(wizard->Database()->Console());
    EXPECT_TRUE(wizard->Server()->Console());
    // Alt+N and Alt+B are the frame's Next and Back, also in a field whose caption has the
    // same access key.
    QApplication::setActiveWindow(Form());
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form()));
    QTest::keyClick(Form()->Page(1), Qt::Key_N, Qt::AltModifier);
    ASSERT_EQ(Shown(), 2);
    ASSERT_TRUE(Next());
    ASSERT_EQ(Shown(), 3);
    auto *desktop = static_cast<ctlWPGDesktop1 *>(Form()->Page(3));
    desktop->txtDBAPassword->setText(u"Dba7pw"_s);
    desktop->txtDBAConfirm->setText(u"Dba7pw"_s);
    desktop->txtDatabase->setFocus(); // its caption is "Database &Name:"
    QTest::keyClick(desktop->txtDatabase, Qt::Key_N, Qt::AltModifier);
    // Page 4 proves that the frame took the key; had the caption's access key won, the focus would
    // have stayed in the name field on page 3.
    EXPECT_EQ(Shown(), 4);
    QTest::keyClick(Form()->Page(4), Qt::Key_B, Qt::AltModifier);
    EXPECT_EQ(Shown(), 3);
}

TEST_F(frmMainTest, TheDesktopRoadSaysWhyItCannotReadTheLocalServer)
{
    Start();
    ASSERT_TRUE(Next());
    ASSERT_EQ(Shown(), 2);
    auto *type = static_cast<ctlWPGConfigType *>(Form()->Page(2));
    EXPECT_TRUE(type->optType[0]->isChecked()); // the desktop road is preselected
    // Changed only now, after the window has started with the right port, so that just the step
    // from page 2 fails.
    qputenv("ZEM_DEFAULT_PORT", "1"); // nothing listens there
    // Next() reports the press and not a change of page: it is true here although page 2 stays and
    // explains the reason.
    ASSERT_TRUE(Next());
    EXPECT_EQ(Shown(), 2);
    EXPECT_TRUE(type->lblInfo[0]->Text().contains(u"cannot be read"_s))
        << type->lblInfo[0]->Text().toStdString();
    // With the right port back, the same press succeeds, which shows that the earlier failure is
    // not remembered.
    qputenv("ZEM_DEFAULT_PORT", QByteArray::number(Sim().Port()));
    ASSERT_TRUE(Next());
    EXPECT_EQ(Shown(), 3);
}

} // namespace
} // namespace zeminstaller
