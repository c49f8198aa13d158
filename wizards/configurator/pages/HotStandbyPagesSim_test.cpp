// The hot standby choice page and enable page against the simulator, each page on its own as
// the window shows it: what each offers for a plain instance, a master with standbys, a master
// alone and a standby instance, and what Next stores in the task.

#include "wizards/configurator/pages/ctlWPGHotStandby1.h"
#include "wizards/configurator/pages/ctlWPGHotStandby2.h"
#include "wizards/configurator/pages/ctlWPGHotStandby3.h"
#include "wizards/configurator/pages/ctlWPGHotStandbySettings.h"
#include "wizards/configurator/pages/frmPPGStandby.h"

#include "assets/Resource.h"
#include "controls/label/Label.h"
#include "objects/configuration/HotStandby.h"
#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "platform/controls/ListView.h"
#include "platform/win/MsgBox.h"
#include "simulator/testing/SimulatorTest.h"
#include "wizards/configurator/WizardData.h"
#include "wizards/configurator/tasks/HotStandbyTask.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

using namespace Qt::StringLiterals;

namespace zemconfigurator {
namespace {

// Runs the pages against a simulated server with five instances. A test opens one of them through
// Open, builds a page on the shared WizardData, calls ShowPage and NextClick as the window would,
// and then reads the widgets or the stored task.
class HotStandbyPagesSimTest : public zemsim::testing::SimulatorTest
{
protected:
    zemsim::testing::ProcessOptions Options() const override
    {
        zemsim::testing::ProcessOptions options;
        options.profileXml = QByteArrayLiteral(R"(<zemsim>
  <server name="localhost" release="7.6.00.12">
    <instance name="PLAIN" state="OFFLINE"><operator name="dbm" password="dbm"/></instance>
    <instance name="CLUSTER" state="ONLINE"><operator name="dbm" password="dbm"/>
      <hotstandby official="HSVIRT" current="127.0.0.1" storageDll="hs.so">
        <node number="1" name="127.0.0.1" state="ONLINE"/>
        <node number="2" name="nodeB" delay="30" state="STANDBY"/>
      </hotstandby>
    </instance>
    <instance name="ALONE" state="ONLINE"><operator name="dbm" password="dbm"/>
      <hotstandby official="HSONE" current="127.0.0.1">
        <node number="1" name="127.0.0.1" state="ONLINE"/>
      </hotstandby>
    </instance>
    <instance name="STATES" state="ONLINE"><operator name="dbm" password="dbm"/>
      <hotstandby official="HSVIRT" current="127.0.0.1">
        <node number="1" name="127.0.0.1" state="ONLINE"/>
        <node number="2" name="nodeB" state="STANDBY"/>
        <node number="3" name="nodeC" state="OFFLINE"/>
        <node number="4" name="nodeD" state="ADMIN"/>
        <node number="5" name="nodeE" state="ONLINE"/>
      </hotstandby>
    </instance>
    <instance name="SPARE" state="STANDBY"><operator name="dbm" password="dbm"/>
      <hotstandby official="HSVIRT" current="nodeA">
        <node number="1" name="nodeA" state="ONLINE"/>
        <node number="2" name="127.0.0.1" state="STANDBY"/>
      </hotstandby>
    </instance>
  </server>
</zemsim>)");
        return options;
    }

    // The database is cleaned up first, while the simulator that its session talks to is still
    // there.
    void TearDown() override
    {
        data.Database()->CleanUp();
        zemsim::testing::SimulatorTest::TearDown();
    }

