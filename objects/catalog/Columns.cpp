#include "objects/catalog/Columns.h"

#include "objects/catalog/Catalog.h"
#include "objects/catalog/CatalogText_p.h"
#include "objects/session/Database.h"
#include "objects/session/Version.h"

namespace zemobjects {

zemobjects::Database *Columns::Database() const
{
    return m_parent ? m_parent->Database() : nullptr;
}

bool Columns::OpenColumns(const QString &schemaName, const QString &tableName,
                        const QString &columnName, QString &header, QString &result, bool &more)
{
    m_schemaName = schemaName;
    m_tableName = tableName;
    m_columnName = columnName;
    zemobjects::Database *database = Database();
    if (!database)
        return false;
    const QString condition = CatalogText::InfoCondition(
        {{CatalogText::SchemaTitle(database->Version()->Number()), schemaName},
         {QStringLiteral("Table Name"), tableName},
         {QStringLiteral("Column Name"), columnName}});
    return m_list.Open(database, QStringLiteral("COLUMNS"), condition, header, result, more);
}

bool Columns::FetchColumns(QString &header, QString &result, bool &more)
{
    return m_list.Fetch(Database(), header, result, more);
}

bool Columns::CloseColumns()
{
    return m_list.Close(Database());
}

} // namespace zemobjects
