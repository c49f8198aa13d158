// SQL inside the administration session: sql_connect ... sql_release, sql_execute, sql_fetch,
// sql_info and, from 7.5, the db_* forms. sql_execute, sql_fetch and sql_info run only inside
// the SQL session (sql_connect), the db_* statements only inside the database session
// (db_connect); without it they are refused. Statements run against the instance's SQLite
// catalog, which this area fills with the system tables that the state refresh reads:
// SYSDD.SERVERDB_STATS, SYSDD.CONFIGURATION, SYSDD.MONITOR, SYSDD.SERVER_DB_STATE,
// SYSDD.XPARAMETERS, SYSDBA.DBPARAMETERS, SYSINFO.ACTIVECONFIGURATION, SYSDD.INTERNAL_STATE,
// SYSINFO.LOGINFORMATION, SYSINFO.SNAPSHOTS and SYSINFO.HOTSTANDBYGROUP.
//
// Only single SELECT statements run (plus a few statements without rows such as MONITOR ON);
// rows are ";"-separated, texts in single quotes, NULL as "(null)", paged under the packet
// size; a SELECT without rows is SQL error 100. db_executenice sends the first row as
// "<column>=<value>" lines and keeps the further rows for db_fetch. The catalog area answers
// its own statements first (CatalogModel.h). Profile attributes of <instance>: startDate
// (YYYYMMDD), startTime (00HHMMSS), dataCacheKB, maxUserTasks, logSegmentSize, historyLost
// (YES|NO), resourceMonitor (ON|OFF|COUNTING), omsMonitor (YES|NO), snapshot ("<id>;<date
// yyyy-mm-dd hh:mm:ss>;<size>").

#include "simulator/CommandRegistry.h"
#include "simulator/PagedList.h"
#include "simulator/SimSession.h"
#include "simulator/SimText.h"
#include "simulator/commands/CatalogModel.h"
#include "simulator/commands/InstanceModel.h"
#include "simulator/commands/SqlStatements.h"

#include <sqlite3.h>

#include <cstdio>
#include <string>
#include <vector>

