// SQL users end to end: through the real client library against zemsim.

#include "objects/catalog/SQLUser.h"
#include "objects/catalog/SQLUsers.h"
#include "objects/configuration/ConfigurationSimTesting_p.h"
#include "objects/session/CommandMask.h"
#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "objects/session/SessionTesting_p.h"
#include "objects/session/TraceConsole.h"

#include "platform/com/ObjectFactory.h"

#include <gtest/gtest.h>

namespace zemobjects {
namespace {

using namespace Qt::StringLiterals;
using testing::Error;

// Both places of %1 take the same number: the third element is USER3 with the password pw3. No
// owner is given, so these users do not belong to MONA.
QString SqlUserElements(int count)
{
    QString elements;
    for (int number = 1; number <= count; ++number)
        elements += uR"(<sqluser name="USER%1" password="pw%1" mode="STANDARD"/>)"_s.arg(number);
    return elements;
}

// Each test runs once per release in the suite at the end of the file. GetParam feeds the release
// into the simulated server and into the two version helpers.
class SQLUsersSimTest : public testing::SimDatabasesTest,
                        public ::testing::WithParamInterface<const char *>
{
protected:
    zemsim::testing::ProcessOptions Options() const override
    {
        zemsim::testing::ProcessOptions options;
        // The small packet size makes the forty users exceed one reply. Both values go in through
        // one arg call, so text in the user elements is never taken for a placeholder. MONA owns
        // the group STAFF, which is why her list shows it.
        options.profileXml = uR"(<zemsim>
  <server name="localhost" release="%1" packetSize="1024">
    <instance name="DB1" state="ONLINE">
      <operator name="dbm" password="dbm"/>
      <sqluser name="MONA" password="mona" mode="DBA"/>
      <sqluser group="STAFF" mode="RESOURCE" owner="MONA"/>
      %2
    </instance>
  </server>
</zemsim>)"_s.arg(QString::fromLatin1(GetParam()), SqlUserElements(40))
                                 .toUtf8();
        return options;
    }
    void TearDown() override
    {
        // The registration is global to the process, so a console left behind by one test would
        // still serve the next one.
        platform::com::UnregisterProgID(TraceConsoleProgID);
        SimDatabasesTest::TearDown();
    }
    std::shared_ptr<Database> Open() { return Opened(NewDatabase(u"DB1"_s, u"dbm,dbm"_s)); }
    // The list as the administrator sees it now, on a session of its own.
    std::shared_ptr<SQLUsers> ListElsewhere(const QString &user, const QString &password)
    {
        const auto users = Open()->SQLUsers();
        EXPECT_TRUE(users->OpenSQLUsers(user, password))
            << Error(users->Database()->shared_from_this());
        return users;
    }
    bool From74() const { return QString::fromLatin1(GetParam()) >= u"7.4"_s; }
    bool From76() const { return QString::fromLatin1(GetParam()) >= u"7.6"_s; }
};

TEST_P(SQLUsersSimTest, TheLogonCheckFindsTheUserAndItsMode)
{
    const auto database = Open();
    const auto users = database->SQLUsers();
    // Logs on in lower case and expects the stored name MONA, which covers the upper-casing in the
    // query.
    ASSERT_TRUE(users->CheckSQLUser(u"mona"_s, u"mona"_s)) << Error(database);
    ASSERT_TRUE(users->Current());
    EXPECT_EQ(users->Current()->UserName(), u"MONA"_s);
    EXPECT_TRUE(users->Current()->IsDBAUser());
    // The check opens a session only for itself and has released it by now.
    EXPECT_FALSE(database->ConnectedSQL());
    // A wrong password is refused by the server, and no earlier user answers for it.
    EXPECT_FALSE(users->CheckSQLUser(u"MONA"_s, u"wrong"_s));
    // The number must survive the end of the check, where the session is released and the saved
    // error is put back.
    EXPECT_EQ(database->LastError()->SQLNumber(), -4008);
    EXPECT_FALSE(users->Current());
}

TEST_P(SQLUsersSimTest, AUserIsCreatedAlteredRenamedAndDropped)
{
    const auto database = Open();
    const auto users = database->SQLUsers();
    ASSERT_TRUE(users->OpenSQLUsers(u"MONA"_s, u"mona"_s)) << Error(database);
    // Group entries are held under their group name, and MONA sees this one because she owns it.
    EXPECT_TRUE(users->Exists(u"STAFF"_s));

    const auto alice = users->NewItem();
    alice->SetUserName(u"ALICE"_s);
    alice->SetPassword(u"Secret1"_s);
    alice->SetUserMode(zemSQLUserModeStandard);
    alice->SetUserConnect(zemSQLUserConnectMultiple);
    alice->SetCostLimit(500);
    alice->SetTempLimit(700);
    ASSERT_TRUE(alice->Create()) << Error(database);
    // Create changes only the server. The list learns of the new user through this call.
    users->Add(alice);
    auto seen = ListElsewhere(u"MONA"_s, u"mona"_s)->ItemByName(u"ALICE"_s);
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->UserMode(), zemSQLUserModeStandard);
    EXPECT_EQ(seen->UserConnect(), zemSQLUserConnectMultiple);
    EXPECT_EQ(seen->CostLimit(), 500);
    // From 7.4 on, neither the CREATE nor the SELECT has TEMPLIMIT, so a freshly read entry keeps
    // 0. Under 7.3 the 700 makes the full round trip.
    EXPECT_EQ(seen->TempLimit(), From74() ? 0 : 700);
    // Logging on is the way to verify a password, as the list has no column for it.
    EXPECT_TRUE(Open()->SQLUsers()->CheckSQLUser(u"ALICE"_s, u"Secret1"_s));

