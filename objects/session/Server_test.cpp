#include "objects/session/Server.h"

#include "objects/session/DatabaseTesting_p.h"
#include "objects/session/EnumDatabase.h"
#include "objects/session/EnumDatabases.h"
#include "objects/session/EnumInstallation.h"
#include "objects/session/EnumInstallations.h"
#include "objects/session/LastError.h"
#include "objects/session/Version.h"
#include "objects/session/ZEMInfo.h"

#include "platform/com/AutomationError.h"

#include <gtest/gtest.h>

namespace zemobjects {
namespace {

using namespace Qt::StringLiterals;
using testing::ScriptedServer;
using Commands = std::vector<std::u16string>;

TEST(ServerTest, NameSplitsIntoHostAndPort)
{
    Server server;
    server.SetName(u"host:7210"_s);
    EXPECT_EQ(server.Servername(), u"host"_s);
    EXPECT_EQ(server.Port(), 7210);
    // "abc" is no port, so the whole text becomes the host and 7210 stays from the name before. A
    // plain host, in contrast, sets the port to 0.
    server.SetName(u"host:abc"_s);
    EXPECT_EQ(server.Servername(), u"host:abc"_s);
    EXPECT_EQ(server.Port(), 7210);
    server.SetName(u"host"_s);
    EXPECT_EQ(server.Port(), 0);
    EXPECT_EQ(server.Name(), u"host"_s);
    server.SetName(u""_s);
    EXPECT_EQ(server.Servername(), u"<Local>"_s);
    server.SetServername(u"<local>"_s);
    EXPECT_TRUE(server.IsLocal());
    // Without a type the name stands alone; the parentheses appear only once the type is set.
    server.SetOSName(u"Windows"_s);
    EXPECT_EQ(server.OSString(), u"Windows"_s);
    server.SetOSType(u"WIN32"_s);
    EXPECT_EQ(server.OSString(), u"Windows (WIN32)"_s);
}

TEST(ServerTest, InstallationsStartWithTheServersOwnAndMergeByRoot)
{
    ScriptedServer scripted;
    scripted.fake.SetReplyFor(u"zem_getpath", u"OK\n/var/opt/zem\n");
    // The lines cover a root with a blank in it, the own root in other case after several blanks,
    // and a version without a root. Together with the own installation that makes four, and the
    // merge leaves three.
    scripted.fake.SetReplyFor(u"installation_enum",
                              u"OK\n7.6.00.10 /opt/db/a b\n7.6.00.14   /OPT/ZEM\n7.3.00\n");
    Server server;
    server.SetName(u"host"_s);
    ASSERT_TRUE(server.EnumerateInstallations()) << server.LastError()->Text().toStdString();
    EXPECT_EQ(scripted.fake.OpenHandleCount(), 0); // its own session is closed again
    const auto list = server.EnumInstallations();
    ASSERT_EQ(list->Count(), 3);
    // The merged entry keeps its first place and its own spelling of the root; only the version
    // comes from the reply.
    EXPECT_EQ(list->Item(1)->InstRoot(), u"/opt/zem"_s);
    EXPECT_EQ(list->Item(1)->Version()->Text(), u"7.6.00.14"_s); // replaced by the listed line
    EXPECT_EQ(list->Item(2)->InstRoot(), u"/opt/db/a b"_s);
    EXPECT_EQ(list->Item(2)->Version()->Text(), u"7.6.00.10"_s);
    EXPECT_EQ(list->Item(3)->InstRoot(), u""_s);
    EXPECT_TRUE(list->Exists(u"/OPT/DB/A B"_s));
    EXPECT_FALSE(list->Exists(9));
    for (const auto &entry : *list)
        EXPECT_FALSE(entry->Default());

    // A number selects by 1-based index. Removing the first entry moves the other two up, and
    // their Index has to follow.
    list->Remove(QVariant(1));
    EXPECT_EQ(list->Item(1)->Index(), 1);
    EXPECT_EQ(list->Item(2)->Index(), 2);
    EXPECT_THROW(list->Item(u"/nowhere"_s), platform::com::AutomationError);
}

TEST(ServerTest, FailedInstallationListKeepsTheOwnInstallation)
{
    ScriptedServer scripted;
    scripted.fake.SetReplyFor(u"zem_getpath", u"OK\n/p\n");
    scripted.fake.SetReplyFor(u"installation_enum", u"ERR\n-24930,ERR_ENUM:no list\n");
    Server server;
    server.SetName(u"host"_s);
    EXPECT_FALSE(server.EnumerateInstallations());
    // The one entry is the server's own, added before the command that fails.
    EXPECT_EQ(server.EnumInstallations()->Count(), 1);
    EXPECT_EQ(server.LastError()->Number(), -24930);
}

TEST(ServerTest, InstancesOfSeveralKernelsBecomeOneEntry)
{
    ScriptedServer scripted;
    // DB1 is listed once for each kernel, and DB2 has an empty kernel word. Three lines therefore
    // give two entries.
    scripted.fake.SetReplyFor(u"db_enum", u"OK\nDB1\t/opt/a\t7.6.00.12\tFAST\tONLINE\n"
                                          u"DB1\t/opt/b\t7.5.00.01\tSLOW\tOFFLINE\n"
                                          u"DB2\t/opt/a\t7.6.00.12\t\tADMIN\n");
    Server server;
    server.SetName(u""_s);
    ASSERT_TRUE(server.EnumerateDatabases());
    const auto list = server.EnumDatabases();
    ASSERT_EQ(list->Count(), 2);
    const auto first = list->Item(1);
    EXPECT_TRUE(first->Kernel(zemKernelFast));
    EXPECT_TRUE(first->Kernel(zemKernelSlow));
    // Version and root stay those of the first DB1 line; the second line only adds its kernel.
    EXPECT_EQ(first->Version()->Text(), u"7.6.00.12"_s);
    EXPECT_EQ(first->InstRoot(), u"/opt/a"_s);
    EXPECT_EQ(first->Name(), u"<Local>:DB1"_s);
    EXPECT_EQ(first->Name2(), u"DB1"_s);
    // For the local server this name is empty, although Name carries "<Local>".
    EXPECT_EQ(first->Servername2(), u""_s);
    EXPECT_TRUE(list->Item(2)->Kernel(zemKernelFast)); // an empty kernel word
    EXPECT_EQ(list->Item(2)->Status(), u"ADMIN"_s);
    EXPECT_TRUE(list->Exists(u"<LOCAL>:db2"_s));
    EXPECT_THROW(first->Kernel(6), platform::com::AutomationError);
    // The list concerns the whole server, so the session is opened without an instance.
    EXPECT_EQ(scripted.fake.Connects().at(0).instance, u"");

    list->Remove(1);
    EXPECT_EQ(list->Item(1)->Index(), 1);
    EXPECT_EQ(list->Item(1)->DatabaseName(), u"DB2"_s);
}

TEST(ServerTest, EnumeratedNamesCarryThePort)
{
    EnumDatabases list;
    const auto entry = list.Add(u"host"_s, 7210, u"db1"_s, u"/r"_s, u"7.6"_s, u"ONLINE"_s);
    EXPECT_EQ(entry->Name(), u"host:7210:db1"_s);
    EXPECT_EQ(entry->Name2(), u"host:db1"_s);
    EXPECT_TRUE(list.Exists(u"HOST:7210:DB1"_s));
    // The port is part of the key, so the name without it does not match. ItemByName answers with
    // null here, where Item throws for an unknown entry.
    EXPECT_EQ(list.ItemByName(u"host:db1"_s), nullptr);
}

TEST(ServerTest, SystemLogonThatCannotBeCheckedIsNoSuccess)
{
    // One reply to the logon check and what it must lead to: the returned value, the outcome and
    // the number in LastError.
    struct Case
    {
        std::u16string reply;
        bool result;
        ZEMSystemLogonConstants outcome;
        qint32 error;
    };
    const Case cases[] = {
        {u"OK\n", true, zemSystemLogonValid, 0},
        {u"ERR\n-24977,ERR_COMMAND:unknown command\n", false, zemSystemLogonNotCheckable, -24100},
        {u"ERR\n-24952,ERR_USRFAIL:refused\n", false, zemSystemLogonInvalid, -24952},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.reply.begin(), c.reply.end()));
        ScriptedServer scripted;
        scripted.fake.SetReplyFor(u"user_system", c.reply);
        Server server;
        server.SetName(u"host"_s);
        // Opened beforehand to show that the check does not reuse it, which makes two connects in
        // total.
        ASSERT_TRUE(server.OpenSession());
        EXPECT_EQ(server.CheckSystemLogon(u"root"_s, u"secret"_s), c.result);
        EXPECT_EQ(server.SystemLogon(), c.outcome);
        EXPECT_EQ(server.LastError()->Number(), c.error);
        EXPECT_EQ(server.GetZEMServer(), nullptr); // always ends without a session
        EXPECT_EQ(scripted.fake.Commands().back(), u"user_system root,secret");
        EXPECT_EQ(scripted.fake.Connects().size(), 2u); // the open session was replaced
    }
}

