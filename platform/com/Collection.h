#pragma once

// Object-model helpers for the libraries: keyed collections with VB's rules, the automation
// error they raise, the Missing marker for omitted arguments, a property bag and a small
// ProgID factory. Collections and bags belong to the thread that uses them; the factory
// may be used from any thread.

#include "platform/com/AutomationError.h"

#include <QHash>
#include <QString>

#include <utility>
#include <vector>

namespace platform::com {

namespace detail {

template <typename T>
concept PointsToCleanUp = requires(T &item)
{
    item->CleanUp();
    static_cast<bool>(item);
};
template <typename T>
concept HasCleanUp = requires(T &item)
{
    item.CleanUp();
};
template <typename T>
concept PointsToSetIndex = requires(T &item)
{
    item->SetIndex(1);
    static_cast<bool>(item);
};
template <typename T>
concept HasSetIndex = requires(T &item)
{
    item.SetIndex(1);
};

template <typename T> void CleanUpEntry(T &item)
{
    if constexpr (PointsToCleanUp<T>) {
        if (item)
            item->CleanUp();
    } else if constexpr (HasCleanUp<T>) {
        item.CleanUp();
    }
}

template <typename T> void SetEntryIndex(T &item, int position)
{
    if constexpr (PointsToSetIndex<T>) {
        if (item)
            item->SetIndex(position);
    } else if constexpr (HasSetIndex<T>) {
        item.SetIndex(position);
    }
}

} // namespace detail

// An ordered list of entries, reached by position from 1 or by key; keys are optional and
// compared without regard to case. Entries with SetIndex(int) (directly or through a
// pointer) always know their position: it is set on Add and after every removal. Clear
// calls each entry's CleanUp() when it has one. A bad position throws AutomationError 9, an
// unknown key 5 and a duplicate key 457; Exists never throws.
template <typename T> class Collection
{
public:
    using value_type = T;
    using const_iterator = typename std::vector<T>::const_iterator;

    int Count() const noexcept { return static_cast<int>(m_items.size()); }

    const T &Item(int position) const { return m_items[OffsetOf(position)]; }
    T &Item(int position) { return m_items[OffsetOf(position)]; }
    const T &Item(const QString &key) const { return m_items[OffsetOf(key)]; }
    T &Item(const QString &key) { return m_items[OffsetOf(key)]; }
    // The key an entry was added with ("" for none).
    QString Key(int position) const { return m_keys[OffsetOf(position)]; }

    bool Exists(int position) const noexcept { return position >= 1 && position <= Count(); }
    bool Exists(const QString &key) const
    {
        return !key.isEmpty() && m_offsets.contains(key.toCaseFolded());
    }

    // Appends the entry; an empty key adds it without a key.
    void Add(T item, const QString &key = QString())
    {
        const qsizetype offset = static_cast<qsizetype>(m_items.size());
        if (!key.isEmpty()) {
            const QString folded = key.toCaseFolded();
            if (m_offsets.contains(folded))
                throw AutomationError::DuplicateKey();
            m_offsets.insert(folded, offset);
        }
        m_items.push_back(std::move(item));
        m_keys.push_back(key);
        detail::SetEntryIndex(m_items.back(), static_cast<int>(offset) + 1);
    }

    void Remove(int position) { RemoveAt(OffsetOf(position)); }
    void Remove(const QString &key) { RemoveAt(OffsetOf(key)); }

    // Empties the collection first, so that a CleanUp that reaches back into it finds it
    // empty, then cleans up each former entry in order.
    void Clear()
    {
        std::vector<T> items = std::exchange(m_items, {});
        m_keys.clear();
        m_offsets.clear();
        for (T &item : items)
            detail::CleanUpEntry(item);
    }

    const_iterator begin() const noexcept { return m_items.begin(); }
    const_iterator end() const noexcept { return m_items.end(); }

private:
    qsizetype OffsetOf(int position) const
    {
        if (!Exists(position))
            throw AutomationError::SubscriptOutOfRange();
        return position - 1;
    }

    qsizetype OffsetOf(const QString &key) const
    {
        const auto found = m_offsets.constFind(key.toCaseFolded());
        if (key.isEmpty() || found == m_offsets.cend())
            throw AutomationError::InvalidProcedureCall();
        return found.value();
    }

    void RemoveAt(qsizetype offset)
    {
        if (!m_keys[offset].isEmpty())
            m_offsets.remove(m_keys[offset].toCaseFolded());
        [[maybe_unused]] T removed = std::move(m_items[offset]); // destroyed after the bookkeeping
        m_items.erase(m_items.begin() + offset);
        m_keys.erase(m_keys.begin() + offset);
        for (qsizetype later = offset; later < static_cast<qsizetype>(m_items.size()); ++later) {
            if (!m_keys[later].isEmpty())
                m_offsets[m_keys[later].toCaseFolded()] = later;
            detail::SetEntryIndex(m_items[later], static_cast<int>(later) + 1);
        }
    }

    std::vector<T> m_items;
    std::vector<QString> m_keys;
    QHash<QString, qsizetype> m_offsets; // case-folded key -> offset in m_items
};

} // namespace platform::com