    // A limit of 0 stands for none. Alter has to write it so that the earlier 500 disappears on
    // the server.
    alice->SetCostLimit(0);
    alice->SetMaxTimeout(300);
    alice->SetUserMode(zemSQLUserModeResource);
    // Settings and password change in one call; the checks below look at both, and the old
    // password must stop working.
    ASSERT_TRUE(alice->Alter(u"Newpass2"_s)) << Error(database);
    seen = ListElsewhere(u"MONA"_s, u"mona"_s)->ItemByName(u"ALICE"_s);
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->UserMode(), zemSQLUserModeResource);
    EXPECT_EQ(seen->CostLimit(), 0);
    EXPECT_EQ(seen->MaxTimeout(), 300);
    EXPECT_FALSE(Open()->SQLUsers()->CheckSQLUser(u"ALICE"_s, u"Secret1"_s));
    EXPECT_TRUE(Open()->SQLUsers()->CheckSQLUser(u"ALICE"_s, u"Newpass2"_s));

    ASSERT_TRUE(alice->Rename(u"ALICE2"_s)) << Error(database);
    // The statement has changed the name on the server and in the entry, but the list still has it
    // under the old key until this call.
    users->Rename(alice->Index());
    EXPECT_TRUE(users->Exists(u"ALICE2"_s));
    const auto renamed = ListElsewhere(u"MONA"_s, u"mona"_s);
    EXPECT_TRUE(renamed->Exists(u"ALICE2"_s));
    EXPECT_FALSE(renamed->Exists(u"ALICE"_s));

    ASSERT_TRUE(alice->Delete()) << Error(database);
    // Deleting drops the user on the server only. The entry keeps its Index and is taken out of
    // the list here.
    users->Remove(alice->Index());
    EXPECT_FALSE(ListElsewhere(u"MONA"_s, u"mona"_s)->Exists(u"ALICE2"_s));
    EXPECT_TRUE(users->CloseSQLUsers()) << Error(database);
    EXPECT_FALSE(database->ConnectedSQL());
}

