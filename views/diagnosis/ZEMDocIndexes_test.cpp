/*
 * Drives the index view against a simulated database server: a test fills the fields, clicks
 * commands through the host, answers scripted message boxes and then compares rows, info lines and
 * command states. After an action, a fresh search checks what the server holds, apart from what
 * the view wrote into its own cells. Error cases inject a faulty reply into the simulator before
 * the click. The fixture's release and mode members decide which server and which layout a test
 * gets.
 */
#include "views/diagnosis/ZEMDocIndexes.h"

#include "commands/CommandItem.h"
#include "commands/CommandItems.h"
#include "platform/com/PropertyBag.h"
#include "platform/controls/ListView.h"
#include "platform/win/MsgBox.h"
#include "simulator/testing/SimulatorTest.h"
#include "views/diagnosis/CatalogViewTesting_p.h"
#include "views/diagnosis/DiagnosisTestHost.h"
#include "views/diagnosis/DrawText.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace zemviews {
namespace {

using namespace Qt::StringLiterals;
using platform::controls::ListItem;
using C = ZEMDocIndexes;

// Supplies the server profile and mode, with helpers that turn the list and info lines into
// strings for comparison.
class IndexViewTest : public testing::CatalogViewTest<ZEMDocIndexes>
{
protected:
    QString Profile() const override
    {
        return uR"(<zemsim>
  <server name="localhost" release="%1">
    <instance name="DEMO" state="ONLINE"><operator name="dbm" password="dbm"/></instance>
  </server>
</zemsim>)"_s.arg(m_release);
    }
    // Setting the mode this early lets the tests check the mode's layout without calling Refresh
    // themselves.
    void BeforePlace() override { view.SetMode(m_mode); }
    // Searches through the command, as a user would. The filter boxes are not touched, so they
    // keep what the test set before.
    void Search(const QString &schema, const QString &table, const QString &index)
    {
        view.txtSchema()->setText(schema);
        view.txtTable()->setText(table);
        view.txtIndex()->setText(index);
        host.Click(C::cmdSearch);
    }
    int RowCount() { return view.lvwIndexes()->ListItems().Count(); }
    // Rows count from one, as in the loops below.
    ListItem &Row(int index) { return view.lvwIndexes()->ListItems().Item(index); }
    // Index name, the disabled and bad cells, and "*" for a mark.
    QStringList Rows()
    {
        QStringList rows;
        for (int i = 1; i <= RowCount(); ++i)
            rows << Row(i).SubItems(2) + u':' + Row(i).SubItems(7) + u':' + Row(i).SubItems(8)
                        + (Row(i).Checked() ? u"*"_s : QString());
        return rows;
    }
    QStringList Info() { return {view.drtInfo(0)->Caption(), view.drtInfo(1)->Caption()}; }
    // Asks the server again and joins the index names, giving for example
    // "ORDERS_CUSTOMER,ORDERS_DATE". It replaces the rows, the patterns and the disabled and bad
    // boxes, so marks and filters from before the call are gone. With both arguments true, the bad
    // box is set last and unchecks the disabled one.
    QString ServerIndexes(bool disabled = false, bool bad = false)
    {
        view.chkDisabled()->setChecked(disabled);
        view.chkBad()->setChecked(bad);
        Search(u"*"_s, u"*"_s, u"*"_s);
        QStringList names;
        for (int i = 1; i <= RowCount(); ++i)
            names << Row(i).SubItems(2);
        return names.join(u',');
    }

    QString m_release = u"7.6.00.12"_s;
    // A derived fixture changes this and the release in its constructor.
    qint32 m_mode = zemIndexesModeNormal;
};

