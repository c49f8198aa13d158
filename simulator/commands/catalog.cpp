// The SQL catalog of an instance: the data dictionary that the catalog readers and system
// views read, with user tables in SYSDBA (CUSTOMER with customerRows rows, default 40, and
// ORDERS), indexes with usage figures and optimizer statistics; the catalog info lists
// (CatalogModel.h) with their conditions applied; the index statements ALTER INDEX "<i>" ON
// "<s>"."<t>" ENABLE|DISABLE and DROP INDEX "<i>" ON "<s>"."<t>" (from 7.6) or DROP INDEX
// "<s>"."<t>"."<i>"; the commands sql_recreateindex [<s>.<t>.<i>], sql_updatestat <spec> (the
// forms at ReadStatisticsSpec) and backup_restore_devspace <bad volume>.
//
// Statements need their sub-session (sql_connect or db_connect) and an ONLINE instance; the
// commands need an ONLINE instance, backup_restore_devspace util_connect and ADMIN or ONLINE.

#include "simulator/CommandRegistry.h"
#include "simulator/PagedList.h"
#include "simulator/SimSession.h"
#include "simulator/SimText.h"
#include "simulator/commands/CatalogModel.h"
#include "simulator/commands/InstanceModel.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <map>
#include <string>
#include <vector>

