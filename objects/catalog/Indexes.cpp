/*
 * Lists indexes and changes single ones. The list calls hand the members for header, rows and
 * continuation to CatalogList, which fills them. The changes first store their names, replacing
 * the filters of an open list in the getters, and then send either a direct command or statements
 * in an SQL session of their own.
 */
#include "objects/catalog/Indexes.h"

#include "objects/catalog/Catalog.h"
#include "objects/catalog/CatalogSession_p.h"
#include "objects/catalog/CatalogText_p.h"
#include "objects/session/Database.h"
#include "objects/session/SessionErrors_p.h"
#include "objects/session/Version.h"

#include <QStringList>

namespace zemobjects {

bool Indexes::OpenIndexes(const QString &schemaName, const QString &tableName,
                          const QString &indexName, bool unused, bool disabled, bool bad)
{
    StoreNames(schemaName, tableName, indexName);
    return OpenFiltered(
        CatalogText::IndexListWord(unused, disabled, bad), schemaName,
        {{QStringLiteral("Table Name"), tableName}, {QStringLiteral("Index Name"), indexName}},
        m_header, m_result, m_continue);
}

bool Indexes::FetchIndexes()
{
    return FetchList(m_header, m_result, m_continue);
}

bool Indexes::CloseIndexes()
{
    return CloseList();
}

void Indexes::StoreNames(const QString &schema, const QString &table, const QString &index)
{
    m_schemaName = schema;
    m_tableName = table;
    m_indexName = index;
}

bool Indexes::RecreateIndex(const QString &schema, const QString &table, const QString &index)
{
    StoreNames(schema, table, index);
    zemobjects::Database *database = Database();
    if (!database)
        return false;
    if (database->Command(CatalogText::RecreateIndexCommand(schema, table, index)))
        return true;
    // Command goes out without a session of its own here, so its error has to be copied to the
    // database for LastError to show it.
    detail::CopySessionError(*database);
    return false;
}

bool Indexes::EnableIndex(const QString &schema, const QString &table, const QString &index,
                          bool enable)
{
    StoreNames(schema, table, index);
    return ExecuteInSQLSession({CatalogText::AlterIndexStatement(schema, table, index, enable)});
}

bool Indexes::DropIndex(const QString &schema, const QString &table, const QString &index)
{
    StoreNames(schema, table, index);
    return ExecuteInSQLSession({CatalogText::DropIndexStatement(schema, table, index),
                                CatalogText::DropIndexPathStatement(schema, table, index)});
}

// Treats the statements as alternatives: the first success ends the loop, as with the two forms of
// DROP INDEX. An empty list returns false.
bool Indexes::ExecuteInSQLSession(const QStringList &statements)
{
    zemobjects::Database *database = Database();
    if (!database || !database->SQLConnect())
        return false;
    bool ok = false;
    for (const QString &statement : statements) {
        ok = database->SQLExecute(statement);
        if (ok)
            break;
    }
    // Runs after a refusal too, or the session would stay open. Passing ok lets the error of the
    // statement outlast a failing release.
    detail::ReleaseAfter(*database, ok, &zemobjects::Database::SQLRelease);
    return ok;
}

} // namespace zemobjects
