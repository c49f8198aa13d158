// The recovery wizard walked as a user walks it against the simulator: the last complete data
// backup and its three logs restored and the instance restarted, a restart up to a time, a
// cancel during a slow step, the backup check and the initialization without a question.

#include "wizards/recovery/RecoveryWindowTesting_p.h"

#include "controls/label/Label.h"
#include "controls/pagehost/Framework.h"
#include "controls/status/ProgressBar.h"
#include "objects/session/Database.h"
#include "objects/session/State.h"
#include "platform/controls/DateInput.h"
#include "platform/controls/TimeInput.h"
#include "simulator/testing/ZemApiClient.h"
#include "wizards/common/ctlWPGConnect.h"
#include "wizards/recovery/WizardData.h"
#include "wizards/recovery/ctlUntilTime.h"
#include "wizards/recovery/ctlWPGRecoveryError.h"
#include "wizards/recovery/ctlWPGRecoveryReady.h"
#include "wizards/recovery/ctlWPGRecoveryStart.h"
#include "wizards/recovery/ctlWPGRecoveryState.h"
#include "wizards/recovery/ctlWPGRecoveryType.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace zemrecovery {
namespace {

using namespace zempagehost;
using platform::win::vbNo;
using platform::win::vbYes;

// The fixture adds a record of progress lines, a hook for acting in the middle of a restore, a
// probe of the server and the walk that the tests here share. Pages are checked by number: 4 is
// the type page, 11 the start page, 12 the progress page, and 13 to 17 are the pages that
// RestoreDriver returns (continue, replace, ready, error, canceled).
class RecoveryWizardSimTest : public testing::RecoveryWindowTest
{
protected:
    // The progress line each time new figures arrived while the progress page showed.
    void FollowProgress()
    {
        // Start has to run first, because the connection needs the session's Database object and
        // the form. The form is the connection's context object, so the connection ends with the
        // window.
        const auto database = app->Data()->Database();
        QObject::connect(database.get(), &zemobjects::Database::BackupState, Form(),
                         [this](zemobjects::ZEMBackupStateActionConstants action) {
                             // The signal also reports other actions, and a refresh can arrive
                             // while another page shows. Only a refresh seen on page 12 adds a
                             // line, so the list holds what a user could have read there.
                             if (action == zemobjects::zemBSRefresh && Shown() == 12)
                                 progress.append(Form()->pgcRecoveryState->lblState->text());
                             // The hook does not depend on the page, unlike the list above. It
                             // runs inside the signal, so a test that wants to press a button
                             // posts that to the event loop instead of pressing it here.
                             if (action == zemobjects::zemBSRefresh && onProgress)
                                 onProgress();
                         });
    }
    // True when the server holds no interrupted restore of the instance.
    bool NoRestoreWaits(const QString &instance)
    {
        // A session of its own asks the simulator directly, so the result does not rest on what
        // the wizard believes about the restore.
        zemsim::testing::ZemApiClient server(Sim().Address(), instance, u"dbm,dbm"_s);
        const QString connected = server.Run(u"util_connect"_s);
        EXPECT_TRUE(connected.startsWith(u"OK"_s)) << connected.toStdString();
        // The question is put by sending a cancel: ERR_NOBACKUP means there was nothing to cancel.
        // This is no passive look, since a restore that still waits would receive that cancel. Use
        // it after the wizard has finished with the restore.
        return server.Run(u"backup_restore_cancel"_s).contains(u"ERR_NOBACKUP"_s);
    }
    // From the type page, the last backup, to the start page.
    void WalkToStart()
    {
        // The walk needs the type page to be showing already. A fatal check in this helper leaves
        // the helper only, and the calling test then goes on to its own checks.
        ASSERT_EQ(Shown(), 4);
        QRadioButton *last = Form()->pgcRecoveryType->optType[0];
        ASSERT_TRUE(last->isEnabled());
        // The click lands near the left edge, on the button's indicator. A radio button reacts
        // only on its indicator and text, so the middle of a wide widget could miss both.
        QTest::mouseClick(last, Qt::LeftButton, {}, QPoint(8, last->height() / 2));
        ASSERT_TRUE(Next());
        ASSERT_EQ(Shown(), 11);
    }

