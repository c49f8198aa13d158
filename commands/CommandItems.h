#pragma once

#include "commands/CommandItem.h"

#include "platform/com/Collection.h"
#include "platform/com/Missing.h"

#include <QPointer>
#include <QVariant>

#include <memory>

namespace zemcommands {

class CommandList;

// The commands of one list in insertion order, stored under their key followed by "K" (key
// 12 as "12K"). Owned by its CommandList. An unknown key throws the invalid-argument error,
// a bad position the out-of-range error, a key already present the duplicate-key error.
class CommandItems final
{
public:
    CommandItems();
    ~CommandItems();
    CommandItems(const CommandItems &) = delete;
    CommandItems &operator=(const CommandItems &) = delete;

    zemcommands::CommandList *CommandList() const;
    void SetCommandList(zemcommands::CommandList *list);
    qint32 Count() const { return m_items.Count(); }
    std::shared_ptr<CommandItem> Item(qint32 key) const { return m_items.Item(KeyOf(key)); }
    // A number is a 1-based position, a string a collection key.
    std::shared_ptr<CommandItem> ItemByIndex(const QVariant &index) const;
    std::shared_ptr<CommandItem> ItemByKey(qint32 key) const { return Item(key); }
    std::shared_ptr<CommandItem> Add(qint32 itemType, qint32 key, const QString &caption = QString(),
                                     const QVariant &image = platform::com::MissingValue(),
                                     bool enabled = true, bool visible = true,
                                     qint32 instanceType = 0, qint32 versionNumber = 0);
    // The removals only take the command out; it is not cleaned up.
    void Remove(qint32 key) { m_items.Remove(KeyOf(key)); }
    void RemoveByIndex(const QVariant &index);
    void RemoveByKey(qint32 key) { Remove(key); }
    // Cleans up and removes every command; Add works again afterwards.
    void Clear() { m_items.Clear(); }
    void CleanUp();

    static QString KeyOf(qint32 key) { return QString::number(key) + u'K'; }

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    QPointer<zemcommands::CommandList> m_commandList;
    platform::com::Collection<std::shared_ptr<CommandItem>> m_items;
};

} // namespace zemcommands
