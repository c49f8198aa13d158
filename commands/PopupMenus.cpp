/*
 * Finds, appends and removes context menus in a keyed collection; a new menu gets the owner set at
 * that moment.
 */
#include "commands/PopupMenus.h"

#include "commands/VariantIndex_p.h"

namespace zemcommands {

std::shared_ptr<PopupMenu> PopupMenus::Item(const QVariant &index) const
{
    return detail::ItemByVariant(m_items, index);
}

std::shared_ptr<PopupMenu> PopupMenus::Add(const QVariant &Key)
{
    auto menu = std::make_shared<PopupMenu>(m_owner);
    m_items.Add(menu, Key.isValid() ? Key.toString() : QString());
    return menu;
}

void PopupMenus::Remove(const QVariant &index)
{
    // A bad index throws here, before anything is removed.
    Item(index)->CleanUp();
    detail::RemoveByVariant(m_items, index);
}

} // namespace zemcommands
