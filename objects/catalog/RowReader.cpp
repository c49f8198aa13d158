/*
 * Hands out a query result as chunks, rows and fields. GetRow takes a row that arrived as separate
 * values first and then the lines of the current chunk, and GetField reads on in whichever of the
 * two forms the row has. GetRow does not fetch: at the end of a chunk the caller checks EndOfData
 * and calls FetchRows. ReadAllRows does the whole loop for callers that want each row once.
 */
#include "objects/catalog/RowReader_p.h"

#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "objects/session/ReplyParts_p.h"
#include "objects/session/ZEMServer.h"

namespace zemobjects {

void RowReader::Clear()
{
    m_data.Clear();
    m_row.Clear();
    m_firstRow.reset();
    m_rowFields.clear();
    m_rowIsList = false;
    m_nextField = 0;
    m_continue = false;
    m_noResult = true;
    m_rows = 0;
}

void RowReader::SetNoRows()
{
    // Columns and the row count are kept, so a query without rows can still describe its columns.
    m_data.Clear();
    m_firstRow.reset();
    m_continue = false;
    m_noResult = true;
}

bool RowReader::GetRow()
{
    if (m_firstRow) {
        m_rowFields = std::move(*m_firstRow);
        m_firstRow.reset();
        m_rowIsList = true;
        // Without the reset, reading would start at the field where an earlier list row stopped.
        m_nextField = 0;
        m_row.Clear();
    } else {
        if (m_data.EndOfData())
            return false;
        m_row.SetData(m_data.GetLine());
        m_rowIsList = false;
    }
    ++m_rows;
    return true;
}

// At the end of the row the result is false and sField keeps its old value.
bool RowReader::GetField(QString &sField)
{
    if (m_rowIsList) {
        if (m_nextField >= m_rowFields.size())
            return false;
        sField = m_rowFields.at(m_nextField++);
        return true;
    }
    if (m_row.EndOfData())
        return false;
    sField = m_row.GetField2();
    return true;
}

bool RowReader::EndOfRows() const
{
    return !m_firstRow && m_data.EndOfData();
}

bool RowReader::FetchRows(Database &database)
{
    m_firstRow.reset();
    return database.DBFetch(m_data, false, &m_continue);
}

RowReader::Column RowReader::ColumnAt(qint32 index) const
{
    if (index < 0 || index >= ColumnCount())
        return {};
    return columns[size_t(index)];
}

bool IsNoRowsError(Database &database)
{
    constexpr qint32 SqlNoRows = 100;
    const auto session = database.GetZEMServer();
    return session && session->SQLErrorNumber() == SqlNoRows;
}

bool ReadAllRows(Database &database, const QString &statement,
                 const std::function<void(Result &row)> &row)
{
    Result chunk;
    bool more = false;
    if (!database.DBExecute(statement, &chunk, false, &more))
        return false;
    for (int parts = 1;; ++parts) {
        bool hadRows = false;
        while (!chunk.EndOfData()) {
            // Each row gets a cursor of its own, so fields the callback leaves unread cannot shift
            // the next row.
            Result line;
            line.SetData(chunk.GetLine());
            row(line);
            hadRows = true;
        }
        if (!more)
            return true;
        if (!detail::MayReadNextPart(database, parts, hadRows))
            return false;
        if (!database.DBFetch(chunk, false, &more))
            return false;
    }
}

} // namespace zemobjects
