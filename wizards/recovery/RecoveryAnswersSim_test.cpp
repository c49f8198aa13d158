// What the recovery wizard makes of the server's answers against the simulator: the label of
// the medium against the backup picked, answers that report no restore, a lost connection,
// a refused cancel, a server that never stops skipping, and the dialogs of the replace page.

#include "wizards/recovery/RecoveryWindowTesting_p.h"

#include "controls/label/Label.h"
#include "controls/pagehost/Framework.h"
#include "objects/backup/Backup.h"
#include "objects/backup/History.h"
#include "objects/backup/HistoryItem.h"
#include "objects/backup/HistoryItems.h"
#include "objects/backup/Media.h"
#include "objects/backup/RestoreManager2.h"
#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "objects/session/State.h"
#include "platform/basic/Basic.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/ListView.h"
#include "simulator/testing/ZemApiClient.h"
#include "views/backup/BackupViewsTesting_p.h"
#include "views/backup/ZEMDocHistory.h"
#include "views/backup/frmPPGMedium.h"
#include "wizards/recovery/RecoveryAnswersProfile_p.h"
#include "wizards/recovery/RecoveryLogNumber.h"
#include "wizards/recovery/ctlExternalIDs.h"
#include "wizards/recovery/ctlWPGRecoveryCanceled.h"
#include "wizards/recovery/ctlWPGRecoveryContinue.h"
#include "wizards/recovery/ctlWPGRecoveryError.h"
#include "wizards/recovery/ctlWPGRecoveryHistory.h"
#include "wizards/recovery/ctlWPGRecoveryLogNum.h"
#include "wizards/recovery/ctlWPGRecoveryReady.h"
#include "wizards/recovery/ctlWPGRecoveryReplace.h"
#include "wizards/recovery/frmExternalIDs.h"
#include "wizards/recovery/frmMedia.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QTreeWidget>

#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace zemrecovery {
namespace {

using namespace zempagehost;
using platform::win::vbYes;

// Drives the real wizard window against a simulator that serves the TWICE profile. The helpers
// hold ASSERT checks, and a failed ASSERT returns only from the helper it stands in, so the
// calling test runs on unless the call is wrapped in ASSERT_NO_FATAL_FAILURE. The page numbers
// follow the wizard: 4 type, 5 history, 10 log number, 11 start, 13 continue, 14 replace, 15
// ready, 16 error, 17 canceled.
class RecoveryAnswersSimTest : public testing::RecoveryWindowTest
{
protected:
    zemsim::testing::ProcessOptions Options() const override
    {
        zemsim::testing::ProcessOptions options;
        options.profileXml = testing::TwiceProfile();
        return options;
    }
    void SetUp() override
    {
        RecoveryWindowTest::SetUp();
        // A failed ASSERT in the base SetUp comes back here like a normal return. Without this
        // check the wizard would be started on a setup that is known to have failed.
        if (!HasFatalFailure())
            Start(Connection(u"TWICE"_s));
    }
    // Clicks the history row of the backup with the label.
    void PickInHistory(const QString &label)
    {
        ASSERT_EQ(Shown(), 5);
        auto *list = Form()->pgcRecoveryHistory->docHistory->lvwHistory();
        for (int row = 0; row < list->topLevelItemCount(); ++row) {
            platform::controls::ListItem *item = list->topLevelItem(row);
            // All columns are searched, so the helper does not depend on where the history view
            // puts the label.
            for (int col = 0; col < list->columnCount(); ++col) {
                if (item->text(col) == label) {
                    // The row has to be scrolled into view first: visualItemRect is relative to
                    // the viewport, and for a row outside it the click would miss the list's
                    // visible area.
                    list->scrollToItem(item);
                    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                                      list->visualItemRect(item).center());
                    // Shows that the click reached the page's own selection, which the following
                    // Next depends on, and not just some row of the list.
                    ASSERT_EQ(Form()->pgcRecoveryHistory->CurrentItem()->Label(), label);
                    return;
                }
            }
        }
        FAIL() << "no history row " << label.toStdString();
    }
    // The last backup restored, the continue page shows with the logs to follow.
    void RestoreTheData()
    {
        ChooseType(0);
        // Page 6 may or may not stand between the type page and the start page, so it is passed
        // only when it shows.
        if (Shown() == 6) {
            ASSERT_TRUE(Next());
        }
        ASSERT_EQ(Shown(), 11);
        // On the start page the user button sends the data restore. The recorded restore commands
        // are printed on a failure, since they tell how far the wizard got.
        ASSERT_TRUE(User());
        ASSERT_EQ(Shown(), 13) << Restores().join(u'|').toStdString();
    }
    // The first log restored; the server asks for the second, whose replace the fault meets.
    void ContinueIntoTheReplace(const QString &fault)
    {
        RestoreTheData();
        // The fault is set after the data restore and before the click that goes on. That one
        // click restores the first log and then sends the replace for the second, so both commands
        // run before the error page is checked.
        ASSERT_TRUE(Sim().InjectFault(fault));
        ASSERT_TRUE(User());
        ASSERT_EQ(Shown(), 16) << Restores().join(u'|').toStdString();
    }
    // Asks the server for the instance's state past the wizard, so the answer does not depend on
    // what the wizard believes. A command that fails gives an empty string, which makes the
    // callers' contains checks fail.
    QString ServerState()
    {
        return Sim().RunCommand(u"db_state"_s, u"TWICE"_s, u"dbm,dbm"_s).value_or(QString());
    }
    // True when the server holds no interrupted restore of the instance.
    bool NoRestoreWaits()
    {
        zemsim::testing::ZemApiClient server(Sim().Address(), u"TWICE"_s, u"dbm,dbm"_s);
        EXPECT_TRUE(server.Run(u"util_connect"_s).startsWith(u"OK"_s));
        // The question is asked by sending a cancel, so a restore that was still held may be ended
        // by asking. Call it last in a test; RecoveryHeldRestoreSimTest::ServerHoldsNoRestore
        // looks without ending anything.
        return server.Run(u"backup_restore_cancel"_s).contains(u"ERR_NOBACKUP"_s);
    }
    // The error page names the answer, nothing is marked restored, and Cancel ends the
    // restore the server still holds.
    void ExpectNoRestoreReported(const QString &command)
    {
        const QString error = Form()->pgcRecoveryError->lblError->Text();
        EXPECT_TRUE(error.contains(u"The server's answer to "_s + command
                                   + u" reports no restore: it holds no reply block."_s))
            << error.toStdString();
        ASSERT_FALSE(Rows().isEmpty());
        // Only the last row is looked at, because the data and the first log were restored before
        // the faulty answer came and their rows may say so.
        EXPECT_FALSE(Rows().back().contains(u"Restored"_s)) << Rows().join(u'|').toStdString();
        EXPECT_TRUE(ServerState().contains(u"ADMIN"_s));
        // The answer has to be scripted before Cancel is clicked, because the wizard asks its
        // question during that click.
        dialogs.Answer(vbYes);
        ASSERT_TRUE(Cancel());
        ASSERT_EQ(Shown(), 17) << BoxesText().toStdString();
        EXPECT_TRUE(NoRestoreWaits());
    }
    // Cancel where the server holds no restore: the canceled page follows and no cancel of a
    // restore is sent, which the server would only refuse.
    void ExpectCanceledWithoutACancel()
    {
        dialogs.Answer(vbYes);
        ASSERT_TRUE(Cancel());
        ASSERT_EQ(Shown(), 17) << BoxesText().toStdString();
        EXPECT_EQ(State(wbtClose), wbsEnabled);
        EXPECT_TRUE(Form()->pgcRecoveryCanceled->lblCanceled->Text().contains(
            u"The recovery has been canceled."_s));
        // Read before NoRestoreWaits below, which sends a cancel of its own.
        EXPECT_TRUE(testing::CommandRecorder::Of({u"backup_restore_cancel"_s}).isEmpty())
            << Restores().join(u'|').toStdString();
        EXPECT_TRUE(ServerState().contains(u"ADMIN"_s)) << ServerState().toStdString();
        EXPECT_TRUE(NoRestoreWaits());
    }
    // The lost connection is named on the error page; Cancel connects again and ends the
    // restore the server still holds.
    void ExpectInterruptedEndedByCancel()
    {
        const QString info = Form()->pgcRecoveryError->lblInfo->Text();
        EXPECT_TRUE(info.contains(u"the server still holds the interrupted restore"_s))
            << info.toStdString();
        dialogs.Answer(vbYes);
        ASSERT_TRUE(Cancel());
        ASSERT_EQ(Shown(), 17) << BoxesText().toStdString();
        EXPECT_TRUE(Form()->pgcRecoveryCanceled->lblCanceled->Text().contains(
            u"The recovery has been canceled."_s));
        // One cancel is expected, no more: none would leave the restore on the server, and a
        // second would have nothing left to end.
        EXPECT_EQ(testing::CommandRecorder::Of({u"backup_restore_cancel"_s}).size(), 1)
            << Restores().join(u'|').toStdString();
        EXPECT_TRUE(NoRestoreWaits());
    }
    // The start page stays with the box of the error, and no restore command was sent.
    void ExpectRefusedOnTheStartPage(const QString &prompt)
    {
        // The list of boxes grows over the whole test, so the count before the click is kept and
        // one more is expected afterwards. That way an older error box cannot pass for the new
        // one.
        const size_t boxes = dialogs.Calls().size();
        ASSERT_TRUE(User());
        EXPECT_EQ(Shown(), 11);
        ASSERT_EQ(dialogs.Calls().size(), boxes + 1) << BoxesText().toStdString();
        EXPECT_EQ(dialogs.Calls().back().title, u"Error"_s);
        EXPECT_EQ(dialogs.Calls().back().prompt.toStdString(), prompt.toStdString());
        // The record of commands is not cleared here, so this helper fits only tests in which no
        // restore command was sent earlier.
        EXPECT_TRUE(Restores().isEmpty()) << Restores().join(u'|').toStdString();
        EXPECT_TRUE(Rows().filter(u"Restored"_s).isEmpty()) << Rows().join(u'|').toStdString();
        EXPECT_TRUE(ServerState().contains(u"ADMIN"_s)) << ServerState().toStdString();
    }
    // Puts each box of the test on a line as "title: prompt", for the messages of failed checks.
    QString BoxesText() const
    {
        QStringList texts;
        for (const auto &call : dialogs.Calls())
            texts.append(call.title + u": "_s + call.prompt);
        return texts.join(u'\n');
    }
};

