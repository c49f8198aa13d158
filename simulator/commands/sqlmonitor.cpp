// Monitor figures on the SQL catalog: the rows of SYSDD.MONITOR for caches, load, pages, locks
// and the log, the MONITOR_* views (from 7.4.03), the lock statistics (from 7.3; the _OLD view
// from 7.6.00.03), the lock control table (below 7.3), the cache parameters and the AWE and
// converter rows of the configuration view (SYSDBA.CONFIGURATION from 7.4.03), and the data
// and log area columns of SYSDD.SERVERDB_STATS (RESERVED_REDO_SIZE below 7.4). The counters
// and the used pages move on with every statement that reads them, so that two reads differ.
//
// Profile attributes of <instance>: dataAreaPages, usedPermPages, usedTempPages,
// reservedRedoPages, logAreaPages, usedLogPages (pages); cacheSizePages, catalogCachePages,
// memEnhanceLimitMB (numbers); dataCacheHitRate (per cent, as info.cpp reads it).

#include "simulator/CommandRegistry.h"
#include "simulator/SimText.h"
#include "simulator/commands/InstanceModel.h"
#include "simulator/commands/PreparedStatement.h"
#include "simulator/commands/SqlStatements.h"

#include <sqlite3.h>

#include <algorithm>
#include <string>
#include <vector>

