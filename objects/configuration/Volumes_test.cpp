/*
 * Checks the volume collection and its slots against a fake instance that answers commands by
 * prefix rules and records what was sent. Most tests give the replies for one release, call
 * Refresh, Save or Delete, and then compare both the resulting slots and the exact command
 * sequence. Mark drops the commands recorded so far, so that a test sees only those of the step it
 * checks. Commands without a rule succeed, so the rules list just the replies that matter. The
 * release strings select the command set, and the expectations differ accordingly.
 */
#include "objects/configuration/Volumes.h"

#include "objects/configuration/ConfigurationTesting_p.h"
#include "objects/configuration/Parameters.h"
#include "objects/configuration/Volume.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zemobjects {
namespace {

using namespace Qt::StringLiterals;
using testing::Commands;
using testing::FakeInstance;
using testing::Rules;

std::u16string StateReply(const std::u16string &state)
{
    return u"OK\nSTATE\n" + state + u"\nLOG FULL=NO\nDATA FULL=NO\n";
}

// rfind with start position 0 can match only at the very beginning, so this is a prefix test that
// does not search the rest of the command.
size_t CountPrefix(const Commands &commands, const std::u16string &prefix)
{
    return size_t(std::count_if(commands.begin(), commands.end(), [&prefix](const auto &command) {
        return command.rfind(prefix, 0) == 0;
    }));
}

// One system, two data and one log slot come out of limits of 2 data and 1 log volumes. The
// lower-case "yes" must count as mirrored data, and the log mode DUAL as a mirrored log.
TEST(VolumesTest, BelowRelease72TheLimitsComeFromFiveParameters)
{
    FakeInstance instance(u"7.1.04", {{u"param_getvalue MIRRORED_DATA", u"OK\nyes\n"},
                                      {u"param_getvalue LOG_MODE", u"OK\nDUAL\n"},
                                      {u"param_getvalue MAXARCHIVELOGS", u"OK\n1\n"},
                                      {u"param_getvalue MAXDATADEVSPACES", u"OK\n2\n"},
                                      {u"param_getvalue MAXDATAPAGES", u"OK\n1855\n"},
                                      {u"param_getdevspace 1 SYS", u"OK\n/sys1\nX\n\n"},
                                      {u"param_getdevspace 1 DATA", u"OK\n/data1\nR\n5000\n"},
                                      {u"param_getdevspace 1 LOG", u"OK\n/log1\nX\n\n"}});
    const auto volumes = instance.database->Volumes();
    ASSERT_TRUE(volumes->Refresh()) << instance.Error();
    // The order is part of the check: limits first, then system, data and log slots, all within
    // one parameter session that Refresh opens and ends. Because data and log are mirrored, the M
    // class is asked for right after the plain one, and the system slot follows the data setting.
    EXPECT_EQ(
        instance.Sent(),
        (Commands{u"param_startsession", u"param_getvalue MIRRORED_DATA",
                  u"param_getvalue LOG_MODE", u"param_getvalue MAXARCHIVELOGS",
                  u"param_getvalue MAXDATADEVSPACES", u"param_getvalue MAXDATAPAGES",
                  u"param_getdevspace 1 SYS", u"param_getdevspace 1 MSYS",
                  u"param_getdevspace 1 DATA", u"param_getdevspace 1 MDATA",
                  u"param_getdevspace 2 DATA", u"param_getdevspace 2 MDATA",
                  u"param_getdevspace 1 LOG", u"param_getdevspace 1 MLOG", u"param_abortsession"}));
    EXPECT_FALSE(instance.database->Parameters()->IsOpen());
    ASSERT_EQ(volumes->Count(), 4);
    const auto system = volumes->Item(u"SYS001"_s);
    EXPECT_EQ(system->DeviceType(), zemVolumeTypeFile);
    // The system slot does not take its size from the reply, which is empty here, but from the
    // data page limit: 1855 gives 14. That is why setting 500 pages has no effect.
    EXPECT_EQ(system->SizePages(), 14);
    system->SetSizePages(500);
    EXPECT_EQ(system->SizePages(), 14);
    EXPECT_EQ(volumes->Item(u"DATA0001"_s)->DeviceType(), zemVolumeTypeRaw);
    // Keys are compared without regard to case, and a slot the server did not define is still
    // found; it only reports that it does not exist.
    EXPECT_EQ(volumes->Item(u"data0002"_s)->Exists(), false);
    const auto log = volumes->Item(u"LOG001"_s);
    // The same type letter X that the system slot turns into a file leaves a log slot with an
    // unknown type, and an empty size line counts as 0 pages.
    EXPECT_EQ(log->DeviceType(), zemVolumeTypeUnknown);
    EXPECT_EQ(log->SizePages(), 0);
    EXPECT_TRUE(volumes->MirroredData());
    EXPECT_TRUE(volumes->MirroredLog());
    EXPECT_EQ(volumes->DataPages(), 5000);
    // The limit of 1855 is below the 5000 pages in use, and the difference is held at 0 instead of
    // going negative.
    EXPECT_EQ(volumes->LeftDataPages(), 0);
    EXPECT_EQ(volumes->AfterRestartDataPages(), 10000);
}

TEST(VolumesTest, LimitsAreCappedBelow72AndCountedFromTheLinesFrom72)
{
    FakeInstance old(u"7.1.04", {{u"param_getvalue MAXARCHIVELOGS", u"OK\n40\n"},
                                 {u"param_getvalue MAXDATADEVSPACES", u"OK\n2000\n"},
                                 {u"param_getvalue", u"OK\nNO\n"}});
    ASSERT_TRUE(old.database->Volumes()->Refresh());
    // The parameters ask for 40 log and 2000 data volumes, but below 7.2 no more than 32 and 1024
    // slots are made.
    EXPECT_EQ(old.database->Volumes()->MaxLogVolumes(), 32);
    EXPECT_EQ(old.database->Volumes()->MaxDataVolumes(), 1024);

    std::u16string lines
        = u"OK\nLOG_MODE            DUAL\nMAXDATADEVSPACES    10\nMAXARCHIVELOGS  x\n";
    // Builds the names DATADEV_0001 to DATADEV_0012, two more than the limit of 10 in the same
    // reply. The slot count has to follow the lines, hence 12.
    for (int number = 1; number <= 12; ++number)
        lines += u"DATADEV_00" + QString::number(number).rightJustified(2, u'0').toStdU16String()
                 + u"  /d\n";
    // MAXARCHIVELOGS holds no number above, so the log limit comes from this one line. The M_ line
    // names a mirror and must not be counted as a second log volume.
    lines += u"ARCHIVE_LOG_001  /l\nM_ARCHIVE_LOG_001  /ml\n";
    FakeInstance middle(u"7.3.00", {{u"param_getdevsall", lines}});
    const auto volumes = middle.database->Volumes();
    ASSERT_TRUE(volumes->Refresh());
    // From 7.2 a single param_getdevsall replaces the separate limit queries, except for data
    // mirroring, which is still asked on its own and under a name with a leading underscore.
    EXPECT_EQ(middle.Sent()[1], u"param_getvalue _MIRRORED_DATA");
    EXPECT_EQ(middle.Sent()[2], u"param_getdevsall");
    EXPECT_EQ(volumes->MaxDataVolumes(), 12);
    EXPECT_EQ(volumes->MaxLogVolumes(), 1);
    EXPECT_TRUE(volumes->MirroredLog());
    EXPECT_EQ(volumes->Item(1)->Name(), u"SYS001"_s);
}

// Leaves a gap at log volume 3 and gives data volume 2 a size but no location, to separate the
// methods that count all slots from those that stop at the first unused one.
TEST(VolumesTest, From74ThereIsNoSystemSlotAndCompletenessNeedsLogAndData)
{
    FakeInstance instance(
        u"7.6.00.12",
        {{u"param_getdevsall", u"OK\nLOG_MIRRORED  NO\nMAXLOGVOLUMES  4\nMAXDATAVOLUMES  2\n"},
         {u"param_getvolume 1 LOG", u"OK\n/l1\nF\n1000\n"},
         {u"param_getvolume 2 LOG", u"OK\n/l2\nF\n1000\n"},
         {u"param_getvolume 4 LOG", u"OK\n/l4\nF\n1000\n"},
         {u"param_getvolume 1 DATA", u"OK\n/d1\nF\n4000\n"},
         {u"param_getvolume 2 DATA", u"OK\n\n\n3000\n"}});
    const auto volumes = instance.database->Volumes();
    ASSERT_TRUE(volumes->Parent());
    ASSERT_TRUE(volumes->Refresh());
    EXPECT_EQ(CountPrefix(instance.Sent(), u"param_getvalue"), 0u);
    EXPECT_EQ(volumes->Count(), 6);
    EXPECT_FALSE(volumes->Exists(u"SYS001"_s));
    EXPECT_EQ(volumes->MaxDataPages(), 0);
    EXPECT_EQ(volumes->LeftDataPages(), 0);
    // One existing data volume and one existing log volume are enough; neither the gap in the log
    // nor the undefined second data slot matters.
    EXPECT_TRUE(volumes->Complete());
    EXPECT_EQ(volumes->UsedLogVolumes(), 3);
    // The search ends before the first gap, so the result is volume 2 although volume 4 exists and
    // is counted in the 3 used ones.
    EXPECT_EQ(volumes->LastUsedLogDevSpace()->Name(), u"LOG002"_s);
    EXPECT_EQ(volumes->NextUnUsedLogDevSpace()->Name(), u"LOG003"_s);
    EXPECT_EQ(volumes->NextUnUsedDataDevSpace()->Name(), u"DATA0002"_s);
    // The second data slot has no location and thus does not exist, but its 3000 pages are known
    // and count as new ones.
    EXPECT_EQ(volumes->NewDataPages(), 3000);
    EXPECT_FALSE(volumes->LastUsedMirroredLogDevSpace());
    EXPECT_TRUE(volumes->CompleteMirroredLog() == false);
    EXPECT_FALSE(volumes->Dirty());
    // The location changes only in case, from /d1 to /D1, which is not a change worth saving. One
    // page more, 4001 instead of 4000, is.
    volumes->Item(u"DATA0001"_s)->SetLocation(u"/D1"_s);
    EXPECT_FALSE(volumes->Dirty());
    volumes->Item(u"DATA0001"_s)->SetSizePages(4001);
    EXPECT_TRUE(volumes->Dirty());
    // Without a system slot there is nothing to check, and that counts as success.
    EXPECT_TRUE(volumes->CheckSysVolume());
    EXPECT_EQ(volumes->ItemByLocation(u"/L4"_s)->Number(), 4);
    EXPECT_FALSE(volumes->ItemByMirroredLocation(u"/l4"_s));
}

TEST(VolumesTest, AFailedSlotStopsTheBuildingAndTheOwnSessionEnds)
{
    FakeInstance instance(u"7.6.00.12",
                          {{u"param_getdevsall", u"OK\nMAXLOGVOLUMES  2\nMAXDATAVOLUMES  3\n"},
                           {u"param_getvolume 2 DATA", u"ERR\n-24996,ERR_PARAM:broken slot\n"}});
    const auto volumes = instance.database->Volumes();
    EXPECT_FALSE(volumes->Refresh());
    // Data slots are built before log slots, so the failure of data volume 2 ends the work with
    // two slots in the list: the first and the failed one. Data volume 3 and the log slots are not
    // asked for.
    EXPECT_EQ(volumes->Count(), 2);
    EXPECT_EQ(CountPrefix(instance.Sent(), u"param_getvolume"), 2u);
    EXPECT_EQ(instance.Sent().back(), u"param_abortsession");
    // The session is ended after the failure, and that successful command must not wipe out the
    // error of the slot.
    EXPECT_EQ(instance.database->LastError()->Number(), -24996);
    EXPECT_FALSE(instance.database->Parameters()->IsOpen());

    FakeInstance open;
    // This session belongs to the caller. Refresh may use it, but must neither start another nor
    // end this one, or changes pending in it would be lost to the caller.
    ASSERT_TRUE(open.database->Parameters()->OpenParams());
    open.Mark();
    open.database->Volumes()->Refresh();
    EXPECT_EQ(CountPrefix(open.Sent(), u"param_startsession")
                  + CountPrefix(open.Sent(), u"param_abortsession"),
              0u);
    EXPECT_TRUE(open.database->Parameters()->IsOpen());
}

TEST(VolumesTest, UsageAndCountersOfAnOnlineInstanceByRelease)
{
    // Rows follow the END line, with columns separated by semicolons and text in single quotes.
    // The names carry the number in different widths, so LOG_1 has to reach LOG001 and DAT_0003
    // has to reach DATA0003.
    const std::u16string IoReply = u"OK\nEND\n'LOG_1';1;2;3;4\n'DAT_0003';5;6;7;8\n";
    struct Case
    {
        std::u16string release;
        std::u16string usage;
        std::u16string usageReply;
        std::u16string io;
        qint32 pageSize;
        qint32 usedPages;
    };
    // The releases name a volume in different ways: 7.4 by a numbered name, 7.5 by location, 7.6
    // by its number. The row '/nowhere' fits no slot and has to be skipped without an error. From
    // 7.6 the size comes in kilobytes, so 16384 becomes 16384 * 1024 / 8192 = 2048 pages.
    const Case cases[] = {
        {u"7.4.04", u"sql_execute SELECT DEVSPACENAME,USED_PAGES FROM SYSDD.DEVSPACESTATISTICS",
         u"OK\nEND\n'DAT_0003';'700'\n'/nowhere';'1'\n",
         u"sql_execute SELECT DEVNAME,READS,READPAGES,WRITES,WRITEPAGES FROM SYSMON_IOACCESS", 8192,
         700},
        {u"7.5.00.30", u"sql_execute SELECT VOLUMENAME,USED_PAGES FROM SYSDD.VOLUMESTATISTICS",
         u"OK\nEND\n'/d3';'701'\n",
         u"sql_execute SELECT DEVICENAME,READS,READPAGES,WRITES,WRITEPAGES FROM SYSMON_IOACCESS",
         8192, 701},
        {u"7.6.00.12", u"sql_execute SELECT ID,USEDSIZE FROM SYSINFO.DATAVOLUMES",
         u"OK\nEND\n3;16384\n",
         u"sql_execute SELECT DEVICENAME,READS,READPAGES,WRITES,WRITEPAGES FROM SYSMON_IOACCESS",
         8192, 2048},
        // Until the instance reports its page size, 8192 bytes are taken.
        {u"7.6.00.12", u"sql_execute SELECT ID,USEDSIZE FROM SYSINFO.DATAVOLUMES",
         u"OK\nEND\n3;16384\n",
         u"sql_execute SELECT DEVICENAME,READS,READPAGES,WRITES,WRITEPAGES FROM SYSMON_IOACCESS", 0,
         2048},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Narrow(c.release) + " page size " + std::to_string(c.pageSize));
        // The last rule would fit the I/O statements too, so the two rules for their column names
        // are listed before it.
        FakeInstance instance(c.release,
                              {{u"param_getdevsall", u"OK\nMAXLOGVOLUMES  1\nMAXDATAVOLUMES  3\n"},
                               {u"param_getvolume 3 DATA", u"OK\n/d3\nF\n5000\n"},
                               {u"param_getvolume 1 LOG", u"OK\n/l1\nF\n1000\n"},
                               {u"sql_execute SELECT DEVNAME", IoReply},
                               {u"sql_execute SELECT DEVICENAME", IoReply},
                               {u"sql_execute SELECT", c.usageReply}});
        // Set before the refresh, because the conversion from size to pages takes place while the
        // usage is read.
        instance.database->SetPageSize(c.pageSize);
        const auto volumes = instance.database->Volumes();
        ASSERT_TRUE(volumes->Refresh(true, true)) << instance.Error();
        const Commands sent = instance.Sent();
        // Usage and counters share one SQL session, and its release has to be the last command.
        EXPECT_EQ(Commands(sent.end() - 4, sent.end()),
                  (Commands{u"sql_connect", c.usage, c.io, u"sql_release"}));
        const auto data = volumes->Item(u"DATA0003"_s);
        EXPECT_EQ(data->UsedPages(), c.usedPages);
        EXPECT_EQ(data->FreePages(), 5000 - c.usedPages);
        // The row of DAT_0003 is 5;6;7;8 for reads, read pages, writes and written pages, so its
        // first and last columns are checked here, and the third column of the LOG_1 row below.
        EXPECT_EQ(data->Reads(), 5);
        EXPECT_EQ(data->WritePages(), 8);
        EXPECT_EQ(volumes->Item(u"LOG001"_s)->Writes(), 3);
        EXPECT_EQ(volumes->UsedDataPages(), c.usedPages);
    }
}

