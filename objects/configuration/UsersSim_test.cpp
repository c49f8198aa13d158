// Operators end to end: through the real client library against zemsim.

#include "objects/configuration/ConfigurationSimTesting_p.h"
#include "objects/configuration/User.h"
#include "objects/configuration/UserRight.h"
#include "objects/configuration/UserRights.h"
#include "objects/configuration/Users.h"
#include "objects/session/Database.h"
#include "objects/session/LastError.h"

#include <gtest/gtest.h>

namespace zemobjects {
namespace {

using namespace Qt::StringLiterals;
using testing::Error;

// Runs every test once for each release listed at the end. The parameter becomes the release of
// the simulated server, and the tests read it again to decide what to expect.
class UsersSimTest : public testing::SimDatabasesTest,
                     public ::testing::WithParamInterface<const char *>
{
protected:
    zemsim::testing::ProcessOptions Options() const override
    {
        zemsim::testing::ProcessOptions options;
        // The tests rely on this setup: dbm is the first operator, ADMIN is the sysdba, and
        // watcher holds just two rights.
        options.profileXml = uR"(<zemsim>
  <server name="localhost" release="%1">
    <instance name="DB1" state="ONLINE" sysdba="ADMIN">
      <operator name="dbm" password="dbm" comment="the first"/>
      <operator name="ADMIN" password="adm"/>
      <operator name="watcher" password="w" rights="ParamRead,Backup"/>
    </instance>
  </server>
</zemsim>)"_s.arg(QString::fromLatin1(GetParam()))
                                 .toUtf8();
        return options;
    }
    // Leaves OpenSession to the caller, so that a test can also expect a refused logon.
    std::shared_ptr<Database> Logon(const QString &user, const QString &password)
    {
        const auto database = NewDatabase(u"DB1"_s, user);
        database->SetPassword(password);
        return database;
    }
    std::shared_ptr<Database> Open(const QString &user = u"dbm"_s,
                                   const QString &password = u"dbm"_s)
    {
        return Opened(Logon(user, password));
    }
};

TEST_P(UsersSimTest, TheOperatorsAreListedWithTheirKindAndRights)
{
    const auto database = Open();
    const auto users = database->Users();
    ASSERT_TRUE(users->OpenUsers()) << Error(database);
    ASSERT_EQ(users->Count(), 3);
    EXPECT_EQ(users->Item(1)->UserType(), zemUTZEM);
    // The profile says "the first" here; the list shows a fixed text for this operator instead.
    EXPECT_EQ(users->Item(1)->Comment(), u"First Zemwork Operator"_s);
    EXPECT_EQ(users->ItemByName(u"admin"_s)->UserType(), zemUTDBA);
    const auto watcher = users->ItemByName(u"WATCHER"_s);
    ASSERT_TRUE(watcher);
    EXPECT_EQ(watcher->UserType(), zemUTDefault);
    const auto rights = watcher->ServerRights();
    // More than the two granted rights come back, because rights that are not granted are listed
    // too, with the value false.
    ASSERT_GT(rights->Count(), 3);
    EXPECT_TRUE(rights->Item(u"Backup"_s)->Value());
    EXPECT_TRUE(rights->Item(u"ParamRead"_s)->Value());
    EXPECT_FALSE(rights->Item(u"OperatorAdmin"_s)->Value());
    EXPECT_FALSE(rights->Item(u"Backup"_s)->Description().isEmpty());
}

TEST_P(UsersSimTest, AnOperatorIsCreatedChangedAndDroppedWithRights)
{
    const auto database = Open();
    const auto users = database->Users();
    ASSERT_TRUE(users->OpenUsers());
    const auto first = users->Item(1);

    const auto created = users->NewUser(u"night"_s);
    // A blank only where the release takes values in double quotes.
    const bool quotes = QString::fromLatin1(GetParam()) >= u"7.6"_s;
    const QString password = quotes ? u"dark sky"_s : u"darksky"_s;
    created->SetPassword(password);
    created->SetComment(u"the \"night\" shift"_s);
    created->SetSecondPwd(u"backup2"_s);
    // Gives the new operator its own copies of the first operator's rights, so the two taken away
    // below stay granted to the first.
    created->InitServerRights(first.get());
    created->ServerRights()->Item(u"OperatorAdmin"_s)->SetValue(false);
    created->ServerRights()->Item(u"Recovery"_s)->SetValue(false);
    ASSERT_TRUE(created->Create()) << Error(database);
    // The double quotes set above are dropped on the way to the server, and Create has read the
    // comment back.
    EXPECT_EQ(created->Comment(), u"the night shift"_s);
    EXPECT_TRUE(created->SecondPwdEnabled());
    EXPECT_FALSE(created->ServerRights()->Item(u"Recovery"_s)->Value());
    EXPECT_TRUE(created->ServerRights()->Item(u"Backup"_s)->Value());

    // The new operator logs on, and may change its own password but not create others.
    const auto night = Open(u"night"_s, password);
    ASSERT_TRUE(night->Users()->OpenUsers()) << Error(night);
    const auto self = night->Users()->ItemByName(u"night"_s);
    const QString newPassword = quotes ? u"new sky"_s : u"newsky"_s;
    self->SetPassword(newPassword);
    ASSERT_TRUE(self->ChangePassword()) << Error(night);
    // NewItem and not NewUser, so the refused operator never enters the list.
    const auto other = night->Users()->NewItem();
    other->SetName(u"intruder"_s);
    other->SetPassword(u"x"_s);
    EXPECT_FALSE(other->Create());
    // The message names the right that was taken from night before it was created.
    EXPECT_TRUE(night->LastError()->Text().contains(u"OperatorAdmin"_s)) << Error(night);
    // Each logon uses a new Database, so the result depends on the password the server now holds
    // and not on the session still open.
    EXPECT_FALSE(Logon(u"night"_s, password)->OpenSession());
    EXPECT_TRUE(Logon(u"night"_s, newPassword)->OpenSession());

    // Changed by the first operator: disabled, with a right given back.
    created->SetDisabled(true);
    created->ServerRights()->Item(u"Recovery"_s)->SetValue(true);
    ASSERT_TRUE(created->Save()) << Error(database);
    // Read through a second session, so the values come from the server and not from the object
    // just saved.
    const auto reread = Open()->Users();
    ASSERT_TRUE(reread->OpenUsers());
    const auto seen = reread->ItemByName(u"night"_s);
    ASSERT_TRUE(seen);
    EXPECT_TRUE(seen->Disabled());
    EXPECT_TRUE(seen->ServerRights()->Item(u"Recovery"_s)->Value());
    EXPECT_EQ(seen->Comment(), u"the night shift"_s);

    // The three operators of the profile and night, which NewUser put into the list.
    EXPECT_EQ(users->Count(), 4);
    ASSERT_TRUE(created->Delete()) << Error(database);
    // Delete takes the operator out of the local list as well as off the server.
    EXPECT_FALSE(users->ItemByName(u"night"_s));
    EXPECT_FALSE(Logon(u"night"_s, newPassword)->OpenSession());
    ASSERT_TRUE(reread->OpenUsers());
    EXPECT_EQ(reread->Count(), 3);
    // The first operator cannot be dropped.
    EXPECT_FALSE(first->Delete());
    // A refused Delete must leave the operator in the local list.
    EXPECT_EQ(users->Count(), 3);
}

// Save succeeds with both releases even though the newer one does not take these settings; only
// reading them back shows the difference.
TEST_P(UsersSimTest, TheSettingsOfOlderServersGoOnlyToThem)
{
    const auto database = Open();
    const auto users = database->Users();
    ASSERT_TRUE(users->OpenUsers());
    const auto watcher = users->ItemByName(u"watcher"_s);
    watcher->SetSystemname(u"winwatch"_s);
    watcher->SetSQLUser(true);
    watcher->SetSQLUserModeString(u"RESOURCE"_s);
    ASSERT_TRUE(watcher->Save()) << Error(database);
    // Also a text comparison, good for one-digit minor numbers: "7.10" would sort before "7.4".
    const bool below74 = QString::fromLatin1(GetParam()) < u"7.4"_s;
    const auto reread = Open()->Users();
    ASSERT_TRUE(reread->OpenUsers());
    const auto seen = reread->ItemByName(u"watcher"_s);
    EXPECT_EQ(seen->Systemname(), below74 ? u"winwatch"_s : QString());
    EXPECT_EQ(seen->SQLUser(), below74);
    // zemSQLUMDBA is also what a User starts with, so for the newer release it means that no mode
    // was stored.
    EXPECT_EQ(seen->SQLUserMode(), below74 ? zemSQLUMResource : zemSQLUMDBA);
}

INSTANTIATE_TEST_SUITE_P(Releases, UsersSimTest, ::testing::Values("7.3.00", "7.6.00.12"));

} // namespace
} // namespace zemobjects
