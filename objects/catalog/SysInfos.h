#pragma once

#include "objects/catalog/SysInfo.h"

#include "platform/com/Collection.h"

#include <QString>

#include <memory>

namespace zemobjects {

class Database;

// The system views of an instance with their comments, in the order read, keyed by the view
// name followed by "SI". The Database is not owned; CleanUp clears the link.
class SysInfos final
{
public:
    zemobjects::Database *Parent() const { return m_parent; }
    zemobjects::Database *Database() const { return m_parent; }
    qint16 Count() const { return qint16(m_items.Count()); }
    // Position from 1; a bad one throws AutomationError.
    std::shared_ptr<SysInfo> Item(qint32 index) const { return m_items.Item(int(index)); }
    // An unknown name throws AutomationError.
    std::shared_ptr<SysInfo> ItemByName(const QString &name) const;
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }
    // Rebuilds the list; the views read before a refusal stay.
    bool Refresh();
    void Clear() { m_items.Clear(); }
    void CleanUp() { m_parent = nullptr; }

    void SetParent(zemobjects::Database *parent) { m_parent = parent; }

private:
    void AddView(Result &row);

    zemobjects::Database *m_parent = nullptr;
    platform::com::Collection<std::shared_ptr<SysInfo>> m_items;
};

} // namespace zemobjects
