// The backup history end to end: through the real client library against zemsim, in each
// mode, paged and unpaged, with media and ids, on an instance without history and on an old
// release; and the restore planner on a history read from the server.

#include "objects/backup/Backup.h"
#include "objects/backup/BackupManager.h"
#include "objects/backup/History.h"
#include "objects/backup/HistoryItem.h"
#include "objects/backup/HistoryItems.h"
#include "objects/backup/HistoryMedia.h"
#include "objects/backup/Media.h"
#include "objects/backup/Medium.h"
#include "objects/backup/RestartInfo.h"
#include "objects/backup/RestoreItem.h"
#include "objects/backup/RestoreItems.h"
#include "objects/backup/RestoreManager2.h"
#include "objects/configuration/ConfigurationSimTesting_p.h"
#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "objects/session/Result.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zemobjects {
namespace {

using namespace Qt::StringLiterals;
using testing::Error;

using Keys = std::vector<std::string>;

// The history of the worked example of the planner, with a failed save, a restore of a log
// save and a media group of a parallel medium with its external ids.
const QString HistoryElement = uR"(
      <history date="20240201120000">
        <entry key="7F0000000001" label="LOG_000000001" action="SAVE WARM" stamp1="2024-01-30 09:00:00" page="50" topage="120" medium="LOGS">
          <medium name="LOGS" location="/backup/log.001"/>
        </entry>
        <entry key="7F0000000002" label="DAT_000000002" action="SAVE WARM" stamp1="2024-01-30 10:00:00" page="100" medium="PAR" size="536870912">
          <medium name="PAR" kind="M" location="/backup/p1" device="VFTPIPE" tooltype="BACK"/>
          <medium name="PAR" kind="M" location="/backup/p2" device="VFTPIPE" tooltype="BACK"/>
          <extid state="AVAILABLE" id="EB1"/>
          <extid state="UNAVAILABLE" id="EB2"/>
        </entry>
        <entry key="7F0000000003" label="LOG_000000003" stamp1="2024-01-30 11:00:00" page="121" topage="180" medium="LOGS"/>
        <entry key="7F0000000004" label="PAG_000000004" stamp1="2024-01-30 12:00:00" page="170" medium="INC"/>
        <entry key="7F0000000005" label="PAG_000000005" stamp1="2024-01-30 12:30:00" page="175" rc="-903" text="Host file I/O error"/>
        <entry key="7F0000000006" label="LOG_000000006" stamp1="2024-01-30 13:00:00" page="181" topage="260" medium="LOGS"/>
        <entry key="7F0000000007" label="LOG_000000006" action="RESTORE" stamp1="2024-01-30 13:30:00"/>
        <entry key="7F0000000008" label="PAG_000000008" stamp1="2024-01-30 14:00:00" page="250" medium="INC"/>
      </history>)"_s;

// Runs the simulator on the profile that Options builds. The tests differ in the instance they
// open: DB1 for a paged history, DB2 for release 7.1, DB3 without a history and DB4 for a history
// that grows by a save.
class HistorySimTest : public testing::SimDatabasesTest
{
protected:
    zemsim::testing::ProcessOptions Options() const override
    {
        zemsim::testing::ProcessOptions options;
        // The one arg call fills both %1 marks, so DB1 and DB2 hold the same eight entries and
        // differ in release and paging. With historyPerPage 3, DB1 sends them newest first as
        // replies of 3, 3 and 2 entries.
        options.profileXml = uR"(<zemsim>
  <server name="localhost" release="7.6.00.12">
    <instance name="DB1" state="ONLINE" historyPerPage="3">
      <operator name="dbm" password="dbm"/>%1
    </instance>
    <instance name="DB2" state="ONLINE" release="7.1.00.20">
      <operator name="dbm" password="dbm"/>%1
    </instance>
    <instance name="DB3" state="ONLINE"><operator name="dbm" password="dbm"/></instance>
    <instance name="DB4" state="ONLINE" backupPages="100" backupMs="50">
      <operator name="dbm" password="dbm"/>
      <medium name="WEEKLY_COMPLETE" location="/backup/weekly"/>
      <history date="20240201120000">
        <entry key="7F0000000001" label="LOG_000000001" stamp1="2024-01-30 09:00:00" page="50" topage="120" medium="LOGS">
          <medium name="LOGS" location="/backup/log.001"/>
        </entry>
      </history>
    </instance>
  </server>
</zemsim>)"_s.arg(HistoryElement)
                                 .toUtf8();
        return options;
    }
    std::shared_ptr<Database> Open(const QString &instance = u"DB1"_s)
    {
        return Opened(NewDatabase(instance, u"dbm,dbm"_s), true);
    }
    // Trimmed key columns of the entries in their order.
    static std::vector<std::string> KeysOf(History &history)
    {
        // SysKey keeps the padding of its column, so it is trimmed before the last character is
        // taken. One digit tells the entries apart as long as a history here has no more than
        // nine.
        std::vector<std::string> keys;
        for (const auto &entry : *history.HistoryItems())
            keys.push_back(entry->SysKey().trimmed().right(1).toStdString());
        return keys;
    }
};

