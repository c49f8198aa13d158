// Media, labels and external backup ids end to end: through the real client library against
// zemsim, on a release before the tool types and on one with them.

#include "objects/backup/Backup.h"
#include "objects/backup/BackupResult.h"
#include "objects/backup/ExternalIDs.h"
#include "objects/backup/Media.h"
#include "objects/configuration/ConfigurationSimTesting_p.h"
#include "objects/session/Database.h"
#include "objects/session/LastError.h"

#include <gtest/gtest.h>

namespace zemobjects {
namespace {

using namespace Qt::StringLiterals;
using testing::Error;

// Five elements make four media, because PAR\M1 and PAR\M2 are members of one parallel medium;
// LOGS stands between them, so grouping cannot rely on neighbours. DATA1 has labels only at files
// 1 and 5, and BACK1 carries three external ids. The tests below count on these figures.
const QString MediaElements = uR"(
      <medium name="DATA1" location="/backup/data1" size="536870912" created="20240131120000">
        <label file="1" label="DAT_000000001" pages="536870912"/>
        <label file="5" label="LOG_000000005" pages="1000" date="20240131" time="00134500"/>
      </medium>
      <medium name="PAR\M1" location="/backup/p1" device="TAPE" blocksize="16"/>
      <medium name="LOGS" location="/backup/logs" type="AUTO"/>
      <medium name="PAR\M2" location="/backup/p2" device="TAPE" blocksize="16"/>
      <medium name="BACK1" location="/pipe/back1" device="PIPE" tooltype="BACK">
        <extid state="AVAILABLE" id="EB1" label="DAT_000000001" stamp="2024-01-31 12:00:00"/>
        <extid state="UNAVAILABLE" id="EB2" label="PAG_000000002" stamp="2024-02-01 12:00:00"/>
        <extid state="AVAILABLE" id="EB3" label="LOG_000000003" stamp="2024-02-02 12:00:00"/>
      </medium>)"_s;

// Runs each test once per release against a simulated server; the parameter is the release text.
class BackupSimTest : public testing::SimDatabasesTest,
                      public ::testing::WithParamInterface<const char *>
{
protected:
    // DB1 runs and DB2 is offline with the same definitions, while DB3 has none. With
    // extIdsPerPage at 2, the three ids of BACK1 need a second page.
    zemsim::testing::ProcessOptions Options() const override
    {
        zemsim::testing::ProcessOptions options;
        options.profileXml = uR"(<zemsim>
  <server name="localhost" release="%1">
    <instance name="DB1" state="ONLINE" extIdsPerPage="2">
      <operator name="dbm" password="dbm"/>%2
    </instance>
    <instance name="DB2" state="OFFLINE">
      <operator name="dbm" password="dbm"/>%2
    </instance>
    <instance name="DB3" state="ONLINE"><operator name="dbm" password="dbm"/></instance>
  </server>
</zemsim>)"_s.arg(QString::fromLatin1(GetParam()), MediaElements)
                                 .toUtf8();
        return options;
    }
    // Each call creates another Database, which lets a test look at stored definitions through a
    // session that knows nothing of the first one's objects.
    std::shared_ptr<Database> Open(const QString &instance = u"DB1"_s)
    {
        return Opened(NewDatabase(instance, u"dbm,dbm"_s), true);
    }
    // Passing true has the definitions read again even if the collection was opened before; tests
    // rely on this to see changes made by another session.
    std::shared_ptr<Media> MediaOf(const std::shared_ptr<Database> &database)
    {
        const auto media = database->Backup()->Media();
        EXPECT_TRUE(media->OpenMedia(true)) << Error(database);
        return media;
    }
    bool WithToolTypes() const { return QString::fromLatin1(GetParam()) >= u"7.5.01"_s; }
};

TEST_P(BackupSimTest, TheDefinitionsReadAsSingleParallelAndAutoLogMedia)
{
    const auto database = Open();
    const auto media = MediaOf(database);
    ASSERT_EQ(media->Count(), 4);
    const auto data = media->Item(1);
    EXPECT_EQ(data->Name(), u"DATA1"_s);
    // 536870912 pages of 8 KB.
    EXPECT_EQ(data->SizeKB(), 4294967296LL); // 4 TB
    EXPECT_EQ(data->Created().date(), QDate(2024, 1, 31));
    // The group is found by the part before the backslash, here in lower case.
    const auto parallel = media->ItemByName(u"par"_s, true);
    ASSERT_TRUE(parallel);
    EXPECT_EQ(parallel->ParallelCount(), 2);
    // Members count from 0, so 1 is the second one, whereas Item counts from 1.
    EXPECT_EQ(parallel->Location(1), u"/backup/p2"_s);
    EXPECT_EQ(parallel->DeviceType(1), zemDTTape);
    EXPECT_EQ(media->ItemAutoLog(), media->ItemByName(u"LOGS"_s));
    EXPECT_EQ(media->ItemAutoLog()->BackupType(), zemBackupTypeLog);
    EXPECT_EQ(media->ToolTypeCount(), WithToolTypes() ? 4 : 0);
    EXPECT_EQ(media->ItemByName(u"BACK1"_s)->ToolType(), u"BACK"_s);
}