namespace zemsim {

namespace {

using model::Exec;
using model::Release;

constexpr uint32_t Release75 = Release(7, 5, 0);
constexpr int SqlNoRow = 100;
constexpr int SqlSyntax = -3005;
constexpr int SqlUnknownTable = -4004;
// One key for the sql_* and the db_* forms, so a client session has at most one open result. A new
// paged result from either form takes the place of the old one.
const std::string PagedKey = "sql";

// The values are pasted in as SQL literals, so the caller quotes texts with SqlQuoted and passes
// numbers bare: {"'MAXCPU'", "'1'"} ends in VALUES ('MAXCPU','1'). No columns are named, so the
// values must match the table's columns in number and order.
void Insert(sqlite3 *db, const std::string &table, const std::vector<std::string> &values)
{
    std::string statement = "INSERT INTO " + table + " VALUES (";
    for (size_t i = 0; i < values.size(); ++i)
        statement += (i ? "," : "") + values[i];
    Exec(db, statement + ")");
}

// Builds the system tables once as an instance setup. The order matters: attach the schemas, open
// the savepoint, create and fill the tables, release, and only then lower the attach limit.
void CreateCatalog(SimInstance &instance)
{
    sqlite3 *db = instance.Sql();
    if (!db)
        return;
    // Each schema is a separate in-memory database, so names such as SYSDD.MONITOR resolve in
    // SQLite as written, without any translation of the client's statement.
    for (const char *schema : {"SYSDD", "SYSDBA", "SYSINFO"})
        Exec(db, std::string("ATTACH DATABASE ':memory:' AS ") + schema);
    // One transaction for the tables and rows (an ATTACH cannot run inside one).
    Exec(db, "SAVEPOINT catalog");
    Exec(db, "CREATE TABLE SYSDD.SERVERDB_STATS (\"DATE\" TEXT, \"TIME\" TEXT)");
    Insert(db, "SYSDD.SERVERDB_STATS",
           {SqlQuoted(model::Value(instance, "startDate", "20240115")),
            SqlQuoted(model::Value(instance, "startTime", "00083015"))});
    Exec(db, "CREATE TABLE SYSDD.CONFIGURATION (DESCRIPTION TEXT, NUMERIC_VALUE INTEGER)");
    // By default the data cache takes most of the I/O buffer cache (CACHE_SIZE pages), leaving
    // room for the converter and the rest, as on a server.
    const long long cacheKB
        = model::Number(instance, "cacheSizePages", 10000) * (instance.pageSize / 1024);
    // With 10000 pages of 8192 bytes the cache is 10000 * 8 = 80000 KB, and the default is 80000 *
    // 85 / 100 = 68000. Multiplying first keeps the integer division from giving 0.
    Insert(db, "SYSDD.CONFIGURATION",
           {"'DATACACHE SIZE'",
            std::to_string(model::Number(instance, "dataCacheKB", cacheKB * 85 / 100))});
    Exec(db, "CREATE TABLE SYSDD.MONITOR (TYPE TEXT, DESCRIPTION TEXT, VALUE INTEGER)");
    Insert(db, "SYSDD.MONITOR", {"'CACHES'", "'Data cache no of SQL data pages'", "4200"});
    Insert(db, "SYSDD.MONITOR", {"'CACHES'", "'Data cache no of OMS data pages'", "1800"});
    Insert(db, "SYSDD.MONITOR", {"'CACHES'", "'Data cache no of history/undo pages'", "300"});
    Exec(db, "CREATE TABLE SYSDD.SERVER_DB_STATE (DESCRIPTION TEXT, VALUE TEXT, "
             "NUMERIC_VALUE INTEGER)");
    Insert(db, "SYSDD.SERVER_DB_STATE",
           {"'DIAGNOSE ANALYZE'", SqlQuoted(model::Value(instance, "resourceMonitor", "OFF")),
            "0"});
    Insert(db, "SYSDD.SERVER_DB_STATE",
           {"'MONITOR OMS STARTED'", SqlQuoted(model::Value(instance, "omsMonitor", "NO")), "0"});
    // Read once and written to three tables, so the places where a client can look up the
    // parameter agree.
    const std::string segment = std::to_string(model::Number(instance, "logSegmentSize", 1000));
    const std::string tasks = std::to_string(model::Number(instance, "maxUserTasks", 50));
    // The same rows under two table names. MAXCPU is only in these two, not in
    // ACTIVECONFIGURATION.
    for (const char *table : {"SYSDD.XPARAMETERS", "SYSDBA.DBPARAMETERS"}) {
        Exec(db, std::string("CREATE TABLE ") + table + " (DESCRIPTION TEXT, VALUE TEXT)");
        Insert(db, table, {"'LOG_SEGMENT_SIZE'", SqlQuoted(segment)});
        Insert(db, table, {"'MAXUSERTASKS'", SqlQuoted(tasks)});
        Insert(db, table, {"'MAXCPU'", "'1'"});
    }
    Exec(db, "CREATE TABLE SYSINFO.ACTIVECONFIGURATION (PARAMETERNAME TEXT, VALUE TEXT)");
    Insert(db, "SYSINFO.ACTIVECONFIGURATION", {"'LOG_SEGMENT_SIZE'", SqlQuoted(segment)});
    Insert(db, "SYSINFO.ACTIVECONFIGURATION", {"'MAXUSERTASKS'", SqlQuoted(tasks)});
    // One value for both log tables below, which must not contradict each other.
    const std::string deviceState
        = model::Flag(instance, "historyLost", false) ? "HISTORY LOST" : "OK";
    Exec(db, "CREATE TABLE SYSDD.INTERNAL_STATE (COMPONENT TEXT, DESCRIPTION TEXT, VALUE TEXT)");
    Insert(db, "SYSDD.INTERNAL_STATE", {"'log info'", "'device state'", SqlQuoted(deviceState)});
    Exec(db, "CREATE TABLE SYSINFO.LOGINFORMATION (DEVICESTATE TEXT)");
    Insert(db, "SYSINFO.LOGINFORMATION", {SqlQuoted(deviceState)});
    Exec(db, "CREATE TABLE SYSINFO.SNAPSHOTS (ID TEXT, CREATEDATE TEXT, USEDSIZE INTEGER)");
    // Without the attribute the table stays empty here; the setup in snapshot.cpp may then add its
    // default row. An attribute that is present but empty keeps that default out as well.
    const std::string snapshot = model::Value(instance, "snapshot", "");
    if (!snapshot.empty()) {
        std::vector<std::string> parts;
        size_t start = 0;
        // Cuts at each ";"; the text behind the last one is added after the loop. "S1;2024-01-12
        // 08:30:00;2048" gives three parts.
        for (size_t end; (end = snapshot.find(';', start)) != std::string::npos; start = end + 1)
            parts.push_back(snapshot.substr(start, end - start));
        parts.push_back(snapshot.substr(start));
        // Makes the indexes below valid: missing parts become empty and surplus ones are dropped.
        // "S1" alone is stored as 'S1', '' and 0, because the size goes in unquoted and must be a
        // number.
        parts.resize(3);
        Insert(db, "SYSINFO.SNAPSHOTS",
               {SqlQuoted(parts[0]), SqlQuoted(parts[1]), ParseInteger(parts[2]) ? parts[2] : "0"});
    }
    Exec(db, "CREATE TABLE SYSINFO.HOTSTANDBYGROUP (LOCALNODE TEXT, STATE TEXT)");
    // Client statements must not reach beyond the catalog: no further databases, no pragmas.
    Exec(db, "RELEASE catalog");
    // The three schemas attached above use up this limit, so a further ATTACH on the connection
    // fails while they are there. Setting it before the loop to a lower number would break the
    // setup itself.
    sqlite3_limit(db, SQLITE_LIMIT_ATTACHED, 3);
}

// The cluster's node states as the model holds them now.
void RefreshHotStandbyGroup(SimInstance &instance, sqlite3 *db)
{
    // The rows are rebuilt instead of updated, so a node that has left the model also leaves the
    // table. Execute calls this before each SELECT it runs.
    Exec(db, "DELETE FROM SYSINFO.HOTSTANDBYGROUP");
    for (model::HotStandbyNode &node : model::HotStandbyOf(instance).nodes)
        Insert(db, "SYSINFO.HOTSTANDBYGROUP",
               {SqlQuoted(node.name),
                SqlQuoted(SimInstance::StateWordOf(model::NodeState(instance, node)))});
}

// Formats by the type of the stored value, not the declared column type: 42 stays 42, the text OK
// becomes 'OK' and NULL becomes (null).
std::string Field(sqlite3_stmt *statement, int column)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_NULL:
        return "(null)";
    case SQLITE_INTEGER:
        return std::to_string(sqlite3_column_int64(statement, column));
    case SQLITE_FLOAT: {
        char text[64];
        // Fifteen digits print 0.1 as "0.1" without binary rounding noise. A whole number loses
        // its point, so 2.0 is sent as "2".
        std::snprintf(text, sizeof text, "%.15g", sqlite3_column_double(statement, column));
        return text;
    }
    default: {
        // SQLite can return a null pointer here, which would break the string constructor; it is
        // sent as an empty text.
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
        return "'" + std::string(text ? text : "") + "'";
    }
    }
}