TEST_F(HistorySimTest, EachModeReadsItsEntriesOverSeveralReplies)
{
    const auto database = Open();
    const auto history = database->Backup()->History();
    struct Case
    {
        qint32 mode;
        Keys keys;
    };
    // Entry 7 is the RESTORE of a log save: the view shows it, the backup and restore modes leave
    // it out. Entry 2 is the one save with a DAT label, which is what zemHFRestoreInit asks for.
    // The failed save 5 stays in the other three lists.
    const Case cases[] = {
        {zemHFView, {"1", "2", "3", "4", "5", "6", "7", "8"}},
        {zemHFBackup, {"1", "2", "3", "4", "5", "6", "8"}},
        {zemHFRestoreInit, {"2"}},
        {zemHFRestore, {"1", "2", "3", "4", "5", "6", "8"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        ASSERT_TRUE(history->Refresh(c.mode, true)) << Error(database);
        EXPECT_EQ(KeysOf(*history), c.keys);
    }
    // The history still holds the zemHFRestore list of the last round, oldest first, so position 2
    // is the entry with key 2. A case added after it would change what the checks below look at.
    const auto save = history->HistoryItems()->Item(2);
    EXPECT_EQ(save->StartDate(), QDateTime(QDate(2024, 1, 30), QTime(10, 0, 0)));
    EXPECT_EQ(save->SizePages(), 536870912);
    const auto media = save->HistoryMedia();
    ASSERT_EQ(media->Count(), 1);
    // Both PAR lines have kind M and make one medium with two members. Media count from 1 and
    // members from 0, so Location(1) is the second line's /backup/p2. The ids go to the members in
    // the order of their lines, EB1 to 0 and EB2 to 1.
    const auto parallel = media->Item(1);
    ASSERT_EQ(parallel->ParallelCount(), 2);
    EXPECT_EQ(parallel->Location(1), u"/backup/p2"_s);
    EXPECT_EQ(parallel->ToolType(1), u"BACK"_s);
    EXPECT_EQ(parallel->DeviceType(0), zemDTPipe);
    EXPECT_EQ(parallel->ExtID(0), u"EB1"_s);
    EXPECT_EQ(parallel->ExtIDState(1), zemExtIDStateUnavailable);
    // For a log save the numeric ending of the file is split off: /backup/log.001 becomes location
    // /backup/log and file number 1.
    const auto log = history->HistoryItems()->Item(1)->HistoryMedia()->Item(1);
    EXPECT_EQ(log->Location(0), u"/backup/log"_s);
    EXPECT_EQ(log->FileNumber(), 1);
    EXPECT_EQ(history->HistoryItems()->Item(5)->Result(), u"Error: Host file I/O error(-903)"_s);
}

TEST_F(HistorySimTest, APagedReadListsNewestFirstOneReplyAtATime)
{
    const auto database = Open();
    const auto history = database->Backup()->History();
    ASSERT_TRUE(history->OpenHistory(zemHFViewExt));
    ASSERT_TRUE(history->ReadHistory()) << Error(database);
    EXPECT_EQ(KeysOf(*history), (Keys{"8", "7", "6"}));
    // The first call gave 8, 7, 6; the loop adds 5, 4, 3 and then 2, 1. Entries are appended, so
    // those already read keep their positions.
    while (!history->EOF_())
        ASSERT_TRUE(history->ReadHistory()) << Error(database);
    EXPECT_EQ(KeysOf(*history), (Keys{"8", "7", "6", "5", "4", "3", "2", "1"}));
    EXPECT_EQ(history->HistoryItems()->Item(7)->HistoryMedia()->Item(1)->ExtID(1), u"EB2"_s);
    EXPECT_EQ(history->HistoryItems()->Item(8)->Index(), 8);
    EXPECT_TRUE(history->CloseHistory()) << Error(database);
    EXPECT_FALSE(history->CloseHistory()); // nothing open any more
}

TEST_F(HistorySimTest, ASaveWithALongerMediumNameWidensTheColumnsOfTheNextList)
{
    const auto database = Open(u"DB4"_s);
    const auto history = database->Backup()->History();
    ASSERT_TRUE(history->Refresh(zemHFViewExt, true)) << Error(database);
    ASSERT_EQ(history->HistoryItems()->Count(), 1);
    const auto media = database->Backup()->Media();
    ASSERT_TRUE(media->OpenMedia(true)) << Error(database);
    const auto medium = media->ItemByName(u"WEEKLY_COMPLETE"_s);
    ASSERT_TRUE(medium);
    ASSERT_TRUE(database->Backup()->Save(medium.get())) << Error(database);

    // Forced, so that the list is read without asking for the history date first. The longer name
    // has moved the columns, so both entries, the old one too, must be cut by the layout of this
    // list and not by that of the first read.
    ASSERT_TRUE(history->Refresh(zemHFViewExt, true)) << Error(database);
    ASSERT_EQ(history->HistoryItems()->Count(), 2);
    const auto old = history->HistoryItems()->Item(1);
    const auto added = history->HistoryItems()->Item(2);
    EXPECT_EQ(old->MediaName(), u"LOGS"_s);
    EXPECT_EQ(old->HistoryMedia()->Item(1)->Location(0), u"/backup/log"_s);
    EXPECT_EQ(added->MediaName(), u"WEEKLY_COMPLETE"_s);
    EXPECT_EQ(added->HistoryMedia()->Item(1)->Name(), u"WEEKLY_COMPLETE"_s);
    EXPECT_EQ(added->HistoryMedia()->Item(1)->Location(0), u"/backup/weekly"_s);
}

TEST_F(HistorySimTest, AnUnchangedHistoryIsNotReadAgainAndAnEntryReadsAlone)
{
    const auto database = Open();
    const auto manager = database->Backup()->BackupManager();
    ASSERT_TRUE(manager->BackupHistory()->Refresh(zemHFBackup)) << Error(database);
    // Holding the pointer keeps the first entry alive, so a new entry cannot get its address, and
    // the comparison below proves that the list was not rebuilt.
    const auto first = manager->HistoryItems()->Item(1);
    ASSERT_TRUE(manager->BackupHistory()->Refresh(zemHFBackup)) << Error(database);
    EXPECT_EQ(manager->HistoryItems()->Item(1), first);
    // Label 2 is the sole data save, 8 the newest incremental and 6 the newest log save.
    EXPECT_EQ(manager->LastSaveData()->LabelNum(), 2);
    EXPECT_EQ(manager->LastIncremental()->LabelNum(), 8);
    EXPECT_EQ(manager->LastLog()->LabelNum(), 6);

    const auto save = manager->HistoryItems()->Item(2);
    EXPECT_EQ(save->HistoryMedia()->Count(), 0); // mode 2 lists no media
    // Asks for this entry alone, media and ids included, so details can be fetched for a list that
    // was read without them.
    ASSERT_TRUE(save->Refresh(true, true)) << Error(database);
    ASSERT_EQ(save->HistoryMedia()->Count(), 1);
    EXPECT_EQ(save->HistoryMedia()->Item(1)->ExtID(0), u"EB1"_s);
}

TEST_F(HistorySimTest, AnInstanceWithoutHistoryGivesAnEmptyOne)
{
    const auto database = Open(u"DB3"_s);
    const auto history = database->Backup()->History();
    // Refresh takes the server's no-history error for an empty list and succeeds. OpenHistory
    // returns false instead and leaves -24982 as the last error, so a caller that pages has to
    // handle that case.
    ASSERT_TRUE(history->Refresh(zemHFView)) << Error(database);
    EXPECT_EQ(history->HistoryItems()->Count(), 0);
    EXPECT_FALSE(history->OpenHistory(zemHFView));
    EXPECT_EQ(database->LastError()->Number(), -24982);
}

TEST_F(HistorySimTest, AnOldReleaseSendsSixMediumColumnsAndRefusesNewerOptions)
{
    const auto database = Open(u"DB2"_s);
    const auto history = database->Backup()->History();
    ASSERT_TRUE(history->Refresh(zemHFRestore, true)) << Error(database);
    // Without the kind column the two PAR lines are not joined as members; they fall on one single
    // medium, and the location of the later line, /backup/p2, is the one that stays.
    const auto parallel = history->HistoryItems()->Item(2)->HistoryMedia()->Item(1);
    EXPECT_FALSE(parallel->IsParallel()); // no kinds below 7.2
    EXPECT_EQ(parallel->Location(0), u"/backup/p2"_s);
    EXPECT_EQ(parallel->ExtID(0), QString()); // no ids either
    // An entry reads again with its media when its ids are asked for too.
    const auto save = history->HistoryItems()->Item(2);
    ASSERT_TRUE(save->Refresh(true, true)) << Error(database);
    ASSERT_EQ(save->HistoryMedia()->Count(), 1);
    EXPECT_EQ(save->HistoryMedia()->Item(1)->Location(0), u"/backup/p2"_s);
    // The order matters: the open with -e is refused first, so the plain list, listnext and close
    // find no open history and must fail too.
    for (const char16_t *command : {u"backup_history_open -e", u"backup_history_list -m -e",
                                    u"backup_history_list -I", u"backup_history_listnext",
                                    u"backup_history_list", u"backup_history_close"}) {
        SCOPED_TRACE(QString::fromUtf16(command).toStdString());
        EXPECT_FALSE(database->Command(QString::fromUtf16(command)));
    }
}

TEST_F(HistorySimTest, ThePlannerPlansFromTheServersHistory)
{
    const auto database = Open();
    database->RestartInfo()->SetLogPages(240, 0);
    const auto planner = database->Backup()->RestoreManager();
    ASSERT_TRUE(planner->RestoreHistory()->Refresh(zemHFRestore)) << Error(database);
    const auto selected = planner->RestoreHistory()->ItemBySysKeyAndLabel(
        planner->HistoryItems()->Item(2)->SysKey(), planner->HistoryItems()->Item(2)->Label());
    planner->PrepareForRestoreSelectedSave(selected);
    std::vector<qint32> labels;
    std::vector<bool> selection;
    for (const auto &step : *planner->RestoreItems()) {
        labels.push_back(step->HistoryItem()->LabelNum());
        selection.push_back(step->Selected());
    }
    // The plan holds the data save, the incrementals and then the logs; failed save 5 and restore
    // 7 are not in it. Incremental 8 stands at log page 250, so 4 at page 170 is not needed. Log 6
    // covers pages 181 to 260 and thus page 250, while logs 1 and 3 end at 120 and 180 and stay
    // unselected.
    EXPECT_EQ(labels, (std::vector<qint32>{2, 4, 8, 1, 3, 6}));
    EXPECT_EQ(selection, (std::vector<bool>{true, false, true, false, false, true}));
    EXPECT_TRUE(planner->CheckForSelectMedium() == false);
    EXPECT_EQ(planner->RestoreItems()->Item(1)->Medium()->ExtID(0), u"EB1"_s);
}

} // namespace
} // namespace zemobjects