namespace zemsim {

namespace {

using model::Exec;
using model::Release;

constexpr uint32_t Release73 = Release(7, 3, 0);
constexpr uint32_t Release74 = Release(7, 4, 0);
constexpr uint32_t Release7403 = Release(7, 4, 3);
constexpr uint32_t Release760003 = Release(7, 6, 0, 3);

// One monitor row: its value at the first read and how far it moves with each further read.
struct MonitorRow
{
    const char *type;
    const char *description;
    long long start;
    long long step;
};

// The accesses of each cache, split into successful and unsuccessful ones.
constexpr const char *Caches[] = {
    "Data cache",        "Catalog cache",  "Data cache sqlpage",
    "Data history/undo", "Sequence cache", "Data cache OMS",
    "Data OMS history",  "Rollback cache", "Converter cache",
};

constexpr MonitorRow Rows[] = {
    {"CACHES", "Data cache no of OMS history pages", 120, 0},
    {"LOAD", "SQL commands", 5200, 17},
    {"LOAD", "Creates", 40, 1},
    {"LOAD", "Prepares", 800, 3},
    {"LOAD", "Alters", 12, 0},
    {"LOAD", "Executes", 4100, 11},
    {"LOAD", "Drops", 8, 0},
    {"LOAD", "Rollbacks", 30, 1},
    {"LOAD", "Commits", 2600, 9},
    {"LOAD", "External DBPROC calls", 0, 0},
    {"LOAD", "Internal DBPROC calls", 14, 0},
    {"LOAD", "Updates", 700, 2},
    {"LOAD", "Updates, rows read", 1400, 4},
    {"LOAD", "Updates, rows updated", 690, 2},
    {"LOAD", "Deletes", 90, 1},
    {"LOAD", "Deletes, rows read", 180, 2},
    {"LOAD", "Deletes, rows deleted", 88, 1},
    {"LOAD", "Selects and fetches", 9100, 23},
    {"LOAD", "Selects and fetches, rows read", 64000, 150},
    {"LOAD", "Selects and fetches, rows qual", 21000, 60},
    {"LOAD", "Inserts", 1500, 5},
    {"LOAD", "Inserts, rows inserted", 1510, 5},
    {"LOAD", "Table scans", 310, 1},
    {"LOAD", "Memory sorts / sort&merge", 75, 1},
    {"LOAD", "Isolated index scans", 220, 1},
    {"LOAD", "Memory sorts / sort&merge, rows read", 5100, 12},
    {"PAGES", "Physical reads", 3300, 7},
    {"PAGES", "Virtual  reads", 250000, 400},
    {"PAGES", "Physical writes", 1200, 5},
    {"PAGES", "Virtual  writes", 48000, 90},
    {"LOCK", "Lock list max used entries", 64, 0},
    {"LOCK", "Lock list avg used entries", 7, 0},
    {"LOCK", "Lock list inserted row   entries", 930, 3},
    {"LOCK", "Lock list inserted table entries", 150, 1},
    {"LOCK", "Lock list collisions", 4, 0},
    {"LOCK", "Lock list escalations", 1, 0},
    {"LOG", "Log page physical writes", 2100, 6},
    {"LOG", "Log queue group commits", 45, 1},
    {"LOG", "Log queue waits for log page write", 12, 0},
    {"LOG", "Log queue overflows", 0, 0},
};

struct Figures
{
    long long reads = 0; // statements that read the figures so far
};

Figures &FiguresOf(SimInstance &instance)
{
    return instance.Slot<Figures>("sqlmonitor");
}

using Prepared = model::PreparedStatement;

// A row of SYSDD.MONITOR with its value.
struct Figure
{
    const char *type;
    std::string description;
    long long value;
};

// Every row of SYSDD.MONITOR that moves, with its value after reads statements, in the order
// of the rows. The data cache's accesses split by the hit rate that "info state" reports.
std::vector<Figure> MonitorFigures(const SimInstance &instance, long long reads)
{
    std::vector<Figure> figures;
    const long long hitRate
        = std::clamp(model::Number(instance, "dataCacheHitRate", 99), 0LL, 100LL);
    for (size_t at = 0; at < std::size(Caches); ++at) {
        long long successful = 90000 / static_cast<long long>(at + 1) + 40 * reads;
        long long unsuccessful = 300 / static_cast<long long>(at + 1) + 3 * reads;
        if (at == 0) {
            const long long accesses = successful + unsuccessful;
            successful = accesses * hitRate / 100;
            unsuccessful = accesses - successful;
        }
        const std::string cache = Caches[at];
        figures.push_back({"CACHES", cache + " accesses", successful + unsuccessful});
        figures.push_back({"CACHES", cache + " accesses successful", successful});
        figures.push_back({"CACHES", cache + " accesses unsuccessful", unsuccessful});
    }
    for (const MonitorRow &row : Rows)
        figures.push_back({row.type, row.description, row.start + row.step * reads});
    return figures;
}

// The data and log area figures after reads statements.
void WriteAreaFigures(SimInstance &instance, long long reads)
{
    const long long usedPerm = model::Number(instance, "usedPermPages", 3000) + reads;
    const long long usedLog = model::Number(instance, "usedLogPages", 900) + 2 * reads;
    Exec(instance.Sql(),
         "UPDATE SYSDD.SERVERDB_STATS SET USED_PERM_PAGES = " + std::to_string(usedPerm)
             + ", UPDATED_PERM_PAGES = " + std::to_string(400 + reads) + ", USED_LOG_PAGES = "
             + std::to_string(usedLog) + ", LOG_NOT_SAVED = " + std::to_string(usedLog / 2)
             + ", LOG_SINCE_BACKUP = " + std::to_string(usedLog / 3) + ", SAVEPOINTS = "
             + std::to_string(20 + reads) + ", CHECKPOINTS = " + std::to_string(5 + reads / 4));
}

// The figures after reads statements.
void WriteFigures(SimInstance &instance, long long reads)
{
    Prepared setValue(instance.Sql(), "UPDATE SYSDD.MONITOR SET VALUE = ? WHERE DESCRIPTION = ?");
    for (const Figure &figure : MonitorFigures(instance, reads))
        setValue.Run(figure.value, figure.description);
    WriteAreaFigures(instance, reads);
}

// The table is made again with the columns, its rows carried over: an ALTER TABLE ADD COLUMN
// per column would parse the whole schema again for each. The definition ends as those
// statements would leave it, and the rows read the defaults in the new columns.
void AddServerdbStatsColumns(SimInstance &instance, sqlite3 *db)
{
    const bool below74 = instance.ReleaseNumber() < Release74;
    const std::pair<const char *, long long> columns[] = {
        {"SIZE", model::Number(instance, "dataAreaPages", 12800)},
        {"MAX_PERM_PAGES", model::Number(instance, "dataAreaPages", 12800) * 9 / 10},
        {"USED_PERM_PAGES", 0},
        {"USED_TEMP_PAGES", model::Number(instance, "usedTempPages", 200)},
        {"UPDATED_PERM_PAGES", 0},
        {"RESERVED_REDO_SIZE", model::Number(instance, "reservedRedoPages", 50)},
        {"LOG_PAGES", model::Number(instance, "logAreaPages", 6400)},
        {"LOG_SEGMENT_SIZE", model::Number(instance, "logSegmentSize", 1000)},
        {"USED_LOG_PAGES", 0},
        {"LOG_NOT_SAVED", 0},
        {"LOG_SINCE_BACKUP", 0},
        {"SAVEPOINTS", 0},
        {"CHECKPOINTS", 0},
    };
    std::string added;
    for (const auto &[column, value] : columns) {
        if (below74 || std::string(column) != "RESERVED_REDO_SIZE")
            added += ", " + std::string(column) + " INTEGER DEFAULT " + std::to_string(value);
    }
    std::string definition;
    {
        Prepared read(db, "SELECT sql FROM SYSDD.sqlite_master WHERE type = 'table' AND name = "
                          "'SERVERDB_STATS'");
        read.ForEachRow([&definition](sqlite3_stmt *statement) {
            if (const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)))
                definition = text;
        });
    }
    const std::string create = "CREATE TABLE ";
    if (definition.compare(0, create.size(), create) != 0 || definition.back() != ')')
        return;
    // The rows with their rowids, and the names of the columns they fill.
    std::vector<std::vector<sqlite3_value *>> rows;
    std::string names = "rowid";
    std::string marks = "?";
    {
        Prepared read(db, "SELECT rowid, * FROM SYSDD.SERVERDB_STATS");
        read.ForEachRow([&](sqlite3_stmt *statement) {
            std::vector<sqlite3_value *> &row = rows.emplace_back();
            for (int column = 0; column < sqlite3_column_count(statement); ++column)
                row.push_back(sqlite3_value_dup(sqlite3_column_value(statement, column)));
        });
        for (int column = 1; column < read.Columns(); ++column) {
            names += ',' + SqlName(read.ColumnName(column));
            marks += ",?";
        }
    }
    Exec(db, "DROP TABLE SYSDD.SERVERDB_STATS");
    Exec(db, create + "SYSDD." + definition.substr(create.size(), definition.size() - create.size() - 1)
                 + added + ")");
    Prepared insert(db, "INSERT INTO SYSDD.SERVERDB_STATS (" + names + ") VALUES (" + marks + ")");
    for (std::vector<sqlite3_value *> &row : rows) {
        insert.RunWith(row);
        for (sqlite3_value *value : row)
            sqlite3_value_free(value);
    }
}

