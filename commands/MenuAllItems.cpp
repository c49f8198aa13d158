/*
 * Registers built entries weakly and finds them by command id.
 */
#include "commands/MenuAllItems.h"

#include "commands/MenuItem.h"

namespace zemcommands {

std::shared_ptr<MenuItem> MenuAllItems::Item(qint32 commandId) const
{
    return m_items.Item(KeyOf(commandId)).lock();
}

void MenuAllItems::Add(const std::shared_ptr<MenuItem> &item)
{
    if (!item)
        throw platform::com::AutomationError::ObjectRequired();
    // Stored first, so a duplicate key throws before CommandId is touched.
    m_items.Add(item, KeyOf(item->Key()));
    item->SetCommandId(item->Key());
}

void MenuAllItems::Remove(const MenuItem &item)
{
    m_items.Remove(KeyOf(item.CommandId()));
}

} // namespace zemcommands