TEST_P(SQLUsersSimTest, TheServerRefusesAnExistingNameAMissingUserAndAnotherOwnersUser)
{
    const auto database = Open();
    const auto users = database->SQLUsers();
    ASSERT_TRUE(users->OpenSQLUsers(u"MONA"_s, u"mona"_s)) << Error(database);
    const auto twin = users->NewItem();
    // STAFF exists only as a group, yet a user of that name is refused with -6006: users and
    // groups share one set of names.
    twin->SetUserName(u"STAFF"_s);
    twin->SetPassword(u"Twin1"_s);
    twin->SetUserMode(zemSQLUserModeStandard);
    EXPECT_FALSE(twin->Create());
    EXPECT_EQ(database->LastError()->SQLNumber(), -6006);
    // The setter changes the local entry alone, so the next statement names a user that the server
    // does not have.
    twin->SetUserName(u"NOBODY"_s);
    EXPECT_FALSE(twin->Delete());
    EXPECT_EQ(database->LastError()->SQLNumber(), -4003);
    // USER1 belongs to the SYSDBA, not to MONA.
    const auto other = users->NewItem();
    other->SetUserName(u"USER1"_s);
    // The right to drop depends on the owner. MONA gets -5001 here, not the -4003 of an unknown
    // name, although USER1 is not in her list.
    EXPECT_FALSE(other->Delete());
    EXPECT_EQ(database->LastError()->SQLNumber(), -5001);
    users->CloseSQLUsers();
}

TEST_P(SQLUsersSimTest, AListLongerThanOneReplyIsReadToItsEnd)
{
    const auto users = ListElsewhere(u"DBA"_s, u"dba"_s);
    // The SYSDBA itself, DOMAIN, MONA and the forty users (the group belongs to MONA).
    EXPECT_EQ(users->Count(), 43);
    EXPECT_TRUE(users->Exists(u"USER40"_s));
    // The last entry's Index must equal the count, which shows that numbering runs on across the
    // parts of the reply.
    EXPECT_EQ(users->Item(43)->Index(), 43);
}

TEST_P(SQLUsersSimTest, NoPasswordShowsInTheTraceTheErrorOrTheHistoryOfAFailedCreate)
{
    auto console = std::make_shared<testing::RecordingConsole>();
    // The factory hands out the test's own console, so the lines that the database writes can be
    // read here afterwards.
    platform::com::RegisterProgID<TraceConsole>(
        TraceConsoleProgID, [console]() -> std::shared_ptr<TraceConsole> { return console; });
    const auto database = NewDatabase(u"DB1"_s, u"dbm,dbm"_s);
    // Switched on before the database is opened, so that the trace covers the logon as well as the
    // statement.
    database->SetConsole(true);
    Opened(database);
    const auto users = database->SQLUsers();
    ASSERT_TRUE(users->OpenSQLUsers(u"MONA"_s, u"mona"_s)) << Error(database);
    const auto twin = users->NewItem();
    twin->SetUserName(u"MONA"_s);
    twin->SetPassword(u"Hidden77"_s);
    twin->SetUserMode(zemSQLUserModeStandard);
    // MONA exists already, so the server refuses the statement after receiving it whole. This puts
    // the command with its password on the path to the error texts.
    ASSERT_FALSE(twin->Create());
    const auto error = database->LastError();
    EXPECT_EQ(error->SQLNumber(), -6006);
    for (const QString &text : {error->Text(), error->Data(), error->SQLText()})
        EXPECT_FALSE(text.contains(u"Hidden77"_s)) << text.toStdString();
    // Shows that the statement really is in the text. Otherwise the missing password above would
    // prove nothing.
    EXPECT_TRUE(error->Text().contains(u"CREATE USER"_s)) << Error(database);
    ASSERT_FALSE(console->lines.isEmpty());
    const QString trace = console->lines.front().join(u'\n');
    EXPECT_TRUE(trace.contains(u"CREATE USER"_s));
    EXPECT_FALSE(trace.contains(u"Hidden77"_s));
    // MONA's own password was sent when the list was opened, so the trace is checked for her logon
    // too.
    EXPECT_FALSE(trace.contains(u"mona,"_s));
    // The command history keeps what MaskCommand leaves of the sent command.
    const QString sent
        = u"sql_execute CREATE USER \"MONA\" PASSWORD Hidden77 "_s + twin->CreateOptions();
    // Rebuilds the command from the same options that Create appends and checks the masking on it
    // directly.
    EXPECT_FALSE(MaskCommand(sent).contains(u"Hidden77"_s));
    users->CloseSQLUsers();
}

