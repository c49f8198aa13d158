// The save and restore steps, the progress poller and the restart information on the
// scripted fake server: the commands they send and what they make of the replies.

#include "objects/backup/Backup.h"

#include "objects/backup/BackupResult.h"
#include "objects/backup/BackupState.h"
#include "objects/backup/History.h"
#include "objects/backup/HistoryItem.h"
#include "objects/backup/HistoryTesting_p.h"
#include "objects/backup/Media.h"
#include "objects/backup/Medium.h"
#include "objects/backup/RestartInfo.h"
#include "objects/backup/RestoreItem.h"
#include "objects/backup/modBackupState.h"
#include "objects/configuration/ConfigurationTesting_p.h"
#include "objects/session/Database.h"
#include "objects/session/LastError.h"

#include "platform/win/Win.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace zemobjects {
namespace {

using namespace Qt::StringLiterals;
using testing::Commands;
using testing::FakeInstance;

// Drives the steps against a scripted server: a test sets replies by command prefix, marks the
// command log, runs a step and compares what was sent since the mark.
class BackupActionsTest : public ::testing::Test
{
protected:
    // Release and state are parameters because the restore of a new instance and the restart
    // information send different commands depending on them.
    explicit BackupActionsTest(const std::u16string &release = u"7.6.00.12",
                               ZEMDatabaseStateConstants state = zemDBStateOnline)
        : events(), instance(release, {}, state)
    {
        QObject::connect(instance.database.get(), &Database::BackupState, instance.database.get(),
                         [this](ZEMBackupStateActionConstants action) { events.push_back(action); });
    }
    std::shared_ptr<Backup> Subject() { return instance.database->Backup(); }
    // Adds a medium without a restore item, so a restore of it sends no label query. The location
    // follows from the name: DATA lies at /backup/data.
    std::shared_ptr<Medium> Add(const QString &name, ZEMBackupTypeConstants type = zemBackupTypeComplete)
    {
        const auto medium = Subject()->Media()->Add(name);
        medium->SetLocation(u"/backup/"_s + name.toLower());
        medium->SetBackupType(type);
        return medium;
    }
    // The reply goes to commands that begin with the prefix. A trailing blank matters:
    // "backup_save " leaves out backup_save_replace and backup_save_cancel, while "backup_restore"
    // takes in the whole family.
    void Reply(const std::u16string &prefix, const std::u16string &reply)
    {
        instance.server.fake.SetReplyFor(prefix, reply);
    }
    Commands Sent() const { return instance.Sent(); }
    bool SentAny(const std::u16string &prefix) const
    {
        const Commands sent = instance.Sent();
        return std::any_of(sent.begin(), sent.end(), [&](const std::u16string &command) {
            return command.starts_with(prefix);
        });
    }