    // nodeViews false: the node list only, as the wizard's session read leaves it.
    void Open(const QString &instance, bool nodeViews = true)
    {
        const auto database = data.Database();
        database->SetServername(Sim().Address());
        database->SetDatabaseName(instance);
        database->SetUserName(u"dbm"_s);
        database->SetPassword(u"dbm"_s);
        // A failed ASSERT leaves only Open and not the calling test; the server's own error text
        // goes into the message.
        ASSERT_TRUE(database->OpenSession(true)) << database->LastError()->Text().toStdString();
        // RefreshNodes also opens a view for the nodes, while Refresh reads the list alone, so
        // that NodeDatabase gives null for a standby.
        ASSERT_TRUE(nodeViews ? database->HotStandby()->RefreshNodes()
                              : database->HotStandby()->Refresh())
            << database->LastError()->Text().toStdString();
    }
    // Returns the three answers as one vector, so that a single comparison covers them all.
    std::vector<bool> Offered(const ctlWPGHotStandbySettings &page)
    {
        return {page.Offered(0), page.Offered(1), page.Offered(2)};
    }

    // The pages draw from this same object, so the icon numbers a test asks of it can be compared
    // with those in the rows.
    zemassets::Resource resource;
    WizardData data;
};

// The second option needs an enabled system, and the third also needs a node besides the
// instance's own. CLUSTER has nodeB and offers all three; ALONE has node 1 only and offers two.
TEST_F(HotStandbyPagesSimTest, TheChoicePageOffersOnlyWhatTheConfigurationAllows)
{
    struct Case
    {
        QString instance;
        std::vector<bool> offered;
        QString nodesText;
        QString statesText;
    };
    const QString off = u"The Hot Standby System is not enabled. "_s;
    const std::vector<Case> cases = {
        {u"PLAIN"_s,
         {true, false, false},
         off + u"To add or remove standby instances enable the Hot Standby System."_s,
         off + u"To start or stop standby instances enable the Hot Standby System."_s},
        {u"CLUSTER"_s, {true, true, true}, u"Add / remove ... "_s, u"Start / stop ... "_s},
        {u"ALONE"_s,
         {true, true, false},
         u"Add / remove ... "_s,
         u"There are no available standby instances."_s},
    };
    for (const Case &c : cases) {
        Open(c.instance);
        ctlWPGHotStandbySettings page(nullptr, &data);
        // Starts as true, so the check below proves that ShowPage clears it.
        bool cancel = true;
        page.ShowPage(cancel);
        EXPECT_FALSE(cancel);
        EXPECT_EQ(Offered(page), c.offered) << c.instance.toStdString();
        // The first text is the same for all three instances; only the other two explain why an
        // option is locked.
        EXPECT_EQ(page.lblInfo[0]->Text(), u"Enable / disable ... "_s);
        EXPECT_EQ(page.lblInfo[1]->Text(), c.nodesText) << c.instance.toStdString();
        EXPECT_EQ(page.lblInfo[2]->Text(), c.statesText) << c.instance.toStdString();
        // Ends this session before the next round opens another instance on the same database
        // object.
        data.Database()->CleanUp();
    }
}

TEST_F(HotStandbyPagesSimTest, TheChoiceKeepsItsSelectionAndNextStoresIt)
{
    Open(u"CLUSTER"_s);
    ctlWPGHotStandbySettings page(nullptr, &data);
    bool cancel = false;
    page.ShowPage(cancel);
    // The buttons count from 0 and the settings from 1, so button 2 stands for
    // cgwHotStandbySetting3.
    page.optHotStandbySetting[2]->click();
    page.NextClick(cancel);
    EXPECT_FALSE(cancel);
    EXPECT_EQ(data.HotStandby()->Setting, cgwHotStandbySetting3);

    // The standbys are gone: the option is no longer offered but stays selected.
    data.Database()->CleanUp();
    Open(u"ALONE"_s);
    // The same page object is shown again, so its earlier selection meets an instance that does
    // not allow it.
    page.ShowPage(cancel);
    EXPECT_FALSE(page.Offered(2));
    EXPECT_TRUE(page.optHotStandbySetting[2]->isChecked());
    page.NextClick(cancel);
    EXPECT_EQ(data.HotStandby()->Setting, cgwHotStandbySetting3);
}

// On a plain instance the check box alone decides about Next; the virtual server name and the
// storage DLL are optional.
TEST_F(HotStandbyPagesSimTest, EnablingNeedsTheBoxAndMayLeaveBothFieldsEmpty)
{
    Open(u"PLAIN"_s);
    ctlWPGHotStandby1 page(nullptr, &data, &resource);
    bool cancel = true;
    page.ShowPage(cancel);
    EXPECT_FALSE(cancel);
    // ShowPage sets this flag once it has filled the fields; a later showing then keeps what was
    // entered.
    EXPECT_TRUE(data.HotStandby()->Init1);
    EXPECT_FALSE(page.chkHotStandby->isChecked());
    EXPECT_FALSE(page.txtOfficialNode->isEnabled());
    // isHidden asks about the label itself, so the answer does not depend on whether the page is
    // on the screen.
    EXPECT_FALSE(page.lblRegister->isHidden());
    EXPECT_TRUE(page.lblRegister->Text().contains(u"virtual server name was added"_s));
    // An unchecked box on an instance without hot standby changes nothing, so there is nothing to
    // go on with.
    EXPECT_FALSE(page.NextAllowed());

    page.chkHotStandby->click();
    EXPECT_TRUE(page.txtOfficialNode->isEnabled());
    EXPECT_TRUE(page.NextAllowed());
    page.NextClick(cancel);
    EXPECT_TRUE(data.HotStandby()->Enable);
    // Empty fields are stored as empty texts and do not hold up Next.
    EXPECT_TRUE(data.HotStandby()->OfficialNode.isEmpty());
    EXPECT_TRUE(data.HotStandby()->StorageDLL.isEmpty());
    // A second click returns the box to the configured state, and Next is locked again.
    page.chkHotStandby->click();
    EXPECT_FALSE(page.NextAllowed());
}

// When the system is already enabled, Next depends on a difference from the configuration: another
// name or an unchecked box. The fields begin with the values from the profile.
TEST_F(HotStandbyPagesSimTest, AnEnabledSystemNeedsARealChangeBeforeNext)
{
    Open(u"CLUSTER"_s);
    ctlWPGHotStandby1 page(nullptr, &data, &resource);
    bool cancel = false;
    page.ShowPage(cancel);
    EXPECT_TRUE(page.chkHotStandby->isChecked());
    EXPECT_EQ(page.txtOfficialNode->text(), u"HSVIRT"_s);
    EXPECT_EQ(page.txtStorageDLL->text(), u"hs.so"_s);
    // The hint about registering the virtual server name belongs to enabling, so it is hidden
    // here.
    EXPECT_TRUE(page.lblRegister->isHidden());
    EXPECT_FALSE(page.NextAllowed());

    // Trimmed and compared without case, "  hsvirt " is still HSVIRT.
    page.txtOfficialNode->setText(u"  hsvirt "_s); // case and blanks only
    EXPECT_FALSE(page.NextAllowed());
    page.txtOfficialNode->setText(u" HSNEW "_s);
    EXPECT_TRUE(page.NextAllowed());
    // The name is stored without its blanks: " HSNEW " arrives as "HSNEW". The DLL was not touched
    // and goes along unchanged.
    page.NextClick(cancel);
    EXPECT_TRUE(data.HotStandby()->Enable);
    EXPECT_EQ(data.HotStandby()->OfficialNode, u"HSNEW"_s);
    EXPECT_EQ(data.HotStandby()->StorageDLL, u"hs.so"_s);

    // Disabling counts as a change by itself, and both names then reach the task empty, although
    // the previous Next had stored HSNEW and hs.so.
    page.chkHotStandby->click();
    EXPECT_TRUE(page.NextAllowed());
    page.NextClick(cancel);
    EXPECT_FALSE(data.HotStandby()->Enable);
    EXPECT_TRUE(data.HotStandby()->OfficialNode.isEmpty());
    EXPECT_TRUE(data.HotStandby()->StorageDLL.isEmpty());

    // Shown again: the entries are kept until the finish page's Back clears the fill flag.
    page.ShowPage(cancel);
    EXPECT_FALSE(page.chkHotStandby->isChecked());
    // With the flag cleared, ShowPage reads the configuration again. Nothing has been run against
    // the server, so the system is still enabled and the box is checked.
    data.ClearFillFlags();
    page.ShowPage(cancel);
    EXPECT_TRUE(page.chkHotStandby->isChecked());
}

TEST_F(HotStandbyPagesSimTest, AStandbyInstanceCannotEnableOrDisableAnything)
{
    Open(u"SPARE"_s);
    // The rest of the test means something only if the session really is on a standby, so this is
    // an ASSERT.
    ASSERT_EQ(data.Database()->HotStandby()->NodeType(0), zemobjects::zemHSNTStandby);
    ctlWPGHotStandby1 page(nullptr, &data, &resource);
    bool cancel = false;
    page.ShowPage(cancel);
    EXPECT_TRUE(page.lblInfo->Text().contains(u"is a standby instance in a Hot Standby System "
                                              "with the virtual server name 'HSVIRT'"_s))
        << page.lblInfo->Text().toStdString();
    // The box and the field are both locked, because a standby can neither enable nor disable the
    // system.
    EXPECT_FALSE(page.chkHotStandby->isEnabled());
    EXPECT_FALSE(page.txtOfficialNode->isEnabled());
    EXPECT_FALSE(page.NextAllowed());
    page.chkHotStandby->click(); // locked: nothing changes
    EXPECT_FALSE(page.NextAllowed());
}

// Covers the page that starts and stops standbys: which rows and buttons it offers, how a mark is
// set and taken back, and which marks reach the task.
TEST_F(HotStandbyPagesSimTest, TheStatesPageMarksStandbyNodesOfflineAndOfflineNodesStandby)
{
    // Opened with the node list only, so ShowPage itself has to get the node views; without them
    // the state column could not be filled.
    Open(u"STATES"_s, false);
    ASSERT_EQ(data.Database()->HotStandby()->NodeDatabase(2), nullptr);
    ctlWPGHotStandby3 page(nullptr, &data, &resource);
    bool cancel = true;
    page.ShowPage(cancel);
    EXPECT_FALSE(cancel);
    auto &items = page.lvwHotStandby->ListItems();
    ASSERT_EQ(items.Count(), 4); // the standbys only, in node order
    struct Row
    {
        QString node;
        QString state;
        int icon;
        bool offline;
        bool standby;
    };
    // A STANDBY node can go offline and an OFFLINE node can go to standby. ADMIN and ONLINE nodes
    // allow neither, and ONLINE has no icon, hence 0.
    const std::vector<Row> rows = {
        {u"nodeB"_s, u"STANDBY"_s, resource.Image16ID(zemassets::zemResImg16HSSStandby), true,
         false},
        {u"nodeC"_s, u"OFFLINE"_s, resource.Image16ID(zemassets::zemResImg16HSSOffline), false,
         true},
        {u"nodeD"_s, u"ADMIN"_s, resource.Image16ID(zemassets::zemResImg16HSSAdmin), false, false},
        {u"nodeE"_s, u"ONLINE"_s, 0, false, false},
    };
    for (int i = 0; i < 4; ++i) {
        // List items count from 1 and the expected rows from 0.
        platform::controls::ListItem &row = items.Item(i + 1);
        EXPECT_EQ(row.Text(), rows[i].node);
        EXPECT_EQ(row.SubItems(1), rows[i].state);
        EXPECT_EQ(row.SmallIcon(), rows[i].icon) << rows[i].node.toStdString();
        // The buttons follow the selection, so it has to be set before they are checked.
        page.lvwHotStandby->SetSelectedItem(&row);
        EXPECT_EQ(page.cmdOffline->isEnabled(), rows[i].offline) << rows[i].node.toStdString();
        EXPECT_EQ(page.cmdStandby->isEnabled(), rows[i].standby) << rows[i].node.toStdString();
        // Neither button marks a node of another state.
        page.tbrHotStandby_ButtonClick(rows[i].offline ? u"STANDBY"_s : u"OFFLINE"_s);
        // The handler was called directly, since triggering a disabled action does nothing. It
        // must refuse by itself, which leaves the mark column empty.
        EXPECT_TRUE(row.SubItems(2).isEmpty());
    }
    EXPECT_FALSE(page.MarkedAny());

    page.lvwHotStandby->SetSelectedItem(&items.Item(1));
    // The first trigger sets the mark with its text and icon, and the second takes it back and
    // restores the icon of the node's state.
    page.cmdOffline->trigger();
    EXPECT_EQ(items.Item(1).SubItems(2), u"Set to state OFFLINE"_s);
    EXPECT_EQ(items.Item(1).SmallIcon(), resource.Image16ID(zemassets::zemResImg16HSSToOffline));
    EXPECT_TRUE(page.MarkedAny());
    page.cmdOffline->trigger(); // taken back
    EXPECT_TRUE(items.Item(1).SubItems(2).isEmpty());
    EXPECT_EQ(items.Item(1).SmallIcon(), resource.Image16ID(zemassets::zemResImg16HSSStandby));
    EXPECT_FALSE(page.MarkedAny());

    // Marks nodeB again, then nodeC, so that the task gets one action of each kind.
    page.cmdOffline->trigger();
    page.lvwHotStandby->SetSelectedItem(&items.Item(2));
    page.cmdStandby->trigger();
    EXPECT_EQ(items.Item(2).SubItems(2), u"Set to state STANDBY"_s);
    page.NextClick(cancel);
    HotStandbyTask *task = data.HotStandby();
    // nodeD and nodeE are listed but carry no mark, so two of the four rows are stored, in row
    // order.
    ASSERT_EQ(task->StandbyCount(), 2);
    StandbyAction action;
    ASSERT_TRUE(task->GetStandby(0, action));
    EXPECT_EQ(action.lAction, cgwHotStandbyActionOffline);
    EXPECT_EQ(action.sNode, u"nodeB"_s);
    // A change of state needs the node's name alone; logon, path and delay belong to adding a
    // node.
    EXPECT_TRUE(action.sUser.isEmpty() && action.sInstPath.isEmpty() && action.lDelay == 0);
    ASSERT_TRUE(task->GetStandby(1, action));
    EXPECT_EQ(action.lAction, cgwHotStandbyActionStandby);
    EXPECT_EQ(action.sNode, u"nodeC"_s);
    // Set by hand, because the choice page that normally stores it does not run in this test.
    task->Setting = cgwHotStandbySetting3;
    EXPECT_TRUE(task->TextStart().contains(u"<b>nodeB</b> to <b>OFFLINE</b>"_s));

    // The marks survive another showing.
    page.ShowPage(cancel);
    EXPECT_TRUE(page.MarkedAny());
}

// Covers the page that adds, changes and removes standbys. The list changes from step to step, and
// later steps build on the rows that earlier ones left behind.
TEST_F(HotStandbyPagesSimTest, TheStandbyInstancesPageMarksAddsChangesAndRemovals)
{
    Open(u"STATES"_s);
    ctlWPGHotStandby2 page(nullptr, &data, &resource);
    std::vector<StandbyValues> given;
    std::vector<StandbyValues> answers;
    // Stands in for the properties sheet. It records the values each opening starts with and hands
    // out the prepared answers in order; once they are used up it returns false, as a cancelled
    // sheet would.
    page.SetSheetOpener([&](bool, StandbyValues &values) {
        given.push_back(values);
        if (answers.empty())
            return false;
        values = answers.front();
        answers.erase(answers.begin());
        return true;
    });
    bool cancel = true;
    page.ShowPage(cancel);
    auto &items = page.lvwHotStandby->ListItems();
    ASSERT_EQ(items.Count(), 4);
    EXPECT_EQ(items.Item(1).Text(), u"nodeB"_s);
    // The profile gives nodeB no delay in this instance, so the column shows 0.
    EXPECT_EQ(items.Item(1).SubItems(1), u"0"_s);
    EXPECT_EQ(items.Item(1).SmallIcon(), resource.Image16ID(zemassets::zemResImg16HSSStandby));
    EXPECT_EQ(items.Item(2).SmallIcon(), resource.Image16ID(zemassets::zemResImg16HSSOffline));
    EXPECT_FALSE(page.ActionAny());

    // A name already listed: the Part's box; OK opens the sheet again with what was entered.
    platform::win::ScriptedDialogs dialogs;
    dialogs.Answer(platform::win::vbOK);
    // The first answer uses a name that is already in the list and the second a free one, so a
    // single ADD click opens the sheet twice.
    answers = {{u"nodeC"_s, u"dbm"_s, u"pw"_s, u"/opt"_s, 20, true},
               {u"nodeF"_s, u"dbm"_s, u"pw"_s, u"/opt"_s, 20, true}};
    page.tbrHotStandby_ButtonClick(u"ADD"_s);
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_EQ(dialogs.Calls()[0].title, u"Error add standby node"_s);
    EXPECT_EQ(dialogs.Calls()[0].prompt, u"Can not add standby node 'nodeC'. A standby node with "
                                         "this name already exists."_s);
    ASSERT_EQ(given.size(), 2u);
    // The second opening starts with the refused nodeC entry, so the user does not have to type
    // everything again.
    EXPECT_EQ(given[1].node, u"nodeC"_s);
    ASSERT_EQ(items.Count(), 5);
    platform::controls::ListItem &added = items.Item(5);
    EXPECT_EQ(added.Text(), u"nodeF"_s);
    // The columns after the name are delay, path and user; the password is kept for the task but
    // is not in these columns.
    EXPECT_EQ(added.SubItems(1), u"20"_s);
    EXPECT_EQ(added.SubItems(2), u"/opt"_s);
    EXPECT_EQ(added.SubItems(3), u"dbm"_s);
    EXPECT_EQ(added.SmallIcon(), resource.Image16ID(zemassets::zemResImg16HSSNew));
    EXPECT_TRUE(page.ActionAny());

    // An added row whose properties change stays an addition; Delete removes it.
    page.lvwHotStandby->SetSelectedItem(&added);
    answers = {{u"nodeF"_s, u"dbm"_s, u"pw2"_s, u"/opt2"_s, 25, false}};
    page.EditStandbyRow();
    // nodeF is not yet configured on the server, so new properties must not turn the addition into
    // a change.
    EXPECT_EQ(ctlWPGHotStandby2::RowAction(items.Item(5)), cgwHotStandbyActionAdd);
    EXPECT_EQ(items.Item(5).SubItems(2), u"/opt2"_s);

    // A configured node deleted twice is back without an action and with its state icon.
    page.lvwHotStandby->SetSelectedItem(&items.Item(1));
    // DELETE works as a switch on a configured node: this click marks nodeB, the next takes the
    // mark back, and the third, before the next step, leaves it marked.
    page.tbrHotStandby_ButtonClick(u"DELETE"_s);
    EXPECT_EQ(items.Item(1).SmallIcon(), resource.Image16ID(zemassets::zemResImg16HSSDelete));
    page.EditStandbyRow(); // a row marked for removal has no properties
    // Two openings came from ADD and one from editing nodeF. The count stays at 3, so the sheet
    // was not opened for the row marked for removal.
    EXPECT_EQ(given.size(), 3u);
    page.tbrHotStandby_ButtonClick(u"DELETE"_s);
    EXPECT_EQ(ctlWPGHotStandby2::RowAction(items.Item(1)), cgwHotStandbyActionNone);
    EXPECT_EQ(items.Item(1).SmallIcon(), resource.Image16ID(zemassets::zemResImg16HSSStandby));
    page.tbrHotStandby_ButtonClick(u"DELETE"_s);

    // A configured node whose properties change becomes a change.
    page.lvwHotStandby->SetSelectedItem(&items.Item(2));
    // Of nodeC's answer only the name and the new delay of 90 are filled in, which is enough to
    // mark the row as a change.
    answers = {{u"nodeC"_s, {}, {}, {}, 90, false}};
    page.EditStandbyRow();
    EXPECT_EQ(ctlWPGHotStandby2::RowAction(items.Item(2)), cgwHotStandbyActionChange);
    EXPECT_EQ(given.back().node, u"nodeC"_s);

    // The run cannot change a configured node's delay: Next refuses the change and stays.
    const size_t boxes = dialogs.Calls().size();
    page.NextClick(cancel);
    // A true cancel tells the wizard to stay on this page.
    EXPECT_TRUE(cancel);
    ASSERT_EQ(dialogs.Calls().size(), boxes + 1);
    EXPECT_EQ(dialogs.Calls().back().title, u"Error"_s);
    EXPECT_TRUE(dialogs.Calls().back().prompt.contains(
        u"The delay time of a configured standby instance cannot be changed."_s))
        << dialogs.Calls().back().prompt.toStdString();
    HotStandbyTask *task = data.HotStandby();
    // The refused change is left out, but the removal of nodeB and the addition of nodeF are
    // stored all the same, in row order.
    ASSERT_EQ(task->StandbyCount(), 2);
    StandbyAction action;
    ASSERT_TRUE(task->GetStandby(0, action));
    EXPECT_EQ(action.lAction, cgwHotStandbyActionDelete);
    EXPECT_EQ(action.sNode, u"nodeB"_s);
    ASSERT_TRUE(task->GetStandby(1, action));
    EXPECT_EQ(action.lAction, cgwHotStandbyActionAdd);
    EXPECT_EQ(action.sNode, u"nodeF"_s);
    EXPECT_EQ(action.sUser, u"dbm"_s);
    // The values of the later edit win: pw2, /opt2 and 25 replace pw, /opt and 20.
    EXPECT_EQ(action.sPassword, u"pw2"_s);
    EXPECT_EQ(action.sInstPath, u"/opt2"_s);
    EXPECT_EQ(action.lDelay, 25);

    // Added and deleted before Next: nothing of it reaches the task.
    page.lvwHotStandby->SetSelectedItem(&items.Item(5));
    page.DeleteStandbyRow();
    // Deleting an added row takes the row itself away, while a configured node stays listed with a
    // removal mark.
    EXPECT_EQ(items.Count(), 4);
    // The task is filled anew by each Next: the count falls from 2 to 1 instead of growing.
    page.NextClick(cancel);
    EXPECT_EQ(task->StandbyCount(), 1); // the removal; the change is refused again
}

TEST_F(HotStandbyPagesSimTest, TheSheetNeedsALogonForANewNodeAndReadsTheDelayItBeginsWith)
{
    Open(u"CLUSTER"_s);
    platform::win::ScriptedDialogs dialogs;
    // Without a node to begin with, the title carries no name; compare the next test, where it
    // starts with "nodeB - ".
    frmPPGStandby sheet(data.Database(), false, StandbyValues{});
    EXPECT_EQ(sheet.windowTitle(), u"Standby Instance Properties"_s);
    EXPECT_EQ(sheet.Tabs()->count(), 1); // the simulator's server is not on Windows
    // OK needs node, user and password, and the fields are filled one at a time to show it. The
    // installation button needs the node alone.
    EXPECT_FALSE(sheet.ButtonOK()->isEnabled());
    EXPECT_FALSE(sheet.cmdInstallation->isEnabled());
    sheet.txtNode->setText(u" nodeX "_s);
    EXPECT_TRUE(sheet.cmdInstallation->isEnabled());
    sheet.txtServerUser->setText(u"dbm"_s);
    EXPECT_FALSE(sheet.ButtonOK()->isEnabled());
    sheet.txtServerPassword->setText(u"dbm"_s);
    EXPECT_TRUE(sheet.ButtonOK()->isEnabled());

    struct Case
    {
        QString text;
        // No value means that the text must be refused.
        std::optional<qint32> delay;
    };
    // The delay is read from the number at the start of the text, with any fraction cut off:
    // "12abc" gives 12, "2.5" gives 2, and "abc" gives 0. 2147483647 is the largest qint32 and
    // passes; 2147483648 is one too many and is refused.
    for (const Case &c :
         {Case{u"12abc"_s, 12}, Case{u"abc"_s, 0}, Case{u"-5"_s, -5}, Case{u"2.5"_s, 2},
          Case{u"2147483647"_s, 2147483647}, Case{u"2147483648"_s, std::nullopt},
          Case{u"99999999999"_s, std::nullopt}}) {
        const size_t boxes = dialogs.Calls().size();
        // An accepted OK closes the sheet, so it is shown again for each round; otherwise
        // isVisible would prove nothing.
        sheet.show();
        sheet.txtDelay->setText(c.text);
        sheet.ButtonOK()->click();
        if (c.delay) {
            EXPECT_FALSE(sheet.isVisible()) << c.text.toStdString();
            EXPECT_EQ(sheet.Values().delay, *c.delay) << c.text.toStdString();
            // No further box means that the text was accepted without a message.
            EXPECT_EQ(dialogs.Calls().size(), boxes);
        } else {
            // Refused with a message, the sheet stays open.
            EXPECT_TRUE(sheet.isVisible()) << c.text.toStdString();
            EXPECT_EQ(dialogs.Calls().size(), boxes + 1);
        }
        // Closes a sheet that a refused text left open, so that the next round starts the same
        // way.
        sheet.hide();
    }
    // The node was typed as " nodeX " and comes back without the blanks.
    EXPECT_EQ(sheet.Values().node, u"nodeX"_s);
}

// A configured node's sheet is there to read: its fields are locked and a note gives the reason
// for the delay. Whether a node is configured is decided by its name and not by the second
// argument, which is true for nodeX below as well.
TEST_F(HotStandbyPagesSimTest, AConfiguredNodesSheetShowsItsValuesAndSaysWhyTheDelayIsFixed)
{
    Open(u"CLUSTER"_s);
    // nodeB is in the profile of CLUSTER with this same delay of 30; the other values show that
    // the sheet hands back what it was given.
    const StandbyValues given{u"nodeB"_s, u"old"_s, u"secret"_s, u"/path"_s, 30, false};
    frmPPGStandby sheet(data.Database(), true, given);
    EXPECT_EQ(sheet.windowTitle(), u"nodeB - Standby Instance Properties"_s);
    EXPECT_TRUE(sheet.Configured());
    for (QWidget *field : std::initializer_list<QWidget *>{
             sheet.txtNode, sheet.txtServerUser, sheet.txtServerPassword, sheet.txtInstallation,
             sheet.txtDelay, sheet.chkSaveUser})
        EXPECT_FALSE(field->isEnabled()) << field->objectName().toStdString();
    EXPECT_TRUE(sheet.ButtonOK()->isEnabled());
    // isVisible is true only for a child of a window on the screen, so the sheet has to be shown
    // first.
    sheet.show();
    EXPECT_TRUE(sheet.lblDelayFixed->isVisible());
    EXPECT_TRUE(sheet.lblDelayFixed->text().contains(u"cannot be changed"_s));
    // The tool tip starts with the text of the note, so a change to one must be made in the other
    // too.
    EXPECT_TRUE(sheet.txtDelay->toolTip().startsWith(sheet.lblDelayFixed->text()));
    sheet.ButtonOK()->click();
    EXPECT_FALSE(sheet.Canceled());
    // OK on the locked sheet returns all the values unchanged, the password included.
    EXPECT_EQ(sheet.Values(), given);

    // A node that is not configured keeps its delay field, without the note.
    frmPPGStandby added(data.Database(), true, {u"nodeX"_s, u"dbm"_s, u"pw"_s, {}, 5, false});
    added.show();
    // nodeX is not part of CLUSTER, so its delay can still be chosen.
    EXPECT_TRUE(added.txtDelay->isEnabled());
    EXPECT_FALSE(added.lblDelayFixed->isVisible());
}

} // namespace
} // namespace zemconfigurator
