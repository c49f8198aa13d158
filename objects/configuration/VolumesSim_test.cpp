// Volumes and the log mode end to end: through the real client library against zemsim.

#include "objects/configuration/ConfigurationSimTesting_p.h"
#include "objects/configuration/LogMode.h"
#include "objects/configuration/Parameters.h"
#include "objects/configuration/Volume.h"
#include "objects/configuration/Volumes.h"
#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "objects/session/State.h"
#include "objects/session/Version.h"

#include <gtest/gtest.h>

namespace zemobjects {
namespace {

using namespace Qt::StringLiterals;
using testing::Error;

// Fills both placeholders in one arg() call, so a percent sign inside the volume lines is not
// taken for a further placeholder. Without the second argument the instance has limits but no
// volumes.
QByteArray Profile(const QString &release, const QString &volumes = {})
{
    return uR"(<zemsim>
  <server name="localhost" release="%1">
    <instance name="DB1" state="ONLINE" maxDataVolumes="4" maxLogVolumes="2">
      <operator name="dbm" password="dbm"/>
      %2
    </instance>
  </server>
</zemsim>)"_s.arg(release, volumes)
        .toUtf8();
}

// Runs its tests once per release against a simulated server with one data volume and one log
// volume. The release of the test parameter decides both the profile and, through From74 and
// From76, what the tests expect.
class VolumesSimTest : public testing::SimDatabasesTest,
                       public ::testing::WithParamInterface<const char *>
{
protected:
    zemsim::testing::ProcessOptions Options() const override
    {
        zemsim::testing::ProcessOptions options;
        const QString release = QString::fromLatin1(GetParam());
        QString volumes
            = uR"(<volume class="DATA" number="1" location="/d/DATA1" size="8000" used="2000"/>
      <volume class="LOG" number="1" location="/d/LOG1" size="3000"/>)"_s;
        if (release < u"7.4"_s)
            volumes += uR"(<volume class="SYS" number="1" location="/d/SYS1"/>)"_s;
        options.profileXml = Profile(release, volumes);
        return options;
    }
    std::shared_ptr<Database> Open()
    {
        return Opened(NewDatabase(u"DB1"_s, u"dbm,dbm"_s), true);
    }
    // The volumes as a session of its own reads them.
    std::shared_ptr<Volumes> VolumesElsewhere()
    {
        const auto volumes = Open()->Volumes();
        // An ASSERT cannot stand here, since it returns without a value and this method has to
        // return the volumes. After a failed read the caller therefore goes on, with the failure
        // already recorded.
        EXPECT_TRUE(volumes->Refresh(true, true));
        return volumes;
    }
    bool From74() const { return QString::fromLatin1(GetParam()) >= u"7.4"_s; }
    bool From76() const { return QString::fromLatin1(GetParam()) >= u"7.6"_s; }
};

TEST_P(VolumesSimTest, TheSlotsShowTheDefinedVolumesWithTheirUsage)
{
    const auto database = Open();
    const auto volumes = database->Volumes();
    ASSERT_TRUE(volumes->Refresh(true, true)) << Error(database);
    EXPECT_EQ(volumes->MaxDataVolumes(), 4);
    EXPECT_EQ(volumes->MaxLogVolumes(), 2);
    // The profile allows 4 data and 2 log volumes, so there are 6 slots although only two are in
    // use; below 7.4 the system slot makes 7.
    EXPECT_EQ(volumes->Count(), From74() ? 6 : 7);
    EXPECT_EQ(volumes->Exists(u"SYS001"_s), !From74());
    const auto data = volumes->Item(u"DATA0001"_s);
    EXPECT_TRUE(data->Exists());
    EXPECT_EQ(data->Location(), u"/d/DATA1"_s);
    EXPECT_EQ(data->DeviceType(), zemVolumeTypeFile);
    EXPECT_EQ(data->SizePages(), 8000);
    EXPECT_EQ(data->UsedPages(), 2000);
    // The profile gives no I/O figures, so the test can only ask that a counter arrived, not which
    // value it has.
    EXPECT_GT(data->Reads(), 0);
    EXPECT_GT(volumes->Item(u"LOG001"_s)->Writes(), 0);
    EXPECT_TRUE(volumes->Complete());
    EXPECT_EQ(volumes->UsedDataVolumes(), 1);
    EXPECT_EQ(volumes->NextUnUsedDataDevSpace()->Name(), u"DATA0002"_s);
    // Refresh needs a parameter session to read the slots and has to end the one it opened itself;
    // otherwise the parameters would still count as open here.
    EXPECT_FALSE(database->Parameters()->IsOpen());
}

