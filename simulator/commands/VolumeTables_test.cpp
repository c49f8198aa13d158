// The catalog tables of the volumes: one row per volume, whole numbers stored as numbers.

#include "simulator/CommandContext.h"
#include "simulator/CommandRegistry.h"
#include "simulator/SimFuzzing_p.h"
#include "simulator/SimSession.h"
#include "simulator/testing/SqlRows.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

namespace zemsim {
namespace {

// The rows of a table, each cell followed by a space, whole numbers marked "#".
std::vector<std::string> Rows(sqlite3 *db, const std::string &table)
{
    // The mark tells the integer 3200 from the text "3200", which would otherwise print alike.
    return testing::SqlRows(db, "SELECT * FROM " + table, [](sqlite3_stmt *statement, int column) {
        const bool number = sqlite3_column_type(statement, column) == SQLITE_INTEGER;
        return (number ? "#" : "") + testing::CellText(statement, column) + ' ';
    });
}

TEST(VolumeTablesTest, HoldEveryVolumeOfANewInstance)
{
    Profile::ServerList servers = fuzzing::DemoServers();
    SimServer &server = *servers[0];
    {
        // The block ends the session and its context before the tables are read, so the rows must
        // come from the instance that the server keeps.
        SimSession session(1, &server, nullptr, "", "", false);
        CommandContext context(session, "db_create DB9 dbm,secret");
        ASSERT_EQ(CommandRegistry::Global().Dispatch(context).text, "OK\n");
    }
    const auto instance = server.FindInstance("DB9");
    ASSERT_TRUE(instance);
    sqlite3 *db = instance->Sql();
    EXPECT_EQ(Rows(db, "SYSDD.DEVSPACESTATISTICS"),
              std::vector<std::string>{"/var/opt/zem/data/DB9/DISKD0001 #3200 "});
    // Both names must give the same rows, so the expected values stand only once, above.
    EXPECT_EQ(Rows(db, "SYSDD.VOLUMESTATISTICS"), Rows(db, "SYSDD.DEVSPACESTATISTICS"));
    // The 3200 of the data volume appears here as 25600, eight times as much.
    EXPECT_EQ(Rows(db, "SYSINFO.DATAVOLUMES"), std::vector<std::string>{"#1 #25600 "});
    // This table lists the log volume as well as the data volume.
    EXPECT_EQ(Rows(db, "SYSMON_IOACCESS"),
              (std::vector<std::string>{"DAT_0001 DAT_0001 #1001 #1002 #1003 #1004 ",
                                        "LOG_001 LOG_001 #1001 #1002 #1003 #1004 "}));
}

} // namespace
} // namespace zemsim