namespace zemsim {

namespace {

using model::Exec;
using model::Release;

// Besides text that cannot be parsed, SqlSyntax answers leftover tokens, DROP INDEX ... ON below
// 7.6 and a statistics specification in none of the accepted forms.
constexpr int SqlSyntax = -3005;
constexpr int SqlUnknownTable = -4004;
constexpr int SqlUnknownColumn = -4005;
constexpr int SqlUnknownIndex = -4011;
// Key in the instance's values whose presence alone marks the dictionary as built;
// EnsureDictionary tests for the key and does not look at its value.
const std::string DictionaryBuilt = "catalog.dictionary";

// Comments of the tables and views; a name missing here has none.
const std::map<std::string, std::string> TableComments = {
    {"ACTIVECONFIGURATION", "Active configuration parameters"},
    {"INSTANCE", "Instance name, version and state"},
    {"SESSIONS", "Open sessions"},
    {"SNAPSHOTS", "Snapshot of the data area"},
    {"LOGINFORMATION", "State of the log area"},
    {"CUSTOMER", "Customers"},
};

std::string Quoted(std::string_view name)
{
    std::string text = "\"";
    for (char c : name)
        text += c == '"' ? std::string("\"\"") : std::string(1, c);
    return text + "\"";
}

// Runs a statement with text parameters bound in order; count receives the rows of a query,
// else the rows changed.
bool Run(sqlite3 *db, const std::string &statement, const std::vector<std::string> &parameters,
         int *count = nullptr)
{
    sqlite3_stmt *prepared = nullptr;
    // A failed prepare leaves no statement behind, so this early return has nothing to finalize.
    // count stays untouched here, which is why callers look at the result before they use it.
    if (sqlite3_prepare_v2(db, statement.c_str(), -1, &prepared, nullptr) != SQLITE_OK)
        return false;
    // SQLite numbers parameters from 1, hence i + 1, and SQLITE_TRANSIENT makes it copy the text.
    // Every value goes in as text, so a statement that wants a number writes CAST(? AS INTEGER),
    // and NULL can only be produced afterwards with NULLIF.
    for (size_t i = 0; i < parameters.size(); ++i)
        sqlite3_bind_text(prepared, int(i + 1), parameters[i].c_str(), -1, SQLITE_TRANSIENT);
    // Has to be asked while the statement still exists; it decides below which of the two counts
    // is reported.
    const bool query = sqlite3_stmt_readonly(prepared);
    int rows = 0;
    int step = SQLITE_ROW;
    // Stepping to the end is also what executes a change. The loop keeps the code that ended it,
    // since only SQLITE_DONE means success.
    while ((step = sqlite3_step(prepared)) == SQLITE_ROW)
        ++rows;
    sqlite3_finalize(prepared);
    if (count)
        *count = query ? rows : sqlite3_changes(db);
    return step == SQLITE_DONE;
}

// The schema goes into the text unquoted, so it must be a plain identifier of an attached
// database; the caller passes fixed owner names. Views are left out, and a schema that cannot be
// read gives an empty list.
std::vector<std::string> TablesOf(sqlite3 *db, const std::string &schema)
{
    std::vector<std::string> tables;
    sqlite3_stmt *prepared = nullptr;
    const std::string statement
        = "SELECT name FROM " + schema + ".sqlite_master WHERE type='table' ORDER BY name";
    if (sqlite3_prepare_v2(db, statement.c_str(), -1, &prepared, nullptr) != SQLITE_OK)
        return tables;
    while (sqlite3_step(prepared) == SQLITE_ROW)
        tables.emplace_back(reinterpret_cast<const char *>(sqlite3_column_text(prepared, 0)));
    sqlite3_finalize(prepared);
    return tables;
}

// The data type word of a declared SQLite column type.
std::string DataType(std::string declared)
{
    // Drops the length, so "CHAR(40)" becomes "CHAR". Without a parenthesis find returns npos and
    // substr keeps the whole word.
    declared = ToUpper(declared.substr(0, declared.find('(')));
    if (declared == "INTEGER" || declared == "FIXED")
        return "FIXED";
    if (declared == "DATE" || declared == "FLOAT" || declared == "TIMESTAMP")
        return declared;
    // Every other declaration, an empty one included, is reported as CHAR.
    return "CHAR";
}

// Reads the columns of one table from SQLite and writes a row for each through insert, whose
// parameters must stand in the order schema, table, column name, data type, column number.
void DescribeColumns(sqlite3 *db, const std::string &schema, const std::string &table,
                     const std::string &insert)
{
    sqlite3_stmt *prepared = nullptr;
    const std::string statement = "PRAGMA " + schema + ".table_info(" + Quoted(table) + ")";
    if (sqlite3_prepare_v2(db, statement.c_str(), -1, &prepared, nullptr) != SQLITE_OK)
        return;
    std::vector<std::vector<std::string>> rows;
    while (sqlite3_step(prepared) == SQLITE_ROW) {
        const auto text = [prepared](int column) {
            const auto *value = sqlite3_column_text(prepared, column);
            return std::string(value ? reinterpret_cast<const char *>(value) : "");
        };
        // In table_info, column 0 is the position counted from 0, column 1 the name and column 2
        // the declared type. CNO of CUSTOMER has position 0 and so gets column number 1.
        rows.push_back(
            {text(1), DataType(text(2)), std::to_string(sqlite3_column_int(prepared, 0) + 1)});
    }
    sqlite3_finalize(prepared);
    for (const auto &row : rows)
        Run(db, insert, {schema, table, row[0], row[1], row[2]});
}

// Fills SYSDBA and also adds INSTANCE and SESSIONS to SYSINFO. It has to run before
// CreateDictionary, which lists only the tables it finds.
void CreateUserTables(SimInstance &instance, sqlite3 *db)
{
    Exec(db, "CREATE TABLE SYSDBA.CUSTOMER (CNO FIXED(10), NAME CHAR(40), CITY CHAR(30), "
             "NOTE CHAR(60))");
    // The optimizer statistics read the same setting with the same default, so the two calls must
    // stay in step. With 0 the table exists but stays empty.
    const long long rows = model::Number(instance, "customerRows", 40);
    const char *cities[] = {"Berlin", "Hamburg", "Munich", "Cologne"};
    for (long long row = 1; row <= rows; ++row) {
        std::string name = "Customer " + std::to_string(row);
        // The first two names contain a semicolon and an apostrophe. Both go in as bound values,
        // so they need no escaping in the statement.
        if (row == 1)
            name = "Miller; Smith";
        else if (row == 2)
            name = "O'Neil";
        // The index row % 4 gives row 1 Hamburg and row 4 Berlin. Odd rows get the note "regular",
        // even rows an empty text that the UPDATE below turns into NULL.
        Run(db, "INSERT INTO SYSDBA.CUSTOMER VALUES (?, ?, ?, ?)",
            {std::to_string(row), name, cities[row % 4], row % 2 ? "regular" : ""});
    }
    // Makes up for Run binding nothing but text: the customer numbers become integers, so that 10
    // sorts after 9, and empty notes become NULL.
    Exec(db, "UPDATE SYSDBA.CUSTOMER SET CNO = CAST(CNO AS INTEGER), NOTE = NULLIF(NOTE, '')");
    Exec(db, "CREATE TABLE SYSDBA.ORDERS (ONO FIXED(10), CNO FIXED(10), ODATE DATE)");
    Exec(db, "INSERT INTO SYSDBA.ORDERS VALUES (1, 1, '20240110'), (2, 2, '20240111')");
    Exec(db, "CREATE TABLE SYSINFO.INSTANCE (INSTANCENAME CHAR(32), KERNELVERSION CHAR(40), "
             "STATE CHAR(20), PAGESIZE FIXED(10))");
    // The row records name, release and state as they are at this moment; a later change of the
    // instance's state does not alter it by itself.
    Run(db, "INSERT INTO SYSINFO.INSTANCE VALUES (?, ?, ?, CAST(? AS INTEGER))",
        {instance.name, "Kernel " + instance.release, instance.StateWord(),
         std::to_string(instance.pageSize)});
    Exec(db, "CREATE TABLE SYSINFO.SESSIONS (SESSIONID FIXED(10), USERNAME CHAR(32), "
             "TERMINAL CHAR(32))");
    Exec(db, "INSERT INTO SYSINFO.SESSIONS VALUES (1001, 'DBM', 'term1'), (1002, 'APPUSER', "
             "'term2'), (1003, 'APPUSER', 'term3')");
}

// The first column of each dictionary table takes its name from SchemaColumn. Later queries work
// that name out again from the release, so the release must still give the same name as at the
// time of the build.
void CreateDictionary(SimInstance &instance, sqlite3 *db)
{
    const std::string schema = catalog::SchemaColumn(instance);
    Exec(db, "CREATE TABLE SYSDD.TABLES (" + schema
                 + " CHAR(32), TABLENAME CHAR(32), TYPE CHAR(8), C_COMMENT CHAR(80))");
    Exec(db, "CREATE TABLE SYSDD.COLUMNS (" + schema
                 + " CHAR(32), TABLENAME CHAR(32), COLUMNNAME CHAR(32), DATATYPE CHAR(10), "
                   "C_COMMENT CHAR(80), TYPE CHAR(8), COLUMNNO FIXED(4))");
    Exec(db, "CREATE TABLE SYSDD.INDEXES (" + schema
                 + " CHAR(32), TABLENAME CHAR(32), INDEXNAME CHAR(32), COLUMNNAME CHAR(32), "
                   "INDEXTYPE CHAR(10), USAGECOUNT FIXED(10), CREATEDATE CHAR(10), "
                   "DISABLED CHAR(3), BAD CHAR(3))");
    // These are only rows; no SQLite index stands behind them, and ALTER, DROP and recreate just
    // change or delete a row. As seeded, UNUSEDIDX lists two indexes (usage 0), DISABLEDIDX one
    // and BADIDX one. The values are positional, so a new column in the CREATE above needs a value
    // in each row here.
    Exec(db, "INSERT INTO SYSDD.INDEXES VALUES "
             "('SYSDBA', 'CUSTOMER', 'CUSTOMER_NAME', 'NAME', 'UNIQUE', 12, '2024-01-02', 'NO', "
             "'NO'), "
             "('SYSDBA', 'CUSTOMER', 'CUSTOMER_CITY', 'CITY', 'NONUNIQUE', 0, '2024-01-02', 'NO', "
             "'NO'), "
             "('SYSDBA', 'ORDERS', 'ORDERS_DATE', 'ODATE', 'NONUNIQUE', 3, '2024-01-03', 'YES', "
             "'NO'), "
             "('SYSDBA', 'ORDERS', 'ORDERS_CUSTOMER', 'CNO', 'NONUNIQUE', 7, '2024-01-03', 'NO', "
             "'YES'), "
             "('SYSDD', 'TABLES', 'TABLES_NAME', 'TABLENAME', 'UNIQUE', 120, '2023-11-20', 'NO', "
             "'NO'), "
             "('SYSDD', 'COLUMNS', 'COLUMNS_TABLE', 'TABLENAME', 'NONUNIQUE', 0, '2023-11-20', "
             "'NO', 'NO')");
    Exec(db, "CREATE TABLE SYSDD.OPTIMIZERSTATISTICS (" + schema
                 + " CHAR(32), TABLENAME CHAR(32), ROWCOUNT FIXED(10), UPDATED CHAR(20), "
                   "WANTED CHAR(3))");
    // Only CUSTOMER starts with WANTED = 'YES', so UPDSTATW shows one row until the statistics of
    // that table are updated. Not every table has a row here; SYSDD.COLUMNS, for example, has
    // none.
    Run(db,
        "INSERT INTO SYSDD.OPTIMIZERSTATISTICS VALUES ('SYSDBA', 'CUSTOMER', CAST(? AS "
        "INTEGER), '2024-01-10 08:00:00', 'YES'), ('SYSDBA', 'ORDERS', 2, "
        "'2024-01-10 08:00:00', 'NO'), ('SYSDD', 'TABLES', 40, '2024-01-09 22:00:00', 'NO')",
        {std::to_string(model::Number(instance, "customerRows", 40))});
    const std::string insertTable = "INSERT INTO SYSDD.TABLES VALUES (?, ?, ?, ?)";
    // The five parameters match the order in which DescribeColumns binds them. The comment starts
    // as NULL, and the type is 'SYSTEM' for each column, those of the user tables included.
    const std::string insertColumn
        = "INSERT INTO SYSDD.COLUMNS VALUES (?, ?, ?, ?, NULL, 'SYSTEM', CAST(? AS INTEGER))";
    // Runs after all the CREATE TABLE statements, because a table created later would be missing
    // from the dictionary. The SYSDD tables exist by now too, so the dictionary also describes
    // itself.
    for (const char *owner : {"SYSDD", "SYSDBA", "SYSINFO"}) {
        for (const std::string &table : TablesOf(db, owner)) {
            // Any other table found in SYSDBA is listed as SYSTEM, so a new user table has to be
            // named here as well.
            const bool user
                = std::string(owner) == "SYSDBA" && (table == "CUSTOMER" || table == "ORDERS");
            const auto comment = TableComments.find(table);
            Run(db, insertTable,
                {owner, table, user ? "TABLE" : "SYSTEM",
                 comment != TableComments.end() ? comment->second : ""});
            DescribeColumns(db, owner, table, insertColumn);
        }
    }
    // A table without a comment was inserted with an empty text, since Run cannot bind NULL; this
    // makes it a real NULL.
    Exec(db, "UPDATE SYSDD.TABLES SET C_COMMENT = NULLIF(C_COMMENT, '')");
    // Must follow the loop: the row it changes is written there.
    Exec(db, "UPDATE SYSDD.COLUMNS SET C_COMMENT = 'Name of the instance' WHERE TABLENAME = "
             "'INSTANCE' AND COLUMNNAME = 'INSTANCENAME'");
    // Snapshot times are the 14 digits YYYYMMDDHHMMSS.
    Exec(db, "UPDATE SYSINFO.SNAPSHOTS SET CREATEDATE = replace(replace(replace(CREATEDATE, "
             "'-', ''), ' ', ''), ':', '')");
}

int DenyOutsideCatalog(void *, int action, const char *, const char *, const char *, const char *)
{
    return action == SQLITE_ATTACH || action == SQLITE_DETACH || action == SQLITE_PRAGMA
               ? SQLITE_DENY
               : SQLITE_OK;
}

// Taking the larger of the two sizes keeps a text that is longer than width whole instead of
// cutting it.
std::string Padded(std::string text, size_t width)
{
    text.resize(std::max(width, text.size()), ' ');
    return text;
}

// The inner query of an info list, its titles as column names; "" for other sections.
std::string ListQuery(const SimInstance &instance, const std::string &section)
{
    // The title differs as well as the column: "Owner" below 7.6, "Schema Name" from then on.
    // Since InfoList puts the user's condition around this query, the condition has to use these
    // titles and not the names of the dictionary columns.
    const std::string schema
        = catalog::SchemaColumn(instance) + " AS "
          + Quoted(model::Reaches(instance, Release(7, 6, 0)) ? "Schema Name" : "Owner");
    if (section == "TABLES")
        return "SELECT " + schema
               + ", TABLENAME AS \"Table Name\", TYPE AS \"Table Type\" "
                 "FROM SYSDD.TABLES";
    if (section == "COLUMNS")
        return "SELECT " + schema
               + ", TABLENAME AS \"Table Name\", COLUMNNAME AS \"Column "
                 "Name\", DATATYPE AS \"Data Type\" FROM SYSDD.COLUMNS";
    // The disabled and bad flags are the eighth and ninth column.
    const std::string indexes = "SELECT " + schema
                                + ", TABLENAME AS \"Table Name\", INDEXNAME AS \"Index Name\", "
                                  "COLUMNNAME AS \"Column Name\", INDEXTYPE AS \"Type\", "
                                  "USAGECOUNT AS \"Used\", CREATEDATE AS \"Created\", "
                                  "DISABLED AS \"Disabled\", BAD AS \"Bad\" FROM SYSDD.INDEXES";
    if (section == "INDEXES")
        return indexes;
    // This condition sits inside the query and therefore uses the dictionary's own column name,
    // unlike a condition given with -w, which sees the titles.
    if (section == "UNUSEDIDX")
        return indexes + " WHERE USAGECOUNT = 0";
    if (section == "DISABLEDIDX")
        return indexes + " WHERE DISABLED = 'YES'";
    if (section == "BADIDX")
        return indexes + " WHERE BAD = 'YES'";
    const std::string statistics = "SELECT " + schema
                                   + ", TABLENAME AS \"Table Name\", ROWCOUNT AS \"Rows\", "
                                     "UPDATED AS \"Last Update\", WANTED AS \"Update Wanted\" "
                                     "FROM SYSDD.OPTIMIZERSTATISTICS";
    if (section == "UPDSTAT")
        return statistics;
    if (section == "UPDSTATW")
        return statistics + " WHERE WANTED = 'YES'";
    return "";
}

// Reads the connection's last error, so it has to be called before another statement runs on db.
// The unknown column is recognized by the message text, because SQLite has no separate code for
// it.
Reply ListFailure(sqlite3 *db)
{
    const std::string message = sqlite3_errmsg(db);
    if (message.find("no such column") != std::string::npos)
        return Reply::SqlError(SqlUnknownColumn, "Unknown column name: " + message);
    return Reply::SqlError(SqlSyntax, "Invalid SQL statement: " + message);
}

// The rows of the list query, as texts (NULL as ""), under their titles.
std::optional<Reply> ReadList(sqlite3 *db, const std::string &query,
                              std::vector<std::string> &titles,
                              std::vector<std::vector<std::string>> &rows)
{
    // The query contains a condition typed by the user, so the authorizer is in force just while
    // that text is compiled.
    sqlite3_set_authorizer(db, &DenyOutsideCatalog, nullptr);
    sqlite3_stmt *prepared = nullptr;
    const char *tail = nullptr;
    const int rc = sqlite3_prepare_v2(db, query.c_str(), int(query.size()), &prepared, &tail);
    sqlite3_set_authorizer(db, nullptr, nullptr);
    if (rc != SQLITE_OK || !prepared)
        return ListFailure(db);
    // tail points behind the first statement, so a condition with a semicolon in it is refused:
    // with "1=1;" the appended ORDER BY is left over as tail. The statement must be finalized on
    // this path too.
    if ((tail && !Trim(tail).empty()) || !sqlite3_stmt_readonly(prepared)) {
        sqlite3_finalize(prepared);
        return Reply::SqlError(SqlSyntax, "Invalid SQL statement");
    }
    // The titles come from the compiled statement, so their number is also the number of values
    // read for each row.
    for (int column = 0; column < sqlite3_column_count(prepared); ++column)
        titles.emplace_back(sqlite3_column_name(prepared, column));
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(prepared)) == SQLITE_ROW) {
        std::vector<std::string> row;
        for (int column = 0; column < int(titles.size()); ++column) {
            const auto *text = sqlite3_column_text(prepared, column);
            row.emplace_back(text ? reinterpret_cast<const char *>(text) : "");
        }
        rows.push_back(std::move(row));
    }
    // Finalizing reports the error of a failed step once more, so ListFailure can still read its
    // message afterwards. Rows read before such a failure stay in rows, and the caller must not
    // use them once it gets a reply.
    sqlite3_finalize(prepared);
    if (step != SQLITE_DONE)
        return ListFailure(db);
    return std::nullopt;
}