// An instance in admin state skips the SQL part and still succeeds. When the usage statement
// fails, the I/O statement is not sent, but the SQL session is released all the same, and the
// second error line supplies the SQL number.
TEST(VolumesTest, NoSqlForAnAdminInstanceAndAFailedUsageSkipsTheCounters)
{
    FakeInstance admin(u"7.6.00.12", {{u"param_getdevsall", u"OK\nMAXDATAVOLUMES  1\n"}},
                       zemDBStateAdmin);
    ASSERT_TRUE(admin.database->Volumes()->Refresh(true, true));
    EXPECT_EQ(CountPrefix(admin.Sent(), u"sql_"), 0u);

    FakeInstance failing(u"7.6.00.12",
                         {{u"param_getdevsall", u"OK\nMAXDATAVOLUMES  1\n"},
                          {u"sql_execute", u"ERR\n-24988,ERR_SQL:sql\n-4004,Unknown table\n"}});
    EXPECT_FALSE(failing.database->Volumes()->Refresh(true, true));
    const Commands sent = failing.Sent();
    EXPECT_EQ(Commands(sent.end() - 3, sent.end()),
              (Commands{u"sql_connect", u"sql_execute SELECT ID,USEDSIZE FROM SYSINFO.DATAVOLUMES",
                        u"sql_release"}));
    EXPECT_EQ(failing.database->LastError()->SQLNumber(), -4004);
}