// Both backups of the profile were saved to the same medium, so the history offers DAT_000000001
// although DATA1 now holds DAT_000000002. The wizard has to notice this by reading the label
// before it sends a restore. The same window then restores the newer backup, which shows that the
// refusal left it usable.
TEST_F(RecoveryAnswersSimTest, TheOlderBackupPickedInTheHistoryIsRefusedByTheLabelOfTheMedium)
{
    ChooseType(1);
    PickInHistory(u"DAT_000000001"_s);
    ASSERT_TRUE(Next());
    if (Shown() == 6) {
        ASSERT_TRUE(Next());
    }
    ASSERT_EQ(Shown(), 11);
    ASSERT_TRUE(User());
    // The medium holds the newer backup: nothing is restored and the user reads why.
    EXPECT_EQ(Shown(), 11);
    // The refusal comes from the wizard's own comparison: no restore command reached the server at
    // all.
    EXPECT_TRUE(Restores().isEmpty()) << Restores().join(u'|').toStdString();
    ASSERT_FALSE(dialogs.Calls().empty());
    EXPECT_EQ(dialogs.Calls().back().title, u"Error"_s);
    EXPECT_EQ(dialogs.Calls().back().prompt,
              u"-24999 Incorrect label. The current medium has the label DAT_000000002. A medium "
              u"with the label DAT_000000001 was expected."_s);
    EXPECT_TRUE(ServerState().contains(u"ADMIN"_s)) << ServerState().toStdString();

    // The newer one restores, and the instance restarts.
    while (Shown() != 5 && Back()) {
    }
    // The loop above goes back page by page because page 6 may lie in between. It also ends when
    // Back is not possible, and then the page check inside PickInHistory reports it.
    PickInHistory(u"DAT_000000002"_s);
    ASSERT_TRUE(Next());
    if (Shown() == 6) {
        ASSERT_TRUE(Next());
    }
    ASSERT_EQ(Shown(), 11);
    ASSERT_TRUE(User());
    ASSERT_EQ(Shown(), 13) << BoxesText().toStdString();
    // The list covers the whole test, so this single command also proves that the refused attempt
    // sent none.
    EXPECT_EQ(Restores(), QStringList{u"backup_restore \"DATA1\" DATA"_s});
    // The second user button on the continue page restarts the instance without restoring the logs
    // that could follow.
    ASSERT_TRUE(User2());
    ASSERT_EQ(Shown(), 15);
    EXPECT_TRUE(ServerState().contains(u"ONLINE"_s)) << ServerState().toStdString();
}

