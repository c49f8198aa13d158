/*
 * Collects the activity counters of an instance into four tables for commands, page accesses,
 * locks and log. Refresh opens an SQL session, runs ReadSteps and RefreshLog in it and releases it
 * again; RefreshLog can also be called alone and then opens its own. Rows are matched by their
 * description text and written to the slot named in the constant tables. The version decides which
 * monitor tables are asked.
 */
#include "objects/catalog/InfoActivity.h"

#include "objects/catalog/MonitorRead_p.h"
#include "objects/session/Database.h"
#include "objects/session/Result.h"
#include "objects/session/Version.h"

#include "platform/basic/Basic.h"

#include <QStringView>

#include <utility>

using namespace Qt::StringLiterals;

namespace zemobjects {

namespace {

namespace basic = platform::basic;

// The descriptions are compared letter for letter, blanks and commas included, so they must stay
// exactly as the server writes them. A row without an entry here is skipped, and a slot without a
// row keeps what Clear put there.
constexpr std::pair<QStringView, int> LoadRows[] = {
    {u"SQL COMMANDS", zemIACVSQL},
    {u"CREATES", zemIACVCreates},
    {u"PREPARES", zemIACVPrepares},
    {u"ALTERS", zemIACVAlters},
    {u"EXECUTES", zemIACVExecutes},
    {u"DROPS", zemIACVDrops},
    {u"ROLLBACKS", zemIACVRollbacks},
    {u"COMMITS", zemIACVCommits},
    {u"EXTERNAL DBPROC CALLS", zemIACVDBProcCallsExt},
    {u"INTERNAL DBPROC CALLS", zemIACVDBProcCallsInt},
    {u"UPDATES", zemIACVUpdates},
    {u"UPDATES, ROWS READ", zemIACVUpdatesRowsRead},
    {u"UPDATES, ROWS UPDATED", zemIACVUpdatesRowsChanged},
    {u"DELETES", zemIACVDeletes},
    {u"DELETES, ROWS READ", zemIACVDeletesRowsRead},
    {u"DELETES, ROWS DELETED", zemIACVDeletesRowsDeleted},
    {u"SELECTS AND FETCHES", zemIACVSelects},
    {u"SELECTS AND FETCHES, ROWS READ", zemIACVSelectsRowsRead},
    {u"SELECTS AND FETCHES, ROWS QUAL", zemIACVSelectsRowsQualified},
    {u"INSERTS", zemIACVInserts},
    {u"INSERTS, ROWS INSERTED", zemIACVInsertsRowsAdded},
    {u"TABLE SCANS", zemIACVTableScans},
    {u"MEMORY SORTS / SORT&MERGE", zemIACVCacheSorts},
    {u"ISOLATED INDEX SCANS", zemIACVIndexScans},
    {u"MEMORY SORTS / SORT&MERGE, ROWS READ", zemIACVRowSorts},
};
// The double blank in the VIRTUAL rows belongs to the text; with a single one the row would not
// match.
constexpr std::pair<QStringView, int> PagesRows[] = {
    {u"PHYSICAL READS", zemIAIVPhysicalReads},
    {u"VIRTUAL  READS", zemIAIVLogicalReads},
    {u"PHYSICAL WRITES", zemIAIVPysicalWrites},
    {u"VIRTUAL  WRITES", zemIAIVLogicalWrites},
};
// The halved rows count lock list entries in halves.
struct LockRow
{
    QStringView name;
    int slot;
    // Set where the value has to be divided by two: a VALUE of 500 is stored as 250.
    bool halved;
};
// The same row appears with different numbers of blanks, so both spellings lead to the same slot
// and whichever one the server sends fills it.
constexpr LockRow LockStatisticsRows[] = {
    {u"ENTRIES", zemIALVAvailableEntries, true},
    {u"TRANSACTIONS HOLDING    LOCKS", zemIALVLockOwner, false},
    {u"TRANSACTIONS HOLDING     LOCKS", zemIALVLockOwner, false},
    {u"TRANSACTIONS REQUESTING LOCKS", zemIALVLockRequestor, false},
    {u"TRANSACTIONS REQUESTING  LOCKS", zemIALVLockRequestor, false},
};
constexpr LockRow LockMonitorRows[] = {
    {u"LOCK LIST MAX USED ENTRIES", zemIALVMaximumSet, true},
    {u"LOCK LIST AVG USED ENTRIES", zemIALVAverageSet, true},
    {u"LOCK LIST INSERTED ROW   ENTRIES", zemIALVRowLocks, false},
    {u"LOCK LIST INSERTED TABLE ENTRIES", zemIALVTableLocks, false},
    {u"LOCK LIST COLLISIONS", zemIALVCollisions, false},
    {u"LOCK LIST ESCALATIONS", zemIALVEscalations, false},
};
constexpr std::pair<QStringView, int> LogRows[] = {
    {u"LOG PAGE PHYSICAL WRITES", zemIALVPagesWritten},
    {u"LOG QUEUE GROUP COMMITS", zemIALVGroupCommits},
    {u"LOG QUEUE WAITS FOR LOG PAGE WRITE", zemIALVWaitForWriter},
    {u"LOG QUEUE OVERFLOWS", zemIALVIOQueueOverflows},
};

// "SELECT DESCRIPTION, VALUE " from the monitor of the type.
QString MonitorStatement(zemobjects::Database &database, const QString &type)
{
    // From 7.4.03 on each type has its own table, such as MONITOR_LOAD; before that, one table is
    // filtered by TYPE. Both forms end in a blank.
    if (database.Version()->Number() >= zemVersion7403)
        return u"SELECT DESCRIPTION, VALUE FROM MONITOR_"_s + type + u' ';
    return u"SELECT DESCRIPTION, VALUE FROM SYSDD.MONITOR WHERE TYPE = '"_s + type + u"' "_s;
}

// Runs the statement and offers each row to the name table. There is no break after a match, so a
// description listed twice would fill both slots.
template <size_t N, size_t M>
bool ReadRows(zemobjects::Database &database, const QString &statement,
              const std::pair<QStringView, int> (&rows)[N], std::array<double, M> &table)
{
    return detail::ReadDescriptionRows(database, statement,
                                       [&](const QString &description, double value) {
                                           for (const auto &[name, slot] : rows) {
                                               if (description == name)
                                                   table[size_t(slot)] = value;
                                           }
                                       });
}

template <size_t N>
bool ReadLockRows(zemobjects::Database &database, const QString &statement,
                  const LockRow (&rows)[N], std::array<double, 10> &table)
{
    return detail::ReadDescriptionRows(
        database, statement, [&](const QString &description, double value) {
            for (const LockRow &row : rows) {
                if (description == row.name)
                    table[size_t(row.slot)] = row.halved ? value / 2 : value;
            }
        });
}

// Below 7.3 the lock control table gives the lock figures as its first six columns.
bool ReadControlLocks(zemobjects::Database &database, std::array<double, 10> &table)
{
    // The order is that of the columns in SYSDD.CTRL_LOCKS, since the fields are read by position
    // and not by name. Moving an entry would put a figure into the wrong slot.
    constexpr std::pair<int, bool> columns[] = {
        {zemIALVMaximumSet, true},   {zemIALVAverageSet, true}, {zemIALVCollisions, false},
        {zemIALVEscalations, false}, {zemIALVRowLocks, false},  {zemIALVTableLocks, false},
    };
    Result result;
    if (!database.SQLExecute(u"SELECT * FROM SYSDD.CTRL_LOCKS "_s, &result))
        return false;
    // Reads six fields and then leaves the rest of the row with NextLine. Should there be several
    // rows, the last one stays.
    while (!result.EndOfData()) {
        for (const auto &[slot, halved] : columns) {
            const double value = basic::Val(result.GetField2());
            table[size_t(slot)] = halved ? value / 2 : value;
        }
        result.NextLine();
    }
    return true;
}

} // namespace

double InfoActivity::CommandValue(int lType) const
{
    return detail::TableSlot(m_command, lType);
}

double InfoActivity::IOValue(int lType) const
{
    return detail::TableSlot(m_io, lType);
}

double InfoActivity::LockValue(int lType) const
{
    return detail::TableSlot(m_lock, lType);
}

double InfoActivity::LogValue(int lType) const
{
    return detail::TableSlot(m_log, lType);
}

void InfoActivity::Clear()
{
    detail::ClearTable(m_command);
    detail::ClearTable(m_io);
    detail::ClearTable(m_lock);
    ClearLog();
}

void InfoActivity::ClearLog()
{
    detail::ClearTable(m_log);
}

// Reads commands, pages and locks in this order and stops at the first refusal. The caller must
// have opened the SQL session.
bool InfoActivity::ReadSteps(zemobjects::Database &database)
{
    const auto version = database.Version();
    if (!ReadRows(database, MonitorStatement(database, u"LOAD"_s), LoadRows, m_command))
        return false;
    if (!ReadRows(database, MonitorStatement(database, u"PAGES"_s), PagesRows, m_io))
        return false;
    // Below 7.3 the lock figures come from the control table alone, so the slots for available
    // entries, lock owners and lock requestors are not filled.
    if (version->Number() < zemversion73)
        return ReadControlLocks(database, m_lock);
    const bool oldView
        = version->Number() >= zemVersion76 && basic::Val(version->Patch().toString()) >= 3;
    const QString statistics
        = u"SELECT DESCRIPTION, VALUE FROM "_s
          + (oldView ? u"SYSDD.LOCKSTATISTICS_OLD "_s : u"SYSDD.LOCKSTATISTICS "_s);
    // Two sources fill one table: the lock statistics give the current entries and transactions,
    // the LOCK monitor gives the maximum, the average and the counters.
    return ReadLockRows(database, statistics, LockStatisticsRows, m_lock)
           && ReadLockRows(database, MonitorStatement(database, u"LOCK"_s), LockMonitorRows,
                           m_lock);
}

// The tables are cleared before the parent is checked, so old figures do not survive a failed
// refresh. After a failure part way, the figures read up to then stay.
bool InfoActivity::Refresh()
{
    Clear();
    zemobjects::Database *database = m_parent;
    if (!database || !database->SQLConnect())
        return false;
    bool ok = ReadSteps(*database);
    // Must come before the release: RefreshLog finds the session connected, reads in it and leaves
    // it open for this method to release.
    if (ok)
        ok = RefreshLog();
    detail::ReleaseSQLKeepingError(*database, ok);
    return ok;
}

bool InfoActivity::ReadLog(zemobjects::Database &database)
{
    return ReadRows(database, MonitorStatement(database, u"LOG"_s), LogRows, m_log);
}

bool InfoActivity::RefreshLog()
{
    ClearLog();
    zemobjects::Database *database = m_parent;
    if (!database)
        return false;
    // A session that is already open belongs to someone else, so it is used but not released. Only
    // the session opened below is given back here.
    if (database->ConnectedSQL())
        return ReadLog(*database);
    if (!database->SQLConnect())
        return false;
    const bool ok = ReadLog(*database);
    detail::ReleaseSQLKeepingError(*database, ok);
    return ok;
}

} // namespace zemobjects
