/*
 * Drives the statistics view through its buttons, check boxes and rows, then compares the exact
 * requests that reach the simulated server with the info texts and command states left behind. The
 * fixture's helpers fill the pattern fields, run the update and repeat the search, and the tests
 * build on them. What Execute sends depends on state left by earlier steps: the rows listed, their
 * marks, the column panel and the estimate setting. The order of clicks within a test therefore
 * matters. An update also changes what the server later reports as wanting one.
 */
#include "views/diagnosis/ZEMDocUpdateStatistics.h"

#include "commands/CommandItem.h"
#include "commands/CommandItems.h"
#include "controls/panes/SplitterBox.h"
#include "platform/controls/ListView.h"
#include "platform/win/MsgBox.h"
#include "simulator/testing/SimulatorTest.h"
#include "views/diagnosis/CatalogViewTesting_p.h"
#include "views/diagnosis/DiagnosisTestHost.h"
#include "views/diagnosis/DrawText.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace zemviews {
namespace {

using namespace Qt::StringLiterals;
using platform::controls::ListItem;
using C = ZEMDocUpdateStatistics;

// GoogleTest builds a new fixture for each test, so the view starts with its default form: "*"
// patterns, the estimate on at 10 percent and an empty table list. Row numbers passed to Table and
// Column count from 1.
class StatisticsViewTest : public testing::CatalogViewTest<ZEMDocUpdateStatistics>
{
protected:
    StatisticsViewTest() : CatalogViewTest(true) {}
    // The info lines follow the new texts at once, so a test can check the announced action before
    // anything is executed.
    void Patterns(const QString &schema, const QString &table, const QString &column)
    {
        view.txtSchema()->setText(schema);
        view.txtTable()->setText(table);
        view.txtColumn()->setText(column);
    }
    // Executes and returns the statistics requests it sent.
    QStringList Execute()
    {
        // Drops what earlier steps sent, so the result holds only the requests of this click. An
        // empty result then means that this run sent no update.
        sent->Clear();
        host.Click(C::cmdExecute);
        return sent->Sent(u"sql_updatestat"_s);
    }
    QStringList Info() { return {view.drtInfo(0)->Caption(), view.drtInfo(1)->Caption()}; }
    ListItem &Table(int index) { return view.lvwUpdStat()->ListItems().Item(index); }
    ListItem &Column(int index) { return view.lvwColumns()->ListItems().Item(index); }
    int Tables() { return view.lvwUpdStat()->ListItems().Count(); }
    // Schema.table of the rows of a new search of the tables the server wants updated.
    QStringList Wanted()
    {
        // Unchecked means the tables the server wants updated, checked means all tables. The rows
        // found stay in the list, and a filled list makes the next Execute work on marks and no
        // longer on the pattern fields.
        view.chkTables()->setChecked(false);
        host.Click(C::cmdSearch);
        QStringList names;
        // The row's own text is the schema and sub item 1 the table, giving for example
        // "SYSDBA.CUSTOMER". The upper bound is included because rows start at 1.
        for (int i = 1; i <= Tables(); ++i)
            names << Table(i).Text() + u'.' + Table(i).SubItems(1);
        return names;
    }

