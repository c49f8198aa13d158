#pragma once

#include <QHash>
#include <QString>

#include <array>
#include <deque>
#include <memory>

namespace zemobjects {

class HistoryItem;

// The entries of one History in their order, reached by position from 1 or by their Key
// (without regard to case). Entries may be put in front without a position; RenumberItems
// gives every entry its position. A bad position or key raises AutomationError.
class HistoryItems final
{
public:
    using const_iterator = std::deque<std::shared_ptr<HistoryItem>>::const_iterator;

    HistoryItems() = default;
    ~HistoryItems();
    HistoryItems(const HistoryItems &) = delete;
    HistoryItems &operator=(const HistoryItems &) = delete;

    qint32 Count() const { return qint32(m_items.size()); }
    std::shared_ptr<HistoryItem> Item(qint32 Index) const;
    std::shared_ptr<HistoryItem> Item(const QString &Index) const;
    const_iterator begin() const { return m_items.begin(); }
    const_iterator end() const { return m_items.end(); }
    // Cleans up each entry and removes it.
    void Clear();
    void CleanUp() { Clear(); }

    // Library-internal. Appends and sets the entry's Index.
    void AddItem(const std::shared_ptr<HistoryItem> &item);
    // Puts the entry first; its Index stays as it was.
    void AddItemFirst(const std::shared_ptr<HistoryItem> &item);
    void RenumberItems();

private:
    using KeyIndex = QHash<QString, std::shared_ptr<HistoryItem>>;
    void AddKey(const std::shared_ptr<HistoryItem> &item);
    // The part of the index that holds a case-folded key.
    KeyIndex &IndexOf(const QString &key) { return m_byKey[qHash(key) % m_byKey.size()]; }
    const KeyIndex &IndexOf(const QString &key) const
    {
        return m_byKey[qHash(key) % m_byKey.size()];
    }

    std::deque<std::shared_ptr<HistoryItem>> m_items;
    // By case-folded key, in parts that each grow on their own, so that a long history read
    // in parts never rehashes all its keys in one go.
    std::array<KeyIndex, 64> m_byKey;
};

} // namespace zemobjects