// SQLite calls this while it compiles a statement. A denied action makes the prepare call fail,
// and the client sees that through SqlFailure as an invalid statement. Reads and functions pass.
int DenyOutsideCatalog(void *, int action, const char *, const char *, const char *, const char *)
{
    switch (action) {
    case SQLITE_ATTACH:
    case SQLITE_DETACH:
    case SQLITE_PRAGMA:
        return SQLITE_DENY;
    default:
        return SQLITE_OK;
    }
}

// Reads the connection's last error, so it must be called before anything else runs on the
// connection.
Reply SqlFailure(sqlite3 *db)
{
    const std::string message = sqlite3_errmsg(db);
    // SQLite reports a missing table with the same general error code as a syntax error, so only
    // the message tells them apart. An unknown table becomes -4004, the rest -3005.
    if (message.find("no such table") != std::string::npos)
        return Reply::SqlError(SqlUnknownTable, "Unknown table name: " + message);
    return Reply::SqlError(SqlSyntax, "Invalid SQL statement: " + message);
}

// Expects trimmed, upper-case text and compares only its start. The blank in "MONITOR " demands a
// further word, so "MONITOR ON" matches and "MONITOR" alone does not. The statements are
// acknowledged without being run.
bool IsStatementWithoutRows(const std::string &upper)
{
    for (const char *word : {"MONITOR ", "VTRACE", "DIAGNOSE ", "COMMIT", "ROLLBACK"}) {
        if (upper.rfind(word, 0) == 0)
            return true;
    }
    return false;
}