// Applies change to the index that path names; an SQL error when there is none.
std::optional<Reply> ChangeIndex(SimInstance &instance, const std::string &change,
                                 const std::vector<std::string> &path)
{
    // path must hold exactly schema, table and index, in the order of the placeholders; the
    // callers make sure of it.
    int changes = 0;
    const std::string statement = change + " WHERE " + catalog::SchemaColumn(instance)
                                  + " = ? AND TABLENAME = ? AND INDEXNAME = ?";
    if (!Run(instance.Sql(), statement, path, &changes))
        return Reply::Error(ErrSimulator, "ERR_SIMULATOR", "index change failed");
    // SQLite counts the rows matched, even when the new value equals the old one. Enabling an
    // index that is already enabled therefore succeeds, and 0 really means there is no such index.
    if (changes == 0)
        return Reply::SqlError(SqlUnknownIndex, "Unknown index name");
    return std::nullopt;
}

bool AtEnd(const std::vector<catalog::Token> &tokens, size_t position)
{
    return position == tokens.size();
}

// ALTER INDEX and DROP INDEX.
std::optional<Reply> IndexStatement(CommandContext &context,
                                    const std::vector<catalog::Token> &tokens)
{
    const bool alter = tokens.size() > 1 && tokens[0].Is("ALTER") && tokens[1].Is("INDEX");
    const bool drop = tokens.size() > 1 && tokens[0].Is("DROP") && tokens[1].Is("INDEX");
    // An empty result tells RunStatement to try the next kind of statement. The session and state
    // checks come only after this, so that statements of other kinds are not refused here.
    if (!alter && !drop)
        return std::nullopt;
    if (!catalog::SubSessionOpen(context))
        return catalog::SubSessionMissing(context);
    if (auto refusal = model::RefusalUnlessOnline(context))
        return refusal;
    SimInstance &instance = *context.Instance();
    size_t position = 2;
    // Reads either the lone index name before ON or the full dotted path, and moves position
    // behind it. The number of names tells the two forms apart.
    const std::vector<std::string> first = catalog::ReadPath(tokens, position);
    std::vector<std::string> path;
    if (first.size() == 1 && position < tokens.size() && tokens[position].Is("ON")) {
        ++position;
        path = catalog::ReadPath(tokens, position);
        // ALTER accepts the ON form at any release, DROP only from 7.6. The path must be schema
        // and table, so a table name without its schema is refused.
        if (path.size() != 2 || (drop && !model::Reaches(instance, Release(7, 6, 0))))
            return Reply::SqlError(SqlSyntax, "Invalid SQL statement");
        // The index was read first but ChangeIndex wants it last: DROP INDEX "I" ON "S"."T" gives
        // S, T, I.
        path.push_back(first[0]);
    } else if (drop && first.size() == 3) {
        // The dotted form already has the order schema, table, index. It is open to DROP at any
        // release, but never to ALTER.
        path = first;
    } else {
        return Reply::SqlError(SqlSyntax, "Invalid SQL statement");
    }
    std::string change = "DELETE FROM SYSDD.INDEXES";
    if (alter) {
        // The column holds the opposite of the keyword: ENABLE writes DISABLED = 'NO'. One of the
        // two words is required, as the check below refuses anything else.
        const bool enable = position < tokens.size() && tokens[position].Is("ENABLE");
        if (!enable && !(position < tokens.size() && tokens[position].Is("DISABLE")))
            return Reply::SqlError(SqlSyntax, "Invalid SQL statement");
        ++position;
        change
            = std::string("UPDATE SYSDD.INDEXES SET DISABLED = '") + (enable ? "NO" : "YES") + "'";
    }
    // Checked before the change runs, so a statement with extra tokens leaves the index as it was.
    if (!AtEnd(tokens, position))
        return Reply::SqlError(SqlSyntax, "Invalid SQL statement");
    if (auto refusal = ChangeIndex(instance, change, path))
        return refusal;
    return Reply::Ok();
}