TEST_F(IndexViewTest, SearchesWithAPatternAndDropsTheMarkedIndex)
{
    EXPECT_EQ(view.Caption(), u"Tuning - Indexes"_s);
    EXPECT_EQ(view.lblSchema()->text(), u"&Schema Name"_s);
    EXPECT_EQ(Info(), (QStringList{u"Choose 'Execute' to start the action."_s,
                                   u"Indicate the search criteria and choose 'Search'."_s}));
    EXPECT_TRUE(host.ItemEnabled(C::cmdRecreate)); // the bare recreate on an empty list
    EXPECT_FALSE(host.ItemEnabled(C::cmdDrop));

    // The blanks around the name check that the view trims the pattern; untrimmed, it would not
    // name the schema.
    Search(u" SYSDBA "_s, u"*"_s, u"CUSTOMER*"_s);
    EXPECT_EQ(Rows(), (QStringList{u"CUSTOMER_CITY:NO:NO"_s, u"CUSTOMER_NAME:NO:NO"_s}));
    // The search replaces the three design columns by the nine of the server's reply.
    EXPECT_EQ(view.lvwIndexes()->ColumnHeaders().Count(), 9);
    EXPECT_EQ(view.lvwIndexes()->ColumnHeaders().Item(3).Text(), u"Index Name"_s);
    const auto &columns = view.lvwIndexes()->ColumnHeaders();
    ASSERT_EQ(columns.Item(6).Text(), u"Used"_s);
    EXPECT_EQ(columns.Item(6).Alignment(), platform::controls::lvwColumnRight); // a count
    EXPECT_EQ(columns.Item(3).Alignment(), platform::controls::lvwColumnLeft);
    EXPECT_EQ(Info(), (QStringList{u"Mark the index(es) to be recreated, enabled, disabled or "
                                   u"dropped."_s,
                                   u"Choose the Action."_s}));
    // Rows without a mark switch off the command that was enabled on the empty list.
    EXPECT_FALSE(host.ItemEnabled(C::cmdRecreate));
    EXPECT_TRUE(host.ItemEnabled(C::cmdMarkAll));
    for (qint32 key : {C::cmdSep1, C::cmdSep3, C::cmdSep6, C::cmdSep9, C::cmdSep11})
        EXPECT_TRUE(host.ItemEnabled(key)) << key; // separators stay as created

    // Cleared so that the comparison sees just what the single mark causes.
    host.events.clear();
    Row(1).SetChecked(true);
    EXPECT_EQ(host.events, QStringList{u"ActionComplete(False)"_s});
    EXPECT_EQ(view.MarkedCount(), 1);
    // One of two rows is marked, so marking all and marking none are both possible.
    for (qint32 key :
         {C::cmdRecreate, C::cmdMarkAll, C::cmdMarkNone, C::cmdEnable, C::cmdDisable, C::cmdDrop})
        EXPECT_TRUE(host.ItemEnabled(key)) << key;

    platform::win::ScriptedDialogs dialogs;
    dialogs.Answer(platform::win::vbNo);
    host.Click(C::cmdDrop);
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_EQ(dialogs.Calls()[0].prompt, u"Are you sure you want to drop the marked index?"_s);
    EXPECT_EQ(dialogs.Calls()[0].title, u"Confirm Drop Index"_s);
    EXPECT_EQ(dialogs.Calls()[0].buttons, platform::win::vbQuestion | platform::win::vbYesNo);
    // No drops nothing and still reports success.
    EXPECT_EQ(Info()[0], u"Dropping of index(es) successfully finished."_s);
    // The mark survives the refusal, so the second drop below works on the same row.
    EXPECT_EQ(Rows()[0], u"CUSTOMER_CITY:NO:NO*"_s);

    dialogs.Answer(platform::win::vbYes);
    host.Click(C::cmdDrop);
    // The dropped index is still listed, without its mark; the search two lines down shows that
    // the server no longer has it.
    EXPECT_EQ(Rows(), (QStringList{u"CUSTOMER_CITY:NO:NO"_s, u"CUSTOMER_NAME:NO:NO"_s}));
    EXPECT_EQ(Info(), (QStringList{u"Dropping of index(es) successfully finished."_s, QString()}));
    EXPECT_FALSE(ServerIndexes().contains(u"CUSTOMER_CITY"_s));
}

