#pragma once

#include <QString>

// The owner and table names of the table check, as the server writes them: letters, digits,
// "_", "$" and "#", or a name in double quotes with each inner quote doubled. Nothing else may
// reach the statement, so that a typed text cannot add a clause to it.
namespace zemmaintenance::modTableName {

// One owner or table name.
bool IsName(const QString &name);
// "owner.table" or "table", each part a name; the point only between two names.
bool IsTableName(const QString &tableName);
// The message for a name that is refused.
QString RefusalText(const QString &name);

} // namespace zemmaintenance::modTableName
