#pragma once

// Shared steps of the figure objects: one monitor statement read row by row, and the release
// of the SQL session that keeps the error of a failed step.

#include "objects/session/Database.h"
#include "objects/session/Result.h"
#include "objects/session/SessionErrors_p.h"
#include "objects/session/State.h"

#include "platform/basic/Basic.h"
#include "platform/com/AutomationError.h"

#include <QString>

#include <array>

namespace zemobjects::detail {

// Sends the statement and hands each row's first field, in upper case, and its second
// field's leading number to take; false (error in LastError) when the statement fails.
template <class Take>
bool ReadDescriptionRows(zemobjects::Database &database, const QString &statement, Take take)
{
    Result result;
    if (!database.SQLExecute(statement, &result))
        return false;
    while (!result.EndOfData()) {
        const QString description = result.GetField2().toUpper();
        const double value = platform::basic::Val(result.GetField2());
        result.NextLine();
        take(description, value);
    }
    return true;
}

// sql_release after a refresh; a failing release does not replace the error of the refresh.
inline void ReleaseSQLKeepingError(zemobjects::Database &database, bool refreshOk)
{
    const LastErrorSnapshot error = LastErrorSnapshot::Take(database);
    database.SQLRelease();
    if (!refreshOk)
        error.Restore(database);
}

} // namespace zemobjects::detail

namespace zemobjects::detail {

// A slot of a figure table; a type outside it throws the subscript AutomationError.
template <class T, size_t N> T TableSlot(const std::array<T, N> &table, int type)
{
    if (type < 0 || size_t(type) >= N)
        throw platform::com::AutomationError::SubscriptOutOfRange();
    return table[size_t(type)];
}

// Slots 0 to N-2 to -1; the spare last slot reads 0.
template <class T, size_t N> void ClearTable(std::array<T, N> &table)
{
    table.fill(-1);
    table.back() = 0;
}

// The whole number of a column value (leading number, halves to even), in 64 bits.
inline qint64 PageCount(const QString &field)
{
    return platform::basic::CLngLong(platform::basic::Val(field));
}

// The area figures are read only while the instance is online and not full.
inline bool AreaReadable(zemobjects::Database &database)
{
    const auto state = database.State();
    return state->Value() == zemDBStateOnline && !state->IsFull();
}

// The statistics step of an area refresh: nothing (true) unless the instance is online and
// not full, else read on an SQL session of its own.
template <class Read> bool ReadAreaStatistics(zemobjects::Database &database, Read read)
{
    if (!AreaReadable(database))
        return true;
    if (!database.SQLConnect())
        return false;
    const bool ok = read();
    ReleaseSQLKeepingError(database, ok);
    return ok;
}

} // namespace zemobjects::detail
