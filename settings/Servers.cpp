/*
 * Holds an ordered list of servers addressed by a 1-based index and loads and saves it as the
 * Servers element. Add takes its place from InsertPosition, while ReadXml uses a running search
 * that has to lead to the same order. RemoveByName goes from the name to the server's stored
 * Index, so that number must match the position in the vector.
 */
#include "settings/Servers.h"

#include "settings/IndexedList_p.h"
#include "settings/modCommon_p.h"
#include "settings/modDBName_p.h"

namespace zemsettings {

using namespace modCommon;

std::shared_ptr<Server> Servers::Item(qint32 index) const
{
    return IndexedList::At(m_items, index);
}

std::shared_ptr<Server> Servers::Add(const QString &name)
{
    auto server = std::make_shared<zemsettings::Server>();
    server->SetName(name);
    return IndexedList::Insert(m_items, InsertPosition(server->Name()), server);
}

void Servers::Remove(qint32 index)
{
    IndexedList::Remove(m_items, index);
}

std::shared_ptr<Server> Servers::ItemByName(const QString &name) const
{
    const QString wanted = name.toUpper();
    for (const auto &server : m_items) {
        if (server->Name().toUpper() == wanted)
            return server;
    }
    return nullptr;
}

void Servers::RemoveByName(const QString &name)
{
    if (const auto server = ItemByName(name))
        Remove(server->Index());
}

// The result is a 1-based place, and 0 means append. With "<Local>", "A" and "X" stored, "B" stops
// at "X" (i = 2) and gets place 3. An equal name does not stop the loop, so a duplicate lands
// behind its equals.
qint32 Servers::InsertPosition(const QString &name) const
{
    if (m_items.empty())
        return 0;
    if (IsLocalServer(name))
        return 1;
    for (size_t i = 1; i < m_items.size(); ++i) {
        if (QString::compare(m_items[i]->Name(), name, Qt::CaseSensitive) > 0)
            return qint32(i + 1);
    }
    return 0;
}

void Servers::ReadXml(pugi::xml_node configurationElement)
{
    const pugi::xml_node element = configurationElement.child("Servers");
    if (!element)
        return;
    m_expanded = OptionalBoolean(element, "Expanded");
    // InsertPosition with a search that keeps up with the file (the first server is never
    // compared, a local one goes first).
    IndexedList::InsertSearch<zemsettings::Server> search(m_items, 1);
    ForEachChildElement(element, [this, &search](const pugi::xml_node &child) {
        auto server = std::make_shared<zemsettings::Server>();
        server->ReadXml(child);
        if (m_items.empty()) {
            m_items.push_back(server);
        } else if (IsLocalServer(server->Name())) {
            // The old front moves to the second place, where it counts in later comparisons, so
            // the search has to learn its name before the insertion.
            search.Note(m_items.front()->Name());
            m_items.insert(m_items.begin(), server);
        } else {
            IndexedList::InsertSorted(m_items, search, server);
        }
    });
    IndexedList::Renumber(m_items);
}

void Servers::WriteXml(pugi::xml_node configurationElement) const
{
    if (m_items.empty())
        return;
    pugi::xml_node element = configurationElement.append_child("Servers");
    if (m_expanded)
        SetAttribute(element, "Expanded", BooleanText(true));
    for (const auto &server : m_items)
        server->WriteXml(element);
}

} // namespace zemsettings
