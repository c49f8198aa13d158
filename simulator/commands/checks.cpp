// Consistency checks: VERIFY (up to 7.4.2) or CHECK DATA (from 7.4.3) [EXTENDED] [EXCEPT
// INDEX | WITH UPDATE] of the whole database inside util_execute or, from 7.5, db_execute,
// and CHECK TABLE <table> [CATALOG | options] inside sql_execute or db_execute. EXTENDED of
// the whole database needs a release that has it (7.3 patch 47, 7.4.3 patch 32, 7.5 patch 8,
// 7.6); WITH UPDATE exists above 7.4.2.0 and needs ADMIN; EXCEPT INDEX and the table check
// need ONLINE. Table options from 7.3: EXTENDED and WITH LONG CHECK on releases with the new
// syntax (7.3 patch 51, 7.4.3 patch 35, 7.5.0 patch 16, 7.5.1), else WITH SHARE LOCK and
// EXTENDED. The reply lists what was checked.

#include "simulator/CommandRegistry.h"
#include "simulator/SimSession.h"
#include "simulator/SimText.h"
#include "simulator/commands/CatalogModel.h"
#include "simulator/commands/InstanceModel.h"
#include "simulator/commands/UtilityStatements.h"

#include <string>
#include <vector>

namespace zemsim {

namespace {

using catalog::Token;
using model::Release;

constexpr int SqlSyntax = -3005;
constexpr int SqlUnknownTable = -4004;

// The patch is the low eight bits of the release number. It means something only together with the
// release, so callers compare the release first.
uint32_t Patch(const SimInstance &instance)
{
    return instance.ReleaseNumber() & 0xFF;
}

bool ExtendedCheck(const SimInstance &instance)
{
    const uint32_t number = instance.ReleaseNumber();
    if (number >= Release(7, 6, 0))
        return true;
    if (number >= Release(7, 5, 0))
        return Patch(instance) >= 8;
    if (number >= Release(7, 4, 3))
        return Patch(instance) >= 32;
    return number >= Release(7, 3, 0) && Patch(instance) >= 47;
}

// Chooses which option words TableCheck reads, in the same newest-first order as ExtendedCheck:
// 7.5.0 patch 15 still gets the old syntax, patch 16 the new one, and 7.5.1 has it from its first
// patch.
bool NewTableOptions(const SimInstance &instance)
{
    const uint32_t number = instance.ReleaseNumber();
    if (number >= Release(7, 5, 1))
        return true;
    if (number >= Release(7, 5, 0))
        return Patch(instance) >= 16;
    if (number >= Release(7, 4, 3))
        return Patch(instance) >= 35;
    return number >= Release(7, 3, 0) && Patch(instance) >= 51;
}

// The words from position on are exactly words.
bool Next(const std::vector<Token> &tokens, size_t &position,
          std::initializer_list<const char *> words)
{
    // Works on a copy, so a partial match leaves position where it was. With EXCEPT TABLE the try
    // for EXCEPT INDEX consumes nothing, and the caller's test for leftover tokens then refuses
    // the statement.
    size_t at = position;
    for (const char *word : words) {
        if (at >= tokens.size() || !tokens[at].Is(word))
            return false;
        ++at;
    }
    position = at;
    return true;
}

Reply Invalid()
{
    return Reply::SqlError(SqlSyntax, "Invalid SQL statement");
}

// The same lines go out in two forms: util_execute gets them as they are, the other commands get
// an END line in front.
Reply Checked(CommandContext &context, const std::vector<std::string> &lines)
{
    if (context.Word() == "util_execute")
        return Reply::OkLines(lines);
    return Reply::Ok("END\n" + JoinLines(lines));
}

// An empty result means the statement is not a check of the whole database, so CheckStatement goes
// on to TableCheck; CHECK TABLE leaves here at its second word. Once the opening words match, each
// return is a final reply, errors included.
std::optional<Reply> DatabaseCheck(CommandContext &context, const std::vector<Token> &tokens)
{
    SimInstance &instance = *context.Instance();
    size_t position = 0;
    const bool verify = Next(tokens, position, {"VERIFY"});
    if (!verify && !Next(tokens, position, {"CHECK", "DATA"}))
        return std::nullopt;
    // Each release knows just one of the two spellings. VERIFY on 7.4.3 compares true with false
    // and CHECK DATA on 7.4.2 false with true, so both are refused.
    if (context.Word() == "sql_execute" || verify != (instance.ReleaseNumber() < Release(7, 4, 3)))
        return Invalid();
    const bool extended = Next(tokens, position, {"EXTENDED"});
    const bool exceptIndex = Next(tokens, position, {"EXCEPT", "INDEX"});
    // Options are read in one fixed order, and EXCEPT INDEX rules out WITH UPDATE: after it, WITH
    // UPDATE stays unread and fails the test for leftover tokens below.
    const bool withUpdate = !exceptIndex && Next(tokens, position, {"WITH", "UPDATE"});
    if (position != tokens.size() || (extended && !ExtendedCheck(instance))
        || (withUpdate && instance.ReleaseNumber() <= Release(7, 4, 2)))
        return Invalid();
    // Syntax is judged before the SQL session and the session before the instance state, so a
    // malformed statement gets the syntax error whatever the state is.
    if (!catalog::SubSessionOpen(context))
        return catalog::SubSessionMissing(context);
    const InstanceState *state = model::StateOf(context);
    if (!state)
        return model::NoInstance(context);
    if (withUpdate && *state != InstanceState::Admin)
        return model::NotInState(context, "ADMIN");
    if (exceptIndex && *state != InstanceState::Online)
        return model::NotInState(context, "ONLINE");
    // Reached with a real choice only by a plain or EXTENDED check, since the two tests above have
    // already settled the state for the other options.
    if (*state != InstanceState::Admin && *state != InstanceState::Online)
        return model::NotInState(context, "ADMIN or ONLINE");
    return Checked(context,
                   {"Check of the database structure " + instance.name + " completed",
                    std::string("Indexes checked: ") + (exceptIndex ? "NO" : "YES"),
                    std::string("Extended: ") + (extended ? "YES" : "NO"), "Errors found: 0"});
}

std::optional<Reply> TableCheck(CommandContext &context, const std::vector<Token> &tokens)
{
    size_t position = 0;
    if (!Next(tokens, position, {"CHECK", "TABLE"}))
        return std::nullopt;
    SimInstance &instance = *context.Instance();
    if (context.Word() == "util_execute")
        return Invalid();
    // ReadPath also moves position past the table name, which the option parsing below builds on.
    std::vector<std::string> path = catalog::ReadPath(tokens, position);
    // A bare name gets the owner SYSDBA, so HOTEL is looked up as SYSDBA.HOTEL; an empty path or
    // one of three parts is refused next.
    if (path.size() == 1)
        path.insert(path.begin(), "SYSDBA");
    if (path.size() != 2)
        return Invalid();
    bool valid = true;
    // CATALOG stands alone: once it matches, no option is read and a further word counts as
    // leftover. A statement that ends after the table name skips this block too and is valid on
    // any release.
    if (!Next(tokens, position, {"CATALOG"}) && position < tokens.size()) {
        if (instance.ReleaseNumber() < Release(7, 3, 0)) {
            valid = false;
        } else if (NewTableOptions(instance)) {
            // The results are ignored because both options may be missing. Order still matters:
            // WITH LONG CHECK EXTENDED leaves EXTENDED unread and is refused, while the old syntax
            // below takes EXTENDED last.
            Next(tokens, position, {"EXTENDED"});
            Next(tokens, position, {"WITH", "LONG", "CHECK"});
        } else {
            Next(tokens, position, {"WITH", "SHARE", "LOCK"});
            Next(tokens, position, {"EXTENDED"});
        }
    }
    if (!valid || position != tokens.size())
        return Invalid();
    if (!catalog::SubSessionOpen(context))
        return catalog::SubSessionMissing(context);
    if (auto refusal = model::RefusalUnlessOnline(context))
        return refusal;
    if (!catalog::TableExists(instance, path[0], path[1]))
        return Reply::SqlError(SqlUnknownTable, "Unknown table name");
    return Checked(context,
                   {"Check of table " + path[0] + "." + path[1] + " completed", "Errors found: 0"});
}

std::optional<Reply> UtilityCheck(CommandContext &context, const std::string &statement)
{
    if (!context.Instance())
        return std::nullopt;
    const auto tokens = catalog::Tokenize(statement);
    if (!tokens || tokens->empty())
        return std::nullopt;
    // Comes before CheckStatement because that may end in a table lookup.
    catalog::EnsureDictionary(*context.Instance());
    return catalog::CheckStatement(context, *tokens);
}

} // namespace

// The caller must make sure the session has an instance: DatabaseCheck dereferences it before it
// looks at a single token. UtilityCheck does so by returning early.
std::optional<Reply> catalog::CheckStatement(CommandContext &context,
                                             const std::vector<Token> &tokens)
{
    if (auto reply = DatabaseCheck(context, tokens))
        return reply;
    return TableCheck(context, tokens);
}

ZEMSIM_AREA(checks)
{
    utility::AddStatementHandler(&UtilityCheck);
}

} // namespace zemsim