TEST_P(SQLUsersSimTest, TheServerTakesUserStatementsOnlyOnAnOpenSessionAndInTheirRelease)
{
    const auto database = Open();
    // Gives 0 for success and otherwise one number: the SQL error if there is one, else the return
    // code of the command. A failure before SQL is reached, such as a missing session, is thus
    // still told apart.
    const auto statement = [&database](const QString &text) {
        const bool ok = database->Command(u"sql_execute "_s + text);
        return ok ? 0
               : database->GetZEMServer()->SQLErrorNumber()
                   ? database->GetZEMServer()->SQLErrorNumber()
                   : database->GetZEMServer()->ReturnCode();
    };
    // Has to run before the SQLConnect below; with a session open the same statement would be
    // carried out.
    EXPECT_EQ(statement(u"DROP USER \"USER1\""_s), -24953); // no SQL session
    ASSERT_TRUE(database->SQLConnect(u"DBA"_s, u"dba"_s)) << Error(database);
    // Only 7.3 accepts TEMPLIMIT, so NEWBIE exists afterwards in that run and not in the others.
    EXPECT_EQ(statement(u"CREATE USER \"NEWBIE\" PASSWORD pw STANDARD TEMPLIMIT 5"_s),
              From74() ? -3005 : 0);
    EXPECT_EQ(statement(u"ALTER USER \"USER1\" STANDARD DISABLE CONNECT"_s), From76() ? 0 : -3005);
    // Gives the syntax error in each release, even under 7.3 where NEWBIE already exists, so the
    // form is checked before the name.
    EXPECT_EQ(statement(u"CREATE USER \"NEWBIE\" PASSWORD pw"_s), -3005); // no mode
    EXPECT_EQ(statement(u"RENAME USER \"NOBODY\" TO \"SOMEBODY\""_s), -4003);
    // The group belongs to MONA, but the SYSDBA may drop it.
    EXPECT_EQ(statement(u"DROP USERGROUP \"STAFF\" RESTRICT"_s), 0);
    // DOMAIN is refused even to the SYSDBA, with the number that MONA got for a user of another
    // owner.
    EXPECT_EQ(statement(u"DROP USER \"DOMAIN\""_s), -5001);
    // CASCADE is the default written out; one option only.
    EXPECT_EQ(statement(u"DROP USER \"USER2\" CASCADE"_s), 0);
    EXPECT_EQ(statement(u"DROP USER \"USER3\" RESTRICT CASCADE"_s), -3005);
    // USER3 is still there, because the statement before was refused and dropped nothing.
    EXPECT_EQ(statement(u"DROP USERGROUP \"USER3\""_s), -4003); // a user, not a group
    // A doubled quote inside a quoted name is one quote of the name.
    EXPECT_EQ(statement(u"RENAME USER \"USER4\" TO \"O\"\"NEIL\""_s), 0);
    // Quoted names keep their case, so this is a real change of name. The last DROP, with the
    // upper-case form, finds nobody.
    EXPECT_EQ(statement(u"RENAME USER \"O\"\"NEIL\" TO \"o\"\"neil\""_s), 0);
    EXPECT_EQ(statement(u"DROP USER \"o\"\"neil\" RESTRICT"_s), 0);
    EXPECT_EQ(statement(u"DROP USER \"O\"\"NEIL\""_s), -4003);
    database->SQLRelease();
}

// More users than a 16-bit count holds, in the server's default packets.
class SQLUsersLongListSimTest : public testing::SimDatabasesTest
{
protected:
    // Just above 32767, the largest signed 16-bit number.
    static constexpr int Users = 33000;
    zemsim::testing::ProcessOptions Options() const override
    {
        zemsim::testing::ProcessOptions options;
        // No packet size is set, so the list arrives in the parts that the server makes by
        // default.
        options.profileXml = uR"(<zemsim>
  <server name="localhost" release="7.6.00.12">
    <instance name="DB1" state="ONLINE">
      <operator name="dbm" password="dbm"/>
      %1
    </instance>
  </server>
</zemsim>)"_s.arg(SqlUserElements(Users))
                                 .toUtf8();
        return options;
    }
};

