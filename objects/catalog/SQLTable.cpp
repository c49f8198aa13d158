/*
 * Opens a query on a table and fills the shared row reader, by one of two routes. From 7.5 on, a
 * single execute returns the first row as name=value lines, which give both the columns and that
 * row. Below 7.5 the column names come from a separate info call before the execute. On both
 * routes SQL error 100 counts as a successful open without rows.
 */
#include "objects/catalog/SQLTable.h"

#include "objects/catalog/CatalogText_p.h"
#include "objects/catalog/SQL.h"
#include "objects/session/Database.h"
#include "objects/session/Version.h"

namespace zemobjects {

namespace {
// A value of a name=value line as a field of a row: enclosing single quotes go, as for the
// fields of the later rows.
QString FieldOfValue(const QString &value)
{
    // 'abc' becomes abc; the length check keeps a single quote character from being taken as both
    // ends.
    if (value.size() >= 2 && value.startsWith(u'\'') && value.endsWith(u'\''))
        return value.sliced(1, value.size() - 2);
    return value;
}
} // namespace

zemobjects::Database *SQLTable::Database() const
{
    return m_parent ? m_parent->Database() : nullptr;
}

QString SQLTable::SelectStatement() const
{
    return CatalogText::SelectStatement(m_owner, m_name, m_where);
}

void SQLTable::Clear()
{
    m_reader.columns.clear();
    m_reader.Clear();
}

bool SQLTable::OpenTable(const QString &sOwner, const QString &sName, const QString &sWhere)
{
    // Clearing comes first, so a failed open never leaves rows of the previous table readable.
    Clear();
    // An empty argument keeps the stored value; three empty ones repeat the last query.
    if (!sOwner.isEmpty())
        m_owner = sOwner;
    if (!sName.isEmpty())
        m_name = sName;
    if (!sWhere.isEmpty())
        m_where = sWhere;
    zemobjects::Database *database = Database();
    if (!database)
        return false;
    const QString statement = SelectStatement();
    if (database->Version()->Number() >= zemVersion75)
        return OpenFrom75(*database, statement);
    return OpenBelow75(*database, statement);
}

bool SQLTable::OpenFrom75(zemobjects::Database &database, const QString &statement)
{
    if (!database.DBConnect())
        return false;
    Result &data = m_reader.DataCursor();
    if (!database.DBExecute(statement, &data, true, m_reader.ContinueFlag())) {
        if (!IsNoRowsError(database))
            return false;
        m_reader.SetNoRows();
        return true;
    }
    m_reader.SetNoResult(false);
    QStringList firstRow;
    while (!data.EndOfData()) {
        QString value;
        const QString name = data.GetProp(value);
        m_reader.columns.push_back({name, cotCharacter, QString()});
        firstRow.append(FieldOfValue(value));
    }
    // The first reply carried one row only. Further rows are fetched at once into the same cursor,
    // where GetRow finds them behind the first row.
    if (m_reader.Continue()) {
        if (!database.DBFetch(data, false, m_reader.ContinueFlag()))
            return false;
    } else {
        data.Clear();
    }
    if (!firstRow.isEmpty())
        m_reader.SetFirstRow(std::move(firstRow));
    return true;
}

bool SQLTable::OpenBelow75(zemobjects::Database &database, const QString &statement)
{
    if (!database.SQLConnect())
        return false;
    Result &data = m_reader.DataCursor();
    if (!database.SQLInfo(statement, data)) {
        if (!IsNoRowsError(database))
            return false;
        m_reader.SetNoRows();
        return true;
    }
    // The names must be taken out before the execute, which reuses this cursor for the rows. An
    // empty name ends the list.
    for (QString name = data.GetField2(); !name.isEmpty(); name = data.GetField2())
        m_reader.columns.push_back({name, cotCharacter, QString()});
    if (!database.SQLExecute(statement, &data, m_reader.ContinueFlag())) {
        if (!IsNoRowsError(database))
            return false;
        m_reader.SetNoRows();
        return true;
    }
    m_reader.SetNoResult(false);
    return true;
}

bool SQLTable::ReadMore()
{
    zemobjects::Database *database = Database();
    if (!database)
        return false;
    return m_reader.FetchRows(*database);
}

bool SQLTable::CloseTable()
{
    zemobjects::Database *database = Database();
    // The reader is cleared even when the release fails or there is no database; only the return
    // value tells.
    const bool ok = database && database->DBRelease();
    Clear();
    return ok;
}

} // namespace zemobjects
