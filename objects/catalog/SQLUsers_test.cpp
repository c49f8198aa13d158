/*
 * Runs a database's user collection against a ScriptedServer that hands out queued replies in
 * order, one per command, so the replies have to be queued in the order the code sends its
 * commands. A reply starts with OK or ERR; rows follow END when they are complete, or CONTINUE
 * when sql_fetch has to bring more. The tests cover the columns chosen per release, the check of a
 * single user, the paged list with its failures, and the positions and keys of the collection,
 * which need no replies.
 */
#include "objects/catalog/SQLUsers.h"

#include "objects/catalog/MonitorTesting_p.h"
#include "objects/catalog/SQLUser.h"

#include "platform/com/AutomationError.h"

#include <gtest/gtest.h>

namespace zemobjects {
namespace {

using namespace Qt::StringLiterals;
using testing::Commands;
using testing::ScriptedServer;
using testing::SentWith;
using testing::ServerOptions;

// The second line carries the general error number and the third the SQL number, which is what
// SQLNumber returns. SQL number 100 counts as an empty result here, not as a failure.
const std::u16string NoRow = u"ERR\n-24988,ERR_SQL:sql error\n100,Row not found\n";
// GROUPNAME ... ISREPLICATIONUSER of a 7.6 server.
const std::u16string BobRow = u"'';'BOB';'DBA';'MULTIPLE';(null);10;(null);'ASCII';'20240131';"
                              u"'00134500';'20240201';'00101500';'20240131';'00134500';'YES'\n";

TEST(SQLUsersTest, TheQueryHasTheColumnsOfTheRelease)
{
    // 7.3 has PERMLIMIT and TEMPLIMIT, 7.4 lacks both, and 7.6 adds DEFAULTCODE and
    // ISREPLICATIONUSER. A reply row carries no column names, so its fields can only be matched by
    // the order of this list.
    const std::pair<std::u16string, QString> cases[] = {
        {u"7.3.00.25", u"SELECT GROUPNAME,USERNAME,USERMODE,CONNECTMODE,PERMLIMIT,TEMPLIMIT,"
                       u"MAXTIMEOUT,COSTWARNING,COSTLIMIT,CREATEDATE,CREATETIME,ALTERDATE,"
                       u"ALTERTIME,PWCREADATE,PWCREATIME FROM USERS"_s},
        {u"7.4.03.00", u"SELECT GROUPNAME,USERNAME,USERMODE,CONNECTMODE,MAXTIMEOUT,COSTWARNING,"
                       u"COSTLIMIT,CREATEDATE,CREATETIME,ALTERDATE,ALTERTIME,PWCREADATE,"
                       u"PWCREATIME FROM USERS"_s},
        {u"7.6.00.04", u"SELECT GROUPNAME,USERNAME,USERMODE,CONNECTMODE,MAXTIMEOUT,COSTWARNING,"
                       u"COSTLIMIT,DEFAULTCODE,CREATEDATE,CREATETIME,ALTERDATE,ALTERTIME,"
                       u"PWCREADATE,PWCREATIME,ISREPLICATIONUSER FROM USERS"_s},
    };
    for (const auto &[release, statement] : cases) {
        SCOPED_TRACE(statement.toStdString());
        ScriptedServer server(ServerOptions(release));
        const auto database = server.Open();
        EXPECT_EQ(database->SQLUsers()->SelectStatement(), statement);
        database->CleanUp();
    }
}

TEST(SQLUsersTest, CheckReadsTheUpperCasedUserAndNeverAnswersWithAStaleOne)
{
    ScriptedServer server(ServerOptions(u"7.6.00.12"));
    const auto database = server.Open();
    const auto users = database->SQLUsers();
    server.fake.QueueReply(u"OK\n"); // sql_connect
    server.fake.QueueReply(u"OK\nEND\n" + BobRow);
    server.fake.QueueReply(u"OK\n"); // sql_release
    ASSERT_TRUE(users->CheckSQLUser(u"bob"_s, u"pw"_s));
    const auto bob = users->Current();
    ASSERT_TRUE(bob);
    EXPECT_EQ(bob->UserName(), u"BOB"_s);
    EXPECT_EQ(bob->UserMode(), zemSQLUserModeDBA);
    EXPECT_EQ(bob->UserConnect(), zemSQLUserConnectMultiple);
    EXPECT_EQ(bob->MaxTimeout(), 0);
    EXPECT_EQ(bob->CostWarning(), 10);
    EXPECT_EQ(bob->CostLimit(), 0); // "(null)"
    EXPECT_EQ(bob->DefaultCode(), zemSQLUserDefaultCodeAscii);
    EXPECT_TRUE(bob->IsReplicationUser());
    // '20240201' and '00101500' combine to 10:15 on 1 February: the time has eight digits, with
    // the hour in the first four (0010), then minutes 15 and seconds 00.
    EXPECT_EQ(bob->AlterDate(), QDateTime(QDate(2024, 2, 1), QTime(10, 15)));
    // A user read by a check belongs to no collection, unlike the listed users, whose Parent is
    // the collection.
    EXPECT_FALSE(bob->Parent());

    // A user without a row still passes the check, but Current has to be empty afterwards; BOB
    // from the check before would be a wrong answer.
    server.fake.QueueReply(u"OK\n");
    server.fake.QueueReply(NoRow);
    server.fake.QueueReply(u"OK\n");
    EXPECT_TRUE(users->CheckSQLUser(u"o'hara"_s, u"pw"_s));
    EXPECT_FALSE(users->Current());
    const auto sent = server.Since();
    // Each check sends connect, select and release, so index 4 is the select of the second check.
    ASSERT_EQ(sent.size(), 6u);
    // The connect sends the name as typed. Only the literal in the WHERE clause is upper-cased,
    // with its quote doubled: o'hara becomes 'O''HARA'.
    EXPECT_EQ(sent[0], u"sql_connect bob,pw");
    EXPECT_TRUE(sent[1].ends_with(u" FROM USERS WHERE USERNAME='BOB'"));
    EXPECT_TRUE(sent[4].ends_with(u" WHERE USERNAME='O''HARA'"));
    EXPECT_EQ(sent[5], u"sql_release");
}

TEST(SQLUsersTest, AFailedCheckIsFalseWithTheServersError)
{
    ScriptedServer server(ServerOptions(u"7.6.00.12"));
    const auto database = server.Open();
    server.fake.QueueReply(u"OK\n");
    server.fake.QueueReply(u"ERR\n-24988,ERR_SQL:sql error\n-4004,Unknown table name\n");
    server.fake.QueueReply(u"OK\n");
    EXPECT_FALSE(database->SQLUsers()->CheckSQLUser(u"BOB"_s, u"pw"_s));
    // The release is answered with OK after the error, and that must not wipe the error.
    EXPECT_EQ(database->LastError()->SQLNumber(), -4004);
    EXPECT_EQ(server.Since().back(), u"sql_release");
}

TEST(SQLUsersTest, TheListIsReadToItsEndAcrossParts)
{
    ScriptedServer server(ServerOptions(u"7.4.03.00"));
    const auto database = server.Open();
    const auto users = database->SQLUsers();
    // Thirteen fields, matching the 7.4 column list. A row with a group but an empty user name
    // stands for the group itself.
    const auto row = [](const std::u16string &group, const std::u16string &name) {
        return u"'" + group + u"';'" + name
               + u"';'STANDARD';'SINGLE';(null);(null);(null);'';'';'';'';'';''\n";
    };
    server.fake.QueueReply(u"OK\n");
    server.fake.QueueReply(u"OK\nCONTINUE\n" + row(u"", u"ANN") + row(u"STAFF", u""));
    server.fake.QueueReply(u"OK\nCONTINUE\n" + row(u"STAFF", u"BEN"));
    server.fake.QueueReply(u"OK\nEND\n" + row(u"", u"CAL"));
    ASSERT_TRUE(users->OpenSQLUsers(u"mona"_s, u"pw"_s));
    // Two rows come with the execute and one with each of two fetches.
    ASSERT_EQ(users->Count(), 4);
    EXPECT_EQ(users->Item(2)->ItemType(), zemSQLUserItemTypeGroup);
    EXPECT_EQ(users->Item(3)->Name(), u"STAFF:BEN"_s);
    EXPECT_EQ(users->Item(3)->Index(), 3);
    EXPECT_EQ(users->ItemByName(u"CAL"_s), users->Item(4));
    EXPECT_EQ(users->Item(4)->DefaultCode(), zemSQLUserDefaultCodeDefault);
    EXPECT_EQ(users->Item(4)->Parent(), users.get());
    EXPECT_EQ(SentWith(server, u"sql_fetch").size(), 2u);
    EXPECT_TRUE(SentWith(server, u"sql_execute")[0].ends_with(u" WHERE OWNER='MONA'"));
    // The session stays open, so each refresh below needs replies only for its select and fetches,
    // none for a connect.
    EXPECT_TRUE(database->ConnectedSQL());

    // No rows at all is an empty list; any other failure is an error.
    server.fake.QueueReply(NoRow);
    EXPECT_TRUE(users->RefreshSQLUsers());
    EXPECT_EQ(users->Count(), 0);
    server.fake.QueueReply(u"OK\nCONTINUE\n" + row(u"", u"ANN"));
    server.fake.QueueReply(u"ERR\n-24988,ERR_SQL:sql error\n-903,Host file I/O error\n");
    // ANN had arrived before the fetch failed; a partial list is dropped, not kept.
    EXPECT_FALSE(users->RefreshSQLUsers());
    EXPECT_EQ(users->Count(), 0);
    EXPECT_EQ(database->LastError()->SQLNumber(), -903);

    // Parts that announce more but bring nothing, or a user listed twice, end the list.
    server.fake.QueueReply(u"OK\nCONTINUE\n" + row(u"", u"ANN"));
    server.fake.QueueReply(u"OK\nCONTINUE\n");
    EXPECT_FALSE(users->RefreshSQLUsers());
    EXPECT_EQ(database->LastError()->Number(), -24100);
    server.fake.QueueReply(u"OK\nEND\n" + row(u"", u"ANN") + row(u"", u"ANN"));
    EXPECT_FALSE(users->RefreshSQLUsers());
    EXPECT_EQ(database->LastError()->Number(), -24100);
    EXPECT_EQ(users->Count(), 0);
}

TEST(SQLUsersTest, EntriesKeepTheirPositionsAndUniqueKeys)
{
    ScriptedServer server;
    const auto database = server.Open();
    const auto users = database->SQLUsers();
    const auto add = [&users](const QString &name) {
        auto user = users->NewItem();
        user->SetUserName(name);
        users->Add(user);
        return user;
    };
    const auto ann = add(u"ANN"_s);
    add(u"BEN"_s);
    add(u"CAL"_s);
    EXPECT_THROW(add(u"ANN"_s), platform::com::AutomationError);
    // A quoted name keeps its case on the server: "ann" is another user than ANN.
    const auto quoted = add(u"ann"_s);
    EXPECT_EQ(users->ItemByName(u"ann"_s), quoted);
    EXPECT_EQ(users->ItemByName(u"ANN"_s), ann);
    EXPECT_FALSE(users->Exists(u"Ann"_s));
    // The quoted user was added last, at position 4, so removing it leaves the others at 1 to 3.
    users->Remove(quoted->Index());
    EXPECT_EQ(users->Count(), 3);

    ann->SetUserName(u"ANNA"_s);
    // Rename takes the position and files the entry under its new name. Object and position stay
    // the same, and the old key is gone.
    users->Rename(1);
    EXPECT_EQ(users->Item(1), ann);
    EXPECT_EQ(ann->Index(), 1);
    EXPECT_TRUE(users->Exists(u"ANNA"_s));
    EXPECT_FALSE(users->Exists(u"ANN"_s));

    // BEN leaves and CAL moves from 3 to 2. A position past the end then throws, while an unknown
    // name gives null.
    users->Remove(2);
    EXPECT_EQ(users->Item(2)->UserName(), u"CAL"_s);
    EXPECT_EQ(users->Item(2)->Index(), 2);
    EXPECT_THROW(users->Item(3), platform::com::AutomationError);
    EXPECT_FALSE(users->ItemByName(u"BEN"_s));

    // The test still holds ann, so the entry outlives the list and its link back has to be
    // cleared.
    users->CleanUp();
    EXPECT_EQ(users->Count(), 0);
    EXPECT_FALSE(ann->Parent());
    EXPECT_FALSE(users->Database());
}

} // namespace
} // namespace zemobjects
