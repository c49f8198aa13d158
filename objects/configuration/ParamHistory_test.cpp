/*
 * Runs ParamHistory against a scripted instance whose replies are tables in fixed columns. The
 * first test reads two parts with different headers and follows the dropped lines, the word
 * mappings and the running row count; the second covers a part without any rows and a request that
 * the server refuses.
 */
#include "objects/configuration/ParamHistory.h"

#include "objects/configuration/ConfigurationTesting_p.h"

#include <gtest/gtest.h>

namespace zemobjects {
namespace {

using namespace Qt::StringLiterals;
using testing::Commands;
using testing::FakeInstance;

struct Row
{
    QDateTime date;
    QString name;
    QString oldValue;
    QString newValue;
    // Action and group start with values the replies do not lead to, so a field that GetRow left
    // untouched can be told from one it wrote.
    ZEMParamHistoryParamActionConstants action = zemParamHistoryParamActionDelete;
    ZEMParameterGroupsConstants group = zemPGGeneral;
    QVariant comment;
};

// Both conditions are needed: GetRow also returns false when only unusable lines are left before
// the end.
std::vector<Row> ReadPart(ParamHistory &history)
{
    std::vector<Row> rows;
    while (!history.EndOfRows()) {
        Row row;
        if (!history.GetRow(row.date, row.name, row.oldValue, row.newValue, row.action, row.group,
                            row.comment))
            break;
        rows.push_back(row);
    }
    return rows;
}

// The words start at positions 1, 11, 21, 35, 45, 55, 63 and 73, and the rows below are laid out
// to match.
const std::u16string Header8
    = u"DATE      TIME      NAME          NEWVALUE  OLDVALUE  ACTION  GROUP     COMMENT  \n";
const std::u16string Header7
    = u"DATE      TIME      NAME          NEWVALUE  OLDVALUE  ACTION  GROUP     \n";

TEST(ParamHistoryTest, RowsAreCutAtTheColumnsOfEachPartsHeader)
{
    FakeInstance instance(
        u"7.6.00.12",
        {{u"param_gethistorynext",
          u"OK\n" + Header7
              + u"20240117  00090000  MAXCPU        3         2         X       support   \n"
                u"2024011a  00090000  MAXCPU        9         3         C       GENERAL   \n"},
         {u"param_gethistory",
          u"OK\n" + Header8
              + u"20240115  00134502  MAXUSERTASKS  100       50        C       GENERAL   tuning "
                u"for the batch\n"
                u"\n"
                u"20240116  00000001  MAXCPU        2         1         A       NO\n"
                u"20240116  000000x1  MAXCPU        2         1         A       NO\n"}});
    const auto history = instance.database->ParamHistory();
    EXPECT_TRUE(history->EndOfRows());
    ASSERT_TRUE(history->OpenParamHistory()) << instance.Error();
    EXPECT_EQ(history->Rows(), 0);
    // Four lines follow the header; the blank one and the one with time 000000x1 drop out, which
    // leaves two.
    auto rows = ReadPart(*history);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].date, QDateTime(QDate(2024, 1, 15), QTime(13, 45, 2)));
    EXPECT_EQ(rows[0].name, u"MAXUSERTASKS"_s);
    EXPECT_EQ(rows[0].newValue, u"100"_s);
    EXPECT_EQ(rows[0].oldValue, u"50"_s);
    EXPECT_EQ(rows[0].action, zemParamHistoryParamActionChange);
    EXPECT_EQ(rows[0].group, zemPGGeneral);
    // The text is longer than the word COMMENT above it; the last column runs to the end of the
    // row.
    EXPECT_EQ(rows[0].comment.toString(), u"tuning for the batch"_s);
    EXPECT_EQ(rows[1].action, zemParamHistoryParamActionActive);
    EXPECT_EQ(rows[1].group, zemPGNone);
    EXPECT_EQ(history->Rows(), 2);

    // The date 2024011a is not numeric, so one of the two rows remains, and Rows goes from 2 to 3.
    ASSERT_TRUE(history->ReadMore());
    rows = ReadPart(*history);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].action, zemParamHistoryParamActionDelete); // "X" leaves it as passed
    EXPECT_EQ(rows[0].group, zemPGNone);                         // "support"
    // With 7 columns the comment is empty, although the part before had placed an eighth.
    EXPECT_EQ(rows[0].comment.toString(), QString());
    EXPECT_TRUE(history->EndOfRows());
    EXPECT_EQ(history->Rows(), 3);
    EXPECT_EQ(instance.Sent(), (Commands{u"param_gethistory", u"param_gethistorynext"}));
}

TEST(ParamHistoryTest, AnEmptyPartEndsTheRowsAndAFailureFillsLastError)
{
    FakeInstance instance(u"7.6.00.12",
                          {{u"param_gethistorynext", u"ERR\n-24996,ERR_PARAM:no more\n"},
                           {u"param_gethistory", u"OK\n"}});
    const auto history = instance.database->ParamHistory();
    ASSERT_TRUE(history->OpenParamHistory());
    // A reply without a header line is still a successful read; it just holds no rows.
    EXPECT_TRUE(history->EndOfRows());
    EXPECT_TRUE(ReadPart(*history).empty());
    EXPECT_FALSE(history->ReadMore());
    EXPECT_EQ(instance.database->LastError()->Number(), -24996);
}

} // namespace
} // namespace zemobjects
