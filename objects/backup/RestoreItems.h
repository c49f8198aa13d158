#pragma once

#include <QtGlobal>

#include <memory>
#include <vector>

namespace zemobjects {

class RestoreItem;

// The steps of a restore plan in their order, without keys; every step's Index is its
// position. A bad position raises AutomationError.
class RestoreItems final
{
public:
    using const_iterator = std::vector<std::shared_ptr<RestoreItem>>::const_iterator;

    RestoreItems() = default;
    ~RestoreItems();
    RestoreItems(const RestoreItems &) = delete;
    RestoreItems &operator=(const RestoreItems &) = delete;

    qint32 Count() const { return qint32(m_items.size()); }
    std::shared_ptr<RestoreItem> Item(qint32 Index) const;
    const_iterator begin() const { return m_items.begin(); }
    const_iterator end() const { return m_items.end(); }
    // Cleans up every step and removes it.
    void CleanUp();

    // Library-internal. lAfter 0 or less appends; else the step goes right after that position.
    void AddItem(const std::shared_ptr<RestoreItem> &step, qint32 lAfter = 0);
    void RemoveItem(qint32 position);
    void ClearItems() { CleanUp(); }
    void RenumberItems(qint32 lFrom);

private:
    std::vector<std::shared_ptr<RestoreItem>> m_items;
};

} // namespace zemobjects
