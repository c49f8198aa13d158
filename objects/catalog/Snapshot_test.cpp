/*
 * Checks which commands the snapshot code sends and what it makes of the replies. CatalogFake is
 * given pairs of a command's beginning and its reply; commands without a pair, such as db_connect
 * or CREATE SNAPSHOT here, succeed. Sent lists the commands that went out, which lets a test prove
 * that none did, or that a session was opened and released around the read.
 */
#include "objects/catalog/CatalogTesting_p.h"
#include "objects/catalog/Snapshot.h"

#include "platform/basic/Basic.h"

#include <gtest/gtest.h>

namespace zemobjects {
namespace {

using namespace Qt::StringLiterals;
using testing::CatalogFake;
using testing::Commands;
using testing::NoRow;

const QDateTime ZeroDate = platform::basic::FromOleDate(0);

TEST(SnapshotTest, RefreshReadsTheFirstRowOfTheSnapshotView)
{
    // The second row is there to be ignored: only the three fields of the first one may reach the
    // snapshot.
    CatalogFake fake(u"7.6.00.12", {{u"db_execute SELECT",
                                     u"OK\nEND\n'SNAP_1';20071231235959;2048.5\n'x';1;1\n"}});
    const auto snapshot = fake.database->Snapshot();
    ASSERT_TRUE(snapshot->Refresh());
    EXPECT_TRUE(snapshot->Exists());
    EXPECT_EQ(snapshot->ID(), u"SNAP_1"_s);
    EXPECT_EQ(snapshot->Name(), snapshot->ID());
    EXPECT_EQ(snapshot->Created(), QDateTime(QDate(2007, 12, 31), QTime(23, 59, 59)));
    EXPECT_EQ(snapshot->UsedSize(), 2048); // halves to even
    // Without an open database session the refresh holds one of its own for the read.
    EXPECT_EQ(fake.Sent(),
              (Commands{u"db_connect", u"db_execute SELECT ID,CREATEDATE,USEDSIZE FROM SYSINFO.SNAPSHOTS",
                        u"db_release"}));
}

TEST(SnapshotTest, RefreshSendsNothingBelow75OrOutsideOnline)
{
    // Each case breaks one condition alone: 7.4 is online but too old, 7.6 is new enough but in
    // the admin state.
    const std::pair<const char16_t *, ZEMDatabaseStateConstants> cases[]
        = {{u"7.4.03.35", zemDBStateOnline}, {u"7.6.00.12", zemDBStateAdmin}};
    for (const auto &[release, state] : cases) {
        CatalogFake fake(release, {}, state);
        const auto snapshot = fake.database->Snapshot();
        ASSERT_TRUE(snapshot->Refresh());
        EXPECT_FALSE(snapshot->Exists());
        EXPECT_EQ(snapshot->Created(), ZeroDate);
        EXPECT_TRUE(fake.Sent().empty());
    }
}

TEST(SnapshotTest, NoSnapshotIsNoFailureButOtherErrorsAre)
{
    CatalogFake fake(u"7.6.00.12", {{u"db_execute SELECT", NoRow}});
    ASSERT_TRUE(fake.database->Snapshot()->Refresh());
    // The error is cleared as well, so a caller that looks at it after the success does not find
    // the 100.
    EXPECT_EQ(fake.database->LastError()->Number(), 0);
    EXPECT_EQ(fake.database->LastError()->Text(), QString());

    CatalogFake refused(u"7.6.00.12", {{u"db_execute SELECT",
                                        u"ERR\n-24988,ERR_SQL:sql\n-4004,Unknown table name\n"}});
    EXPECT_FALSE(refused.database->Snapshot()->Refresh());
    EXPECT_EQ(refused.database->LastError()->SQLNumber(), -4004);
}

TEST(SnapshotTest, CreationTimesOutsideTheCalendarGiveTheZeroDate)
{
    EXPECT_EQ(Snapshot::CreationTime(u"20240229120000"_s),
              QDateTime(QDate(2024, 2, 29), QTime(12, 0)));
    EXPECT_EQ(Snapshot::CreationTime(QString()), ZeroDate);
    // The digits split into year 9999, month 99, day 99 and 99:99:99, which gives no valid time.
    EXPECT_EQ(Snapshot::CreationTime(u"99999999999999"_s), ZeroDate);
}

TEST(SnapshotTest, TheActionsSendOneStatementEachAndReportRefusals)
{
    // The reply that Refresh takes as "no snapshot" is a failure for an action, and its error 100
    // stays readable.
    CatalogFake fake(u"7.6.00.12", {{u"db_execute RESTORE", NoRow}});
    const auto snapshot = fake.database->Snapshot();
    EXPECT_TRUE(snapshot->Create());
    EXPECT_TRUE(snapshot->Drop());
    EXPECT_FALSE(snapshot->Restore());
    EXPECT_EQ(fake.database->LastError()->SQLNumber(), 100);
    EXPECT_EQ(fake.Sent(), (Commands{u"db_execute CREATE SNAPSHOT", u"db_execute DROP SNAPSHOT",
                                     u"db_execute RESTORE SNAPSHOT"}));
}

} // namespace
} // namespace zemobjects
