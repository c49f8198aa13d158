/*
 * Lists tables with their statistics through the open, fetch and close calls of the base class,
 * keeping the last chunk in members, and changes statistics through single commands that all pass
 * through Send.
 */
#include "objects/catalog/UpdStat.h"

#include "objects/catalog/Catalog.h"
#include "objects/catalog/CatalogText_p.h"
#include "objects/session/Database.h"
#include "objects/session/SessionErrors_p.h"
#include "objects/session/State.h"
#include "objects/session/StateValues.h"
#include "objects/session/Version.h"

namespace zemobjects {

bool UpdStat::OpenUpdStat(const QString &schemaName, const QString &tableName, bool wanted)
{
    m_schemaName = schemaName;
    m_tableName = tableName;
    m_wanted = wanted;
    return OpenFiltered(wanted ? QStringLiteral("UPDSTATW") : QStringLiteral("UPDSTAT"), schemaName,
                        {{QStringLiteral("Table Name"), tableName}}, m_header, m_result,
                        m_continue);
}

bool UpdStat::FetchUpdStat()
{
    return FetchList(m_header, m_result, m_continue);
}

bool UpdStat::CloseUpdStat()
{
    return CloseList();
}

bool UpdStat::Send(const QString &command)
{
    zemobjects::Database *database = Database();
    if (!database)
        return false;
    if (database->Command(command))
        return true;
    // The session holds the error of the refused command; the copy makes it readable in LastError.
    detail::CopySessionError(*database);
    return false;
}

bool UpdStat::ExecuteUpdStat(const QString &spec, const QString &specCols)
{
    m_spec = spec;
    m_specCols = specCols;
    if (!Send(CatalogText::UpdStatCommand(spec)))
        return false;
    // The column specification goes as a second command, only after the first has succeeded. If it
    // is refused the result is false, although the first command has already been accepted.
    return specCols.isEmpty() || Send(CatalogText::UpdStatCommand(specCols));
}

bool UpdStat::SetAutoUpdStat(bool on)
{
    if (!Send(on ? QStringLiteral("auto_update_statistics on")
                 : QStringLiteral("auto_update_statistics off")))
        return false;
    // Send has returned true, so Database() was not null. The stored state changes only now, so a
    // refused command leaves the old value.
    Database()->State()->StateValues()->SetAutoUpdateStatistics(on ? zemBooleanTrue
                                                                   : zemBooleanFalse);
    return true;
}

} // namespace zemobjects
