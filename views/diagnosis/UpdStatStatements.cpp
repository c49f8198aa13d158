/*
 * Builds the argument texts of a statistics update, and the hints that describe them, from marked
 * tables and columns or from three typed patterns. Marked names are quoted here, whereas typed
 * patterns go in as they stand and so must first pass TargetOf. ForPatterns and PatternTargetText
 * both switch on its result, which keeps statement and hint on the same target. The estimate
 * argument is a ready clause with its own leading blank, or empty, and is appended last.
 */
#include "views/diagnosis/UpdStatStatements.h"

#include "platform/basic/Basic.h"

namespace zemviews::UpdStatStatements {

namespace basic = platform::basic;

namespace {

constexpr QStringView Any = u"*";

// "..." with every inner double quote doubled and no control character.
bool IsQuotedName(QStringView text)
{
    // Three characters are the least: two quotes around one character, so an empty quoted name is
    // refused.
    if (text.size() < 3 || !text.startsWith(u'"') || !text.endsWith(u'"'))
        return false;
    const QStringView inner = text.mid(1, text.size() - 2);
    for (qsizetype i = 0; i < inner.size(); ++i) {
        if (inner[i].unicode() < 0x20)
            return false;
        // A quote inside needs a partner right behind it, and the pair is skipped together: a""b
        // passes, while a"b or a single quote at the end fails.
        if (inner[i] == u'"') {
            if (i + 1 >= inner.size() || inner[i + 1] != u'"')
                return false;
            ++i;
        }
    }
    return true;
}

bool IsName(QStringView text)
{
    return platform::basic::IsPlainWord(text) || IsQuotedName(text);
}

// Looks at the end of the text alone. B*C passes here and is turned away by IsName; a quoted name
// ends in its quote, so a star inside it is no wildcard.
bool IsExact(QStringView text)
{
    return text != Any && !text.endsWith(u'*');
}

QString PatternOf(const QString &text)
{
    const QString trimmed = basic::Trim(text);
    return trimmed.isEmpty() ? Any.toString() : trimmed;
}

// Trimming has to come before quoting, as blanks inside the quotes would belong to the name.
QString TablePath(const QString &schema, const QString &table)
{
    return Quoted(basic::Trim(schema)) + u'.' + Quoted(basic::Trim(table));
}

} // namespace

QString EstimateClause(bool useEstimate, const QString &percentText)
{
    if (!useEstimate)
        return QString();
    return QStringLiteral(" ESTIMATE SAMPLE ") + basic::Trim(percentText)
           + QStringLiteral(" PERCENT");
}

QString ClampPercent(const QString &text)
{
    if (!basic::IsNumeric(text))
        return text;
    // "0" gives "1" and "150" gives "100"; a value in range returns the text as typed, not a
    // reformatted number.
    const double value = basic::CDbl(text);
    if (value < 1)
        return QStringLiteral("1");
    if (value > 100)
        return QStringLiteral("100");
    return text;
}

QString Quoted(const QString &name)
{
    return basic::SqlQuotedIdentifier(name);
}

TableRequest ForTable(const QString &schema, const QString &table, bool withColumns,
                      const QString &estimate)
{
    const QString path = TablePath(schema, table);
    // An empty specCols means that no column request is wanted; otherwise both texts carry the
    // same estimate clause.
    TableRequest request{path + estimate, QString()};
    if (withColumns)
        request.specCols = QStringLiteral("COLUMN (*) FOR ") + path + estimate;
    return request;
}

QString ForColumns(const QString &schema, const QString &table, const QStringList &markedColumns,
                   int columnCount, const QString &estimate)
{
    const QString path = TablePath(schema, table);
    if (markedColumns.isEmpty())
        return QString();
    // Tested before the all-columns form, so a one-column table with its column marked names that
    // column. ColumnsTargetText keeps the same order of tests; changing one alone would make the
    // hint disagree with the statement.
    if (markedColumns.size() == 1)
        return QStringLiteral("COLUMN ") + path + u'.' + Quoted(markedColumns.first()) + estimate;
    // Compares counts, not names, so the marked columns must come from the same list that
    // columnCount was taken from.
    if (markedColumns.size() == columnCount)
        return QStringLiteral("COLUMN (*) FOR ") + path + estimate;
    QStringList quoted;
    for (const QString &column : markedColumns)
        quoted.append(Quoted(column));
    return QStringLiteral("COLUMN (") + quoted.join(u',') + QStringLiteral(") FOR ") + path
           + estimate;
}

QString ColumnsTargetText(const QString &schema, const QString &table,
                          const QStringList &markedColumns, int columnCount)
{
    const QString ofTable = QStringLiteral("table '") + basic::Trim(table)
                            + QStringLiteral("' from schema '") + basic::Trim(schema) + u'\'';
    if (markedColumns.isEmpty())
        return QString();
    if (markedColumns.size() == 1)
        return QStringLiteral("column '") + markedColumns.first() + QStringLiteral("' on ")
               + ofTable;
    if (markedColumns.size() == columnCount)
        return QStringLiteral("all columns of ") + ofTable;
    return QStringLiteral("the marked columns of ") + ofTable;
}

Patterns ReadPatterns(const QString &schema, const QString &table, const QString &column)
{
    return {PatternOf(schema), PatternOf(table), PatternOf(column)};
}

PatternTarget TargetOf(const Patterns &patterns)
{
    const QString &schema = patterns.schema;
    const QString &table = patterns.table;
    const QString &column = patterns.column;
    if (schema == Any && table == Any && column == Any)
        return patternAllTables;
    // A star as schema is valid just in the all-star case above; from here on the schema must be
    // one full name, so SYS* is invalid.
    if (!IsExact(schema) || !IsName(schema))
        return patternInvalid;
    if (table == Any)
        return column == Any ? patternSchema : patternInvalid;
    if (column == Any) {
        // CUST* is checked as CUST. What stands before the star must be a plain word, so a quoted
        // name followed by a star is refused.
        const bool prefix = table.endsWith(u'*') && platform::basic::IsPlainWord(QStringView(table).chopped(1));
        return prefix || IsName(table) ? patternTable : patternInvalid;
    }
    // A named column needs an exact table: CUST* with NAME is invalid, as is CUSTOMER with NA*.
    if (IsExact(table) && IsName(table) && IsExact(column) && IsName(column))
        return patternColumn;
    return patternInvalid;
}

QString ForPatterns(const Patterns &patterns, const QString &estimate)
{
    switch (TargetOf(patterns)) {
    case patternAllTables:
        return Any.toString() + estimate;
    case patternSchema:
        return patterns.schema + QStringLiteral(".*") + estimate;
    case patternTable:
        return patterns.schema + u'.' + patterns.table + estimate;
    case patternColumn:
        return QStringLiteral("COLUMN ") + patterns.schema + u'.' + patterns.table + u'.'
               + patterns.column + estimate;
    case patternInvalid:
        break;
    }
    return QString();
}

QString PatternTargetText(const Patterns &patterns)
{
    const QString schema = QStringLiteral("schema '") + patterns.schema + u'\'';
    const QString table = QStringLiteral("table '") + patterns.table + u'\'';
    switch (TargetOf(patterns)) {
    case patternAllTables:
        return QStringLiteral("all tables");
    case patternSchema:
        return QStringLiteral("all tables from ") + schema;
    case patternTable:
        return table + QStringLiteral(" from ") + schema;
    case patternColumn:
        return QStringLiteral("column '") + patterns.column + QStringLiteral("' of ") + table
               + QStringLiteral(" from ") + schema;
    case patternInvalid:
        break;
    }
    return QString();
}

} // namespace zemviews::UpdStatStatements
