// Saves, restores, progress, restart information and the automatic log switch end to end:
// through the real client library against zemsim.

#include "objects/backup/AutoLog.h"
#include "objects/backup/Backup.h"
#include "objects/backup/BackupResult.h"
#include "objects/backup/BackupState.h"
#include "objects/backup/History.h"
#include "objects/backup/HistoryItem.h"
#include "objects/backup/HistoryItems.h"
#include "objects/backup/Media.h"
#include "objects/backup/Medium.h"
#include "objects/backup/RestartInfo.h"
#include "objects/backup/RestoreItem.h"
#include "objects/backup/RestoreItems.h"
#include "objects/backup/RestoreManager2.h"
#include "objects/configuration/ConfigurationSimTesting_p.h"
#include "objects/session/Database.h"
#include "objects/session/LastError.h"

#include <gtest/gtest.h>

#include <vector>

namespace zemobjects {
namespace {

using namespace Qt::StringLiterals;
using testing::Error;

// Runs each test against a simulator process started from the profile in Options. Databases come
// from Open, which records their progress events in one list that the tests count.
class BackupActionsSimTest : public testing::SimDatabasesTest
{
protected:
    // Progress every 100 ms, so the simulated saves can be short.
    BackupActionsSimTest() { BackupState::SetShortestInterval(100); }
    // The shortest interval is static state of BackupState, so the 100 ms are taken back for
    // whatever runs later in the same process.
    ~BackupActionsSimTest() override { BackupState::SetShortestInterval(0); }

    // DB1 serves the saves, RDB a restore chain of three saves, TWICE a medium whose first save
    // was overwritten, and OLD the behaviour of an earlier release.
    zemsim::testing::ProcessOptions Options() const override
    {
        zemsim::testing::ProcessOptions options;
        // The sizes are chosen to fit together: a save of DB1 has 4000 pages and DATA1 takes 2000,
        // so it needs a second medium, while DATA2 has no size and takes a save alone. In RDB the
        // log save covers pages 101 to 200 and so includes page 150, where the incremental save
        // stands.
        options.profileXml = uR"(<zemsim>
  <server name="localhost" release="7.6.00.12">
    <instance name="DB1" state="ONLINE" backupPages="4000" backupMs="800"
              restartFirstLogPage="100" restartUsedLogPage="99" restartable="0">
      <operator name="dbm" password="dbm"/>
      <medium name="DATA1" location="/backup/data1" size="2000"/>
      <medium name="DATA2" location="/backup/data2"/>
      <medium name="LOGS" location="/backup/logs" type="AUTO"/>
    </instance>
    <instance name="RDB" state="ADMIN" backupMs="400">
      <operator name="dbm" password="dbm"/>
      <medium name="DATA" location="/backup/data">
        <label file="1" label="DAT_000000001" pages="2000"/>
      </medium>
      <medium name="INC" location="/backup/inc">
        <label file="1" label="PAG_000000002" pages="500"/>
      </medium>
      <medium name="LOGS" location="/backup/logs" type="AUTO">
        <label file="1" label="LOG_000000003" pages="300"/>
      </medium>
      <history date="20240201120000">
        <entry key="7F0000000001" label="DAT_000000001" action="SAVE WARM" stamp1="2024-01-30 10:00:00" page="100" medium="DATA">
          <medium name="DATA" location="/backup/data"/>
        </entry>
        <entry key="7F0000000002" label="PAG_000000002" action="SAVE WARM" stamp1="2024-01-30 11:00:00" page="150" medium="INC">
          <medium name="INC" location="/backup/inc"/>
        </entry>
        <entry key="7F0000000003" label="LOG_000000003" action="SAVE WARM" stamp1="2024-01-30 12:00:00" page="101" topage="200" medium="LOGS">
          <medium name="LOGS" location="/backup/logs"/>
        </entry>
      </history>
    </instance>
    <instance name="TWICE" state="ADMIN" backupMs="200">
      <operator name="dbm" password="dbm"/>
      <medium name="DATA" location="/backup/data">
        <label file="1" label="DAT_000000002" pages="2000"/>
      </medium>
      <history date="20240201120000">
        <entry key="7F0000000001" label="DAT_000000001" action="SAVE COLD" stamp1="2024-01-30 10:00:00" page="100" medium="DATA">
          <medium name="DATA" location="/backup/data"/>
        </entry>
        <entry key="7F0000000002" label="DAT_000000002" action="SAVE COLD" stamp1="2024-01-31 10:00:00" page="200" medium="DATA">
          <medium name="DATA" location="/backup/data"/>
        </entry>
      </history>
    </instance>
    <instance name="OLD" release="7.3.00.20" state="ONLINE" restartIOError="YES">
      <operator name="dbm" password="dbm"/>
    </instance>
  </server>
</zemsim>)"_s.toUtf8();
        return options;
    }
    // Opens an instance of the profile and starts recording its events. Several databases opened
    // in one test share the list.
    std::shared_ptr<Database> Open(const QString &instance = u"DB1"_s)
    {
        auto database = Opened(NewDatabase(instance, u"dbm,dbm"_s), true);
        // The database is also the context object of the connection, which therefore ends with it.
        QObject::connect(database.get(), &Database::BackupState, database.get(),
                         [this](ZEMBackupStateActionConstants action) { events.push_back(action); });
        return database;
    }
    // Reads the media list from the server before looking the name up. A failed read is reported
    // with EXPECT, since ASSERT cannot return from a function with a result; callers test the
    // pointer themselves.
    std::shared_ptr<Medium> MediumOf(const std::shared_ptr<Database> &database, const QString &name)
    {
        const auto media = database->Backup()->Media();
        EXPECT_TRUE(media->OpenMedia(true)) << Error(database);
        return media->ItemByName(name);
    }
    // Counts from the start of the test, so a check of a single step has to compare with the count
    // before it.
    int Count(ZEMBackupStateActionConstants action) const
    {
        return int(std::count(events.begin(), events.end(), action));
    }

