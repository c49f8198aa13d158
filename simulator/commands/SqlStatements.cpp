/*
 * Holds two process-wide lists, one of statement handlers and one of logon checks, and asks each
 * in the order of adding until one answers. An answer ends the walk, so an earlier handler hides
 * later ones.
 */
#include "simulator/commands/SqlStatements.h"

#include <utility>
#include <vector>

namespace zemsim::sqlstatements {

namespace {

// Built on the first call, so an add finds the list ready whatever the order in which source files
// are initialised.
std::vector<StatementHandler> &Handlers()
{
    static std::vector<StatementHandler> handlers;
    return handlers;
}

std::vector<LogonCheck> &Checks()
{
    static std::vector<LogonCheck> checks;
    return checks;
}

} // namespace

void AddStatementHandler(StatementHandler handler)
{
    Handlers().push_back(std::move(handler));
}

void AddLogonCheck(LogonCheck check)
{
    Checks().push_back(std::move(check));
}

std::optional<Reply> RunStatement(CommandContext &context, const std::string &kind,
                                  const std::string &statement)
{
    for (const StatementHandler &handler : Handlers()) {
        if (auto reply = handler(context, kind, statement))
            return reply;
    }
    return std::nullopt;
}

std::optional<Reply> CheckLogon(CommandContext &context, const std::string &kind,
                                const std::string &user, const std::string &password)
{
    // A logon passes only when every check returns nullopt.
    for (const LogonCheck &check : Checks()) {
        if (auto refusal = check(context, kind, user, password))
            return refusal;
    }
    return std::nullopt;
}

} // namespace zemsim::sqlstatements
