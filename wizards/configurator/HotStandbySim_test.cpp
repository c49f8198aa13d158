// The hot standby task walked as a user walks it against the simulator: enabling on an instance
// without a cluster, adding a standby on a cluster of a master and two standbys, their states,
// and a standby instance that cannot change the cluster.

#include "wizards/configurator/ConfiguratorWindowTesting_p.h"
#include "wizards/configurator/CommandRecorder_p.h"

#include "commands/CommandItems.h"
#include "commands/CommandList.h"
#include "views/core/ZEMDocState.h"
#include "wizards/common/ctlWPGDBState.h"

#include "controls/label/Label.h"
#include "objects/session/Database.h"
#include "objects/session/State.h"
#include "platform/controls/ListView.h"
#include "wizards/configurator/pages/ctlWPGFinish.h"
#include "wizards/configurator/pages/ctlWPGHotStandby1.h"
#include "wizards/configurator/pages/ctlWPGHotStandby2.h"
#include "wizards/configurator/pages/ctlWPGHotStandby3.h"
#include "wizards/configurator/pages/ctlWPGHotStandbySettings.h"
#include "wizards/configurator/pages/ctlWPGStart.h"
#include "wizards/configurator/pages/frmPPGStandby.h"
#include "wizards/configurator/tasks/HotStandbyTask.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <functional>

using namespace Qt::StringLiterals;

namespace zemconfigurator {
namespace {

using namespace zempagehost;

using OnSheet = testing::OnModal<frmPPGStandby>;

// Each test opens the wizard on one instance of the simulated server and moves by Next, Back and
// User, checking the page number after each step. The numbers stand for these pages: 10 the choice
// of action, 11 enabling, 12 the standby list, 13 the node states, 3 the instance state, 17 start
// and 19 finish. Commands are checked as recorded, so a change in their spelling or order of
// options fails here even when the server would accept it.
class HotStandbySimTest : public testing::ConfiguratorWindowTest
{
protected:
    // COLD has no cluster; HA is the official node of a master and two standbys, HAMAINT and
    // HACOLD the same with one standby in ADMIN and OFFLINE; SOLO a master without standbys;
    // STBY is a standby node of its cluster.
    zemsim::testing::ProcessOptions Options() const override
    {
        // The tests read these values back, so a change here needs one there too. HA gives hastby1
        // the delay 30 and the state STANDBY and leaves hastby2 OFFLINE. It has three nodes, which
        // is why a node added to it is expected as number 4, while one added to HAMAINT or HACOLD
        // becomes number 3.
        zemsim::testing::ProcessOptions options;
        options.profileXml = QByteArrayLiteral(R"(<zemsim>
  <server name="localhost" release="7.6.00.12">
    <instance name="COLD" state="OFFLINE"><operator name="dbm" password="dbm"/></instance>
    <instance name="HA" state="ONLINE"><operator name="dbm" password="dbm"/>
      <hotstandby official="127.0.0.1" current="hamaster" storageDll="hsstorage">
        <node number="1" name="hamaster" state="ONLINE"/>
        <node number="2" name="hastby1" delay="30" state="STANDBY"/>
        <node number="3" name="hastby2" state="OFFLINE"/>
      </hotstandby>
    </instance>
    <instance name="HAMAINT" state="ADMIN"><operator name="dbm" password="dbm"/>
      <hotstandby official="127.0.0.1" current="hamaster">
        <node number="1" name="hamaster" state="ADMIN"/>
        <node number="2" name="hastby1" state="STANDBY"/>
      </hotstandby>
    </instance>
    <instance name="HACOLD" state="OFFLINE"><operator name="dbm" password="dbm"/>
      <hotstandby official="127.0.0.1" current="hamaster">
        <node number="1" name="hamaster" state="OFFLINE"/>
        <node number="2" name="hastby1" state="STANDBY"/>
      </hotstandby>
    </instance>
    <instance name="SOLO" state="ONLINE"><operator name="dbm" password="dbm"/>
      <hotstandby official="127.0.0.1" current="solomaster">
        <node number="1" name="solomaster" state="ONLINE"/>
      </hotstandby>
    </instance>
    <instance name="STBY" state="ONLINE"><operator name="dbm" password="dbm"/>
      <hotstandby official="HAVIRT" current="hamaster">
        <node number="1" name="hamaster" state="ONLINE"/>
        <node number="2" name="127.0.0.1" state="STANDBY"/>
      </hotstandby>
    </instance>
  </server>
</zemsim>)");
        return options;
    }
    void StartHss(const QString &instance)
    {
        // With this switch the wizard begins at page 10, the choice between the hot standby
        // actions.
        Start(Connection(instance) + u" -configtype HSS"_s, u"dbm"_s);
    }
    void Choose(int option)
    {
        // The option decides the page that Next leads to: 0 to the enable page 11, 1 to the
        // standby list 12, 2 to the node states 13. Option 0 is the preselected one, so tests of
        // the enable page go on without calling this.
        QRadioButton *radio = Form()->pgcHotStandbySetting->optHotStandbySetting[size_t(option)];
        // A failed ASSERT returns from this helper only. The calling test goes on, so it still has
        // to check the page it reaches.
        ASSERT_TRUE(radio->isEnabled());
        // The click goes near the left edge, onto the button's circle. In a wide widget the centre
        // may lie beyond the end of the caption, where a radio button does not react.
        QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(8, radio->height() / 2));
    }
    QStringList Sent(const QString &word) const { return recorder.Sent(word); }
    static void Select(platform::controls::ListView *list, const QString &node)
    {
        // Rows are keyed by the letter K and the node name, as in Khastby1, so a selection does
        // not depend on the order of the rows.
        list->SetSelectedItem(&list->ListItems().Item(u"K"_s + node));
    }
    QString FinishText() const { return Form()->pgcFinish->lblInfo->Text(); }
    QString StateText() const { return Form()->pgcDBState->lblInfo->Text(); }
    // A button of the state page's toolbar, as the user clicks it.
    void SetState(int command)
    {
        auto *commands = Form()->pgcDBState->Commands();
        commands->EventItemClick(commands->CommandItems()->Item(command).get());
    }
    // The standby instance page's Add with a node typed on the sheet.
    void AddNode(const QString &node)
    {
        // The handler has to stand before the Add click below: the sheet is modal, and the click
        // comes back only after the sheet was closed from inside the handler. Delay and
        // installation path stay untouched, so the resulting command carries the login alone.
        OnSheet sheets([&](frmPPGStandby &sheet) {
            sheet.txtNode->setText(node);
            sheet.txtServerUser->setText(u"dbm"_s);
            sheet.txtServerPassword->setText(u"dbm"_s);
            sheet.ButtonOK()->click();
        });
        Form()->pgcHotStandby2->tbrHotStandby_ButtonClick(u"ADD"_s);
        // A count of 1 also shows that the name was accepted at once, since a refused duplicate
        // opens the sheet a second time.
        ASSERT_EQ(sheets.Seen(), 1);
    }

