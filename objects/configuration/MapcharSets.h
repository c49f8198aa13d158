#pragma once

#include "objects/configuration/MapcharSet.h"

#include "platform/com/Collection.h"

#include <QString>
#include <QVariant>

#include <memory>

namespace zemobjects {

class Database;

// The mapping character sets of an instance (ASCII and UNICODE ones), keyed by name without
// regard to case, in the order read or added. The Database is not owned; CleanUp clears it.
class MapcharSets final
{
public:
    zemobjects::Database *Parent() const { return m_parent; }
    zemobjects::Database *Database() const { return m_parent; }
    qint16 Count() const { return qint16(m_items.Count()); }
    // Position from 1 or name; a bad one throws AutomationError.
    std::shared_ptr<MapcharSet> Item(const QVariant &Index) const;
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }
    void Clear() { m_items.Clear(); }
    void CleanUp();
    // CleanUp of the named set, then its removal; an unknown name throws AutomationError.
    void Remove(const QString &sName);
    // A new set that is not on the server yet; a name in use throws AutomationError.
    std::shared_ptr<MapcharSet> AddNewSet(const QString &sName);
    bool Exists(const QVariant &Index) const;
    // Rebuilds the list from the catalog; a failure is described in sError.
    bool ReQuery(QString &sError);

    // Library-internal.
    void SetParent(zemobjects::Database *parent) { m_parent = parent; }
    bool ReadSets(QString &sError);

private:
    zemobjects::Database *m_parent = nullptr;
    platform::com::Collection<std::shared_ptr<MapcharSet>> m_items;
};

} // namespace zemobjects
