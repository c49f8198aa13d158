#pragma once

#include "controls/panes/Panel.h"
#include "platform/com/Collection.h"

#include <memory>

namespace zempanes {

// Every panel of a splitter box in the order of creation: the root, then the two halves of
// each split. A key or position it does not hold throws AutomationError.
class Panels final
{
public:
    int Count() const { return m_items.Count(); }
    Panel *Item(int position) const { return m_items.Item(position).get(); }
    Panel *Item(const QString &key) const { return m_items.Item(key).get(); }
    bool Exists(const QString &key) const { return m_items.Exists(key); }

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

    // Library-internal.
    void Add(std::shared_ptr<Panel> panel, const QString &key) { m_items.Add(std::move(panel), key); }
    void Clear() { m_items.Clear(); }

private:
    platform::com::Collection<std::shared_ptr<Panel>> m_items;
};

} // namespace zempanes
