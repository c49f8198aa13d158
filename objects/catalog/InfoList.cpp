/*
 * Reads a catalog list part by part in the SQL session of an instance. Open connects and requests
 * the first part, Fetch asks for one more part at a time, and Close gives the session back. The
 * open flag, the number of parts read and whether the last one had rows carry over between the
 * calls. CatalogList adds the way to the database and the schema filter.
 */
#include "objects/catalog/InfoList_p.h"

#include "objects/catalog/Catalog.h"
#include "objects/catalog/CatalogSession_p.h"
#include "objects/session/ReplyParts_p.h"
#include "objects/session/Version.h"
#include "objects/session/ZEMSRVInfo.h"

namespace zemobjects {

bool InfoList::Open(Database *database, const QString &word, const QString &condition,
                    QString &header, QString &text, bool &more)
{
    if (!database || !database->SQLConnect())
        return false;
    if (ZEMSRVInfo::InfoFirst(database, word, condition, header, text, more)) {
        m_open = true;
        m_parts = 1;
        m_lastHadRows = !text.isEmpty();
        return true;
    }
    // The error is copied before the release, which could otherwise replace it with its own
    // outcome.
    detail::CopySessionError(*database);
    detail::ReleaseAfter(*database, false, &Database::SQLRelease);
    return false;
}

bool InfoList::Fetch(Database *database, QString &header, QString &text, bool &more)
{
    if (!m_open || !database)
        return false;
    if (!detail::MayReadNextPart(*database, m_parts, m_lastHadRows)) {
        more = false;
        return false;
    }
    if (ZEMSRVInfo::InfoNext(database, header, text, more)) {
        // Only parts that arrived are counted, so after a refused request the next check sees the
        // same state.
        ++m_parts;
        m_lastHadRows = !text.isEmpty();
        return true;
    }
    detail::CopySessionError(*database);
    return false;
}

bool InfoList::Close(Database *database)
{
    if (!m_open)
        return true;
    // The flag is cleared only after the release succeeded, so Close can be called again. Without
    // a database an open list cannot be closed, so close it before CleanUp drops the link.
    if (!database || !database->SQLRelease())
        return false;
    m_open = false;
    return true;
}

zemobjects::Database *CatalogList::Database() const
{
    return m_parent ? m_parent->Database() : nullptr;
}

bool CatalogList::OpenFiltered(const QString &word, const QString &schemaName,
                               const std::vector<CatalogText::Filter> &filters, QString &header,
                               QString &text, bool &more)
{
    zemobjects::Database *database = Database();
    if (!database)
        return false;
    std::vector<CatalogText::Filter> all{
        {CatalogText::SchemaTitle(database->Version()->Number()), schemaName}};
    all.insert(all.end(), filters.begin(), filters.end());
    return m_list.Open(database, word, CatalogText::InfoCondition(all), header, text, more);
}

} // namespace zemobjects
