/*
 * Drives single user entries against a scripted server and compares the exact commands they send.
 * The fixture's Start builds server, database and user list for one release and must run before
 * the other helpers, which use those three objects. A test then makes an entry with User, changes
 * it through its setters, calls Create, Alter, Rename, Copy or Delete, and reads the result from
 * Sent and from the database's last error. The tests of quoting and of password masking need no
 * server and call their functions directly.
 */
#include "objects/catalog/SQLUser.h"

#include "objects/catalog/MonitorTesting_p.h"
#include "objects/catalog/SQLUsers.h"
#include "objects/catalog/modQuote.h"
#include "objects/session/CommandMask.h"

#include <gtest/gtest.h>

#include <functional>

namespace zemobjects {
namespace {

using namespace Qt::StringLiterals;
using testing::Commands;
using testing::ScriptedServer;
using testing::ServerOptions;

TEST(modQuoteTest, QuoteNameDoublesInnerQuotesAndKeepsAWellQuotedName)
{
    // Each pair is a raw name and its quoted form. A name that is already well quoted comes back
    // unchanged; otherwise inner quotes are doubled and a pair is put around it, so A"B becomes
    // "A""B". A lone quote is no quoted name: it is doubled and wrapped, which gives four quotes.
    const std::pair<QString, QString> cases[] = {
        {u"BOB"_s, u"\"BOB\""_s},
        {u""_s, u"\"\""_s},
        {u"\"BOB\""_s, u"\"BOB\""_s},
        {u"\"A\"\"B\""_s, u"\"A\"\"B\""_s},
        {u"A\"B"_s, u"\"A\"\"B\""_s},
        // Quoted at both ends, but an inner quote would end the name early.
        {u"\"X\" PASSWORD y\""_s, u"\"\"\"X\"\" PASSWORD y\"\"\""_s},
        {u"\""_s, u"\"\"\"\""_s},
    };
    for (const auto &[name, quoted] : cases) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(modQuote::QuoteName(name), quoted);
    }
}

TEST(modQuoteTest, OnlyPlainWordsGoUnquoted)
{
    EXPECT_TRUE(modQuote::IsWordCarried(u"Secret_1#@$"_s));
    // The empty word is refused along with blanks, punctuation, quotes, dashes and line breaks,
    // because bare text in a statement has nothing to mark where it ends.
    for (const QString &word :
         {u""_s, u"a b"_s, u"a;DROP"_s, u"pw'"_s, u"pw\""_s, u"pw--"_s, u"pw\nx"_s, u"a,b"_s}) {
        SCOPED_TRACE(word.toStdString());
        EXPECT_FALSE(modQuote::IsWordCarried(word));
    }
    // Names are judged more loosely than bare words, since QuoteName can express blanks and inner
    // quotes. An empty name and one with a line break stay refused even so.
    EXPECT_TRUE(modQuote::IsNameCarried(u"My \"odd\" name"_s));
    EXPECT_FALSE(modQuote::IsNameCarried(u"two\nlines"_s));
    EXPECT_FALSE(modQuote::IsNameCarried(u""_s));
}

class SQLUserTest : public ::testing::Test
{
protected:
    void Start(const std::u16string &release)
    {
        // The old fake must be gone before the new one becomes the client library.
        m_users.reset();
        // The list goes first, then the database, then the server, the reverse of the order in
        // which they are built below. The members are declared so that the fixture's destruction
        // follows the same order.
        m_database.reset();
        m_server.reset();
        m_server = std::make_unique<ScriptedServer>(ServerOptions(release));
        m_database = m_server->Open();
        m_users = m_database->SQLUsers();
    }
    // Every entry starts with the password pw, so a test about something else can call Create at
    // once. An empty name together with a group makes the entry a user group.
    std::shared_ptr<SQLUser> User(const QString &name, ZEMSQLUserModeConstants mode,
                                  const QString &group = {})
    {
        // NewItem links the entry to the list as its parent but does not add it, so Count and the
        // keys stay as they are.
        auto user = m_users->NewItem();
        user->SetUserName(name);
        user->SetGroupname(group);
        user->SetPassword(u"pw"_s);
        user->SetUserMode(mode);
        return user;
    }
    // The commands of opening the database are not part of the result: after Start and one Create
    // the tests expect exactly one command.
    Commands Sent() const { return m_server->Since(); }
    // The error object belongs to the database, so entries made after the same Start report into
    // the same place and a later failure replaces an earlier one.
    std::shared_ptr<LastError> Error() const { return m_database->LastError(); }

