#include "objects/catalog/UpdStat.h"

#include "objects/catalog/Catalog.h"
#include "objects/catalog/CatalogText_p.h"
#include "objects/session/Database.h"
#include "objects/session/SessionErrors_p.h"
#include "objects/session/State.h"
#include "objects/session/StateValues.h"
#include "objects/session/Version.h"

namespace zemobjects {

zemobjects::Database *UpdStat::Database() const
{
    return m_parent ? m_parent->Database() : nullptr;
}

bool UpdStat::OpenUpdStat(const QString &schemaName, const QString &tableName, bool wanted)
{
    m_schemaName = schemaName;
    m_tableName = tableName;
    m_wanted = wanted;
    zemobjects::Database *database = Database();
    if (!database)
        return false;
    const QString condition = CatalogText::InfoCondition(
        {{CatalogText::SchemaTitle(database->Version()->Number()), schemaName},
         {QStringLiteral("Table Name"), tableName}});
    return m_list.Open(database, wanted ? QStringLiteral("UPDSTATW") : QStringLiteral("UPDSTAT"),
                       condition, m_header, m_result, m_continue);
}

bool UpdStat::FetchUpdStat()
{
    return m_list.Fetch(Database(), m_header, m_result, m_continue);
}

bool UpdStat::CloseUpdStat()
{
    return m_list.Close(Database());
}

bool UpdStat::Send(const QString &command)
{
    zemobjects::Database *database = Database();
    if (!database)
        return false;
    if (database->Command(command))
        return true;
    detail::CopySessionError(*database);
    return false;
}

bool UpdStat::ExecuteUpdStat(const QString &spec, const QString &specCols)
{
    m_spec = spec;
    m_specCols = specCols;
    if (!Send(CatalogText::UpdStatCommand(spec)))
        return false;
    return specCols.isEmpty() || Send(CatalogText::UpdStatCommand(specCols));
}

bool UpdStat::SetAutoUpdStat(bool on)
{
    if (!Send(on ? QStringLiteral("auto_update_statistics on")
                 : QStringLiteral("auto_update_statistics off")))
        return false;
    Database()->State()->StateValues()->SetAutoUpdateStatistics(on ? zemBooleanTrue
                                                                   : zemBooleanFalse);
    return true;
}

} // namespace zemobjects
