/*
 * Lists the columns of tables through the paging of CatalogList: the opening keeps the three
 * filters and passes them on as conditions, while header, rows and the "more" flag go straight to
 * the caller.
 */
#include "objects/catalog/Columns.h"

#include "objects/session/Database.h"

namespace zemobjects {

bool Columns::OpenColumns(const QString &schemaName, const QString &tableName,
                          const QString &columnName, QString &header, QString &result, bool &more)
{
    m_schemaName = schemaName;
    m_tableName = tableName;
    m_columnName = columnName;
    return OpenFiltered(
        QStringLiteral("COLUMNS"), schemaName,
        {{QStringLiteral("Table Name"), tableName}, {QStringLiteral("Column Name"), columnName}},
        header, result, more);
}

bool Columns::FetchColumns(QString &header, QString &result, bool &more)
{
    return FetchList(header, result, more);
}

bool Columns::CloseColumns()
{
    return CloseList();
}

} // namespace zemobjects
