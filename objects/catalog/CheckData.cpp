/*
 * Runs the consistency checks by turning the options into a statement for the release of the
 * instance and sending it. The public checks fetch the release, let CatalogText word the statement
 * and pass it to Run, which picks the session and fills the shared Result. Without a parent they
 * return false and leave the last reply untouched.
 */
#include "objects/catalog/CheckData.h"

#include "objects/catalog/CatalogText_p.h"
#include "objects/session/Database.h"
#include "objects/session/Result.h"
#include "objects/session/Version.h"

namespace zemobjects {

std::shared_ptr<zemobjects::Result> CheckData::Result()
{
    if (!m_result)
        m_result = std::make_shared<zemobjects::Result>();
    return m_result;
}

bool CheckData::ExtendedPossible()
{
    return m_parent && CatalogText::ExtendedPossible(CatalogText::ReleaseOf(*m_parent->Version()));
}

bool CheckData::CheckDataOnline(bool extended, bool exceptIndex)
{
    if (!m_parent)
        return false;
    const auto release = CatalogText::ReleaseOf(*m_parent->Version());
    return Run(CatalogText::OnlineCheckStatement(release, extended, exceptIndex), true);
}

bool CheckData::CheckDataAdmin(bool extended)
{
    if (!m_parent)
        return false;
    const auto release = CatalogText::ReleaseOf(*m_parent->Version());
    return Run(CatalogText::AdminCheckStatement(release, extended), true);
}

bool CheckData::CheckDataTable(const QString &tableName, bool extended, bool withLongCheck,
                               bool catalog)
{
    if (!m_parent)
        return false;
    const auto release = CatalogText::ReleaseOf(*m_parent->Version());
    return Run(
        CatalogText::TableCheckStatement(release, tableName, extended, withLongCheck, catalog),
        false);
}

bool CheckData::Run(const QString &statement, bool wholeDatabase)
{
    // The same Result object is cleared and filled again, so a pointer handed out earlier shows
    // the newest reply. Run reads m_parent unchecked; its callers test it first.
    const auto result = Result();
    result->Clear();
    if (wholeDatabase && m_parent->Version()->Number() < zemVersion75)
        return m_parent->UtilExecute(statement, result.get());
    return m_parent->DBExecute(statement, result.get());
}

} // namespace zemobjects
