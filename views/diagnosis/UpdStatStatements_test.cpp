/*
 * Compares the built statements and hints with literal expected texts, needing neither server nor
 * widgets. The larger tests loop over case tables and feed each row to both the statement and the
 * hint function, so a change to one form that forgets the other shows up. SCOPED_TRACE adds the
 * row's input to a failure message, since the loop's line number would not tell the rows apart.
 */
#include "views/diagnosis/UpdStatStatements.h"

#include <gtest/gtest.h>

namespace zemviews::UpdStatStatements {
namespace {

using namespace Qt::StringLiterals;

// The leading blank is part of the clause; the builders append it without adding one.
const QString Estimate = u" ESTIMATE SAMPLE 10 PERCENT"_s;

TEST(UpdStatStatementsTest, EstimateClauseAndPercentRule)
{
    EXPECT_EQ(EstimateClause(true, u" 10 "_s), Estimate);
    EXPECT_EQ(EstimateClause(false, u"10"_s), QString());
    // Not numeric: sent as it stands, the server decides.
    EXPECT_EQ(EstimateClause(true, QString()), u" ESTIMATE SAMPLE  PERCENT"_s);

    // Covers both sides of each limit: 0 and 150 are pulled in, 1 and 100 stay, and the empty and
    // non-numeric texts pass through unchanged.
    const std::pair<QString, QString> cases[] = {
        {u"0"_s, u"1"_s},   {u"150"_s, u"100"_s},   {u"100"_s, u"100"_s}, {u"1"_s, u"1"_s},
        {u"55"_s, u"55"_s}, {QString(), QString()}, {u"ab"_s, u"ab"_s},
    };
    for (const auto &[text, expected] : cases) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(ClampPercent(text), expected);
    }
}

TEST(UpdStatStatementsTest, MarkedTableGivesTableAndOptionalColumnRequest)
{
    // The blanks around both names must be gone before quoting, or they would show up inside the
    // quotes.
    const TableRequest plain = ForTable(u" SYSDBA "_s, u"CUSTOMER "_s, false, Estimate);
    EXPECT_EQ(plain.spec, uR"("SYSDBA"."CUSTOMER" ESTIMATE SAMPLE 10 PERCENT)"_s);
    EXPECT_EQ(plain.specCols, QString());

    // With an empty estimate the texts must end right after the table name, with no trailing
    // blank.
    const TableRequest columns = ForTable(u"SYSDBA"_s, u"CUSTOMER"_s, true, QString());
    EXPECT_EQ(columns.spec, uR"("SYSDBA"."CUSTOMER")"_s);
    EXPECT_EQ(columns.specCols, uR"(COLUMN (*) FOR "SYSDBA"."CUSTOMER")"_s);

    // A name from the server with a double quote cannot end the quoted name.
    EXPECT_EQ(ForTable(u"A"_s, uR"(x" ; DROP)"_s, false, QString()).spec, uR"("A"."x"" ; DROP")"_s);
}

TEST(UpdStatStatementsTest, MarkedColumnsGiveOneStatementOfTheRightForm)
{
    struct Case
    {
        QStringList marked;
        // Passed as columnCount: three marked of 3 rows give the (*) form, two of 3 give the list
        // in marked order.
        int rows;
        QString statement;
        QString target;
    };
    const Case cases[] = {
        {{}, 3, QString(), QString()},
        {{u"NAME"_s},
         3,
         uR"(COLUMN "SYSDBA"."CUSTOMER"."NAME")"_s,
         u"column 'NAME' on table 'CUSTOMER' from schema 'SYSDBA'"_s},
        // A one-column table with its column marked keeps the single-column form.
        {{u"CNO"_s},
         1,
         uR"(COLUMN "SYSDBA"."CUSTOMER"."CNO")"_s,
         u"column 'CNO' on table 'CUSTOMER' from schema 'SYSDBA'"_s},
        {{u"CNO"_s, u"NAME"_s, u"CITY"_s},
         3,
         uR"(COLUMN (*) FOR "SYSDBA"."CUSTOMER")"_s,
         u"all columns of table 'CUSTOMER' from schema 'SYSDBA'"_s},
        {{u"CNO"_s, u"CITY"_s},
         3,
         uR"(COLUMN ("CNO","CITY") FOR "SYSDBA"."CUSTOMER")"_s,
         u"the marked columns of table 'CUSTOMER' from schema 'SYSDBA'"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.marked.join(u',').toStdString());
        // Blanks around schema and table check that both functions trim them before use.
        EXPECT_EQ(ForColumns(u"SYSDBA "_s, u"CUSTOMER"_s, c.marked, c.rows, QString()),
                  c.statement);
        EXPECT_EQ(ColumnsTargetText(u"SYSDBA "_s, u" CUSTOMER"_s, c.marked, c.rows), c.target);
    }
    // One column of two, with an estimate: the clause follows the column name.
    EXPECT_EQ(ForColumns(u"S"_s, u"T"_s, {u"C"_s}, 2, Estimate),
              uR"(COLUMN "S"."T"."C" ESTIMATE SAMPLE 10 PERCENT)"_s);
}

TEST(UpdStatStatementsTest, PatternsWithoutAListGiveTheStatementOrNothing)
{
    struct Case
    {
        QString schema, table, column;
        QString statement; // without the estimate clause
        QString target;
    };
    // A blank schema and a null table both read as a star. In the quoted case the doubled quote
    // stays doubled in statement and hint alike, because typed names are never unquoted or quoted
    // again.
    const Case cases[] = {
        {u"*"_s, u"*"_s, u"*"_s, u"*"_s, u"all tables"_s},
        {u" "_s, QString(), u"*"_s, u"*"_s, u"all tables"_s},
        {u"SYSDBA"_s, u"*"_s, u"*"_s, u"SYSDBA.*"_s, u"all tables from schema 'SYSDBA'"_s},
        {u"SYSDBA"_s, u"CUSTOMER"_s, u"*"_s, u"SYSDBA.CUSTOMER"_s,
         u"table 'CUSTOMER' from schema 'SYSDBA'"_s},
        {u"SYSDBA"_s, u"CUST*"_s, u"*"_s, u"SYSDBA.CUST*"_s,
         u"table 'CUST*' from schema 'SYSDBA'"_s},
        {u"SYSDBA"_s, u"CUSTOMER"_s, u"NAME"_s, u"COLUMN SYSDBA.CUSTOMER.NAME"_s,
         u"column 'NAME' of table 'CUSTOMER' from schema 'SYSDBA'"_s},
        {uR"("My Schema")"_s, uR"("a""b")"_s, u"*"_s, uR"("My Schema"."a""b")"_s,
         uR"(table '"a""b"' from schema '"My Schema"')"_s},
        // Invalid combinations send nothing.
        {u"*"_s, u"CUSTOMER"_s, u"*"_s, QString(), QString()},
        {u"SYS*"_s, u"*"_s, u"*"_s, QString(), QString()},
        {u"SYSDBA"_s, u"CUST*"_s, u"NAME"_s, QString(), QString()},
        {u"SYSDBA"_s, u"*"_s, u"NAME"_s, QString(), QString()},
        {u"SYSDBA"_s, u"CUSTOMER"_s, u"NA*"_s, QString(), QString()},
        // Text that is no name cannot reach the statement unquoted.
        {u"SYSDBA"_s, u"X ESTIMATE"_s, u"*"_s, QString(), QString()},
        {u"SYSDBA;"_s, u"*"_s, u"*"_s, QString(), QString()},
        {uR"("open)"_s, u"*"_s, u"*"_s, QString(), QString()},
        {uR"("a"b")"_s, u"*"_s, u"*"_s, QString(), QString()},
        {u"A"_s, u"B*C"_s, u"*"_s, QString(), QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString(c.schema + u'|' + c.table + u'|' + c.column).toStdString());
        // ReadPatterns must run first: TargetOf compares with a bare star and does not trim or
        // fill in empty fields itself.
        const Patterns patterns = ReadPatterns(c.schema, c.table, c.column);
        EXPECT_EQ(ForPatterns(patterns, QString()), c.statement);
        EXPECT_EQ(PatternTargetText(patterns), c.target);
        // Ties the two results together: the statement is empty exactly when the target is
        // invalid, so an empty text can serve as the sign to send nothing.
        EXPECT_EQ(TargetOf(patterns) == patternInvalid, c.statement.isEmpty());
    }
    // The loop passes no estimate, so this checks that the clause also reaches a pattern
    // statement.
    EXPECT_EQ(ForPatterns(ReadPatterns(u"*"_s, u"*"_s, u"*"_s), Estimate),
              u"* ESTIMATE SAMPLE 10 PERCENT"_s);
}

} // namespace
} // namespace zemviews::UpdStatStatements