TEST_P(VolumesSimTest, DataAndLogVolumesAreAddedAndDeleted)
{
    const auto database = Open();
    const auto volumes = database->Volumes();
    ASSERT_TRUE(volumes->Refresh());
    // A new data volume goes into the running instance (below 7.2.05 by a utility statement).
    const auto data = volumes->NextUnUsedDataDevSpace();
    data->SetDeviceType(zemVolumeTypeFile);
    data->SetSizePages(4000);
    // A location with a blank needs the quotes that only 7.6 (and 7.5.00.12) take.
    data->SetLocation(u"/d/DATA 2"_s);
    const bool takesQuotes = database->Version()->Number() >= zemVersion76;
    if (!takesQuotes) {
        EXPECT_FALSE(data->Save());
        EXPECT_EQ(database->LastError()->Number(), -24100) << Error(database);
        EXPECT_FALSE(data->Exists());
        // A refused Save reads the slot back and thereby drops the values set before. Type and
        // size must be set again along with the new location, or the next Save would find an
        // incomplete slot.
        data->SetLocation(u"/d/DATA2"_s);
        data->SetDeviceType(zemVolumeTypeFile);
        data->SetSizePages(4000);
    }
    ASSERT_TRUE(data->Save()) << Error(database);
    EXPECT_TRUE(data->Exists());
    EXPECT_FALSE(data->Dirty());
    // Read through another session, so that the checks see what the server stored and not what the
    // edited slot still holds.
    const auto seen = VolumesElsewhere();
    EXPECT_EQ(seen->Item(u"DATA0002"_s)->Location(), data->Location());
    // The 8000 pages of the first volume from the profile plus the 4000 just added.
    EXPECT_EQ(seen->DataPages(), 12000);

    // A log volume only into the parameters, and out again.
    const auto log = volumes->NextUnUsedLogDevSpace();
    log->SetLocation(u"/d/LOG2"_s);
    log->SetDeviceType(zemVolumeTypeRaw);
    log->SetSizePages(3000);
    // With true the volume goes into the parameters only. The raw type is used here so that the
    // check in the other session also proves that the type is stored and not just assumed to be a
    // file.
    ASSERT_TRUE(log->Save(true)) << Error(database);
    EXPECT_EQ(VolumesElsewhere()->Item(u"LOG002"_s)->DeviceType(), zemVolumeTypeRaw);
    ASSERT_TRUE(log->Delete()) << Error(database);
    EXPECT_FALSE(log->Exists());
    EXPECT_FALSE(VolumesElsewhere()->Item(u"LOG002"_s)->Exists());

    ASSERT_TRUE(data->RealOnlineDelete()) << Error(database);
    EXPECT_FALSE(data->Exists());
    EXPECT_FALSE(VolumesElsewhere()->Item(u"DATA0002"_s)->Exists());
    // The last data volume stays.
    EXPECT_FALSE(volumes->Item(u"DATA0001"_s)->RealOnlineDelete());
    EXPECT_TRUE(volumes->Item(u"DATA0001"_s)->Exists());
}

