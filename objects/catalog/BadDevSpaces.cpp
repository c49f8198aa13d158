#include "objects/catalog/BadDevSpaces.h"

#include "objects/catalog/Catalog.h"
#include "objects/catalog/CatalogSession_p.h"

namespace zemobjects {

zemobjects::Database *BadDevSpaces::Database() const
{
    return m_parent ? m_parent->Database() : nullptr;
}

bool BadDevSpaces::OpenBadDevSpaces(QString &header, QString &result, bool &more)
{
    return m_list.Open(Database(), QStringLiteral("BADDEVSPACES"), QString(), header, result,
                       more);
}

bool BadDevSpaces::FetchBadDevSpaces(QString &header, QString &result, bool &more)
{
    return m_list.Fetch(Database(), header, result, more);
}

bool BadDevSpaces::CloseBadDevSpaces()
{
    return m_list.Close(Database());
}

bool BadDevSpaces::ReintegrateBadDevSpace(const QString &name)
{
    zemobjects::Database *database = Database();
    if (!database || !database->UtilConnect())
        return false;
    const bool ok = database->Command(QStringLiteral("backup_restore_devspace ") + name);
    if (!ok)
        detail::CopySessionError(*database);
    detail::ReleaseAfter(*database, ok, &zemobjects::Database::UtilRelease);
    return ok;
}

} // namespace zemobjects