TEST_P(BackupSimTest, ASavedMediumIsSeenByTheNextSessionAndDeletedForAll)
{
    const auto database = Open();
    const auto media = MediaOf(database);
    // Add only creates the medium on this side; the server learns of it through Save.
    const auto added = media->Add(u"NEW1"_s);
    // The blank would split the location into two arguments if the command did not quote it.
    added->SetLocation(u"/backup/with blank"_s);
    added->SetDeviceType(zemDTTape);
    added->SetSizePages(2000);
    added->SetOSCommand(u"mt rewind"_s);
    ASSERT_TRUE(added->Save()) << Error(database);
    EXPECT_TRUE(added->Exists());

    const auto other = Open();
    const auto seen = MediaOf(other)->ItemByName(u"NEW1"_s);
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->Location(), u"/backup/with blank"_s);
    EXPECT_EQ(seen->DeviceType(), zemDTTape);
    EXPECT_EQ(seen->SizePages(), 2000);
    EXPECT_EQ(seen->OSCommand(), u"mt rewind"_s);
    // No tool type was set on the medium, and it reads as NONE on every release here.
    EXPECT_EQ(seen->ToolType(), u"NONE"_s);

    const auto parallel = media->ItemByName(u"PAR"_s, true);
    ASSERT_TRUE(parallel->Delete()) << Error(database);
    // Four media and NEW1 made five; deleting the group takes both members away as one medium.
    EXPECT_EQ(media->Count(), 4);
    EXPECT_FALSE(MediaOf(other)->ItemByName(u"PAR"_s, true));
}

TEST_P(BackupSimTest, ARefusedRenameLeavesTheOldMediumListed)
{
    const auto database = Open();
    const auto media = MediaOf(database);
    const auto data = media->ItemByName(u"DATA1"_s);
    // The server refuses a name of 65 characters. The object must keep its old name, and a fresh
    // session must still find DATA1, so the old definition may not go before the new one is
    // stored.
    EXPECT_FALSE(data->Rename(QString(65, u'N')));
    EXPECT_EQ(database->LastError()->Number(), -24996) << Error(database);
    EXPECT_EQ(data->Name(), u"DATA1"_s);
    EXPECT_TRUE(MediaOf(Open())->ItemByName(u"DATA1"_s));

    ASSERT_TRUE(data->Rename(u"DATA2"_s)) << Error(database);
    const auto after = MediaOf(Open());
    EXPECT_FALSE(after->ItemByName(u"DATA1"_s));
    ASSERT_TRUE(after->ItemByName(u"DATA2"_s));
    // A rename has to carry the other properties along, not just create an empty medium under the
    // new name.
    EXPECT_EQ(after->ItemByName(u"DATA2"_s)->SizePages(), 536870912);
}

TEST_P(BackupSimTest, LabelsAreReadOnlineInAUtilitySessionAndOfflineWithout)
{
    const auto online = Open();
    const auto data = MediaOf(online)->ItemByName(u"DATA1"_s);
    ASSERT_TRUE(data->ReadLabel()) << Error(online);
    EXPECT_EQ(data->Label()->Label(), u"DAT_000000001"_s);
    EXPECT_EQ(data->Label()->PageCountKB(), 4294967296LL);
    EXPECT_EQ(data->Label()->Percent(), 100);
    // Reading the label online needs a utility session; it must not stay open once the label is
    // there.
    EXPECT_FALSE(online->ConnectedUtil());

    const auto offline = Open(u"DB2"_s);
    const auto medium = MediaOf(offline)->ItemByName(u"DATA1"_s);
    // File 5 of DATA1 holds LOG_000000005, so both the number and the log type show that the file
    // number was sent.
    medium->SetFileNumber(5);
    ASSERT_TRUE(medium->ReadLabel()) << Error(offline);
    EXPECT_EQ(medium->Label()->LabelNum(), 5);
    EXPECT_EQ(medium->Label()->BackupType(), zemBackupTypeLog);
    EXPECT_EQ(medium->Label()->DateVal().time(), QTime(13, 45));
    // DATA1 has no label at file 7. The read fails, but the label read before stays in place, so a
    // caller has to check the result of ReadLabel and not just look at the label.
    medium->SetFileNumber(7);
    EXPECT_FALSE(medium->ReadLabel());
    EXPECT_EQ(offline->LastError()->SQLNumber(), -903) << Error(offline);
    EXPECT_EQ(medium->Label()->LabelNum(), 5);
}