// A server that keeps answering CONTINUE: the list stops after what a list shows of one read,
// in seconds, with the library's error.
TEST_F(IndexViewTest, ASearchOfAServerThatNeverEndsStopsWithTheLibraryError)
{
    const QStringList titles{u"Schema Name"_s, u"Table Name"_s, u"Index Name"_s, u"Column Name"_s,
                             u"Type"_s, u"Used"_s, u"Created"_s, u"Disabled"_s, u"Bad"_s};
    const QStringList values{u"SYSDBA"_s, u"T"_s, u"T_IDX"_s, u"C"_s, u"UNIQUE"_s, u"1"_s,
                             u"2024-01-02"_s, u"NO"_s, u"NO"_s};
    QStringList row;
    // Pads each value to the width of its title, so "C" under "Column Name" becomes 11 characters.
    // Values longer than the title stay whole.
    for (qsizetype column = 0; column < titles.size(); ++column)
        row << values[column].leftJustified(titles[column].size());
    const QString header = titles.join(u" | "_s);
    // One reply part: two status lines, the header, a line of dashes and a single row. The doubled
    // backslashes keep the line ends escaped inside the fault description.
    const QString part = u"OK\\nCONTINUE\\n"_s + header + u"\\n"_s + QString(header.size(), u'-')
                         + u"\\n"_s + row.join(u" | "_s) + u"\\n"_s;
    // The first part answers the opening command and the second fault answers each later fetch, so
    // the server never reports an end.
    ASSERT_TRUE(Sim().InjectFault(u"command=info reply=\"%1\""_s.arg(part)));
    ASSERT_TRUE(Sim().InjectFault(u"command=info_next count=always reply=\"%1\""_s.arg(part)));
    platform::win::ScriptedDialogs dialogs;
    QElapsedTimer timer;
    timer.start();
    Search(u"*"_s, u"*"_s, u"*"_s);
    RecordProperty("SearchMs", int(timer.elapsed()));
    // A generous limit that catches an endless or very slow read, not a measure of speed; the
    // actual time is recorded above.
    EXPECT_LT(timer.elapsed(), 15000);
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_TRUE(dialogs.Calls()[0].prompt.contains(u"did not end after 1000 parts"_s))
        << dialogs.Calls()[0].prompt.toStdString();
    // Each part carries one row, so 1000 parts leave 1000 rows. The rows read before the error
    // stay in the list.
    EXPECT_EQ(RowCount(), 1000);
}

TEST_F(IndexViewTest, DisablesAndEnablesTheMarkedIndexesAndShowsTheFlag)
{
    Search(u"SYSDBA"_s, u"ORDERS"_s, u"*"_s);
    // The starting data has one bad index that is enabled and one good index that is already
    // disabled, so the two flags can be told apart.
    ASSERT_EQ(Rows(), (QStringList{u"ORDERS_CUSTOMER:NO:YES"_s, u"ORDERS_DATE:YES:NO"_s}));
    host.Click(C::cmdMarkAll);
    EXPECT_EQ(view.MarkedCount(), 2);
    EXPECT_FALSE(host.ItemEnabled(C::cmdMarkAll));

    platform::win::ScriptedDialogs dialogs;
    dialogs.Answer(platform::win::vbYes);
    host.Click(C::cmdDisable);
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_EQ(dialogs.Calls()[0].prompt, u"Are you sure you want to disable the marked indexes?"_s);
    EXPECT_EQ(dialogs.Calls()[0].title, u"Confirm Disable Index"_s);
    // The marks stay; the eighth cell follows.
    EXPECT_EQ(Rows(), (QStringList{u"ORDERS_CUSTOMER:YES:YES*"_s, u"ORDERS_DATE:YES:NO*"_s}));
    EXPECT_EQ(Info()[0], u"Disabling of index(es) successfully finished."_s);
    // Searching with the disabled filter confirms that the server changed, not just the cells.
    // ORDERS_DATE was disabled before, and disabling it again is no error.
    EXPECT_EQ(ServerIndexes(true), u"ORDERS_CUSTOMER,ORDERS_DATE"_s);

    // The helper left this box checked; without this line the next search would list disabled
    // indexes only.
    view.chkDisabled()->setChecked(false);
    Search(u"SYSDBA"_s, u"ORDERS"_s, u"ORDERS_DATE"_s);
    Row(1).SetChecked(true);
    dialogs.Answer(platform::win::vbYes);
    host.Click(C::cmdEnable);
    // The last call is checked because the scripted dialogs still hold the one from disabling.
    EXPECT_EQ(dialogs.Calls().back().prompt,
              u"Are you sure you want to enable the marked index?"_s);
    EXPECT_EQ(Rows(), QStringList{u"ORDERS_DATE:NO:NO*"_s});
    EXPECT_EQ(ServerIndexes(true), u"ORDERS_CUSTOMER"_s);
}

// Recreating asks no question, so no dialog is scripted here. The view sets the bad cell to "NO"
// itself and keeps the row, although it no longer fits the filter; the closing search shows the
// server's list of bad indexes to be empty.
TEST_F(IndexViewTest, RecreatingAMarkedIndexClearsItsBadFlag)
{
    view.chkBad()->setChecked(true);
    Search(u"*"_s, u"*"_s, u"*"_s);
    ASSERT_EQ(Rows(), QStringList{u"ORDERS_CUSTOMER:NO:YES"_s});
    Row(1).SetChecked(true);
    host.Click(C::cmdRecreate);
    EXPECT_EQ(Rows(), QStringList{u"ORDERS_CUSTOMER:NO:NO"_s});
    EXPECT_EQ(Info()[0], u"Recreating of index(es) successfully finished."_s);
    EXPECT_EQ(ServerIndexes(false, true), QString());
}

