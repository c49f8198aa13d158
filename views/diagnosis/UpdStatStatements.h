#pragma once

// The argument texts of "sql_updatestat" that the optimizer statistics view builds, and the
// hints that name what an execution would update. Pure functions, no server, no widgets.

#include <QString>
#include <QStringList>

namespace zemviews::UpdStatStatements {

// " ESTIMATE SAMPLE <percent> PERCENT" with the trimmed percent text; empty when not used.
QString EstimateClause(bool useEstimate, const QString &percentText);
// A numeric percent below 1 becomes "1", above 100 "100"; any other text stays as it is.
QString ClampPercent(const QString &text);
// A name in double quotes, inner double quotes doubled.
QString Quoted(const QString &name);

// The requests of one marked table: the table itself and, when asked, all its columns.
struct TableRequest
{
    QString spec;
    QString specCols;
};
// schema and table are trimmed first.
TableRequest ForTable(const QString &schema, const QString &table, bool withColumns,
                      const QString &estimate);
// The statement for the marked columns of one table (list order); columnCount is the number of
// rows of the column list. Empty when no column is marked.
QString ForColumns(const QString &schema, const QString &table, const QStringList &markedColumns,
                   int columnCount, const QString &estimate);
// The X of the hint for the marked columns of one table; empty when no column is marked.
QString ColumnsTargetText(const QString &schema, const QString &table,
                          const QStringList &markedColumns, int columnCount);

// What the three pattern fields name when the table list is empty.
enum PatternTarget { patternInvalid, patternAllTables, patternSchema, patternTable, patternColumn };
struct Patterns
{
    QString schema; // trimmed; empty counts as "*"
    QString table;
    QString column;
};
Patterns ReadPatterns(const QString &schema, const QString &table, const QString &column);
// Names go to the server unquoted, as typed: each must be a plain name (letters, digits, "_",
// "#", "@", "$") or a complete double-quoted name; only the table may end in one "*".
PatternTarget TargetOf(const Patterns &patterns);
// Empty for an invalid combination.
QString ForPatterns(const Patterns &patterns, const QString &estimate);
// The X of "Choose 'Execute' to update the statistics on X."; empty for an invalid one.
QString PatternTargetText(const Patterns &patterns);

} // namespace zemviews::UpdStatStatements