    // Before the instance: the database raises its last event while it goes.
    std::vector<ZEMBackupStateActionConstants> events;
    FakeInstance instance;
};

class BackupActions74Test : public BackupActionsTest
{
protected:
    BackupActions74Test() : BackupActionsTest(u"7.4.03.10") {}
};

class BackupActions75Test : public BackupActionsTest
{
protected:
    BackupActions75Test() : BackupActionsTest(u"7.5.00.00") {}
};

// A completed step. The label is needed as well as the code 0, since a restore answer with the
// code alone is not accepted as a restore.
constexpr char16_t Done[]
    = u"OK\nReturncode\t0\nPages Transferred\t100\nPage Count\t100\nLabel\tDAT_000000001\n";
// A full medium: the location in the reply becomes ToReplace of the medium. It carries no label
// and is still a valid answer.
constexpr char16_t Full[] = u"OK\nReturncode\t-8020\nLocation\t/backup/full\n";

TEST_F(BackupActionsTest, ASaveOpensAndReleasesItsUtilitySessionAndStartsTheProgress)
{
    const auto medium = Add(u"DATA"_s);
    Reply(u"backup_save ", Done);
    instance.Mark();
    ASSERT_TRUE(Subject()->Save(medium.get())) << instance.Error();
    // The comparison covers the full list, so an extra command or a missing release fails the
    // test.
    EXPECT_EQ(Sent(), (Commands{u"util_connect", u"backup_save \"DATA\" DATA RECOVERY",
                                u"util_release"}));
    EXPECT_EQ(medium->Result()->TransferredPages(), 100);
    // The fake server answers at once, so the timer never gets to raise a refresh between the two
    // events.
    EXPECT_EQ(events, (std::vector<ZEMBackupStateActionConstants>{zemBSStart, zemBSStop}));
    EXPECT_EQ(modBackupState::TimerId(), 0u);

    // An open utility session is used and stays open.
    ASSERT_TRUE(instance.database->UtilConnect());
    // Marked after the connect, so the list below shows that the step neither opens nor closes a
    // session that was already there.
    instance.Mark();
    ASSERT_TRUE(Subject()->Save(medium.get(), zemSaveForMigration));
    EXPECT_EQ(Sent(), (Commands{u"backup_save \"DATA\" DATA MIGRATION"}));
    EXPECT_TRUE(instance.database->ConnectedUtil());
}

TEST_F(BackupActionsTest, AFullMediumIsReplacedAndTheLastStepReleasesTheSession)
{
    const auto medium = Add(u"DATA"_s);
    Reply(u"backup_save ", Full);
    instance.Mark();
    ASSERT_TRUE(Subject()->Save(medium.get()));
    EXPECT_EQ(Subject()->BackupResult()->ResultType(), zemBackupResultTypeNextVolume);
    EXPECT_EQ(medium->ToReplace(), u"/backup/full"_s);
    // The first step leaves its session open for the replacement; the list below therefore has a
    // release but no second util_connect.
    EXPECT_TRUE(instance.database->ConnectedUtil());
    // The replace command carries both the new name and the new location, each in quotes.
    ASSERT_TRUE(medium->Replace(u"DATA2"_s, u"/backup/data2"_s));
    Reply(u"backup_save_replace", Done);
    instance.Mark();
    ASSERT_TRUE(Subject()->SaveReplace(medium.get()));
    EXPECT_EQ(Sent(), (Commands{u"backup_save_replace \"DATA2\" \"/backup/data2\"", u"util_release"}));
    EXPECT_FALSE(instance.database->ConnectedUtil());
}

TEST_F(BackupActionsTest, AFailedStepKeepsTheSessionUntilTheCancel)
{
    const auto medium = Add(u"DATA"_s);
    // The reply holds two errors. The result takes the code of the inner SQL error, -903, and not
    // the general -24988.
    Reply(u"backup_save ", u"ERR\n-24988,ERR_SQL:SQL error\n-903,Host file I/O error\n");
    EXPECT_FALSE(Subject()->Save(medium.get()));
    EXPECT_EQ(Subject()->BackupResult()->ReturnCode(), -903);
    EXPECT_EQ(instance.database->LastError()->SQLNumber(), -903);
    EXPECT_TRUE(instance.database->ConnectedUtil());
    Reply(u"backup_save_cancel", Done);
    instance.Mark();
    ASSERT_TRUE(Subject()->SaveCancel());
    const Commands sent = Sent();
    // Only the first two commands are fixed. What follows belongs to reading the state again, so
    // its length is left open.
    ASSERT_GE(sent.size(), 3u);
    EXPECT_EQ(sent[0], u"backup_save_cancel");
    EXPECT_EQ(sent[1], u"util_release");
    EXPECT_TRUE(SentAny(u"db_state")); // the state is read again
}

TEST_F(BackupActionsTest, RestoreCommandsCarryIdsFileNumbersAndUntilDates)
{
    const QDateTime until(QDate(2024, 1, 31), QTime(13, 45, 0));
    struct Case
    {
        const char *name;
        // A function and not a ready medium, so each medium is added in the turn that restores it.
        std::function<std::shared_ptr<Medium>()> medium;
        bool untilDate;
        std::u16string command;
    };
    // Of three parallel members the second has no id and drops out of the list, giving "a,c". File
    // number 12 is padded to 012. The until date is passed in two rows but reaches the command
    // only for the log save.
    const Case cases[] = {
        {"parallel ids", [&] {
             const auto medium = Add(u"PAR"_s);
             for (qint32 member = 0; member < 3; ++member)
                 medium->SetSubName(QStringLiteral("M%1").arg(member + 1), member);
             medium->SetExtID(u"a"_s, 0);
             medium->SetExtID(u"c"_s, 2);
             return medium;
         }, false, u"backup_restore \"PAR\" DATA EBID \"a,c\""},
        {"file number", [&] {
             const auto medium = Add(u"FILE12"_s);
             medium->SetFileNumber(12);
             return medium;
         }, false, u"backup_restore \"FILE12\" DATA 012"},
        {"log until", [&] { return Add(u"LOGS"_s, zemBackupTypeLog); }, true,
         u"backup_restore \"LOGS\" LOG UNTIL 20240131 134500"},
        {"data never until", [&] { return Add(u"DATA"_s); }, true, u"backup_restore \"DATA\" DATA"},
    };
    Reply(u"backup_restore", Done);
    for (const Case &entry : cases) {
        SCOPED_TRACE(entry.name);
        const auto medium = entry.medium();
        instance.Mark();
        ASSERT_TRUE(Subject()->Restore(medium.get(), false, entry.untilDate, until));
        EXPECT_EQ(Sent(), (Commands{u"util_connect", entry.command, u"util_release"}));
    }
}

TEST_F(BackupActionsTest, ASkippedSaveCountsAsRestoredAndReleasesNothing)
{
    const auto medium = Add(u"DATA"_s);
    // The server reports the skipped save as an error, -7075, and the step still returns true.
    Reply(u"backup_restore", u"ERR\n-24988,ERR_SQL:SQL error\n-7075,skipped\n");
    instance.Mark();
    EXPECT_TRUE(Subject()->Restore(medium.get()));
    EXPECT_EQ(Subject()->BackupResult()->ResultType(), zemBackupResultTypeSkipped);
    EXPECT_FALSE(SentAny(u"util_release"));
    EXPECT_TRUE(instance.database->ConnectedUtil());
}

TEST_F(BackupActions74Test, CreatingTheInstanceBelow75InitialisesTheConfigurationFirst)
{
    const auto medium = Add(u"DATA"_s);
    Reply(u"backup_restore", Done);
    instance.Mark();
    // The second argument asks for a new instance; this release prepares it with a separate
    // command ahead of the normal restore.
    ASSERT_TRUE(Subject()->Restore(medium.get(), true));
    // Before 7.4.04 the configuration is initialised in the open utility session.
    EXPECT_EQ(Sent(), (Commands{u"util_connect", u"util_execute INIT CONFIG",
                                u"backup_restore \"DATA\" DATA", u"util_release"}));
}

TEST_F(BackupActions75Test, CreatingTheInstanceFrom75ActivatesItByRecovery)
{
    const auto medium = Add(u"DATA"_s);
    Reply(u"db_activate", Done);
    instance.Mark();
    ASSERT_TRUE(Subject()->Restore(medium.get(), true));
    // One command both activates the instance and restores the save, so neither backup_restore nor
    // the configuration step may appear.
    EXPECT_EQ(Sent(), (Commands{u"util_connect", u"db_activate RECOVER \"DATA\" DATA",
                                u"util_release"}));
    EXPECT_FALSE(SentAny(u"util_execute"));
}

TEST_F(BackupActionsTest, ACancelledCheckReleasesTheServiceSessionItOpened)
{
    const auto medium = Add(u"DATA"_s);
    Reply(u"backup_restore_check", Full);
    instance.Mark();
    // The last argument makes this a check, which runs in a service session. The full medium
    // leaves it waiting for its next command, so the session stays open after the step.
    ASSERT_TRUE(Subject()->Restore(medium.get(), false, false, QDateTime(), true));
    EXPECT_TRUE(instance.database->ConnectedService());
    Reply(u"backup_restore_cancel", Done);
    ASSERT_TRUE(Subject()->RestoreCancel());
    EXPECT_TRUE(SentAny(u"service_release"));
    EXPECT_FALSE(instance.database->ConnectedService());
}

// Adds media that belong to a planned restore step. For these the label on the medium is read and
// compared with the history entry before the restore is sent.
class LabelCheckTest : public BackupActionsTest
{
protected:
    // A medium planned from a complete save of the history with the label.
    std::shared_ptr<Medium> Planned(const std::u16string &label, const QString &name = u"DATA"_s)
    {
        testing::Row row;
        row.label = label;
        const QString line = QString::fromStdU16String(testing::HistoryLine(row));
        // The history derives its column layout from a line, and the item needs that layout to
        // find the label in its own line.
        history.StartLayout(line);
        entry = std::make_shared<HistoryItem>();
        entry->SetLine(line);
        entry->SetLayout(history.Layout());
        step = std::make_shared<RestoreItem>();
        step->SetHistoryItem(entry);
        const auto medium = Add(name);
        // This link is what turns the label check on; without it the medium is restored as it
        // stands.
        medium->SetRestoreItem(step);
        return medium;
    }