TEST_F(IndexViewTest, ActionsStopAtTheFirstFailureAndSayWhy)
{
    Search(u"SYSDBA"_s, u"CUSTOMER"_s, u"*"_s);
    host.Click(C::cmdMarkAll);
    platform::win::ScriptedDialogs dialogs;
    // The fault hits the first of the two marked rows, which is why neither loses its mark: one
    // failed and the other was not reached.
    ASSERT_TRUE(Sim().InjectFault(u"command=sql_recreateindex error=\"-24988,ERR_SQL:locked\" "
                                  u"extra=\"-8,Index locked\""_s));
    host.Click(C::cmdRecreate);
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_EQ(dialogs.Calls()[0].title, u"Error"_s);
    EXPECT_EQ(dialogs.Calls()[0].buttons, platform::win::vbExclamation | platform::win::vbOKOnly);
    // The failing row and the rows after it keep their marks.
    EXPECT_EQ(Rows(), (QStringList{u"CUSTOMER_CITY:NO:NO*"_s, u"CUSTOMER_NAME:NO:NO*"_s}));
    EXPECT_EQ(Info()[0], u"An error occurred."_s);
    // The second info line carries the error, beginning with its number.
    EXPECT_TRUE(Info()[1].startsWith(u"-24988 "_s)) << Info()[1].toStdString();
}

TEST_F(IndexViewTest, TheBareRecreateOnAnOldServerIsNotImplemented)
{
    platform::win::ScriptedDialogs dialogs;
    // Nothing has been searched, so the list is empty and the click takes the form without index
    // names.
    host.Click(C::cmdRecreate); // the simulator recreates every bad index
    EXPECT_TRUE(dialogs.Calls().empty());
    EXPECT_EQ(Info()[0], u"Recreating of index(es) successfully finished."_s);
    EXPECT_EQ(ServerIndexes(false, true), QString());
    // Puts the patterns back and leaves the list empty, so that the next click is a bare recreate
    // again and the hints are not blank.
    host.Click(C::cmdClear);

    // This fault sets the general error number without an SQL number, so the first of the two
    // comparisons in the view has to recognise it.
    ASSERT_TRUE(Sim().InjectFault(
        u"command=sql_recreateindex error=\"-24996,ERR_PARAM:unknown command\""_s));
    host.Click(C::cmdRecreate);
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_EQ(dialogs.Calls()[0].title, u"Feature not implemented"_s);
    EXPECT_EQ(dialogs.Calls()[0].prompt,
              u"The feature to recreate all known bad indexes is not implemented for the "
              u"database version 7.6.00.12.\r\n\r\nIndicate search criteria and choose "
              u"'Search'. Then mark the indexes to be recreated."_s);
    EXPECT_EQ(dialogs.Calls()[0].buttons, platform::win::vbExclamation | platform::win::vbOKOnly);
    // The hints stay; no result line.
    EXPECT_EQ(Info()[0], u"Choose 'Execute' to start the action."_s);
}

TEST_F(IndexViewTest, FilterBoxesExcludeEachOtherAndClearKeepsThemAndTheColumns)
{
    // Each box checked here must uncheck the one before it: unused clears bad, then disabled
    // clears unused.
    view.chkBad()->setChecked(true);
    view.chkUnused()->setChecked(true);
    EXPECT_FALSE(view.chkBad()->isChecked());
    view.chkDisabled()->setChecked(true);
    EXPECT_FALSE(view.chkUnused()->isChecked());
    // Unchecking a box selects no other, so the unused filter is chosen explicitly for the search.
    view.chkDisabled()->setChecked(false);
    view.chkUnused()->setChecked(true);
    Search(u"*"_s, u"*"_s, u"*"_s);
    EXPECT_EQ(Rows(), (QStringList{u"CUSTOMER_CITY:NO:NO"_s, u"COLUMNS_TABLE:NO:NO"_s}));

    // Patterns other than "*" leave the hints of an empty list blank.
    host.Click(C::cmdClear);
    EXPECT_EQ(RowCount(), 0);
    // Clearing sets the pattern back to the star, not to empty text.
    EXPECT_EQ(view.txtIndex()->text(), u"*"_s);
    EXPECT_TRUE(view.chkUnused()->isChecked());
    EXPECT_EQ(view.lvwIndexes()->ColumnHeaders().Count(), 9);
    view.txtTable()->setText(u"ORD*"_s);
    host.events.clear();
    // Makes the view work out its hints again with the new table pattern.
    view.SetBusy(false);
    EXPECT_EQ(Info(), (QStringList{QString(), QString()}));
}

