#pragma once

#include "settings/Item.h"

#include <memory>
#include <vector>

namespace zemsettings {

// The entries of one folder, in the order they arrived. Every entry's Path is the
// collection's path (the PathName of the folder).
class Items final
{
public:
    explicit Items(const QString &path = QString()) : m_path(path) {}

    qint32 Count() const { return qint32(m_items.size()); }
    // Item and Remove raise platform::com::AutomationError 9 outside 1..Count.
    std::shared_ptr<zemsettings::Item> Item(qint32 index) const;
    // Appends a new entry; names are not checked.
    std::shared_ptr<zemsettings::Item> Add(const QString &name);
    // Appends an existing entry, giving it the collection's path.
    void AddObject(std::shared_ptr<zemsettings::Item> item);
    void Remove(qint32 index);
    // The first entry of exactly that name (case counts), or nullptr.
    std::shared_ptr<zemsettings::Item> ItemByName(const QString &name) const;
    bool Exists(const QString &name) const { return ItemByName(name) != nullptr; }
    // Removes the first entry of that name only.
    void RemoveByName(const QString &name);
    // Appends copies of all entries, in order, to the destination.
    void Copy(Items *destination) const;

    // Library-internal.
    QString Path() const { return m_path; }
    void SetPath(const QString &path);
    void RenumberItems(qint32 from);

private:
    QString m_path;
    std::vector<std::shared_ptr<zemsettings::Item>> m_items;
};

} // namespace zemsettings
