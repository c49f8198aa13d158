#pragma once

#include <QtGlobal>

#include <array>
#include <memory>

namespace zemobjects {

class Database;
class LogMode;
class Volumes;

enum ZEMLogAreaValueConstants {
    zemLAVTotal = 0,
    zemLAVSegmentSize = 1,
    zemLAVFree = 2,
    zemLAVUsed = 3,
    zemLAVUnsaved = 4,
    zemLAVSinceBackup = 5,
    zemLAVSavePoints = 6,
    zemLAVCheckPoints = 7,
};

// Filling of the log area of an instance in pages (and the save point and checkpoint counts),
// read only while it is online and not full; a figure that was not read is -1. A refresh also
// refreshes the log counters of InfoActivity. The Database is not owned; CleanUp clears it.
class LogArea final
{
public:
    zemobjects::Database *Parent() const { return m_parent; }
    zemobjects::Database *Database() const { return m_parent; }
    std::shared_ptr<zemobjects::Volumes> Volumes() const;
    std::shared_ptr<zemobjects::LogMode> LogMode() const;
    // A type outside 0 to 8 throws the subscript AutomationError; 8 reads 0.
    qint64 Value(int lType) const;
    bool Refresh();
    void Clear();
    void CleanUp() { m_parent = nullptr; }

    void SetParent(zemobjects::Database *parent) { m_parent = parent; }

private:
    bool ReadStatistics(zemobjects::Database &database);

    zemobjects::Database *m_parent = nullptr;
    std::array<qint64, 9> m_values{};
};

} // namespace zemobjects
