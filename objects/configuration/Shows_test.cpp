/*
 * Tests the show list and the text of a show against a scripted server that answers given commands
 * with fixed replies and records what it was sent. Replies set as rules answer their own command;
 * queued ones serve the show_next calls, which have no rule. Mark sets the point from which Since
 * lists the commands.
 */
#include "objects/configuration/Shows.h"

#include "objects/session/Database.h"
#include "objects/session/DatabaseTesting_p.h"
#include "objects/session/LastError.h"
#include "objects/session/State.h"

#include "platform/com/AutomationError.h"

#include <gtest/gtest.h>

namespace zemobjects {
namespace {

using namespace Qt::StringLiterals;
using Commands = std::vector<std::u16string>;

// Only scripts the db_state reply; the tests that refresh a show first call State()->Refresh to
// take the state over.
testing::ScriptedServer::Options WithState(const std::u16string &state,
                                           std::vector<std::pair<std::u16string, std::u16string>> rules)
{
    testing::ScriptedServer::Options options;
    options.rules = std::move(rules);
    options.rules.emplace_back(u"db_state",
                               u"OK\nSTATE\n" + state + u"\nLOG FULL=NO\nDATA FULL=NO\n");
    return options;
}

TEST(ShowsTest, TheListSkipsEmptyLinesAndDescribesKnownNames)
{
    // Six lines give four shows: the empty line and the one of blanks are left out, and aio keeps
    // its lower case.
    testing::ScriptedServer server(WithState(u"ONLINE", {{u"show_list", u"OK\nIO\n\naio\nCUSTOM\n   \nALL\n"}}));
    const auto database = server.Open();
    const auto shows = database->Shows();
    ASSERT_TRUE(shows->OpenShows());
    ASSERT_EQ(shows->Count(), 4);
    EXPECT_EQ(shows->Item(2)->Name(), u"aio"_s);
    EXPECT_EQ(shows->Item(2)->Description(), u"Input/output activities during data backup"_s);
    EXPECT_EQ(shows->Item(2)->Index(), 2);
    EXPECT_EQ(shows->Item(3)->Description(), u""_s);
    EXPECT_EQ(shows->Item(4)->Description(), u"All information provided by the console"_s);
    EXPECT_EQ(shows->Item(1)->Database(), database.get());

    shows->Remove(2);
    ASSERT_EQ(shows->Count(), 3);
    // CUSTOM moves up from 3 to 2, and its Index follows.
    EXPECT_EQ(shows->Item(2)->Name(), u"CUSTOM"_s);
    EXPECT_EQ(shows->Item(2)->Index(), 2);
    EXPECT_TRUE(shows->Exists(3));
    EXPECT_FALSE(shows->Exists(4));
    EXPECT_THROW(shows->Item(0), platform::com::AutomationError);

    testing::ScriptedServer failing(WithState(u"ONLINE", {{u"show_list", u"ERR\n-24977,ERR_COMMAND:unknown\n"}}));
    const auto other = failing.Open();
    EXPECT_FALSE(other->Shows()->OpenShows());
    EXPECT_EQ(other->Shows()->Count(), 0);
    EXPECT_EQ(other->LastError()->Number(), -24977);
}

TEST(ShowsTest, RefreshDropsTheHeadAndJoinsEveryPart)
{
    testing::ScriptedServer server(WithState(
        u"ONLINE", {{u"show_list", u"OK\nTASKS\n"},
                    {u"show TASKS",
                     u"OK\nCONTINUE\n\n\nSERVERDB: DB1\n\nfirst line\nsecond\n"}}));
    const auto database = server.Open();
    database->State()->Refresh(false);
    // These answer the two show_next calls. The first ends without a line end, so " fourth"
    // continues its line.
    server.fake.QueueReply(u"OK\nCONTINUE\nthird");
    server.fake.QueueReply(u"OK\nEND\n fourth\n");
    const auto shows = database->Shows();
    ASSERT_TRUE(shows->OpenShows());
    server.Mark();
    const auto show = shows->Item(1);
    ASSERT_TRUE(show->Refresh());
    EXPECT_EQ(show->Text(), u"first line\r\nsecond\nthird fourth\n"_s);
    EXPECT_EQ(server.Since(), (Commands{u"show TASKS", u"show_next", u"show_next"}));

    // A failing later part: false, and the text keeps what was read.
    server.fake.QueueReply(u"ERR\n-24999,ERR_X:gone\n");
    // show TASKS has its rule and answers as before, so the queued error meets the first
    // show_next.
    EXPECT_FALSE(show->Refresh());
    EXPECT_EQ(show->Text(), u"first line\r\nsecond\n"_s);
    EXPECT_EQ(database->LastError()->Number(), -24999);
}

TEST(ShowsTest, AnOfflineInstanceSendsNothing)
{
    testing::ScriptedServer server(WithState(u"OFFLINE", {{u"show_list", u"OK\nIO\n"}}));
    const auto database = server.Open();
    database->State()->Refresh(false);
    const auto shows = database->Shows();
    // Reading the list does not depend on the state.
    ASSERT_TRUE(shows->OpenShows());
    // A marker value: it must still be there after the refused Refresh, which reports no error.
    database->LastError()->SetNumber(3);
    server.Mark();
    EXPECT_FALSE(shows->Item(1)->Refresh());
    EXPECT_TRUE(server.Since().empty());
    EXPECT_EQ(database->LastError()->Number(), 3);
    EXPECT_EQ(shows->Item(1)->Text(), u""_s);
}

} // namespace
} // namespace zemobjects
