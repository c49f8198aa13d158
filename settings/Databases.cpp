#include "settings/Databases.h"

#include "settings/IndexedList_p.h"
#include "settings/modCommon_p.h"

namespace zemsettings {

using namespace modCommon;

std::shared_ptr<Database> Databases::Item(qint32 index) const
{
    return IndexedList::At(m_items, index);
}

std::shared_ptr<Database> Databases::Add(const QString &serverName, const QString &databaseName,
                                         const QString &username, const QString &password)
{
    auto entry = std::make_shared<zemsettings::Database>();
    entry->SetServerName(serverName);
    entry->SetDatabaseName(databaseName);
    entry->SetUsername(username);
    entry->SetPassword(password);
    return IndexedList::Insert(m_items, InsertPosition(entry->Name()), entry);
}

void Databases::Remove(qint32 index)
{
    IndexedList::Remove(m_items, index);
}

std::shared_ptr<Database> Databases::ItemByName(const QString &name) const
{
    const QString wanted = name.toUpper();
    for (const auto &entry : m_items) {
        if (entry->Name().toUpper() == wanted)
            return entry;
    }
    return nullptr;
}

void Databases::RemoveByName(const QString &name)
{
    if (const auto entry = ItemByName(name))
        Remove(entry->Index());
}

qint32 Databases::InsertPosition(const QString &name) const
{
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (QString::compare(m_items[i]->Name(), name, Qt::CaseSensitive) > 0)
            return qint32(i + 1);
    }
    return 0;
}

void Databases::ReadXml(pugi::xml_node parent, qint32 serverPort)
{
    const pugi::xml_node element = parent.child("Databases");
    if (!element)
        return;
    IndexedList::InsertSearch<Database> search(m_items, 0);
    ForEachChildElement(element, [this, serverPort, &search](const pugi::xml_node &child) {
        auto entry = std::make_shared<zemsettings::Database>();
        entry->ReadXml(child, serverPort);
        IndexedList::InsertSorted(m_items, search, entry);
    });
    IndexedList::Renumber(m_items);
}

void Databases::WriteXml(pugi::xml_node parent) const
{
    if (m_items.empty())
        return;
    pugi::xml_node element = parent.append_child("Databases");
    for (const auto &entry : m_items)
        entry->WriteXml(element);
}

} // namespace zemsettings