// A collection of the release with one mirrored (or plain) slot of the class, not yet defined.
struct SaveCase
{
    const char *name;
    std::u16string release;
    std::u16string state;
    ZEMVolumeClassConstans deviceClass;
    qint32 number;
    bool mirrored;
    bool parametersOnly;
    bool exists = false;
    Rules extra = {};
};

// Add already reads the slot from the instance, which is how the rules of an existing slot take
// effect. The new values must therefore be set after it. Mirror values are set on plain slots too,
// so that a Save sending them by mistake would show in the commands.
std::shared_ptr<Volume> PrepareSlot(FakeInstance &instance, const SaveCase &c)
{
    const auto volumes = instance.database->Volumes();
    volumes->Add(c.number, c.deviceClass, c.mirrored);
    const auto volume = volumes->Item(1);
    volume->SetLocation(c.deviceClass == zemVolumeClassLog ? u"/log2"_s : u"/d3"_s);
    volume->SetDeviceType(zemVolumeTypeFile);
    volume->SetSizePages(c.deviceClass == zemVolumeClassLog ? 20000 : 50000);
    volume->SetMirroredLocation(u"/mlog2"_s);
    volume->SetMirroredDeviceType(zemVolumeTypeFile);
    instance.Mark();
    return volume;
}

// The extra rules stand first. An existing slot gets a reply for both forms of the read command,
// since older releases ask with param_getdevspace and newer ones with param_getvolume. Both
// replies are for log volume 2, so a case with an existing slot must use that class and number.
Rules SaveRules(const SaveCase &c)
{
    Rules rules = c.extra;
    rules.push_back({u"db_state", StateReply(c.state)});
    if (c.exists) {
        rules.push_back({u"param_getvolume 2 LOG", u"OK\n/old\nF\n10\n"});
        rules.push_back({u"param_getdevspace 2 LOG", u"OK\n/old\nF\n10\n"});
    }
    return rules;
}

