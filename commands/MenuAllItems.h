#pragma once

#include "platform/com/Collection.h"

#include <memory>

namespace zemcommands {

class MenuItem;

// The built entries of one control, all levels, under the entry's key followed by "K". An
// entry's CommandId is its Key while it is registered. Registrations do not keep entries
// alive.
class MenuAllItems final
{
public:
    qint32 Count() const { return m_items.Count(); }
    // The entry registered under a command id; an unknown id throws the invalid-argument
    // error; nullptr when the entry is gone.
    std::shared_ptr<MenuItem> Item(qint32 commandId) const;
    bool Exists(qint32 commandId) const { return m_items.Exists(KeyOf(commandId)); }
    // Registers the entry and sets its CommandId; an entry already registered throws the
    // duplicate-key error.
    void Add(const std::shared_ptr<MenuItem> &item);
    // Removes the registration stored under the entry's CommandId.
    void Remove(const MenuItem &item);
    void Clear() { m_items.Clear(); }
    void CleanUp() { Clear(); }

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    static QString KeyOf(qint32 id) { return QString::number(id) + u'K'; }

    platform::com::Collection<std::weak_ptr<MenuItem>> m_items;
};

} // namespace zemcommands
