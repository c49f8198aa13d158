/*
 * Serves the list of bad volumes through the shared CatalogList steps, with empty filter
 * arguments, and reintegrates one volume by a command inside a utility session that it connects
 * and releases itself.
 */
#include "objects/catalog/BadDevSpaces.h"

#include "objects/catalog/Catalog.h"
#include "objects/catalog/CatalogSession_p.h"

namespace zemobjects {

bool BadDevSpaces::OpenBadDevSpaces(QString &header, QString &result, bool &more)
{
    return OpenFiltered(QStringLiteral("BADDEVSPACES"), QString(), {}, header, result, more);
}

bool BadDevSpaces::FetchBadDevSpaces(QString &header, QString &result, bool &more)
{
    return FetchList(header, result, more);
}

bool BadDevSpaces::CloseBadDevSpaces()
{
    return CloseList();
}

bool BadDevSpaces::ReintegrateBadDevSpace(const QString &name)
{
    zemobjects::Database *database = Database();
    if (!database || !database->UtilConnect())
        return false;
    const bool ok = database->Command(QStringLiteral("backup_restore_devspace ") + name);
    // Must run before ReleaseAfter, which snapshots LastError first and puts that snapshot back
    // after a failed step.
    if (!ok)
        detail::CopySessionError(*database);
    detail::ReleaseAfter(*database, ok, &zemobjects::Database::UtilRelease);
    return ok;
}

} // namespace zemobjects