    platform::win::ScriptedDialogs boxes; // error boxes the server's refusals would bring
};

TEST_F(StatisticsViewTest, ExecutesOnWhatThePatternsNameWithTheEstimateClause)
{
    EXPECT_EQ(Info(), (QStringList{u"Choose 'Execute' to update the statistics on all tables."_s,
                                   u"Indicate the search criteria and choose 'Search'."_s}));
    EXPECT_TRUE(host.ItemEnabled(C::cmdExecute));
    EXPECT_EQ(Execute(), QStringList{u"sql_updatestat * ESTIMATE SAMPLE 10 PERCENT"_s});
    EXPECT_EQ(Info(), (QStringList{u"Statistics update successfully finished."_s, QString()}));
    // After the update of all tables the server wants none. The empty result also keeps the list
    // empty, so the pattern fields still decide what the next Execute does.
    EXPECT_EQ(Wanted(), QStringList());

    host.Click(C::cmdClear);
    Patterns(u"SYSDBA"_s, u"CUSTOMER"_s, u"NAME"_s);
    EXPECT_EQ(Info()[0], u"Choose 'Execute' to update the statistics on column 'NAME' of table "
                         u"'CUSTOMER' from schema 'SYSDBA'."_s);
    // The box starts checked, so this click turns the estimate off: the field and its label are
    // disabled and the following requests end without the clause.
    view.chkEstimate()->click();
    EXPECT_FALSE(view.txtEstimate()->isEnabled());
    EXPECT_FALSE(view.lblEstimate()->isEnabled());
    EXPECT_EQ(Execute(), QStringList{u"sql_updatestat COLUMN SYSDBA.CUSTOMER.NAME"_s});

    // A "*" as column drops the COLUMN form and leaves a table request. The wildcard is passed on
    // as typed, so the server gets SYSDBA.ORD* in one request, not one per matching table.
    Patterns(u"SYSDBA"_s, u"ORD*"_s, u"*"_s);
    EXPECT_EQ(Execute(), QStringList{u"sql_updatestat SYSDBA.ORD*"_s});
    Patterns(u"SYSDBA"_s, u"*"_s, u"*"_s);
    EXPECT_EQ(Execute(), QStringList{u"sql_updatestat SYSDBA.*"_s});
    EXPECT_EQ(Info()[0], u"Statistics update successfully finished."_s);
    EXPECT_TRUE(boxes.Calls().empty()); // the server took every form

    // What is no valid combination sends nothing and ends as a success.
    Patterns(u"*"_s, u"CUSTOMER"_s, u"*"_s);
    // A named table needs a named schema: "*" with CUSTOMER is refused, while SYSDBA with "*" was
    // accepted above.
    EXPECT_EQ(Info(), (QStringList{u"No valid input for update statistics."_s, QString()}));
    EXPECT_EQ(Execute(), QStringList());
    EXPECT_EQ(Info()[0], u"Statistics update successfully finished."_s);
    // Pattern names go into the request without quotes, so the blank in this table name would make
    // its second word read as the start of an estimate clause.
    Patterns(u"SYSDBA"_s, u"X ESTIMATE"_s, u"*"_s);
    EXPECT_EQ(Info()[0], u"No valid input for update statistics."_s);
    EXPECT_EQ(Execute(), QStringList());
}

TEST_F(StatisticsViewTest, ThePercentFieldTakesDigitsAndIsKeptInItsRange)
{
    QLineEdit *percent = view.txtEstimate();
    percent->setFocus();
    // Empties the field, which starts as "10". Of the typed "1a5;0" only the digits arrive, giving
    // 150; the range is not applied while typing.
    QTest::keyClick(percent, Qt::Key_End);
    QTest::keyClick(percent, Qt::Key_Backspace);
    QTest::keyClick(percent, Qt::Key_Backspace);
    QTest::keyClicks(percent, u"1a5;0"_s);
    EXPECT_EQ(percent->text(), u"150"_s);
    view.txtSchema()->setFocus(); // leaving the field applies the range
    EXPECT_EQ(percent->text(), u"100"_s);
    // Set while the focus is elsewhere, so no leaving of the field can correct it. Execute has to
    // apply the range itself, and raises 0 to 1 in both the request and the field.
    percent->setText(u"0"_s);
    EXPECT_EQ(Execute(), QStringList{u"sql_updatestat * ESTIMATE SAMPLE 1 PERCENT"_s});
    EXPECT_EQ(percent->text(), u"1"_s);
}

TEST_F(StatisticsViewTest, TheWantedListUpdatesEachMarkedTable)
{
    EXPECT_EQ(Wanted(), QStringList{u"SYSDBA.CUSTOMER"_s});
    const auto &columns = view.lvwUpdStat()->ColumnHeaders();
    ASSERT_EQ(columns.Item(3).Text(), u"Rows"_s);
    EXPECT_EQ(columns.Item(3).Alignment(), platform::controls::lvwColumnRight);
    EXPECT_EQ(columns.Item(2).Alignment(), platform::controls::lvwColumnLeft);
    EXPECT_EQ(Info()[0], u"Mark the column(s) to be updated."_s);
    testing::ClickRow(view.lvwUpdStat(), 1);
    EXPECT_FALSE(host.ItemEnabled(C::cmdShowColumns)); // not on the wanted list
    Table(1).SetChecked(true);
    EXPECT_FALSE(view.chkColumns()->isEnabled());
    EXPECT_EQ(Info()[0], u"Choose 'Execute' to update the statistics on marked column(s)."_s);
    // Names taken from list rows are quoted, unlike those from the pattern fields.
    EXPECT_EQ(Execute(),
              QStringList{u"sql_updatestat \"SYSDBA\".\"CUSTOMER\" ESTIMATE SAMPLE 10 PERCENT"_s});
    EXPECT_EQ(Wanted(), QStringList());
}

TEST_F(StatisticsViewTest, MarkedTablesWithTheirColumnsGoInOrderAndAFailureStopsThem)
{
    view.chkTables()->setChecked(true);
    host.Click(C::cmdSearch);
    ASSERT_EQ(Tables(), 3);
    EXPECT_EQ(Info()[0], u"Mark the table(s) to be updated."_s);
    // The choice to include columns opens only once a table of the full list is marked; on the
    // wanted list it stays disabled even then.
    EXPECT_FALSE(view.chkColumns()->isEnabled());
    Table(1).SetChecked(true); // SYSDBA.CUSTOMER
    Table(2).SetChecked(true); // SYSDBA.ORDERS
    EXPECT_EQ(view.MarkedTables(), 2);
    ASSERT_TRUE(view.chkColumns()->isEnabled());
    view.chkColumns()->click();
    EXPECT_EQ(Info()[0],
              u"Choose 'Execute' to update the statistics on marked table(s) and columns."_s);

    // Each marked table gives two requests, first the table and then all its columns, before the
    // next row's turn. Two tables make four requests.
    EXPECT_EQ(Execute(),
              (QStringList{u"sql_updatestat \"SYSDBA\".\"CUSTOMER\" ESTIMATE SAMPLE 10 PERCENT"_s,
                           u"sql_updatestat COLUMN (*) FOR \"SYSDBA\".\"CUSTOMER\" ESTIMATE "
                           u"SAMPLE 10 PERCENT"_s,
                           u"sql_updatestat \"SYSDBA\".\"ORDERS\" ESTIMATE SAMPLE 10 PERCENT"_s,
                           u"sql_updatestat COLUMN (*) FOR \"SYSDBA\".\"ORDERS\" ESTIMATE "
                           u"SAMPLE 10 PERCENT"_s}));
    EXPECT_EQ(Info()[0], u"Statistics update successfully finished."_s);

    platform::win::ScriptedDialogs dialogs;
    ASSERT_TRUE(Sim().InjectFault(u"command=sql_updatestat error=\"-24988,ERR_SQL:busy\" "
                                  u"extra=\"-51,Table locked\""_s));
    // The refused first request ends the run, so one request goes out where the run above sent
    // four. The user sees a single error box, and the second info line begins with the main error
    // code, not with the extra one.
    EXPECT_EQ(Execute().size(), 1);
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_EQ(dialogs.Calls()[0].title, u"Error"_s);
    EXPECT_EQ(Info()[0], u"An error occurred while updating the statistics."_s);
    EXPECT_TRUE(Info()[1].startsWith(u"-24988 "_s)) << Info()[1].toStdString();
}

TEST_F(StatisticsViewTest, TheColumnPanelUpdatesMarkedColumnsOfOneTable)
{
    view.chkTables()->setChecked(true);
    host.Click(C::cmdSearch);
    EXPECT_FALSE(host.ItemEnabled(C::cmdShowColumns)); // no current table
    testing::ClickRow(view.lvwUpdStat(), 1);
    EXPECT_TRUE(host.ItemEnabled(C::cmdShowColumns));
    testing::ClickRow(view.lvwUpdStat(), 1, true); // a double click shows the columns
    ASSERT_TRUE(view.ColumnMode());
    // Asks for visibility relative to the view, which holds even if the view's own window is not
    // on screen.
    EXPECT_TRUE(view.lvwColumns()->isVisibleTo(&view));
    EXPECT_FALSE(Visible(C::cmdShowColumns));
    EXPECT_TRUE(Visible(C::cmdHideColumns));
    ASSERT_EQ(view.lvwColumns()->ListItems().Count(), 4);
    EXPECT_EQ(Column(3).SubItems(2), u"NAME"_s); // CITY, CNO, NAME, NOTE
    EXPECT_EQ(Info()[0], u"Mark the table and column(s) to be updated."_s);
    EXPECT_FALSE(host.ItemEnabled(C::cmdExecute));

    Table(1).SetChecked(true); // marks all its columns
    EXPECT_EQ(view.MarkedColumns(), 4);
    EXPECT_EQ(Info()[0], u"Choose 'Execute' to update the statistics on all columns of table "
                         u"'CUSTOMER' from schema 'SYSDBA'."_s);
    // With all four columns marked the request uses "(*)" and does not list the names.
    EXPECT_EQ(Execute(), QStringList{u"sql_updatestat COLUMN (*) FOR \"SYSDBA\".\"CUSTOMER\" "
                                     u"ESTIMATE SAMPLE 10 PERCENT"_s});
    // Takes out CNO and NOTE. The remaining two are named in list order within parentheses; once
    // CITY goes too, the single column left uses the form schema.table.column without parentheses.
    Column(2).SetChecked(false);
    Column(4).SetChecked(false);
    EXPECT_EQ(Execute(), QStringList{u"sql_updatestat COLUMN (\"CITY\",\"NAME\") FOR "
                                     u"\"SYSDBA\".\"CUSTOMER\" ESTIMATE SAMPLE 10 PERCENT"_s});
    Column(1).SetChecked(false);
    EXPECT_EQ(Info()[0], u"Choose 'Execute' to update the statistics on column 'NAME' on table "
                         u"'CUSTOMER' from schema 'SYSDBA'."_s);
    EXPECT_EQ(Execute(), QStringList{u"sql_updatestat COLUMN \"SYSDBA\".\"CUSTOMER\".\"NAME\" "
                                     u"ESTIMATE SAMPLE 10 PERCENT"_s});

    // The last column unmarked takes the table's mark but keeps it as the marked table.
    Column(3).SetChecked(false);
    EXPECT_FALSE(Table(1).Checked());
    EXPECT_EQ(view.MarkedTables(), 1);
    EXPECT_TRUE(host.ItemEnabled(C::cmdExecute));
    EXPECT_EQ(Execute(), QStringList());

    EXPECT_TRUE(boxes.Calls().empty()); // the server took every form

    // A search returns to table mode.
    host.Click(C::cmdSearch);
    EXPECT_FALSE(view.ColumnMode());
    EXPECT_TRUE(Visible(C::cmdShowColumns));
    EXPECT_FALSE(Visible(C::cmdHideColumns));
}

TEST_F(StatisticsViewTest, MarkedColumnsAlwaysGoWithTheirOwnTable)
{
    view.chkTables()->setChecked(true);
    host.Click(C::cmdSearch);
    testing::ClickRow(view.lvwUpdStat(), 1);
    host.Click(C::cmdShowColumns);
    Table(1).SetChecked(true); // SYSDBA.CUSTOMER and its columns
    // Looking at the columns of ORDERS and marking one of them moves the table mark there.
    testing::ClickRow(view.lvwUpdStat(), 2);
    ASSERT_EQ(view.lvwColumns()->ListItems().Count(), 3);
    // With the panel open, choosing another row loads that table's columns, and the four column
    // marks of CUSTOMER go with the old list.
    EXPECT_EQ(view.MarkedColumns(), 0);
    Column(2).SetChecked(true); // CNO, ODATE, ONO
    EXPECT_FALSE(Table(1).Checked());
    EXPECT_TRUE(Table(2).Checked());
    // The request takes its table from the moved mark. Had the mark stayed on CUSTOMER, ODATE
    // would be asked for in a table that does not have it.
    EXPECT_EQ(Execute(), QStringList{u"sql_updatestat COLUMN \"SYSDBA\".\"ORDERS\".\"ODATE\" "
                                     u"ESTIMATE SAMPLE 10 PERCENT"_s});
    EXPECT_EQ(Info()[0], u"Statistics update successfully finished."_s);

    host.Click(C::cmdHideColumns);
    EXPECT_FALSE(view.ColumnMode());
    EXPECT_TRUE(Table(2).Checked()); // marks stay
}

TEST_F(StatisticsViewTest, ResetForgetsTheLoadedColumnsAndClearRestoresTheForm)
{
    view.chkTables()->setChecked(true);
    host.Click(C::cmdSearch);
    testing::ClickRow(view.lvwUpdStat(), 1);
    host.Click(C::cmdShowColumns);
    ASSERT_EQ(view.lvwColumns()->ListItems().Count(), 4);
    host.Leave(view);
    EXPECT_FALSE(view.ColumnMode());
    EXPECT_EQ(view.lvwColumns()->ListItems().Count(), 0);
    EXPECT_TRUE(view.chkTables()->isChecked()); // the form stays

    host.Bind(view);
    host.Click(C::cmdSearch);
    testing::ClickRow(view.lvwUpdStat(), 1);
    host.Click(C::cmdShowColumns);
    // Choosing the same table as before is what counts here: if the view still remembered it as
    // loaded after the reset, it could skip the read and leave the emptied list as it is.
    EXPECT_EQ(view.lvwColumns()->ListItems().Count(), 4); // listed again

    view.txtEstimate()->setText(u"50"_s);
    view.chkEstimate()->setChecked(false);
    // Clear goes further than leaving the view: it also empties the table list and puts the form
    // back, here from 50 percent and estimate off to 10 and on. With no marked table left, the
    // choice to include columns is disabled again.
    host.Click(C::cmdClear);
    EXPECT_FALSE(view.ColumnMode());
    EXPECT_EQ(Tables(), 0);
    EXPECT_EQ(view.txtSchema()->text(), u"*"_s);
    EXPECT_TRUE(view.chkEstimate()->isChecked());
    EXPECT_TRUE(view.txtEstimate()->isEnabled());
    EXPECT_EQ(view.txtEstimate()->text(), u"10"_s);
    EXPECT_FALSE(view.chkTables()->isChecked());
    EXPECT_FALSE(view.chkColumns()->isEnabled());
}

} // namespace
} // namespace zemviews
