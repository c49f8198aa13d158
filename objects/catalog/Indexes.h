#pragma once

#include "objects/catalog/InfoList_p.h"

#include <QString>

namespace zemobjects {

// The indexes of an instance (all, or only the unused, disabled or bad ones) with filters on
// schema, table and index name, and the changes of one index: recreate, enable or disable,
// drop. Keeps the last chunk read. The Catalog is not owned; CleanUp clears the link.
class Indexes final : public CatalogList
{
public:
    QString SchemaName() const { return m_schemaName; }
    QString TableName() const { return m_tableName; }
    QString IndexName() const { return m_indexName; }
    // Untrimmed: its title positions are the columns of the rows.
    QString Header() const { return m_header; }
    QString Result() const { return m_result; }
    bool Continue() const { return m_continue; }
    // The first switch set wins.
    bool OpenIndexes(const QString &schemaName, const QString &tableName, const QString &indexName,
                     bool unused, bool disabled, bool bad);
    bool FetchIndexes();
    bool CloseIndexes();
    // Without all three names the server recreates every bad index.
    bool RecreateIndex(const QString &schema = QString(), const QString &table = QString(),
                       const QString &index = QString());
    bool EnableIndex(const QString &schema, const QString &table, const QString &index,
                     bool enable);
    bool DropIndex(const QString &schema, const QString &table, const QString &index);

private:
    void StoreNames(const QString &schema, const QString &table, const QString &index);
    // The statements in one SQL session, released again; true when one of them succeeds.
    bool ExecuteInSQLSession(const QStringList &statements);

    QString m_schemaName;
    QString m_tableName;
    QString m_indexName;
    QString m_header;
    QString m_result;
    bool m_continue = false;
};

} // namespace zemobjects
