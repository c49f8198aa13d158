/*
 * Drives ZEMInfo against a fake API table whose replies are queued in the order in which the
 * commands will be sent. The fixture opens a session on a test database and makes that database
 * the parent, so that commands, replies and errors take the same path as in use. The tests cover
 * both reply formats, the fallback between them, failures, the optional paths and the link to the
 * owner.
 */
#include "objects/session/ZEMInfo.h"

#include "objects/session/Database.h"
#include "objects/session/Server.h"
#include "objects/session/SessionTesting_p.h"
#include "objects/session/Version.h"
#include "platform/zemapi/testing/FakeZemApi.h"

#include <gtest/gtest.h>

#include <vector>

namespace zemobjects {
namespace {

using namespace Qt::StringLiterals;
using zemapi::testing::FakeZemApi;
using zemobjects::testing::TestDatabase;

class ZEMInfoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A ZEMServer picks up the default table in its constructor, so the fake must be set
        // before the database and its session exist.
        ZEMServer::SetDefaultZemApi(&FakeZemApi::Table());
        database = std::make_unique<TestDatabase>();
        ASSERT_TRUE(database->GetZEMServer()->OpenSession(u"host"_s, u"DB1"_s, u"op"_s, u"pw"_s));
        info.SetParent(database.get());
    }
    // Puts the real table back as the default, so that later tests on this thread do not reach a
    // fake that is gone.
    void TearDown() override { ZEMServer::SetDefaultZemApi(nullptr); }

    // Declared first and so destroyed last: the session's destructor may still release its handle
    // through the fake's table.
    FakeZemApi fake;
    std::unique_ptr<TestDatabase> database;
    ZEMInfo info;
};

TEST_F(ZEMInfoTest, NewServerAnswersZemVersionWithPropertyLines)
{
    // The reply mixes the special cases: a prefix before the build number, a lower-case "yes", an
    // instance type of "(unknown)" that reads as empty, and the unlisted property FOO.
    fake.QueueReply(u"OK\nVERSION=7.6.00\nBUILD=Build 012-123-456-789\nOS=UNIX\nINSTROOT=/opt/db\n"
                    u"SYSNAME=Linux 6.1\nUNICODE=yes\nINSTANCE=(unknown)\nFOO=bar\n\n");
    ASSERT_TRUE(info.Refresh());
    EXPECT_EQ(info.Version()->Text(), u"7.6.00.12"_s);
    EXPECT_EQ(info.Version()->Build(), u"012-123-456-789"_s);
    EXPECT_EQ(info.OSType(), u"UNIX"_s);
    EXPECT_EQ(info.InstRoot(), u"/opt/db"_s);
    EXPECT_EQ(info.OSName(), u"Linux 6.1"_s);
    EXPECT_TRUE(info.UNICODE());
    EXPECT_EQ(info.InstanceType(), QString());

    // This version has its own fourth part, so the build does not count. "1" is not "yes", so
    // UNICODE turns false again, and the absent OS line leaves that field empty.
    fake.QueueReply(u"OK\nVERSION=7.4.03.10\nBUILD=beta 7\nUNICODE=1\nINSTANCE=oltp\n");
    ASSERT_TRUE(info.Refresh());
    EXPECT_EQ(info.Version()->Number(), zemVersion740310);
    EXPECT_EQ(info.Version()->Build(), u"BETA 7"_s);
    EXPECT_FALSE(info.UNICODE());
    EXPECT_EQ(info.InstanceType(), u"OLTP"_s);
    EXPECT_EQ(info.OSType(), QString());
    // One command per Refresh: an accepted "zem_version" needs no second request.
    EXPECT_EQ(fake.Commands(), (std::vector<std::u16string>{u"zem_version", u"zem_version"}));
}

TEST_F(ZEMInfoTest, OlderServerAnswersVersionWithQuotedFields)
{
    // Leaves the build "012" behind, which the next Refresh has to forget.
    fake.QueueReply(u"OK\nVERSION=7.6.00\nBUILD=Build 012\n");
    ASSERT_TRUE(info.Refresh());
    // A three-part version of an older server takes no patch from the earlier build.
    fake.QueueReply(u"ERR\n-24977,ERR_COMMAND:unknown command\n");
    // The heading line may be empty, but it has to be there, because one line is skipped before
    // the fields are read.
    fake.QueueReply(u"OK\n\n7.2.05,WIN32,c:\\db\n");
    ASSERT_TRUE(info.Refresh());
    // With the earlier build still in place the number would be 12 higher.
    EXPECT_EQ(info.Version()->Number(), zemVersion7205);

    fake.QueueReply(u"ERR\n-24977,ERR_COMMAND:unknown command\n");
    // Quoted fields lose their quotes, the path turns to upper case, and the fourth field "x" is
    // not read.
    fake.QueueReply(u"OK\nKernel version\n\"7.3.00.18\",\"win32\",\"c:\\Program Files\\db\",x\n");
    ASSERT_TRUE(info.Refresh());
    EXPECT_EQ(info.Version()->Text(), u"7.3.00.18"_s);
    EXPECT_EQ(info.Version()->Build(), QString());
    EXPECT_EQ(info.OSType(), u"WIN32"_s);
    EXPECT_EQ(info.InstRoot(), u"C:\\PROGRAM FILES\\DB"_s);
    EXPECT_EQ(fake.Commands(), (std::vector<std::u16string>{u"zem_version", u"zem_version", u"version",
                                                           u"zem_version", u"version"}));
}

