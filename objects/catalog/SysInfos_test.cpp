/*
 * Checks the statements and session commands behind the view list and a single view, and how their
 * replies are read. CatalogFake answers connect and release itself, so queued replies go to the
 * selects and fetches only; replies can also be tied to the beginning of a command. Sent returns
 * the commands since the last Mark. A view is taken from a refreshed list first and then opened,
 * which reads its columns before its rows.
 */
#include "objects/catalog/CatalogTesting_p.h"
#include "objects/catalog/SysInfo.h"
#include "objects/catalog/SysInfos.h"

#include "platform/com/AutomationError.h"

#include <gtest/gtest.h>

namespace zemobjects {
namespace {

using namespace Qt::StringLiterals;
using testing::CatalogFake;
using testing::Commands;
using testing::Narrow;
using testing::NoRow;

TEST(SysInfosTest, TheViewListAndColumnStatementsFollowTheRelease)
{
    struct Case
    {
        const char16_t *release;
        const char16_t *prefix; // execute word of the release
        const char16_t *condition;
        const char16_t *columns;
    };
    const Case cases[] = {
        {u"7.4.03.35", u"sql_execute ", u"OWNER='SYSINFO' AND TYPE='SYSTEM'",
         u"WHERE OWNER='SYSINFO' AND TABLENAME='V''1' AND TYPE='SYSTEM' ORDER BY COLUMNNO"},
        {u"7.5.00.30", u"db_execute ", u"OWNER='SYSINFO' AND TYPE='SYSTEM'",
         u"WHERE OWNER='SYSINFO' AND TABLENAME='V''1' AND TYPE='SYSTEM' ORDER BY COLUMNNO"},
        {u"7.6.00.01", u"db_execute ", u"SCHEMA='SYSINFO'",
         u"WHERE SCHEMA='SYSINFO' AND TABLENAME='V''1' ORDER BY COLUMNNO"},
        {u"7.6.00.02", u"db_execute ", u"SCHEMANAME='SYSINFO'",
         u"WHERE SCHEMANAME='SYSINFO' AND TABLENAME='V''1' ORDER BY COLUMNNO"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(Narrow(c.release));
        CatalogFake fake(c.release);
        fake.Queue(u"OK\nEND\n'V'1';'A view'\n");
        const auto views = fake.database->SysInfos();
        ASSERT_TRUE(views->Refresh());
        const std::u16string prefix = c.prefix;
        const std::u16string connect = prefix == u"sql_execute " ? u"sql_connect" : u"db_connect";
        const std::u16string release = prefix == u"sql_execute " ? u"sql_release" : u"db_release";
        EXPECT_EQ(
            fake.Sent(),
            (Commands{connect,
                      prefix + u"SELECT TABLENAME,C_COMMENT FROM SYSDD.TABLES WHERE " + c.condition,
                      release}));
        fake.Mark();
        // This answers the column query. A view without column descriptions does not open, so no
        // data select needs a reply.
        fake.Queue(NoRow);
        // The view name holds a quote, which stays inside its literal.
        ASSERT_EQ(views->Item(1)->Name(), u"V'1"_s);
        // Sent()[0] is the connect, so the column query is at index 1. V'1 appears in it as
        // 'V''1'.
        EXPECT_FALSE(views->Item(1)->OpenSysInfo());
        EXPECT_EQ(fake.Sent()[1], prefix
                                      + u"SELECT COLUMNNAME,DATATYPE,C_COMMENT FROM "
                                        u"SYSDD.COLUMNS "
                                      + c.columns);
    }
}

TEST(SysInfosTest, RefreshReadsEveryChunkAndStartsFromAnEmptyList)
{
    CatalogFake fake;
    // The third field of the first row is more than the list reads and must not shift the row
    // after it.
    fake.Queue(u"OK\nCONTINUE\n'ACTIVECONFIGURATION';'Parameters';'extra'\n'SESSIONS';(null)\n");
    // SESSIONS comes again in the second chunk and is skipped, so four rows make three views and
    // the first comment, "(null)", stays. That text is kept as it is, not turned into an empty
    // string.
    fake.Queue(u"OK\nEND\n'SNAPSHOTS';'Snapshot'\n'SESSIONS';'twice'\n");
    const auto views = fake.database->SysInfos();
    ASSERT_TRUE(views->Refresh());
    ASSERT_EQ(views->Count(), 3);
    EXPECT_EQ(views->Item(2)->Name(), u"SESSIONS"_s);
    EXPECT_EQ(views->Item(2)->Comment(), u"(null)"_s);
    // Names are found whatever their case, unlike the user names of SQLUsers.
    EXPECT_EQ(views->ItemByName(u"snapshots"_s)->Index(), 3);
    EXPECT_EQ(views->Item(1)->Database(), fake.database.get());
    EXPECT_THROW(views->Item(4), platform::com::AutomationError);
    EXPECT_THROW(views->ItemByName(u"NONE"_s), platform::com::AutomationError);
    fake.Queue(u"OK\nEND\n'INSTANCE';'Instance'\n");
    ASSERT_TRUE(views->Refresh());
    ASSERT_EQ(views->Count(), 1);
    EXPECT_EQ(views->Item(1)->Index(), 1);
}

TEST(SysInfosTest, AListWithoutViewsOrARefusedFetchFails)
{
    // An empty view list is a failure, although an empty user list or a missing snapshot is not.
    // The error 100 is still there after the release.
    CatalogFake fake(u"7.6.00.12", {{u"db_execute", NoRow}});
    EXPECT_FALSE(fake.database->SysInfos()->Refresh());
    EXPECT_EQ(fake.Sent().back(), u"db_release");
    EXPECT_EQ(fake.database->LastError()->SQLNumber(), 100);

    CatalogFake paged(u"7.6.00.12", {{u"db_fetch", NoRow}});
    paged.Queue(u"OK\nCONTINUE\n'A';'a'\n");
    const auto views = paged.database->SysInfos();
    EXPECT_FALSE(views->Refresh());
    EXPECT_EQ(views->Count(), 1); // read before the refusal
}

TEST(SysInfosTest, AViewReadsItsColumnsThenItsRows)
{
    CatalogFake fake;
    fake.Queue(u"OK\nEND\n'V';'c'\n");
    const auto views = fake.database->SysInfos();
    ASSERT_TRUE(views->Refresh());
    const auto view = views->Item(1);
    // One row per column: name, type, comment. FLOAT is there to show that only FIXED becomes a
    // number.
    fake.Queue(u"OK\nEND\n'ID';'FIXED';'Session'\n'NAME';'CHAR';(null)\n'AT';'FLOAT';'x'\n");
    fake.Queue(u"OK\nEND\n1;'A';2.5\n");
    ASSERT_TRUE(view->OpenSysInfo());
    EXPECT_FALSE(view->NoResult());
    // Known before the first GetRow. The look ahead must not use up the row, which is still read
    // below.
    EXPECT_TRUE(view->SingleRow());
    ASSERT_EQ(view->ColumnCount(), 3);
    EXPECT_EQ(view->ColumnType(0), cotNumber);
    EXPECT_EQ(view->ColumnType(1), cotCharacter);
    EXPECT_EQ(view->ColumnType(2), cotCharacter);
    EXPECT_EQ(view->ColumnComment(1), u"(null)"_s);
    ASSERT_TRUE(view->GetRow());
    QString field;
    ASSERT_TRUE(view->GetField(field));
    EXPECT_EQ(field, u"1"_s);
    EXPECT_TRUE(view->EndOfRows());
    EXPECT_EQ(view->Rows(), 1);
    EXPECT_EQ(fake.Sent().back(), u"db_execute SELECT * FROM SYSINFO.V");

    // One row that the server follows with more is no single row.
    fake.Queue(u"OK\nEND\n'ID';'FIXED';'Session'\n");
    fake.Queue(u"OK\nCONTINUE\n1\n");
    ASSERT_TRUE(view->OpenSysInfo());
    EXPECT_FALSE(view->SingleRow());
    // Rows counts what GetRow has stepped through, not what has arrived, so it is 0 right after
    // the open.
    EXPECT_EQ(view->Rows(), 0);

    // The columns arrive but the data select finds no row: the open succeeds with NoResult, and
    // the one column is kept.
    fake.Queue(u"OK\nEND\n'ID';'FIXED';'Session'\n");
    fake.Queue(NoRow);
    ASSERT_TRUE(view->OpenSysInfo());
    EXPECT_TRUE(view->NoResult());
    EXPECT_EQ(view->ColumnCount(), 1);
    fake.Mark();
    EXPECT_TRUE(view->CloseSysInfo());
    EXPECT_EQ(fake.Sent(), Commands{u"db_release"});
    EXPECT_EQ(view->ColumnCount(), 1); // kept until the next open
}

TEST(SysInfosTest, AServerThatNeverEndsTheViewListIsFollowedOnlySoFar)
{
    // Each fetch brings V2 again and announces more. AddView skips the repeats, so the list would
    // stay at two views while the read went on; the reader has to stop by itself and report
    // -24100.
    CatalogFake fake(u"7.6.00.12", {{u"db_execute", u"OK\nCONTINUE\n'V1';'A view'\n"},
                                    {u"db_fetch", u"OK\nCONTINUE\n'V2';'Another'\n"}});
    const auto views = fake.database->SysInfos();
    EXPECT_FALSE(views->Refresh());
    EXPECT_EQ(fake.database->LastError()->Number(), -24100);
    EXPECT_TRUE(fake.database->LastError()->Text().contains(u"did not end"_s));
}

} // namespace
} // namespace zemobjects
