#pragma once

#include "commands/OutMenuItem.h"

#include <memory>
#include <vector>

namespace zemcommands {

class OutMenu;

// The group buttons of a sidebar menu, or the entries of one group, by position from 1.
class OutMenuItems final
{
public:
    OutMenuItems(zemcommands::OutMenu *menu, OutMenuItem *parent, bool isButton)
        : m_outMenu(menu)
        , m_parent(parent)
        , m_isButton(isButton)
    {}
    OutMenuItems(const OutMenuItems &) = delete;
    OutMenuItems &operator=(const OutMenuItems &) = delete;

    qint32 Count() const { return static_cast<qint32>(m_items.size()); }
    // A bad position throws the out-of-range error.
    std::shared_ptr<OutMenuItem> Item(qint32 Index) const;
    // Appends an item for the command of the control's list with this key; the lookup's
    // error, or the object error without a list, and nothing added.
    std::shared_ptr<OutMenuItem> Add(qint32 CommandKey);
    void Remove(qint32 Index);
    void UnSelect();
    // The first selected item and its position; the first item is selected when none is.
    std::shared_ptr<OutMenuItem> CheckSelect(qint16 &iButton);
    void CleanUp();

    zemcommands::OutMenu *OutMenu() const { return m_outMenu; }
    OutMenuItem *Parent() const { return m_parent; }
    bool IsButton() const { return m_isButton; }

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    zemcommands::OutMenu *m_outMenu = nullptr;
    OutMenuItem *m_parent = nullptr;
    bool m_isButton = false;
    std::vector<std::shared_ptr<OutMenuItem>> m_items;
};

} // namespace zemcommands
