#pragma once

#include "commands/CommandConstants.h"

#include <QtGlobal>

#include <memory>

namespace zemcommands {

class CommandEntry;

// One registration of an entry with its command. The entry is owned by its control; the
// registration does not keep it alive and reads as nullptr once the entry is gone.
class LinkedItem final
{
public:
    LinkedItem(std::shared_ptr<CommandEntry> item, qint32 itemClass)
        : m_item(std::move(item))
        , m_itemClass(itemClass)
    {}

    qint32 ItemClass() const { return m_itemClass; }
    std::shared_ptr<CommandEntry> Item() const { return m_item.lock(); }
    void CleanUp() { m_item.reset(); }

private:
    std::weak_ptr<CommandEntry> m_item;
    qint32 m_itemClass = cmdItemClassMenuItem;
};

} // namespace zemcommands
