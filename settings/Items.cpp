/*
 * Keeps a folder's entries in a vector of shared pointers, with positions that start at 1. Entries
 * that join through Add or AddObject take the collection's path, and SetPath hands a new one to
 * those already present. Numbering is left to the IndexedList helpers.
 */
#include "settings/Items.h"

#include "settings/IndexedList_p.h"

namespace zemsettings {

std::shared_ptr<Item> Items::Item(qint32 index) const
{
    return IndexedList::At(m_items, index);
}

std::shared_ptr<Item> Items::Add(const QString &name)
{
    auto item = std::make_shared<zemsettings::Item>();
    item->SetName(name);
    item->SetPath(m_path);
    return IndexedList::Append(m_items, item);
}

void Items::AddObject(std::shared_ptr<zemsettings::Item> item)
{
    if (!item)
        return;
    item->SetPath(m_path);
    IndexedList::Append(m_items, item);
}

void Items::Remove(qint32 index)
{
    IndexedList::Remove(m_items, index);
}

std::shared_ptr<Item> Items::ItemByName(const QString &name) const
{
    for (const auto &item : m_items) {
        if (item->Name() == name)
            return item;
    }
    return nullptr;
}

void Items::RemoveByName(const QString &name)
{
    // The entry's own Index serves as the position, so it must match the entry's place in the
    // list.
    if (const auto item = ItemByName(name))
        Remove(item->Index());
}

void Items::Copy(Items *destination) const
{
    if (!destination)
        return;
    const auto source = m_items; // the destination may be this collection
    for (const auto &item : source) {
        auto copy = std::make_shared<zemsettings::Item>();
        item->Copy(copy.get());
        // AddObject replaces the path that Item::Copy brought along with the destination's own.
        destination->AddObject(copy);
    }
}

void Items::SetPath(const QString &path)
{
    m_path = path;
    for (const auto &item : m_items)
        item->SetPath(path);
}

void Items::RenumberItems(qint32 from)
{
    IndexedList::Renumber(m_items, from);
}

} // namespace zemsettings
