/*
 * Checks Medium against a fake server: a test adds media to the database's collection, sets the
 * replies, calls the medium and compares the commands sent, the state left in the medium and the
 * last error. The fixtures differ in release and database state, which decide how many arguments a
 * definition is written with and how a label is read. Replies have to be set before the call that
 * sends the command. The order of the commands is part of what is checked, because a definition
 * must be written before an old one is deleted.
 */
#include "objects/backup/Medium.h"

#include "objects/backup/Backup.h"
#include "objects/backup/BackupResult.h"
#include "objects/backup/Media.h"
#include "objects/configuration/ConfigurationTesting_p.h"
#include "objects/session/Database.h"
#include "objects/session/LastError.h"

#include "platform/com/AutomationError.h"

#include <gtest/gtest.h>

namespace zemobjects {
namespace {

using namespace Qt::StringLiterals;
using testing::Commands;
using testing::FakeInstance;

// A failure reply: ERR on the first line, then the number and text. The tests expect the number,
// -24996, back from LastError.
constexpr char16_t Refused[] = u"ERR\n-24996,ERR_PARAM:refused\n";

class MediumTest : public ::testing::Test
{
protected:
    explicit MediumTest(const std::u16string &release = u"7.6.00.12",
                        ZEMDatabaseStateConstants state = zemDBStateOnline)
        : instance(release, {}, state)
    {}
    // Goes through the collection so that the medium has a parent and with it a database, which
    // Save, ReadLabel and SizeKB need.
    std::shared_ptr<Medium> Add(const QString &name)
    {
        return instance.database->Backup()->Media()->Add(name);
    }

