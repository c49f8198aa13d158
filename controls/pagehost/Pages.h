#pragma once

// The pages of a wizard frame, in the order added, optionally under keys. Holds a plain
// reference back to its frame, which CleanUp drops; after that Add fails.

#include "controls/pagehost/Page.h"
#include "platform/com/Collection.h"

#include <QString>

#include <memory>

namespace zempagehost {

class Framework;

class Pages final
{
public:
    explicit Pages(Framework *frame)
        : m_frame(frame)
    {}

    int Count() const { return m_items.Count(); }
    // By 1-based position or by key; anything else throws platform::com::AutomationError.
    Page &Item(int index) const { return *m_items.Item(index); }
    Page &Item(const QString &key) const { return *m_items.Item(key); }
    // Hides the control, adds the page and shows it when it is the first one, else places it.
    // A used key throws (the control stays hidden); so does Add after CleanUp.
    Page &Add(QWidget *control, int pageType, const QString &key = QString());
    void CleanUp();

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    Framework *m_frame = nullptr; // not owned; cleared by CleanUp
    platform::com::Collection<std::shared_ptr<Page>> m_items;
};

} // namespace zempagehost
