// The hot standby task against the simulator: enable with empty fields and the registration
// announcement, the node and state actions in list order stopping at the first failure, a
// change that is never counted as done, and the finish texts with the nodes as reread.

#include "wizards/configurator/tasks/HotStandbyTask.h"

#include "objects/configuration/HotStandby.h"
#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "objects/session/State.h"
#include "platform/ipc/testing/RecordingInstanceNotifier.h"
#include "platform/win/MsgBox.h"
#include "simulator/testing/SimulatorTest.h"
#include "wizards/configurator/CommandRecorder_p.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace zemconfigurator {
namespace {

using namespace zemobjects;
using platform::ipc::testing::Announcement;

// Each test opens an instance with Open, fills the public fields or the action list of task, calls
// Run and compares what came of it: the texts in running, the boxes in dialogs, the announcements
// in log and the nodes the instance reports. The finish page comes last, through Finish, which
// also fills subtitle.
class HotStandbyTaskSimTest : public zemsim::testing::SimulatorTest
{
protected:
    zemsim::testing::ProcessOptions Options() const override
    {
        // One plain instance, and one master with two standbys (one of them OFFLINE).
        zemsim::testing::ProcessOptions options;
        // The tests count on these values: nodeB has number 2, delay 30 and state STANDBY, nodeC
        // has number 3 and is OFFLINE, so a node added later becomes number 4. PLAIN has no
        // hotstandby element and is therefore the instance on which the system can be newly
        // enabled.
        options.profileXml = QByteArrayLiteral(R"(<zemsim>
  <server name="localhost" release="7.6.00.12">
    <instance name="PLAIN" state="ONLINE"><operator name="dbm" password="dbm"/></instance>
    <instance name="CLUSTER" state="ONLINE"><operator name="dbm" password="dbm"/>
      <hotstandby official="HSVIRT" current="localhost">
        <node number="1" name="localhost" state="ONLINE"/>
        <node number="2" name="nodeB" delay="30" state="STANDBY"/>
        <node number="3" name="nodeC" state="OFFLINE"/>
      </hotstandby>
    </instance>
  </server>
</zemsim>)");
        return options;
    }

    void TearDown() override
    {
        // The task has no instance if an assertion ended Open before SetDatabase. The session is
        // cleaned up ahead of the base class's own teardown.
        if (task.Database())
            task.Database()->CleanUp();
        zemsim::testing::SimulatorTest::TearDown();
    }

    // A fatal assertion leaves only the function it stands in, so a failure here would let the
    // test go on with no instance. That is why the tests wrap the call in ASSERT_NO_FATAL_FAILURE.
    void Open(const QString &instance)
    {
        auto database = std::make_shared<Database>();
        database->SetServername(Sim().Address()); // as the connect page sets it
        database->SetDatabaseName(instance);
        database->SetUserName(u"dbm"_s);
        database->SetPassword(u"dbm"_s);
        ASSERT_TRUE(database->OpenSession(true)) << database->LastError()->Text().toStdString();
        // The nodes must be read once before the task gets the instance, because tests query
        // Cluster() before any run.
        ASSERT_TRUE(database->HotStandby()->RefreshNodes())
            << database->LastError()->Text().toStdString();
        task.SetDatabase(database);
        task.SetNotifier(&notifier);
        // The text is recorded before its command goes out, so running also holds the step that
        // failed.
        task.SetRunningText([this](const QString &text) { running.push_back(text); });
    }
    // Needs a successful Open, as it goes through the task's instance without a check.
    std::shared_ptr<HotStandby> Cluster() { return task.Database()->HotStandby(); }
    QString Finish() { return task.TextFinish(subtitle); }