    // Stays empty until FollowProgress is called, then grows by one text for each refresh on page
    // 12.
    QStringList progress;
    // Empty by default, which the signal handler checks for. A test may set it after
    // FollowProgress, because it is looked up at each refresh.
    std::function<void()> onProgress;
};

// The whole way is two clicks for four backups: the first restores the data backup and stops on
// page 13, the second restores all three logs without another question, because the driver answers
// the server's requests for the next log itself. A third click restarts the instance.
TEST_F(RecoveryWizardSimTest, TheLastBackupAndItsLogsAreRestoredAndTheInstanceRestarted)
{
    Start(Connection(u"LOST"_s));
    // Complete connection data, ADMIN: the session opens and the type page shows.
    ASSERT_EQ(Shown(), 4);
    EXPECT_EQ(Form()->windowTitle(), u"Restore Database Instance"_s);
    EXPECT_EQ(Frame()->HeaderTitle(), u"Type of Recovery"_s);
    auto *type = Form()->pgcRecoveryType;
    // Not restartable, its log lost: continuing is offered first.
    EXPECT_TRUE(type->optType[3]->isChecked());
    EXPECT_EQ(type->optType[0]->text(), u"Restore &last backup"_s);
    EXPECT_TRUE(type->ctlUntil->chkUntil->isVisibleTo(type));

    WalkToStart();
    EXPECT_EQ(Frame()->HeaderTitle(), u"Start Recovery"_s);
    EXPECT_EQ(Frame()->ButtonUserCaption(), u"Start"_s);
    EXPECT_EQ(State(wbtUser), wbsEnabled);
    // A row is the label, the place and the status joined by blanks. Nothing has been restored
    // yet, so the status is empty and each row ends in a blank.
    EXPECT_EQ(Rows().join(u'|').toStdString(),
              "DAT_000000001 /backup/data1 |LOG_000000002 /backup/log1.000 |"
              "LOG_000000003 /backup/log2.000 |LOG_000000004 /backup/log3.000 ");

    // Connected before the click that starts the restore, so that the first refresh is caught and
    // the check for "Item 1 of 4" can hold.
    FollowProgress();
    ASSERT_TRUE(User());
    // The complete data backup is restored; the logs follow on Continue.
    ASSERT_EQ(Shown(), 13);
    // The driver marks the row after comparing the label in the answer with the step's label, and
    // chooses page 13 because the plan still has steps.
    EXPECT_EQ(Rows().front(), u"DAT_000000001 /backup/data1 Restored"_s);
    EXPECT_EQ(Frame()->ButtonUserCaption(), u"Continue"_s);
    EXPECT_EQ(State(wbtUser2), wbsEnabled); // restartable after the data restore
    ASSERT_TRUE(User());
    // This one click covers LOG1 to LOG3. After each log the driver moves to the next step and
    // sends the follow-up command, and when no step is left it ends the restore with an ignore.
    ASSERT_EQ(Shown(), 15);
    EXPECT_EQ(Rows().join(u'|').toStdString(),
              "DAT_000000001 /backup/data1 Restored|LOG_000000002 /backup/log1.000 Restored|"
              "LOG_000000003 /backup/log2.000 Restored|LOG_000000004 /backup/log3.000 Restored");
    ASSERT_FALSE(progress.empty());
    // Four items are the data backup and its three logs. The first and last lines are checked, not
    // the number of lines, which depends on how many refreshes arrive.
    EXPECT_TRUE(progress.front().startsWith(u"Item 1 of 4: "_s)) << progress.front().toStdString();
    EXPECT_TRUE(progress.back().startsWith(u"Item 4 of 4: "_s)) << progress.back().toStdString();
    EXPECT_TRUE(progress.back().endsWith(u" Pages transferred."_s));
    // The order matters here: each stage that a click begins opens with backup_restore, the logs
    // after the first go out as replacements that name their medium and place, and the closing
    // ignore tells the server that no further log follows.
    EXPECT_EQ(testing::CommandRecorder::Of({u"backup_restore"_s, u"backup_restore_replace"_s,
                                   u"backup_restore_ignore"_s}),
              (QStringList{u"backup_restore \"DATA1\" DATA"_s, u"backup_restore \"LOG1\" LOG"_s,
                           u"backup_restore_replace \"LOG2\" \"/backup/log2\""_s,
                           u"backup_restore_replace \"LOG3\" \"/backup/log3\""_s,
                           u"backup_restore_ignore"_s}));
    // The restart information before (type page) and after each finished step.
    EXPECT_GE(testing::CommandRecorder::Of({u"db_restartinfo"_s}).size(), 3);

    EXPECT_EQ(Frame()->HeaderTitle(), u"Recovery Ready"_s);
    EXPECT_TRUE(Form()->pgcRecoveryReady->lblReady->Text().contains(u"is now restartable"_s));
    EXPECT_EQ(Frame()->ButtonUserCaption(), u"Restart"_s);
    // The ready page stays the same page after the restart; its text and the state of the instance
    // show the difference.
    ASSERT_TRUE(User());
    ASSERT_EQ(Shown(), 15);
    EXPECT_EQ(app->Data()->Database()->State()->Value(), zemobjects::zemDBStateOnline);
    EXPECT_TRUE(Form()->pgcRecoveryReady->lblReady->Text().contains(
        u"The database instance has <b>successfully restarted</b>"_s));
    // No time was chosen on the way, so the command carries no -u part. The test of the restart up
    // to a time shows the other form.
    EXPECT_EQ(testing::CommandRecorder::Of({u"db_online"_s}), QStringList{u"db_online -f"_s});
    EXPECT_EQ(State(wbtClose), wbsEnabled);
    // Earlier steps may have announced a refresh too, so only the last announcement is compared,
    // and it has to name this instance.
    const auto refreshes = Announced("DBRefresh");
    ASSERT_FALSE(refreshes.empty());
    EXPECT_EQ(refreshes.back(), QStringList{app->Data()->Database()->Name()});
}

// A refused command must not move the plan on. The wizard is back on page 13 with LOG1 still the
// active step, so the same button sends the same command again.
TEST_F(RecoveryWizardSimTest, ALogTheServerRefusedStaysTheNextOneAndContinueRestoresIt)
{
    Start(Connection(u"LOST"_s));
    WalkToStart();
    ASSERT_TRUE(User());
    ASSERT_EQ(Shown(), 13);
    // Injected after the data restore, so that the fault meets LOG1 and not DATA1. Without a count
    // it strikes once, which lets the second click succeed.
    ASSERT_TRUE(Sim().InjectFault(
        u"command=backup_restore error=\"-24920,ERR_BACKUPOP:medium cannot be opened\""_s));
    ASSERT_TRUE(User());
    ASSERT_EQ(Shown(), 13);
    // One refusal gives one box, and the box carries the server's own text.
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_TRUE(dialogs.Calls().front().prompt.contains(u"medium cannot be opened"_s));
    ASSERT_TRUE(User());
    ASSERT_EQ(Shown(), 15);
    // LOG1 appears twice, refused and then repeated. The replacements for LOG2 and LOG3 are other
    // commands and are not part of this filter.
    EXPECT_EQ(testing::CommandRecorder::Of({u"backup_restore"_s}),
              (QStringList{u"backup_restore \"DATA1\" DATA"_s, u"backup_restore \"LOG1\" LOG"_s,
                           u"backup_restore \"LOG1\" LOG"_s}));
    EXPECT_EQ(Rows().back(), u"LOG_000000004 /backup/log3.000 Restored"_s);
}

// No window is opened here. The test pins down the simulator's answers that the wizard tests build
// on: a request for the next log, and the notice that a log was skipped.
TEST_F(RecoveryWizardSimTest, TheServerAsksForTheNextLogAndSkipsALogItAlreadyHolds)
{
    zemsim::testing::ZemApiClient server(Sim().Address(), u"LOST"_s, u"dbm,dbm"_s);
    ASSERT_TRUE(server.Run(u"util_connect"_s).startsWith(u"OK"_s));
    // The data backup comes first, since the logs are applied on top of it.
    const QString data = server.Run(u"backup_restore \"DATA1\" DATA"_s);
    ASSERT_TRUE(data.startsWith(u"OK"_s)) << data.toStdString();
    const QString first = server.Run(u"backup_restore \"LOG1\" LOG"_s);
    // The log was read, yet the answer is not a plain OK: the server wants the next log and keeps
    // the restore open until it gets one or is told to ignore it.
    EXPECT_TRUE(first.contains(u"-8020"_s)) << first.toStdString();
    EXPECT_TRUE(first.contains(u"/backup/log1"_s)) << first.toStdString();
    // Ends the open restore. The log just read stays applied, which the repeated LOG1 below relies
    // on.
    const QString ended = server.Run(u"backup_restore_ignore"_s);
    ASSERT_TRUE(ended.startsWith(u"OK"_s)) << ended.toStdString();
    // LOG1 is held now: skipped, and the next log backup may follow at once.
    const QString again = server.Run(u"backup_restore \"LOG1\" LOG"_s);
    EXPECT_TRUE(again.contains(u"-7075"_s)) << again.toStdString();
    // No ignore is needed between the skipped log and this one, because a skip leaves the restore
    // able to go on.
    const QString next = server.Run(u"backup_restore \"LOG2\" LOG"_s);
    EXPECT_TRUE(next.contains(u"-8020"_s)) << next.toStdString();
    EXPECT_TRUE(server.Run(u"backup_restore_ignore"_s).startsWith(u"OK"_s));
    const QString restart = server.Run(u"db_restartinfo"_s);
    EXPECT_TRUE(restart.contains(u"Used LOG Page\t1400\n"_s)) << restart.toStdString();
    // LOG3 was never sent, and the instance still counts as restartable.
    EXPECT_TRUE(restart.contains(u"Restartable\t1\n"_s)) << restart.toStdString();
}

// Restores the data and the logs as usual, then sets a time on the ready page and checks that it
// reaches the restart command.
TEST_F(RecoveryWizardSimTest, ARestartUpToATimeSendsThatTime)
{
    Start(Connection(u"LOST"_s));
    WalkToStart();
    ASSERT_TRUE(User());
    ASSERT_EQ(Shown(), 13);
    ASSERT_TRUE(User());
    ASSERT_EQ(Shown(), 15);
    auto *until = Form()->pgcRecoveryReady->ctlUntil;
    ASSERT_TRUE(until->chkUntil->isVisibleTo(Form()->pgcRecoveryReady));
    // The click aims at the check box's indicator near the left edge. Ticking it is what brings up
    // the frame with the two inputs.
    QTest::mouseClick(until->chkUntil, Qt::LeftButton, {}, QPoint(6, until->chkUntil->height() / 2));
    ASSERT_TRUE(until->fraUntil->isVisibleTo(until));
    until->inpUntilDate->SetValue(QDate(2024, 1, 31));
    until->inpUntilTime->SetValue(QTime(13, 45, 0));
    ASSERT_TRUE(User());
    ASSERT_EQ(Shown(), 15);
    // Date and time are sent as digits without separators: 31 January 2024 at 13:45:00 becomes
    // 20240131 134500.
    EXPECT_EQ(testing::CommandRecorder::Of({u"db_online"_s}), QStringList{u"db_online -f -u 20240131 134500"_s});
    EXPECT_EQ(app->Data()->Database()->State()->Value(), zemobjects::zemDBStateOnline);
}

// The cancel has to arrive while the server is still working, so it is armed before the start and
// set off by the first refresh.
TEST_F(RecoveryWizardSimTest, ACancelDuringASlowStepEndsCanceledWithNothingLeftOnTheServer)
{
    Start(Connection(u"SLOW"_s));
    WalkToStart();
    FollowProgress();
    // The answer is laid ready before the restore starts, because the question comes up while
    // User() is still running.
    dialogs.Answer(vbYes);
    onProgress = [this] {
        onProgress = nullptr;
        QTimer::singleShot(0, Form(), [this] { Cancel(); });
    };
    ASSERT_TRUE(User());
    // Page 17 is the driver's CanceledPage, which it returns for a failed command whose failure
    // was the user's cancel; otherwise the same failure would lead to page 16.
    ASSERT_EQ(Shown(), 17);
    ASSERT_FALSE(dialogs.Calls().empty());
    EXPECT_EQ(dialogs.Calls().front().prompt, u"Are you sure you want to cancel this recovery?"_s);
    EXPECT_EQ(Frame()->HeaderTitle(), u"Recovery Canceled"_s);
    EXPECT_EQ(State(wbtClose), wbsEnabled);
    EXPECT_EQ(State(wbtBack), wbsHidden);
    EXPECT_TRUE(NoRestoreWaits(u"SLOW"_s));
    // One cancel is the wizard's own. The one that NoRestoreWaits has just sent through its
    // separate session is not part of this count.
    EXPECT_EQ(testing::CommandRecorder::Of({u"backup_restore_cancel"_s}).size(), 1);
    // The cancel the user asked for shows its question only, no box of a failure.
    EXPECT_EQ(dialogs.Calls().size(), 1u) << dialogs.Calls().back().prompt.toStdString();
}

// Losing the answers about the restore's state must not keep the cancel from reaching the server.
TEST_F(RecoveryWizardSimTest, ACancelWhoseStateQuestionIsRefusedStillEndsTheRestore)
{
    Start(Connection(u"SLOW"_s));
    WalkToStart();
    FollowProgress();
    // The server answers every question for the restore's state with an ordinary error.
    ASSERT_TRUE(Sim().InjectFault(
        u"command=backup_restore_state error=\"-24900,ERR_STATE:no state now\" count=always"_s));
    // With count=always the fault stays in force for the whole test, unlike the faults elsewhere
    // that strike once.
    dialogs.Answer(vbYes);
    // A timer sets off the cancel here and not the progress hook, because with each state question
    // refused the test cannot count on a refresh.
    QTimer::singleShot(300, Form(), [this] { Cancel(); });
    ASSERT_TRUE(User());
    // The restore commands sent so far are printed when the wizard ends on another page.
    ASSERT_EQ(Shown(), 17) << Restores().join(u'|').toStdString();
    EXPECT_EQ(testing::CommandRecorder::Of({u"backup_restore_cancel"_s}).size(), 1)
        << Restores().join(u'|').toStdString();
    EXPECT_TRUE(NoRestoreWaits(u"SLOW"_s));
}

// An answer that reports success is still rejected when its label belongs to another backup. After
// a plain restore command the driver accepts no label but the step's own, so LOG_000000003 against
// DAT_000000001 leads to the error page.
TEST_F(RecoveryWizardSimTest, ADataStepAnsweredWithAnotherBackupsLabelIsNotRestored)
{
    Start(Connection(u"LOST"_s));
    WalkToStart();
    // The reply is a complete success, with return code 0 and no pages left; only the label is
    // wrong. That way the label check alone can cause the error.
    ASSERT_TRUE(Sim().InjectFault(
        u"command=backup_restore reply=\"OK\nReturncode\t0\nLabel\tLOG_000000003\n"
        u"Pages Transferred\t400\nPages Left\t0\n\""_s));
    ASSERT_TRUE(User());
    ASSERT_EQ(Shown(), 16) << Rows().join(u'|').toStdString();
    const QString error = Form()->pgcRecoveryError->lblError->Text();
    // The text has to name both sides: the backup that the server reported and the one that the
    // step should have restored.
    EXPECT_TRUE(error.contains(u"LOG_000000003"_s) && error.contains(u"DAT_000000001"_s))
        << error.toStdString();
    // The label is compared before the row is marked, so the row must not claim a restore.
    EXPECT_FALSE(Rows().front().contains(u"Restored"_s)) << Rows().front().toStdString();
    EXPECT_EQ(Frame()->HeaderTitle(), u"Recovery Error"_s);
}

// A user who answers the cancel question only once the server has ended the restore: the
// question is modal, so the restore's reply waits behind it. Every other box is recorded with
// the progress behind it and gets its default button.
class LateYes final : public platform::win::DialogService
{
public:
    // Installs itself as the dialog service for its lifetime. The previous service is read in the
    // initializer list, which runs before the body replaces it.
    LateYes(std::function<bool()> restoreEnded, std::function<qint16()> percent)
        : m_restoreEnded(std::move(restoreEnded))
        , m_percent(std::move(percent))
        , m_previous(platform::win::Dialogs())
    {
        platform::win::SetDialogService(this);
    }
    // Puts the earlier service back, so that the fixture's own dialogs work again once the object
    // leaves its scope.
    ~LateYes() override { platform::win::SetDialogService(m_previous); }