void AddCacheParameters(SimInstance &instance, sqlite3 *db)
{
    const bool windows = EqualsNoCase(instance.os, "WIN32");
    const bool below74 = instance.ReleaseNumber() < Release74;
    std::vector<std::pair<std::string, std::string>> parameters = {
        {"CACHE_SIZE", std::to_string(model::Number(instance, "cacheSizePages", 10000))},
        {"SEQUENCE_CACHE", "1"},
        {"CAT_CACHE_SUPPLY", std::to_string(model::Number(instance, "catalogCachePages", 3200))},
        {"CONVERTER_CACHE", "120"},
    };
    if (below74) {
        parameters.push_back({"DATA_CACHE", "8000"});
        parameters.push_back({"ROLLBACK_CACHE", "40"});
    }
    if (windows) {
        parameters.push_back({"USE_MEM_ENHANCE", "YES"});
        parameters.push_back({"MEM_ENHANCE_LIMIT",
                              std::to_string(model::Number(instance, "memEnhanceLimitMB", 64))});
    }
    for (const auto &[name, value] : parameters) {
        for (const char *table : {"SYSDD.XPARAMETERS", "SYSDBA.DBPARAMETERS"})
            Exec(db, std::string("INSERT INTO ") + table + " VALUES (" + SqlQuoted(name) + ","
                         + SqlQuoted(value) + ")");
        Exec(db, "INSERT INTO SYSINFO.ACTIVECONFIGURATION VALUES (" + SqlQuoted(name) + ","
                     + SqlQuoted(value) + ")");
    }
    if (instance.ReleaseNumber() >= Release7403) {
        Exec(db, "CREATE TABLE SYSDBA.CONFIGURATION (DESCRIPTION TEXT, NUMERIC_VALUE INTEGER)");
        Exec(db, "INSERT INTO SYSDBA.CONFIGURATION SELECT * FROM SYSDD.CONFIGURATION");
        Exec(db, "INSERT INTO SYSDBA.CONFIGURATION VALUES ('CONVERTER SIZE', 960)");
        if (windows) {
            Exec(db, "INSERT INTO SYSDBA.CONFIGURATION VALUES ('AWE MAPPED SIZE', 0)");
            Exec(db, "INSERT INTO SYSDBA.CONFIGURATION VALUES ('AWE UNMAPPED SIZE', 0)");
        }
    }
}

