/*
 * Loads a server's backup media and tool types and answers lookups on them. OpenMedia runs
 * ReadToolTypes first, which replaces m_toolTypes, then empties the collection and has ZEMSRVMedia
 * fill it. Errors end up on the database, and a failed open leaves no media behind.
 */
#include "objects/backup/Media.h"

#include "objects/backup/ZEMSRVMedia.h"
#include "objects/session/Database.h"
#include "objects/session/Result.h"
#include "objects/session/SessionErrors_p.h"
#include "objects/session/Version.h"
#include "objects/session/ZEMServer.h"
#include "objects/session/ZEMServerConstants.h"

namespace zemobjects {

namespace {
constexpr qint32 Release7501 = 0x07050100;
} // namespace

std::shared_ptr<Medium> Media::ItemAutoLog() const
{
    for (const std::shared_ptr<Medium> &medium : *this) {
        if (medium->AutoLog())
            return medium;
    }
    return nullptr;
}

QVariant Media::ToolTypeKey(qint32 lIndex) const
{
    if (lIndex < 0 || lIndex >= ToolTypeCount())
        return QVariant();
    return m_toolTypes[size_t(lIndex)].first;
}

QVariant Media::ToolTypeDescription(qint32 lIndex) const
{
    if (lIndex < 0 || lIndex >= ToolTypeCount())
        return QVariant();
    return m_toolTypes[size_t(lIndex)].second;
}

bool Media::OpenMedia(bool Always)
{
    if (!Always && Count() > 0)
        return true;
    zemobjects::Database *database = Database();
    if (!database)
        return false;
    const auto version = database->Version();
    bool ok = true;
    // An unknown version counts as too old: the tool types are not read and m_toolTypes stays as
    // it was.
    if (version && version->Number() >= Release7501)
        ok = ReadToolTypes();
    Clear();
    if (!ok)
        return false;
    if (!ZEMSRVMedia::GetAllMedia(*database, *this)) {
        const std::shared_ptr<ZEMServer> session = database->GetZEMServer();
        // This return code alone turns a failed read into success; other failures are copied to
        // the database.
        if (session && session->ReturnCode() == zemServerErrorNOMEDIA) {
            Clear();
            return true;
        }
        detail::CopySessionError(*database);
        Clear();
        return false;
    }
    return true;
}

bool Media::ReadToolTypes()
{
    m_toolTypes.clear();
    zemobjects::Database *database = Database();
    zemobjects::Result result;
    if (!database->Command(QStringLiteral("explain medium_put \"<tool_type>\" -nolinewrap"),
                           &result)) {
        detail::CopySessionError(*database);
        return false;
    }
    // The first line is a heading and is dropped unchecked; the guard covers a reply without
    // lines.
    if (!result.EndOfData())
        result.SkipLine();
    while (!result.EndOfData()) {
        QString description;
        // Cuts at the blank: "BACK external tool" gives BACK and "external tool". An empty line
        // still adds an entry.
        const QString key = result.GetProp(description, QStringLiteral(" "));
        m_toolTypes.emplace_back(key, description);
    }
    return true;
}

} // namespace zemobjects