// sql_recreateindex [<schema>.<table>.<index>]: without names every bad index.
Reply RecreateIndex(CommandContext &context)
{
    if (auto refusal = model::RefusalUnlessOnline(context))
        return *refusal;
    SimInstance &instance = *context.Instance();
    // This command does not pass through RunStatement, so it has to make sure of the dictionary
    // itself.
    catalog::EnsureDictionary(instance);
    const auto tokens = catalog::Tokenize(context.Arguments());
    // Empty arguments give an empty token list, whereas an unclosed quote gives no list at all and
    // ends in the usage error below. Clearing the flag on all rows answers OK even when no index
    // was bad.
    if (tokens && tokens->empty()) {
        Exec(instance.Sql(), "UPDATE SYSDD.INDEXES SET BAD = 'NO'");
        return Reply::Ok();
    }
    size_t position = 0;
    const auto path = tokens ? catalog::ReadPath(*tokens, position) : std::vector<std::string>();
    // The order of the tests matters: without tokens the path is empty, so the size test ends the
    // condition before *tokens is read.
    if (path.size() != 3 || !AtEnd(*tokens, position))
        return model::ParamError("usage: sql_recreateindex [<schema>.<table>.<index>]");
    if (auto refusal = ChangeIndex(instance, "UPDATE SYSDD.INDEXES SET BAD = 'NO'", path))
        return *refusal;
    return Reply::Ok();
}