    // The test framework builds a new fixture for each test, so the record starts empty there. A
    // test that opens the wizard more than once has to clear it itself.
    testing::CommandRecorder recorder;
};

// Walks COLD from no cluster to an enabled one with both fields left empty, then goes back to see
// the enable page read the new cluster. Only the first option is open at the start, because the
// other two need an enabled system.
TEST_F(HotStandbySimTest, EnablingWithEmptyFieldsSendsTheBareCommandAndRegistersTheServersName)
{
    StartHss(u"COLD"_s);
    ASSERT_EQ(Shown(), 10);
    auto *choice = Form()->pgcHotStandbySetting;
    EXPECT_TRUE(choice->optHotStandbySetting[0]->isChecked());
    EXPECT_FALSE(choice->optHotStandbySetting[1]->isEnabled());
    EXPECT_FALSE(choice->optHotStandbySetting[2]->isEnabled());
    EXPECT_EQ(choice->lblInfo[1]->Text(),
              u"The Hot Standby System is not enabled. To add or remove standby instances "
              "enable the Hot Standby System."_s);
    ASSERT_TRUE(Next());
    ASSERT_EQ(Shown(), 11);
    auto *page = Form()->pgcHotStandby1;
    // wbsVisible means that Next is shown but cannot be used; wbsEnabled means that it can. The
    // task pages hold it at wbsVisible until there is a change to carry out, so this pair of
    // states is how the tests see whether the page noticed a change.
    EXPECT_EQ(State(wbtNext), wbsVisible);
    EXPECT_TRUE(page->lblRegister->isVisible());
    QTest::mouseClick(page->chkHotStandby, Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_EQ(State(wbtNext), wbsEnabled);
    EXPECT_TRUE(page->txtOfficialNode->isEnabled());

    // The instance is OFFLINE already: straight to the start page.
    ASSERT_TRUE(Next());
    ASSERT_EQ(Shown(), 17);
    const QString start = Form()->pgcStart->lblInfo->Text();
    EXPECT_TRUE(start.contains(u"Virtual Server Name = 127.0.0.1 (default)<br>"_s))
        << start.toStdString();
    EXPECT_TRUE(start.contains(u"Storage DLL = (use default)<br>"_s));
    ASSERT_TRUE(User());
    ASSERT_EQ(Shown(), 19);
    // The whole command is compared: an empty field must add no option, not an option with an
    // empty value.
    EXPECT_EQ(Sent(u"hss_enable"_s), QStringList{u"hss_enable"_s});
    // The server named the virtual server: that name is registered, not an empty one.
    EXPECT_EQ(Announced("DBRegister"),
              (std::vector<QStringList>{{u"localhost:COLD"_s, u"dbm"_s, u"dbm"_s}}));
    EXPECT_EQ(Frame()->HeaderSubtitle(), u"Changes for the Hot Standby successfully finished."_s);
    const QString finish = FinishText();
    EXPECT_TRUE(finish.startsWith(u"The following settings for the Hot Standby System are now "
                                  "active:<br><br><xm 12><li>Hot Standby System is enabled."
                                  "<br><br>Virtual Server Name = localhost<br>Storage DLL = "
                                  "(use default)<br>Node #1 = localhost Master - "_s))
        << finish.toStdString();

    // Back from the finish page: the enable page reads the enabled cluster.
    ASSERT_TRUE(Back());
    // Back from the finish page skips the start page and lands on the choice of action. The page
    // objects are the same as before the run, so the pointers taken above still hold.
    ASSERT_EQ(Shown(), 10);
    EXPECT_TRUE(choice->optHotStandbySetting[1]->isEnabled());
    ASSERT_TRUE(Next());
    ASSERT_EQ(Shown(), 11);
    EXPECT_TRUE(page->chkHotStandby->isChecked());
    EXPECT_EQ(page->txtOfficialNode->text(), u"localhost"_s);
    EXPECT_FALSE(page->lblRegister->isVisible());
    EXPECT_EQ(State(wbtNext), wbsVisible);
    // The name is compared without outer blanks and without regard to case: ' LOCALHOST ' equals
    // the registered 'localhost' and is no change, while 'havirt' is one and enables Next.
    page->txtOfficialNode->setText(u" LOCALHOST "_s);
    EXPECT_EQ(State(wbtNext), wbsVisible);
    page->txtOfficialNode->setText(u"havirt"_s);
    EXPECT_EQ(State(wbtNext), wbsEnabled);
}

// Adds hastby3 to HA after a first try with the name of a listed node. HASTBY1 is refused although
// the list has hastby1, so the check for duplicates ignores case.
TEST_F(HotStandbySimTest, AnAddSendsTheLoginAndTheOptionsAsTypedAfterADuplicateWasRefused)
{
    StartHss(u"HA"_s);
    ASSERT_EQ(Shown(), 10);
    EXPECT_TRUE(Form()->pgcHotStandbySetting->optHotStandbySetting[2]->isEnabled());
    Choose(1);
    ASSERT_TRUE(Next());
    ASSERT_EQ(Shown(), 12);
    auto *page = Form()->pgcHotStandby2;
    auto &rows = page->lvwHotStandby->ListItems();
    // The cluster has three nodes but the list two rows, since the master is not listed. Row
    // numbers start at 1; column 1 holds the delay and column 2 the installation path.
    ASSERT_EQ(rows.Count(), 2);
    EXPECT_EQ(rows.Item(1).Text(), u"hastby1"_s);
    EXPECT_EQ(rows.Item(1).SubItems(1), u"30"_s);
    EXPECT_EQ(State(wbtNext), wbsVisible);

    // The name of a listed node is refused; OK on the message opens the sheet again with the
    // values just entered.
    dialogs.Answer(platform::win::vbOK);
    QStringList reopened;
    // One handler serves both openings of the sheet. The list is empty only at the first, which
    // fills in everything; the second retypes the node name alone, so a delay of 45 there proves
    // that the sheet kept the earlier entries.
    OnSheet sheets([&](frmPPGStandby &sheet) {
        if (reopened.isEmpty()) {
            EXPECT_EQ(sheet.windowTitle(), u"Standby Instance Properties"_s);
            EXPECT_EQ(sheet.ButtonOK()->isEnabled(), false);
            sheet.txtNode->setText(u"HASTBY1"_s);
            sheet.txtServerUser->setText(u"dbm"_s);
            sheet.txtServerPassword->setText(u"dbm"_s);
            sheet.txtInstallation->setText(u"/opt/zem 76"_s);
            sheet.txtDelay->setText(u"45"_s);
        } else {
            sheet.txtNode->setText(u"hastby3"_s);
        }
        // Recorded after the typing, so the two entries read HASTBY1|45 and hastby3|45.
        reopened.append(sheet.txtNode->text() + u'|' + sheet.txtDelay->text());
        sheet.ButtonOK()->click();
    });
    page->tbrHotStandby_ButtonClick(u"ADD"_s);
    ASSERT_EQ(sheets.Seen(), 2);
    EXPECT_EQ(reopened, (QStringList{u"HASTBY1|45"_s, u"hastby3|45"_s}));
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_EQ(dialogs.Calls()[0].title, u"Error add standby node"_s);
    EXPECT_EQ(dialogs.Calls()[0].prompt,
              u"Can not add standby node 'HASTBY1'. A standby node with this name already exists."_s);
    ASSERT_EQ(rows.Count(), 3);
    EXPECT_EQ(rows.Item(3).Text(), u"hastby3"_s);
    EXPECT_EQ(rows.Item(3).SubItems(2), u"/opt/zem 76"_s);
    EXPECT_EQ(ctlWPGHotStandby2::RowAction(rows.Item(3)), cgwHotStandbyActionAdd);
    EXPECT_EQ(State(wbtNext), wbsEnabled);

    ASSERT_TRUE(Next());
    ASSERT_EQ(Shown(), 17);
    EXPECT_TRUE(Form()->pgcStart->lblInfo->Text().contains(
        u"... add standby instance on <b>hastby3</b><br>"_s));
    ASSERT_TRUE(User());
    ASSERT_EQ(Shown(), 19);
    // User and password are joined by a comma, the path stands in quotes because it contains a
    // blank, and the delay comes last. Path and delay appear only when given: a node added without
    // them yields just 'hss_addstandby hastby3 login=dbm,dbm'.
    EXPECT_EQ(Sent(u"hss_addstandby"_s),
              QStringList{u"hss_addstandby hastby3 login=dbm,dbm path=\"/opt/zem 76\" delay=45"_s});
    EXPECT_EQ(Frame()->HeaderSubtitle(), u"Changes for the Hot Standby successfully finished."_s);
    EXPECT_TRUE(FinishText().contains(u"Node #4 = hastby3 Standby - OFFLINE<br>"_s))
        << FinishText().toStdString();
}

// The delay of a configured standby cannot be typed, so no change reaches the run and the
// actions beside it are done.
TEST_F(HotStandbySimTest, TheDelayOfAConfiguredStandbyCannotBeTypedAndTheRunDoesTheRest)
{
    StartHss(u"HA"_s);
    Choose(1);
    ASSERT_TRUE(Next());
    ASSERT_EQ(Shown(), 12);
    auto *page = Form()->pgcHotStandby2;
    // Delete marks a configured node, a second Delete takes the mark back.
    Select(page->lvwHotStandby, u"hastby1"_s);
    page->tbrHotStandby_ButtonClick(u"DELETE"_s);
    EXPECT_EQ(State(wbtNext), wbsEnabled);
    page->tbrHotStandby_ButtonClick(u"DELETE"_s);
    EXPECT_EQ(State(wbtNext), wbsVisible);

    OnSheet sheets([](frmPPGStandby &sheet) {
        EXPECT_EQ(sheet.windowTitle(), u"hastby1 - Standby Instance Properties"_s);
        EXPECT_FALSE(sheet.txtServerUser->isEnabled());
        EXPECT_FALSE(sheet.txtInstallation->isEnabled());
        EXPECT_TRUE(sheet.lblDelayFixed->isVisible());
        // Real key events are needed here. A call of setText would change even a field that is
        // closed to typing, and the check for the unchanged 30 would then say nothing about the
        // user's way.
        sheet.txtDelay->setFocus();
        sheet.txtDelay->selectAll();
        QTest::keyClicks(sheet.txtDelay, u"90"_s);
        EXPECT_EQ(sheet.txtDelay->text(), u"30"_s);
        sheet.ButtonOK()->click();
    });
    page->tbrHotStandby_ButtonClick(u"PROPERTIES"_s);
    ASSERT_EQ(sheets.Seen(), 1);
    auto &rows = page->lvwHotStandby->ListItems();
    EXPECT_EQ(rows.Item(u"Khastby1"_s).SubItems(1), u"30"_s);
    // OK on an unchanged sheet must leave the row without an action, otherwise Next would open for
    // a run with nothing to do.
    EXPECT_EQ(ctlWPGHotStandby2::RowAction(rows.Item(u"Khastby1"_s)), cgwHotStandbyActionNone);
    EXPECT_EQ(State(wbtNext), wbsVisible);

    Select(page->lvwHotStandby, u"hastby2"_s);
    page->tbrHotStandby_ButtonClick(u"DELETE"_s);
    ASSERT_TRUE(Next());
    ASSERT_EQ(Shown(), 17);
    // The start page lists what the run will do. No 'change' in it means that hastby1, whose sheet
    // was opened and confirmed, is not among the actions.
    EXPECT_FALSE(Form()->pgcStart->lblInfo->Text().contains(u"change"_s));
    // From here on the record holds only what is sent from the start page onwards.
    recorder.Clear();
    ASSERT_TRUE(User());
    ASSERT_EQ(Shown(), 19);
    EXPECT_EQ(Frame()->HeaderSubtitle(), u"Changes for the Hot Standby successfully finished."_s);
    EXPECT_EQ(Sent(u"hss_removestandby"_s), QStringList{u"hss_removestandby hastby2"_s});
    EXPECT_TRUE(FinishText().contains(u"Node #2 = hastby1 Standby - STANDBY<br>"_s))
        << FinishText().toStdString();
    EXPECT_FALSE(FinishText().contains(u"hastby2"_s));
}

// The road to the start page through the state page, for an instance in ADMIN or OFFLINE: the
// state page asks for ONLINE under the header of the standby page, sends nothing until the
// instance is ONLINE, and the add then runs.
TEST_F(HotStandbySimTest, AnAddOnAnInstanceNotOnlineWaitsOnTheStatePageForOnline)
{
    // ADMIN and OFFLINE both count as not ONLINE, and the state page must lead from either to
    // ONLINE with a single click. Each pass opens a wizard of its own.
    for (const QString &instance : {u"HAMAINT"_s, u"HACOLD"_s}) {
        SCOPED_TRACE(instance.toStdString());
        StartHss(instance);
        ASSERT_EQ(Shown(), 10);
        Choose(1);
        ASSERT_TRUE(Next());
        ASSERT_EQ(Shown(), 12);
        AddNode(u"hastby3"_s);
        ASSERT_TRUE(Next());
        ASSERT_EQ(Shown(), 3);
        // The name is taken from the wizard's own instance object, because the page text below is
        // compared as a whole, name included.
        const QString name = Data()->Database()->Name2();
        const QString state = Data()->Database()->State()->Text();
        EXPECT_EQ(Frame()->HeaderTitle(), u"Hot Standby"_s);
        EXPECT_EQ(Frame()->HeaderSubtitle(), u"Add or remove standby instances."_s);
        EXPECT_EQ(StateText(),
                  u"<img 1><xm 12><ym 4><li><b>Database instance '"_s + name
                      + u"' is not in the operational state ONLINE.</b><br><ym 4>To add standby "
                        "instances the database instance must be in the operational state "
                        "ONLINE.<br><ym 4>Choose 'Online' to set the correct operational "
                        "state."_s);
        EXPECT_EQ(State(wbtNext), wbsVisible);
        // Next fails while its button is only visible, so the page cannot be left forwards before
        // the state is right.
        EXPECT_FALSE(Next());

        // Back leads to the standby page with its rows; on again to the state page.
        ASSERT_TRUE(Back());
        ASSERT_EQ(Shown(), 12);
        // The added row has to survive the way to the state page and back; a list filled again
        // from the server would lose it, since nothing has been sent yet.
        EXPECT_TRUE(Form()->pgcHotStandby2->lvwHotStandby->ListItems().Find(u"Khastby3"_s));
        ASSERT_TRUE(Next());
        ASSERT_EQ(Shown(), 3);

        SetState(zemviews::cmdStateOnline);
        EXPECT_EQ(Data()->Database()->State()->Value(), zemobjects::zemDBStateOnline)
            << "from " << state.toStdString();
        EXPECT_EQ(StateText(), u"<img 2><xm 12><ym 4><li><b>Database instance '"_s + name
                                   + u"' is in the operational state ONLINE.</b><br><ym 4>"
                                     "To continue, choose 'Next'."_s);
        EXPECT_EQ(State(wbtNext), wbsEnabled);
        EXPECT_TRUE(Sent(u"hss_addstandby"_s).isEmpty());
        ASSERT_TRUE(Next());
        ASSERT_EQ(Shown(), 17);
        EXPECT_EQ(Frame()->HeaderTitle(), u"Hot Standby"_s);
        ASSERT_TRUE(User());
        ASSERT_EQ(Shown(), 19);
        EXPECT_EQ(Sent(u"hss_addstandby"_s), QStringList{u"hss_addstandby hastby3 login=dbm,dbm"_s});
        EXPECT_EQ(Frame()->HeaderTitle(), u"Hot Standby"_s);
        EXPECT_EQ(Frame()->HeaderSubtitle(), u"Changes for the Hot Standby successfully finished."_s);
        EXPECT_TRUE(FinishText().contains(u"Node #3 = hastby3 Standby - OFFLINE<br>"_s))
            << FinishText().toStdString();
        // The wizard is closed and the record emptied for the next pass. Without the clearing, the
        // second pass would find the add command of the first, and its check for an empty list
        // would fail.
        Form()->close();
        recorder.Clear();
    }
}

// Disabling starts from an ONLINE instance, so the state page comes between the enable page and
// the start page. It appears here for OFFLINE, whereas adding a standby asks for ONLINE.
TEST_F(HotStandbySimTest, DisablingOnAnOnlineInstanceWaitsOnTheStatePageForOffline)
{
    StartHss(u"HA"_s);
    ASSERT_TRUE(Next());
    ASSERT_EQ(Shown(), 11);
    // The box is already checked because HA has a cluster, so this click clears it and thereby
    // asks for disabling.
    QTest::mouseClick(Form()->pgcHotStandby1->chkHotStandby, Qt::LeftButton, {}, QPoint(8, 8));
    ASSERT_TRUE(Next());
    ASSERT_EQ(Shown(), 3);
    EXPECT_EQ(Frame()->HeaderTitle(), u"Hot Standby"_s);
    EXPECT_EQ(Frame()->HeaderSubtitle(), u"Enable or disable the Hot Standby System."_s);
    const QString text = StateText();
    EXPECT_TRUE(text.contains(u"' is not in the operational state OFFLINE.</b><br><ym 4>To enable "
                              "the Hot Standby System the database instance must be in the "
                              "operational state OFFLINE."_s))
        << text.toStdString();
    EXPECT_EQ(State(wbtNext), wbsVisible);
    // ADMIN is a step towards OFFLINE but not enough: Next stays closed until the instance is
    // OFFLINE.
    SetState(zemviews::cmdStateAdmin);
    EXPECT_EQ(State(wbtNext), wbsVisible);
    SetState(zemviews::cmdStateOffline);
    EXPECT_EQ(State(wbtNext), wbsEnabled);
    ASSERT_TRUE(Next());
    ASSERT_EQ(Shown(), 17);
    EXPECT_EQ(Frame()->HeaderTitle(), u"Hot Standby"_s);
    ASSERT_TRUE(User());
    ASSERT_EQ(Shown(), 19);
    EXPECT_EQ(Sent(u"hss_disable"_s), QStringList{u"hss_disable"_s});
}

// A master without standbys: the empty list still shows its captions whole.
TEST_F(HotStandbySimTest, AnEmptyStandbyListShowsEveryCaptionWhole)
{
    StartHss(u"SOLO"_s);
    Choose(1);
    ASSERT_TRUE(Next());
    ASSERT_EQ(Shown(), 12);
    auto *list = Form()->pgcHotStandby2->lvwHotStandby;
    // SOLO has only its master, which the list leaves out, so no row can widen the columns.
    ASSERT_EQ(list->ListItems().Count(), 0);
    QHeaderView *header = list->header();
    for (int column = 0; column < header->count(); ++column) {
        SCOPED_TRACE(list->headerText(column).toStdString());
        // The size hint is the width that the header needs for a section. A narrower section would
        // cut off its caption.
        EXPECT_GE(header->sectionSize(column), header->sectionSizeHint(column));
    }
}

// What the command could not carry is refused on the sheet, which stays open for a correction.
TEST_F(HotStandbySimTest, TheSheetShowsTheRefusalOfWhatTheCommandCannotCarry)
{
    // One entry of the sheet's fields with the outcome expected on OK. The message is matched in
    // part, so its wording may change around that part.
    struct Case
    {
        const char *name;
        QString node, user, password, path, delay;
        QString message; // part of it; empty: accepted
    };
    // The refused characters are those that separate the parts of the add command: a blank ends
    // the node name, a comma parts user from password, a quote ends the path. The delay may go up
    // to 2147483647, the highest signed 32-bit number; 2147483648 is one above it and the refusal
    // names the limit.
    const Case cases[] = {
        {"a plain entry", u"nodeC"_s, u"dbm"_s, u"secret"_s, u"/opt/zem 76"_s, u"45s"_s, {}},
        {"a blank in the node", u"node C"_s, u"dbm"_s, u"pw"_s, {}, u"0"_s, u"The node"_s},
        {"a comma in the login", u"nodeC"_s, u"db,m"_s, u"pw"_s, {}, u"0"_s, u"comma"_s},
        {"a quote in the path", u"nodeC"_s, u"dbm"_s, u"pw"_s, u"/opt/\"x"_s, u"0"_s,
         u"installation path"_s},
        {"a line break in the password", u"nodeC"_s, u"dbm"_s, u"p\nw"_s, {}, u"0"_s,
         u"password"_s},
        {"a delay above 32 bits", u"nodeC"_s, u"dbm"_s, u"pw"_s, {}, u"2147483648"_s,
         u"2147483647"_s},
        {"the highest delay", u"nodeC"_s, u"dbm"_s, u"pw"_s, {}, u"2147483647"_s, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, so that the number of messages counts this case alone.
        platform::win::ScriptedDialogs boxes;
        // The false stands for a new standby, whose node and login can be entered; no instance is
        // needed to check the entries.
        frmPPGStandby sheet(nullptr, false, StandbyValues{});
        sheet.txtNode->setText(c.node);
        sheet.txtServerUser->setText(c.user);
        sheet.txtServerPassword->setText(c.password);
        sheet.txtInstallation->setText(c.path);
        sheet.txtDelay->setText(c.delay);
        // Shown without a modal loop, so that the click on OK returns here and the test can see
        // whether the sheet stayed open.
        sheet.show();
        sheet.ButtonOK()->click();
        if (c.message.isEmpty()) {
            EXPECT_TRUE(boxes.Calls().empty());
            EXPECT_FALSE(sheet.Canceled());
            EXPECT_FALSE(sheet.isVisible());
        } else {
            ASSERT_EQ(boxes.Calls().size(), 1u);
            EXPECT_TRUE(boxes.Calls()[0].prompt.contains(c.message))
                << boxes.Calls()[0].prompt.toStdString();
            EXPECT_TRUE(sheet.isVisible());
            EXPECT_TRUE(sheet.Canceled());
        }
        sheet.close();
    }
}

// Marks one node for each direction and follows both marks to the commands and the finish text.
// Column 1 holds the present state of a node, column 2 the state change planned for it.
TEST_F(HotStandbySimTest, TheStatesPageMarksOfflineAndStandbyNodesAndTheFinishListsEachNode)
{
    StartHss(u"HA"_s);
    Choose(2);
    ASSERT_TRUE(Next());
    ASSERT_EQ(Shown(), 13);
    auto *page = Form()->pgcHotStandby3;
    auto &rows = page->lvwHotStandby->ListItems();
    ASSERT_EQ(rows.Count(), 2);
    EXPECT_EQ(rows.Item(1).SubItems(1), u"STANDBY"_s);
    EXPECT_EQ(rows.Item(2).SubItems(1), u"OFFLINE"_s);
    EXPECT_EQ(State(wbtNext), wbsVisible);

    Select(page->lvwHotStandby, u"hastby1"_s);
    // Each button works only for a node that is not in that state already; the click on the other
    // one leaves the row without a mark.
    page->tbrHotStandby_ButtonClick(u"STANDBY"_s); // not for a STANDBY node
    EXPECT_EQ(rows.Item(1).SubItems(2), QString());
    EXPECT_TRUE(page->cmdOffline->isEnabled());
    EXPECT_FALSE(page->cmdStandby->isEnabled());
    page->tbrHotStandby_ButtonClick(u"OFFLINE"_s);
    EXPECT_EQ(rows.Item(1).SubItems(2), u"Set to state OFFLINE"_s);
    EXPECT_EQ(State(wbtNext), wbsEnabled);
    // The same button clicked again takes the mark back and Next closes again. The third click
    // below sets it once more, so that the run has something to do for hastby1.
    page->tbrHotStandby_ButtonClick(u"OFFLINE"_s);
    EXPECT_EQ(rows.Item(1).SubItems(2), QString());
    EXPECT_EQ(State(wbtNext), wbsVisible);
    page->tbrHotStandby_ButtonClick(u"OFFLINE"_s);

    Select(page->lvwHotStandby, u"hastby2"_s);
    EXPECT_FALSE(page->cmdOffline->isEnabled());
    EXPECT_TRUE(page->cmdStandby->isEnabled());
    page->tbrHotStandby_ButtonClick(u"STANDBY"_s);
    EXPECT_EQ(rows.Item(2).SubItems(2), u"Set to state STANDBY"_s);

    // Whatever the instance's state, on to the start page.
    ASSERT_TRUE(Next());
    ASSERT_EQ(Shown(), 17);
    // Only the end of the text is compared: the two actions must come last and in the order of the
    // rows.
    EXPECT_TRUE(Form()->pgcStart->lblInfo->Text().endsWith(
        u"... set the standby instance on <b>hastby1</b> to <b>OFFLINE</b> state<br>... set the "
        "standby instance on <b>hastby2</b> to <b>STANDBY</b> state<br>"_s));
    ASSERT_TRUE(User());
    ASSERT_EQ(Shown(), 19);
    // The two directions use different commands: OFFLINE is a db_offline carried to the node by
    // hss_execute, STANDBY is a db_standby that takes the node as its argument.
    EXPECT_EQ(Sent(u"hss_execute hastby1"_s), QStringList{u"hss_execute hastby1 db_offline"_s});
    EXPECT_EQ(Sent(u"db_standby"_s), QStringList{u"db_standby hastby2"_s});
    const QString finish = FinishText();
    // The finish page shows the states after the run, so hastby1 and hastby2 have changed places
    // while the master stays ONLINE.
    for (const QString &line : {u"Node #1 = hamaster Master - ONLINE<br>"_s,
                                u"Node #2 = hastby1 Standby - OFFLINE<br>"_s,
                                u"Node #3 = hastby2 Standby - STANDBY<br>"_s}) {
        SCOPED_TRACE(line.toStdString());
        EXPECT_TRUE(finish.contains(line)) << finish.toStdString();
    }
}

// On a standby node the enable page opens but names the virtual server and keeps its fields
// closed. With nothing to change, Next stays closed and neither command may have been sent.
TEST_F(HotStandbySimTest, AStandbyInstanceCannotReachStart)
{
    StartHss(u"STBY"_s);
    ASSERT_EQ(Shown(), 10);
    ASSERT_TRUE(Next());
    ASSERT_EQ(Shown(), 11);
    auto *page = Form()->pgcHotStandby1;
    EXPECT_TRUE(page->lblInfo->Text().contains(u"' is a standby instance in a Hot Standby System "
                                               "with the virtual server name 'HAVIRT'."_s));
    EXPECT_FALSE(page->chkHotStandby->isEnabled());
    EXPECT_FALSE(page->txtOfficialNode->isEnabled());
    EXPECT_EQ(State(wbtNext), wbsVisible);
    EXPECT_FALSE(Next());
    EXPECT_EQ(Shown(), 11);
    EXPECT_TRUE(Sent(u"hss_enable"_s).isEmpty());
    EXPECT_TRUE(Sent(u"hss_disable"_s).isEmpty());
}

} // namespace
} // namespace zemconfigurator
