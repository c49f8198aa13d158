#pragma once

#include "objects/catalog/InfoList_p.h"

#include <QString>

namespace zemobjects {

class Catalog;
class Database;

// The list of tables of an instance, with filters on schema, table name and table type
// ("*" matches any text). The Catalog is not owned; CleanUp clears the link.
class Tables final
{
public:
    zemobjects::Catalog *Parent() const { return m_parent; }
    zemobjects::Database *Database() const;
    QString SchemaName() const { return m_schemaName; }
    QString TableName() const { return m_tableName; }
    QString TableType() const { return m_tableType; }
    // The header line comes untrimmed: its title positions are the columns of the rows.
    bool OpenTables(const QString &schemaName, const QString &tableName,
                    const QString &tableType, QString &header, QString &result, bool &more);
    bool FetchTables(QString &header, QString &result, bool &more);
    bool CloseTables();
    void CleanUp() { m_parent = nullptr; }

    void SetParent(zemobjects::Catalog *parent) { m_parent = parent; }

private:
    zemobjects::Catalog *m_parent = nullptr;
    QString m_schemaName;
    QString m_tableName;
    QString m_tableType;
    InfoList m_list;
};

} // namespace zemobjects