// Turns "20240110080000" into "2024-01-10 08:00:00", the form the seeded UPDATED values have.
std::string Now()
{
    const std::string digits = catalog::NowDigits();
    return digits.substr(0, 4) + "-" + digits.substr(4, 2) + "-" + digits.substr(6, 2) + " "
           + digits.substr(8, 2) + ":" + digits.substr(10, 2) + ":" + digits.substr(12, 2);
}

// What a statistics specification names: every table, the tables of a schema, one table, the
// tables whose names start with a prefix, or columns of one table.
struct StatisticsSpec
{
    std::string schema; // empty: every table
    std::string table;  // empty: every table of the schema
    // When set, table holds only the beginning of the names, and neither the existence check nor
    // the equality test applies to it.
    bool prefix = false;
    // UpdateStatistics only checks that these columns exist. Statistics are kept per table, so
    // naming one column updates the row of the whole table.
    std::vector<std::string> columns; // named columns; empty for "(*)" and table forms
};

// *, <schema>.*, <schema>.<table>, <schema>.<prefix>*, COLUMN <schema>.<table>.<column>,
// COLUMN (*) FOR <schema>.<table> and COLUMN (<column>[,<column>]...) FOR <schema>.<table>, each
// optionally followed by ESTIMATE SAMPLE <1 to 100> PERCENT. nullopt for another form.
std::optional<StatisticsSpec> ReadStatisticsSpec(const std::vector<catalog::Token> &tokens)
{
    // The helpers below share this position and move it only when their token matches, so a failed
    // attempt leaves the token for the next alternative.
    size_t position = 0;
    const auto symbol = [&](const char *text) {
        if (position < tokens.size() && tokens[position].kind == catalog::Token::Symbol
            && tokens[position].text == text) {
            ++position;
            return true;
        }
        return false;
    };
    const auto word = [&](const char *text) {
        if (position < tokens.size() && tokens[position].Is(text)) {
            ++position;
            return true;
        }
        return false;
    };
    // Accepts either the end of the tokens or one complete ESTIMATE clause followed by the end.
    // After a false result position may have moved, so the callers must give up then rather than
    // try another form.
    const auto estimateAndEnd = [&]() {
        if (word("ESTIMATE")) {
            if (!word("SAMPLE") || position >= tokens.size()
                || tokens[position].kind != catalog::Token::Word)
                return false;
            // The tokenizer turns digits into a word, which is why a word is expected here. 1 and
            // 100 are accepted, 0 and 101 are not. The percentage is checked and then dropped, as
            // the specification has no field for it.
            const auto percent = ParseInteger(tokens[position++].text);
            if (!percent || *percent < 1 || *percent > 100 || !word("PERCENT"))
                return false;
        }
        return AtEnd(tokens, position);
    };
    StatisticsSpec spec;
    // The untouched specification, with schema and table empty, stands for every table.
    if (symbol("*"))
        return estimateAndEnd() ? std::optional(spec) : std::nullopt;
    if (word("COLUMN")) {
        if (symbol("(")) {
            // With "(*)" the column list stays empty, so no single column is checked later.
            if (!symbol("*")) {
                // A name is required first and again after each comma, so "()" and "(A,)" are both
                // refused.
                do {
                    if (position >= tokens.size() || !tokens[position].IsName())
                        return std::nullopt;
                    spec.columns.push_back(tokens[position++].text);
                } while (symbol(","));
            }
            if (!symbol(")") || !word("FOR"))
                return std::nullopt;
            const auto path = catalog::ReadPath(tokens, position);
            if (path.size() != 2)
                return std::nullopt;
            spec.schema = path[0];
            spec.table = path[1];
        } else {
            const auto path = catalog::ReadPath(tokens, position);
            if (path.size() != 3)
                return std::nullopt;
            spec.schema = path[0];
            spec.table = path[1];
            spec.columns = {path[2]};
        }
        return estimateAndEnd() ? std::optional(spec) : std::nullopt;
    }
    const auto path = catalog::ReadPath(tokens, position);
    // For S.* ReadPath returns only S and stops in front of the dot, because no name follows it;
    // the two symbols are then consumed here.
    if (path.size() == 1 && symbol(".") && symbol("*")) {
        spec.schema = path[0];
    } else if (path.size() == 2) {
        spec.schema = path[0];
        spec.table = path[1];
        // S.CUST* arrives as the path S, CUST and a separate "*" token. Blanks are dropped by the
        // tokenizer, so "S.CUST *" means the same.
        spec.prefix = symbol("*");
    } else {
        return std::nullopt;
    }
    return estimateAndEnd() ? std::optional(spec) : std::nullopt;
}