TEST_F(IndexViewTest, ModeIsPersistedAndChosenAtTheNextRefresh)
{
    platform::com::PropertyBag bag;
    view.SetMode(zemIndexesModeTuning);
    view.WriteProperties(bag);
    // Never initialised or placed: the properties can be read by a view that has no database yet.
    ZEMDocIndexes other;
    other.ReadProperties(bag);
    EXPECT_EQ(other.Mode(), zemIndexesModeTuning);

    // Not laid out again until the next Refresh.
    EXPECT_TRUE(Visible(C::cmdRecreate));
    // Applies the stored mode, after which the recreate command and its separator disappear while
    // the drop command stays.
    view.Refresh();
    EXPECT_EQ(view.Caption(), u"Tuning - Index Use"_s);
    EXPECT_FALSE(Visible(C::cmdRecreate));
    EXPECT_FALSE(Visible(C::cmdSep1));
    EXPECT_TRUE(Visible(C::cmdDrop));
    EXPECT_TRUE(view.chkUnused()->isVisibleTo(&view));
    EXPECT_FALSE(view.chkBad()->isVisibleTo(&view));
    EXPECT_EQ(Info(),
              (QStringList{u"Indicate the search criteria and choose 'Search'."_s, QString()}));
}

// Runs the same helpers with an older release and the bad mode.
class RecoveryIndexViewTest : public IndexViewTest
{
protected:
    // The values are set in the constructor because GoogleTest runs it before SetUp.
    RecoveryIndexViewTest()
    {
        m_release = u"7.5.00.30"_s;
        m_mode = zemIndexesModeBad;
    }
};

TEST_F(RecoveryIndexViewTest, ListsOnlyBadIndexesAndOffersOnlyTheRecreate)
{
    EXPECT_EQ(view.Caption(), u"Recovery - Indexes"_s);
    EXPECT_EQ(view.lblSchema()->text(), u"&Owner"_s);
    for (QCheckBox *box : {view.chkBad(), view.chkUnused(), view.chkDisabled()})
        EXPECT_FALSE(box->isVisibleTo(&view));
    // The separators around the hidden commands must go as well, or the menu would show them side
    // by side.
    for (qint32 key : {C::cmdSep6, C::cmdEnable, C::cmdDisable, C::cmdSep9, C::cmdDrop})
        EXPECT_FALSE(Visible(key)) << key;
    for (qint32 key : {C::cmdRecreate, C::cmdSearch, C::cmdMarkAll, C::cmdSep11, C::cmdClear})
        EXPECT_TRUE(Visible(key)) << key;
    EXPECT_EQ(Info(), (QStringList{u"Choose 'Execute' to recreate all known bad indexes."_s,
                                   u"If you want to recreate selected index(es), indicate the "
                                   u"search criteria and choose 'Search'."_s}));

    view.chkUnused()->setChecked(true); // hidden, and not read in this mode
    Search(u"*"_s, u"*"_s, u"*"_s);
    EXPECT_EQ(view.lvwIndexes()->ColumnHeaders().Item(1).Text(), u"Owner"_s);
    // No filter box was checked for bad indexes; the mode alone restricts the search.
    ASSERT_EQ(Rows(), QStringList{u"ORDERS_CUSTOMER:NO:YES"_s});
    EXPECT_EQ(Info()[0], u"Mark the index(es) to be recreated."_s);
    host.Click(C::cmdMarkAll);
    host.Click(C::cmdRecreate);
    // In this mode the row keeps its bad cell; only the mark goes.
    EXPECT_EQ(Rows(), QStringList{u"ORDERS_CUSTOMER:NO:YES"_s});
    // The new search is what proves the recreate here, since the cell was left unchanged.
    Search(u"*"_s, u"*"_s, u"*"_s);
    EXPECT_EQ(RowCount(), 0);
}

} // namespace
} // namespace zemviews