// Follows a log volume through the whole cycle: mirror the log, add and remove a second volume
// with and without its mirror, then return to a single log. The session in other and its volumes
// in seen check what the server holds after the steps made through database.
TEST_P(VolumesSimTest, TheLogIsMirroredAndSingleAgainWithItsVolumes)
{
    const auto database = Open();
    const auto volumes = database->Volumes();
    ASSERT_TRUE(volumes->Refresh());
    const auto log = volumes->Item(u"LOG001"_s);
    // The mirror is only set on the slot and not saved; SetMirrored picks it up from the volumes
    // of the same Database. Without it the change is refused, as the next test shows.
    log->SetMirroredLocation(u"/m/LOG1"_s);
    log->SetMirroredDeviceType(zemVolumeTypeFile);
    const auto logMode = database->LogMode();
    // The second argument asks for a restart, which is why the state is checked afterwards: the
    // instance has to be online again.
    ASSERT_TRUE(logMode->SetMirrored(true, true)) << Error(database);
    EXPECT_EQ(logMode->LogMode_(), zemLMLogModeMirrored);
    EXPECT_EQ(database->State()->Value(), zemDBStateOnline);

    const auto other = Open();
    ASSERT_TRUE(other->LogMode()->Refresh()) << Error(other);
    EXPECT_EQ(other->LogMode()->LogMode_(), zemLMLogModeMirrored);
    EXPECT_FALSE(other->LogMode()->ChangedParams()); // the restart made the change active
    const auto seen = other->Volumes();
    ASSERT_TRUE(seen->Refresh());
    EXPECT_TRUE(seen->MirroredLog());
    EXPECT_TRUE(seen->Item(u"LOG001"_s)->MirroredExists());
    EXPECT_EQ(seen->Item(u"LOG001"_s)->MirroredLocation(), u"/m/LOG1"_s);
    EXPECT_TRUE(seen->CompleteMirroredLog());

    // A further log volume of the mirrored log comes with its mirror and goes without it.
    ASSERT_TRUE(volumes->Refresh());
    // Refresh replaced the slots, so the slot must be fetched after it. Only the new object knows
    // that the log is mirrored by now.
    const auto second = volumes->Item(u"LOG002"_s);
    ASSERT_TRUE(second->Mirrored());
    second->SetLocation(u"/d/LOG2"_s);
    second->SetDeviceType(zemVolumeTypeFile);
    second->SetSizePages(3000);
    second->SetMirroredLocation(u"/m/LOG2"_s);
    second->SetMirroredDeviceType(zemVolumeTypeFile);
    ASSERT_TRUE(second->Save()) << Error(database);
    EXPECT_TRUE(second->MirroredExists());
    ASSERT_TRUE(seen->Refresh());
    EXPECT_EQ(seen->Item(u"LOG002"_s)->MirroredLocation(), u"/m/LOG2"_s);
    // With true only the mirror is deleted, so the volume itself has to survive.
    ASSERT_TRUE(second->Delete(true)) << Error(database);
    EXPECT_TRUE(second->Exists());
    EXPECT_FALSE(second->MirroredExists());
    // The slot was left without a mirror, so location and type are set again; this gives the
    // following plain Delete a pair to remove.
    second->SetMirroredLocation(u"/m/LOG2"_s);
    second->SetMirroredDeviceType(zemVolumeTypeFile);
    ASSERT_TRUE(second->Save(true)) << Error(database);
    ASSERT_TRUE(second->Delete()) << Error(database);
    ASSERT_TRUE(seen->Refresh());
    EXPECT_FALSE(seen->Item(u"LOG002"_s)->Exists());
    EXPECT_FALSE(seen->Item(u"LOG002"_s)->MirroredExists());

    ASSERT_TRUE(volumes->Refresh());
    ASSERT_TRUE(logMode->SetMirrored(false, false)) << Error(database);
    ASSERT_TRUE(other->LogMode()->Refresh());
    EXPECT_EQ(other->LogMode()->LogMode_(), zemLMLogModeSingle);
    EXPECT_TRUE(other->LogMode()->ChangedParams()); // no restart: the change waits
    ASSERT_TRUE(seen->Refresh());
    // The slots come from the parameters, so the mirror is already gone here although the running
    // instance has not been restarted.
    EXPECT_FALSE(seen->Item(u"LOG001"_s)->MirroredExists());
}

