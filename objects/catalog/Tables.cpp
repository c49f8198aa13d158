/*
 * Reads a list of tables in parts: OpenTables starts it with the filters, FetchTables continues it
 * and CloseTables ends it, with the text going straight to the caller's strings.
 */
#include "objects/catalog/Tables.h"

#include "objects/session/Database.h"

namespace zemobjects {

bool Tables::OpenTables(const QString &schemaName, const QString &tableName,
                        const QString &tableType, QString &header, QString &result, bool &more)
{
    // Stored before the request, so the getters show these filters even when the open fails.
    m_schemaName = schemaName;
    m_tableName = tableName;
    m_tableType = tableType;
    return OpenFiltered(QStringLiteral("TABLES"), schemaName,
                        {{QStringLiteral("Table Name"), tableName},
                         {QStringLiteral("Table Type"), tableType, true}},
                        header, result, more);
}

bool Tables::FetchTables(QString &header, QString &result, bool &more)
{
    return FetchList(header, result, more);
}

bool Tables::CloseTables()
{
    return CloseList();
}

} // namespace zemobjects