// Checks which commands Save chooses. The arrays cases, expected and results belong together by
// position, so a new case needs an entry at the same index in all three.
TEST(VolumeTest, SaveTakesThePathOfReleaseStateAndSlot)
{
    const SaveCase cases[] = {
        {"7.4.04 new mirrored log slot", u"7.4.04", u"ONLINE", zemVolumeClassLog, 2, true, false},
        {"7.6 new mirrored log slot", u"7.6.00.12", u"ONLINE", zemVolumeClassLog, 2, true, false},
        {"7.6 parameters only", u"7.6.00.12", u"ONLINE", zemVolumeClassLog, 2, true, true},
        {"7.6 existing slot", u"7.6.00.12", u"ONLINE", zemVolumeClassLog, 2, false, false, true},
        {"7.3 offline", u"7.3.00", u"OFFLINE", zemVolumeClassData, 3, false, false},
        {"7.1 online", u"7.1.04", u"ONLINE", zemVolumeClassData, 3, false, false},
        {"7.1 online, statement fails",
         u"7.1.04",
         u"ONLINE",
         zemVolumeClassData,
         3,
         false,
         false,
         false,
         {{u"util_execute ADD", u"ERR\n-24988,ERR_SQL:sql\n-904,Space exhausted\n"}}},
        {"7.1 offline", u"7.1.04", u"OFFLINE", zemVolumeClassData, 3, false, false},
        {"7.1 offline parameters only", u"7.1.04", u"OFFLINE", zemVolumeClassData, 3, false, true},
        {"7.1 standby existing", u"7.1.04", u"STANDBY", zemVolumeClassLog, 2, false, false, true},
    };
    // A new slot from 7.3 on goes in through db_adddevice, even offline; an existing slot, or one
    // for the parameters only, uses the parameter commands. At 7.1 an online instance gets the
    // parameter entry first and then the utility statement, and a failed statement takes the entry
    // back with param_restore. A new volume of an offline 7.1 instance sends nothing at all unless
    // only the parameters are meant.
    const Commands expected[] = {
        {u"db_adddevice LOG /log2 F 20000 /mlog2 F"},
        {u"db_adddevice LOG \"/log2\" F 20000 /mlog2 F"},
        {u"param_addvolume 2 LOG \"/log2\" F 20000", u"param_addvolume 2 MLOG \"/mlog2\" F 20000"},
        {u"param_addvolume 2 LOG \"/log2\" F 20000"},
        {u"db_adddevice DATA /d3 F 50000"},
        {u"param_adddevspace 3 DATA /d3 F 50000", u"util_connect",
         u"util_execute ADD DATA DEVSPACE '/d3' PAGES 50000", u"util_release"},
        {u"param_adddevspace 3 DATA /d3 F 50000", u"util_connect",
         u"util_execute ADD DATA DEVSPACE '/d3' PAGES 50000", u"util_release", u"param_restore 1"},
        {},
        {u"param_adddevspace 3 DATA /d3 F 50000"},
        {u"param_adddevspace 2 LOG /log2 F 20000"},
    };
    // The two failures are the utility statement that the instance rejects and the offline 7.1
    // instance that was not asked for parameters only.
    const bool results[] = {true, true, true, true, true, true, false, false, true, true};
    for (size_t index = 0; index < std::size(cases); ++index) {
        const SaveCase &c = cases[index];
        SCOPED_TRACE(c.name);
        FakeInstance instance(c.release, SaveRules(c));
        const auto volume = PrepareSlot(instance, c);
        EXPECT_EQ(volume->Save(c.parametersOnly), results[index]) << instance.Error();
        Commands sent = instance.Sent();
        // The light state refresh comes first and the slot is read back last.
        ASSERT_GE(sent.size(), 2u);
        EXPECT_EQ(sent.front().rfind(u"db_state", 0), 0u);
        // A mirrored slot is read back with two commands, one for the volume and one for its
        // mirror. These and the leading state query are cut off below, so the expected lists hold
        // only the commands that change something.
        const size_t reads = c.mirrored ? 2 : 1;
        EXPECT_EQ(
            CountPrefix(Commands(sent.end() - std::ptrdiff_t(reads), sent.end()), u"param_get"),
            reads);
        EXPECT_EQ(Commands(sent.begin() + 1, sent.end() - std::ptrdiff_t(reads)), expected[index]);
    }
}