    std::vector<ZEMBackupStateActionConstants> events;
};

TEST_F(BackupActionsSimTest, AHistoryStepRestoresOnlyWhenTheMediumHoldsItsBackup)
{
    // The second save overwrote the first on the one medium.
    const auto database = Open(u"TWICE"_s);
    const auto backup = database->Backup();
    ASSERT_TRUE(backup->InitForRestore()) << Error(database);
    const auto planner = backup->RestoreManager();
    const auto entries = planner->RestoreHistory()->HistoryItems();
    ASSERT_EQ(entries->Count(), 2);
    // Item positions start at 1. The refused save goes first, so the second round also shows that
    // a refusal does not block the next restore.
    for (const auto &[position, restored] : {std::pair{1, false}, std::pair{2, true}}) {
        SCOPED_TRACE(position);
        planner->PrepareForRestoreSelectedSave(entries->Item(position), false, false,
                                               QDateTime());
        qint32 count = 0;
        // The step to restore is read from the planner only after this call succeeded.
        ASSERT_TRUE(planner->SetStartToRestore(count));
        const auto medium = planner->ActRestoreItem()->Medium();
        ASSERT_TRUE(medium);
        EXPECT_EQ(backup->Restore(medium.get()), restored) << Error(database);
        if (!restored) {
            // Both history entries name the medium DATA, but its label is DAT_000000002, so the
            // first entry fails the label comparison.
            EXPECT_EQ(database->LastError()->Number(), -24999);
            EXPECT_EQ(database->LastError()->Text(),
                      u"Incorrect label. The current medium has the label DAT_000000002. A "
                      u"medium with the label DAT_000000001 was expected."_s);
            // The refusal also shows in the result object, where a caller that looks at the result
            // alone would find it.
            EXPECT_EQ(backup->BackupResult()->ResultType(), zemBackupResultTypeError);
        } else {
            EXPECT_EQ(backup->BackupResult()->Label(), u"DAT_000000002"_s);
        }
    }
}

TEST_F(BackupActionsSimTest, ASaveThatFillsTwoMediaGoesOnOnTheReplacementWithProgress)
{
    const auto database = Open();
    const auto backup = database->Backup();
    const auto medium = MediumOf(database, u"DATA1"_s);
    ASSERT_TRUE(medium);
    std::vector<qint16> percents;
    // A second listener beside the one in Open; it samples the percentage at the moment each
    // refresh is announced.
    QObject::connect(database.get(), &Database::BackupState, database.get(),
                     [&](ZEMBackupStateActionConstants action) {
                         if (action == zemBSRefresh)
                             percents.push_back(backup->BackupState()->Percent());
                     });
    // True does not mean finished: a full medium counts as a successful step, and the result type
    // tells the two apart.
    ASSERT_TRUE(backup->Save(medium.get())) << Error(database);
    EXPECT_EQ(backup->BackupResult()->ResultType(), zemBackupResultTypeNextVolume);
    EXPECT_EQ(medium->ToReplace(), u"/backup/data1"_s);
    // The replacement step has to continue in the session that holds the unfinished save, so it
    // must still be open.
    EXPECT_TRUE(database->ConnectedUtil());
    // The number of refreshes depends on timing, so only a lower bound is tested.
    EXPECT_GE(Count(zemBSRefresh), 1);
    ASSERT_TRUE(medium->Replace(u"DATA2"_s, u"/backup/data2"_s));
    ASSERT_TRUE(backup->SaveReplace(medium.get())) << Error(database);
    EXPECT_EQ(backup->BackupResult()->ResultType(), zemBackupResultTypeOK);
    // 4000 pages on media of which the first takes 2000 end on the second volume.
    EXPECT_EQ(backup->BackupResult()->Volumes(), 2);
    EXPECT_FALSE(database->ConnectedUtil());
    // Each step runs the poller anew, so one save over two media raises two starts and two stops.
    EXPECT_EQ(Count(zemBSStart), 2);
    EXPECT_EQ(Count(zemBSStop), 2);
    ASSERT_FALSE(percents.empty());
    EXPECT_GT(percents.back(), 0);
    // The percentage must not fall back when the save moves on to the second medium.
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));

    const auto history = database->Backup()->History();
    ASSERT_TRUE(history->Refresh(zemHFView, true)) << Error(database);
    // The profile gives DB1 no history, and the two steps together are one save, hence exactly one
    // entry.
    ASSERT_EQ(history->HistoryItems()->Count(), 1);
    const auto last = history->HistoryItems()->Item(1);
    EXPECT_TRUE(last->Label().startsWith(u"DAT_"_s)) << last->Label().toStdString();
}