// An answer that starts well, or says something unknown, must not count as a restore unless it
// carries a restore result. Each answer is tried on the same start page, and the box has to quote
// what the server sent.
TEST_F(RecoveryAnswersSimTest, AFirstRestoreAnsweredWithoutARestoreResultIsRefusedNamingTheAnswer)
{
    // The replies hold a backslash and an n, not a line feed, because they are written into the
    // quoted value of a fault. "MAYBE\nsoon\n" then arrives as two lines, which the wizard joins
    // for the user as "MAYBE | soon". "OK" with and without the line end has nothing after its
    // first line, so both give the same text.
    const struct
    {
        QString reply;
        QString named;
    } answers[] = {
        {u"OK"_s, u"reports no restore: it holds no reply block."_s},
        {u"OK\\n"_s, u"reports no restore: it holds no reply block."_s},
        {u"MAYBE\\nsoon\\n"_s, u"reports no restore: \"MAYBE | soon\"."_s},
    };
    ChooseType(0);
    ASSERT_EQ(Shown(), 11);
    for (const auto &[reply, named] : answers) {
        SCOPED_TRACE(reply.toStdString());
        // A fault without a count meets one matching command and is then used up. Each round
        // therefore sets its own, and the last start after the loop runs without any.
        ASSERT_TRUE(Sim().InjectFault(u"command=backup_restore reply=\""_s + reply + u'"'));
        const size_t boxes = dialogs.Calls().size();
        ASSERT_TRUE(User());
        // The start page stays, with the answer in the box of the error.
        ASSERT_EQ(Shown(), 11);
        ASSERT_EQ(dialogs.Calls().size(), boxes + 1);
        EXPECT_EQ(dialogs.Calls().back().title, u"Error"_s);
        EXPECT_TRUE(dialogs.Calls().back().prompt.contains(
            u"The server's answer to backup_restore "_s + named))
            << dialogs.Calls().back().prompt.toStdString();
        EXPECT_TRUE(Rows().filter(u"Restored"_s).isEmpty()) << Rows().join(u'|').toStdString();
    }
    EXPECT_TRUE(ServerState().contains(u"ADMIN"_s)) << ServerState().toStdString();
    // Without the fault the same start restores.
    ASSERT_TRUE(User());
    // Reaching the continue page shows that the three refused answers left neither the wizard nor
    // the server in a state that blocks the next start.
    EXPECT_EQ(Shown(), 13);
}

TEST_F(RecoveryAnswersSimTest, AReplaceAnsweredWithABareOKIsNoRestore)
{
    // The reply has no line end here, while the test of the ignore below sends one; both must be
    // read as an answer without a reply block.
    ContinueIntoTheReplace(u"command=backup_restore_replace reply=\"OK\""_s);
    ExpectNoRestoreReported(u"backup_restore_replace"_s);
}

TEST_F(RecoveryAnswersSimTest, AnIgnoreAnsweredWithABareOKIsNoRestore)
{
    // The second log asks for a third, which the history does not name: the ignore follows.
    RestoreTheData();
    // Set before the click, as the wizard may go from the first log through the replace to the
    // ignore in one run. Commands other than the ignore leave the fault waiting.
    ASSERT_TRUE(Sim().InjectFault(u"command=backup_restore_ignore reply=\"OK\\n\""_s));
    ASSERT_TRUE(User());
    // If the wizard stops on the continue page before the ignore, a second click sends it on to
    // the command the fault waits for.
    if (Shown() == 13) {
        ASSERT_TRUE(User());
    }
    ASSERT_EQ(Shown(), 16) << Restores().join(u'|').toStdString();
    ExpectNoRestoreReported(u"backup_restore_ignore"_s);
}

// The data restore itself succeeds; the connection is lost only at the later question whether the
// instance can be restarted. The wizard must go on to the continue page without claiming either
// answer.
TEST_F(RecoveryAnswersSimTest, RestartInformationLostWithTheConnectionIsNotClaimed)
{
    ChooseType(0);
    ASSERT_EQ(Shown(), 11);
    ASSERT_TRUE(Sim().InjectFault(u"command=db_restartinfo drop"_s));
    ASSERT_TRUE(User());
    ASSERT_EQ(Shown(), 13) << BoxesText().toStdString();
    const QString info = Form()->pgcRecoveryContinue->lblInfo->Text();
    // The text looked for ends in a full stop and the closing tag, because the sentence expected
    // below also contains "can be restarted", followed there by "is not known".
    EXPECT_FALSE(info.contains(u"can be restarted.</b>"_s)) << info.toStdString();
    EXPECT_TRUE(info.contains(u"Whether the database instance can be restarted is not known"_s))
        << info.toStdString();
    // This button would offer the restart, which must not be offered while it is unknown whether
    // the instance can take it.
    EXPECT_EQ(State(wbtUser2), wbsHidden);
}

// The drop meets the replace, but the restore that asked for the second log is still open on the
// server. Cancel therefore needs a new connection before it can end that restore.
TEST_F(RecoveryAnswersSimTest, AConnectionLostDuringAReplaceIsEndedOnTheServerByCancel)
{
    ContinueIntoTheReplace(u"command=backup_restore_replace drop"_s);
    ExpectInterruptedEndedByCancel();
}

TEST_F(RecoveryAnswersSimTest, AConnectionLostDuringAnIgnoreIsEndedOnTheServerByCancel)
{
    RestoreTheData();
    ASSERT_TRUE(Sim().InjectFault(u"command=backup_restore_ignore drop"_s));
    ASSERT_TRUE(User());
    if (Shown() == 13) {
        ASSERT_TRUE(User());
    }
    ASSERT_EQ(Shown(), 16) << Restores().join(u'|').toStdString();
    ASSERT_FALSE(Restores().isEmpty());
    // Makes sure the connection was lost at the ignore. The error page alone could also come from
    // the replace before it.
    EXPECT_EQ(Restores().back(), u"backup_restore_ignore"_s);
    ExpectInterruptedEndedByCancel();
}

TEST_F(RecoveryAnswersSimTest, ALogRefusedAfterTheDataRestoreIsCanceledWithoutACancel)
{
    // The data restore is finished, so the server holds nothing once the log is refused.
    RestoreTheData();
    // Set only after the data restore, because both steps use backup_restore and the fault would
    // otherwise meet the data.
    ASSERT_TRUE(Sim().InjectFault(
        u"command=backup_restore error=\"-24920,ERR_BACKUPOP:medium cannot be opened\""_s));
    const size_t boxes = dialogs.Calls().size();
    ASSERT_TRUE(User());
    // The continue page stays, with the refusal in the box of the error.
    ASSERT_EQ(Shown(), 13) << Restores().join(u'|').toStdString();
    ASSERT_EQ(dialogs.Calls().size(), boxes + 1);
    EXPECT_TRUE(dialogs.Calls().back().prompt.contains(u"medium cannot be opened"_s));
    // A refused log, unlike a refused replace, opens no restore that waits for an answer. A cancel
    // sent here would be answered with ERR_NOBACKUP, so the wizard has to know that it must not
    // send one.
    ExpectCanceledWithoutACancel();
}

