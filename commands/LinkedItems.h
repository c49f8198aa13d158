#pragma once

#include "commands/LinkedItem.h"

#include "platform/com/Collection.h"

#include <QString>
#include <QVariant>

#include <memory>

namespace zemcommands {

// The entries that show one command, in registration order, under the entry's key followed
// by "K".
class LinkedItems final
{
public:
    // Which of an entry's routines a change of the command calls.
    enum Change { ChangeEnabled, ChangeVisible, ChangeValue, ChangeChecked };

    qint32 Count() const { return m_items.Count(); }
    // A 1-based position or a collection key ("12K").
    std::shared_ptr<LinkedItem> Item(const QVariant &index) const;
    // A key already registered throws the duplicate-key error.
    void Add(const std::shared_ptr<CommandEntry> &item, qint32 itemClass);
    void Remove(const QVariant &index);
    bool Exists(const QString &key) const { return m_items.Exists(key); }
    void CleanUp() { m_items.Clear(); }

    // Calls the routine for the change on every entry, in registration order.
    void Push(Change change) const;

    static QString KeyOf(qint32 key) { return QString::number(key) + u'K'; }

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    platform::com::Collection<std::shared_ptr<LinkedItem>> m_items;
};

} // namespace zemcommands