TEST(VolumeTest, SaveOfAnIncompleteOrUnsafeSlotOnlyReadsItBack)
{
    const SaveCase plain{"plain", u"7.6.00.12", u"ONLINE", zemVolumeClassData, 3, false, false};
    FakeInstance incomplete(plain.release, SaveRules(plain));
    const auto volume = PrepareSlot(incomplete, plain);
    volume->SetLocation(QString());
    EXPECT_FALSE(volume->Complete());
    EXPECT_FALSE(volume->Save());
    // An incomplete slot is turned down before the state query; the only command is the one that
    // reads the stored values back.
    EXPECT_EQ(incomplete.Sent(), (Commands{u"param_getvolume 3 DATA"}));

    FakeInstance unsafe(plain.release, SaveRules(plain));
    const auto quoted = PrepareSlot(unsafe, plain);
    // At 7.6 the location is sent in double quotes, so one inside it would end the quoted text
    // early. Save refuses it with -24100 and again only reads the slot back.
    quoted->SetLocation(u"/d\"3"_s);
    EXPECT_FALSE(quoted->Save());
    EXPECT_EQ(unsafe.Sent(), (Commands{u"param_getvolume 3 DATA"}));
    EXPECT_EQ(unsafe.database->LastError()->Number(), -24100);

    // Single quotes of a location are doubled in the utility statement.
    const SaveCase old{"7.1", u"7.1.04", u"ONLINE", zemVolumeClassData, 3, true, false};
    FakeInstance statement(old.release, SaveRules(old));
    const auto mirrored = PrepareSlot(statement, old);
    mirrored->SetLocation(u"/it's"_s);
    EXPECT_TRUE(mirrored->Save());
    const Commands sent = statement.Sent();
    // At 7.1 the utility statement carries both locations of a mirrored slot, the mirror right
    // after the volume. Only this one command is looked up, as the full sequence is checked in the
    // test of the paths above.
    EXPECT_NE(std::find(sent.begin(), sent.end(),
                        u"util_execute ADD DATA DEVSPACE '/it''s' '/mlog2' PAGES 50000"),
              sent.end());
}

