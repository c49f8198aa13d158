/*
 * Checks the enabling rules by running UpdateCommands on a real command table and reading back the
 * items. The gates and masks come from that table and the cells from the pass, so the tests cover
 * the two together. Most cases start from one connected instance and change a single input at a
 * time. Within a test the same items are used for several passes, so a state left behind by an
 * earlier case would show as well.
 */
#include "client/mainwindow/modCmdSet.h"

#include "client/mainwindow/modCmdInit.h"
#include "commands/CommandList.h"

#include <gtest/gtest.h>

#include <set>

namespace zemclient {
namespace {

using namespace zemcommands;
using modCmdSet::CommandInputs;

class CommandRulesTest : public ::testing::Test
{
protected:
    // No test here looks at images, so the image list is null; both check settings are on.
    CommandRulesTest() { modCmdInit::InitCommandItems(main, control, sub, nullptr, true, true); }

    bool On(qint32 key) const { return main.CommandItems()->Item(key)->Enabled(); }
    bool Shown(qint32 key) const { return main.CommandItems()->Item(key)->Visible(); }
    void Update(const CommandInputs &in) { modCmdSet::UpdateCommands(*main.CommandItems(), in); }
    // Reduces the keys to those that are enabled, so that one comparison checks which must be on
    // and which must be off.
    std::set<qint32> EnabledOf(std::initializer_list<qint32> keys) const
    {
        std::set<qint32> result;
        for (qint32 key : keys)
            if (On(key))
                result.insert(key);
        return result;
    }

    // An online OLTP instance of 7.6, selected in the instance list of a folder.
    static CommandInputs Online(qint32 version = 0x07060010)
    {
        CommandInputs in;
        in.focusType = 3;
        in.nodeType = 2;
        in.hasEntry = true;
        in.connected = true;
        in.state = 5;
        in.version = version;
        // Keeps major and minor and clears the rest: 0x07060010 becomes 0x07060000.
        in.versionMain = version & 0x7fff0000;
        return in;
    }

