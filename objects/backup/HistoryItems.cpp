#include "objects/backup/HistoryItems.h"

#include "objects/backup/HistoryItem.h"

#include "platform/com/AutomationError.h"
#include "platform/win/Win.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

namespace zemobjects {

using platform::com::AutomationError;

namespace {

// Entries of a cleared history and their keys, freed a slice at a time from the event loop:
// freeing a history of 100,000 entries at once stops the window for up to 100 ms.
class Disposal final
{
public:
    using Items = std::deque<std::shared_ptr<HistoryItem>>;
    using KeyIndex = QHash<QString, std::shared_ptr<HistoryItem>>;

    static void Take(Items items, std::vector<KeyIndex> indexes)
    {
        // A short history, or no event loop to free it from: at once.
        if (items.size() < Slice || !QCoreApplication::instance())
            return;
        Disposal &disposal = Instance();
        disposal.m_items.insert(disposal.m_items.end(), std::make_move_iterator(items.begin()),
                                std::make_move_iterator(items.end()));
        for (KeyIndex &index : indexes)
            disposal.m_indexes.push_back(std::move(index));
        disposal.Schedule();
    }

private:
    static constexpr size_t Slice = 1000; // entries freed in one turn, well under 1 ms

    static Disposal &Instance()
    {
        static Disposal disposal;
        return disposal;
    }
    void Schedule()
    {
        // A step stays due only while the application it was posted to lives.
        QCoreApplication *application = QCoreApplication::instance();
        if (m_scheduledOn == application)
            return;
        m_scheduledOn = application;
        QTimer::singleShot(0, application, [this] { Step(); });
    }
    void Step()
    {
        m_scheduledOn = nullptr;
        // The keys first, a few parts a turn; then the entries, which they hold too.
        for (int part = 0; part < 2 && !m_indexes.empty(); ++part)
            m_indexes.pop_back();
        if (m_indexes.empty()) {
            const size_t count = std::min(Slice, m_items.size());
            m_items.erase(m_items.begin(), m_items.begin() + qsizetype(count));
        }
        // In this turn, not in the work of the turns that follow.
        platform::win::SettleFreedMemory();
        if (!m_items.empty() || !m_indexes.empty())
            Schedule();
    }

    Items m_items;
    std::vector<KeyIndex> m_indexes;
    QPointer<QCoreApplication> m_scheduledOn;
};

} // namespace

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
    std::vector<KeyIndex> indexes;
    indexes.reserve(m_byKey.size());
    for (KeyIndex &index : m_byKey)
        indexes.push_back(std::exchange(index, {}));
    for (const std::shared_ptr<HistoryItem> &item : items)
        item->CleanUp();
    Disposal::Take(std::move(items), std::move(indexes));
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