    // Declared ahead of notifier, whose initialiser takes it: members are built in the order of
    // declaration.
    std::shared_ptr<std::vector<Announcement>> log = std::make_shared<std::vector<Announcement>>();
    platform::ipc::testing::RecordingInstanceNotifier notifier{log};
    platform::win::ScriptedDialogs dialogs;
    testing::CommandRecorder recorder; // before the session opens
    // The task keeps a plain pointer to notifier. Standing after it, the task is destroyed first
    // and never holds a pointer to a notifier that is gone.
    HotStandbyTask task;
    std::vector<QString> running;
    QString subtitle;
};

TEST_F(HotStandbyTaskSimTest, EnablingWithEmptyFieldsUsesTheServersDefaultsAndRegistersItsName)
{
    ASSERT_NO_FATAL_FAILURE(Open(u"PLAIN"_s));
    ASSERT_FALSE(Cluster()->Enabled());
    task.Setting = cgwHotStandbySetting1;
    task.Enable = true;
    // The start text shows this name as the default when OfficialNode is empty, so it must be
    // known; an empty one would let the check below pass without proving anything.
    const QString computer = task.Database()->ComputerName();
    ASSERT_FALSE(computer.isEmpty());
    EXPECT_TRUE(task.TextStart().contains(u"Virtual Server Name = "_s + computer
                                          + u" (default)<br>Storage DLL = (use default)<br>"_s));

    ASSERT_TRUE(task.Run()) << task.Database()->LastError()->Text().toStdString();
    EXPECT_TRUE(dialogs.Calls().empty());
    EXPECT_EQ(running,
              std::vector<QString>{u"Please wait while enabling the Hot Standby System ..."_s});
    // Neither a node nor a library clause went out: the server took its own name, no library.
    ASSERT_TRUE(Cluster()->Enabled());
    EXPECT_EQ(Cluster()->OfficialNode(), u"localhost"_s);
    EXPECT_TRUE(Cluster()->StorageDLL().isEmpty());
    // The name the server reports, not ":" and the database name.
    ASSERT_EQ(log->size(), 1u);
    EXPECT_EQ(log->front().member, QString::fromLatin1(platform::ipc::MemberRegister));
    EXPECT_EQ(log->front().arguments.join(u'|'),
              u"localhost:PLAIN|"_s + task.Database()->UserName() + u"|dbm"_s);

    const QString text = Finish();
    // Valid only after Finish, which writes it.
    EXPECT_EQ(subtitle, u"Changes for the Hot Standby successfully finished."_s);
    EXPECT_TRUE(
        text.startsWith(u"The following settings for the Hot Standby System are now active:"_s
                        "<br><br><xm 12><li>Hot Standby System is enabled.<br><br>"
                        "Virtual Server Name = localhost<br>Storage DLL = (use default)<br>"
                        "Node #1 = localhost Master - ONLINE<br>"_s))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith(u"To continue configuring the database instance, choose 'Back'."_s));
}

TEST_F(HotStandbyTaskSimTest, ANewVirtualNameOfAnEnabledSystemIsSetAndRegistered)
{
    ASSERT_NO_FATAL_FAILURE(Open(u"CLUSTER"_s));
    task.Setting = cgwHotStandbySetting1;
    task.Enable = true;
    task.OfficialNode = u"HSNEW"_s;
    // The line break follows the name directly: a name that was given carries no default mark.
    EXPECT_TRUE(task.TextStart().contains(u"Virtual Server Name = HSNEW<br>"_s));
    ASSERT_TRUE(task.Run()) << task.Database()->LastError()->Text().toStdString();
    EXPECT_EQ(Cluster()->OfficialNode(), u"HSNEW"_s);
    EXPECT_EQ(Cluster()->NodeCount(), 3); // the nodes stay
    // The system was enabled already, and still the new name is announced, once.
    ASSERT_EQ(log->size(), 1u);
    // value(0) yields an empty string for an empty list, so a missing argument fails the
    // comparison and does not stop the program.
    EXPECT_EQ(log->front().arguments.value(0), u"HSNEW:CLUSTER"_s);
}