TEST_P(BackupSimTest, ExternalIdsAreReadPageByPage)
{
    const auto database = Open();
    const auto backup = database->Backup();
    ASSERT_TRUE(backup->GetExternalIDs(u"BACK1"_s, u"DB1"_s, u"localhost"_s)) << Error(database);
    const auto ids = backup->ExternalIDs();
    // Two ids on the first page and one on the second.
    ASSERT_EQ(ids->Count(), 3);
    EXPECT_EQ(ids->Item(2)->Text(), u"EB2"_s);
    EXPECT_EQ(ids->Item(2)->State(), zemEBIDUnavailable);
    EXPECT_EQ(ids->Item(3)->BackupType(), zemBackupTypeLog);
    EXPECT_EQ(ids->Item(3)->Stamp(), u"2024-02-02 12:00:00"_s);

    EXPECT_FALSE(backup->GetExternalIDs(u"DATA1"_s)); // no tool on that medium
    // The failed call empties the collection already handed out, so ids of BACK1 cannot pass for
    // ids of DATA1.
    EXPECT_EQ(ids->Count(), 0);
    EXPECT_NE(database->LastError()->Number(), 0);
}

TEST_P(BackupSimTest, AnInstanceWithoutDefinitionsHasAnEmptyCollection)
{
    const auto database = Open(u"DB3"_s);
    const auto media = database->Backup()->Media();
    // This medium is never saved; the forced read below has to drop it and still succeed with
    // nothing to list.
    media->Add(u"LOCAL"_s);
    ASSERT_TRUE(media->OpenMedia(true)) << Error(database);
    EXPECT_EQ(media->Count(), 0);
}

// The server refuses what does not fit the release, the state or the session.
TEST_P(BackupSimTest, CommandsOutsideTheirFormAreRefused)
{
    const auto database = Open();
    // The form without a tool type, which the releases before the tool types accept and the later
    // ones refuse.
    const QString put = uR"(backup_media_put "X" "/x" FILE DATA 0 8 NO NO "")"_s;
    struct Case
    {
        QString command;
        bool accepted;
    };
    // The order matters, because all entries run in one session: the list is refused until the ids
    // have been fetched, and listnext is refused after the fetch because no list was started. The
    // same put command flips between accepted and refused with the release, depending on whether
    // NONE is appended.
    const Case cases[] = {
        {put, !WithToolTypes()},
        {put + u" NONE"_s, WithToolTypes()},
        {put + u" WORM"_s, false},
        {uR"(backup_media_put X "/x" FILE DATA 0 8 NO NO "" NONE)"_s, false},
        {uR"(backup_media_put "X" "/x" DISK DATA 0 8 NO NO "" NONE)"_s, false},
        {uR"(explain medium_put "<tool_type>" -nolinewrap)"_s, WithToolTypes()},
        {u"backup_media_get DATA1"_s, false},
        {uR"(backup_media_delete "NOSUCH")"_s, false},
        {uR"(backup_label "DATA1")"_s, false}, // outside a utility session
        {uR"(backup_labeloffline "DATA1")"_s, false}, // the instance runs
        {uR"(backup_label "DATA1" 5)"_s, false},
        {u"backup_ext_ids_list"_s, false}, // nothing fetched
        {u"backup_ext_ids_get BACK1"_s, true},
        {u"backup_ext_ids_listnext"_s, false}, // no list started
        {u"backup_ext_ids_forget"_s, true},
    };
    for (const Case &entry : cases) {
        SCOPED_TRACE(entry.command.toStdString());
        EXPECT_EQ(database->Command(entry.command), entry.accepted);
    }
}

// One release before the tool types, the one where WithToolTypes turns true, and a later one.
INSTANTIATE_TEST_SUITE_P(Releases, BackupSimTest,
                         ::testing::Values("7.4.03.10", "7.5.01.00", "7.6.00.12"));

} // namespace
} // namespace zemobjects