// The first row as "<column>=<value>" lines; the further rows wait for the fetch.
Reply FirstRowReply(CommandContext &context, const std::vector<std::string> &names,
                    std::vector<std::string> values, std::vector<std::string> rows)
{
    // Rows still contains the first row at this point, so more than one means there is something
    // left to fetch. The caller guarantees at least one row, which the erase below relies on.
    std::string data = rows.size() > 1 ? "CONTINUE\n" : "END\n";
    for (size_t column = 0; column < names.size(); ++column)
        data += names[column] + "=" + values[column] + "\n";
    rows.erase(rows.begin());
    // With nothing left, the stored list is removed; otherwise a fetch after END would send rows
    // of an earlier statement.
    if (rows.empty())
        context.Session().pagedLists.erase(PagedKey);
    else
        context.Session().pagedLists[PagedKey] = PagedList(std::move(rows));
    return Reply::Ok(data);
}

// Offers the text to one handler after the other: the catalog, the special statements of
// sqlstatements, the statements without rows, and finally SQLite for a SELECT. The first that
// answers ends the search. With firstRowByName the first row goes out as name and value lines.
Reply Execute(CommandContext &context, const std::string &text, bool firstRowByName = false)
{
    // Stands before the ONLINE check, so a statement the catalog answers is not tied to ONLINE by
    // this method.
    if (auto reply = catalog::RunStatement(context, Trim(text)))
        return *reply;
    if (auto refusal = model::RefusalUnlessOnline(context))
        return *refusal;
    SimInstance &instance = *context.Instance();
    sqlite3 *db = instance.Sql();
    if (!db)
        return Reply::Error(ErrSimulator, "ERR_SIMULATOR", "no SQL catalog");
    std::string statement = Trim(text);
    // SQLite would take one ";" as the end and leave a second one as tail, which is refused below.
    // Stripping them lets "SELECT 1;;" through.
    while (!statement.empty() && statement.back() == ';')
        statement.pop_back();
    // The command word is the only sign of which session form is in use, since sql_execute and
    // db_execute share this method.
    const std::string kind = context.Word().rfind("db_", 0) == 0 ? "db" : "sql";
    if (auto reply = sqlstatements::RunStatement(context, kind, statement))
        return *reply;
    // Only for recognizing the statement. The text as sent is what runs, so literals keep their
    // case.
    const std::string upper = ToUpper(statement);
    if (IsStatementWithoutRows(upper))
        return Reply::Ok();
    // Goes by the first word, so a read-only statement that starts with WITH is refused too.
    if (upper.rfind("SELECT", 0) != 0)
        return Reply::SqlError(SqlSyntax, "Invalid SQL statement");
    // Has to happen before the SELECT is stepped, or it would return old node states.
    RefreshHotStandbyGroup(instance, db);

    // In force only while the client's text is compiled. The simulator's own statements on this
    // connection, such as the ATTACH of the setup, are not subject to it.
    sqlite3_set_authorizer(db, &DenyOutsideCatalog, nullptr);
    sqlite3_stmt *prepared = nullptr;
    const char *tail = nullptr;
    const int rc
        = sqlite3_prepare_v2(db, statement.c_str(), int(statement.size()), &prepared, &tail);
    // Removed before the result is checked, so the error return leaves no authorizer behind
    // either.
    sqlite3_set_authorizer(db, nullptr, nullptr);
    if (rc != SQLITE_OK || !prepared)
        return SqlFailure(db);
    // The tail is what follows the first statement: "SELECT 1; SELECT 2" leaves a second one and
    // is refused. The statement has to be finalized on this path too, or it would leak.
    if ((tail && !Trim(tail).empty()) || !sqlite3_stmt_readonly(prepared)) {
        sqlite3_finalize(prepared);
        return Reply::SqlError(SqlSyntax, "Invalid SQL statement");
    }
    // All rows are read before the reply is built, so no SQLite statement stays open between two
    // commands of the client.
    std::vector<std::string> rows;
    std::vector<std::string> names;
    std::vector<std::string> firstValues;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(prepared)) == SQLITE_ROW) {
        std::string row;
        for (int column = 0; column < sqlite3_column_count(prepared); ++column) {
            std::string field = Field(prepared, column);
            row += (column ? ";" : "") + field;
            // Rows is empty only during the first row, so names and values are collected once, in
            // column order.
            if (firstRowByName && rows.empty()) {
                // The name and value form shows texts bare: 'OK' becomes OK. The row string above
                // has already taken the quoted form.
                if (sqlite3_column_type(prepared, column) == SQLITE_TEXT)
                    field = field.substr(1, field.size() - 2);
                names.emplace_back(sqlite3_column_name(prepared, column));
                firstValues.push_back(std::move(field));
            }
        }
        rows.push_back(std::move(row));
    }
    sqlite3_finalize(prepared);
    // The loop also ends on an error. The rows read so far are then dropped and the client gets
    // the error alone.
    if (step != SQLITE_DONE)
        return SqlFailure(db);
    // Also makes sure that FirstRowReply has a first row to take.
    if (rows.empty())
        return Reply::SqlError(SqlNoRow, "Row not found");
    if (firstRowByName)
        return FirstRowReply(context, names, std::move(firstValues), std::move(rows));
    return StartPagedReply(context, PagedKey, PagedList(std::move(rows)));
}

