#pragma once

// Utility statements that command areas answer themselves (the character sets and the kernel
// trace keep their state in the model): util_execute asks these handlers, in the order the
// areas added them, before it answers a statement on its own. Handlers are added while the
// areas are defined (ZEMSIM_AREA) and only read afterwards.

#include "simulator/CommandContext.h"
#include "simulator/Reply.h"

#include <functional>
#include <optional>
#include <string>

namespace zemsim::utility {

// The reply to the statement (trimmed, as sent), or nullopt when it is not the handler's.
using StatementHandler =
    std::function<std::optional<Reply>(CommandContext &context, const std::string &statement)>;

void AddStatementHandler(StatementHandler handler);
// The reply of the first handler that takes the statement; nullopt when none does.
std::optional<Reply> RunStatement(CommandContext &context, const std::string &statement);

} // namespace zemsim::utility