TEST(ServerTest, CreateAndDropRunOnSessionsOfTheirOwn)
{
    ScriptedServer scripted;
    Server server;
    server.SetName(u"host:7210"_s);
    ASSERT_TRUE(
        server.DatabaseCreate(u"DB9"_s, u"dbm"_s, u"pw"_s, u""_s, u""_s, u"/opt/x"_s, true, true));
    // The reverse case: the system logon is appended at the end, and no option is sent because
    // both flags default to false.
    ASSERT_TRUE(server.DatabaseCreate(u"DB9"_s, u"dbm"_s, u"pw"_s, u"os"_s, u"ospw"_s));
    ASSERT_TRUE(server.DatabaseDrop(u"DB9"_s, u"dbm"_s, u"pw"_s, false, true));
    EXPECT_EQ(scripted.fake.Commands(),
              (Commands{u"db_create -a DB9 dbm,pw", u"db_create DB9 dbm,pw os,ospw",
                        u"db_drop WITHOUTFILES"}));
    const auto &connects = scripted.fake.Connects();
    ASSERT_EQ(connects.size(), 3u);
    EXPECT_EQ(connects[0].instroot, u"/opt/x");
    EXPECT_EQ(connects[0].instance, u"");
    // The drop command carries no name, so the instance has to appear in the connect, together
    // with the operator's logon.
    EXPECT_EQ(connects[2].instance, u"DB9");
    EXPECT_EQ(connects[2].logon, u"dbm,pw");
    EXPECT_EQ(connects[2].address, u"host:7210");
    EXPECT_EQ(scripted.fake.OpenHandleCount(), 0);

    // Now the connect itself fails, so no command is sent and LastError must take its number from
    // the failed open.
    scripted.fake.FailConnect(-2);
    EXPECT_FALSE(server.DatabaseDrop(u"DB9"_s, u"dbm"_s, u"bad"_s));
    EXPECT_EQ(server.LastError()->Number(), -2);
}

TEST(ServerTest, InfosReadThePathsAndTheOperatingSystem)
{
    ScriptedServer scripted;
    // The two paths get different replies, so a mix-up between them would show.
    scripted.fake.SetReplyFor(u"zem_getpath IndepDataPath", u"OK\n/data\n");
    scripted.fake.SetReplyFor(u"zem_getpath IndepProgPath", u"OK\n/prog\n");
    Server server;
    server.SetName(u"host"_s);
    ASSERT_TRUE(server.GetInfos());
    EXPECT_EQ(server.OS(), zemOSUnix);
    EXPECT_EQ(server.ZEMInfo()->IndepDataPath(), u"/data"_s);
    EXPECT_EQ(server.Version()->Number(), zemVersion76 + 12);
    server.CleanUp();
    EXPECT_EQ(server.GetZEMServer(), nullptr);
}

} // namespace
} // namespace zemobjects