TEST_F(BackupActionsSimTest, ASaveCancelledHalfwayEndsWithTheCancelStep)
{
    const auto database = Open();
    const auto backup = database->Backup();
    const auto medium = MediumOf(database, u"DATA2"_s);
    ASSERT_TRUE(medium);
    // Cancels from inside the progress event, while Save has not yet returned.
    QObject::connect(database.get(), &Database::BackupState, database.get(),
                     [&](ZEMBackupStateActionConstants action) {
                         if (action == zemBSRefresh)
                             database->Cancel();
                     });
    EXPECT_FALSE(backup->Save(medium.get()));
    EXPECT_TRUE(database->LastError()->Canceled()) << Error(database);
    // A cancelled step counts as failed: it leaves the session open because SaveCancel has to be
    // sent in it.
    EXPECT_TRUE(database->ConnectedUtil());
    // The first refresh cancels, and no further one may follow.
    EXPECT_EQ(Count(zemBSRefresh), 1);
    ASSERT_TRUE(backup->SaveCancel()) << Error(database);
    EXPECT_FALSE(database->ConnectedUtil());
    // The server has no save left to cancel.
    EXPECT_FALSE(backup->SaveCancel());
}

TEST_F(BackupActionsSimTest, APlannedRestoreOfCompleteIncrementalAndLogSavesShowsProgress)
{
    const auto database = Open(u"RDB"_s);
    const auto backup = database->Backup();
    ASSERT_TRUE(backup->InitForRestore()) << Error(database);
    database->RestartInfo()->SetLogPages(1000, 0);
    const auto planner = backup->RestoreManager();
    // The plan starts from the complete save; the incremental and log steps are added by the
    // planner.
    const auto complete = planner->RestoreHistory()->ItemBySysKeyAndLabel(
        u"7F0000000001"_s, u"DAT_000000001"_s);
    ASSERT_TRUE(complete);
    planner->PrepareForRestoreSelectedSave(complete);
    QStringList restored;
    for (const auto &step : *planner->RestoreItems()) {
        // The plan can hold steps that are not chosen for the restore; these are passed over.
        if (!step->Selected())
            continue;
        const auto medium = step->Medium();
        ASSERT_TRUE(medium);
        // The event list runs on over all steps, so the count before this one is kept for the
        // comparison below.
        const int refreshes = Count(zemBSRefresh);
        ASSERT_TRUE(backup->Restore(medium.get())) << Error(database);
        if (medium->BackupType(0) == zemBackupTypeLog) {
            // The log recovery asks for the next log; there is none, and it ends.
            EXPECT_EQ(backup->BackupResult()->ResultType(), zemBackupResultTypeNextVolume);
            ASSERT_TRUE(backup->RestoreIgnore(medium.get())) << Error(database);
        }
        EXPECT_EQ(backup->BackupResult()->ResultType(), zemBackupResultTypeOK);
        EXPECT_GT(Count(zemBSRefresh), refreshes);
        EXPECT_GT(backup->BackupState()->TransferredPages(), 0);
        restored.append(backup->BackupResult()->Label());
    }
    // The order matters: the complete save comes first, then the pages changed since, then the
    // log.
    EXPECT_EQ(restored, (QStringList{u"DAT_000000001"_s, u"PAG_000000002"_s, u"LOG_000000003"_s}));
    EXPECT_FALSE(database->ConnectedUtil());
}