    FakeInstance instance;
};

class OfflineMediumTest : public MediumTest
{
protected:
    OfflineMediumTest() : MediumTest(u"7.6.00.12", zemDBStateOffline) {}
};

// A release below 7.5.01, where the tool type is neither sent nor read back.
class Medium74Test : public MediumTest
{
protected:
    Medium74Test() : MediumTest(u"7.4.03.10") {}
};

TEST_F(MediumTest, ANewMediumIsOneSingleEntryWithItsDefaults)
{
    const auto medium = Add(u"DATA"_s);
    EXPECT_EQ(medium->ParallelCount(), 1);
    EXPECT_FALSE(medium->IsParallel());
    EXPECT_EQ(medium->MediumType(), zemMediumTypeSingle);
    EXPECT_EQ(medium->Blocksize(0), 8);
    EXPECT_EQ(medium->ReplaceCount(), 0);
    EXPECT_EQ(medium->ReplaceIndex(), -1);
    EXPECT_TRUE(medium->First());
    EXPECT_EQ(medium->FullName(0), u"DATA"_s);
    EXPECT_FALSE(medium->Complete());
    EXPECT_TRUE(medium->SysKey().isEmpty());
    EXPECT_EQ(medium->NameLenMax(), 64);
    EXPECT_EQ(medium->ReplaceName(0), QString()); // entry 0 reads while there is none
    EXPECT_THROW(medium->Location(1), platform::com::AutomationError);
    EXPECT_THROW(medium->ReplaceName(1), platform::com::AutomationError);
    // Only the setters of name and location grow the list. The file number's setter needs an
    // existing entry, so entry 0 can be read but not written while the list is empty.
    EXPECT_THROW(medium->SetReplaceFileNumber(3, 0), platform::com::AutomationError);
}

TEST_F(MediumTest, SubNamesGrowTheListAndMakeItParallel)
{
    const auto medium = Add(u"PAR"_s);
    // The sub-name makes the medium parallel, not the number of entries: the count is still 1
    // here.
    medium->SetSubName(u"M1"_s, 0);
    EXPECT_TRUE(medium->IsParallel());
    EXPECT_EQ(medium->ParallelCount(), 1);
    EXPECT_EQ(medium->FullName(0), u"PAR\\M1"_s);
    // Writing at index 2 of a list of one adds entries 1 and 2. Entry 1 gets the default block
    // size of 8 but has no location, so it is not complete.
    medium->SetSubName(u"M3"_s, 2);
    EXPECT_EQ(medium->ParallelCount(), 3);
    EXPECT_EQ(medium->Blocksize(1), 8);
    EXPECT_FALSE(medium->Complete(1));
    medium->SetLocation(u"/b/m3"_s, 2);
    EXPECT_TRUE(medium->Complete(2));
    // Both lookups ignore case: "m3" finds "M3" and "/B/M3" finds "/b/m3".
    EXPECT_EQ(medium->ParallelIndexBySubName(u"m3"_s), 2);
    EXPECT_EQ(medium->ParallelIndexByLocation(u"/B/M3"_s), 2);
    // Entry 1 was added without a sub-name, yet a search for an empty one finds nothing.
    EXPECT_EQ(medium->ParallelIndexBySubName(QString()), -1);
    EXPECT_EQ(medium->SubName(4), QString()); // reading grows it too
    EXPECT_EQ(medium->ParallelCount(), 5);
}

TEST_F(MediumTest, ToolTypeAndExternComeFromTheNameUnlessStored)
{
    // The names mix lower and upper case because the match ignores it. A name that gives any key
    // but NONE also makes the medium external.
    const std::pair<QString, QString> cases[] = {{u"adsm_1"_s, u"TSM"_s},
                                                 {u"NSRDATA"_s, u"NSR"_s},
                                                 {u"backup1"_s, u"BACK"_s},
                                                 {u"DATA"_s, u"NONE"_s}};
    for (const auto &[name, toolType] : cases) {
        SCOPED_TRACE(name.toStdString());
        const auto medium = Add(name);
        EXPECT_EQ(medium->ToolType(), toolType);
        EXPECT_EQ(medium->Extern(), toolType != u"NONE"_s);
    }
    // The name DATA gives NONE, as the last case shows, so NSR can only come from the stored key.
    const auto stored = Add(u"DATA"_s);
    stored->SetToolType(u"NSR"_s);
    EXPECT_EQ(stored->ToolType(), u"NSR"_s);
}

TEST_F(MediumTest, CanIgnoreKeepsOneParallelMemberAndOnlyLogSingles)
{
    const auto parallel = Add(u"PAR"_s);
    // Index 2 gives three members. With one ignored, two are left and another may go; with two
    // ignored, the last one has to stay.
    parallel->SetSubName(u"M3"_s, 2);
    EXPECT_TRUE(parallel->CanIgnore());
    parallel->SetIgnored(true, 0);
    EXPECT_TRUE(parallel->CanIgnore());
    parallel->SetIgnored(true, 1);
    EXPECT_FALSE(parallel->CanIgnore());
    // For a single medium the backup type decides: the default, a complete backup, cannot be
    // skipped, but a log backup can.
    const auto single = Add(u"DATA"_s);
    EXPECT_FALSE(single->CanIgnore());
    single->SetBackupType(zemBackupTypeLog);
    EXPECT_TRUE(single->CanIgnore());
}

TEST_F(MediumTest, SizeKBIsSixtyFourBitAndWritesWholePages)
{
    const auto medium = Add(u"DATA"_s);
    // The fake database has pages of 8 KB, so 1000 pages are 8000 KB.
    medium->SetSizePages(1000);
    EXPECT_EQ(medium->SizeKB(), 8000);
    // 8191 / 8 is 1023.875; the part of a page is dropped, which leaves 1023.
    medium->SetSizeKB(8191);
    EXPECT_EQ(medium->SizePages(), 1023);
    // 536870912 pages of 8 KB are 4294967296 KB, or 2 to the power of 32. The page count fits 32
    // bits but the size does not, so a 32-bit step in either direction would show here.
    medium->SetSizePages(536870912); // 4 TB
    EXPECT_EQ(medium->SizeKB(), 4294967296LL);
    medium->SetSizeKB(4294967296LL);
    EXPECT_EQ(medium->SizePages(), 536870912);
}

TEST_F(MediumTest, ReplaceRecordsNewEntriesAndReplaysThemAfterReset)
{
    const auto medium = Add(u"TAPE"_s);
    // With no name given and no entry recorded there is nothing to go to, so the call fails and
    // the index stays at -1.
    EXPECT_FALSE(medium->Replace());
    EXPECT_EQ(medium->ReplaceIndex(), -1);
    ASSERT_TRUE(medium->Replace(u"TAPE2"_s, u"/dev/t2"_s, zemDTTape, 2, u"X"_s, zemEBIDAvailable));
    EXPECT_EQ(medium->ReplaceCount(), 1);
    EXPECT_EQ(medium->ReplaceIndex(), 0);
    EXPECT_EQ(medium->ReplaceLocation(0), u"/dev/t2"_s);
    EXPECT_EQ(medium->ReplaceExtIDStateText(0), u"Available"_s);
    // Reset moves the index back to -1 but keeps the entries. The next Replace steps to the
    // recorded entry 0, so its own arguments, OTHER and /dev/other, are not used.
    medium->Reset();
    ASSERT_TRUE(medium->Replace(u"OTHER"_s, u"/dev/other"_s));
    EXPECT_EQ(medium->ReplaceIndex(), 0);
    EXPECT_EQ(medium->ReplaceName(0), u"TAPE2"_s);

    // Unlike the replay above, Change must take its own arguments even though TAPE2 is recorded,
    // and they must show in the medium's own fields.
    medium->Reset();
    ASSERT_TRUE(medium->Change(u"TAPE9"_s, u"/dev/t9"_s, zemDTNoRewind, 9, u"E9"_s,
                               zemEBIDUnavailable));
    EXPECT_EQ(medium->Name(), u"TAPE9"_s);
    EXPECT_EQ(medium->Location(0), u"/dev/t9"_s);
    EXPECT_EQ(medium->DeviceType(0), zemDTNoRewind);
    EXPECT_EQ(medium->FileNumber(), 9);
    EXPECT_EQ(medium->ExtIDStateText(0), u"Unavailable"_s);
}

TEST_F(MediumTest, ClearKeepsNameAndFileNumberAndDropsTheRest)
{
    const auto medium = Add(u"DATA"_s);
    medium->SetFileNumber(4);
    medium->SetSubName(u"M2"_s, 1);
    medium->SetAutoLog(true);
    medium->SetFirst(false);
    medium->Replace(u"N"_s, u"L"_s);
    // Holding the old label allows a look at it after Clear, when it must have lost its database.
    // It also keeps the object alive, so the next Label call cannot return a new one at the same
    // address.
    const auto label = medium->Label();
    medium->Clear();
    EXPECT_EQ(medium->Name(), u"DATA"_s);
    EXPECT_EQ(medium->FileNumber(), 4);
    EXPECT_EQ(medium->ParallelCount(), 1);
    EXPECT_FALSE(medium->AutoLog());
    EXPECT_TRUE(medium->First());
    EXPECT_EQ(medium->ReplaceCount(), 0);
    EXPECT_EQ(label->Database(), nullptr);
    EXPECT_NE(medium->Label(), label);
}

TEST_F(MediumTest, SaveWritesTheNewDefinitionAndReadsItBack)
{
    const auto medium = Add(u"DATA"_s);
    medium->SetLocation(u"/backup/data"_s);
    // The space at the end keeps this reply apart from backup_media_getall. The eleventh field,
    // 20240131120500, supplies the modified time of 12:05 checked below.
    instance.server.fake.SetReplyFor(
        u"backup_media_get ",
        u"OK\nDATA\t/backup/data\tFILE\tDATA\t0\t8\tNO\tNO\t\t20240131120000\t20240131120500"
        u"\t\tNONE\n");
    ASSERT_TRUE(medium->Save()) << instance.Error();
    EXPECT_EQ(instance.Sent(),
              (Commands{u"backup_media_put \"DATA\" \"/backup/data\" FILE DATA 0 8 NO NO \"\" NONE",
                        u"backup_media_get \"DATA\""}));
    // Nothing here sets the flag, so it must come from reading the definition back.
    EXPECT_TRUE(medium->Exists(0));
    EXPECT_EQ(medium->Modified(0).time(), QTime(12, 5));
}

TEST_F(Medium74Test, NineArgumentsBelowTheToolTypeReleaseAndAutoForTheAutoLogMedium)
{
    const auto medium = Add(u"LOGS"_s);
    medium->SetLocation(u"/backup/log"_s);
    // The auto-log flag outranks the backup type: AUTO is sent although the type is set to
    // complete. Reading AUTO back then turns the type into log.
    medium->SetAutoLog(true);
    medium->SetBackupType(zemBackupTypeComplete);
    medium->SetOSCommand(u"compress -c"_s);
    // The last field says NSR while the name LOGS gives NONE, so the two sources can be told
    // apart.
    instance.server.fake.SetReplyFor(
        u"backup_media_get ", u"OK\nLOGS\t/backup/log\tFILE\tAUTO\t0\t8\tNO\tNO\t\t\t\t\tNSR\n");
    ASSERT_TRUE(medium->Save()) << instance.Error();
    EXPECT_EQ(instance.Sent().front(),
              u"backup_media_put \"LOGS\" \"/backup/log\" FILE AUTO 0 8 NO NO \"compress -c\"");
    EXPECT_EQ(medium->BackupType(0), zemBackupTypeLog);
    EXPECT_TRUE(medium->AutoLog());
    EXPECT_EQ(medium->ToolType(0), u"NONE"_s); // the 13th field is not read below 7.5.01
}

TEST_F(MediumTest, SaveOfAParallelMediumDeletesOnlyTheMembersItNoLongerWrites)
{
    const auto medium = Add(u"PAR"_s);
    medium->SetSubName(u"M1"_s, 0);
    medium->SetLocation(u"/b/p1"_s, 0);
    medium->SetExists(true, 0);
    // M2 is marked as defined on the server but is incomplete without a location. Save therefore
    // does not write it and deletes it instead, after M1 has been put.
    medium->SetSubName(u"M2"_s, 1);
    medium->SetExists(true, 1); // on the server, but without a location now
    // The listing covers other media too. The row X does not belong to PAR and must not become a
    // member, which is why the count ends at 1. These rows stop after eight fields; the rest may
    // be absent.
    instance.server.fake.SetReplyFor(u"backup_media_getall",
                                     u"OK\nPAR\\M1\t/b/p1\tFILE\tDATA\t0\t8\tNO\tNO\n"
                                     u"X\t/x\tFILE\tDATA\t0\t8\tNO\tNO\n");
    ASSERT_TRUE(medium->Save()) << instance.Error();
    EXPECT_EQ(instance.Sent(),
              (Commands{u"backup_media_put \"PAR\\M1\" \"/b/p1\" FILE DATA 0 8 NO NO \"\" NONE",
                        u"backup_media_delete \"PAR\\M2\"", u"backup_media_getall"}));
    EXPECT_EQ(medium->ParallelCount(), 1);
    EXPECT_EQ(medium->SubName(0), u"M1"_s);
}

TEST_F(MediumTest, AFailedPutLeavesTheOldDefinitionAndReportsThePutsError)
{
    const auto medium = Add(u"DATA"_s);
    medium->SetLocation(u"/backup/data"_s);
    // Without this flag there would be no old definition to delete, and the missing delete command
    // below would prove nothing.
    medium->SetExists(true);
    instance.server.fake.SetReplyFor(u"backup_media_put", Refused);
    EXPECT_FALSE(medium->Save());
    // Rename needs the new name for its put, so after the refusal it has to return to DATA.
    EXPECT_FALSE(medium->Rename(u"DATA2"_s));
    EXPECT_EQ(instance.database->LastError()->Number(), -24996);
    EXPECT_EQ(medium->Name(), u"DATA"_s);
    for (const std::u16string &command : instance.Sent())
        EXPECT_EQ(command.find(u"backup_media_delete"), std::u16string::npos);
}

TEST_F(MediumTest, RenameWritesTheNewNameBeforeItDeletesTheOld)
{
    const auto medium = Add(u"DATA"_s);
    medium->SetLocation(u"/backup/data"_s);
    medium->SetExists(true);
    instance.server.fake.SetReplyFor(u"backup_media_get ",
                                     u"OK\nNEW\t/backup/data\tFILE\tDATA\t0\t8\tNO\tNO\n");
    ASSERT_TRUE(medium->Rename(u"NEW"_s)) << instance.Error();
    // The delete still carries the old name although the put before it used the new one. The
    // read-back comes last and asks for the new name.
    EXPECT_EQ(instance.Sent(),
              (Commands{u"backup_media_put \"NEW\" \"/backup/data\" FILE DATA 0 8 NO NO \"\" NONE",
                        u"backup_media_delete \"DATA\"", u"backup_media_get \"NEW\""}));
    EXPECT_EQ(medium->Name(), u"NEW"_s);
}

TEST_F(MediumTest, TextsThatCannotGoBetweenQuotesAreRefusedBeforeSending)
{
    struct Case
    {
        const char *field;
        QString name, location, command;
    };
    // One text per case is bad, by a double quote or a line break, either of which would break up
    // the quoted argument. The error has to name that very field.
    const Case cases[] = {{"medium name", u"DA\"TA"_s, u"/b"_s, QString()},
                          {"location", u"DATA"_s, u"/b\n"_s, QString()},
                          {"operating-system command", u"DATA"_s, u"/b"_s, u"a\"b"_s}};
    for (const Case &entry : cases) {
        SCOPED_TRACE(entry.field);
        const auto medium = Add(entry.name);
        medium->SetLocation(entry.location);
        medium->SetOSCommand(entry.command);
        instance.Mark();
        EXPECT_FALSE(medium->Save());
        EXPECT_TRUE(instance.Sent().empty());
        EXPECT_EQ(instance.database->LastError()->Number(), -24100);
        EXPECT_NE(instance.Error().find(entry.field), std::string::npos) << instance.Error();
    }
    // ReadLabel quotes the name as well. On this running instance the check must come before the
    // utility session is opened, since not even util_connect may be sent.
    const auto label = Add(u"A\"B"_s);
    instance.Mark();
    EXPECT_FALSE(label->ReadLabel());
    EXPECT_TRUE(instance.Sent().empty());
    EXPECT_EQ(instance.database->LastError()->Number(), -24100);
}

TEST_F(MediumTest, DeleteSendsOnlyForDefinedEntriesAndLeavesTheCollection)
{
    const auto media = instance.database->Backup()->Media();
    const auto unsaved = media->Add(u"NEW"_s);
    const auto saved = media->Add(u"OLD"_s);
    saved->SetExists(true);
    // The medium was never defined on the server, so Delete only takes it out of the collection.
    // The later one, saved, moves from position 2 to 1.
    ASSERT_TRUE(unsaved->Delete());
    EXPECT_TRUE(instance.Sent().empty());
    EXPECT_EQ(media->Count(), 1);
    EXPECT_EQ(saved->Index(), 1);
    // When the server refuses the delete, the medium stays in the collection, still matching what
    // the server holds.
    instance.server.fake.SetReplyFor(u"backup_media_delete", Refused);
    EXPECT_FALSE(saved->Delete());
    EXPECT_EQ(media->Count(), 1);
    EXPECT_EQ(unsaved->Database(), nullptr);
    EXPECT_FALSE(unsaved->Save()); // cleaned up: fails without a crash
}

TEST_F(OfflineMediumTest, LabelOfAnOfflineInstanceIsReadOnThePlainSession)
{
    const auto medium = Add(u"DATA"_s);
    medium->SetFileNumber(5);
    instance.server.fake.SetReplyFor(u"backup_labeloffline",
                                     u"OK\nReturncode\t0\nLabel\tDAT_000000005\n");
    ASSERT_TRUE(medium->ReadLabel()) << instance.Error();
    // The file number is padded to three digits, so 5 is sent as 005; 1234 in the next test goes
    // out unchanged.
    EXPECT_EQ(instance.Sent(), (Commands{u"backup_labeloffline \"DATA\" 005"}));
    EXPECT_EQ(medium->Label()->LabelNum(), 5);
}

TEST_F(MediumTest, LabelOfARunningInstanceIsReadInsideAUtilitySession)
{
    const auto medium = Add(u"PAR"_s);
    medium->SetSubName(u"M2"_s, 1);
    medium->SetFileNumber(1234);
    // These two replies are tied to their commands so that the queued one is left for
    // backup_label, although util_connect is sent first.
    instance.server.fake.SetReplyFor(u"util_connect", u"OK\n");
    instance.server.fake.SetReplyFor(u"util_release", u"OK\n");
    instance.server.fake.QueueReply(u"OK\nLabel\tPAG_000000007\n");
    ASSERT_TRUE(medium->ReadLabel(1)) << instance.Error();
    EXPECT_EQ(instance.Sent(),
              (Commands{u"util_connect", u"backup_label \"PAR\\M2\" 1234", u"util_release"}));
    // The prefix PAG of the label gives the incremental type.
    EXPECT_EQ(medium->Label()->BackupType(), zemBackupTypeIncremental);

    // The second error line carries the SQL number. The release that follows succeeds and must not
    // overwrite it; it is sent after a failure too, so the session does not stay open. The label
    // read before is kept.
    instance.server.fake.QueueReply(u"ERR\n-24988,ERR_SQL:sql error\n-903,Host file I/O error\n");
    instance.Mark();
    EXPECT_FALSE(medium->ReadLabel(1));
    EXPECT_EQ(instance.database->LastError()->SQLNumber(), -903); // not the release's
    EXPECT_EQ(instance.Sent().back(), u"util_release");
    EXPECT_EQ(medium->Label()->Label(), u"PAG_000000007"_s);
}

} // namespace
} // namespace zemobjects
