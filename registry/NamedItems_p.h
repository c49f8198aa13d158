#pragma once

// What Keys and Values share: items stored under their names (matched without case) and
// reached by name or 1-based position, Count with its 16-bit overflow, Remove, Exists,
// Clear and Rename. Absent items and duplicate names raise the collection's error.

#include "platform/com/AutomationError.h"
#include "platform/com/Collection.h"

#include <QVariant>

#include <memory>

namespace zemhive::detail {

inline platform::com::AutomationError Overflow()
{
    return platform::com::AutomationError(6, QStringLiteral("Overflow"));
}

template <typename T> class NamedItems
{
public:
    qint16 Count() const
    {
        if (m_items.Count() > 32767)
            throw Overflow();
        return static_cast<qint16>(m_items.Count());
    }

    // A string is a name; anything else a position.
    std::shared_ptr<T> Item(const QVariant &index) const
    {
        if (index.typeId() == QMetaType::QString)
            return m_items.Item(index.toString());
        return m_items.Item(index.toInt());
    }

    bool Exists(const QVariant &index) const
    {
        if (index.typeId() == QMetaType::QString)
            return m_items.Exists(index.toString());
        bool ok = false;
        const int position = index.toInt(&ok);
        return ok && m_items.Exists(position);
    }

    void Remove(const QVariant &index)
    {
        if (index.typeId() == QMetaType::QString)
            m_items.Remove(index.toString());
        else
            m_items.Remove(index.toInt());
    }

    void Clear()
    {
        for (int count = m_items.Count(); count > 0; --count)
            m_items.Remove(1);
    }

    // Takes the item out, names it anew and stores it again at the end. A name already
    // present raises the error; the item has then left the collection.
    void Rename(const QVariant &index, const QString &name)
    {
        std::shared_ptr<T> item = Item(index);
        Remove(index);
        item->SetName(name);
        m_items.Add(item, name);
    }

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

protected:
    void Store(const std::shared_ptr<T> &item, const QString &name) { m_items.Add(item, name); }

    platform::com::Collection<std::shared_ptr<T>> m_items;
};

} // namespace zemhive::detail
