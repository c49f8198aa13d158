/*
 * Runs SQLTable against a scripted CatalogFake: apart from the statement test, which needs no
 * session, the tests give the fake canned replies, take the table from its SQL holder and compare
 * rows, columns, errors or the exact commands sent. The version given to the fake selects the
 * path: from 7.5 the columns come with the db_executenice reply, below that from a separate
 * sql_info. Queued replies are used up in order, so the order of the Queue calls is the order of
 * the chunks.
 */
#include "objects/catalog/CatalogTesting_p.h"
#include "objects/catalog/SQL.h"
#include "objects/catalog/SQLTable.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace zemobjects {
namespace {

using namespace Qt::StringLiterals;
using testing::CatalogFake;
using testing::Commands;
using testing::NoRow;

// The rows that the reader hands out, each as its fields joined with "|", at most the
// column count of fields per row as the pages read them.
QStringList ReadRows(SQLTable &table)
{
    QStringList rows;
    // GetRow turns false at the end of the rows read so far, not of the whole result, so callers
    // go on with ReadMore until EndOfData.
    while (table.GetRow()) {
        QStringList fields;
        QString field;
        // The count is tested before GetField is called, so with two columns a row of four fields
        // has only its first two read.
        for (qint32 i = 0; i < table.ColumnCount() && table.GetField(field); ++i)
            fields.append(field);
        rows.append(fields.join(u'|'));
    }
    return rows;
}

TEST(SQLTableTest, TheStatementQuotesOwnerAndNameAndKeepsTheCondition)
{
    SQLTable table;
    table.SetName(u"TABLES"_s);
    EXPECT_EQ(table.SelectStatement(), uR"(SELECT * FROM "TABLES")"_s);
    table.SetOwner(u"SYSDD"_s);
    table.SetWhere(u"WHERE X > 1"_s);
    EXPECT_EQ(table.SelectStatement(), uR"(SELECT * FROM "SYSDD"."TABLES" WHERE X > 1)"_s);
    table.SetOwner(u"A\"B"_s);
    table.SetName(u"T; DROP TABLE X"_s);
    table.SetWhere({});
    // A quote inside the owner is doubled, A"B becoming "A""B", and the semicolon stays inside the
    // quoted name instead of ending the statement.
    EXPECT_EQ(table.SelectStatement(), uR"(SELECT * FROM "A""B"."T; DROP TABLE X")"_s);
}

TEST(SQLTableTest, From75TheFirstRowKeepsItsValuesAsFieldsAndFurtherChunksFollow)
{
    CatalogFake fake(u"7.6.00.12");
    // The first reply holds one row as NAME=value lines, later ones a row per line with fields
    // split at semicolons. The semicolon in "Miller; Smith" must therefore not split the first
    // row.
    fake.Queue(u"OK\nCONTINUE\nCNO = 1\nNAME=Miller; Smith\nNOTE=(null)\n");
    fake.Queue(u"OK\nCONTINUE\n2;'O''Neil';'x'\n3;'C';(null)\n");
    fake.Queue(u"OK\nEND\n4;'D';'y'\n");
    const auto table = fake.database->SQL()->SQLTable();
    ASSERT_TRUE(table->OpenTable(u"SYSDBA"_s, u"CUSTOMER"_s));
    EXPECT_FALSE(table->NoResult());
    ASSERT_EQ(table->ColumnCount(), 3);
    EXPECT_EQ(table->ColumnName(0), u"CNO"_s);
    EXPECT_EQ(table->ColumnName(2), u"NOTE"_s);
    EXPECT_EQ(table->ColumnType(1), cotCharacter);
    // An index past the last column gives an empty name, not a failure.
    EXPECT_EQ(table->ColumnName(3), QString());
    // The first read yields the row of the execute reply and both rows of the next chunk. Outer
    // quotes go, while the doubled quote in O''Neil stays as sent.
    EXPECT_EQ(ReadRows(*table),
              (QStringList{u"1|Miller; Smith|(null)"_s, u"2|O''Neil|x"_s, u"3|C|(null)"_s}));
    EXPECT_FALSE(table->EndOfData());
    ASSERT_TRUE(table->ReadMore());
    EXPECT_EQ(ReadRows(*table), QStringList{u"4|D|y"_s});
    EXPECT_TRUE(table->EndOfData());
    EXPECT_EQ(table->Rows(), 4);
    ASSERT_TRUE(table->CloseTable());
    EXPECT_EQ(table->ColumnCount(), 0);
    // The execute reply brings the first row, so three replies need just two fetches; CloseTable
    // adds the release.
    EXPECT_EQ(fake.Sent(),
              (Commands{u"db_connect", uR"(db_executenice SELECT * FROM "SYSDBA"."CUSTOMER")",
                        u"db_fetch", u"db_fetch", u"db_release"}));
}

TEST(SQLTableTest, Below75TheColumnsComeFromTheDescriptionAndSurviveAnEmptyResult)
{
    // The empty item after 'NAME' ends the column list, so 'IGNORED' is not counted and two
    // columns remain.
    CatalogFake fake(u"7.4.03.35",
                     {{u"sql_info", u"OK\n'CNO';'NAME';;'IGNORED'\n"}, {u"sql_execute", NoRow}});
    const auto table = fake.database->SQL()->SQLTable();
    table->SetOwner(u"SYSDBA"_s);
    table->SetName(u"CUSTOMER"_s);
    table->SetWhere(u"WHERE 1 = 0"_s);
    ASSERT_TRUE(table->OpenTable()); // the stored values
    EXPECT_TRUE(table->NoResult());
    EXPECT_EQ(table->ColumnCount(), 2);
    EXPECT_TRUE(table->EndOfRows());
    EXPECT_TRUE(table->EndOfData());
    const QString statement = uR"(SELECT * FROM "SYSDBA"."CUSTOMER" WHERE 1 = 0)"_s;
    // The description and the execution get the same text, condition included.
    EXPECT_EQ(fake.Sent(), (Commands{u"sql_connect", u"sql_info " + statement.toStdU16String(),
                                     u"sql_execute " + statement.toStdU16String()}));
}

TEST(SQLTableTest, Below75RowsArriveInChunksUntilTheEnd)
{
    CatalogFake fake(u"7.4.03.35", {{u"sql_info", u"OK\n'A';'B'\n"}});
    fake.Queue(u"OK\nCONTINUE\n1;'a'\n2;'b'\n");
    fake.Queue(u"OK\nEND\n3;'c'\n");
    const auto table = fake.database->SQL()->SQLTable();
    ASSERT_TRUE(table->OpenTable(u"S"_s, u"T"_s));
    QStringList rows = ReadRows(*table);
    while (!table->EndOfData()) {
        ASSERT_TRUE(table->ReadMore());
        rows += ReadRows(*table);
    }
    EXPECT_EQ(rows, (QStringList{u"1|a"_s, u"2|b"_s, u"3|c"_s}));
    // Rows counts across chunks: 2 from the first and 1 from the second.
    EXPECT_EQ(table->Rows(), 3);
    EXPECT_EQ(fake.Sent().back(), u"sql_fetch");
}

TEST(SQLTableTest, AnEmptyResultFrom75HasNoColumns)
{
    // Here the columns would come with the first row, so an empty result opens successfully but
    // leaves no columns.
    CatalogFake fake(u"7.5.00.30", {{u"db_executenice", NoRow}});
    const auto table = fake.database->SQL()->SQLTable();
    ASSERT_TRUE(table->OpenTable(u"S"_s, u"T"_s));
    EXPECT_TRUE(table->NoResult());
    EXPECT_EQ(table->ColumnCount(), 0);
    EXPECT_FALSE(table->GetRow());
}

TEST(SQLTableTest, RefusalsFailWithTheServersError)
{
    CatalogFake fake(u"7.6.00.12",
                     {{u"db_executenice", u"ERR\n-24988,ERR_SQL:sql\n-4004,Unknown table name\n"}});
    const auto table = fake.database->SQL()->SQLTable();
    EXPECT_FALSE(table->OpenTable(u"S"_s, u"NOPE"_s));
    // Of the two error lines the second supplies the SQL number: -4004, not the general -24988.
    EXPECT_EQ(fake.database->LastError()->SQLNumber(), -4004);
    EXPECT_TRUE(fake.database->ConnectedDB()); // connected in this call, stays connected
}

TEST(SQLTableTest, MalformedRowsGiveWhatTheLinesHold)
{
    const QString huge(12000, u'x'); // near the packet size
    CatalogFake fake(u"7.4.03.35", {{u"sql_info", u"OK\n'A';'B'\n"}});
    // The NUL is added as a single character because a literal converted from a pointer would end
    // at it.
    fake.Queue(u"OK\nEND\n1;'a';'extra';'more'\n'cut"_s.toStdU16String() + u'\0'
               + u"hidden';'z'\n\n" + huge.toStdU16String() + u"\n'open\n");
    const auto table = fake.database->SQL()->SQLTable();
    ASSERT_TRUE(table->OpenTable(u"S"_s, u"T"_s));
    const QStringList rows = ReadRows(*table);
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(rows[0], u"1|a"_s);  // longer than the header: the rest is not read
    EXPECT_EQ(rows[1], u"cut"_s);  // cut at the NUL
    EXPECT_EQ(rows[2], QString()); // an empty line is a row without fields
    EXPECT_EQ(rows[3], huge);
    EXPECT_EQ(rows[4], u"open"_s);
}

TEST(SQLTableTest, CleanUpOfTheHolderEndsTheReader)
{
    CatalogFake fake;
    const auto sql = fake.database->SQL();
    const auto table = sql->SQLTable();
    EXPECT_EQ(table->Database(), fake.database.get());
    // Cleaning up the holder also clears the parent of the table it handed out, so later calls
    // fail before a command is sent.
    sql->CleanUp();
    EXPECT_EQ(table->Parent(), nullptr);
    EXPECT_FALSE(table->OpenTable(u"S"_s, u"T"_s));
    EXPECT_FALSE(table->CloseTable());
    EXPECT_TRUE(fake.Sent().empty());
}

} // namespace
} // namespace zemobjects
