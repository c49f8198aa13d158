#pragma once

#include "objects/backup/ExternalID.h"

#include "platform/com/Collection.h"

#include <QString>

#include <memory>

namespace zemobjects {

// The external backup ids of the last request, in the order read, each under its running key.
// Owned by Backup; it has no parent.
class ExternalIDs final
{
public:
    using const_iterator = platform::com::Collection<std::shared_ptr<ExternalID>>::const_iterator;

    qint32 Count() const { return m_list.Count(); }
    // A position or key that names no entry raises AutomationError.
    std::shared_ptr<ExternalID> Item(qint32 Index) const { return m_list.Item(Index); }
    std::shared_ptr<ExternalID> Item(const QString &Index) const { return m_list.Item(Index); }
    const_iterator begin() const { return m_list.begin(); }
    const_iterator end() const { return m_list.end(); }
    void Remove(qint32 Index);
    void Remove(const QString &Index);
    void Clear() { m_list.Clear(); }
    void CleanUp() { m_list.Clear(); }
    bool Exists(qint32 Index) const { return m_list.Exists(Index); }
    bool Exists(const QString &Index) const { return m_list.Exists(Index); }

    // Library-internal: adds the entry under its key at the end.
    void AddItem(const std::shared_ptr<ExternalID> &entry) { m_list.Add(entry, entry->Key()); }

private:
    platform::com::Collection<std::shared_ptr<ExternalID>> m_list;
};

} // namespace zemobjects