TEST_F(ZEMInfoTest, FailuresGoToTheOwnersLastError)
{
    // Fills the fields first, so that the checks below can tell cleared values from ones that were
    // never set.
    fake.QueueReply(u"OK\nVERSION=7.6.00.12\nOS=UNIX\n");
    ASSERT_TRUE(info.Refresh());
    fake.QueueReply(u"ERR\n-24977,ERR_COMMAND:unknown command\n");
    fake.QueueReply(u"ERR\n-24999,ERR_X:no version\n");
    EXPECT_FALSE(info.Refresh());
    // The parent gets the error of "version", the second command, and not the -24977 that led to
    // the fallback.
    EXPECT_EQ(database->LastError()->Number(), -24999);
    // The session appends the command and its arguments in brackets; without arguments the blank
    // before the bracket remains.
    EXPECT_EQ(database->LastError()->Text(), u"no version [version ]"_s);
    EXPECT_EQ(info.Version()->Number(), 0);
    EXPECT_EQ(info.OSType(), QString());
}

TEST_F(ZEMInfoTest, PathsAreReadOnRequestAndKeptWhenTheServerRejectsThem)
{
    fake.QueueReply(u"OK\nVERSION=7.6.00.12\n");
    // The blanks around the path must be gone after reading.
    fake.QueueReply(u"OK\n /var/opt/db \n");
    fake.QueueReply(u"OK\n/opt/db/indep\n");
    ASSERT_TRUE(info.Refresh(true, true));
    EXPECT_EQ(info.IndepDataPath(), u"/var/opt/db"_s);
    EXPECT_EQ(info.IndepProgPath(), u"/opt/db/indep"_s);

    fake.QueueReply(u"OK\nVERSION=7.6.00.12\n");
    // The version part succeeds and the first path fails, so Refresh returns false with the new
    // version already in place.
    fake.QueueReply(u"ERR\n-24996,ERR_PARAM:bad path name\n");
    EXPECT_FALSE(info.Refresh(true, true));
    EXPECT_EQ(database->LastError()->Number(), -24996);
    EXPECT_EQ(info.IndepDataPath(), u"/var/opt/db"_s);
    EXPECT_EQ(info.IndepProgPath(), u"/opt/db/indep"_s);
    // After the first rejected path the second one is not requested.
    EXPECT_EQ(fake.Commands().back(), u"zem_getpath IndepDataPath");
    EXPECT_EQ(info.Version()->Text(), u"7.6.00.12"_s);
}

// Without a parent there is no command entry, so Refresh must stop before it sends anything.
TEST_F(ZEMInfoTest, CleanedUpInfoFailsWithoutSending)
{
    info.CleanUp();
    EXPECT_EQ(info.Parent(), nullptr);
    EXPECT_FALSE(info.Refresh());
    EXPECT_TRUE(fake.Commands().empty());
}

TEST(ZEMInfoOwnerTest, TheOwnerIsReachedAsDatabaseOrAsServer)
{
    const auto database = std::make_shared<Database>();
    const auto databaseInfo = database->ZEMInfo();
    EXPECT_EQ(databaseInfo->Database(), database.get());
    EXPECT_EQ(databaseInfo->Server(), nullptr);

    const auto server = std::make_shared<Server>();
    const auto serverInfo = server->ZEMInfo();
    EXPECT_EQ(serverInfo->Server(), server.get());
    EXPECT_EQ(serverInfo->Database(), nullptr);

    // The info object is still held here, so its link to the owner must be cut for it not to point
    // at a destroyed one.
    database->CleanUpObjects();
    EXPECT_EQ(databaseInfo->Database(), nullptr);
    server->CleanUp();
    EXPECT_EQ(serverInfo->Server(), nullptr);
}

} // namespace
} // namespace zemobjects
