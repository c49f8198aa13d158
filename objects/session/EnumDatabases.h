#pragma once

#include "objects/session/EnumDatabase.h"
#include "objects/session/Result.h"

#include "platform/com/Collection.h"

#include <memory>

namespace zemobjects {

// The instances of a server, in the order listed, without keys. Entries know their position.
class EnumDatabases final
{
public:
    qint32 Count() const { return m_items.Count(); }
    // Position from 1; a bad one throws AutomationError.
    std::shared_ptr<EnumDatabase> Item(qint32 Index) const { return m_items.Item(Index); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }
    void Remove(qint32 Index);
    void Clear() { m_items.Clear(); }
    void CleanUp() { Clear(); }
    // Compares EnumDatabase::Name without regard to case.
    bool Exists(const QString &Name) const { return ItemByName(Name) != nullptr; }
    std::shared_ptr<EnumDatabase> ItemByName(const QString &Name) const;

    std::shared_ptr<EnumDatabase> Add(const QString &server, qint32 port,
                                      const QString &databaseName, const QString &root,
                                      const QString &version, const QString &status);
    // Adds the instances of a db_enum reply (instance, root, version, kernel and status,
    // tab-separated, one a line) of the given server; a name already listed only gets its kernel.
    void AddFromReply(Result &reply, const QString &server, qint32 port);

private:
    platform::com::Collection<std::shared_ptr<EnumDatabase>> m_items;
};

} // namespace zemobjects
