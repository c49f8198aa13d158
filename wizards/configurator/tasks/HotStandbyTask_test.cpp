// The hot standby task without a server: the action list and the start text of each job as
// case tables.

#include "wizards/configurator/tasks/HotStandbyTask.h"

#include "objects/session/Database.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace zemconfigurator {
namespace {

// The task has no instance here: adding, deleting, reading and clearing actions work on the list
// alone.
TEST(HotStandbyTaskTest, TheActionListKeepsItsOrderAndRefusesIndexesOutsideIt)
{
    HotStandbyTask task;
    EXPECT_EQ(task.StandbyCount(), 0);
    task.AddStandby(cgwHotStandbyActionAdd, u"nodeC"_s, u"dbm"_s, u"secret"_s, u"/opt/zem"_s, 30,
                    true);
    task.AddStandby(cgwHotStandbyActionDelete, u"nodeB"_s);
    ASSERT_EQ(task.StandbyCount(), 2);

    StandbyAction action;
    ASSERT_TRUE(task.GetStandby(0, action));
    EXPECT_EQ(action.lAction, cgwHotStandbyActionAdd);
    EXPECT_EQ(action.sNode, u"nodeC"_s);
    EXPECT_EQ(action.sUser, u"dbm"_s);
    EXPECT_EQ(action.sPassword, u"secret"_s);
    EXPECT_EQ(action.sInstPath, u"/opt/zem"_s);
    EXPECT_EQ(action.lDelay, 30);
    EXPECT_TRUE(action.bSaveUser);
    ASSERT_TRUE(task.GetStandby(1, action));
    EXPECT_EQ(action.lAction, cgwHotStandbyActionDelete);
    EXPECT_EQ(action.sNode, u"nodeB"_s);
    // The second action was added with a node only, so the other fields hold AddStandby's
    // defaults. It also shows that GetStandby overwrites the whole action, since the same variable
    // held the user dbm before.
    EXPECT_TRUE(action.sUser.isEmpty());

    // With two actions the valid indexes are 0 and 1, so 2 is the first one past the end; -1
    // covers the lower side.
    for (const qint32 index : {2, -1, 100}) {
        // Made anew for each index, so a value written by one wrong call cannot hide in the next
        // check.
        StandbyAction untouched;
        untouched.sNode = u"kept"_s;
        EXPECT_FALSE(task.GetStandby(index, untouched)) << index;
        EXPECT_EQ(untouched.sNode, u"kept"_s) << index;
    }
    task.ClearStandbys();
    EXPECT_EQ(task.StandbyCount(), 0);
    // Index 0 was valid before the clearing and is now outside the list.
    EXPECT_FALSE(task.GetStandby(0, action));
}

// The cases are filled by position, so the order of the fields must match the table in the test.
// The name is printed when a case fails, and text is the whole expected start text, not a part of
// it.
struct StartCase
{
    const char *name;
    CGWHotStandbySettingConstants setting;
    bool enable;
    QString official;
    QString storage;
    std::vector<std::pair<CGWHotStandbyActionConstants, QString>> actions;
    QString text;
};

TEST(HotStandbyTaskTest, TheStartTextTellsWhatStartWillDo)
{
    // The two adjacent literals become one before the suffix applies, so the line breaks belong to
    // the same QString.
    const QString enableHead
        = u"Choose 'Start' to enable the Hot Standby System for database instance <b>DB1</b>."_s
          "<br><br>";
    // Node and state jobs share this head. With an empty action list it is the complete text.
    const QString list = u"Choose 'Start' to ...<br><br><xm 16><li>"_s;
    // Disabling ignores the name and the library even when both are given. Two blanks stand before
    // the default mark because the instance has no session and its computer name is empty. The
    // refused change of nodeD leaves no line between nodeC and nodeB, and a job value outside the
    // known ones, here 7, gives an empty text.
    const std::vector<StartCase> cases = {
        {"disable",
         cgwHotStandbySetting1,
         false,
         u"HSVIRT"_s,
         u"hs.so"_s,
         {},
         u"Choose 'Start' to disable the Hot Standby System for database instance <b>DB1</b>."_s},
        {"enable with empty fields",
         cgwHotStandbySetting1,
         true,
         {},
         {},
         {},
         enableHead + u"Virtual Server Name =  (default)<br>Storage DLL = (use default)<br>"_s},
        {"enable with name and library",
         cgwHotStandbySetting1,
         true,
         u"HSVIRT"_s,
         u"hs.so"_s,
         {},
         enableHead + u"Virtual Server Name = HSVIRT<br>Storage DLL = hs.so<br>"_s},
        {"enable with a library only",
         cgwHotStandbySetting1,
         true,
         {},
         u"hs.so"_s,
         {},
         enableHead + u"Virtual Server Name =  (default)<br>Storage DLL = hs.so<br>"_s},
        {"adds and removes; a change is refused when given",
         cgwHotStandbySetting2,
         false,
         {},
         {},
         {{cgwHotStandbyActionAdd, u"nodeC"_s},
          {cgwHotStandbyActionChange, u"nodeD"_s},
          {cgwHotStandbyActionDelete, u"nodeB"_s}},
         list + u"... add standby instance on <b>nodeC</b><br>"_s
             + u"... delete standby instance on <b>nodeB</b><br>"_s},
        {"no node actions", cgwHotStandbySetting2, false, {}, {}, {}, list},
        {"state changes",
         cgwHotStandbySetting3,
         false,
         {},
         {},
         {{cgwHotStandbyActionOffline, u"nodeB"_s}, {cgwHotStandbyActionStandby, u"nodeC"_s}},
         list + u"... set the standby instance on <b>nodeB</b> to <b>OFFLINE</b> state<br>"_s
             + u"... set the standby instance on <b>nodeC</b> to <b>STANDBY</b> state<br>"_s},
        {"no state actions", cgwHotStandbySetting3, false, {}, {}, {}, list},
        {"unknown job", CGWHotStandbySettingConstants(7), true, {}, {}, {}, QString()},
    };
    // One instance serves all cases; it has a name for the texts but no session.
    const auto database = std::make_shared<zemobjects::Database>();
    database->SetName(u"DB1"_s);
    for (const StartCase &c : cases) {
        // A new task for each case keeps the actions of one case out of the next.
        HotStandbyTask task;
        task.SetDatabase(database);
        task.Setting = c.setting;
        task.Enable = c.enable;
        task.OfficialNode = c.official;
        task.StorageDLL = c.storage;
        // The result is not checked, since the change in the table is refused on purpose; the
        // expected text shows which actions were kept.
        for (const auto &[action, node] : c.actions)
            task.AddStandby(action, node);
        EXPECT_EQ(task.TextStart(), c.text) << c.name;
    }
}

TEST(HotStandbyTaskTest, BackOnTheFinishPageClearsTheFillFlagsOnly)
{
    HotStandbyTask task;
    task.Init1 = task.Init2 = task.Init3 = true;
    task.Setting = cgwHotStandbySetting3;
    task.AddStandby(cgwHotStandbyActionOffline, u"nodeB"_s);
    // The pages are to be filled again, while the chosen job and the actions already listed must
    // survive.
    task.ClearFillFlags();
    EXPECT_FALSE(task.Init1 || task.Init2 || task.Init3);
    EXPECT_EQ(task.Setting, cgwHotStandbySetting3);
    EXPECT_EQ(task.StandbyCount(), 1);
}

TEST(HotStandbyTaskTest, WithoutAnInstanceNothingRuns)
{
    HotStandbyTask task;
    // The job is left at its default, disabling the system, and is turned down for want of an
    // instance.
    EXPECT_FALSE(task.Run());
}

} // namespace
} // namespace zemconfigurator