    // Tells the cancel question apart by its exact text. If the wizard's wording changes, the
    // question is treated as an ordinary box, and ended stays false.
    int MsgBox(const QString &prompt, int buttons, const QString &) override
    {
        if (prompt == u"Are you sure you want to cancel this recovery?"_s) {
            // The wait keeps processing events, as a real modal box does, so the wizard goes on
            // receiving what the server sends. It lasts 30 seconds at most, and ended tells
            // whether the restore was over in that time.
            ended = QTest::qWaitFor(m_restoreEnded, 30000);
            return vbYes;
        }
        // The percentage is read at the moment the box opens, which shows what stood behind it.
        boxes.push_back({prompt, m_percent()});
        return platform::win::DefaultButtonResult(buttons);
    }

    struct Box
    {
        QString prompt;
        qint16 percent;
    };
    std::vector<Box> boxes;
    // False both when the wait ran out and when the question never came, so one check covers both.
    bool ended = false;

private:
    // Called again and again during the wait, so it has to be something that can be asked
    // repeatedly.
    std::function<bool()> m_restoreEnded;
    std::function<qint16()> m_percent;
    // Not owned; kept only to be put back.
    platform::win::DialogService *m_previous = nullptr;
};

// The user says yes too late. The wizard has to notice that there is nothing left to cancel, say
// so, and then treat the step as restored.
TEST_F(RecoveryWizardSimTest, YesAfterTheRestoreHadEndedSaysSoOverItsEnd)
{
    Start(Connection(u"SLOW"_s));
    // The duration must be set before the restore starts. The restore has to be still running at
    // the first refresh, and has to end within the 30 seconds that LateYes waits.
    ASSERT_TRUE(Sim().RunCommand(u"sim_backup_duration 1500"_s, u"SLOW"_s, u"dbm,dbm"_s));
    WalkToStart();
    FollowProgress();
    // Declared before LateYes, whose condition holds a reference to it, so it is destroyed after
    // LateYes.
    zemsim::testing::ZemApiClient server(Sim().Address(), u"SLOW"_s, u"dbm,dbm"_s);
    // From here on the boxes go to this object and not to the fixture's dialogs, so the checks
    // below read user.boxes.
    LateYes user([&server] {
        return server.Run(u"backup_restore_state"_s).contains(u"ERR_NOBACKUP"_s);
    }, [this] { return Form()->pgcRecoveryState->pgbState->Percent(); });
    onProgress = [this] {
        onProgress = nullptr;
        QTimer::singleShot(0, Form(), [this] { Cancel(); });
    };
    ASSERT_TRUE(User());
    // Proves that the question was asked and that the restore was over before the yes. Without it
    // the later checks would not show that the late case took place.
    ASSERT_TRUE(user.ended);
    ASSERT_EQ(user.boxes.size(), 1u);
    EXPECT_EQ(user.boxes[0].prompt, u"The restore had already finished; it was not canceled."_s);
    // The progress has to show the finished restore behind the box, not the figure from the moment
    // the user pressed Cancel.
    EXPECT_EQ(user.boxes[0].percent, 100);
    // The restored step's result follows, and nothing was sent for the cancel.
    ASSERT_EQ(Shown(), 13);
    EXPECT_EQ(Rows().front(), u"DAT_000000001 /backup/data1 Restored"_s);
    EXPECT_TRUE(testing::CommandRecorder::Of({u"backup_restore_cancel"_s}).isEmpty());
}

// Two cancels: the first is refused by the server and leads to the error page, the second goes
// through and leads to page 17.
TEST_F(RecoveryWizardSimTest, ACancelRefusedDuringASlowStepStaysWithTheRestoreUntilItEnds)
{
    Start(Connection(u"SLOW"_s));
    WalkToStart();
    FollowProgress();
    // Strikes once, so the cancel offered on the error page is accepted.
    ASSERT_TRUE(Sim().InjectFault(
        u"command=backup_restore_cancel error=\"-24921,ERR_BACKUPOP:the restore cannot end now\""_s));
    dialogs.Answer(vbYes);
    onProgress = [this] {
        onProgress = nullptr;
        QTimer::singleShot(0, Form(), [this] { Cancel(); });
    };
    ASSERT_TRUE(User());
    // The server did not end the restore: the error page names the refusal and offers it again.
    ASSERT_EQ(Shown(), 16);
    EXPECT_TRUE(
        Form()->pgcRecoveryError->lblError->Text().contains(u"the restore cannot end now"_s))
        << Form()->pgcRecoveryError->lblError->Text().toStdString();
    // The stopped step cannot be repeated while the server holds it: only Cancel is offered.
    EXPECT_TRUE(Form()->pgcRecoveryError->lblInfo->Text().contains(u"Choose 'Cancel' to end it"_s))
        << Form()->pgcRecoveryError->lblInfo->Text().toStdString();
    EXPECT_EQ(State(wbtCancel), wbsEnabled);
    // The button that would repeat the step and the Back button are both hidden, which leaves
    // Cancel as the way on.
    EXPECT_EQ(State(wbtUser), wbsHidden);
    EXPECT_EQ(State(wbtBack), wbsHidden);
    zemsim::testing::ZemApiClient server(Sim().Address(), u"SLOW"_s, u"dbm,dbm"_s);
    // Asks for the state and does not use NoRestoreWaits, which would send a cancel of its own
    // while the restore has to stay open for the second part.
    EXPECT_FALSE(server.Run(u"backup_restore_state"_s).contains(u"ERR_NOBACKUP"_s));

    // Cancelling from the error page asks its question again, so a second yes is needed.
    dialogs.Answer(vbYes);
    ASSERT_TRUE(Cancel());
    ASSERT_EQ(Shown(), 17);
    EXPECT_EQ(State(wbtClose), wbsEnabled);
    // The refused cancel and the accepted one.
    EXPECT_EQ(testing::CommandRecorder::Of({u"backup_restore_cancel"_s}).size(), 2);
    EXPECT_TRUE(NoRestoreWaits(u"SLOW"_s));
}

// The same pages serve the check of a backup. The mode changes their captions and hides what
// concerns a restart: the option to continue and the time to recover up to.
TEST_F(RecoveryWizardSimTest, CheckModeShowsItsOwnCaptionsAndSkipsTheStatePage)
{
    Start(Connection(u"LIVE"_s) + u" -recoverymode check"_s);
    // ONLINE, yet no state page in check mode.
    ASSERT_EQ(Shown(), 4);
    EXPECT_EQ(Form()->windowTitle(), u"Check Backup"_s);
    EXPECT_EQ(Frame()->HeaderTitle(), u"Type of Backup Check"_s);
    EXPECT_EQ(Frame()->HeaderSubtitle(), u"Select the type of backup check that you want to perform."_s);
    auto *type = Form()->pgcRecoveryType;
    EXPECT_EQ(type->optType[0]->text(), u"Check &last backup"_s);
    EXPECT_FALSE(type->optType[3]->isVisibleTo(type));
    EXPECT_FALSE(type->ctlUntil->isVisibleTo(type));
    // Back goes straight to the welcome page, the session stays.
    ASSERT_TRUE(Back());
    EXPECT_EQ(Shown(), 1);
    EXPECT_TRUE(app->Data()->Database()->Connected());
}

// The counterpart of LOST, where option 3 is preselected. Here that option is disabled, so the
// choice has to fall on option 0; a disabled option left checked would be a choice the user could
// not have made.
TEST_F(RecoveryWizardSimTest, ANonRestartableInstanceWithItsLogPreselectsAnEnabledOption)
{
    Start(Connection(u"KEPT"_s));
    ASSERT_EQ(Shown(), 4);
    auto *type = Form()->pgcRecoveryType;
    EXPECT_FALSE(type->optType[3]->isEnabled());
    EXPECT_FALSE(type->optType[3]->isChecked());
    EXPECT_TRUE(type->optType[0]->isChecked());
    EXPECT_EQ(type->ChosenType(), 0);
}

// Covers the way through the connect page, where the type page is filled only after the user has
// signed in.
TEST_F(RecoveryWizardSimTest, AfterTheConnectPageAnOptionIsPreselectedAndAClickedOneAllowsNext)
{
    Start(Connection(u"LOST"_s), false, std::nullopt);
    ASSERT_EQ(Shown(), 2);
    // Page() returns the general page type. The cast relies on page 2 being the connect page,
    // which the check before it has confirmed to be showing.
    static_cast<zemwizcommon::ctlWPGConnect *>(Form()->Page(2))->txtPassword->setText(u"dbm"_s);
    ASSERT_TRUE(Next());
    ASSERT_EQ(Shown(), 4);
    auto *type = Form()->pgcRecoveryType;
    EXPECT_TRUE(type->optType[3]->isChecked());
    // The preselected option is enough to go on; the user does not have to click one first.
    EXPECT_EQ(State(wbtNext), wbsEnabled);
    QTest::mouseClick(type->optType[0], Qt::LeftButton, {},
                      QPoint(8, type->optType[0]->height() / 2));
    EXPECT_TRUE(type->optType[0]->isChecked());
    EXPECT_FALSE(type->optType[3]->isChecked());
    ASSERT_TRUE(Next());
    EXPECT_EQ(Shown(), 11);
}

TEST_F(RecoveryWizardSimTest, AnInstanceNotInAdminShowsTheStatePage)
{
    Start(Connection(u"LIVE"_s));
    ASSERT_EQ(Shown(), 3);
    // Shown but not enabled: the user sees the button and cannot go on while the instance is in
    // this state.
    EXPECT_EQ(State(wbtNext), wbsVisible);
    EXPECT_TRUE(app->Data()->ShowDBState);
}

// Two walks on the same instance. INIT asks first, and a No leaves everything as it was; INITNOMSG
// goes ahead without the question.
TEST_F(RecoveryWizardSimTest, InitializationAsksOnlyWithInitAndBecomesARecovery)
{
    Start(Connection(u"FRESH"_s) + u" -recoverymode INIT"_s);
    EXPECT_EQ(Form()->windowTitle(), u"Restore Database Instance with Initilization"_s);
    WalkToStart();
    dialogs.Answer(vbNo);
    ASSERT_TRUE(User());
    EXPECT_EQ(Shown(), 11);
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_EQ(dialogs.Calls().front().title, u"Confirm Initialize of Database Instance"_s);
    // The No has to come before anything is sent, so no activation may be recorded.
    EXPECT_TRUE(testing::CommandRecorder::Of({u"db_activate"_s}).isEmpty());
    app->Form()->close();
    // The first window and its application object are gone before Start builds the second.
    app.reset();

    Start(Connection(u"FRESH"_s) + u" -recoverymode INITNOMSG"_s);
    WalkToStart();
    // The fixture's dialogs still hold the question from the first walk, so the count is compared
    // with this value and not with zero.
    const size_t asked = dialogs.Calls().size();
    ASSERT_TRUE(User());
    ASSERT_EQ(Shown(), 13);
    EXPECT_EQ(dialogs.Calls().size(), asked);
    // An initialization restores its first backup with db_activate RECOVER in place of
    // backup_restore.
    EXPECT_EQ(testing::CommandRecorder::Of({u"db_activate"_s}),
              QStringList{u"db_activate RECOVER \"DATA1\" DATA"_s});
    // After the first step the initialization is a normal recovery.
    EXPECT_EQ(Form()->windowTitle(), u"Restore Database Instance"_s);
    // The driver switches the mode after the first restored step, so the steps that follow are
    // sent as ordinary restores.
    EXPECT_EQ(app->Data()->RecoveryMode, remNormal);
}

} // namespace
} // namespace zemrecovery
