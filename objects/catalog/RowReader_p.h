#pragma once

#include "objects/catalog/ZEMColumnTypeConstants.h"
#include "objects/session/Result.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace zemobjects {

class Database;

// The rows of one query result, handed out chunk by chunk, row by row and field by field:
// the data cursor holds the current chunk (one row per line, ";"-separated fields), the row
// cursor the current row. A first row that arrived as separate values is handed out as those
// fields. Shared by the table and system-view readers.
class RowReader final
{
public:
    struct Column
    {
        QString name;
        ZEMColumnTypeConstants type = cotCharacter;
        QString comment;
    };

    // Both cursors emptied, no further chunk, no result, no rows counted; columns stay.
    void Clear();
    // The outcome of a query without rows.
    void SetNoRows();

    bool GetRow();
    bool GetField(QString &sField);
    bool EndOfRows() const;
    bool EndOfData() const { return !m_continue; }
    // The next chunk through the database's SQL path, replacing what is left of this one.
    bool FetchRows(Database &database);

    // The chunk of a reply whose paging line the execute member has read.
    Result &DataCursor() { return m_data; }
    bool *ContinueFlag() { return &m_continue; }
    bool Continue() const { return m_continue; }
    // Handed out by the next GetRow, before the lines of the data cursor.
    void SetFirstRow(QStringList fields) { m_firstRow = std::move(fields); }

    bool NoResult() const { return m_noResult; }
    void SetNoResult(bool noResult) { m_noResult = noResult; }
    qint32 Rows() const { return m_rows; }

    qint32 ColumnCount() const { return qint32(columns.size()); }
    // Empty name, cotCharacter and empty comment outside 0 to ColumnCount - 1.
    Column ColumnAt(qint32 index) const;

    std::vector<Column> columns;

private:
    Result m_data;
    Result m_row;
    std::optional<QStringList> m_firstRow;
    QStringList m_rowFields; // the current row when it came as separate values
    bool m_rowIsList = false;
    qsizetype m_nextField = 0;
    bool m_continue = false;
    bool m_noResult = true;
    qint32 m_rows = 0;
};

// The last refusal of the database's session was SQL error 100, no rows.
bool IsNoRowsError(Database &database);

// Runs the query through the database's SQL path and hands each row of every chunk (fetched
// while the server has more) to row as a cursor over that line. False at the first refusal,
// with the error in LastError; the rows handed out so far stay handed out.
bool ReadAllRows(Database &database, const QString &statement,
                 const std::function<void(Result &row)> &row);

} // namespace zemobjects
