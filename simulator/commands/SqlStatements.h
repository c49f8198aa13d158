#pragma once

// SQL statements and logons that command areas answer themselves (the SQL users keep their
// passwords in the model, the monitor figures move before each read): sql_execute and the
// db_* forms ask these handlers, in the order the areas added them, before they run a
// statement on the catalog; sql_connect and db_connect ask the logon checks. Handlers are
// added while the areas are defined (ZEMSIM_AREA) and only read afterwards.

#include "simulator/CommandContext.h"
#include "simulator/Reply.h"

#include <functional>
#include <optional>
#include <string>

namespace zemsim::sqlstatements {

// The reply to the statement (trimmed, without a closing ";"), or nullopt to let the catalog
// run it. kind is the sub-session the statement came through: "sql" or "db".
using StatementHandler = std::function<std::optional<Reply>(
    CommandContext &context, const std::string &kind, const std::string &statement)>;
// The refusal of a logon ("" user and password for a connect without credentials), or nullopt
// to admit it.
using LogonCheck
    = std::function<std::optional<Reply>(CommandContext &context, const std::string &kind,
                                         const std::string &user, const std::string &password)>;

void AddStatementHandler(StatementHandler handler);
void AddLogonCheck(LogonCheck check);
std::optional<Reply> RunStatement(CommandContext &context, const std::string &kind,
                                  const std::string &statement);
std::optional<Reply> CheckLogon(CommandContext &context, const std::string &kind,
                                const std::string &user, const std::string &password);

} // namespace zemsim::sqlstatements