TEST(VolumeTest, AnOpenParameterSessionIsEndedForTheSaveAndOpenedAgain)
{
    const SaveCase c{"open", u"7.6.00.12", u"ONLINE", zemVolumeClassData, 3, false, true};
    FakeInstance instance(c.release, SaveRules(c));
    const auto volume = PrepareSlot(instance, c);
    // Opened only after the slot is prepared, so that Save meets an open session. It has to end
    // that session before the volume command and start a new one afterwards, so that the caller
    // finds the parameters open as before.
    ASSERT_TRUE(instance.database->Parameters()->OpenParams());
    instance.Mark();
    EXPECT_TRUE(volume->Save(true));
    EXPECT_EQ(instance.Sent(), (Commands{u"db_state -v", u"param_abortsession",
                                         u"param_addvolume 3 DATA \"/d3\" F 50000",
                                         u"param_startsession", u"param_getvolume 3 DATA"}));
    EXPECT_TRUE(instance.database->Parameters()->IsOpen());
}

TEST(VolumeTest, DeletesAndNames)
{
    FakeInstance instance(u"7.4.04");
    const auto volumes = instance.database->Volumes();
    volumes->Add(4, zemVolumeClassData, true);
    volumes->Add(2, zemVolumeClassLog, false);
    volumes->Add(12, zemVolumeClassData, false);
    volumes->Add(7, zemVolumeClassLog, false);
    instance.Mark();
    // With true only the mirror goes, while the plain Delete two lines below removes volume and
    // mirror. In both cases both are read back. RealOnlineDelete sends a single db_deletevolume
    // and no parameter command.
    EXPECT_TRUE(volumes->Item(u"DATA0004"_s)->Delete(true));
    EXPECT_TRUE(volumes->Item(u"LOG002"_s)->RealOnlineDelete());
    EXPECT_TRUE(volumes->Item(u"DATA0004"_s)->Delete());
    EXPECT_EQ(instance.Sent(), (Commands{u"param_delvolume 4 MDATA", u"param_getvolume 4 DATA",
                                         u"param_getvolume 4 MDATA", u"db_deletevolume Log 2",
                                         u"param_getvolume 2 LOG", u"param_delvolume 4 DATA",
                                         u"param_delvolume 4 MDATA", u"param_getvolume 4 DATA",
                                         u"param_getvolume 4 MDATA"}));
    // Data names carry four digits and log names three, so 12 becomes DATA0012 and 7 becomes
    // LOG007.
    EXPECT_TRUE(volumes->Exists(u"DATA0012"_s));
    EXPECT_TRUE(volumes->Exists(u"LOG007"_s));
    EXPECT_EQ(Volume::GetDeviceClassShortName(zemVolumeClassSys, true), u"MSYS"_s);
    EXPECT_EQ(Volume::GetDeviceTypeShortName(zemVolumeTypeArchive), u"A"_s);
    // The value 9 belongs to no volume type, and the result is an empty name rather than a
    // failure.
    EXPECT_TRUE(Volume::GetDeviceTypeName(ZEMVolumeTypeConstants(9)).isEmpty());
}