// The road of the last backup offers no choice in the history, yet the label of the medium must be
// checked there too. The two halves cover a label that cannot be read and one that belongs to
// another backup.
TEST_F(RecoveryAnswersSimTest, OnTheLastBackupRoadAnUnreadableOrForeignLabelStopsTheRestore)
{
    ChooseType(0);
    ASSERT_EQ(Shown(), 11);
    // The label cannot be read: the user learns that it is not known what the medium holds.
    ASSERT_TRUE(Sim().InjectFault(
        u"command=backup_label error=\"-24920,ERR_BACKUPOP:medium cannot be opened\""_s));
    // The text is put together from the server's code -24920, the wizard's own sentence, the
    // server's message and the command in brackets. The name ERR_BACKUPOP is left out of it.
    ExpectRefusedOnTheStartPage(
        u"-24920 The label of the medium could not be read, so it is not known whether the "
        u"medium holds the backup DAT_000000002. The restore was not started. medium cannot be "
        u"opened [backup_label \"DATA1\"]"_s);

    // Another save overwrote the medium after the wizard read the history.
    zemsim::testing::ZemApiClient server(Sim().Address(), u"TWICE"_s, u"dbm,dbm"_s);
    // A client of its own does the save, so the wizard learns nothing of it and keeps the history
    // it has read.
    ASSERT_TRUE(server.Run(u"util_connect"_s).startsWith(u"OK"_s));
    const QString saved = server.Run(u"backup_save \"DATA1\" DATA RECOVERY"_s);
    ASSERT_TRUE(saved.startsWith(u"OK"_s)) << saved.toStdString();
    ASSERT_TRUE(server.Run(u"util_release"_s).startsWith(u"OK"_s));
    // The new save is DAT_000000005 while the plan still expects DAT_000000002. This is found only
    // because the label is read again at each start; the label fault from above is used up by now.
    ExpectRefusedOnTheStartPage(
        u"-24999 Incorrect label. The current medium has the label DAT_000000005. A medium with "
        u"the label DAT_000000002 was expected."_s);
}

TEST_F(RecoveryAnswersSimTest, RestartInformationLostAfterTheLastStepIsNotClaimedOnTheReadyPage)
{
    // A data medium picked in the media view: its one step ends on the ready page.
    ChooseType(2);
    ChooseMedium(u"DATA1"_s);
    // The number of pages before the start page is left open, but the loop gives up after four
    // clicks so that a wizard that stays put fails the check below and does not hang the test.
    for (int page = 0; page < 4 && Shown() != 11; ++page) {
        ASSERT_TRUE(Next());
    }
    ASSERT_EQ(Shown(), 11);
    ASSERT_TRUE(Sim().InjectFault(u"command=db_restartinfo drop"_s));
    ASSERT_TRUE(User());
    ASSERT_EQ(Shown(), 15) << BoxesText().toStdString();
    const QString ready = Form()->pgcRecoveryReady->lblReady->Text();
    EXPECT_TRUE(
        ready.contains(u"Whether the database instance is restartable <b>is not known</b>"_s))
        << ready.toStdString();
    EXPECT_FALSE(ready.contains(u"is now restartable"_s)) << ready.toStdString();
    // Anything but enabled will do here, so the button may be hidden or just disabled.
    EXPECT_NE(State(wbtUser), wbsEnabled); // no Restart offered
}

// The wizard must not show the canceled page before the server has really ended the restore. The
// fault refuses the first cancel only; the second one, sent from the replace page, reaches the
// server and succeeds.
TEST_F(RecoveryAnswersSimTest, ARefusedCancelStaysWithTheRestoreUntilTheServerEndsIt)
{
    ContinueIntoTheReplace(
        u"command=backup_restore_replace error=\"-24920,ERR_BACKUPOP:medium cannot be opened\""_s);
    ASSERT_TRUE(Sim().InjectFault(
        u"command=backup_restore_cancel error=\"-24921,ERR_BACKUPOP:the restore cannot end now\""_s));
    const size_t boxes = dialogs.Calls().size();
    dialogs.Answer(vbYes);
    ASSERT_TRUE(Cancel());
    // The refusal is shown; the page stays with its choices.
    EXPECT_EQ(Shown(), 16);
    ASSERT_EQ(dialogs.Calls().size(), boxes + 2); // the question, then the error
    EXPECT_EQ(dialogs.Calls().back().title, u"Error"_s);
    EXPECT_TRUE(dialogs.Calls().back().prompt.contains(u"the restore cannot end now"_s));
    EXPECT_EQ(State(wbtUser), wbsEnabled);
    EXPECT_EQ(State(wbtCancel), wbsEnabled);
    // The replace page still names what the restore said, not the refusal of the cancel.
    ASSERT_TRUE(Back());
    ASSERT_EQ(Shown(), 14);
    // The refused cancel came later than the refused replace, so a page that simply showed the
    // newest error would name the wrong reason for asking for another medium.
    EXPECT_TRUE(Form()->pgcRecoveryReplace->lblInfo->Text().contains(u"medium cannot be opened"_s))
        << Form()->pgcRecoveryReplace->lblInfo->Text().toStdString();

    dialogs.Answer(vbYes);
    ASSERT_TRUE(Cancel());
    ASSERT_EQ(Shown(), 17) << BoxesText().toStdString();
    EXPECT_EQ(State(wbtClose), wbsEnabled);
    EXPECT_TRUE(NoRestoreWaits());
}

// A refused cancel leaves the restore open on the server, so Continue has to take it up again
// where it stood and must not begin a new one.
TEST_F(RecoveryAnswersSimTest, ContinueAfterARefusedCancelGoesOnWithTheRestore)
{
    ContinueIntoTheReplace(
        u"command=backup_restore_replace error=\"-24920,ERR_BACKUPOP:medium cannot be opened\""_s);
    ASSERT_TRUE(Sim().InjectFault(
        u"command=backup_restore_cancel error=\"-24921,ERR_BACKUPOP:the restore cannot end now\""_s));
    dialogs.Answer(vbYes);
    ASSERT_TRUE(Cancel());
    ASSERT_EQ(Shown(), 16);
    // Continue names the second log again, which the server still waits for.
    ASSERT_TRUE(User());
    // Neither a new error nor the canceled page may follow. Which page does show is left open,
    // since the wizard may stop at the next step or run on.
    EXPECT_NE(Shown(), 16) << BoxesText().toStdString();
    EXPECT_NE(Shown(), 17);
    const QStringList sent = Restores();
    ASSERT_GE(sent.size(), 2);
    // After the replace of the second log the wizard may already have gone on to the log the
    // history does not name, in which case the ignore is the last command.
    EXPECT_TRUE(sent.back().startsWith(u"backup_restore_replace \"LOG2\""_s)
                || sent.back() == u"backup_restore_ignore"_s)
        << sent.join(u'|').toStdString();
    // The two filters are applied one after the other, so the label of the second log and the word
    // "Restored" must stand in the same row.
    EXPECT_FALSE(Rows().filter(u"LOG_000000004"_s).filter(u"Restored"_s).isEmpty())
        << Rows().join(u'|').toStdString();
}

