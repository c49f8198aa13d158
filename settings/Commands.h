#pragma once

#include "settings/Command.h"

#include <memory>
#include <vector>

namespace pugi {
class xml_node;
}

namespace zemsettings {

// The command history of the program settings, oldest first. At most MaxItems of the
// newest commands are written; a command that carries a password is written masked.
class Commands final
{
public:
    // 0 or less stands for 256.
    qint32 MaxItems() const { return m_maxItems; }
    void SetMaxItems(qint32 maxItems) { m_maxItems = maxItems; }
    qint32 Count() const { return qint32(m_items.size()); }
    // Item and Remove raise platform::com::AutomationError 9 outside 1..Count.
    std::shared_ptr<zemsettings::Command> Item(qint32 index) const;
    std::shared_ptr<zemsettings::Command> Add(const QString &command);
    void Remove(qint32 index);

    // Library-internal: read from and write into the Settings element. WriteXml sets a
    // MaxItems of 0 or less to 256.
    void ReadXml(pugi::xml_node settingsElement);
    void WriteXml(pugi::xml_node settingsElement);

private:
    qint32 m_maxItems = 0;
    std::vector<std::shared_ptr<zemsettings::Command>> m_items;
};

} // namespace zemsettings