// Serves sql_fetch, db_fetch and db_fetchnice. Without an open list the reply is SQL error 100, as
// for a SELECT without rows.
Reply Fetch(CommandContext &context)
{
    if (!context.Instance())
        return model::NoInstance(context);
    return NextPagedReply(context, PagedKey, Reply::SqlError(SqlNoRow, "Row not found"));
}

// sql_info <statement>: the names of the result columns in one line, ";"-separated and quoted.
Reply Info(CommandContext &context)
{
    if (auto refusal = model::RefusalUnlessOnline(context))
        return *refusal;
    sqlite3 *db = context.Instance()->Sql();
    const std::string statement = Trim(context.Arguments());
    if (!db || ToUpper(statement).rfind("SELECT", 0) != 0)
        return Reply::SqlError(SqlSyntax, "Invalid SQL statement");
    // The statement is compiled but not stepped: the column names are known after the prepare
    // call, so no rows are read and the node table needs no refresh.
    sqlite3_set_authorizer(db, &DenyOutsideCatalog, nullptr);
    sqlite3_stmt *prepared = nullptr;
    const int rc
        = sqlite3_prepare_v2(db, statement.c_str(), int(statement.size()), &prepared, nullptr);
    sqlite3_set_authorizer(db, nullptr, nullptr);
    if (rc != SQLITE_OK || !prepared)
        return SqlFailure(db);
    std::string names;
    // SELECT ID, USEDSIZE FROM SYSINFO.SNAPSHOTS gives 'ID';'USEDSIZE'.
    for (int column = 0; column < sqlite3_column_count(prepared); ++column)
        names += std::string(column ? ";" : "") + "'" + sqlite3_column_name(prepared, column) + "'";
    sqlite3_finalize(prepared);
    return Reply::OkLines({names});
}

