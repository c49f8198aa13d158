/*
 * Fills the list of system views from one catalog query, read chunk by chunk inside a session that
 * Refresh opens and releases. Each row goes through AddView, which creates the entry and files it
 * under its key, so views appear in the list while the read is still running.
 */
#include "objects/catalog/SysInfos.h"

#include "objects/catalog/CatalogSession_p.h"
#include "objects/catalog/CatalogText_p.h"
#include "objects/catalog/RowReader_p.h"
#include "objects/session/Version.h"

namespace zemobjects {

namespace {
// Adding and looking up both go through this key: SESSIONS is filed as SESSIONSSI.
QString KeyOf(const QString &name)
{
    return name + QStringLiteral("SI");
}
} // namespace

std::shared_ptr<SysInfo> SysInfos::ItemByName(const QString &name) const
{
    return m_items.Item(KeyOf(name));
}

bool SysInfos::Refresh()
{
    Clear();
    zemobjects::Database *database = m_parent;
    if (!database || !database->DBConnect())
        return false;
    const QString statement = CatalogText::SysInfoListStatement(database->Version()->Number());
    const bool ok = ReadAllRows(*database, statement, [this](Result &row) { AddView(row); });
    // Runs after a failed read too, so the session does not stay open.
    detail::ReleaseAfter(*database, ok, &zemobjects::Database::DBRelease);
    return ok;
}

void SysInfos::AddView(Result &row)
{
    const QString name = row.GetField2();
    const QString comment = row.GetField2();
    // A name the server lists twice keeps its first entry.
    if (m_items.Exists(KeyOf(name)))
        return;
    auto view = std::make_shared<SysInfo>();
    view->SetParent(this);
    view->SetName(name);
    view->SetComment(comment);
    m_items.Add(view, KeyOf(name));
}

} // namespace zemobjects
