#pragma once

#include "objects/catalog/InfoList_p.h"

#include <QString>

namespace zemobjects {

// The list of tables of an instance, with filters on schema, table name and table type
// ("*" matches any text). The Catalog is not owned; CleanUp clears the link.
class Tables final : public CatalogList
{
public:
    QString SchemaName() const { return m_schemaName; }
    QString TableName() const { return m_tableName; }
    QString TableType() const { return m_tableType; }
    // The header line comes untrimmed: its title positions are the columns of the rows.
    bool OpenTables(const QString &schemaName, const QString &tableName, const QString &tableType,
                    QString &header, QString &result, bool &more);
    bool FetchTables(QString &header, QString &result, bool &more);
    bool CloseTables();

private:
    QString m_schemaName;
    QString m_tableName;
    QString m_tableType;
};

} // namespace zemobjects
