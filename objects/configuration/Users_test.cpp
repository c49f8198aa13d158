/*
 * Checks the exact commands that operators and their list send, and how replies turn into settings
 * and rights. A FakeInstance answers from its Rules and records each command. A rule applies to
 * commands that begin with its text and the first match wins, so the order of the rules matters; a
 * command such as user_put, for which no rule is given, succeeds. The last test works on User
 * objects alone, without an instance.
 */
#include "objects/configuration/Users.h"

#include "objects/configuration/ConfigurationTesting_p.h"
#include "objects/configuration/User.h"
#include "objects/configuration/UserRight.h"
#include "objects/configuration/UserRights.h"

#include "platform/com/AutomationError.h"

#include <gtest/gtest.h>

namespace zemobjects {
namespace {

using namespace Qt::StringLiterals;
using testing::Commands;
using testing::FakeInstance;
using testing::Rules;

// Each line holds name, mark and description, parted by tabs. Trace has "yes" where "+" is needed,
// so it must be read as not granted.
const std::u16string Rights
    = u"OK\nBackup\t+\tSave backups\nRecovery\t-\tRestore\nTrace\tyes\tTrace\n";

// The reply to pelox12 names the first operator and the one to pelox5 the sysdba. Both come in
// lower case while user_getall lists upper case, so the tests also cover matching without regard
// to case.
Rules OperatorRules(const std::u16string &first = u"OK\ndbm\n")
{
    return {{u"zem_configget pelox12", first},
            {u"zem_configget pelox5", u"OK\nsysdba\n"},
            {u"user_getall", u"OK\nDBM\nSYSDBA\nOPER\n"},
            {u"user_get DBM", u"OK\nCOMMENT=abc\nDISABLED=NO\n"},
            {u"user_get SYSDBA", u"OK\nCOMMENT=x\n"},
            {u"user_get OPER",
             u"OK\nSECONDPASSWORD=yes\nDISABLED=YES\nSQLUSERMODE=resource\nCOMMENT = night shift \n"
             u"SYSTEMNAME=winuser\nUSERTYPE=other\nSERVERRIGHTS=ignored\n"},
            {u"user_getrights", Rights}};
}

TEST(UsersTest, OpenUsersReadsEveryOperatorWithTypeSettingsAndRights)
{
    FakeInstance instance(u"7.6.00.12", OperatorRules());
    const auto users = instance.database->Users();
    ASSERT_TRUE(users->OpenUsers()) << instance.Error();
    // Nine commands: two lookups, the list, then settings and rights for each of the three
    // operators. The lookups come first because their names decide each operator's type.
    EXPECT_EQ(instance.Sent(),
              (Commands{u"zem_configget pelox12", u"zem_configget pelox5", u"user_getall",
                        u"user_get DBM", u"user_getrights DBM SERVERRIGHTS", u"user_get SYSDBA",
                        u"user_getrights SYSDBA SERVERRIGHTS", u"user_get OPER",
                        u"user_getrights OPER SERVERRIGHTS"}));
    ASSERT_EQ(users->Count(), 3);
    const auto first = users->ItemByName(u"dbm"_s);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->UserType(), zemUTZEM);
    // Replaces the "abc" that user_get reports, as the next operator's fixed text replaces "x".
    EXPECT_EQ(first->Comment(), u"First Zemwork Operator"_s);
    EXPECT_EQ(users->Item(2)->UserType(), zemUTDBA);
    EXPECT_EQ(users->Item(2)->Comment(), u"Database System Administrator (SYSDBA)"_s);
    const auto oper = users->Item(3);
    EXPECT_EQ(oper->Index(), 3);
    // USERTYPE=other in the reply is no known word and gives the default type.
    EXPECT_EQ(oper->UserType(), zemUTDefault);
    EXPECT_TRUE(oper->SecondPwdEnabled());
    EXPECT_TRUE(oper->Disabled());
    EXPECT_EQ(oper->SQLUserMode(), zemSQLUMResource);
    // The reply has blanks around "=" and at the end of the line; they are trimmed, the one inside
    // the text stays.
    EXPECT_EQ(oper->Comment(), u"night shift"_s);
    EXPECT_EQ(oper->Systemname(), u"winuser"_s);
    // These come from user_getrights; the SERVERRIGHTS line within the user_get reply adds
    // nothing.
    EXPECT_EQ(oper->ServerRights()->Count(), 3);
    EXPECT_TRUE(oper->ServerRights()->Item(u"backup"_s)->Value());
    EXPECT_FALSE(oper->ServerRights()->Item(u"Trace"_s)->Value());
    EXPECT_EQ(oper->ServerRights()->Item(2)->Description(), u"Restore"_s);
    EXPECT_EQ(oper->ServerRightsString(), u"Backup+,Recovery-,Trace-"_s);
    // OpenUsers asks for server rights alone, so no GUI rights exist here.
    EXPECT_TRUE(oper->GUIRightsString().isEmpty());
    EXPECT_TRUE(users->Exists(3));
    EXPECT_TRUE(users->Exists(u"USRoper"_s));
    // Exists takes the whole key, so a bare name is not found, unlike with ItemByName.
    EXPECT_FALSE(users->Exists(u"OPER"_s));
    EXPECT_FALSE(users->ItemByName(u"nobody"_s));
}

TEST(UsersTest, TheSysdbaWinsOverTheFirstOperatorAndAFailedLookupIsIgnored)
{
    // One rule answers both lookups, so OPER is first operator and sysdba at once.
    FakeInstance same(u"7.6.00.12", {{u"zem_configget", u"OK\nOPER\n"},
                                     {u"user_getall", u"OK\nOPER\n"},
                                     {u"user_get OPER", u"OK\n"},
                                     {u"user_getrights", u"OK\n"}});
    ASSERT_TRUE(same.database->Users()->OpenUsers());
    EXPECT_EQ(same.database->Users()->Item(1)->UserType(), zemUTDBA);

    FakeInstance unknown(u"7.6.00.12", OperatorRules(u"ERR\n-24977,ERR_COMMAND:unknown command\n"));
    ASSERT_TRUE(unknown.database->Users()->OpenUsers());
    // With the first operator unknown, DBM counts as an ordinary one and keeps the comment the
    // server sent.
    EXPECT_EQ(unknown.database->Users()->Item(1)->UserType(), zemUTDefault);
    EXPECT_EQ(unknown.database->Users()->Item(1)->Comment(), u"abc"_s);
}

TEST(UsersTest, AFailedReadStopsWithTheOperatorsReadSoFar)
{
    Rules rules = OperatorRules();
    // Placed in front so that it wins over the rule for the same command in OperatorRules.
    rules.insert(rules.begin(), {u"user_get SYSDBA", u"ERR\n-24944,ERR_USRFAIL:gone\n"});
    FakeInstance instance(u"7.6.00.12", rules);
    const auto users = instance.database->Users();
    EXPECT_FALSE(users->OpenUsers());
    // Just DBM, which was read completely; the operator whose read failed is not kept.
    EXPECT_EQ(users->Count(), 1);
    EXPECT_EQ(instance.database->LastError()->Number(), -24944);
    // Nothing follows the failed command, so OPER is never asked for.
    EXPECT_EQ(instance.Sent().back(), u"user_get SYSDBA");
}

TEST(UsersTest, SaveSendsTheClausesOfTheReleaseAndReadsBack)
{
    // From 7.4 on, the clauses for the system name, the SQL user, its mode and ZEMUSER are left
    // out, although the operator has the same values set.
    const std::pair<std::u16string, std::u16string> cases[] = {
        {u"7.3.00",
         u"user_put OPER SERVERRIGHTS=Backup+ DISABLED=YES SYSTEMNAME=winuser SQLUSER=YES "
         u"SQLUSERMODE=STANDARD ZEMUSER=NO COMMENT=\"say hi\" SECONDPASSWORD=sec"},
        {u"7.4.00", u"user_put OPER SERVERRIGHTS=Backup+ DISABLED=YES COMMENT=\"say hi\" "
                    u"SECONDPASSWORD=sec"},
    };
    for (const auto &[release, put] : cases) {
        SCOPED_TRACE(testing::Narrow(release));
        // The rule for user_getrights must stand first, since user_get is also the beginning of
        // that command.
        FakeInstance instance(release,
                              {{u"user_getrights", u"OK\n"}, {u"user_get", u"OK\nDISABLED=YES\n"}});
        const auto user = instance.database->Users()->NewUser(u"OPER"_s);
        user->SetDisabled(true);
        user->SetSecondPwd(u"sec"_s);
        user->SetSystemname(u"winuser"_s);
        // Save gets false as its second argument below, so this must not show up in the command.
        user->SetSystemPwd(u"never sent"_s);
        user->SetSQLUser(true);
        user->SetSQLUserModeString(u"standard"_s);
        // The inner quotes are dropped, as the value itself is sent between quotes: COMMENT="say
        // hi".
        user->SetComment(u"say \"hi\""_s);
        auto right = std::make_shared<UserRight>();
        right->SetName(u"Backup"_s);
        right->SetValue(true);
        user->ServerRights()->AddItem(right, u"Backup"_s);
        ASSERT_TRUE(user->Save(true, false)) << instance.Error();
        EXPECT_EQ(instance.Sent(),
                  (Commands{put, u"user_get OPER", u"user_getrights OPER SERVERRIGHTS"}));
    }
    FakeInstance plain(u"7.6.00.12", {{u"user_getrights", u"OK\n"}, {u"user_get", u"OK\n"}});
    const auto user = plain.database->Users()->NewUser(u"OPER"_s);
    // Creates an empty collection, which must not lead to a rights clause in the command.
    user->GUIRights();
    ASSERT_TRUE(user->Save());
    // Without arguments Save sends no passwords, but an empty comment is still sent, which lets a
    // caller clear it.
    EXPECT_EQ(plain.Sent().front(), u"user_put OPER DISABLED=NO COMMENT=\"\"");
}

TEST(UsersTest, CreatePasswordChangesAndDelete)
{
    FakeInstance instance(u"7.6.00.12", {{u"user_getrights", u"OK\n"}, {u"user_get", u"OK\n"}});
    const auto users = instance.database->Users();
    const auto created = users->NewItem();
    created->SetName(u"NEW"_s);
    created->SetPassword(u"two words"_s);
    ASSERT_TRUE(created->Create());
    ASSERT_TRUE(created->ChangePassword());
    created->SetSecondPwd(QString());
    ASSERT_TRUE(created->ChangeSecondPassword());
    // Create sends the name and password first, the other settings in a user_put, and then reads
    // the operator back. The empty second password is sent as a bare "SECONDPASSWORD=". Each
    // password change sends its own clause alone and reads back too.
    EXPECT_EQ(instance.Sent(),
              (Commands{u"user_create NEW,\"two words\"",
                        u"user_put NEW DISABLED=NO COMMENT=\"\" SECONDPASSWORD=", u"user_get NEW",
                        u"user_getrights NEW SERVERRIGHTS", u"user_put NEW PASSWORD=\"two words\"",
                        u"user_get NEW", u"user_getrights NEW SERVERRIGHTS",
                        u"user_put NEW SECONDPASSWORD=", u"user_get NEW",
                        u"user_getrights NEW SERVERRIGHTS"}));

    users->NewUser(u"A"_s);
    const auto second = users->NewUser(u"B"_s);
    const auto third = users->NewUser(u"C"_s);
    // From here on, Sent gives only the commands that follow.
    instance.Mark();
    ASSERT_TRUE(second->Delete());
    EXPECT_EQ(instance.Sent(), (Commands{u"user_delete B"}));
    // A and C. The operator NEW came from NewItem, and Create did not add it to the list.
    EXPECT_EQ(users->Count(), 2);
    // C moved up from position 3 when B left.
    EXPECT_EQ(third->Index(), 2);
    EXPECT_FALSE(second->Parent());
    users->RemoveByName(u"nobody"_s);
    EXPECT_EQ(users->Count(), 2);
    // Keys ignore case, so "a" collides with "A", and the failed call must not change the count.
    EXPECT_THROW(users->NewUser(u"a"_s), platform::com::AutomationError);
    EXPECT_EQ(users->Count(), 2);
}

TEST(UsersTest, OperatorFieldsThatCannotBeSentAreRefused)
{
    struct Case
    {
        const char *name;
        QString userName;
        QString password;
        QString comment;
    };
    // Each case has one field that would break the command line, and the other fields are valid.
    const Case cases[] = {{"blank in the name", u"A B"_s, u"pw"_s, QString()},
                          {"comma in the name", u"A,B"_s, u"pw"_s, QString()},
                          {"quote in the password", u"A"_s, u"p\"w"_s, QString()},
                          {"line break in the comment", u"A"_s, u"pw"_s, u"one\ntwo"_s}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FakeInstance instance;
        const auto user = instance.database->Users()->NewItem();
        user->SetName(c.userName);
        user->SetPassword(c.password);
        user->SetComment(c.comment);
        EXPECT_FALSE(user->Create());
        // The check comes before anything is sent, so the error number is set locally and not by a
        // server reply.
        EXPECT_TRUE(instance.Sent().empty());
        EXPECT_EQ(instance.database->LastError()->Number(), -24100);
        // The message must not repeat the password; this matters for the third case, the one that
        // uses this text.
        EXPECT_FALSE(instance.database->LastError()->Text().contains(u"p\"w"_s));
    }
}

TEST(UsersTest, ModeAndTypeWordsAndCopiedRights)
{
    User user;
    EXPECT_EQ(user.SQLUserMode(), zemSQLUMDBA);
    EXPECT_EQ(user.SQLUserModeString(), u"DBA"_s);
    user.SetSQLUserModeString(u"resource"_s);
    EXPECT_EQ(user.SQLUserMode(), zemSQLUMResource);
    // An unknown mode word keeps the mode set before, whereas an unknown type word further down
    // resets the type to the default.
    user.SetSQLUserModeString(u"guest"_s);
    EXPECT_EQ(user.SQLUserMode(), zemSQLUMResource);
    user.SetUserTypeStr(u"zem"_s);
    EXPECT_EQ(user.UserType(), zemUTZEM);
    user.SetUserTypeStr(u"x"_s);
    EXPECT_EQ(user.UserType(), zemUTDefault);

    User source;
    auto right = std::make_shared<UserRight>();
    right->SetName(u"Backup"_s);
    right->SetValue(true);
    source.ServerRights()->AddItem(right, u"Backup"_s);
    user.InitServerRights(&source);
    ASSERT_EQ(user.ServerRights()->Count(), 1);
    // The copy holds a new UserRight, so changing one operator's right leaves the other's alone.
    EXPECT_NE(user.ServerRights()->Item(1), right);
    EXPECT_EQ(user.ServerRightsString(), u"Backup+"_s);
    user.CleanUp();
    // CleanUp has dropped the collection, and the string of a missing collection is empty.
    EXPECT_TRUE(user.ServerRightsString().isEmpty());
}

} // namespace
} // namespace zemobjects