// The server answers each log with "skipped", which makes the wizard go on to the next file of the
// medium. Without an upper end it would never stop.
TEST_F(RecoveryAnswersSimTest, AServerThatKeepsSkippingEndsAtTheLastFileACommandCanName)
{
    ChooseType(2);
    ChooseMedium(u"LOGF"_s);
    ASSERT_TRUE(Next());
    ASSERT_EQ(Shown(), 10);
    // Starting at 990 keeps the run short: files 990 to 999 make 999 - 990 + 1 = 10 commands, the
    // number checked below.
    Form()->pgcRecoveryLogNum->updLogNum->SetText(u"990"_s);
    ASSERT_TRUE(Next());
    ASSERT_EQ(Shown(), 11);
    // With count=always the fault stays in place for all the commands of the run, where the
    // default would let the second one through to the simulator's real answer.
    ASSERT_TRUE(Sim().InjectFault(u"command=backup_restore count=always "
                                  u"reply=\"OK\\nReturncode\\t-7075\\nLabel\\tLOG_000000003\\n\""_s));
    ASSERT_TRUE(User());
    ASSERT_EQ(Shown(), 16);
    const QStringList sent = Restores();
    ASSERT_FALSE(sent.isEmpty());
    EXPECT_EQ(sent.front(), u"backup_restore \"LOGF\" LOG 990"_s);
    // The last command names 999, and the size of 10 shows that no file was left out or sent twice
    // and that 1000 was not tried.
    EXPECT_EQ(sent.back(), u"backup_restore \"LOGF\" LOG 999"_s);
    EXPECT_EQ(sent.size(), 10);
    EXPECT_TRUE(Form()->pgcRecoveryError->lblError->Text().contains(u"beyond file 999"_s))
        << Form()->pgcRecoveryError->lblError->Text().toStdString();
    // The last answer was a skipped log: the server holds nothing to cancel.
    ExpectCanceledWithoutACancel();
}

TEST_F(RecoveryAnswersSimTest, TheReplacePageOpensItsDialogsWithTheStepsMedium)
{
    ContinueIntoTheReplace(
        u"command=backup_restore_replace error=\"-24920,ERR_BACKUPOP:medium cannot be opened\""_s);
    ASSERT_TRUE(Back());
    ASSERT_EQ(Shown(), 14);
    auto *replace = Form()->pgcRecoveryReplace;
    EXPECT_EQ(replace->txtMedium->text(), u"LOG2"_s);

    // The id of the step's log can be ticked, and OK takes it.
    bool idsSeen = false;
    // Has to be set up before the button is clicked, because the click returns only after the
    // modal dialog has closed. The lambda works on the dialog while that click is still running.
    zemviews::testing::WhenPageOpens<frmExternalIDs>([&](frmExternalIDs &dialog) {
        idsSeen = true;
        auto *grid = dialog.ctlIDs->grdExternal;
        // Row 0 is the header, so two rows mean at least one id to tick; the id of the step's log
        // stands in row 1.
        EXPECT_GE(grid->Rows(), 2);
        EXPECT_EQ(grid->TextMatrix(1, 4), u"TWICE LOG 4"_s);
        EXPECT_FALSE(dialog.cmdOK->isEnabled());
        EXPECT_EQ(grid->Row(), 1);
        QTest::keyClick(grid, Qt::Key_Space);
        EXPECT_TRUE(dialog.cmdOK->isEnabled());
        // The dialog must be closed on both ways. If it stayed open after a failed check, the
        // click that opened it would not return and the test would hang.
        if (dialog.cmdOK->isEnabled())
            QTest::mouseClick(dialog.cmdOK, Qt::LeftButton);
        else
            dialog.reject();
    });
    QTest::mouseClick(replace->cmdExternalID, Qt::LeftButton);
    // Without this, a dialog that did not open would pass unnoticed, since the checks inside the
    // lambda would not run.
    ASSERT_TRUE(idsSeen);
    EXPECT_EQ(replace->txtExternalID->text(), u"TWICE LOG 4"_s);

    // A double click on a medium chooses it as OK does; its property page stays closed.
    // Had the double click opened the property page, this sees it and closes it again.
    int sheetsOpened = 0;
    // The timer goes on firing inside the event loop of the modal media dialog, so it can see a
    // property page opened on top. Closing that page lets the test go on and leaves the count to
    // report it.
    QTimer sheetWatch;
    QObject::connect(&sheetWatch, &QTimer::timeout, &sheetWatch, [&sheetsOpened] {
        auto *sheet = qobject_cast<zemviews::frmPPGMedium *>(QApplication::activeModalWidget());
        if (sheet && sheet->isVisible()) {
            ++sheetsOpened;
            sheet->close();
        }
    });
    sheetWatch.start(5);
    zemviews::testing::WhenPageOpens<frmMedia>([&](frmMedia &dialog) {
        auto *list = dialog.docMedia->lvwMedia();
        const auto found = list->findItems(u"SPARE"_s, Qt::MatchExactly, 0);
        // ASSERT would only return from the lambda and leave the dialog open, so the failure is
        // added by hand and the dialog rejected.
        if (found.size() != 1) {
            ADD_FAILURE() << "no row SPARE";
            dialog.reject();
            return;
        }
        // A double click: the press that selects the row, then the second click.
        const QPoint at = list->visualItemRect(found.front()).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        // A double click that chose the medium has closed the dialog already. Otherwise it is
        // rejected here so that the click below can return, and the check of the medium then
        // fails.
        if (dialog.isVisible())
            dialog.reject();
    });
    QTest::mouseClick(replace->cmdMedium, Qt::LeftButton);
    EXPECT_EQ(sheetsOpened, 0);
    EXPECT_EQ(replace->txtMedium->text(), u"SPARE"_s);
    // The location has to change together with the medium, or the replace would name SPARE with
    // the path of LOG2.
    EXPECT_EQ(replace->txtLocation->text(), u"/backup/spare"_s);
}

} // namespace
} // namespace zemrecovery