    CommandList main;
    CommandList control;
    CommandList sub;
};

// The same 43 keys as the rows of the state table in the pass; a new row there needs its key here.
const std::initializer_list<qint32> GroupKeys = {35, 36, 37, 39, 40, 41, 42, 43, 44, 45, 46, 47,
                                                 48, 51, 52, 54, 55, 57, 58, 59, 60, 61, 63, 64,
                                                 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76,
                                                 77, 78, 79, 80, 81, 82, 83};

TEST_F(CommandRulesTest, WithoutConnectionOnlyTheWizardsOfTheGroupsAreOn)
{
    // connected stays false, so the groups read the first column of the table.
    CommandInputs in;
    in.focusType = 3;
    in.nodeType = 2;
    in.hasEntry = true;
    Update(in);
    EXPECT_EQ(EnabledOf(GroupKeys), (std::set<qint32>{35, 36, 37}));
    EXPECT_TRUE(On(32));
    EXPECT_TRUE(Shown(32));
    EXPECT_FALSE(Shown(33));
    EXPECT_TRUE(On(97));
    // Having an entry is not enough for 87: it needs a connection and a state of at most 2.
    EXPECT_FALSE(On(87));
    EXPECT_FALSE(Shown(48)); // the entry has no SysDD page
    EXPECT_FALSE(On(101));
    EXPECT_FALSE(On(7));
    EXPECT_FALSE(On(15));
}

TEST_F(CommandRulesTest, VersionGatesFollowThePackedNumber)
{
    struct Case
    {
        qint32 version;
        std::set<qint32> expected;
    };
    // Each step opens what its gate allows: 7.1 none of them, 7.3 the ten gated at 7.2, 7.4 adds
    // 46 and 7.5 adds 47.
    const Case cases[] = {
        {0x07010000, {}},
        {0x07030000, {43, 44, 45, 51, 52, 54, 55, 58, 59, 70}},
        {0x07040300, {43, 44, 45, 46, 51, 52, 54, 55, 58, 59, 70}},
        {0x07050000, {43, 44, 45, 46, 47, 51, 52, 54, 55, 58, 59, 70}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.version);
        Update(Online(c.version));
        EXPECT_EQ(EnabledOf({43, 44, 45, 46, 47, 51, 52, 54, 55, 58, 59, 70}), c.expected);
        // 39 and 40 carry no gate, so they are on even at 7.1.
        EXPECT_TRUE(On(39));
        EXPECT_TRUE(On(40));
    }
}

TEST_F(CommandRulesTest, InstanceTypeMaskLetsAmbThroughFrom74)
{
    struct Case
    {
        qint32 type;
        qint32 version;
        bool on;
    };
    // 51, 52 and 54 have mask 5. Type 1 fails it at 7.3 and is let through at 7.4, types 0 and 2
    // have their bits in it, and type 7 is not tested against the mask at all.
    const Case cases[] = {{1, 0x07030000, false}, {1, 0x07040000, true}, {0, 0x07030000, true},
                          {2, 0x07030000, true}, {7, 0x07030000, true}};
    for (const Case &c : cases) {
        // Type and version in one number for the trace: type 1 at 7.3 gives 1000 + 0x0703, which
        // is 2795.
        SCOPED_TRACE(c.type * 1000 + (c.version >> 16));
        CommandInputs in = Online(c.version);
        in.instanceType = c.type;
        Update(in);
        const std::set<qint32> expected = c.on ? std::set<qint32>{51, 52, 54} : std::set<qint32>{};
        EXPECT_EQ(EnabledOf({51, 52, 54}), expected);
        EXPECT_TRUE(On(55)); // no mask
    }
}

TEST_F(CommandRulesTest, FullAndIndirectTurnOffTheirCells)
{
    CommandInputs in = Online();
    in.full = true;
    Update(in);
    EXPECT_EQ(EnabledOf({41, 42, 45, 47, 48, 51, 67, 69, 73}), std::set<qint32>{});
    // In state 5 these cells are On or NI, which do not ask whether the database is full.
    EXPECT_EQ(EnabledOf({46, 57, 59, 60, 61, 63, 64, 65, 66, 75}),
              (std::set<qint32>{46, 57, 59, 60, 61, 63, 64, 65, 66, 75}));
    in.full = false;
    in.indirect = true;
    in.nodeIndex = 1;
    Update(in);
    // Two causes meet here: the node index turns off 33, 85, 86 and 87, and the indirect flag
    // turns off the NI and NINF cells of the rest.
    EXPECT_EQ(EnabledOf({33, 85, 86, 87, 35, 36, 37, 64, 65, 66, 51}), std::set<qint32>{});
    EXPECT_TRUE(On(46));
    // 33 is off but still the visible one of the pair, because the connection exists.
    EXPECT_TRUE(Shown(33));
    EXPECT_FALSE(Shown(32));
}

TEST_F(CommandRulesTest, StateColumnsDecideSnapshotsDropAndTermcharSets)
{
    CommandInputs in = Online(0x07050000);
    // State 3 reads the V75 cells of 77 to 80, which 7.5 just meets. It is also past the limit of
    // 2 for 87.
    in.state = 3;
    Update(in);
    EXPECT_EQ(EnabledOf({77, 78, 79, 80, 87, 41}), (std::set<qint32>{77, 78, 79, 80}));
    // In state 2 the cells of 77 and 59 are Off and that of 58 is On.
    in.state = 2;
    Update(in);
    EXPECT_EQ(EnabledOf({77, 87, 59, 58}), (std::set<qint32>{87, 58}));
    in.state = 5;
    Update(in);
    EXPECT_FALSE(On(72));
    EXPECT_FALSE(On(74)); // 7.5.00.00 is below 7.5.00.19
    // Both version fields are changed together, since some rules read the main version and others
    // the full one.
    in.version = 0x07030000;
    in.versionMain = 0x07030000;
    Update(in);
    EXPECT_TRUE(On(72));
    // Values at the limits: one number below 0x07060002 fails, 0x0706000A passes and the number
    // before it does not.
    EXPECT_TRUE(modCmdSet::CanLoadTutorial(0x07050013, 0x07050000));
    EXPECT_FALSE(modCmdSet::CanLoadTutorial(0x07060001, 0x07060000));
    EXPECT_TRUE(modCmdSet::HasAutoExtend(0x0706000A, 0x07060000));
    EXPECT_FALSE(modCmdSet::HasAutoExtend(0x07060009, 0x07060000));
}

TEST_F(CommandRulesTest, FileCommandsFollowFocusAndNode)
{
    struct Case
    {
        qint32 focus;
        qint32 node;
        std::set<qint32> on; // of 6, 13, 9, 10, 11
    };
    // Focus 2 with node 0 expects an empty set, which shows that the five are turned off there and
    // not just left as they were. The order matters: the last case leaves 9 and 11 on for the
    // check after the loop.
    const Case cases[] = {
        {4, 0, {13, 9, 11}},     {2, 0, {}},          {2, 1, {6, 10, 11}}, {1, 2, {6, 9, 10, 11}},
        {2, 3, {11}},            {2, 4, {13, 9, 11}}, {2, 6, {9, 11}},     {2, 7, {11}},
        {3, 2, {9, 11}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.focus * 10 + c.node);
        CommandInputs in;
        in.focusType = c.focus;
        in.nodeType = c.node;
        in.hasEntry = true;
        Update(in);
        EXPECT_EQ(EnabledOf({6, 13, 9, 10, 11}), c.on);
    }
    // Without a focused control the five keep their state.
    CommandInputs none;
    Update(none);
    // 9 and 11 are what the last case, focus 3 with node 2, left behind.
    EXPECT_EQ(EnabledOf({6, 13, 9, 10, 11}), (std::set<qint32>{9, 11}));
}

TEST_F(CommandRulesTest, ServersRootOrNoNodeLeavesInstanceCommandsOff)
{
    CommandInputs in = Online();
    in.focusType = 2;
    // Node type 3 does not accept instance commands, so the inputs of a connected instance do not
    // help.
    in.nodeType = 3;
    Update(in);
    EXPECT_EQ(EnabledOf({32, 34, 97, 84, 85, 86, 87}), std::set<qint32>{});
    EXPECT_TRUE(Shown(32));
}

TEST_F(CommandRulesTest, WhileBusyOnlyStopIsOnAndTheNextPassEndsIt)
{
    // A full pass first, so that there are enabled commands for the busy state to turn off.
    Update(Online());
    modCmdSet::DisableCommandsBusy(*main.CommandItems());
    for (const auto &item : *main.CommandItems()) {
        SCOPED_TRACE(item->Key());
        const qint32 type = item->ItemType();
        if (type == cmdTypeSubCommand || type == cmdTypeSeperator)
            EXPECT_TRUE(item->Enabled()); // submenus still open
        else
            EXPECT_EQ(item->Enabled(), item->Key() == 101);
    }
    Update(Online());
    EXPECT_FALSE(On(101));
    EXPECT_TRUE(On(21));
}

} // namespace
} // namespace zemclient
