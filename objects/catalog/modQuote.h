#pragma once

#include <QString>

namespace zemobjects {

class Database;

// Quoting of the names and texts that the SQL user statements carry.
namespace modQuote {

// A name in double quotes with every inner double quote doubled; a name that already stands
// in double quotes with its inner quotes doubled is kept as it is.
QString QuoteName(const QString &text);
// The connect option (DISABLE/ENABLE CONNECT) exists from 7.6.00.05; false without a database.
bool ConnectOptionPossible(zemobjects::Database *database);

// A name goes quoted into a statement; it must not be empty and may hold no control
// character (a line break would end the command).
bool IsNameCarried(const QString &name);
// A word carried unquoted (a password, the user of USER_PUT): letters, digits, "_", "#",
// "@" and "$" only, so that it cannot end the statement or add a clause.
bool IsWordCarried(const QString &word);

} // namespace modQuote

} // namespace zemobjects
