#pragma once

#include "settings/Server.h"

#include <memory>
#include <vector>

namespace zemsettings {

// The registered servers: "<Local>" first when registered, the others after it in ascending
// order of Name by character code. The first entry is taken to be the local server.
class Servers final
{
public:
    bool Expanded() const { return m_expanded; }
    void SetExpanded(bool expanded) { m_expanded = expanded; }
    qint32 Count() const { return qint32(m_items.size()); }
    // Item and Remove raise platform::com::AutomationError 9 outside 1..Count.
    std::shared_ptr<zemsettings::Server> Item(qint32 index) const;
    // Adds a new server at its place; a server of the same name is not looked for.
    std::shared_ptr<zemsettings::Server> Add(const QString &name);
    void Remove(qint32 index);
    // The first server whose Name equals name in any case, or nullptr.
    std::shared_ptr<zemsettings::Server> ItemByName(const QString &name) const;
    bool Exists(const QString &name) const { return ItemByName(name) != nullptr; }
    void RemoveByName(const QString &name);

    // Library-internal: read from the configuration element, write into it (nothing without
    // a server).
    void ReadXml(pugi::xml_node configurationElement);
    void WriteXml(pugi::xml_node configurationElement) const;
    qint32 InsertPosition(const QString &name) const;

private:
    bool m_expanded = false;
    std::vector<std::shared_ptr<zemsettings::Server>> m_items;
};

} // namespace zemsettings