namespace zemrecovery {
namespace {

// Shows the error page directly, with the command and the error set by hand, so that each
// combination can be checked without bringing the server into it. Which advice is given depends on
// the command that failed and, for a replace, on whether the plan was made from a medium or from
// the history.
TEST_F(RecoveryAnswersSimTest, TheErrorPageSaysWhatToDoAfterEachCommand)
{
    const QString repeat = u"<img 0> <li>Try to correct the problem and repeat the action. "_s;
    const QString goOn
        = u"<img 0> <li>Try to correct the problem. Then choose 'Continue' to continue recovery. "_s;
    const QString cancel = u"Choose 'Cancel' to Cancel the recovery."_s;
    const QString message = u"-903 Host file I/O error"_s;
    // The order of the rows matters. All cases use the same window, and the last one expects the
    // button caption that the case before it left behind, so it has to follow a row that ends with
    // "Continue".
    const struct
    {
        RecoveryCommandConstants command;
        bool mediumPlan;
        QString info;
        QString caption;
    } cases[] = {
        {recCmdStart, false, repeat, u"Start"_s},
        {recCmdContinue, false, repeat, u"Start"_s},
        {recCmdReplace, false, goOn + cancel, u"Continue"_s},
        {recCmdReplace, true, repeat + cancel, u"Continue"_s},
        {recCmdIgnore, false, message, u"Continue"_s},
        {recCmdRestart, false, message, u"Continue"_s}, // the caption stays
    };
    ASSERT_EQ(Shown(), 4);
    const auto backup = app->Data()->Database()->Backup();
    ASSERT_TRUE(backup->InitForRestore());
    const auto planner = backup->RestoreManager();
    for (const auto &c : cases) {
        // Puts both keys of the case into one number: a command of value 3 would be traced as 30,
        // or as 31 with a plan made from a medium.
        SCOPED_TRACE(int(c.command) * 10 + int(c.mediumPlan));
        if (c.mediumPlan)
            planner->PrepareForRestoreMedium(backup->Media()->ItemByName(u"DATA1"_s));
        else
            planner->PrepareForRestoreSelectedSave(
                planner->RestoreHistory()->HistoryItems()->Item(2), false, false, QDateTime());
        qint32 count = 0;
        ASSERT_TRUE(planner->SetStartToRestore(count));
        // The rows have to be filled from the new plan before the page is shown, since the error
        // is checked in the first of them further down.
        Form()->pgcRecoveryItems->Fill();
        app->Data()->RecoveryCommand = c.command;
        app->Data()->Database()->LastError()->SetSQLError(-903, u"Host file I/O error"_s);
        // From the second case on, page 16 is already the current page. ShowPage has to build its
        // texts anew all the same, or the case would be checked against those of the case before.
        Frame()->ShowPage(16);
        ASSERT_EQ(Shown(), 16);
        EXPECT_EQ(Frame()->HeaderTitle(), u"Recovery Error"_s);
        EXPECT_EQ(Form()->pgcRecoveryError->lblError->Text(), u"<img 1> <li>"_s + message);
        EXPECT_EQ(Form()->pgcRecoveryError->lblInfo->Text(), c.info);
        EXPECT_EQ(Frame()->ButtonUserCaption(), c.caption);
        EXPECT_TRUE(Rows().front().endsWith(message)) << Rows().front().toStdString();
        EXPECT_EQ(State(wbtBack), wbsEnabled);
        EXPECT_EQ(State(wbtCancel), wbsEnabled);
    }
}

// The page is shown directly after setting the mode, as it alone decides between the two sets of
// texts. The texts are compared whole, so the full stop in the title of the check and the blank
// after its list mark count as well.
TEST_F(RecoveryAnswersSimTest, TheCanceledPageNamesTheRecoveryOrTheCheckAndOffersOnlyClose)
{
    const struct
    {
        RecoveryModeConstants mode;
        QString title;
        QString line;
        QString info;
    } cases[] = {
        {remNormal, u"Recovery Canceled"_s, u"<img 1> <li>The recovery has been canceled."_s,
         u"Choose 'Close' to end the Recovery Wizard."_s},
        {remCheckBackup, u"Check Backup Canceled."_s,
         u"<img 1> <li> The check backup has been canceled."_s,
         u"Choose 'Close' to end the Check Backup."_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.mode));
        app->Data()->RecoveryMode = c.mode;
        Frame()->ShowPage(17);
        ASSERT_EQ(Shown(), 17);
        EXPECT_EQ(Frame()->HeaderTitle(), c.title);
        EXPECT_EQ(Form()->pgcRecoveryCanceled->lblCanceled->Text(), c.line);
        EXPECT_EQ(Form()->pgcRecoveryCanceled->lblInfo->Text(), c.info);
        // The five other buttons must be hidden and not just disabled, because nothing is left to
        // go back to or to cancel.
        for (const int button : {wbtBack, wbtNext, wbtUser, wbtUser2, wbtCancel})
            EXPECT_EQ(State(button), wbsHidden) << button;
        EXPECT_EQ(State(wbtClose), wbsEnabled);
    }
}

} // namespace
} // namespace zemrecovery

namespace zemrecovery {
namespace {

// The footer holds the instance's name and its port in brackets, so a port of 7200 would end the
// line with " (7200)".
TEST_F(RecoveryAnswersSimTest, TheFooterNamesTheInstanceAsInTheOtherWizards)
{
    ASSERT_EQ(Shown(), 4);
    const auto database = app->Data()->Database();
    EXPECT_EQ(Frame()->InfoText(),
              database->Name2() + u" ("_s + QString::number(database->Port()) + u')')
        << Frame()->InfoText().toStdString();
    EXPECT_FALSE(Frame()->InfoImage().isNull());
    // The line is on screen.
    Form()->show();
    // A widget counts as visible in Qt only when its parents are shown too, which is why the form
    // is shown first.
    EXPECT_TRUE(Frame()->InfoVisible());
    bool shown = false;
    // Looks for a label that really carries the line and can be seen, so the test does not rest on
    // the frame's own word alone.
    for (const QLabel *label : Frame()->findChildren<QLabel *>())
        shown = shown || (label->text() == Frame()->InfoText() && label->isVisible());
    EXPECT_TRUE(shown);
}

} // namespace
} // namespace zemrecovery

namespace zemrecovery {
namespace {

TEST_F(RecoveryAnswersSimTest, TheTypeOptionsAnswerTheirMnemonics)
{
    // The recovery's four options, then the check's three; Alt+C has nothing to choose in the
    // check, whose continue option is hidden.
    const struct
    {
        const char *mode;
        // The order of the keys matters: in the check, Alt+C must leave the choice as it was, and
        // option 0 is expected there because Alt+L chose it just before.
        std::vector<std::pair<Qt::Key, int>> keys; // the key and the option it chooses
    } cases[] = {
        {"", {{Qt::Key_S, 1}, {Qt::Key_M, 2}, {Qt::Key_L, 0}, {Qt::Key_C, 3}}},
        {" -recoverymode check", {{Qt::Key_S, 1}, {Qt::Key_M, 2}, {Qt::Key_L, 0}, {Qt::Key_C, 0}}},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.mode);
        // An empty mode keeps the wizard that SetUp started. For the check, the first window is
        // closed and destroyed before a second wizard starts with the argument added to the
        // connection.
        if (*test.mode) {
            Form()->close();
            app.reset();
            Start(Connection(u"TWICE"_s) + QString::fromLatin1(test.mode));
        }
        ASSERT_EQ(Shown(), 4);
        Form()->show();
        Form()->activateWindow();
        // Mnemonics are shortcuts and work only in the active window, so a key sent before the
        // window system has activated it would be lost.
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form()));
        const auto &options = Form()->pgcRecoveryType->optType;
        for (const auto &[key, option] : test.keys) {
            SCOPED_TRACE(int(key));
            ASSERT_TRUE(options[size_t(option)]->isVisibleTo(Form()));
            ASSERT_TRUE(options[size_t(option)]->isEnabled());
            // Right after the start no widget may have the focus yet; the key then goes to the
            // form.
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : Form(),
                            key, Qt::AltModifier);
            // A mnemonic clicks its button a moment after the key.
            EXPECT_TRUE(
                QTest::qWaitFor([&, option = option] { return options[size_t(option)]->isChecked(); }, 2000));
            // The option must take the focus along with the choice, as the next key of the loop is
            // sent to the focused widget.
            EXPECT_TRUE(options[size_t(option)]->hasFocus());
        }
        // The fourth option shows only when the mode is empty, which means only in the recovery.
        EXPECT_EQ(options[3]->isVisibleTo(Form()), !*test.mode);
    }
}

} // namespace
} // namespace zemrecovery

