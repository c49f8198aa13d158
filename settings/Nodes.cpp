/*
 * Keeps a folder's child folders in a vector and gives them its path, which Node::SetPath spreads
 * further down. Add and InsertSorted place folders by name, while AddObject appends. The order by
 * name therefore holds only while folders come in by the sorting methods and are not renamed.
 */
#include "settings/Nodes.h"

#include "settings/IndexedList_p.h"

namespace zemsettings {

std::shared_ptr<Node> Nodes::Item(qint32 index) const
{
    return IndexedList::At(m_items, index);
}

std::shared_ptr<Node> Nodes::Add(const QString &name)
{
    auto node = std::make_shared<Node>();
    node->SetName(name);
    node->SetPath(m_path);
    return IndexedList::Insert(m_items, InsertPosition(name), node);
}

void Nodes::AddObject(std::shared_ptr<Node> node)
{
    if (!node)
        return;
    node->SetPath(m_path);
    IndexedList::Append(m_items, node);
}

void Nodes::Remove(qint32 index)
{
    IndexedList::Remove(m_items, index);
}

std::shared_ptr<Node> Nodes::ItemByName(const QString &name) const
{
    for (const auto &node : m_items) {
        if (node->Name() == name)
            return node;
    }
    return nullptr;
}

void Nodes::RemoveByName(const QString &name)
{
    if (const auto node = ItemByName(name))
        Remove(node->Index());
}

void Nodes::Copy(Nodes *destination) const
{
    if (!destination)
        return;
    const auto source = m_items; // the destination may be this collection or below it
    for (const auto &node : source) {
        auto copy = std::make_shared<Node>();
        // Node::Copy recurses into the subfolders; AddObject then replaces the copied path
        // throughout the copy.
        node->Copy(copy.get());
        destination->AddObject(copy);
    }
}

void Nodes::SetPath(const QString &path)
{
    m_path = path;
    for (const auto &node : m_items)
        node->SetPath(path);
}

void Nodes::RenumberItems(qint32 from)
{
    IndexedList::Renumber(m_items, from);
}

qint32 Nodes::InsertPosition(const QString &name) const
{
    for (size_t i = 0; i < m_items.size(); ++i) {
        // The strict comparison puts a name after its equals: with "A" and "C" present, "A" or "B"
        // gives 2, and "D" gives 0. Capitals sort before small letters, so "a" follows "Z".
        if (QString::compare(m_items[i]->Name(), name, Qt::CaseSensitive) > 0)
            return qint32(i + 1);
    }
    return 0;
}

void Nodes::InsertSorted(const std::vector<std::shared_ptr<Node>> &nodes)
{
    IndexedList::InsertSearch<Node> search(m_items, 0);
    for (const auto &node : nodes)
        IndexedList::InsertSorted(m_items, search, node);
}

} // namespace zemsettings
