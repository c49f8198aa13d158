#include "views/diagnosis/ZEMDocSessions.h"

#include "platform/controls/ListView.h"
#include "platform/win/MsgBox.h"
#include "views/diagnosis/DrawText.h"
#include "views/diagnosis/ServerViewTesting_p.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace zemviews {
namespace {

using namespace Qt::StringLiterals;

class ZEMDocSessionsTest : public testing::ServerViewTest<ZEMDocSessions>
{
protected:
    ZEMDocSessionsTest()
        : ServerViewTest(R"(<zemsim>
  <server name="localhost" release="7.6.00.12">
    <instance name="DB1" state="ONLINE">
      <operator name="dbm" password="dbm"/>
    </instance>
  </server>
</zemsim>)")
    {}
    QStringList TaskIds() const { return testing::ColumnTexts(*view.lvwSessions(), 2); }
    platform::controls::ListItem &Row(const QString &task)
    {
        auto &items = view.lvwSessions()->ListItems();
        for (int row = 1; row <= items.Count(); ++row) {
            if (items.Item(row).SubItems(2) == task)
                return items.Item(row);
        }
        ADD_FAILURE() << "no row of task " << task.toStdString();
        return items.Item(1);
    }
};

TEST_F(ZEMDocSessionsTest, MarkingSetsTheSelectionTextAndTheKillItem)
{
    EXPECT_EQ(view.drtInfo()->Caption(), u"Select the sessions for kill."_s);
    EXPECT_EQ(view.drtSessions()->Caption(), u"<Sessions>"_s);
    host.Bind(view);
    ASSERT_EQ(TaskIds(), (QStringList{u"11"_s, u"12"_s, u"13"_s}));
    const auto &first = view.lvwSessions()->ListItems().Item(1);
    EXPECT_EQ(first.Text(), u"DBM"_s);
    EXPECT_EQ(first.Key(), u"DBM11"_s);
    EXPECT_EQ(first.SubItems(1), u"term1"_s);
    EXPECT_EQ(first.SubItems(3), u"1001"_s);
    EXPECT_EQ(first.SubItems(4), u"localhost"_s);
    EXPECT_EQ(first.SubItems(5), u"65"_s);
    const auto &columns = view.lvwSessions()->ColumnHeaders();
    for (int index = 1; index <= columns.Count(); ++index) {
        SCOPED_TRACE(columns.Item(index).Text().toStdString());
        const bool figure = index == 3 || index == 4 || index == 6; // task, session, cache size
        EXPECT_EQ(columns.Item(index).Alignment(), figure ? platform::controls::lvwColumnRight
                                                          : platform::controls::lvwColumnLeft);
    }
    EXPECT_EQ(view.drtInfo()->Caption(), u"Select the sessions to be killed. "_s);
    EXPECT_EQ(view.drtSessions()->Caption(), QString());
    EXPECT_FALSE(host.ItemEnabled(cmdSessionsKill));

    host.events.clear();
    Row(u"12"_s).SetChecked(true);
    Row(u"13"_s).SetChecked(true);
    EXPECT_EQ(view.drtSessions()->Caption(), u"APPUSER (12), APPUSER (13)"_s);
    Row(u"12"_s).SetChecked(false);
    EXPECT_EQ(view.drtSessions()->Caption(), u"APPUSER (13)"_s);
    EXPECT_EQ(view.MarkedCount(), 1);
    EXPECT_TRUE(host.ItemEnabled(cmdSessionsKill));
    EXPECT_EQ(host.events, QStringList(3, u"ActionComplete(False)"_s));

    // F5 reads again and drops the marks.
    int key = 116;
    emit view.lvwSessions()->KeyDown(key, 0);
    EXPECT_EQ(view.MarkedCount(), 0);
    EXPECT_FALSE(Row(u"13"_s).Checked());
    EXPECT_FALSE(host.ItemEnabled(cmdSessionsKill));
    EXPECT_EQ(view.drtSessions()->Caption(), QString());
}

TEST_F(ZEMDocSessionsTest, KillingAMarkedSessionEndsItAndReadsTheListAgain)
{
    host.Bind(view);
    Row(u"12"_s).SetChecked(true);
    platform::win::ScriptedDialogs dialogs;
    host.events.clear();
    host.Click(cmdSessionsKill);
    EXPECT_TRUE(dialogs.Calls().empty()); // no question, no error
    EXPECT_EQ(TaskIds(), (QStringList{u"11"_s, u"13"_s}));
    EXPECT_EQ(view.MarkedCount(), 0);
    EXPECT_FALSE(host.ItemEnabled(cmdSessionsKill));
    EXPECT_TRUE(view.drtSelected()->isVisibleTo(&view));
    EXPECT_EQ(view.drtInfo()->Caption(), u"Select the sessions to be killed. "_s);
    EXPECT_EQ(host.events, (QStringList{u"ActionBegin"_s, u"ActionComplete(False)"_s,
                                        u"ActionBegin"_s, u"ActionComplete(False)"_s}));
}

TEST_F(ZEMDocSessionsTest, AFailedKillStopsAtTheFailureAndShowsWhatTheServerHasLeft)
{
    host.Bind(view);
    for (const QString &task : {u"11"_s, u"12"_s, u"13"_s})
        Row(task).SetChecked(true);
    // Task 12 ends behind the view's back: its kill fails, and 13 is not tried.
    ASSERT_TRUE(Sim().RunCommand(u"db_cons kill 12"_s, u"DB1"_s, u"dbm,dbm"_s).has_value());
    platform::win::ScriptedDialogs dialogs;
    host.Click(cmdSessionsKill);
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_EQ(dialogs.Calls()[0].title, u"Error"_s);
    EXPECT_TRUE(dialogs.Calls()[0].prompt.contains(u"12"_s)) << dialogs.Calls()[0].prompt.toStdString();
    EXPECT_EQ(TaskIds(), QStringList{u"13"_s});
    EXPECT_TRUE(view.isEnabled());
}

TEST_F(ZEMDocSessionsTest, AnInstanceWithoutSessionsGivesAnEmptyListAndNoKill)
{
    ASSERT_TRUE(Sim().RunCommand(u"db_cons kill 11"_s, u"DB1"_s, u"dbm,dbm"_s).has_value());
    ASSERT_TRUE(Sim().RunCommand(u"db_cons kill 12"_s, u"DB1"_s, u"dbm,dbm"_s).has_value());
    ASSERT_TRUE(Sim().RunCommand(u"db_cons kill 13"_s, u"DB1"_s, u"dbm,dbm"_s).has_value());
    host.Bind(view);
    EXPECT_EQ(view.lvwSessions()->ListItems().Count(), 0);
    EXPECT_EQ(view.drtSessions()->Caption(), QString());
    EXPECT_FALSE(host.ItemEnabled(cmdSessionsKill));
    host.Leave(view);
    EXPECT_EQ(view.Database(), nullptr);
}

} // namespace
} // namespace zemviews