    // Held by the fixture so that the history, its entry and the step live through the whole test.
    // A second call of Planned replaces the entry and the step.
    History history;
    std::shared_ptr<HistoryItem> entry;
    std::shared_ptr<RestoreItem> step;
};

TEST_F(LabelCheckTest, AnotherLabelOnTheMediumStopsTheRestoreBeforeAnyCommand)
{
    const auto medium = Planned(u"DAT_000000001");
    Reply(u"backup_label", u"OK\nLabel\tDAT_000000002\n");
    instance.Mark();
    EXPECT_FALSE(Subject()->Restore(medium.get()));
    EXPECT_EQ(instance.database->LastError()->Number(), -24999);
    EXPECT_EQ(instance.database->LastError()->Text(),
              u"Incorrect label. The current medium has the label DAT_000000002. A medium "
              u"with the label DAT_000000001 was expected."_s);
    // The label query itself may be sent, but the restore must not have begun.
    EXPECT_FALSE(SentAny(u"backup_restore"));
}

TEST_F(LabelCheckTest, LetterCaseAndBlanksOfTheLabelDoNotCount)
{
    Reply(u"backup_restore", Done);
    // Leading and trailing blanks and lower case around the same label, which must still count as
    // equal.
    Reply(u"backup_label", u"OK\nLabel\t  dat_000000001 \n");
    const auto medium = Planned(u"DAT_000000001");
    EXPECT_TRUE(Subject()->Restore(medium.get())) << instance.Error();
    EXPECT_TRUE(SentAny(u"backup_restore \"DATA\""));
}

TEST_F(LabelCheckTest, AnUnreadableOrEmptyLabelStopsTheRestoreAndSaysWhy)
{
    // The restore would succeed if it were sent, so the label check alone is what can stop it
    // here.
    Reply(u"backup_restore", Done);
    Reply(u"backup_label \"OTHER\"", u"ERR\n-24988,ERR_SQL:SQL error\n-903,I/O error\n");
    Reply(u"backup_label \"EMPTY\"", u"OK\nReturncode\t0\n");
    const struct
    {
        QString medium;
        qint32 number;
    } cases[] = {{u"OTHER"_s, -24988}, {u"EMPTY"_s, -24100}};
    for (const auto &[name, number] : cases) {
        SCOPED_TRACE(name.toStdString());
        const auto medium = Planned(u"DAT_000000001", name);
        instance.Mark();
        EXPECT_FALSE(Subject()->Restore(medium.get()));
        EXPECT_EQ(instance.database->LastError()->Number(), number);
        // Only the common beginning is compared, because the text goes on with a cause that
        // differs between the two cases.
        EXPECT_TRUE(instance.database->LastError()->Text().startsWith(
            u"The label of the medium could not be read, so it is not known whether the medium "
            u"holds the backup DAT_000000001. The restore was not started."_s))
            << instance.Error();
        EXPECT_FALSE(SentAny(u"backup_restore"));
        EXPECT_EQ(Subject()->BackupResult()->ResultType(), zemBackupResultTypeError);
    }
}

TEST_F(BackupActionsTest, AnAnswerWithoutARestoreResultIsNoRestore)
{
    const auto medium = Add(u"DATA"_s);
    // Each answer is paired with the end of the error text. The text leaves out a plain OK line,
    // turns tabs into blanks and joins lines with a bar, so "MAYBE", "some text" shows as "MAYBE |
    // some text". The return code must be a whole number in range: "many", 0.4, a code with a
    // carriage return in it and one of twenty digits are refused, as is a code 0 without a label.
    const struct
    {
        const char16_t *reply;
        QString shown;
    } cases[] = {
        {u"OK", u"it holds no reply block."_s},
        {u"OK\n\n", u"it holds no reply block."_s},
        {u"MAYBE\nsome text\n", u"\"MAYBE | some text\"."_s},
        // A status line neither OK nor ERR in front of a block that would report a restore.
        {u"MAYBE\nReturncode\t0\nLabel\tDAT_000000001\n",
         u"\"MAYBE | Returncode 0 | Label DAT_000000001\"."_s},
        {u"\tOK\nReturncode\t0\nLabel\tDAT_000000001\n",
         u"\"OK | Returncode 0 | Label DAT_000000001\"."_s},
        {u"OK\nReturncode\t0\n", u"\"Returncode 0\"."_s},
        {u"OK\nReturncode\tmany\nLabel\tDAT_000000001\n",
         u"\"Returncode many | Label DAT_000000001\"."_s},
        {u"OK\nReturncode\t0.4\nLabel\tDAT_000000001\n",
         u"\"Returncode 0.4 | Label DAT_000000001\"."_s},
        {u"OK\nReturncode\t\r80\nLabel\tDAT_000000001\n",
         u"\"Returncode \r80 | Label DAT_000000001\"."_s},
        {u"OK\nReturncode\t-80222222222222222220\nLabel\tDAT_000000001\n",
         u"\"Returncode -80222222222222222220 | Label DAT_000000001\"."_s},
    };
    for (const auto &[reply, shown] : cases) {
        SCOPED_TRACE(QString::fromUtf16(reply).toStdString());
        // The same answer is given to all three restore steps, since each has to refuse it and
        // name its own command in the error.
        for (const char16_t *command :
             {u"backup_restore ", u"backup_restore_replace", u"backup_restore_ignore"})
            instance.server.fake.SetReplyFor(command, reply, 0, 1);
        EXPECT_FALSE(Subject()->Restore(medium.get()));
        EXPECT_EQ(instance.database->LastError()->Text().toStdString(),
                  QString(u"The server's answer to backup_restore reports no restore: "_s + shown)
                      .toStdString());
        // A refused answer must not leave behind a result that looks like a finished restore.
        EXPECT_EQ(Subject()->BackupResult()->ResultType(), zemBackupResultTypeError);
        EXPECT_FALSE(Subject()->RestoreReplace(medium.get()));
        EXPECT_TRUE(instance.database->LastError()->Text().startsWith(
            u"The server's answer to backup_restore_replace reports no restore"_s));
        EXPECT_FALSE(Subject()->RestoreIgnore(medium.get()));
        EXPECT_EQ(Subject()->BackupResult()->ResultType(), zemBackupResultTypeError);
    }
    // A skipped log and a full medium carry no label and are answers all the same.
    instance.server.fake.SetReplyFor(u"backup_restore ", u"OK\nReturncode\t-7075\n", 0, 1);
    EXPECT_TRUE(Subject()->Restore(medium.get()));
    EXPECT_EQ(Subject()->BackupResult()->ResultType(), zemBackupResultTypeSkipped);
}

// The period is a twelfth of the running time, held between 1000 and 300000 ms. 7000 / 12 is about
// 583 and is raised to 1000, 60000 / 12 gives 5000, and 7200000 / 12 would be 600000 and is cut to
// 300000.
TEST(BackupStateTest, ThePeriodGrowsWithTheRunningTime)
{
    const std::pair<qint32, qint32> cases[] = {
        {0, 1000}, {7000, 1000}, {12000, 1000}, {24000, 2000}, {60000, 5000},
        {600000, 50000}, {3600000, 300000}, {7200000, 300000}};
    for (const auto &[elapsed, period] : cases) {
        SCOPED_TRACE(elapsed);
        EXPECT_EQ(BackupState::NextInterval(elapsed), period);
    }
    EXPECT_EQ(BackupState::ElapsedTicks(100, 1100), 1000);
    // The tick count passed the top of the signed range, so the difference is negative; it counts
    // as 0, and the next line shows that this leads to the shortest period.
    EXPECT_EQ(BackupState::ElapsedTicks(2147483000, -2147483000), 0); // wrapped
    EXPECT_EQ(BackupState::NextInterval(BackupState::ElapsedTicks(2147483000, -2147483000)), 1000);
}

TEST_F(BackupActionsTest, AStartAndAStopRaiseOnlyTheirEventsAndAFailedStartOnlyTheStop)
{
    const auto poller = Subject()->BackupState();
    ASSERT_TRUE(poller->StateStart(zemBackupStateRestore));
    // A timer id other than 0 means that polling is armed; the stop has to bring it back to 0.
    EXPECT_NE(modBackupState::TimerId(), 0u);
    poller->StateStop();
    EXPECT_EQ(modBackupState::TimerId(), 0u);
    EXPECT_EQ(events, (std::vector<ZEMBackupStateActionConstants>{zemBSStart, zemBSStop}));

    events.clear();
    // The start needs a connection of its own, so refusing it makes the start fail.
    instance.server.fake.FailConnect(-1, u"refused");
    EXPECT_FALSE(poller->StateStart());
    poller->StateStop();
    // A listener has to cope with a stop that no start came before.
    EXPECT_EQ(events, (std::vector<ZEMBackupStateActionConstants>{zemBSStop}));
}

TEST_F(BackupActionsTest, AQueryStoresTheProgressAndAFailedOneOnlyReArmsTheTimer)
{
    const auto poller = Subject()->BackupState();
    ASSERT_TRUE(poller->StateStart(zemBackupStateCheck));
    instance.Mark();
    instance.server.fake.QueueReply(u"OK\nPages Transferred\t30\nPages Left\t70\n");
    // An odd value, so the 1000 expected after the query can only come from the query setting the
    // period anew.
    poller->SetInterval(5);
    ASSERT_TRUE(poller->Execute());
    EXPECT_EQ(Sent(), (Commands{u"backup_restore_state_check"}));
    // 30 pages transferred and 70 left make 30 of 100.
    EXPECT_EQ(poller->Percent(), 30);
    EXPECT_EQ(poller->Interval(), 1000);
    instance.server.fake.QueueReply(u"ERR\n-24962,ERR_NOBACKUP:none\n");
    // A marker value: a failed progress query must leave the error of the running step alone.
    instance.database->LastError()->SetNumber(7);
    EXPECT_FALSE(poller->Execute());
    EXPECT_EQ(poller->Percent(), 30);
    EXPECT_EQ(instance.database->LastError()->Number(), 7);
    // One failed query does not end the polling; the timer is armed again for the next try.
    EXPECT_NE(modBackupState::TimerId(), 0u);
    instance.server.fake.QueueReply(u"OK\nPages Transferred\tmany\n\tbroken\n");
    EXPECT_TRUE(poller->Execute()); // a malformed block reads as no figures
    EXPECT_EQ(poller->TransferredPages(), 0);
    poller->StateStop();
    // Three queries but two refreshes, as the failed one raises no event.
    EXPECT_EQ(events, (std::vector<ZEMBackupStateActionConstants>{zemBSStart, zemBSRefresh,
                                                                   zemBSRefresh, zemBSStop}));
}

TEST_F(BackupActionsTest, EachQueryComputesThePeriodFromTheTicksSinceTheStart)
{
    // Read as a signed 32-bit number the start is -7296, so the count passes zero 7296 ms into the
    // run, between the first and the second case.
    uint32_t now = 4294960000u; // the count wraps to negative values during the run
    platform::win::SetTickSource([&now] { return now; });
    const auto poller = Subject()->BackupState();
    ASSERT_TRUE(poller->StateStart());
    const std::pair<uint32_t, qint32> cases[] = {
        {7000, 1000}, {60000, 5000}, {600000, 50000}, {7200000, 300000}};
    for (const auto &[elapsed, period] : cases) {
        SCOPED_TRACE(elapsed);
        // The unsigned sum wraps: with 60000 it gives 52704, and 52704 less -7296 is 60000 again,
        // hence the period 5000.
        now = 4294960000u + elapsed;
        instance.server.fake.QueueReply(u"OK\nPages Transferred\t1\n");
        EXPECT_TRUE(poller->Execute());
        EXPECT_EQ(poller->Interval(), period);
    }
    poller->StateStop();
    // The tick source refers to the local variable now, so it has to be removed before that goes
    // out of scope.
    platform::win::SetTickSource(nullptr);
}

TEST_F(BackupActions74Test, RestartInformationReadsItsLinesInAUtilitySession)
{
    Reply(u"db_restartinfo", u"OK\nFirst LOG Page\tnone\nUsed LOG Page\t99\nRestartable\t0\n");
    instance.Mark();
    const auto info = instance.database->RestartInfo();
    ASSERT_TRUE(info->Refresh()) << instance.Error();
    EXPECT_EQ(Sent(), (Commands{u"util_connect", u"db_restartinfo", u"util_release"}));
    // The word none in place of a page number reads as NoFirstLogPage, and with it InitConfig is
    // true.
    EXPECT_EQ(info->FirstLogPage(), RestartInfo::NoFirstLogPage);
    EXPECT_TRUE(info->InitConfig());
    EXPECT_FALSE(info->Restartable());
    EXPECT_EQ(info->UsedLogPage(), 99);
}

TEST_F(BackupActionsTest, ThePreparationOfARecoveryReadsOrClearsTheRestartInformation)
{
    Reply(u"db_restartinfo", u"OK\nFirst LOG Page\t100\nUsed LOG Page\t100\n");
    const auto info = instance.database->RestartInfo();
    instance.Mark();
    ASSERT_TRUE(Subject()->InitForRestoreInit(true)) << instance.Error();
    EXPECT_TRUE(SentAny(u"backup_media_getall"));
    EXPECT_TRUE(SentAny(u"db_restartinfo"));
    EXPECT_EQ(info->FirstLogPage(), 100);
    // First and last used page are both 100, so one page is in use and the log is not empty.
    EXPECT_FALSE(info->LogEmpty());
    instance.Mark();
    EXPECT_TRUE(Subject()->InitForRestoreInit(false));
    EXPECT_FALSE(SentAny(u"db_restartinfo"));
    // Without the request the figures read above are cleared and not kept, so a new recovery does
    // not plan with old log pages.
    EXPECT_EQ(info->FirstLogPage(), RestartInfo::NoFirstLogPage);
    EXPECT_TRUE(info->Restartable());
}

} // namespace
} // namespace zemobjects