// The comparison is exact. Unquoted names were converted to upper case by Tokenize while quoted
// ones keep their case, so "name" in quotes does not find NAME. A query that fails counts as not
// found.
bool ColumnExists(SimInstance &instance, const StatisticsSpec &spec, const std::string &column)
{
    int found = 0;
    return Run(instance.Sql(),
               "SELECT 1 FROM SYSDD.COLUMNS WHERE " + catalog::SchemaColumn(instance)
                   + " = ? AND TABLENAME = ? AND COLUMNNAME = ?",
               {spec.schema, spec.table, column}, &found)
           && found > 0;
}

Reply UpdateStatistics(CommandContext &context)
{
    if (auto refusal = model::RefusalUnlessOnline(context))
        return *refusal;
    SimInstance &instance = *context.Instance();
    catalog::EnsureDictionary(instance);
    const auto tokens = catalog::Tokenize(context.Arguments());
    // Without an argument: every table.
    const auto spec = !tokens                ? std::nullopt
                      : tokens->empty()      ? std::optional(StatisticsSpec{})
                                             : ReadStatisticsSpec(*tokens);
    if (!spec)
        return Reply::SqlError(SqlSyntax, "Invalid SQL statement");
    // Only a fully named table has to exist. A schema or prefix that matches nothing still answers
    // OK.
    const bool oneTable = !spec->table.empty() && !spec->prefix;
    if (oneTable && !catalog::TableExists(instance, spec->schema, spec->table))
        return Reply::SqlError(SqlUnknownTable, "Unknown table name");
    // Columns are only ever given together with a full table name, so the table has been checked
    // by the time this loop has anything to do.
    for (const std::string &column : spec->columns) {
        if (!ColumnExists(instance, *spec, column))
            return Reply::SqlError(SqlUnknownColumn, "Unknown column name");
    }
    // Clearing WANTED is what takes the table off the UPDSTATW list.
    std::string statement = "UPDATE SYSDD.OPTIMIZERSTATISTICS SET UPDATED = ?, WANTED = 'NO'";
    // The parameters are bound by position, so they must be added in the order in which their
    // placeholders enter the statement: time, schema, table.
    std::vector<std::string> parameters{Now()};
    if (!spec->schema.empty()) {
        statement += " WHERE " + catalog::SchemaColumn(instance) + " = ?";
        parameters.push_back(spec->schema);
    }
    if (!spec->table.empty()) {
        // A table is never set without a schema, so a WHERE already precedes this AND. instr(...)
        // = 1 means the name starts with the text: CUST finds CUSTOMER. Unlike LIKE it treats "_"
        // and "%" as ordinary characters and respects case.
        statement += spec->prefix ? " AND instr(TABLENAME, ?) = 1" : " AND TABLENAME = ?";
        parameters.push_back(spec->table);
    }
    // A table without a statistics row changes nothing here, and the command still answers OK.
    Run(instance.Sql(), statement, parameters);
    return Reply::Ok();
}

} // namespace