TEST_F(HotStandbyTaskSimTest, DisablingAnnouncesNothingAndTheFinishTextSaysSo)
{
    ASSERT_NO_FATAL_FAILURE(Open(u"CLUSTER"_s));
    task.Setting = cgwHotStandbySetting1;
    task.Enable = false;
    ASSERT_TRUE(task.Run()) << task.Database()->LastError()->Text().toStdString();
    EXPECT_EQ(running,
              std::vector<QString>{u"Please wait while disabling the Hot Standby System ..."_s});
    EXPECT_FALSE(Cluster()->Enabled());
    EXPECT_TRUE(log->empty());
    // The list closes right after this sentence: with the system disabled there are no lines for
    // server name, library or nodes.
    EXPECT_TRUE(Finish().contains(u"<li>Hot Standby System is disabled.<br><br><xp 0><li>"_s));
}

TEST_F(HotStandbyTaskSimTest, TheFinishPageListsEachNodeWithItsRoleAndState)
{
    ASSERT_NO_FATAL_FAILURE(Open(u"CLUSTER"_s));
    // No run comes before this, so the text shows the instance's settings as they stand.
    const QString text = Finish();
    // The profile names localhost as the current node, and it is listed as Master; the two others
    // are Standby. The word after the dash is each node's state from the profile.
    EXPECT_TRUE(text.contains(u"Virtual Server Name = HSVIRT<br>Storage DLL = (use default)<br>"_s
                              "Node #1 = localhost Master - ONLINE<br>"
                              "Node #2 = nodeB Standby - STANDBY<br>"
                              "Node #3 = nodeC Standby - OFFLINE<br>"_s))
        << text.toStdString();
}

TEST_F(HotStandbyTaskSimTest, NodeActionsRunInOrderAndStopAtTheFirstFailure)
{
    ASSERT_NO_FATAL_FAILURE(Open(u"CLUSTER"_s));
    task.Setting = cgwHotStandbySetting2;
    // The path contains a blank, so the action also shows that such a path goes through. The
    // second action fails on its password, as the operator's is dbm, and the third stands behind
    // it to show that the run has ended.
    task.AddStandby(cgwHotStandbyActionAdd, u"nodeD"_s, u"dbm"_s, u"dbm"_s, u"/opt/zem 76"_s, 45,
                    true);
    task.AddStandby(cgwHotStandbyActionAdd, u"nodeE"_s, u"dbm"_s, u"wrong"_s);
    task.AddStandby(cgwHotStandbyActionDelete, u"nodeB"_s);

    EXPECT_FALSE(task.Run());
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_EQ(dialogs.Calls()[0].title, u"Error"_s);
    // Three actions are listed but two texts appear: nodeD, which worked, and nodeE, which failed.
    EXPECT_EQ(running.size(), 2u);
    EXPECT_EQ(running.back(),
              u"Please wait while adding the standby instance on <b>nodeE</b> ..."_s);
    EXPECT_TRUE(Cluster()->NodeExists(u"nodeD"_s));
    // NodeDelay takes the node's number, so the name is looked up first.
    EXPECT_EQ(Cluster()->NodeDelay(Cluster()->GetNodeByName(u"nodeD"_s)), 45);
    EXPECT_FALSE(Cluster()->NodeExists(u"nodeE"_s));
    EXPECT_TRUE(Cluster()->NodeExists(u"nodeB"_s)); // the third action was not sent

    const auto error = task.Database()->LastError();
    const QString text = Finish();
    EXPECT_EQ(subtitle, u"An error occurred while changing Hot Standby settings."_s);
    EXPECT_TRUE(text.startsWith(u"<img 1><xm 12><ym 4><li><b>"_s + QString::number(error->Number())
                                + u' ' + error->Text() + u"</b><br><br><xp 0><li>"_s));
    // A failed run still lists what was done before the failure. The profile has three nodes, so
    // nodeD appears as number 4.
    EXPECT_TRUE(text.contains(u"Node #4 = nodeD Standby - OFFLINE<br>"_s)) << text.toStdString();
}