    std::unique_ptr<ScriptedServer> m_server;
    std::shared_ptr<Database> m_database;
    std::shared_ptr<SQLUsers> m_users;
};

TEST_F(SQLUserTest, CreateWritesTheOptionsOfTheRelease)
{
    struct Case
    {
        std::u16string release;
        // Runs on a fresh DBA user between its construction and Create, so a case holds only the
        // options it is about.
        std::function<void(SQLUser &)> set;
        std::u16string statement;
    };
    const Case cases[] = {
        {u"7.6.00.12",
         [](SQLUser &user) {
             user.SetMaxTimeout(60);
             user.SetCostWarning(100);
             user.SetCostLimit(200);
             user.SetUserConnect(zemSQLUserConnectMultiple);
             user.SetDefaultCode(zemSQLUserDefaultCodeAscii);
             user.SetIsReplicationUser(true);
         },
         u"CREATE USER \"NAME\" PASSWORD pw DBA TIMEOUT 60 COSTWARNING 100 COSTLIMIT 200 NOT "
         u"EXCLUSIVE DEFAULTCODE ASCII REPLICATION"},
        {u"7.3.00.25", [](SQLUser &user) { user.SetTempLimit(500); },
         u"CREATE USER \"NAME\" PASSWORD pw DBA TEMPLIMIT 500"},
        {u"7.4.03.32", [](SQLUser &user) { user.SetTempLimit(500); },
         u"CREATE USER \"NAME\" PASSWORD pw DBA"},
        {u"7.4.02.10", [](SQLUser &user) { user.SetDefaultCode(zemSQLUserDefaultCodeUnicode); },
         u"CREATE USER \"NAME\" PASSWORD pw DBA"},
        {u"7.6.00.04", [](SQLUser &user) { user.SetIsReplicationUser(true); },
         u"CREATE USER \"NAME\" PASSWORD pw DBA REPLICATION"},
        {u"7.6.00.05", [](SQLUser &user) { user.SetUserConnect(zemSQLUserConnectDisabled); },
         u"CREATE USER \"NAME\" PASSWORD pw DBA DISABLE CONNECT"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString::fromStdU16String(c.release).toStdString());
        // A new server per case gives each one its own release and an empty command log.
        Start(c.release);
        const auto user = User(u"NAME"_s, zemSQLUserModeDBA);
        c.set(*user);
        ASSERT_TRUE(user->Create());
        EXPECT_EQ(Sent(), (Commands{u"sql_execute " + c.statement}));
        // The CREATE is the only command sent, so the date is filled in without reading the user
        // back. The year check tells a real date from the zero date of an unset one.
        EXPECT_TRUE(user->CreateDate().date().isValid());
        EXPECT_GT(user->CreateDate().date().year(), 2000);
    }
}

TEST_F(SQLUserTest, GroupsAndTheirUsersHaveTheirOwnStatements)
{
    Start(u"7.6.00.12");
    // The entry has a group and no user name, so Create writes CREATE USERGROUP and leaves out the
    // password that the helper set.
    const auto group = User({}, zemSQLUserModeResource, u"STAFF"_s);
    group->SetCostLimit(40);
    ASSERT_TRUE(group->Create());
    const auto member = User(u"ANN"_s, zemSQLUserModeStandard, u"STAFF"_s);
    // The member takes mode and cost limit from the group it is given: STANDARD becomes RESOURCE
    // and the limit becomes 40. Its statement names only the group, not these values.
    ASSERT_TRUE(member->Create(group.get()));
    EXPECT_EQ(member->UserMode(), zemSQLUserModeResource);
    EXPECT_EQ(member->CostLimit(), 40);
    // The display name joins group and user with a colon. The list builds its keys from this name.
    EXPECT_EQ(member->Name(), u"STAFF:ANN"_s);
    ASSERT_TRUE(member->Alter()); // a member alone has nothing to alter
    // The same argument adds RESTRICT to the group's DROP but not to the member's, as the expected
    // commands show.
    ASSERT_TRUE(member->Delete(true));
    ASSERT_TRUE(group->Delete(true));
    ASSERT_TRUE(group->Rename(u"CREW"_s));
    EXPECT_EQ(group->Groupname(), u"CREW"_s);
    // Five commands for six successful calls after the group's Create began the sequence: the
    // member's Alter returns true without sending one.
    EXPECT_EQ(Sent(), (Commands{u"sql_execute CREATE USERGROUP \"STAFF\" RESOURCE COSTLIMIT 40",
                                u"sql_execute CREATE USER \"ANN\" PASSWORD pw USERGROUP \"STAFF\"",
                                u"sql_execute DROP USER \"ANN\"",
                                u"sql_execute DROP USERGROUP \"STAFF\" RESTRICT",
                                u"sql_execute RENAME USERGROUP \"STAFF\" TO \"CREW\""}));
}

// Unlike Create, Alter writes options that were never set, as NULL, so that taking a limit away
// reaches the server too.
TEST_F(SQLUserTest, AlterWritesEveryOptionAndCommits)
{
    Start(u"7.6.00.12");
    const auto sys = User(u"SYS"_s, zemSQLUserModeDBA);
    ASSERT_TRUE(sys->Alter());
    EXPECT_EQ(Sent(), (Commands{u"sql_execute ALTER USER \"SYS\"  TIMEOUT NULL COSTWARNING NULL "
                                u"COSTLIMIT NULL EXCLUSIVE ENABLE CONNECT",
                                u"sql_execute COMMIT"}));
    EXPECT_GT(sys->AlterDate().date().year(), 2000);

    Start(u"7.3.00.25");
    const auto old = User(u"OLD"_s, zemSQLUserModeStandard);
    // The older release still has PERMLIMIT and TEMPLIMIT, so the value set here is written while
    // the unset PERMLIMIT goes out as NULL.
    old->SetTempLimit(500);
    old->SetUserConnect(zemSQLUserConnectMultiple);
    ASSERT_TRUE(old->Alter());
    EXPECT_EQ(Sent(), (Commands{u"sql_execute ALTER USER \"OLD\" STANDARD PERMLIMIT NULL "
                                u"TEMPLIMIT 500 TIMEOUT NULL COSTWARNING NULL COSTLIMIT NULL "
                                u"NOT EXCLUSIVE",
                                u"sql_execute COMMIT"}));
}

TEST_F(SQLUserTest, AChangeTheStatementCannotExpressFailsAndSendsNothing)
{
    Start(u"7.6.00.04");
    const auto user = User(u"BOB"_s, zemSQLUserModeStandard);
    user->SetUserConnect(zemSQLUserConnectDisabled);
    EXPECT_FALSE(user->Alter());
    EXPECT_EQ(Error()->Number(), -24100);
    EXPECT_FALSE(user->Create());
    EXPECT_TRUE(Sent().empty());

    Start(u"7.6.00.12");
    const auto coded = User(u"BOB"_s, zemSQLUserModeStandard);
    coded->SetServerDefaultCode(zemSQLUserDefaultCodeAscii); // as read from the server
    // The server holds ASCII and the entry now asks for no code of its own. ALTER has no way to
    // say that, so the call fails and the text names DEFAULT.
    coded->SetDefaultCode(zemSQLUserDefaultCodeDefault);
    EXPECT_FALSE(coded->Alter());
    EXPECT_EQ(Error()->Number(), -24100);
    EXPECT_TRUE(Error()->Text().contains(u"DEFAULT"_s));
    EXPECT_TRUE(Sent().empty());
    // Going from one explicit code to another can be written, so the same entry alters after this
    // single change.
    coded->SetDefaultCode(zemSQLUserDefaultCodeUnicode);
    EXPECT_TRUE(coded->Alter());
}

TEST_F(SQLUserTest, PasswordsOfDomainAndTheSysdbaGoThroughUserPut)
{
    Start(u"7.6.00.12");
    const auto domain = User(u"domain"_s, zemSQLUserModeDBA);
    ASSERT_TRUE(domain->Alter(u"Newpw1"_s));
    const auto sysdba = User(u"DBA"_s, zemSQLUserModeSysDBA);
    ASSERT_TRUE(sysdba->Alter(u"Newpw2"_s));
    const auto bob = User(u"BOB"_s, zemSQLUserModeStandard);
    ASSERT_TRUE(bob->Alter(u"Newpw3"_s));
    const auto sent = Sent();
    // Each Alter with a new password sends three commands: ALTER USER, COMMIT and the password
    // command. The password commands are therefore at 2, 5 and 8.
    ASSERT_EQ(sent.size(), 9u);
    // The name goes out in the case it was given, and the command has no sql_execute in front,
    // unlike the ALTER PASSWORD of an ordinary user.
    EXPECT_EQ(sent[2], u"USER_PUT domain PASSWORD=Newpw1");
    EXPECT_EQ(sent[5], u"USER_PUT DBA PASSWORD=Newpw2");
    EXPECT_EQ(sent[8], u"sql_execute ALTER PASSWORD \"BOB\" Newpw3");
}

TEST_F(SQLUserTest, UnsafeNamesAndPasswordsAreRefusedBeforeAnythingIsSent)
{
    Start(u"7.6.00.12");
    struct Case
    {
        const char *what;
        std::function<bool()> call;
    };
    const auto bad = User(u"BOB"_s, zemSQLUserModeStandard);
    bad->SetPassword(u"pw\nDBA"_s); // a line break would end the statement
    const auto lineBreak = User(u"BO\nB"_s, zemSQLUserModeStandard);
    const auto blankSysdba = User(u"MY DBA"_s, zemSQLUserModeSysDBA);
    const auto sysdba = User(u"DBA"_s, zemSQLUserModeSysDBA);
    const auto good = User(u"ANN"_s, zemSQLUserModeStandard);
    // The cases run in order and share their entries. The second one empties the password of good
    // for good, so the later cases that use it must fail for the reason in their own label.
    const Case cases[] = {
        {"password with a line break", [&] { return bad->Create(); }},
        {"empty password",
         [&] {
             good->SetPassword({});
             return good->Create();
         }},
        {"name with a line break", [&] { return lineBreak->Delete(); }},
        {"new password with a tab", [&] { return good->Alter(u"x\ty"_s); }},
        {"USER_PUT password with a double quote", [&] { return sysdba->Alter(u"a\"b"_s); }},
        {"USER_PUT name with a blank", [&] { return blankSysdba->Alter(u"pw2"_s); }},
        {"new name with a line break", [&] { return good->Rename(u"A\r\nB"_s); }},
        {"copy of a user with a bad password", [&] { return bad->Copy(good.get()); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, the -24100 of the case before would satisfy the check even if the present
        // call set no error.
        Error()->Clear();
        EXPECT_FALSE(c.call());
        EXPECT_EQ(Error()->Number(), -24100);
        // The refusal must not repeat the password it refuses, since error texts are shown and
        // logged.
        EXPECT_FALSE(Error()->Text().contains(u"pw\nDBA"_s));
    }
    // One check after the loop covers all cases, because a command sent by any of them would still
    // be in the log.
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(good->UserName(), u"ANN"_s);
}

TEST_F(SQLUserTest, CopyTakesTheSettingsOfItsSourceButNotItsReplicationFlag)
{
    Start(u"7.6.00.12");
    const auto source = User(u"SRC"_s, zemSQLUserModeResource);
    source->SetCostLimit(77);
    source->SetIsReplicationUser(true);
    const auto copy = User(u"NEW"_s, zemSQLUserModeStandard);
    // Mode and limit come from the source, the name and password from the copy itself. The server
    // does the same through LIKE, so the settings need not be written out.
    ASSERT_TRUE(copy->Copy(source.get()));
    EXPECT_EQ(copy->UserMode(), zemSQLUserModeResource);
    EXPECT_EQ(copy->CostLimit(), 77);
    EXPECT_FALSE(copy->IsReplicationUser());
    EXPECT_EQ(Sent(), (Commands{u"sql_execute CREATE USER \"NEW\" PASSWORD pw LIKE \"SRC\""}));
    // A group entry cannot be the target of a copy; the call fails.
    EXPECT_FALSE(User({}, zemSQLUserModeStandard, u"G"_s)->Copy(source.get()));
}

TEST_F(SQLUserTest, AFailedStatementKeepsTheEntryAsItWas)
{
    Start(u"7.6.00.12");
    // The reply has two error lines: the outer -24988 and, below it, the SQL error. SQLNumber must
    // give the inner -4003. The new name is taken over only after the server accepts it.
    m_server->fake.SetReplyFor(u"sql_execute RENAME",
                               u"ERR\n-24988,ERR_SQL:sql error\n-4003,Unknown user name\n");
    const auto user = User(u"BOB"_s, zemSQLUserModeStandard);
    EXPECT_FALSE(user->Rename(u"ROB"_s));
    EXPECT_EQ(user->UserName(), u"BOB"_s);
    EXPECT_EQ(Error()->SQLNumber(), -4003);
}

TEST(SQLUserMaskTest, NoUserStatementShowsItsPassword)
{
    // The secret word often stands behind a blank or a doubled quote, so a mask that stopped at
    // the first of these would leave it readable.
    const QString commands[] = {
        u"sql_execute CREATE USER \"BOB\" PASSWORD Secret9 DBA"_s,
        u"sql_execute CREATE USER \"BOB\" PASSWORD Secret9 USERGROUP \"G\""_s,
        u"sql_execute CREATE USER \"BOB\" PASSWORD Secret9 LIKE \"SRC\""_s,
        u"sql_execute ALTER PASSWORD \"BOB\" Secret9"_s,
        u"USER_PUT domain PASSWORD=Secret9"_s,
        u"sql_execute CREATE USER \"BOB\" PASSWORD \"Secret9 x\" DBA"_s,
        // A doubled quote does not end the quoted password.
        u"sql_execute CREATE USER \"BOB\" PASSWORD \"a\"\" Secret9\" DBA"_s,
        u"sql_execute CREATE USER \"BOB\" PASSWORD \"a\"\"\"\"Secret9\" LIKE \"SRC\""_s,
        u"USER_PUT domain PASSWORD=\"a Secret9\""_s,
    };
    for (const QString &command : commands) {
        SCOPED_TRACE(command.toStdString());
        const QString masked = MaskCommand(command);
        EXPECT_FALSE(masked.contains(u"Secret9"_s)) << masked.toStdString();
        // The dots show that the password was replaced; an empty result would pass the check above
        // as well.
        EXPECT_TRUE(masked.contains(u"..."_s));
    }
}

} // namespace
} // namespace zemobjects
