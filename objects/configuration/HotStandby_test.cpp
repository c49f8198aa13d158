/*
 * Runs HotStandby against a scripted server and checks both what it reads from node lists and
 * which commands it sends, in which order. Cluster wraps a node list into server options, Open
 * yields the database, and replies to single commands are set on server.fake before the call that
 * needs them. Since returns the commands sent after opening, or after the latest Mark, so a test
 * can compare exact sequences.
 */
#include "objects/configuration/HotStandby.h"

#include "objects/session/Database.h"
#include "objects/session/DatabaseTesting_p.h"
#include "objects/session/LastError.h"
#include "objects/session/State.h"

#include "platform/com/AutomationError.h"

#include <gtest/gtest.h>

#include <functional>

namespace zemobjects {
namespace {

using namespace Qt::StringLiterals;
using testing::ScriptedServer;
using Commands = std::vector<std::u16string>;

// The default release is recent enough for the node list to be asked for; a test of older servers
// passes its own.
ScriptedServer::Options Cluster(std::u16string nodes, std::u16string release = u"7.6.00.12")
{
    ScriptedServer::Options options;
    options.release = std::move(release);
    options.hotStandbyNodes = std::move(nodes);
    return options;
}

TEST(HotStandbyTest, NodeListHasGapsDelaysAndTypes)
{
    // Number 2 is missing, only node 1 has a delay, and the last line has an unknown name that
    // must be ignored.
    ScriptedServer server(Cluster(u"HS_STORAGE_DLL\tlibhs\nOFFICIAL_NODE\tHOST\n"
                                  u"CURRENT_NODE\tnodeA\nHS_NODE_001\tnodeA\t30\n"
                                  u"HS_NODE_003\tnodeB\nSOMETHING\telse\n"));
    const auto database = server.Open(); // server name "host"
    const auto hotStandby = database->HotStandby();
    EXPECT_TRUE(hotStandby->Enabled());
    // OFFICIAL_NODE is HOST and the server name is "host": the comparison ignores case.
    EXPECT_EQ(hotStandby->NodeType(0), zemHSNTOfficial);
    EXPECT_EQ(hotStandby->Name(), u"HOST:DB1"_s);
    EXPECT_EQ(hotStandby->StorageDLL(), u"libhs"_s);
    // The highest number counts, not the number of lines: two nodes are listed, but entry 2 exists
    // as a vacant one.
    ASSERT_EQ(hotStandby->NodeCount(), 3);
    EXPECT_EQ(hotStandby->NodeName(1), u"nodeA"_s);
    EXPECT_EQ(hotStandby->NodeDelay(1), 30);
    EXPECT_EQ(hotStandby->NodeType(1), zemHSNTMaster);
    EXPECT_EQ(hotStandby->NodeName(2), u""_s); // vacant
    EXPECT_EQ(hotStandby->NodeDelay(3), 0);
    EXPECT_EQ(hotStandby->NodeType(3), zemHSNTStandby);
    EXPECT_EQ(hotStandby->NodeDatabaseName(1), u"nodeA:DB1"_s);
    // The database part after the colon is cut off and case is ignored, so this finds nodeB at
    // number 3.
    EXPECT_EQ(hotStandby->GetNodeByName(u"NODEB:DB1"_s), 3);
    EXPECT_EQ(hotStandby->GetNodeByName(u"nodeC"_s), -1);
    EXPECT_TRUE(hotStandby->NodeExists(u"NODEA"_s));
    // 4 is the first index past the end of the list.
    EXPECT_THROW(hotStandby->NodeName(4), platform::com::AutomationError);
}

TEST(HotStandbyTest, ADatabaseOnANodeKnowsItsOwnRole)
{
    // The official name HS differs from the server name "host", so the own role has to come from
    // the node list: master when host is the current node, standby when it is merely listed, none
    // when the reply is empty.
    const std::pair<std::u16string, ZEMHotStandbyNodeTypeConstants> cases[] = {
        {u"OFFICIAL_NODE\tHS\nCURRENT_NODE\thost\nHS_NODE_001\thost\n", zemHSNTMaster},
        {u"OFFICIAL_NODE\tHS\nCURRENT_NODE\tother\nHS_NODE_001\tother\nHS_NODE_002\tHOST\n",
         zemHSNTStandby},
        {u"", zemHSNTNone},
    };
    for (const auto &[nodes, type] : cases) {
        SCOPED_TRACE(std::string(nodes.begin(), nodes.end()));
        ScriptedServer server(Cluster(nodes));
        const auto database = server.Open();
        EXPECT_EQ(database->HotStandby()->NodeType(0), type);
        EXPECT_EQ(database->HSDirect(), type == zemHSNTMaster || type == zemHSNTStandby);
    }
}

TEST(HotStandbyTest, OlderServersAndServersWithoutClusterHaveNone)
{
    // The node list would make the cluster enabled if it were read, so the expectations below hold
    // only if the old release keeps it from being asked for. The one node counted is the vacant
    // entry.
    ScriptedServer old(Cluster(u"OFFICIAL_NODE\thost\n", u"7.4.03"));
    const auto database = old.Open();
    EXPECT_FALSE(database->HotStandby()->Enabled());
    EXPECT_EQ(database->HotStandby()->NodeCount(), 1);
    for (const std::u16string &command : old.fake.Commands())
        EXPECT_NE(command, u"hss_getnodes");

    ScriptedServer::Options options;
    // This error code stands for a server without a cluster: opening succeeds and so does a direct
    // Refresh.
    options.rules = {{u"hss_getnodes", u"ERR\n-24996,ERR_PARAM:no hot standby\n"}};
    ScriptedServer none(options);
    const auto other = none.Open();
    EXPECT_TRUE(none.opened);
    EXPECT_TRUE(other->HotStandby()->Refresh());

    // Neither of these errors is the parameter error, so here the failed node list makes opening
    // the database fail.
    options.rules
        = {{u"hss_getnodes", u"ERR\n-24880,ERR_HOTSTANDBY:x\n-24994,ERR_RTE:real reason\n"}};
    ScriptedServer failing(options);
    const auto broken = failing.Open();
    EXPECT_FALSE(failing.opened);
    EXPECT_EQ(broken->LastError()->Number(), -24994); // the second error line wins
}

TEST(HotStandbyTest, OfficialRefreshOpensNodeViewsAndReadsTheirStates)
{
    ScriptedServer server(Cluster(u"OFFICIAL_NODE\thost\nCURRENT_NODE\tnodeA\n"
                                  u"HS_NODE_001\tnodeA\nHS_NODE_002\tnodeB\n"));
    // The state of a node view is asked through this database's session, with the node number in
    // the command. Different states for the two nodes show that the replies are not mixed up.
    server.fake.SetReplyFor(u"hss_execute 1 db_state", u"OK\nSTATE\nADMIN\n");
    server.fake.SetReplyFor(u"hss_execute 2 db_state", u"OK\nSTATE\nSTANDBY\n");
    // The second row spells the node NODEB while the list has nodeB, so its state arrives only if
    // names are matched without regard to case.
    server.fake.SetReplyFor(u"db_execute SELECT LOCALNODE",
                            u"OK\nEND\n'nodeA';'MASTER ONLINE'\n'NODEB';'SYNCHRONIZING'\n");
    const auto database = server.Open();
    const auto state = database->State();
    ASSERT_TRUE(state->Refresh()) << database->LastError()->Text().toStdString();
    const auto hotStandby = database->HotStandby();
    ASSERT_NE(hotStandby->NodeDatabase(1), nullptr);
    EXPECT_EQ(hotStandby->NodeDatabase(1)->State()->Value(), zemDBStateAdmin);
    EXPECT_EQ(hotStandby->NodeDatabase(2)->State()->Value(), zemDBStateStandby);
    EXPECT_EQ(hotStandby->NodeDatabase(2)->HSNodeIndex(), 2);
    EXPECT_EQ(hotStandby->NodeState(1), u"MASTER ONLINE"_s);
    EXPECT_EQ(hotStandby->NodeState(2), u"SYNCHRONIZING"_s);
    const Commands sent = server.Since();
    ASSERT_GE(sent.size(), 3u);
    // No database session was open, so the refresh opens one for the statement and releases it
    // again at the end.
    EXPECT_EQ(Commands(sent.end() - 3, sent.end()),
              (Commands{u"db_connect", u"db_execute SELECT LOCALNODE,STATE FROM SYSINFO.HOTSTANDBYGROUP",
                        u"db_release"}));

    server.Mark(); // a second refresh refreshes the open views in place
    ASSERT_TRUE(state->Refresh(false));
    const Commands again = server.Since();
    EXPECT_EQ(again.front(), u"db_state -v");
    EXPECT_NE(std::find(again.begin(), again.end(), u"hss_execute 2 db_state"), again.end());
    // Starting a parameter session belongs to opening a view; its absence shows that the view was
    // kept.
    EXPECT_EQ(std::find(again.begin(), again.end(), u"hss_execute 2 param_startsession"),
              again.end());
}

TEST(HotStandbyTest, NodeStatesOfAnAdminClusterAreNotAsked)
{
    ScriptedServer::Options options = Cluster(u"OFFICIAL_NODE\thost\nCURRENT_NODE\tnodeA\n"
                                              u"HS_NODE_001\tnodeA\nHS_NODE_002\tnodeB\n");
    options.withStateRule = false;
    ScriptedServer server(options);
    server.fake.SetReplyFor(u"hss_execute", u"OK\nSTATE\nOFFLINE\n");
    const auto database = server.Open();
    // Answers the database's own state command. As the state is ADMIN and not ONLINE, RefreshNodes
    // returns before it sends the statement.
    server.fake.QueueReply(u"OK\nSTATE\nADMIN\n");
    ASSERT_TRUE(database->State()->Refresh(false));
    const auto hotStandby = database->HotStandby();
    // Without the statement the defaults remain: empty for the master nodeA, UNKNOWN for the
    // standby nodeB.
    EXPECT_EQ(hotStandby->NodeState(1), u""_s);
    EXPECT_EQ(hotStandby->NodeState(2), u"UNKNOWN"_s);
    for (const std::u16string &command : server.Since())
        EXPECT_FALSE(command.find(u"HOTSTANDBYGROUP") != std::u16string::npos);
}

TEST(HotStandbyTest, FailingNodeStopsTheNodeRefresh)
{
    ScriptedServer server(Cluster(u"OFFICIAL_NODE\thost\nCURRENT_NODE\tnodeA\n"
                                  u"HS_NODE_001\tnodeA\nHS_NODE_002\tnodeB\n"));
    // Makes opening the view of node 1 fail, while node 2 would still answer.
    server.fake.SetReplyFor(u"hss_execute 1 param_startsession",
                            u"ERR\n-24880,ERR_HOTSTANDBY:node down\n\n");
    const auto database = server.Open();
    EXPECT_FALSE(database->State()->Refresh(false));
    // The error arose in the node view; the number shows that it was copied to the database the
    // caller asks.
    EXPECT_EQ(database->LastError()->Number(), -24880);
    EXPECT_EQ(database->LastError()->Text().left(9), u"node down"_s);
    // The loop over the nodes ends at the first failure, so nothing may be sent to node 2.
    for (const std::u16string &command : server.Since())
        EXPECT_FALSE(command.starts_with(u"hss_execute 2"));
}

TEST(HotStandbyTest, ChangesSendTheirCommandsAndReadTheClusterAgain)
{
    // Pairs a change with the exact text it must send, including the order of the options and the
    // quotes around a library or path.
    struct Case
    {
        std::function<bool(HotStandby &)> change;
        std::u16string command;
    };
    const Case cases[] = {
        {[](HotStandby &hs) { return hs.Enable(); }, u"hss_enable"},
        {[](HotStandby &hs) { return hs.Enable(u"HS"_s, u"hs.so"_s); },
         u"hss_enable lib=\"hs.so\" node=HS"},
        {[](HotStandby &hs) { return hs.Disable(); }, u"hss_disable"},
        {[](HotStandby &hs) { return hs.AddNode(u"nodeC"_s, u"op1"_s, u"secret"_s); },
         u"hss_addstandby nodeC login=op1,secret"},
        {[](HotStandby &hs) {
             return hs.AddNode(u"nodeC"_s, u"op1"_s, u"secret"_s, u"/opt/zem 76"_s, 60, true);
         },
         u"hss_addstandby nodeC login=op1,secret path=\"/opt/zem 76\" delay=60 user=yes"},
        {[](HotStandby &hs) { return hs.RemoveNode(u"nodeB"_s); }, u"hss_removestandby nodeB"},
        {[](HotStandby &hs) { return hs.OfflineStandbyNode(u"nodeB"_s); },
         u"hss_execute nodeB db_offline"},
        {[](HotStandby &hs) { return hs.StandbyStandbyNode(u"nodeB"_s); }, u"db_standby nodeB"},
    };
    for (const Case &entry : cases) {
        SCOPED_TRACE(std::string(entry.command.begin(), entry.command.end()));
        // A new server for each case keeps the commands of one change out of the next, so sent[0]
        // is the change itself.
        ScriptedServer server(Cluster(u"OFFICIAL_NODE\tHS\nCURRENT_NODE\tnodeA\n"
                                      u"HS_NODE_001\tnodeA\nHS_NODE_002\tnodeB\n"));
        const auto database = server.Open();
        ASSERT_TRUE(entry.change(*database->HotStandby()));
        const Commands sent = server.Since();
        ASSERT_GE(sent.size(), 3u);
        EXPECT_EQ(sent[0], entry.command);
        // The node list is read again before the views, since that read drops the old views and
        // creates the entries for the new ones.
        EXPECT_EQ(sent[1], u"hss_getnodes");
        EXPECT_TRUE(sent[2].starts_with(u"hss_execute 1 ")); // the node views follow
        EXPECT_NE(database->HotStandby()->NodeDatabase(2), nullptr);
    }
}

TEST(HotStandbyTest, AFailedOrUnsendableChangeReadsNothing)
{
    ScriptedServer server(Cluster(u"OFFICIAL_NODE\tHS\nHS_NODE_001\tnodeA\n"));
    server.fake.SetReplyFor(u"hss_removestandby", u"ERR\n-24880,ERR_HOTSTANDBY:not a node\n\n");
    const auto database = server.Open();
    const auto hotStandby = database->HotStandby();
    EXPECT_FALSE(hotStandby->RemoveNode(u"nodeX"_s));
    EXPECT_EQ(database->LastError()->Number(), -24880);
    // Exactly one command: after a refused removal neither the node list nor the views are read
    // again.
    EXPECT_EQ(server.Since(), (Commands{u"hss_removestandby nodeX"}));

    // In order: a blank in a node name, an empty node name, a double quote in the library, one in
    // the password, a comma in the user, a double quote in the path, and a line break that would
    // bring in a second command.
    const std::function<bool()> refused[] = {
        [&] { return hotStandby->RemoveNode(u"node X"_s); },
        [&] { return hotStandby->RemoveNode(u""_s); },
        [&] { return hotStandby->Enable(u"HS"_s, u"lib\" -x"_s); },
        [&] { return hotStandby->AddNode(u"nodeC"_s, u"op1"_s, u"pw\" path=/x"_s); },
        [&] { return hotStandby->AddNode(u"nodeC"_s, u"op,1"_s, u"pw"_s); },
        [&] { return hotStandby->AddNode(u"nodeC"_s, u"op1"_s, u"pw"_s, u"/a\"b"_s); },
        [&] { return hotStandby->StandbyStandbyNode(u"nodeB\nhss_disable"_s); },
    };
    for (size_t i = 0; i < std::size(refused); ++i) {
        SCOPED_TRACE(i);
        // The mark and the cleared error make sure that the checks below see only this case and
        // not the one before.
        server.Mark();
        database->LastError()->Clear();
        EXPECT_FALSE(refused[i]());
        // Refusals are reported through SetLibraryError, so the number is the same whichever
        // argument was at fault.
        EXPECT_EQ(database->LastError()->Number(), -24100);
        // The message names the kind of argument and does not quote its value, so the password
        // must not appear in it.
        EXPECT_FALSE(database->LastError()->Text().contains(u"pw"_s));
        EXPECT_TRUE(server.Since().empty());
    }
}

} // namespace
} // namespace zemobjects
