#include "objects/backup/HistoryItems.h"

#include "objects/backup/HistoryItem.h"

#include "platform/com/AutomationError.h"

#include <utility>

namespace zemobjects {

using platform::com::AutomationError;

HistoryItems::~HistoryItems()
{
    Clear();
}

std::shared_ptr<HistoryItem> HistoryItems::Item(qint32 Index) const
{
    if (Index < 1 || Index > Count())
        throw AutomationError::SubscriptOutOfRange();
    return m_items[size_t(Index) - 1];
}

std::shared_ptr<HistoryItem> HistoryItems::Item(const QString &Index) const
{
    const QString key = Index.toCaseFolded();
    const KeyIndex &index = IndexOf(key);
    const auto found = index.constFind(key);
    if (found == index.cend())
        throw AutomationError::InvalidProcedureCall();
    return found.value();
}

void HistoryItems::Clear()
{
    std::deque<std::shared_ptr<HistoryItem>> items = std::exchange(m_items, {});
    for (KeyIndex &index : m_byKey)
        index.clear();
    for (const std::shared_ptr<HistoryItem> &item : items)
        item->CleanUp();
}

void HistoryItems::AddKey(const std::shared_ptr<HistoryItem> &item)
{
    const QString key = item->Key().toCaseFolded();
    KeyIndex &index = IndexOf(key);
    if (index.contains(key))
        throw AutomationError::DuplicateKey();
    index.insert(key, item);
}

void HistoryItems::AddItem(const std::shared_ptr<HistoryItem> &item)
{
    AddKey(item);
    m_items.push_back(item);
    item->SetIndex(Count());
}

void HistoryItems::AddItemFirst(const std::shared_ptr<HistoryItem> &item)
{
    AddKey(item);
    m_items.push_front(item);
}

void HistoryItems::RenumberItems()
{
    qint32 position = 0;
    for (const std::shared_ptr<HistoryItem> &item : m_items)
        item->SetIndex(++position);
}

} // namespace zemobjects
