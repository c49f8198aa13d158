/*
 * Keeps the plan's steps in a vector whose public positions start at 1, while the vector counts
 * from 0. Inserting and removing renumber the steps behind the change, so each Index stays equal
 * to its position.
 */
#include "objects/backup/RestoreItems.h"

#include "objects/backup/RestoreItem.h"

#include "platform/com/AutomationError.h"

#include <algorithm>
#include <utility>

namespace zemobjects {

RestoreItems::~RestoreItems()
{
    CleanUp();
}

std::shared_ptr<RestoreItem> RestoreItems::Item(qint32 Index) const
{
    if (Index < 1 || Index > Count())
        throw platform::com::AutomationError::SubscriptOutOfRange();
    return m_items[size_t(Index) - 1];
}

void RestoreItems::CleanUp()
{
    // The list is already empty while the steps are cleaned up.
    std::vector<std::shared_ptr<RestoreItem>> items = std::exchange(m_items, {});
    for (const std::shared_ptr<RestoreItem> &step : items)
        step->CleanUp();
}

void RestoreItems::AddItem(const std::shared_ptr<RestoreItem> &step, qint32 lAfter)
{
    // A position at or past the end also appends.
    if (lAfter <= 0 || lAfter >= Count()) {
        m_items.push_back(step);
        step->SetIndex(Count());
        return;
    }
    m_items.insert(m_items.begin() + lAfter, step);
    // With lAfter 2 the new step lands at position 3; renumbering from 2 rewrites one unchanged
    // number.
    RenumberItems(lAfter);
}

void RestoreItems::RemoveItem(qint32 position)
{
    const std::shared_ptr<RestoreItem> step = Item(position);
    // Other holders of the step keep it, but without its links.
    step->CleanUp();
    m_items.erase(m_items.begin() + (position - 1));
    RenumberItems(position);
}

void RestoreItems::RenumberItems(qint32 lFrom)
{
    for (qint32 position = std::max(lFrom, 1); position <= Count(); ++position)
        m_items[size_t(position) - 1]->SetIndex(position);
}

} // namespace zemobjects
