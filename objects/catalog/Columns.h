#pragma once

#include "objects/catalog/InfoList_p.h"

#include <QString>

namespace zemobjects {

// The list of columns of the tables of an instance, with filters on schema, table and column
// ("*" matches any text). The Catalog is not owned; CleanUp clears the link.
class Columns final : public CatalogList
{
public:
    QString SchemaName() const { return m_schemaName; }
    QString TableName() const { return m_tableName; }
    QString ColumnName() const { return m_columnName; }
    // The header line comes untrimmed: its title positions are the columns of the rows.
    bool OpenColumns(const QString &schemaName, const QString &tableName, const QString &columnName,
                     QString &header, QString &result, bool &more);
    bool FetchColumns(QString &header, QString &result, bool &more);
    bool CloseColumns();

private:
    QString m_schemaName;
    QString m_tableName;
    QString m_columnName;
};

} // namespace zemobjects