TEST_F(SQLUsersLongListSimTest, MoreUsersThanASixteenBitCountAreReadAndCounted)
{
    const auto users = Opened(NewDatabase(u"DB1"_s, u"dbm,dbm"_s))->SQLUsers();
    ASSERT_TRUE(users->OpenSQLUsers(u"DBA"_s, u"dba"_s))
        << Error(users->Database()->shared_from_this());
    // The SYSDBA, DOMAIN and the users.
    ASSERT_EQ(users->Count(), Users + 2);
    const auto last = users->ItemByName(u"USER%1"_s.arg(Users));
    ASSERT_TRUE(last);
    // Looks the user up by name, then goes back by its Index. Both ways must end at the same
    // object.
    EXPECT_EQ(users->Item(last->Index()), last);
    EXPECT_GT(last->Index(), 32767);
    // Keys compare exactly, so the lower-case spelling is not found.
    EXPECT_FALSE(users->Exists(u"user%1"_s.arg(Users)));
    // The index follows a removal: every later entry moves up one place.
    users->Remove(1);
    // Only the local list shrinks; no statement is sent for the removed user.
    EXPECT_EQ(users->Count(), Users + 1);
    EXPECT_EQ(users->Item(last->Index()), last);
    // The lookup by key goes through Index, so it finds the entry at its new place only if the
    // removal renumbered it.
    EXPECT_EQ(users->ItemByName(u"USER%1"_s.arg(Users)), last);
    users->CloseSQLUsers();
}

// Passwords as administrators choose them reach the server whole and log on; none changes what
// the statement does (the last one would add a clause if it went bare).
TEST_P(SQLUsersSimTest, PasswordsWithAnyPrintableCharactersAreCreatedChangedAndLogOn)
{
    // Some of these cannot go bare: a blank would end the word, and the inner quotes of say "hi"
    // now must be doubled to stay part of the password. Others hold an apostrophe, letters beyond
    // ASCII, or a comma, an equals sign and a semicolon.
    const QString passwords[] = {
        u"Secret.1"_s, u"pa-ss"_s,           u"two words"_s, u"say \"hi\" now"_s,
        u"it's"_s,     u"Gr\u00fc\u00dfe"_s, u"p,w=x;y"_s,   u"pw DBA"_s,
    };
    const auto database = Open();
    const auto users = database->SQLUsers();
    ASSERT_TRUE(users->OpenSQLUsers(u"MONA"_s, u"mona"_s)) << Error(database);
    int number = 0;
    for (const QString &password : passwords) {
        SCOPED_TRACE(password.toStdString());
        // Each password gets a user of its own, PW1 to PW8, so no case depends on another one.
        const QString name = u"PW%1"_s.arg(++number);
        const auto user = users->NewItem();
        user->SetUserName(name);
        user->SetPassword(password);
        user->SetUserMode(zemSQLUserModeStandard);
        ASSERT_TRUE(user->Create()) << Error(database);
        users->Add(user);
        // Logs on through a separate database object, which shows that the server stored exactly
        // the text given.
        EXPECT_TRUE(Open()->SQLUsers()->CheckSQLUser(name, password));
        const auto seen = ListElsewhere(u"MONA"_s, u"mona"_s)->ItemByName(name);
        ASSERT_TRUE(seen);
        // For the password pw DBA this matters most: had DBA been read as a clause, the mode would
        // no longer be STANDARD.
        EXPECT_EQ(seen->UserMode(), zemSQLUserModeStandard);

        // The added digit keeps the special characters in the new password, so the ALTER path is
        // tested with the same set as CREATE.
        ASSERT_TRUE(user->Alter(password + u"2"_s)) << Error(database);
        EXPECT_TRUE(Open()->SQLUsers()->CheckSQLUser(name, password + u"2"_s));
        // The old password must fail, which proves that it was replaced.
        EXPECT_FALSE(Open()->SQLUsers()->CheckSQLUser(name, password));
    }
    EXPECT_TRUE(users->CloseSQLUsers()) << Error(database);
}

// One release on each side of the 7.4 and 7.6 limits that From74 and From76 test for, so both
// outcomes of every release-dependent check occur. The long list test stands outside this suite
// and runs once.
INSTANTIATE_TEST_SUITE_P(Releases, SQLUsersSimTest,
                         ::testing::Values("7.3.00.25", "7.4.03.32", "7.6.00.12"));

} // namespace
} // namespace zemobjects
