/*
 * Keeps one process-wide list of utility statement handlers and offers a statement to each in the
 * order of adding; the first reply wins and the later handlers are not asked.
 */
#include "simulator/commands/UtilityStatements.h"

#include <utility>
#include <vector>

namespace zemsim::utility {

namespace {
std::vector<StatementHandler> &Handlers()
{
    static std::vector<StatementHandler> handlers;
    return handlers;
}
} // namespace

void AddStatementHandler(StatementHandler handler)
{
    Handlers().push_back(std::move(handler));
}

std::optional<Reply> RunStatement(CommandContext &context, const std::string &statement)
{
    for (const StatementHandler &handler : Handlers()) {
        if (auto reply = handler(context, statement))
            return reply;
    }
    return std::nullopt;
}

} // namespace zemsim::utility