TEST(VolumesTest, SystemVolumeSizeAndItsMirror)
{
    // Pairs of data page limit and expected system volume size. Even a limit of 0 leaves 13 pages.
    const std::pair<std::u16string, qint32> sizes[]
        = {{u"0", 13}, {u"1855", 14}, {u"100000", 114}, {u"250000", 275}};
    for (const auto &[maxDataPages, pages] : sizes) {
        SCOPED_TRACE(testing::Narrow(maxDataPages));
        FakeInstance instance(u"7.1.04",
                              {{u"param_getvalue MAXDATAPAGES", u"OK\n" + maxDataPages + u"\n"},
                               {u"param_getvalue", u"OK\n0\n"}});
        ASSERT_TRUE(instance.database->Volumes()->Refresh());
        qint32 size = 0;
        instance.database->Volumes()->SystemVolumeSize(size);
        EXPECT_EQ(size, pages);
    }
    // With the other limits at 0 the system slot is the only one. Its volume exists but its mirror
    // does not, which is the state CheckSysVolume has to repair.
    FakeInstance mirrored(u"7.1.04", {{u"param_getvalue MIRRORED_DATA", u"OK\nYES\n"},
                                      {u"param_getvalue", u"OK\n0\n"},
                                      {u"param_getdevspace 1 SYS", u"OK\n/sys\nF\n\n"},
                                      {u"db_state", StateReply(u"OFFLINE")}});
    const auto volumes = mirrored.database->Volumes();
    ASSERT_TRUE(volumes->Refresh());
    mirrored.Mark();
    EXPECT_TRUE(volumes->CheckSysVolume());
    // The missing mirror gets the default location SYS_M_001, and both halves are written again.
    // The size is sent as 0, not as the computed number of pages.
    EXPECT_EQ(mirrored.Sent(), (Commands{u"db_state", u"param_adddevspace 1 SYS /sys F 0",
                                         u"param_adddevspace 1 MSYS SYS_M_001 F 0",
                                         u"param_getdevspace 1 SYS", u"param_getdevspace 1 MSYS"}));
}

TEST(VolumesTest, AutoExtensionChangesTheStateOnlyOnSuccess)
{
    FakeInstance instance(u"7.6.00.12",
                          {{u"auto_extend off", u"ERR\n-24977,ERR_COMMAND:unknown\n"}});
    const auto volumes = instance.database->Volumes();
    const auto values = instance.database->State()->StateValues();
    // Starts from unknown, so that the later true can only come from the successful command. The
    // refused switch-off must then leave that true in place.
    values->SetAutoExtend(zemBooleanUnknown);
    EXPECT_TRUE(volumes->SetAutoExtendOn(20));
    EXPECT_EQ(values->AutoExtend(), zemBooleanTrue);
    EXPECT_FALSE(volumes->SetAutoExtendOff());
    EXPECT_EQ(values->AutoExtend(), zemBooleanTrue);
    EXPECT_EQ(instance.Sent(), (Commands{u"auto_extend on 20", u"auto_extend off"}));
    EXPECT_EQ(instance.database->LastError()->Number(), -24977);
}

} // namespace
} // namespace zemobjects