void AddLockTables(SimInstance &instance, sqlite3 *db)
{
    const uint32_t release = instance.ReleaseNumber();
    if (release < Release73) {
        Exec(db, "CREATE TABLE SYSDD.CTRL_LOCKS (MAX_USED INTEGER, AVG_USED INTEGER, COLLISIONS "
                 "INTEGER, ESCALATIONS INTEGER, ROW_LOCKS INTEGER, TABLE_LOCKS INTEGER)");
        Exec(db, "INSERT INTO SYSDD.CTRL_LOCKS VALUES (64, 7, 4, 1, 930, 150)");
        return;
    }
    std::vector<std::string> tables = {"SYSDD.LOCKSTATISTICS"};
    if (release >= Release760003)
        tables.push_back("SYSDD.LOCKSTATISTICS_OLD");
    for (const std::string &table : tables) {
        Exec(db, "CREATE TABLE " + table + " (DESCRIPTION TEXT, VALUE INTEGER)");
        Exec(db, "INSERT INTO " + table + " VALUES ('Entries', 20000)");
        Exec(db, "INSERT INTO " + table + " VALUES ('Transactions holding    locks', 3)");
        Exec(db, "INSERT INTO " + table + " VALUES ('Transactions requesting locks', 1)");
    }
}

void CreateMonitor(SimInstance &instance)
{
    sqlite3 *db = instance.Sql();
    if (!db)
        return;
    // One transaction for all that follows.
    Exec(db, "SAVEPOINT monitor");
    {
        // The rows go in with their first figures.
        Prepared insertRow(db, "INSERT INTO SYSDD.MONITOR VALUES (?, ?, ?)");
        for (const Figure &figure : MonitorFigures(instance, 0))
            insertRow.Run(figure.type, figure.description, figure.value);
    }
    if (instance.ReleaseNumber() >= Release7403) {
        // Temporary views may read the attached schemas.
        for (const char *type : {"CACHES", "LOAD", "PAGES", "LOCK", "LOG"})
            Exec(db, std::string("CREATE TEMP VIEW MONITOR_") + type
                         + " AS SELECT DESCRIPTION, VALUE FROM SYSDD.MONITOR WHERE TYPE = '" + type
                         + "'");
    }
    AddServerdbStatsColumns(instance, db);
    AddCacheParameters(instance, db);
    AddLockTables(instance, db);
    WriteAreaFigures(instance, 0);
    Exec(db, "RELEASE monitor");
}

bool ReadsFigures(const std::string &upper)
{
    if (upper.rfind("SELECT", 0) != 0)
        return false;
    for (const char *name : {"MONITOR", "SERVERDB_STATS", "LOCKSTATISTICS", "CTRL_LOCKS"}) {
        if (upper.find(name) != std::string::npos)
            return true;
    }
    return false;
}

std::optional<Reply> MoveFigures(CommandContext &context, const std::string &,
                                 const std::string &statement)
{
    SimInstance *instance = context.Instance();
    if (instance && instance->Sql() && ReadsFigures(ToUpper(statement))) {
        Figures &figures = FiguresOf(*instance);
        WriteFigures(*instance, ++figures.reads);
    }
    return std::nullopt;
}

} // namespace

ZEMSIM_AREA(sqlmonitor)
{
    registry.AddInstanceSetup(&CreateMonitor);
    sqlstatements::AddStatementHandler(&MoveFigures);
}

} // namespace zemsim
