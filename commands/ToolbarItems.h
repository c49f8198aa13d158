#pragma once

#include "commands/ToolbarItem.h"

#include "platform/com/Collection.h"

#include <QVariant>

#include <memory>

namespace zemcommands {

class CommandItem;
class ToolBar;

// The buttons of a toolbar in order, by position from 1. Owned by its ToolBar.
class ToolbarItems final
{
public:
    explicit ToolbarItems(ToolBar *owner = nullptr)
        : m_owner(owner)
    {}
    ToolbarItems(const ToolbarItems &) = delete;
    ToolbarItems &operator=(const ToolbarItems &) = delete;

    qint32 Count() const { return m_items.Count(); }
    std::shared_ptr<ToolbarItem> Item(const QVariant &index) const;
    // A button for the command of the owner's list with this key; the lookup's error for an
    // unknown key, nullptr while the owner has no command list.
    std::shared_ptr<ToolbarItem> Add(const QVariant &CommandKey);
    // nullptr (and no button) for no command.
    std::shared_ptr<ToolbarItem> AddCommandItem(const std::shared_ptr<CommandItem> &oCommandItem);
    // Removes every button and its registration with its command.
    void Clear();
    // Takes the entry out of the collection only: its button and registration stay.
    void Remove(const QVariant &index);
    void CleanUp();

    ToolBar *Owner() const { return m_owner; }

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    ToolBar *m_owner = nullptr; // not owned; nullptr after CleanUp
    platform::com::Collection<std::shared_ptr<ToolbarItem>> m_items;
};

} // namespace zemcommands
