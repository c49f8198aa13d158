#pragma once

#include "settings/Node.h"

#include <memory>
#include <vector>

namespace zemsettings {

// The child folders of a folder. Add and a load keep them in ascending order of name by
// character code; AddObject appends. Every folder's Path is the collection's path.
class Nodes final
{
public:
    explicit Nodes(const QString &path = QString()) : m_path(path) {}

    qint32 Count() const { return qint32(m_items.size()); }
    // Item and Remove raise platform::com::AutomationError 9 outside 1..Count.
    std::shared_ptr<Node> Item(qint32 index) const;
    // Inserts a new folder after every folder whose name is not greater; names are not checked.
    std::shared_ptr<Node> Add(const QString &name);
    // Appends an existing folder unsorted, giving it and everything below it the new path.
    void AddObject(std::shared_ptr<Node> node);
    void Remove(qint32 index);
    // The first folder of exactly that name (case counts), or nullptr.
    std::shared_ptr<Node> ItemByName(const QString &name) const;
    bool Exists(const QString &name) const { return ItemByName(name) != nullptr; }
    void RemoveByName(const QString &name);
    // Appends deep copies of all folders, in order and unsorted, to the destination.
    void Copy(Nodes *destination) const;

    // Library-internal.
    QString Path() const { return m_path; }
    void SetPath(const QString &path);
    void RenumberItems(qint32 from);
    // Position of the first folder whose name is greater than name; 0 appends.
    qint32 InsertPosition(const QString &name) const;
    // Inserts each folder, in the order given, at InsertPosition without renumbering (a load
    // renumbers once at the end).
    void InsertSorted(const std::vector<std::shared_ptr<Node>> &nodes);
    const std::vector<std::shared_ptr<Node>> &Members() const { return m_items; }

private:
    QString m_path;
    std::vector<std::shared_ptr<Node>> m_items;
};

} // namespace zemsettings