TEST_F(HotStandbyTaskSimTest, AChangedDelayIsRefusedWhenAddedSoTheRunDoesTheRest)
{
    ASSERT_NO_FATAL_FAILURE(Open(u"CLUSTER"_s));
    task.Setting = cgwHotStandbySetting2;
    // The profile gives nodeB a delay of 30; asking for 90 is refused at once, before any run.
    EXPECT_FALSE(task.AddStandby(cgwHotStandbyActionChange, u"nodeB"_s, {}, {}, {}, 90));
    EXPECT_EQ(task.StandbyCount(), 0);
    EXPECT_EQ(task.Database()->LastError()->Text(),
              u"The delay time of a configured standby instance cannot be changed."_s);
    EXPECT_TRUE(task.AddStandby(cgwHotStandbyActionDelete, u"nodeC"_s));
    ASSERT_EQ(task.StandbyCount(), 1);

    // The refusal above is still the last error, and TextFinish judges success by it: left in
    // place, it would make the subtitle report a failure after a good run.
    task.Database()->LastError()->Clear(); // as WizardData does before a run
    ASSERT_TRUE(task.Run()) << task.Database()->LastError()->Text().toStdString();
    EXPECT_TRUE(dialogs.Calls().empty());
    EXPECT_EQ(running,
              std::vector<QString>{
                  u"Please wait while deleting the standby instance on <b>nodeC</b> ..."_s});
    // Node 2 is nodeB, which keeps its 30.
    EXPECT_EQ(Cluster()->NodeDelay(2), 30);
    EXPECT_FALSE(Cluster()->NodeExists(u"nodeC"_s));
    Finish();
    EXPECT_EQ(subtitle, u"Changes for the Hot Standby successfully finished."_s);
}

TEST_F(HotStandbyTaskSimTest, StateActionsSetTheStandbysOfflineAndStandby)
{
    ASSERT_NO_FATAL_FAILURE(Open(u"CLUSTER"_s));
    task.Setting = cgwHotStandbySetting3;
    // nodeB starts as STANDBY and nodeC as OFFLINE, so each action really changes a state.
    task.AddStandby(cgwHotStandbyActionOffline, u"nodeB"_s);
    task.AddStandby(cgwHotStandbyActionStandby, u"nodeC"_s);
    ASSERT_TRUE(task.Run()) << task.Database()->LastError()->Text().toStdString();
    // The parentheses are needed: the preprocessor does not see braces as grouping, and the comma
    // between the two texts would split the macro's arguments.
    EXPECT_EQ(
        running,
        (std::vector<QString>{
            u"Please wait while setting the standby instance on <b>nodeB</b> to OFFLINE state ..."_s,
            u"Please wait while setting the standby instance on <b>nodeC</b> to STANDBY state ..."_s}));
    EXPECT_EQ(Cluster()->NodeDatabase(2)->State()->Value(), zemDBStateOffline);
    EXPECT_EQ(Cluster()->NodeDatabase(3)->State()->Value(), zemDBStateStandby);
    EXPECT_TRUE(Finish().contains(u"Node #2 = nodeB Standby - OFFLINE<br>"
                                  "Node #3 = nodeC Standby - STANDBY<br>"_s));
}

TEST_F(HotStandbyTaskSimTest, AnEmptyListSendsNothingAndSucceeds)
{
    ASSERT_NO_FATAL_FAILURE(Open(u"CLUSTER"_s));
    // Proves that the recorder sees the traffic; otherwise the empty lists below would mean
    // nothing.
    ASSERT_FALSE(recorder.All().isEmpty()); // the session's own commands went through it
    recorder.Clear();
    // The first job is left out because it works from Enable and its two text fields, not from the
    // action list.
    for (const auto setting : {cgwHotStandbySetting2, cgwHotStandbySetting3}) {
        task.Setting = setting;
        EXPECT_TRUE(task.Run());
        EXPECT_EQ(recorder.All(), QStringList()) << int(setting);
    }
    EXPECT_TRUE(running.empty());
    EXPECT_TRUE(dialogs.Calls().empty());
}

} // namespace
} // namespace zemconfigurator