// The log slot gets no mirror location, so the change has to fail and leave the log single, both
// in the object that tried it and in what another session reads from the server.
TEST_P(VolumesSimTest, MirroringWithoutAMirrorIsRejectedAndTheFileIsRestored)
{
    const auto database = Open();
    ASSERT_TRUE(database->Volumes()->Refresh());
    const auto logMode = database->LogMode();
    ASSERT_TRUE(logMode->Refresh());
    EXPECT_FALSE(logMode->SetMirrored(true, false));
    EXPECT_EQ(database->LastError()->Number(), -24973);
    EXPECT_TRUE(database->LastError()->Text().contains(u"LOG_MIRRORED"_s)) << Error(database);
    EXPECT_EQ(logMode->LogMode_(), zemLMLogModeSingle);
    EXPECT_FALSE(database->State()->NoRestartInfo());
    const auto other = Open();
    ASSERT_TRUE(other->LogMode()->Refresh());
    EXPECT_EQ(other->LogMode()->LogMode_(), zemLMLogModeSingle);
}

TEST_P(VolumesSimTest, AFailedStartOfTheLogModeSessionFailsTheChange)
{
    const auto database = Open();
    const auto volumes = database->Volumes();
    ASSERT_TRUE(volumes->Refresh());
    // The mirror is complete, so the injected error of the session start is the only thing left
    // that can fail the change.
    volumes->Item(u"LOG001"_s)->SetMirroredLocation(u"/m/LOG1"_s);
    volumes->Item(u"LOG001"_s)->SetMirroredDeviceType(zemVolumeTypeFile);
    ASSERT_TRUE(Sim().InjectFault(
        u"command=param_startsession error=\"-24996,ERR_PARAM:held by another session\""_s));
    EXPECT_FALSE(database->LogMode()->SetMirrored(true, false));
    EXPECT_TRUE(database->LastError()->Text().contains(u"held by another session"_s))
        << Error(database);
    EXPECT_EQ(database->State()->Value(), zemDBStateOnline);
}

// Two releases lie below 7.4 and have a system slot, two belong to 7.4, and one reaches 7.6 and
// takes quoted locations. A new entry has to keep the text comparisons of the fixture valid.
INSTANTIATE_TEST_SUITE_P(Releases, VolumesSimTest,
                         ::testing::Values("7.1.04", "7.3.00", "7.4.03.05", "7.4.04", "7.6.00.12"));

// Needs no volumes, so its profile has none, and it starts from the plain simulator fixture. The
// test therefore builds, opens and cleans up its Database itself.
class LogSettingsTest : public zemsim::testing::SimulatorTest,
                        public ::testing::WithParamInterface<const char *>
{
protected:
    zemsim::testing::ProcessOptions Options() const override
    {
        zemsim::testing::ProcessOptions options;
        options.profileXml = Profile(QString::fromLatin1(GetParam()));
        return options;
    }
};

TEST_P(LogSettingsTest, OverwriteAndWriterChangesAreSeenByTheNextRead)
{
    auto database = std::make_shared<Database>();
    database->SetName(Sim().Address() + u":DB1"_s);
    database->SetUserName(u"dbm,dbm"_s);
    ASSERT_TRUE(database->OpenSession(true)) << Error(database);
    const auto logMode = database->LogMode();
    ASSERT_TRUE(logMode->SetAutoOverwrite(true, false)) << Error(database);
    ASSERT_TRUE(logMode->SetLogWriter(false, false)) << Error(database);
    EXPECT_EQ(logMode->OverwriteMode(), zemLMLogOverwriteModeOverwrite);
    EXPECT_EQ(logMode->LogWriter(), zemLMLogWriterDeactivated);
    // Up to here the values could be the ones the setters left in the object. After this refresh
    // the same checks have to hold for what the server reports.
    ASSERT_TRUE(database->State()->Refresh(true)) << Error(database);
    EXPECT_EQ(logMode->OverwriteMode(), zemLMLogOverwriteModeOverwrite);
    EXPECT_EQ(logMode->LogWriter(), zemLMLogWriterDeactivated);
    database->CleanUp();
}

INSTANTIATE_TEST_SUITE_P(Releases, LogSettingsTest, ::testing::Values("7.4.03.11", "7.6.00.12"));

} // namespace
} // namespace zemobjects