TEST_F(BackupActionsSimTest, ABrokenProgressSessionEndsThePollingAndTheSaveGoesOn)
{
    const auto database = Open();
    const auto backup = database->Backup();
    const auto medium = MediumOf(database, u"DATA2"_s);
    ASSERT_TRUE(medium);
    // Drops the connection at the progress query only. The save itself runs in another session and
    // must not notice.
    ASSERT_TRUE(Sim().InjectFault(u"command=backup_save_state drop"_s));
    ASSERT_TRUE(backup->Save(medium.get())) << Error(database);
    EXPECT_EQ(backup->BackupResult()->ResultType(), zemBackupResultTypeOK);
    EXPECT_EQ(Count(zemBSRefresh), 0);
    // The stop is raised once even though the polling had already ended by itself.
    EXPECT_EQ(Count(zemBSStop), 1);
}

TEST_F(BackupActionsSimTest, TheConfigurationIsRestoredInAServiceSessionOfItsOwn)
{
    const auto database = Open(u"RDB"_s);
    ASSERT_TRUE(database->Backup()->RestoreConfig(u"DATA"_s)) << Error(database);
    // The service session must be gone after the success here and after the failure below alike.
    EXPECT_FALSE(database->ConnectedService());
    EXPECT_FALSE(database->Backup()->RestoreConfig(u"NONE"_s));
    EXPECT_EQ(database->LastError()->Number(), -24985) << Error(database);
    EXPECT_FALSE(database->ConnectedService());
}

