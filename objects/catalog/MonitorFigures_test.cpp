/*
 * Checks the cache, activity, data area and log area figures against a scripted server, which
 * answers a command by the beginning of its text and accepts statements that have no rule. A test
 * picks a release and its replies, opens an online database with the mark set behind the opening
 * commands, refreshes a figure object and then compares its values and the commands sent since the
 * mark. Slots that no reply filled read -1 and the spare last slot of a table reads 0, so the two
 * cases stay distinguishable.
 */
#include "objects/catalog/MonitorTesting_p.h"
#include "objects/catalog/DataArea.h"
#include "objects/catalog/InfoActivity.h"
#include "objects/catalog/InfoCaches.h"
#include "objects/catalog/LogArea.h"
#include "objects/configuration/Parameters.h"

#include "platform/com/AutomationError.h"

#include <gtest/gtest.h>

namespace zemobjects {
namespace {

using namespace Qt::StringLiterals;
using testing::Commands;
using testing::ScriptedServer;
using testing::SentWith;
using testing::ServerOptions;

// An error reply with two numbers: the tests expect SQLNumber to give -4004 from the last line,
// not the -24988 of the line before it.
const std::u16string Failure = u"ERR\n-24988,ERR_SQL:sql error\n-4004,Unknown table name\n";

TEST(InfoCachesTest, ReadsSizesInKBAndTheAccessesOf7403)
{
    // CACHE_SIZE counts pages of 8 KB here, so 1000 becomes 8000, while MEM_ENHANCE_LIMIT 2
    // becomes 2 * 1024 = 2048. The last row, cache_size with 9, must not turn the 8000 into 72,
    // and the lower-case yes must read as false.
    ScriptedServer server(ServerOptions(
        u"7.4.03.32",
        {{u"sql_execute SELECT DESCRIPTION,VALUE FROM SYSDBA.DBPARAMETERS",
          u"OK\nEND\n'CACHE_SIZE';'1000'\n'DATA_CACHE';'500'\n'USE_MEM_ENHANCE';'yes'\n"
          u"'MEM_ENHANCE_LIMIT';'2'\n'cache_size';'9'\n"},
         {u"sql_execute SELECT DESCRIPTION, NUMERIC_VALUE", u"OK\nEND\n'DATACACHE SIZE';4000\n"},
         {u"sql_execute SELECT T1", u"OK\nEND\n'Data cache accesses';100;90;10\n"}}));
    const auto database = testing::OpenOnline(server);
    const auto caches = database->InfoCaches();
    ASSERT_TRUE(caches->Refresh()) << database->LastError()->Text().toStdString();
    EXPECT_EQ(caches->CacheSize(), 8000);
    EXPECT_EQ(caches->DataCache(), 4000); // the configuration view's KB
    EXPECT_FALSE(caches->UseMemEnhance());
    EXPECT_EQ(caches->MemEnhanceLimit(), 2048);
    // The reply had no row for this parameter, so the figure stays at -1.
    EXPECT_EQ(caches->RollbackCache(), -1);
    EXPECT_EQ(caches->DataCacheAccess(0), 100);
    EXPECT_EQ(caches->DataCacheAccess(1), 90);
    // An index of 2.5 lands on slot 2, not 3. Slot 3 is the spare one, and 4 lies past the table
    // and throws.
    EXPECT_EQ(caches->DataCacheAccess(2.5), 10);
    EXPECT_EQ(caches->DataCacheAccess(3), 0);
    EXPECT_THROW(caches->DataCacheAccess(4), platform::com::AutomationError);
    EXPECT_EQ(caches->CatalogCacheAccess(0), -1);
    EXPECT_EQ(caches->DataCacheNo(), -1);
    const Commands sql = SentWith(server, u"sql_");
    // Connect, three statements and release make five, which puts the parameter statement at index
    // 1 and the accesses statement at index 3.
    ASSERT_EQ(sql.size(), 5u); // no page count statement outside the in-memory edition
    EXPECT_EQ(sql[1], u"sql_execute SELECT DESCRIPTION,VALUE FROM SYSDBA.DBPARAMETERS WHERE "
                      u"DESCRIPTION='CACHE_SIZE' OR DESCRIPTION='ROLLBACK_CACHE' OR "
                      u"DESCRIPTION='SEQUENCE_CACHE' OR DESCRIPTION='CAT_CACHE_SUPPLY' OR "
                      u"DESCRIPTION='MEM_ENHANCE_LIMIT' OR DESCRIPTION='USE_MEM_ENHANCE' OR "
                      u"DESCRIPTION='DATA_CACHE' OR DESCRIPTION='CONVERTER_CACHE' ");
    EXPECT_EQ(sql[3], u"sql_execute SELECT T1.DESCRIPTION, T1.VALUE, T2.VALUE , T3.VALUE FROM "
                      u"MONITOR_CACHES T1, MONITOR_CACHES T2, MONITOR_CACHES T3 WHERE "
                      u"T1.DESCRIPTION LIKE '%accesses' AND T2.DESCRIPTION LIKE '%accesses "
                      u"successful' and T3.DESCRIPTION like '%accesses unsuccessful' and "
                      u"T1.DESCRIPTION = SUBSTR(T2.DESCRIPTION,1,LENGTH(T1.DESCRIPTION)) and "
                      u"T1.DESCRIPTION = SUBSTR(T3.DESCRIPTION,1,LENGTH(T1.DESCRIPTION))");
    // No parameter session was open before, so Refresh starts one for its two reads and ends it
    // itself, with an abort.
    EXPECT_EQ(SentWith(server, u"param_"),
              (Commands{u"param_startsession", u"param_getfull CACHE_SIZE",
                        u"param_getfull CAT_CACHE_SUPPLY", u"param_abortsession"}));

    // The page size is turned into whole KB before it is multiplied: 512 bytes become 0 KB, so
    // 1000 pages give 0 and not 500.
    database->SetPageSize(512);
    ASSERT_TRUE(caches->Refresh());
    EXPECT_EQ(caches->CacheSize(), 0);
}

// The second of the three statements fails. The accesses statement must then not be sent, but the
// session is still released once and both parameters are still read. Refresh reports the failure,
// and LastError must keep the SQL error although further commands followed it.
TEST(InfoCachesTest, AFailedStatementStopsTheSQLPartButNotTheParameters)
{
    ScriptedServer server(
        ServerOptions(u"7.4.03.32", {{u"sql_execute SELECT DESCRIPTION, NUMERIC_VALUE", Failure}}));
    const auto database = testing::OpenOnline(server);
    const auto caches = database->InfoCaches();
    EXPECT_FALSE(caches->Refresh());
    EXPECT_EQ(database->LastError()->SQLNumber(), -4004);
    EXPECT_TRUE(SentWith(server, u"sql_execute SELECT T1").empty());
    EXPECT_EQ(SentWith(server, u"sql_release").size(), 1u);
    EXPECT_EQ(SentWith(server, u"param_getfull").size(), 2u);
    EXPECT_EQ(caches->DataCacheAccess(0), -1);
}

// On this release the locks come as one row of plain fields instead of named rows, so the figures
// are taken by position. The maximum and average sets are half of the first two fields: 64 gives
// 32 and 7 gives 3.5. The table locks are the last field, 150. Figures the row does not carry stay
// at -1.
TEST(InfoActivityTest, OlderServersReadTheLockControlTable)
{
    ScriptedServer server(ServerOptions(
        u"7.2.05.10",
        {{u"sql_execute SELECT * FROM SYSDD.CTRL_LOCKS ", u"OK\nEND\n64;7;4;1;930;150\n"},
         {u"sql_execute SELECT DESCRIPTION, VALUE FROM SYSDD.MONITOR WHERE TYPE = 'PAGES' ",
          u"OK\nEND\n'Virtual reads';5\n'Virtual  writes';6\n"}}));
    const auto database = testing::OpenOnline(server);
    const auto activity = database->InfoActivity();
    ASSERT_TRUE(activity->Refresh());
    EXPECT_EQ(activity->LockValue(zemIALVMaximumSet), 32);
    EXPECT_EQ(activity->LockValue(zemIALVAverageSet), 3.5);
    EXPECT_EQ(activity->LockValue(zemIALVTableLocks), 150);
    EXPECT_EQ(activity->LockValue(zemIALVAvailableEntries), -1);
    EXPECT_EQ(activity->LockValue(zemIALVLockOwner), -1);
    // The spare slot of the lock table, which reads 0 even though nothing was read into it.
    EXPECT_EQ(activity->LockValue(9), 0);
    EXPECT_EQ(activity->IOValue(zemIAIVLogicalReads), -1); // one blank is another row
    // This row is found because its name has two blanks between the words, exactly as the lookup
    // expects.
    EXPECT_EQ(activity->IOValue(zemIAIVLogicalWrites), 6);
    EXPECT_THROW(activity->CommandValue(26), platform::com::AutomationError);
    // The order matters as well as the text: load, pages, locks, then log, where a failed step
    // would keep the later ones from being sent.
    EXPECT_EQ(SentWith(server, u"sql_execute"),
              (Commands{u"sql_execute SELECT DESCRIPTION, VALUE FROM SYSDD.MONITOR WHERE TYPE = "
                        u"'LOAD' ",
                        u"sql_execute SELECT DESCRIPTION, VALUE FROM SYSDD.MONITOR WHERE TYPE = "
                        u"'PAGES' ",
                        u"sql_execute SELECT * FROM SYSDD.CTRL_LOCKS ",
                        u"sql_execute SELECT DESCRIPTION, VALUE FROM SYSDD.MONITOR WHERE TYPE = "
                        u"'LOG' "}));
}

TEST(InfoActivityTest, TheLockStatisticsViewFollowsThePatchLevel)
{
    const std::pair<std::u16string, std::u16string> cases[] = {
        {u"7.6.00.03", u"sql_execute SELECT DESCRIPTION, VALUE FROM SYSDD.LOCKSTATISTICS_OLD "},
        {u"7.6.01.00", u"sql_execute SELECT DESCRIPTION, VALUE FROM SYSDD.LOCKSTATISTICS "},
        {u"7.3.00.25", u"sql_execute SELECT DESCRIPTION, VALUE FROM SYSDD.LOCKSTATISTICS "},
    };
    for (const auto &[release, statement] : cases) {
        SCOPED_TRACE(QString::fromStdU16String(release).toStdString());
        // A server and database of its own for each release keep the commands of one case out of
        // the next. No rules are needed, as the refresh succeeds on replies without rows.
        ScriptedServer server(ServerOptions(release));
        const auto database = testing::OpenOnline(server);
        ASSERT_TRUE(database->InfoActivity()->Refresh());
        // The prefix stops at LOCK and so matches both view names; the comparison therefore also
        // proves that the other view was not read.
        EXPECT_EQ(SentWith(server, u"sql_execute SELECT DESCRIPTION, VALUE FROM SYSDD.LOCK"),
                  (Commands{statement}));
        database->CleanUp();
    }
}

TEST(InfoActivityTest, AFailedLoadStatementStopsEverything)
{
    // The short prefix makes every SELECT fail, so a step sent after the load statement would show
    // up in the count of commands.
    ScriptedServer server(ServerOptions(u"7.6.00.12", {{u"sql_execute SELECT", Failure}}));
    const auto database = testing::OpenOnline(server);
    const auto activity = database->InfoActivity();
    EXPECT_FALSE(activity->Refresh());
    EXPECT_EQ(server.Since().size(), 3u); // connect, load, release
    EXPECT_EQ(activity->IOValue(zemIAIVPhysicalReads), -1);
    EXPECT_EQ(activity->LogValue(zemIALVPagesWritten), -1);
    EXPECT_EQ(database->LastError()->SQLNumber(), -4004);
}

// The session is opened before the mark. The single command behind it proves that RefreshLog
// neither connected again nor released a session that its caller still uses.
TEST(InfoActivityTest, RefreshLogLeavesAnOpenSessionOpen)
{
    ScriptedServer server(
        ServerOptions(u"7.6.00.12", {{u"sql_execute SELECT DESCRIPTION, VALUE FROM MONITOR_LOG ",
                                      u"OK\nEND\n'Log queue group commits';12\n"}}));
    const auto database = testing::OpenOnline(server);
    ASSERT_TRUE(database->SQLConnect());
    server.Mark();
    ASSERT_TRUE(database->InfoActivity()->RefreshLog());
    EXPECT_EQ(server.Since(),
              (Commands{u"sql_execute SELECT DESCRIPTION, VALUE FROM MONITOR_LOG "}));
    EXPECT_TRUE(database->ConnectedSQL());
    EXPECT_EQ(database->InfoActivity()->LogValue(zemIALVGroupCommits), 12);
}

TEST(DataAreaTest, UsedAndFreePagesFollowTheRelease)
{
    struct Case
    {
        // The row is the server's answer to the statistics statement; its fields follow the order
        // of the selected columns.
        std::u16string release, row;
        qint64 used, free, reserved;
        bool withReservedColumn;
    };
    const Case cases[] = {
        {u"7.3.00.25", u"1000;900;100;20;7;5", 125, 875, 5, true},
        {u"7.4.03.32", u"1000;900;100;20;7", 120, 880, -1, false},
        // Beyond 32 bits.
        {u"7.6.00.12", u"6000000000;900;3000000000;1000000000;7", 4000000000, 2000000000, -1,
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString::fromStdU16String(c.release).toStdString());
        // The second rule gives the statement on ID and USEDSIZE a good reply without rows, so the
        // outcome depends on the statistics row alone.
        ScriptedServer server(
            ServerOptions(c.release, {{u"sql_execute SELECT SIZE", u"OK\nEND\n" + c.row + u"\n"},
                                      {u"sql_execute SELECT ID,USEDSIZE", u"OK\nEND\n"}}));
        const auto database = testing::OpenOnline(server);
        const auto area = database->DataArea();
        ASSERT_TRUE(area->Refresh()) << database->LastError()->Text().toStdString();
        EXPECT_EQ(area->Value(zemDAVUsed), c.used);
        EXPECT_EQ(area->Value(zemDAVFree), c.free);
        EXPECT_EQ(area->Value(zemDAVReservedRedo), c.reserved);
        EXPECT_EQ(area->Value(zemDAVChanged), 7);
        EXPECT_EQ(area->Value(8), 0);
        const Commands statement = SentWith(server, u"sql_execute SELECT SIZE");
        ASSERT_EQ(statement.size(), 1u);
        // The column may be asked for on the first release only, so the end of the statement is
        // checked in both directions.
        EXPECT_EQ(statement[0].ends_with(u",RESERVED_REDO_SIZE FROM SYSDD.SERVERDB_STATS"),
                  c.withReservedColumn);
        database->CleanUp();
    }
}

// The area row is read before the log monitor, whose failure makes Refresh return false but does
// not wipe the figures already stored. Free pages are 6400 - 900 = 5500. The release that follows
// must close the session and leave the error of the failed statement in LastError.
TEST(LogAreaTest, AFailedLogMonitorFailsTheRefreshWithTheFiguresRead)
{
    ScriptedServer server(ServerOptions(
        u"7.6.00.12", {{u"sql_execute SELECT LOG_PAGES", u"OK\nEND\n6400;1000;900;450;300;20;5\n"},
                       {u"sql_execute SELECT DESCRIPTION, VALUE FROM MONITOR_LOG", Failure},
                       {u"sql_execute SELECT ID,USEDSIZE", u"OK\nEND\n"}}));
    const auto database = testing::OpenOnline(server);
    const auto area = database->LogArea();
    EXPECT_FALSE(area->Refresh());
    EXPECT_EQ(area->Value(zemLAVTotal), 6400);
    EXPECT_EQ(area->Value(zemLAVFree), 5500);
    EXPECT_EQ(area->Value(zemLAVCheckPoints), 5);
    EXPECT_EQ(database->LastError()->SQLNumber(), -4004);
    EXPECT_FALSE(database->ConnectedSQL());
    EXPECT_EQ(SentWith(server, u"sql_execute SELECT LOG_PAGES"),
              (Commands{u"sql_execute SELECT LOG_PAGES,LOG_SEGMENT_SIZE,USED_LOG_PAGES,"
                        u"LOG_NOT_SAVED,LOG_SINCE_BACKUP,SAVEPOINTS,CHECKPOINTS FROM "
                        u"SYSDD.SERVERDB_STATS"}));
}

} // namespace
} // namespace zemobjects
