#pragma once

#include "commands/PopupMenu.h"

#include "platform/com/Collection.h"

#include <QVariant>

#include <memory>

namespace zemcommands {

class MenuOwner;

// The context menus a popup control can show, by position from 1 or by the key a host gave.
class PopupMenus final
{
public:
    explicit PopupMenus(MenuOwner *owner = nullptr)
        : m_owner(owner)
    {}

    qint32 Count() const { return m_items.Count(); }
    // A number is a 1-based position, a string a key; a bad one throws the collection's error.
    std::shared_ptr<PopupMenu> Item(const QVariant &index) const;
    // Appends a popup menu, under Key when one is given.
    std::shared_ptr<PopupMenu> Add(const QVariant &Key = QVariant());
    // Cleans up and removes every popup menu, or one.
    void Clear() { m_items.Clear(); }
    void Remove(const QVariant &index);
    void CleanUp() { Clear(); }

    // Library-internal.
    void SetOwner(MenuOwner *owner) { m_owner = owner; }

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    MenuOwner *m_owner = nullptr; // not owned
    platform::com::Collection<std::shared_ptr<PopupMenu>> m_items;
};

} // namespace zemcommands
