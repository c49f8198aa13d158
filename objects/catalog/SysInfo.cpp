/*
 * Opens a system view with two reads in one database session: first the descriptions of its
 * columns, then its data, whose cursor stays in the RowReader for GetRow and GetField. ReadMore
 * fetches the next chunk into the same reader, and CloseSysInfo releases the session and clears
 * the cursors.
 */
#include "objects/catalog/SysInfo.h"

#include "objects/catalog/CatalogText_p.h"
#include "objects/catalog/SysInfos.h"
#include "objects/session/Database.h"
#include "objects/session/Version.h"

namespace zemobjects {

zemobjects::Database *SysInfo::Database() const
{
    return m_parent ? m_parent->Database() : nullptr;
}

void SysInfo::Clear()
{
    m_reader.Clear();
    m_singleRow = false;
}

bool SysInfo::ReadColumns(zemobjects::Database &database)
{
    // Emptied here and not in Clear, so the column list survives CloseSysInfo.
    m_reader.columns.clear();
    const QString statement
        = CatalogText::SysInfoColumnsStatement(database.Version()->Number(), m_name);
    return ReadAllRows(database, statement, [this](Result &row) {
        RowReader::Column column;
        column.name = row.GetField2();
        // Only FIXED counts as a number; other types, FLOAT among them, are handled as character.
        column.type = row.GetField2() == u"FIXED" ? cotNumber : cotCharacter;
        column.comment = row.GetField2();
        m_reader.columns.push_back(column);
    });
}

bool SysInfo::OpenSysInfo()
{
    Clear();
    zemobjects::Database *database = Database();
    if (!database || !database->DBConnect() || !ReadColumns(*database))
        return false;
    Result &data = m_reader.DataCursor();
    if (!database->DBExecute(CatalogText::SysInfoDataStatement(m_name), &data, false,
                             m_reader.ContinueFlag())) {
        // A view without rows still opens, with NoResult set and its columns known.
        if (!IsNoRowsError(*database))
            return false;
        m_reader.SetNoRows();
        return true;
    }
    m_reader.SetNoResult(false);
    // Skips one line to see whether the data ends there, then puts the position back so that
    // GetRow still starts at the first row. When more chunks follow, the result is not a single
    // row.
    if (!m_reader.Continue()) {
        const qint32 position = data.GetPos();
        data.GetLine();
        m_singleRow = data.EndOfData();
        data.SetPos(position);
    }
    return true;
}

bool SysInfo::ReadMore()
{
    zemobjects::Database *database = Database();
    return database && m_reader.FetchRows(*database);
}

bool SysInfo::CloseSysInfo()
{
    zemobjects::Database *database = Database();
    const bool ok = database && database->DBRelease();
    Clear();
    return ok;
}

} // namespace zemobjects
