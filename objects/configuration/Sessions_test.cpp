/*
 * Feeds a scripted users section to the sessions list and checks the entries cut from it, the kill
 * commands sent and the state left after failures. A ScriptedServer answers by command, and Since
 * returns what was sent after the last Mark.
 */
#include "objects/configuration/Sessions.h"

#include "objects/session/Database.h"
#include "objects/session/DatabaseTesting_p.h"
#include "objects/session/LastError.h"

#include "platform/com/AutomationError.h"

#include <gtest/gtest.h>

namespace zemobjects {
namespace {

using namespace Qt::StringLiterals;
using Commands = std::vector<std::u16string>;

// Twelve columns, the last six of no interest; a task id listed twice.
constexpr char16_t UsersSection[] =
    u"OK\nEND\nSSNNSNSSSSSS\n"
    u"Name   |Term  |Task|Sess|Node |Cache|7|8|9|10|11|12\n"
    u"---------------------------------------------------\n"
    u"DBM    |term1 |  11|1001|local|   65|a|b|c|d |e |f\n"
    u"APPUSER|term2 |  12|1002|local|   66|a|b|c|d |e |f\n"
    u"APPUSER|term3 |  13|1003|other|   67|a|b|c|d |e |f\n"
    u"DOUBLE |term4 |  12|1004|other|   68|a|b|c|d |e |f\n";

// The section has twelve columns, more than the ten the list first makes room for, so this also
// covers the growth of the column table.
TEST(SessionsTest, RefreshCutsTheColumnsOfTheUsersSection)
{
    testing::ScriptedServer server;
    server.fake.SetReplyFor(u"info USERS -d", UsersSection);
    const auto database = server.Open();
    const auto sessions = database->Sessions();
    ASSERT_TRUE(sessions->Refresh());
    // Four lines give three entries: DOUBLE repeats task id 12, and the first entry with that id,
    // APPUSER on term2, stays.
    ASSERT_EQ(sessions->Count(), 3);
    const auto second = sessions->Item(u"12"_s);
    EXPECT_EQ(second->Index(), 2);
    EXPECT_EQ(second->Name(), u"APPUSER"_s);
    EXPECT_EQ(second->TerminalID(), u"term2"_s);
    EXPECT_EQ(second->SessionID(), u"1002"_s);
    EXPECT_EQ(second->Node(), u"local"_s);
    EXPECT_EQ(second->CatalogCacheSize(), u"66"_s);
    EXPECT_FALSE(second->Checked());
    EXPECT_EQ(sessions->Item(3)->TaskID(), u"13"_s);
    EXPECT_EQ(sessions->Item(1)->Database(), database.get());
    EXPECT_THROW(sessions->Item(u"99"_s), platform::com::AutomationError);
    EXPECT_EQ(server.Since(), (Commands{u"sql_connect", u"info USERS -d", u"sql_release"}));

    // Later entries move up: task 12 goes from position 2 to 1, and with two entries left position
    // 3 no longer exists.
    sessions->Remove(1);
    EXPECT_EQ(sessions->Item(1)->TaskID(), u"12"_s);
    EXPECT_EQ(sessions->Item(1)->Index(), 1);
    EXPECT_TRUE(sessions->Exists(u"13"_s));
    EXPECT_FALSE(sessions->Exists(3));
}

// Ticks are set on the entries themselves, and Kill sends its commands in list order.
TEST(SessionsTest, KillEndsTheTickedSessionsAndStopsAtTheFirstFailure)
{
    testing::ScriptedServer server;
    server.fake.SetReplyFor(u"info USERS -d", UsersSection);
    server.fake.SetReplyFor(u"db_cons kill 12", u"ERR\n-24996,ERR_PARAM:no such task\n");
    const auto database = server.Open();
    const auto sessions = database->Sessions();
    ASSERT_TRUE(sessions->Refresh());
    server.Mark();
    EXPECT_TRUE(sessions->Kill()); // nothing ticked
    EXPECT_TRUE(server.Since().empty());

    sessions->Item(1)->SetChecked(true);
    sessions->Item(3)->SetChecked(true);
    ASSERT_TRUE(sessions->Kill());
    EXPECT_EQ(server.Since(), (Commands{u"db_cons kill 11", u"db_cons kill 13"}));

    server.Mark();
    // Task 13 is still ticked from above, so the single command sent below proves that the failure
    // at task 12 ended the loop.
    sessions->Item(1)->SetChecked(false);
    sessions->Item(2)->SetChecked(true);
    EXPECT_FALSE(sessions->Kill());
    EXPECT_EQ(server.Since(), (Commands{u"db_cons kill 12"}));
    EXPECT_EQ(database->LastError()->Number(), -24996);
    EXPECT_EQ(sessions->Count(), 3); // the list stays until the next refresh
}

// Covers a section that cannot be read and one that has fewer columns than a session has fields.
TEST(SessionsTest, AFailedSectionReadLeavesAnEmptyList)
{
    testing::ScriptedServer server;
    server.fake.SetReplyFor(u"info USERS -d", u"ERR\n-24950,ERR_STATE:not online\n");
    const auto database = server.Open();
    const auto sessions = database->Sessions();
    EXPECT_FALSE(sessions->Refresh());
    EXPECT_EQ(sessions->Count(), 0);
    EXPECT_EQ(database->LastError()->Number(), -24950);

    // Fewer than six columns: the missing ones stay empty.
    testing::ScriptedServer narrow;
    // Three columns only, so the session id, node and cache size have no place in the line and
    // must come out empty, without disturbing the task id.
    narrow.fake.SetReplyFor(u"info USERS -d",
                            u"OK\nEND\nSSN\nName |Term |Task\n----\nDBM  |t1   |  11\n");
    const auto other = narrow.Open();
    ASSERT_TRUE(other->Sessions()->Refresh());
    const auto only = other->Sessions()->Item(1);
    EXPECT_EQ(only->TaskID(), u"11"_s);
    EXPECT_EQ(only->SessionID(), u""_s);
    EXPECT_EQ(only->CatalogCacheSize(), u""_s);
}

} // namespace
} // namespace zemobjects