// Connect and release of the SQL (and, from 7.5, the database) session of one client session.
Reply Connect(CommandContext &context, model::SubSession kind)
{
    // The database session also serves the checks of an instance in ADMIN.
    const InstanceState *state = model::StateOf(context);
    const bool adminCheckSession
        = kind == model::SubSession::Db && state && *state == InstanceState::Admin;
    // In ADMIN the refusal is passed over for the database session only; sql_connect still needs
    // ONLINE.
    if (auto refusal = model::RefusalUnlessOnline(context); refusal && !adminCheckSession)
        return *refusal;
    const std::string logon = Trim(context.Arguments());
    // The logon may be left out. If given, it needs a comma with a user before it: ",pw" is
    // refused, while "user," passes on an empty password.
    if (!logon.empty() && (logon.find(',') == std::string::npos || logon.front() == ','))
        return Reply::Error(ErrParam, "ERR_PARAM",
                            "usage: " + context.Word() + " [<user>,<password>]");
    // Only the first comma separates, so "a,b,c" is user a with password "b,c". Without a logon
    // both parts are empty, and CheckLogon is still asked.
    const size_t comma = logon.find(',');
    if (auto refusal = sqlstatements::CheckLogon(
            context, kind == model::SubSession::Db ? "db" : "sql", logon.substr(0, comma),
            comma == std::string::npos ? std::string() : logon.substr(comma + 1)))
        return *refusal;
    // Reached only after the state, the form and the logon were accepted, so a refused connect
    // opens nothing.
    model::Open(context, kind);
    return Reply::Ok();
}

// Asks for an instance but not for its state, so a session can also be released when the kernel is
// no longer ONLINE. Because the key is shared, the open result is dropped whichever form is
// released.
Reply ReleaseSession(CommandContext &context, model::SubSession kind)
{
    if (!context.Instance())
        return model::NoInstance(context);
    model::Close(context, kind);
    context.Session().pagedLists.erase(PagedKey);
    return Reply::Ok();
}

// The db_* forms exist from 7.5 on.
template <class Handler> CommandHandler From75(Handler handler)
{
    // The handler is copied into the lambda, which outlives this call in the registry. Without an
    // instance the handler runs and gives its own reply.
    return [handler](CommandContext &context) {
        const SimInstance *instance = context.Instance();
        if (instance && !model::Reaches(*instance, Release75))
            return model::UnknownCommand(context);
        return handler(context);
    };
}

} // namespace

ZEMSIM_AREA(sql)
{
    using model::Inside;
    using model::SubSession;
    registry.AddInstanceSetup(&CreateCatalog);
    // Shared by sql_execute and db_execute; Execute tells them apart by the command word.
    const auto execute
        = [](CommandContext &context) { return Execute(context, context.Arguments()); };
    // Connect and release are registered without Inside, since a connect has to work while no
    // session is open.
    registry.Add("sql_connect",
                 [](CommandContext &context) { return Connect(context, SubSession::Sql); });
    registry.Add("sql_release",
                 [](CommandContext &context) { return ReleaseSession(context, SubSession::Sql); });
    registry.Add("sql_execute", Inside(SubSession::Sql, execute));
    registry.Add("sql_fetch", Inside(SubSession::Sql, &Fetch));
    registry.Add("sql_info", Inside(SubSession::Sql, &Info));
    registry.Add("db_connect", From75([](CommandContext &context) {
                     return Connect(context, SubSession::Db);
                 }));
    registry.Add("db_release", From75([](CommandContext &context) {
                     return ReleaseSession(context, SubSession::Db);
                 }));
    // From75 is the outer wrapper, so an older instance answers "unknown command" before the check
    // for an open session.
    registry.Add("db_execute", From75(Inside(SubSession::Db, execute)));
    registry.Add("db_executenice", From75(Inside(SubSession::Db, [](CommandContext &context) {
                     return Execute(context, context.Arguments(), true);
                 })));
    registry.Add("db_fetch", From75(Inside(SubSession::Db, &Fetch)));
    // The same handler as db_fetch: rows after the first come ";"-separated here too, not as name
    // and value lines.
    registry.Add("db_fetchnice", From75(Inside(SubSession::Db, &Fetch)));
}

} // namespace zemsim