namespace zemrecovery {
namespace {

TEST_F(RecoveryAnswersSimTest, TheHistoryPageGroupsTheSizeAsEveryOtherPage)
{
    ChooseType(1);
    ASSERT_EQ(Shown(), 5);
    auto *list = Form()->pgcRecoveryHistory->docHistory->lvwHistory();
    // The column is found by its header, so moving columns does not break the test. If no header
    // matches, -1 stays and the check after the loop fails.
    int size = -1;
    for (int col = 0; col < list->columnCount(); ++col) {
        if (list->headerText(col) == u"Size (Pages)"_s)
            size = col;
    }
    ASSERT_GE(size, 0);
    ASSERT_GE(list->topLevelItemCount(), 1);
    // The expected text comes from the program's own formatting, so the separator may follow the
    // locale. The check below makes sure that a group separator is there at all, since both sides
    // could otherwise be a plain 4000.
    EXPECT_EQ(list->topLevelItem(0)->text(size), platform::basic::FormatNumber(4000, 0, true));
    EXPECT_NE(list->topLevelItem(0)->text(size), u"4000"_s);
}

// What another session learns of the instance's restore after the fault met its command.
TEST_F(RecoveryAnswersSimTest, ADropBeforeLeavesNoRestoreAndADropAfterOrACutLeavesItHeld)
{
    struct Case
    {
        const char16_t *fault;
        bool logStep; // the fault meets the first log restore, after the data restore
        const char16_t *held; // the label the server holds; empty: none
    };
    // The three faults differ in how far the command gets. A plain drop loses the connection
    // before the restore begins. With drop=after the server has taken the log and only the answer
    // is lost. The cut ends the connection in the middle of the data restore. The last two leave a
    // restore held under the label of the backup concerned.
    const Case cases[] = {
        {u"command=backup_restore drop", true, u""},
        {u"command=backup_restore drop=after", true, u"LOG_000000003"},
        {u"command=backup_restore cut=100", false, u"DAT_000000002"},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(QString::fromUtf16(test.fault).toStdString());
        zemsim::testing::ZemApiClient client(Sim().Address(), u"TWICE"_s, u"dbm,dbm"_s);
        ASSERT_TRUE(client.Run(u"util_connect"_s).startsWith(u"OK"_s));
        if (test.logStep) {
            // The data restore has to run before the fault is set: it is a backup_restore too and
            // would use up the fault meant for the log.
            ASSERT_TRUE(client.Run(u"backup_restore \"DATA1\" DATA"_s).startsWith(u"OK"_s));
        }
        ASSERT_TRUE(Sim().InjectFault(QString::fromUtf16(test.fault)));
        const QString lost = client.Run(test.logStep ? u"backup_restore \"LOG1\" LOG"_s
                                                     : u"backup_restore \"DATA1\" DATA"_s);
        EXPECT_FALSE(lost.startsWith(u"OK"_s)) << lost.toStdString();
        // The first client's connection is gone, so another one asks. It reads the state without
        // util_connect, and reading leaves a held restore in place.
        zemsim::testing::ZemApiClient other(Sim().Address(), u"TWICE"_s, u"dbm,dbm"_s);
        const QString state = other.Run(u"backup_restore_state"_s);
        const QString held = QString::fromUtf16(test.held);
        if (held.isEmpty()) {
            EXPECT_TRUE(state.contains(u"ERR_NOBACKUP"_s)) << state.toStdString();
        } else {
            EXPECT_TRUE(state.startsWith(u"OK"_s) && state.contains(u"Label\t"_s + held))
                << state.toStdString();
        }
        ASSERT_TRUE(other.Run(u"util_connect"_s).startsWith(u"OK"_s));
        // Clears the server for the next case. The answer is not checked, because after the plain
        // drop there is nothing to cancel.
        other.Run(u"backup_restore_cancel"_s);
    }
}

// Adds the case that a restore outlives the connection that began it. The server keeps it, and a
// wizard that meets it has to ask before ending it.
class RecoveryHeldRestoreSimTest : public RecoveryAnswersSimTest
{
protected:
    // The wizard's connection ends in the middle of its data restore, as when its program is
    // killed, and the wizard is started anew up to its start page.
    void KillMidRestoreAndStartAgain()
    {
        ChooseType(0);
        if (Shown() == 6) {
            ASSERT_TRUE(Next());
        }
        ASSERT_EQ(Shown(), 11);
        ASSERT_TRUE(Sim().InjectFault(u"command=backup_restore cut=100"_s));
        ASSERT_TRUE(User());
        // The tests below rest on this. If the cut had left nothing on the server, the new wizard
        // would have nothing to ask about.
        ASSERT_FALSE(ServerHoldsNoRestore()) << BoxesText().toStdString();
        app.reset();
        // From here on Restores() lists only what the new wizard sends. The boxes are not cleared,
        // so tests that count them take the number after this helper.
        testing::CommandRecorder::Commands().clear();
        Start(Connection(u"TWICE"_s));
        ChooseType(0);
        if (Shown() == 6) {
            ASSERT_TRUE(Next());
        }
        ASSERT_EQ(Shown(), 11);
    }
    // True when the server holds no restore, asked without ending it.
    bool ServerHoldsNoRestore()
    {
        zemsim::testing::ZemApiClient server(Sim().Address(), u"TWICE"_s, u"dbm,dbm"_s);
        // Asks for the state only, unlike NoRestoreWaits, so it can be used in the middle of a
        // test.
        return server.Run(u"backup_restore_state"_s).contains(u"ERR_NOBACKUP"_s);
    }
    // Gives the text of the first question about a held restore, or an empty string when none was
    // asked. A test with two such questions would see only the first.
    QString HeldQuestion() const
    {
        for (const auto &call : dialogs.Calls()) {
            if (call.title == u"Interrupted Restore"_s)
                return call.prompt;
        }
        return QString();
    }
};

TEST_F(RecoveryHeldRestoreSimTest, StartAfterAKilledWizardEndsTheHeldRestoreAndRestores)
{
    // The wrapper ends the test when a check inside the helper fails; a plain call would run on
    // with a wizard that is not on its start page.
    ASSERT_NO_FATAL_FAILURE(KillMidRestoreAndStartAgain());
    const size_t boxes = dialogs.Calls().size();
    dialogs.Answer(vbYes);
    ASSERT_TRUE(User());
    ASSERT_EQ(Shown(), 13) << BoxesText().toStdString();
    EXPECT_TRUE(HeldQuestion().contains(u"interrupted restore of the backup DAT_000000002"_s))
        << BoxesText().toStdString();
    EXPECT_EQ(dialogs.Calls().size(), boxes + 1) << BoxesText().toStdString();
    // The order counts as much as the commands: the held restore has to be ended before the new
    // one is sent.
    EXPECT_EQ(Restores(), (QStringList{u"backup_restore_cancel"_s,
                                       u"backup_restore \"DATA1\" DATA"_s}));
    EXPECT_EQ(Rows().front(), u"DAT_000000002 /backup/data1 Restored"_s);
}

// The user's No must change nothing: no cancel and no restore is sent, and the wizard stays on its
// start page. It has to remember the held restore, though, and end it when it is canceled itself.
TEST_F(RecoveryHeldRestoreSimTest, ARestoreLeftOnTheServerAtStartEndsWithTheWizardsCancel)
{
    ASSERT_NO_FATAL_FAILURE(KillMidRestoreAndStartAgain());
    dialogs.Answer(platform::win::vbNo);
    ASSERT_TRUE(User());
    EXPECT_EQ(Shown(), 11);
    EXPECT_FALSE(HeldQuestion().isEmpty()) << BoxesText().toStdString();
    EXPECT_TRUE(Restores().isEmpty()) << Restores().join(u'|').toStdString();
    EXPECT_FALSE(ServerHoldsNoRestore());
    // Here Cancel closes the window and does not lead to the canceled page, so its result is not
    // checked. The wait below allows for a form that is already gone as well as one that is only
    // hidden.
    Cancel();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !Form() || !Form()->isVisible(); }, 5000));
    EXPECT_EQ(Restores(), QStringList{u"backup_restore_cancel"_s});
    EXPECT_TRUE(ServerHoldsNoRestore());
}

