#include "objects/catalog/Tables.h"

#include "objects/catalog/Catalog.h"
#include "objects/catalog/CatalogText_p.h"
#include "objects/session/Database.h"
#include "objects/session/Version.h"

namespace zemobjects {

zemobjects::Database *Tables::Database() const
{
    return m_parent ? m_parent->Database() : nullptr;
}

bool Tables::OpenTables(const QString &schemaName, const QString &tableName,
                        const QString &tableType, QString &header, QString &result, bool &more)
{
    m_schemaName = schemaName;
    m_tableName = tableName;
    m_tableType = tableType;
    zemobjects::Database *database = Database();
    if (!database)
        return false;
    const QString condition = CatalogText::InfoCondition(
        {{CatalogText::SchemaTitle(database->Version()->Number()), schemaName},
         {QStringLiteral("Table Name"), tableName},
         {QStringLiteral("Table Type"), tableType, true}});
    return m_list.Open(database, QStringLiteral("TABLES"), condition, header, result, more);
}

bool Tables::FetchTables(QString &header, QString &result, bool &more)
{
    return m_list.Fetch(Database(), header, result, more);
}

bool Tables::CloseTables()
{
    return m_list.Close(Database());
}

} // namespace zemobjects
