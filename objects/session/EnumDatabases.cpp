#include "objects/session/EnumDatabases.h"

#include "objects/session/Version.h"

namespace zemobjects {

void EnumDatabases::Remove(qint32 Index)
{
    m_items.Item(Index)->CleanUp();
    m_items.Remove(Index);
}

std::shared_ptr<EnumDatabase> EnumDatabases::ItemByName(const QString &Name) const
{
    const QString wanted = Name.toUpper();
    for (const std::shared_ptr<EnumDatabase> &entry : m_items) {
        if (entry->Name().toUpper() == wanted)
            return entry;
    }
    return nullptr;
}

std::shared_ptr<EnumDatabase> EnumDatabases::Add(const QString &server, qint32 port,
                                                 const QString &databaseName, const QString &root,
                                                 const QString &version, const QString &status)
{
    auto entry = std::make_shared<EnumDatabase>();
    entry->SetServername(server);
    entry->SetPort(port);
    entry->SetDatabaseName(databaseName);
    entry->SetInstRoot(root);
    entry->SetStatus(status);
    entry->Version()->SetText(version);
    m_items.Add(entry);
    return entry;
}

} // namespace zemobjects
