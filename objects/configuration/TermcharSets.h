#pragma once

#include "objects/configuration/TermcharSet.h"

#include "platform/com/Collection.h"

#include <QString>
#include <QVariant>

#include <memory>

namespace zemobjects {

class Database;

// The terminal character sets of an instance, keyed by name (without regard to case), in the
// order read or added. The Database is not owned; CleanUp clears it.
class TermcharSets final
{
public:
    zemobjects::Database *Parent() const { return m_parent; }
    zemobjects::Database *Database() const { return m_parent; }
    qint16 Count() const { return qint16(m_items.Count()); }
    // Position from 1 or name; a bad one throws AutomationError.
    std::shared_ptr<TermcharSet> Item(const QVariant &Index) const;
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }
    void Clear() { m_items.Clear(); }
    void CleanUp();
    // A new set that is not on the server yet; a name in use throws AutomationError.
    std::shared_ptr<TermcharSet> AddNewSet(const QString &sSet);
    // Rebuilds the list from the catalog; false after the first set that could not be read.
    bool Refresh();

    // Library-internal.
    void SetParent(zemobjects::Database *parent) { m_parent = parent; }
    void RemoveSet(const QString &name);
    bool ReadSets();

private:
    zemobjects::Database *m_parent = nullptr;
    platform::com::Collection<std::shared_ptr<TermcharSet>> m_items;
};

} // namespace zemobjects
