#pragma once

#include "commands/MenuItems.h"

#include <memory>

namespace zemcommands {

class MenuOwner;

// One context menu of a popup control: the top level of its entries.
class PopupMenu final
{
public:
    explicit PopupMenu(MenuOwner *owner = nullptr)
        : m_owner(owner)
    {}

    // Created on first read with the popup menu's owner as owner.
    zemcommands::MenuItems *MenuItems()
    {
        if (!m_menuItems)
            m_menuItems = std::make_unique<zemcommands::MenuItems>(m_owner);
        return m_menuItems.get();
    }
    void CleanUp()
    {
        if (m_menuItems)
            m_menuItems->CleanUp();
        m_menuItems.reset();
    }

    // Library-internal.
    void SetOwner(MenuOwner *owner) { m_owner = owner; }

private:
    MenuOwner *m_owner = nullptr; // not owned
    std::unique_ptr<zemcommands::MenuItems> m_menuItems;
};

} // namespace zemcommands
