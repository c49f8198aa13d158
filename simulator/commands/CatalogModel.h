#pragma once

// The SQL catalog of an instance as the catalog area keeps it: the data dictionary (SYSDD
// TABLES, COLUMNS, INDEXES, OPTIMIZERSTATISTICS with the schema column of the release), the
// statements that the catalog, snapshot and check areas answer themselves, the catalog info
// lists and the reintegration of bad volumes. Used by the SQL, info and log mode areas.

#include "simulator/CommandContext.h"
#include "simulator/Reply.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace zemsim {

class SimInstance;

namespace catalog {

// A piece of an SQL text: a bare word (upper-cased), a "quoted" name (quotes removed, inner
// doubled quotes made single) or one other character.
struct Token
{
    enum Kind { Word, Quoted, Symbol } kind = Word;
    std::string text;

    bool Is(std::string_view word) const { return kind == Word && text == word; }
    bool IsName() const { return kind != Symbol; }
};
// nullopt for an unterminated quote.
std::optional<std::vector<Token>> Tokenize(std::string_view text);
// Names joined by points from position at; position moves behind them. Empty when no name
// stands there.
std::vector<std::string> ReadPath(const std::vector<Token> &tokens, size_t &position);

// OWNER below 7.6, SCHEMA up to 7.6.0.1, SCHEMANAME from 7.6.0.2.
std::string SchemaColumn(const SimInstance &instance);
// The dictionary, built on first use from the tables the areas created.
void EnsureDictionary(SimInstance &instance);
bool TableExists(SimInstance &instance, const std::string &schema, const std::string &table);
// The current time as the 14 digits YYYYMMDDHHMMSS.
std::string NowDigits();

// The sub-session of the command is open: sql for sql_*, db for db_*, util for util_*.
bool SubSessionOpen(CommandContext &context);
Reply SubSessionMissing(CommandContext &context);

// The reply to an SQL statement of sql_execute or db_execute that the catalog, snapshot or
// check areas answer; nullopt for any other statement.
std::optional<Reply> RunStatement(CommandContext &context, const std::string &statement);
std::optional<Reply> SnapshotStatement(CommandContext &context, const std::vector<Token> &tokens);
std::optional<Reply> CheckStatement(CommandContext &context, const std::vector<Token> &tokens);

// "info <list>[ -w <condition>]" of TABLES, COLUMNS, INDEXES, UNUSEDIDX, DISABLEDIDX,
// BADIDX, UPDSTAT and UPDSTATW, paged under pagedKey; nullopt for other sections.
std::optional<Reply> InfoList(CommandContext &context, const std::string &section,
                              const std::string &pagedKey);
// backup_restore_devspace of a volume that the bad-volume list names; nullopt for other
// arguments on releases that restore log mirrors with it.
std::optional<Reply> ReintegrateVolume(CommandContext &context);

} // namespace catalog
} // namespace zemsim