// The first log is skipped and the next one fails; meanwhile another wizard's restore was
// cut and left on the server. The error page's repeat ends it before the step's own restore.
TEST_F(RecoveryHeldRestoreSimTest, TheErrorPagesRepeatEndsARestoreLeftMeanwhile)
{
    RestoreTheData();
    // Two faults wait for the same command and are used in the order they were set: the first log
    // is answered as skipped, and the restore that follows it fails.
    ASSERT_TRUE(
        Sim().InjectFault(u"command=backup_restore "
                          u"reply=\"OK\\nReturncode\\t-7075\\nLabel\\tLOG_000000003\\n\""_s));
    ASSERT_TRUE(
        Sim().InjectFault(u"command=backup_restore error=\"-903,ERR_SQL:Host file I/O error\""_s));
    ASSERT_TRUE(User());
    ASSERT_EQ(Shown(), 16) << BoxesText().toStdString();
    {
        zemsim::testing::ZemApiClient other(Sim().Address(), u"TWICE"_s, u"dbm,dbm"_s);
        ASSERT_TRUE(other.Run(u"util_connect"_s).startsWith(u"OK"_s));
        // Both earlier faults are used up by now, so this one meets the other client's data
        // restore. The client is gone at the end of the block, as the other wizard would be.
        ASSERT_TRUE(Sim().InjectFault(u"command=backup_restore cut=100"_s));
        EXPECT_FALSE(other.Run(u"backup_restore \"DATA1\" DATA"_s).startsWith(u"OK"_s));
    }
    ASSERT_FALSE(ServerHoldsNoRestore());
    // Cleared so that the first entry checked below is the first command the repeat sends.
    testing::CommandRecorder::Commands().clear();
    dialogs.Answer(vbYes);
    ASSERT_TRUE(User());
    EXPECT_TRUE(HeldQuestion().contains(u"interrupted restore of the backup DAT_000000002"_s))
        << BoxesText().toStdString();
    EXPECT_NE(Shown(), 16) << BoxesText().toStdString();
    // value(0) gives an empty string when nothing was sent, so the check fails with a message and
    // does not read past the end of the list.
    EXPECT_EQ(Restores().value(0), u"backup_restore_cancel"_s)
        << Restores().join(u'|').toStdString();
    // The repeat goes on with the step that failed, LOG2; the log that was skipped before is not
    // sent again.
    EXPECT_TRUE(Restores().value(1).startsWith(u"backup_restore \"LOG2\" LOG"_s))
        << Restores().join(u'|').toStdString();
}

// The server has carried out the first log when its answer is lost, so it holds a restore the
// wizard knows nothing of. The next click must connect again, ask about that restore, end it and
// send the same log once more.
TEST_F(RecoveryHeldRestoreSimTest, ContinueAfterTheConnectionWasLostAtTheFirstLogConnectsAgain)
{
    RestoreTheData();
    ASSERT_TRUE(Sim().InjectFault(u"command=backup_restore drop=after"_s));
    ASSERT_TRUE(User());
    ASSERT_EQ(Shown(), 13) << BoxesText().toStdString();
    ASSERT_FALSE(ServerHoldsNoRestore());
    dialogs.Answer(vbYes);
    ASSERT_TRUE(User());
    EXPECT_TRUE(HeldQuestion().contains(u"interrupted restore of the backup LOG_000000003"_s))
        << BoxesText().toStdString();
    EXPECT_NE(Shown(), 13) << BoxesText().toStdString();
    EXPECT_NE(Shown(), 16) << BoxesText().toStdString();
    // This text would mean that the wizard went on using the connection that was lost.
    EXPECT_FALSE(BoxesText().contains(u"session has ended"_s)) << BoxesText().toStdString();
    const QStringList restores = Restores();
    // The list still holds the commands from before the loss, so the position of the cancel is
    // looked up. With the data, the lost log and the cancel at 0, 1 and 2, the repeated log is
    // expected at 3.
    const qsizetype ended = restores.indexOf(u"backup_restore_cancel"_s);
    ASSERT_GE(ended, 0) << restores.join(u'|').toStdString();
    EXPECT_EQ(restores.value(ended + 1), u"backup_restore \"LOG1\" LOG"_s)
        << restores.join(u'|').toStdString();
}

} // namespace
} // namespace zemrecovery
