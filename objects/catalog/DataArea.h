#pragma once

#include <QtGlobal>

#include <array>
#include <memory>

namespace zemobjects {

class Database;
class Volumes;

enum ZEMDataAreaValueConstants {
    zemDAVTotal = 0,
    zemDAVPermUsable = 1,
    zemDAVUsed = 2,
    zemDAVPermUsed = 3,
    zemDAVTempUsed = 4,
    zemDAVReservedRedo = 5,
    zemDAVFree = 6,
    zemDAVChanged = 7,
};

// Filling of the data area of an instance in pages, read only while it is online and not
// full; a figure that was not read is -1. Sums are taken in 64 bits.
// The Database is not owned; CleanUp clears it.
class DataArea final
{
public:
    zemobjects::Database *Parent() const { return m_parent; }
    zemobjects::Database *Database() const { return m_parent; }
    std::shared_ptr<zemobjects::Volumes> Volumes() const;
    // A type outside 0 to 8 throws the subscript AutomationError; 8 reads 0.
    qint64 Value(int lType) const;
    bool Refresh();
    void Clear();
    void CleanUp() { m_parent = nullptr; }

    void SetParent(zemobjects::Database *parent) { m_parent = parent; }

private:
    void SetValue(ZEMDataAreaValueConstants type, qint64 value) { m_values[size_t(type)] = value; }
    bool ReadStatistics(zemobjects::Database &database);

    zemobjects::Database *m_parent = nullptr;
    std::array<qint64, 9> m_values{};
};

} // namespace zemobjects