namespace catalog {

// Splits a statement into words in upper case, quoted names in their own case and single-character
// symbols; blanks only separate. The one failure is a quoted name that is never closed. Empty text
// gives an empty list, which callers treat differently from a failure.
std::optional<std::vector<Token>> Tokenize(std::string_view text)
{
    std::vector<Token> tokens;
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ++i;
        } else if (c == '"') {
            std::string name;
            // Starts behind the opening quote. The loop has no end condition of its own: it leaves
            // at the closing quote, or returns when the text runs out first.
            for (++i;; ++i) {
                if (i >= text.size())
                    return std::nullopt;
                if (text[i] == '"') {
                    // Two quotes in a row stand for one quote inside the name, so "a""b" is read
                    // as a"b.
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        name += '"';
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                name += text[i];
            }
            tokens.push_back({Token::Quoted, name});
        } else if (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$'
                   || c == '#') {
            // A word may begin with a digit, so numbers arrive as words as well. The cast to
            // unsigned char is needed because isalnum is undefined for negative values.
            const size_t start = i;
            while (i < text.size()
                   && (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '_'
                       || text[i] == '$' || text[i] == '#'))
                ++i;
            tokens.push_back({Token::Word, ToUpper(text.substr(start, i - start))});
        } else {
            // Operators of two characters arrive as two symbols.
            tokens.push_back({Token::Symbol, std::string(1, c)});
            ++i;
        }
    }
    return tokens;
}

// Reads as many names joined by dots as there are and leaves position on the first token not used.
// If no name stands at position, the result is empty and position does not move. There is no limit
// on the number of names, so callers have to check the size.
std::vector<std::string> ReadPath(const std::vector<Token> &tokens, size_t &position)
{
    std::vector<std::string> names;
    size_t at = position;
    while (at < tokens.size() && tokens[at].IsName()) {
        names.push_back(tokens[at].text);
        position = ++at;
        // A dot is consumed only when a name follows. For S.* position therefore stays on the dot,
        // which ReadStatisticsSpec relies on.
        if (at + 1 < tokens.size() && tokens[at].kind == Token::Symbol && tokens[at].text == "."
            && tokens[at + 1].IsName())
            ++at;
        else
            break;
    }
    return names;
}

// The result is one of three fixed words, so it can be pasted into statements unquoted. The
// dictionary tables are created with it and queried with it, so a change here affects both sides.
std::string SchemaColumn(const SimInstance &instance)
{
    if (!model::Reaches(instance, Release(7, 6, 0)))
        return "OWNER";
    return model::Reaches(instance, Release(7, 6, 0, 2)) ? "SCHEMANAME" : "SCHEMA";
}

// May be called any number of times: the first call with an open database builds the tables, later
// ones return at once. Without a database nothing is marked, so a later call can still build them.
void EnsureDictionary(SimInstance &instance)
{
    sqlite3 *db = instance.Sql();
    if (!db || instance.values.count(DictionaryBuilt))
        return;
    // Marked before the work starts, so the CREATE TABLE statements are not run a second time.
    instance.values[DictionaryBuilt] = "1";
    // The order is fixed: CreateDictionary records the tables that exist when it runs.
    CreateUserTables(instance, db);
    CreateDictionary(instance, db);
}

// Asks the dictionary and not SQLite, so EnsureDictionary must have run before. System tables
// count as existing too, and a failed query gives false.
bool TableExists(SimInstance &instance, const std::string &schema, const std::string &table)
{
    int found = 0;
    return Run(instance.Sql(),
               "SELECT 1 FROM SYSDD.TABLES WHERE " + SchemaColumn(instance)
                   + " = ? AND TABLENAME = ?",
               {schema, table}, &found)
           && found > 0;
}

std::string NowDigits()
{
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    // Local time, written into the caller's own structure instead of the buffer shared by
    // localtime.
    localtime_r(&now, &parts);
    // Holds the 14 digits and the terminating zero.
    char text[16];
    std::strftime(text, sizeof text, "%Y%m%d%H%M%S", &parts);
    return text;
}

bool SubSessionOpen(CommandContext &context)
{
    // The part of the command word before the first underscore names the sub-session, so a word
    // starting with "sql_" needs the key "sql" and one starting with "db_" the key "db". A word
    // without an underscore is taken whole.
    const std::string kind = context.Word().substr(0, context.Word().find('_'));
    return context.Session().values.count(kind) > 0;
}

Reply SubSessionMissing(CommandContext &context)
{
    const std::string kind = context.Word().substr(0, context.Word().find('_'));
    return Reply::Error(ErrParam, "ERR_PARAM",
                        "\"" + context.Word() + "\" needs " + kind + "_connect");
}

