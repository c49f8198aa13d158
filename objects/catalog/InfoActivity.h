#pragma once

#include <array>

namespace zemobjects {

class Database;

enum ZEMInfoActivityCommandValueConstants {
    zemIACVSQL = 0,
    zemIACVCreates = 1,
    zemIACVPrepares = 2,
    zemIACVAlters = 3,
    zemIACVExecutes = 4,
    zemIACVDrops = 5,
    zemIACVRollbacks = 6,
    zemIACVCommits = 7,
    zemIACVDBProcCallsExt = 8,
    zemIACVDBProcCallsInt = 9,
    zemIACVUpdates = 10,
    zemIACVUpdatesRowsRead = 11,
    zemIACVUpdatesRowsChanged = 12,
    zemIACVDeletes = 13,
    zemIACVDeletesRowsRead = 14,
    zemIACVDeletesRowsDeleted = 15,
    zemIACVSelects = 16,
    zemIACVSelectsRowsRead = 17,
    zemIACVSelectsRowsQualified = 18,
    zemIACVInserts = 19,
    zemIACVInsertsRowsAdded = 20,
    zemIACVTableScans = 21,
    zemIACVCacheSorts = 22,
    zemIACVIndexScans = 23,
    zemIACVRowSorts = 24,
};
enum ZEMInfoActivityIOValueConstants {
    zemIAIVPhysicalReads = 0,
    zemIAIVLogicalReads = 1,
    zemIAIVPysicalWrites = 2,
    zemIAIVLogicalWrites = 3,
};
enum ZEMInfoActivityLockValueConstants {
    zemIALVAvailableEntries = 0,
    zemIALVMaximumSet = 1,
    zemIALVAverageSet = 2,
    zemIALVRowLocks = 3,
    zemIALVTableLocks = 4,
    zemIALVLockOwner = 5,
    zemIALVLockRequestor = 6,
    zemIALVCollisions = 7,
    zemIALVEscalations = 8,
};
enum ZEMInfoActivityLogValueConstants {
    zemIALVPagesWritten = 0,
    zemIALVGroupCommits = 1,
    zemIALVWaitForWriter = 2,
    zemIALVIOQueueOverflows = 3,
};

// Activity counters of an instance in four tables: SQL commands, page I/O, locks and the log
// writer. A counter that was not read is -1; the spare last slot of each table reads 0.
// The Database is not owned; CleanUp clears it.
class InfoActivity final
{
public:
    zemobjects::Database *Parent() const { return m_parent; }
    zemobjects::Database *Database() const { return m_parent; }
    // A type outside its table throws the subscript AutomationError.
    double CommandValue(int lType) const;
    double IOValue(int lType) const;
    double LockValue(int lType) const;
    double LogValue(int lType) const;

    bool Refresh();
    // Uses an open SQL session and leaves it open; else opens and releases one of its own.
    bool RefreshLog();
    void Clear();
    void CleanUp() { m_parent = nullptr; }

    void SetParent(zemobjects::Database *parent) { m_parent = parent; }
    void ClearLog();

private:
    bool ReadSteps(zemobjects::Database &database);
    bool ReadLog(zemobjects::Database &database);

    zemobjects::Database *m_parent = nullptr;
    std::array<double, 26> m_command{};
    std::array<double, 5> m_io{};
    std::array<double, 10> m_lock{};
    std::array<double, 5> m_log{};
};

} // namespace zemobjects
