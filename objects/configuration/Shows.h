#pragma once

#include "objects/configuration/Show.h"

#include "platform/com/Collection.h"

#include <memory>

namespace zemobjects {

class Database;

// The console shows the server offers, in the order of its list, without keys. The Database
// is not owned; CleanUp clears it.
class Shows final
{
public:
    zemobjects::Database *Parent() const { return m_parent; }
    zemobjects::Database *Database() const { return m_parent; }
    qint16 Count() const { return qint16(m_items.Count()); }
    // Position from 1; a bad one throws AutomationError.
    std::shared_ptr<Show> Item(qint32 Index) const { return m_items.Item(Index); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }
    void Clear() { m_items.Clear(); }
    void CleanUp();
    void Remove(qint32 Index);
    bool Exists(qint32 Index) const { return m_items.Exists(Index); }
    // Replaces the list with the shows the server offers now.
    bool OpenShows();

    // Library-internal.
    void SetParent(zemobjects::Database *parent) { m_parent = parent; }
    void AddItem(std::shared_ptr<Show> show);
    // The built-in description of a show name (in upper case); "" for names not known.
    static QString DescriptionOf(const QString &name);

private:
    zemobjects::Database *m_parent = nullptr;
    platform::com::Collection<std::shared_ptr<Show>> m_items;
};

} // namespace zemobjects