std::optional<Reply> RunStatement(CommandContext &context, const std::string &statement)
{
    SimInstance *instance = context.Instance();
    const auto tokens = Tokenize(statement);
    // No result means the statement is not handled here and is left to the caller. That includes
    // an empty text and an unclosed quote, which are not answered with an error.
    if (!instance || !tokens || tokens->empty())
        return std::nullopt;
    // Done before the statement is recognized, so the catalog tables also exist when the statement
    // goes back to the caller.
    EnsureDictionary(*instance);
    // Each handler returns nothing for a statement that is not its own, and the first one that
    // answers ends the search.
    if (auto reply = IndexStatement(context, *tokens))
        return reply;
    if (auto reply = SnapshotStatement(context, *tokens))
        return reply;
    return CheckStatement(context, *tokens);
}

std::optional<Reply> InfoList(CommandContext &context, const std::string &section,
                              const std::string &pagedKey)
{
    SimInstance *instance = context.Instance();
    if (!instance)
        return std::nullopt;
    const std::string inner = ListQuery(*instance, section);
    // An unknown section is passed back before the session check, so that other sections are not
    // refused for want of sql_connect.
    if (inner.empty())
        return std::nullopt;
    if (context.Session().values.count("sql") == 0)
        return Reply::Error(ErrParam, "ERR_PARAM", "info " + section + " needs sql_connect");
    EnsureDictionary(*instance);
    const std::string &arguments = context.Arguments();
    // The option must have a blank on both sides, and 4 is the length of " -w ". Everything behind
    // its first occurrence is the condition.
    const size_t option = arguments.find(" -w ");
    const std::string where = option == std::string::npos ? "" : Trim(arguments.substr(option + 4));
    // The list becomes a subquery so that the condition can use the titles as column names and is
    // applied on top of the list's own filter, such as USAGECOUNT = 0.
    std::string query = "SELECT * FROM (" + inner + ")";
    if (!where.empty())
        query += " WHERE " + where;
    // Sorts by position because the title of the first column depends on the release. Each list
    // must therefore keep at least three columns; TABLES has exactly three.
    query += " ORDER BY 1, 2, 3";
    std::vector<std::string> titles;
    std::vector<std::vector<std::string>> rows;
    if (auto refusal = ReadList(instance->Sql(), query, titles, rows))
        return refusal;
    std::vector<size_t> widths;
    for (size_t column = 0; column < titles.size(); ++column) {
        // The width starts with the title, so a column is never narrower than its heading, even
        // when there are no rows. Sizes are counted in bytes.
        size_t width = titles[column].size();
        for (const auto &row : rows)
            width = std::max(width, row[column].size());
        widths.push_back(width);
    }
    // Formats the heading and the rows alike, which keeps the columns aligned. The last column is
    // padded too, so all lines have the same length.
    const auto line = [&widths](const std::vector<std::string> &values) {
        std::string text;
        for (size_t column = 0; column < values.size(); ++column)
            text += (column ? " | " : "") + Padded(values[column], widths[column]);
        return text;
    };
    std::vector<std::string> lines;
    for (const auto &row : rows)
        lines.push_back(line(row));
    const std::string header = line(titles);
    return StartPagedReply(
        context, pagedKey,
        PagedList(std::move(lines), {header, std::string(header.size(), '-')}, true));
}

std::optional<Reply> ReintegrateVolume(CommandContext &context)
{
    SimInstance *instance = context.Instance();
    if (!instance)
        return std::nullopt;
    const std::string name = Trim(context.Arguments());
    std::string list = model::Value(*instance, "badVolumes", "");
    // badVolumes is a comma-separated list of name:status. The comma put in front lets the first
    // entry match like the others, and it makes sure whole names are compared: A1 is not found in
    // "DATA1:BAD". Because of that extra character, found is also where the name begins in list
    // itself.
    const size_t found = ("," + list).find("," + name + ":");
    if (name.empty() || found == std::string::npos) {
        // Below 7.4 an unknown name is handed back to the caller instead of being answered with an
        // error.
        if (!model::Reaches(*instance, Release(7, 4, 0)))
            return std::nullopt;
        return model::ParamError("no bad volume \"" + name + "\"");
    }
    if (context.Session().values.count("util") == 0)
        return model::ParamError("backup_restore_devspace needs util_connect");
    const InstanceState *state = model::StateOf(context);
    if (!state || (*state != InstanceState::Admin && *state != InstanceState::Online))
        return model::NotInState(context, "ADMIN or ONLINE");
    // Skips the name and its colon. In "D1:BAD,D2:BAD" the name D2 is found at 7, so its status
    // begins at 10.
    const size_t status = found + name.size() + 1;
    // The last entry has no comma behind it; find then returns npos and the end of the list is
    // used. In the example that is 13, and the result is "D1:BAD,D2:REINTEGRATION".
    const size_t end = std::min(list.find(',', status), list.size());
    list.replace(status, end - status, "REINTEGRATION");
    // list is a copy, so the change takes effect only with this assignment.
    instance->values["badVolumes"] = list;
    return Reply::Ok();
}

} // namespace catalog

// Runs after the SQL area, whose catalog it extends.
ZEMSIM_AREA(sqlcatalog)
{
    // Only these two commands are registered here. Statements, info lists and the reintegration of
    // a volume are reached through the functions of namespace catalog.
    registry.Add("sql_recreateindex", &RecreateIndex);
    registry.Add("sql_updatestat", &UpdateStatistics);
}

} // namespace zemsim
