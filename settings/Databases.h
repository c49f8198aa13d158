#pragma once

#include "settings/Database.h"

#include <memory>
#include <vector>

namespace zemsettings {

// The registered instances of one server, kept in ascending order of Name (by character
// code, so upper case sorts first).
class Databases final
{
public:
    qint32 Count() const { return qint32(m_items.size()); }
    // Item and Remove raise platform::com::AutomationError 9 outside 1..Count.
    std::shared_ptr<zemsettings::Database> Item(qint32 index) const;
    // Adds a new entry at its sorted place; an entry of the same name is not looked for.
    std::shared_ptr<zemsettings::Database> Add(const QString &serverName,
                                               const QString &databaseName, const QString &username,
                                               const QString &password);
    void Remove(qint32 index);
    // The first entry whose Name equals name in any case, or nullptr.
    std::shared_ptr<zemsettings::Database> ItemByName(const QString &name) const;
    bool Exists(const QString &name) const { return ItemByName(name) != nullptr; }
    void RemoveByName(const QString &name);

    // Library-internal: reads the Databases child of parent (serverPort as for
    // Database::ReadXml) and writes one Databases element when there is an entry.
    void ReadXml(pugi::xml_node parent, qint32 serverPort);
    void WriteXml(pugi::xml_node parent) const;
    // Position for a new entry of that name; 0 appends.
    qint32 InsertPosition(const QString &name) const;

private:
    std::vector<std::shared_ptr<zemsettings::Database>> m_items;
};

} // namespace zemsettings