// Sends raw commands past the Backup object, so the refusals come from the server side and not
// from checks in the steps.
TEST_F(BackupActionsSimTest, CommandsOutsideTheirSessionStateOrFormAreRefused)
{
    const auto online = Open();
    const auto admin = Open(u"RDB"_s);
    const auto old = Open(u"OLD"_s);
    struct Case
    {
        std::shared_ptr<Database> database;
        bool util;
        QString command;
    };
    // Each row is close to a valid command: a medium name without quotes, a save without its
    // purpose, an UNTIL on a DATA restore, a file number of one digit where the steps send three,
    // a check in a utility session, a replace or cancel with nothing waiting. Others are sent
    // without the utility session, in the wrong instance state or to the wrong release.
    const Case cases[] = {
        {online, false, u"backup_save \"DATA2\" DATA RECOVERY"_s},
        {online, true, u"backup_save DATA2 DATA RECOVERY"_s},
        {online, true, u"backup_save \"DATA2\" DATA"_s},
        {online, true, u"backup_save \"NONE\" DATA RECOVERY"_s},
        {online, true, u"backup_restore \"DATA1\" DATA"_s},
        {admin, true, u"backup_restore \"DATA\" DATA UNTIL 20240131 134500"_s},
        {admin, true, u"backup_restore \"DATA\" DATA 1"_s},
        {admin, false, u"backup_restore \"DATA\" DATA"_s},
        {admin, true, u"backup_restore_check \"DATA\" DATA"_s},
        {admin, true, u"backup_save_replace \"DATA\" \"/x\""_s},
        {admin, true, u"backup_save_cancel"_s},
        {admin, false, u"backup_save_state"_s},
        {online, true, u"backup_restart_info"_s},
        {old, true, u"db_restartinfo"_s},
        {online, false, u"db_restartinfo"_s},
        {online, true, u"autosave_on LOGS"_s},
        {online, false, u"autosave_off"_s},
    };
    for (const Case &entry : cases) {
        SCOPED_TRACE(entry.command.toStdString());
        if (entry.util) {
            ASSERT_TRUE(entry.database->UtilConnect()) << Error(entry.database);
        }
        EXPECT_FALSE(entry.database->Command(entry.command));
        // Released after each row, because later rows of the same database expect to run without a
        // utility session.
        if (entry.util)
            entry.database->UtilRelease();
    }
}

TEST_F(BackupActionsSimTest, RestartInformationIsReadPerRelease)
{
    const auto database = Open();
    const auto info = database->RestartInfo();
    ASSERT_TRUE(info->Refresh()) << Error(database);
    EXPECT_EQ(info->FirstLogPage(), 100);
    EXPECT_EQ(info->UsedLogPage(), 99);
    // The last used page 99 lies just before the first page 100, so the log holds nothing.
    EXPECT_TRUE(info->LogEmpty());
    EXPECT_FALSE(info->Restartable());
    EXPECT_FALSE(database->ConnectedUtil());

    const auto old = Open(u"OLD"_s);
    ASSERT_TRUE(old->RestartInfo()->Refresh()) << Error(old);
    EXPECT_TRUE(old->RestartInfo()->IOError());
    // The refresh succeeds although the server reports an error: the SQL error -902 stays in
    // LastError and is shown as IOError.
    EXPECT_EQ(old->LastError()->SQLNumber(), -902);
    EXPECT_FALSE(old->ConnectedUtil());
}

TEST_F(BackupActionsSimTest, TheAutomaticLogSwitchKeepsAnOpenUtilitySession)
{
    const auto database = Open();
    const auto autoLog = database->AutoLog();
    // No utility session is open yet, so the switch opens one of its own.
    ASSERT_TRUE(autoLog->AutoLogOn(u"LOGS"_s)) << Error(database);
    EXPECT_EQ(autoLog->State(), zemAutoLogOn);
    // From here the caller owns a session, and the next two operations must use it without
    // releasing it.
    ASSERT_TRUE(database->UtilConnect());
    ASSERT_TRUE(autoLog->AutoLogShow()) << Error(database);
    EXPECT_EQ(autoLog->State(), zemAutoLogOn);
    EXPECT_TRUE(database->ConnectedUtil());
    ASSERT_TRUE(autoLog->AutoLogOff()) << Error(database);
    EXPECT_EQ(autoLog->State(), zemAutoLogOff);
    EXPECT_TRUE(database->ConnectedUtil());
    ASSERT_TRUE(database->UtilRelease());
    EXPECT_FALSE(autoLog->AutoLogCancel()); // nothing to cancel
    // The session opened for the refused cancel is released despite the failure.
    EXPECT_FALSE(database->ConnectedUtil());
    // The profile gives DATA1 no type AUTO, unlike LOGS.
    EXPECT_FALSE(autoLog->AutoLogOn(u"DATA1"_s));
    EXPECT_EQ(database->LastError()->Number(), -24985) << Error(database);
}

} // namespace
} // namespace zemobjects
