// The data and log area columns of SYSDD.SERVERDB_STATS, as a client reads them.

#include "simulator/SimFuzzing_p.h"
#include "simulator/SimServer.h"
#include "simulator/testing/SqlRows.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

namespace zemsim {
namespace {

using testing::SqlRows;

// The start row keeps its place and reads the figures; the definition lists the columns with
// their defaults after the start, RESERVED_REDO_SIZE only below 7.4.
TEST(MonitorTablesTest, ServerdbStatsHoldsTheAreaFiguresBehindTheStartOfTheInstance)
{
    // These texts are compared character by character with the stored statement, so spacing, order
    // and defaults must match exactly.
    const std::string columns = "SIZE INTEGER DEFAULT 12800, MAX_PERM_PAGES INTEGER DEFAULT 11520, "
                                "USED_PERM_PAGES INTEGER DEFAULT 0, USED_TEMP_PAGES INTEGER DEFAULT 200, "
                                "UPDATED_PERM_PAGES INTEGER DEFAULT 0, ";
    const std::string logColumns = "LOG_PAGES INTEGER DEFAULT 6400, LOG_SEGMENT_SIZE INTEGER DEFAULT 1000, "
                                   "USED_LOG_PAGES INTEGER DEFAULT 0, LOG_NOT_SAVED INTEGER DEFAULT 0, "
                                   "LOG_SINCE_BACKUP INTEGER DEFAULT 0, SAVEPOINTS INTEGER DEFAULT 0, "
                                   "CHECKPOINTS INTEGER DEFAULT 0)";
    // The leading 1 of a row is the rowid, followed by date and time. ARCHIVE differs from DEMO by
    // one column: its 50 stands between UPDATED_PERM_PAGES (400) and LOG_PAGES (6400).
    const struct
    {
        const char *instance;
        std::string definition;
        std::string row;
    } cases[] = {
        {"DEMO", columns + logColumns, "1|20240115|00083015|12800|11520|3000|200|400|6400|1000|900|450|300|20|5"},
        {"ARCHIVE", columns + "RESERVED_REDO_SIZE INTEGER DEFAULT 50, " + logColumns,
         "1|20240115|00083015|12800|11520|3000|200|400|50|6400|1000|900|450|300|20|5"},
    };
    Profile::ServerList servers = fuzzing::DemoServers();
    for (const auto &expected : cases) {
        SCOPED_TRACE(expected.instance);
        std::shared_ptr<SimInstance> instance;
        // The first server that knows the name wins; once instance is set, the remaining servers
        // are not asked.
        for (const auto &server : servers)
            instance = instance ? instance : server->FindInstance(expected.instance);
        ASSERT_TRUE(instance);
        sqlite3 *db = instance->Sql();
        ASSERT_TRUE(db);
        // SQLite keeps the CREATE statement without the schema prefix, hence no SYSDD before the
        // table name.
        EXPECT_EQ(SqlRows(db, "SELECT sql FROM SYSDD.sqlite_master WHERE name = 'SERVERDB_STATS'"),
                  std::vector<std::string>{"CREATE TABLE SERVERDB_STATS (\"DATE\" TEXT, \"TIME\" TEXT, "
                                           + expected.definition});
        // Comparing the whole vector also proves that the table holds exactly one row.
        EXPECT_EQ(SqlRows(db, "SELECT rowid, * FROM SYSDD.SERVERDB_STATS"), std::vector<std::string>{expected.row});
        // The joined row text would look the same for numbers stored as text, so the storage class
        // is checked on the first and the last figure column.
        EXPECT_EQ(SqlRows(db, "SELECT typeof(SIZE), typeof(CHECKPOINTS) FROM SYSDD.SERVERDB_STATS"),
                  std::vector<std::string>{"integer|integer"});
    }
}

} // namespace
} // namespace zemsim
