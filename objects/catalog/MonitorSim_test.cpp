// The figure objects end to end: through the real client library against zemsim.

#include "objects/catalog/DataArea.h"
#include "objects/catalog/InfoActivity.h"
#include "objects/catalog/InfoCaches.h"
#include "objects/catalog/LogArea.h"
#include "objects/configuration/ConfigurationSimTesting_p.h"
#include "objects/configuration/Parameter.h"
#include "objects/configuration/Parameters.h"
#include "objects/session/Database.h"
#include "objects/session/State.h"

#include <gtest/gtest.h>

namespace zemobjects {
namespace {

using namespace Qt::StringLiterals;
using testing::Error;

// Runs a simulator with two instances: DB1 is online and has page figures, DB2 is in the admin
// state and serves the cases where nothing can be read. The test parameter is the server release.
class MonitorSimTest : public testing::SimDatabasesTest,
                       public ::testing::WithParamInterface<const char *>
{
protected:
    zemsim::testing::ProcessOptions Options() const override
    {
        zemsim::testing::ProcessOptions options;
        // The release goes in for %1, the only placeholder of the profile. The page numbers given
        // for DB1 are the ones the area tests compare with, so a change here has to be carried
        // over there.
        options.profileXml = uR"(<zemsim>
  <server name="localhost" release="%1" os="WIN32">
    <instance name="DB1" state="ONLINE" type="AMB" dataAreaPages="12800" usedPermPages="3000"
              usedTempPages="200" logAreaPages="6400" usedLogPages="900">
      <operator name="dbm" password="dbm"/>
      <volume class="DATA" number="1" location="/d/DATA1" size="12800" used="3000"/>
      <volume class="LOG" number="1" location="/d/LOG1" size="6400"/>
    </instance>
    <instance name="DB2" state="ADMIN">
      <operator name="dbm" password="dbm"/>
      <volume class="DATA" number="1" location="/d/DATA1" size="12800"/>
      <volume class="LOG" number="1" location="/d/LOG1" size="6400"/>
    </instance>
  </server>
</zemsim>)"_s.arg(QString::fromLatin1(GetParam()))
                                 .toUtf8();
        return options;
    }
    std::shared_ptr<Database> Open(const QString &instance = u"DB1"_s)
    {
        return Opened(NewDatabase(instance, u"dbm,dbm"_s), true);
    }
};

// Sizes given in pages are multiplied by 8 to KB and the limit by 1024. The access counters grow
// while the server runs, so they are checked by relation and not by value: successful and
// unsuccessful accesses must add up to the total of the same refresh.
TEST_P(MonitorSimTest, CacheFiguresAreReadAndTheAccessesMoveBetweenReads)
{
    const auto database = Open();
    const auto caches = database->InfoCaches();
    ASSERT_TRUE(caches->Refresh()) << Error(database);
    EXPECT_EQ(caches->CacheSize(), 10000 * 8);
    EXPECT_EQ(caches->CatalogCache(), 3200 * 8);
    EXPECT_EQ(caches->MemEnhanceLimit(), 64 * 1024);
    EXPECT_TRUE(caches->UseMemEnhance());
    EXPECT_EQ(caches->Converter(), 960); // the configuration view's KB win
    const double accesses = caches->DataCacheAccess(0);
    EXPECT_GT(accesses, 0);
    EXPECT_EQ(caches->DataCacheAccess(1) + caches->DataCacheAccess(2), accesses);
    EXPECT_GT(caches->ConverterCacheAccess(0), 0);
    EXPECT_EQ(caches->DataCacheAccess(3), 0);
    EXPECT_EQ(caches->DataCacheNoOfSQLData(), 4200 * 8);
    // The total covers four page counts: 4200 + 1800 + 300 + 120 = 6420 pages, or 51360 KB, of
    // which SQL data is 33600 KB.
    EXPECT_EQ(caches->DataCacheNo(), (4200 + 1800 + 300 + 120) * 8);
    EXPECT_FALSE(caches->ParamCacheSize()->Value().isEmpty());
    // Refresh opened both the SQL and the parameter session for itself, so neither may be left
    // open.
    EXPECT_FALSE(database->ConnectedSQL());
    EXPECT_FALSE(database->Parameters()->IsOpen());

    ASSERT_TRUE(caches->Refresh()) << Error(database);
    EXPECT_GT(caches->DataCacheAccess(0), accesses);
}

// The counterpart of the check above: when the caller had already opened the parameter session,
// Refresh must use it and leave it open, because ending it would take the session away from its
// owner.
TEST_P(MonitorSimTest, AParameterSessionOfAnotherCallerStaysOpen)
{
    const auto database = Open();
    ASSERT_TRUE(database->Parameters()->OpenParams()) << Error(database);
    ASSERT_TRUE(database->InfoCaches()->Refresh()) << Error(database);
    EXPECT_TRUE(database->Parameters()->IsOpen());
    // The session is still usable for its owner.
    EXPECT_TRUE(database->Parameters()->Item(u"MAXUSERTASKS"_s)->Refresh()) << Error(database);
    EXPECT_TRUE(database->Parameters()->CloseParams()) << Error(database);
}

// Counters that move are only required to be above 0 and to grow with the second refresh; the
// fixed lock figures are compared exactly.
TEST_P(MonitorSimTest, ActivityCountersAreReadAndMoveBetweenReads)
{
    const auto database = Open();
    const auto activity = database->InfoActivity();
    ASSERT_TRUE(activity->Refresh()) << Error(database);
    const double commands = activity->CommandValue(zemIACVSQL);
    EXPECT_GT(commands, 0);
    EXPECT_GT(activity->CommandValue(zemIACVRowSorts), 0);
    EXPECT_GT(activity->IOValue(zemIAIVLogicalReads), 0);
    EXPECT_EQ(activity->LockValue(zemIALVAverageSet), 3.5);
    EXPECT_EQ(activity->LockValue(zemIALVAvailableEntries), 10000);
    EXPECT_EQ(activity->LockValue(zemIALVLockOwner), 3);
    EXPECT_GT(activity->LockValue(zemIALVRowLocks), 0);
    EXPECT_GT(activity->LogValue(zemIALVPagesWritten), 0);
    EXPECT_FALSE(database->ConnectedSQL());

    ASSERT_TRUE(activity->Refresh()) << Error(database);
    EXPECT_GT(activity->CommandValue(zemIACVSQL), commands);
}

TEST_P(MonitorSimTest, AreaFiguresOfAnOnlineInstanceAddUpAndMove)
{
    const auto database = Open();
    const auto data = database->DataArea();
    ASSERT_TRUE(data->Refresh()) << Error(database);
    EXPECT_EQ(data->Value(zemDAVTotal), 12800);
    EXPECT_EQ(data->Value(zemDAVTempUsed), 200);
    EXPECT_EQ(data->Value(zemDAVReservedRedo), -1);
    // Permanent pages grow from read to read, while temporary pages stay at the profile's 200.
    // Used and free are therefore checked as sums within one refresh: used is permanent plus 200,
    // and free is 12800 less used.
    EXPECT_EQ(data->Value(zemDAVUsed), data->Value(zemDAVPermUsed) + 200);
    EXPECT_EQ(data->Value(zemDAVFree), 12800 - data->Value(zemDAVUsed));
    const qint64 used = data->Value(zemDAVUsed);
    ASSERT_TRUE(data->Refresh()) << Error(database);
    EXPECT_GT(data->Value(zemDAVUsed), used);

    const auto log = database->LogArea();
    ASSERT_TRUE(log->Refresh()) << Error(database);
    EXPECT_EQ(log->Value(zemLAVTotal), 6400);
    EXPECT_EQ(log->Value(zemLAVSegmentSize), 1000);
    EXPECT_EQ(log->Value(zemLAVFree), 6400 - log->Value(zemLAVUsed));
    EXPECT_GT(log->Value(zemLAVSavePoints), 0);
    // InfoActivity was not refreshed here; its log figures were filled by the refresh of the log
    // area.
    EXPECT_GT(database->InfoActivity()->LogValue(zemIALVGroupCommits), 0);
    EXPECT_EQ(log->Volumes(), database->Volumes());
    EXPECT_FALSE(database->ConnectedSQL());
}

// Outside the online state an area refresh skips its statistics and still succeeds, so success
// alone does not mean that there are figures. The loop covers slots 0 to 7; the spare slot after
// them would read 0.
TEST_P(MonitorSimTest, AnAdminInstanceGivesNoAreaFigures)
{
    const auto database = Open(u"DB2"_s);
    ASSERT_EQ(database->State()->Value(), zemDBStateAdmin);
    const auto data = database->DataArea();
    ASSERT_TRUE(data->Refresh()) << Error(database);
    const auto log = database->LogArea();
    ASSERT_TRUE(log->Refresh()) << Error(database);
    for (int type = 0; type < 8; ++type) {
        EXPECT_EQ(data->Value(type), -1);
        EXPECT_EQ(log->Value(type), -1);
    }
    // The cache figures need an online instance for their SQL part.
    EXPECT_FALSE(database->InfoCaches()->Refresh());
    EXPECT_EQ(database->InfoCaches()->CacheSize(), -1);
}

// The five tests run once per release, one on each side of 7.5.
INSTANTIATE_TEST_SUITE_P(Releases, MonitorSimTest, ::testing::Values("7.4.03.32", "7.6.00.12"));

} // namespace
} // namespace zemobjects
