#include "objects/catalog/InfoList_p.h"

#include "objects/catalog/CatalogSession_p.h"
#include "objects/session/ZEMSRVInfo.h"

namespace zemobjects {

bool InfoList::Open(Database *database, const QString &word, const QString &condition,
                    QString &header, QString &text, bool &more)
{
    if (!database || !database->SQLConnect())
        return false;
    if (ZEMSRVInfo::InfoFirst(database, word, condition, header, text, more)) {
        m_open = true;
        return true;
    }
    detail::CopySessionError(*database);
    detail::ReleaseAfter(*database, false, &Database::SQLRelease);
    return false;
}

bool InfoList::Fetch(Database *database, QString &header, QString &text, bool &more)
{
    if (!m_open || !database)
        return false;
    if (ZEMSRVInfo::InfoNext(database, header, text, more))
        return true;
    detail::CopySessionError(*database);
    return false;
}

bool InfoList::Close(Database *database)
{
    if (!m_open)
        return true;
    if (!database || !database->SQLRelease())
        return false;
    m_open = false;
    return true;
}

} // namespace zemobjects
