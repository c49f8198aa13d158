/*
 * Drives Database against a scripted server and checks the commands it sends, the values it reads
 * and the errors it keeps. ScriptedServer takes a release and reply rules as options, and Open
 * returns a connected Database held by a shared_ptr. Since lists the commands sent after the open
 * or after the last Mark, which separates the call under test from its preparation. Rules answer a
 * command by how it begins, while queued replies are used up in the order in which they were
 * queued. Tests that script the state themselves therefore switch off the standing db_state rule.
 */
#include "objects/session/Database.h"

#include "objects/configuration/HotStandby.h"
#include "objects/configuration/Parameters.h"
#include "objects/session/DatabaseTesting_p.h"
#include "objects/session/EnumDatabase.h"
#include "objects/session/EnumDatabases.h"
#include "objects/session/Infos.h"
#include "objects/session/LastError.h"
#include "objects/session/Result.h"
#include "objects/session/State.h"
#include "objects/session/Version.h"
#include "objects/session/ZEMServer.h"

#include <gtest/gtest.h>

#include <QDateTime>

namespace zemobjects {
namespace {

using namespace Qt::StringLiterals;
using testing::ScriptedServer;
using testing::U16;
using Commands = std::vector<std::u16string>;

TEST(DatabaseTest, FreshObjectHasTheDocumentedDefaults)
{
    Database database;
    // SetDatabaseName turns the name into upper case. With no server set, both name forms consist
    // of the database name alone.
    database.SetDatabaseName(u"db1"_s);
    EXPECT_EQ(database.Name(), u"DB1"_s);
    EXPECT_EQ(database.Name2(), u"DB1"_s);
    // An untouched server name does not count as local; that takes a SetName without server or an
    // empty SetServername.
    EXPECT_FALSE(database.IsLocal());
    EXPECT_EQ(database.KernelWanted(), zemKernelFast);
    EXPECT_EQ(database.KernelWantedString(), u"FAST"_s);
    EXPECT_EQ(database.InstanceTypeStr(), u"OLTP"_s);
    EXPECT_FALSE(database.Connected());
    EXPECT_EQ(database.GetZEMServer(), nullptr);
    database.Cancel(); // no session: nothing happens
}

TEST(DatabaseTest, NamesSplitAndJoinAsServersAndPortsAreSet)
{
    Database database;
    // Three parts are server, port and database. Name joins all of them again, while Name2 leaves
    // the port out.
    database.SetName(u"H:7210:MYDB"_s);
    EXPECT_EQ(database.Servername(), u"H"_s);
    EXPECT_EQ(database.Port(), 7210);
    EXPECT_EQ(database.DatabaseName(), u"MYDB"_s);
    EXPECT_EQ(database.Name(), u"H:7210:MYDB"_s);
    EXPECT_EQ(database.Name2(), u"H:MYDB"_s);

    database.SetName(u"other"_s); // no colon: server and port stay
    // The lower case also shows that SetName keeps the spelling, whereas SetDatabaseName changes
    // it.
    EXPECT_EQ(database.Name(), u"H:7210:other"_s);

    Database local;
    // The same form without a colon, but on an object that has no server yet: it becomes local.
    // The placeholder shows up in Servername, while Name2 and Servername2 leave it out.
    local.SetName(u"MYDB"_s);
    EXPECT_EQ(local.Servername(), u"<Local>"_s);
    EXPECT_TRUE(local.IsLocal());
    EXPECT_EQ(local.Name2(), u"MYDB"_s);
    EXPECT_EQ(local.Servername2(), u""_s);

    Database server;
    server.SetPort(99);
    // "abc" is no port number, so the whole text is taken as the server name and the port 99 set
    // before stays.
    server.SetServername(u"host:abc"_s);
    EXPECT_EQ(server.Servername(), u"host:abc"_s);
    EXPECT_EQ(server.Port(), 99);
    // A plain name, in contrast, resets the port to 0, so that the port of the previous server is
    // not carried over to the new one.
    server.SetServername(u"host"_s);
    EXPECT_EQ(server.Port(), 0);
    // An empty name means the local server, and the computer name follows it.
    server.SetServername(u""_s);
    EXPECT_EQ(server.Servername(), u"<Local>"_s);
    EXPECT_EQ(server.ComputerName(), u"<Local>"_s);

    Database user;
    // Blanks around the name are removed as well as the case being changed.
    user.SetDatabaseName(u"  mydb "_s);
    EXPECT_EQ(user.DatabaseName(), u"MYDB"_s);
    // With a comma the text is split into user and password, and both parts are trimmed.
    user.SetUserName(u" dbm , secret "_s);
    EXPECT_EQ(user.UserName(), u"dbm"_s);
    EXPECT_EQ(user.Password(), u"secret"_s);
    // Without a comma the text is taken as it is, blanks included, and the password set before
    // stays.
    user.SetUserName(u" other "_s);
    EXPECT_EQ(user.UserName(), u" other "_s);
    EXPECT_EQ(user.Password(), u"secret"_s);
}

TEST(DatabaseTest, KernelAndInstanceTypeWordsMapBothWays)
{
    Database database;
    // None cannot be wanted: it is replaced by the fast kernel, so that a start command gets a
    // switch.
    database.SetKernelWanted(zemKernelNone);
    EXPECT_EQ(database.KernelWanted(), zemKernelFast);
    // The word is matched in any case. The unknown word that follows does not keep quick but falls
    // back to fast.
    database.SetKernelWantedString(u"quick"_s);
    EXPECT_EQ(database.KernelWanted(), zemKernelQuick);
    database.SetKernelWantedString(u"turbo"_s);
    EXPECT_EQ(database.KernelWanted(), zemKernelFast);
    EXPECT_EQ(Database::KernelSwitch(zemKernelSlow), u"-s"_s);
    // A value outside the enumeration gives an empty switch instead of a wrong one.
    EXPECT_EQ(Database::KernelSwitch(ZEMDatabaseKernelConstants(7)), u""_s);

    // The type words are matched in upper case only: "amb" falls back to OLTP while "AMB" is
    // found. ReadBaseParameters therefore has to turn the server's reply into upper case first.
    // KVS comes after ARCHIVE to show that an unknown word resets the type and does not keep the
    // previous one.
    const std::pair<QString, ZEMDatabaseInstanceTypeConstants> types[]
        = {{u"amb"_s, zemInstanceTypeOLTP},
           {u"AMB"_s, zemInstanceTypeAMB},
           {u"ARCHIVE"_s, zemInstanceTypeArchive},
           {u"KVS"_s, zemInstanceTypeOLTP}};
    for (const auto &[text, type] : types) {
        SCOPED_TRACE(text.toStdString());
        database.SetInstanceTypeStr(text);
        EXPECT_EQ(database.InstanceType(), type);
    }
    database.SetInstanceType(ZEMDatabaseInstanceTypeConstants(7));
    EXPECT_EQ(database.InstanceTypeStr(), u""_s);
}

TEST(DatabaseTest, ChildrenLiveUntilCleanUpObjectsAndThenFailCleanly)
{
    Database database;
    // This pointer keeps the child alive beyond CleanUpObjects, as a caller holding on to it
    // would.
    const auto state = database.State();
    // Repeated calls return the same child, so what it has read is shared by its users.
    EXPECT_EQ(database.State(), state);
    EXPECT_EQ(state->Database(), &database);
    database.CleanUpObjects();
    // The way back to the database is cut, because the child may outlive it.
    EXPECT_EQ(state->Database(), nullptr);
    EXPECT_FALSE(state->Refresh()); // cleaned up: fails, does not crash
    // The next call creates a new child. The old one is still held here, so the two addresses
    // cannot coincide by chance.
    EXPECT_NE(database.State(), state);
    EXPECT_EQ(database.Infos()->Count(), 13);
}

TEST(DatabaseTest, OpenSessionReadsServerInformationAndBaseParametersInOrder)
{
    ScriptedServer server;
    const auto database = server.Open();
    ASSERT_TRUE(server.opened) << database->LastError()->Text().toStdString();
    EXPECT_TRUE(database->Connected());
    // The parameter session encloses the reading: it is started first and ended last. The version
    // has to come before INSTANCE_TYPE, which is asked for only from 7.2 on. No db_state appears,
    // since this open does not ask for a refresh.
    EXPECT_EQ(server.fake.Commands(),
              (Commands{u"param_startsession", u"zem_version", u"param_getvalue _PAGE_SIZE",
                        u"param_getvalue RUNDIRECTORY", u"param_getvalue INSTANCE_TYPE",
                        u"hss_getnodes", u"param_abortsession"}));
    EXPECT_EQ(server.fake.Connects().at(0).address, u"host");
    EXPECT_EQ(database->Version()->Number(), zemVersion76 + 12);
    EXPECT_EQ(database->PageSize(), 8192);
    EXPECT_EQ(database->RunDirectory(), u"/var/wrk/DB1"_s);
    EXPECT_EQ(database->OS(), zemOSUnix);
    // No kernel was known before, so reading the server information sets fast.
    EXPECT_EQ(database->Kernel(), zemKernelFast);
    EXPECT_FALSE(database->Parameters()->IsOpen());

    EXPECT_TRUE(database->OpenSession(true)); // open already: nothing sent, no refresh
    EXPECT_TRUE(server.Since().empty());
}

TEST(DatabaseTest, FailedOpenLeavesNothingHalfOpenAndTheNextOpenStartsOver)
{
    ScriptedServer::Options options;
    // The failure comes in the middle of the base parameters: the page size has been read, the
    // instance type has not.
    options.rules = {{u"param_getvalue RUNDIRECTORY", u"ERR\n-24994,ERR_RTE:kernel gone\n"}};
    ScriptedServer server(options);
    auto database = std::make_shared<Database>();
    database->SetName(u"host:7210:DB1"_s);
    EXPECT_FALSE(database->OpenSession(true));
    EXPECT_EQ(database->LastError()->Number(), -24994); // the failing step's error is kept
    // The parameter session is ended although the open failed, and this further command must not
    // replace the error checked above.
    EXPECT_EQ(server.fake.Commands().back(), u"param_abortsession");
    EXPECT_FALSE(database->Parameters()->IsOpen());
    EXPECT_FALSE(database->Connected());
    EXPECT_EQ(server.fake.OpenHandleCount(), 0);
    // Server and port are joined again for the connect.
    EXPECT_EQ(server.fake.Connects().at(0).address, u"host:7210");

    server.Mark();
    EXPECT_FALSE(database->OpenSession(true));
    // A second connect proves that the first session was really dropped. Had it been kept,
    // OpenSession would have returned true without sending anything.
    EXPECT_EQ(server.fake.Connects().size(), 2u);
    EXPECT_EQ(server.Since().front(), u"param_startsession");
}

TEST(DatabaseTest, FailedStateRefreshOfAnOpenKeepsTheSessionForTheNextRefresh)
{
    // A state refresh can fail in two places: at db_state itself, or later, when the information
    // sections need an SQL session.
    const std::pair<std::u16string, qint32> failures[] = {
        {u"db_state", -24994},
        {u"sql_connect", -24989}, // the info sections of an online instance
    };
    for (const auto &[command, code] : failures) {
        SCOPED_TRACE(std::string(command.begin(), command.end()));
        ScriptedServer::Options options;
        // For the first entry the reply reads ERR, then "-24994,ERR_X:refused" on the next line.
        options.rules = {{command, u"ERR\n" + QString::number(code).toStdU16String()
                                       + u",ERR_X:refused\n"}};
        // The instance has to report ONLINE, or the refresh would not get as far as sql_connect.
        if (command != u"db_state")
            options.rules.push_back({u"db_state", u"OK\nSTATE\nONLINE\n"});
        options.withStateRule = false;
        ScriptedServer server(options);
        auto database = std::make_shared<Database>();
        database->SetName(u"host:DB1"_s);
        // The open returns false, yet the session stays, unlike after a failed parameter read: the
        // database is connected, one handle is open and the page size is known.
        EXPECT_FALSE(database->OpenSession(true));
        EXPECT_EQ(database->LastError()->Number(), code);
        EXPECT_EQ(server.fake.Commands().back(), u"param_abortsession");
        EXPECT_FALSE(database->Parameters()->IsOpen());
        EXPECT_TRUE(database->Connected());
        EXPECT_EQ(server.fake.OpenHandleCount(), 1);
        EXPECT_EQ(database->PageSize(), 8192);

        // The session is there: opening again sends nothing, and the caller refreshes.
        server.Mark();
        EXPECT_TRUE(database->OpenSession(true));
        EXPECT_TRUE(server.Since().empty());
        EXPECT_FALSE(database->State()->Refresh(true));
        EXPECT_EQ(database->LastError()->Number(), code);
        EXPECT_EQ(server.Since().front(), u"db_state -v");
        // The session that was kept is still owned by the database, and CleanUp closes it.
        database->CleanUp();
        EXPECT_EQ(server.fake.OpenHandleCount(), 0);
    }
}

TEST(DatabaseTest, WrongPasswordFailsWithTheSessionError)
{
    ScriptedServer server;
    // The connect itself is refused, so no parameter session is started. Number and text are the
    // session's own, copied into LastError.
    server.fake.FailConnect(-2);
    Database database;
    database.SetName(u"host:DB1"_s);
    EXPECT_FALSE(database.OpenSession());
    EXPECT_FALSE(database.Connected());
    EXPECT_EQ(database.LastError()->Number(), -2);
    EXPECT_EQ(database.LastError()->Text(), u"wrong username password combination"_s);
}

TEST(DatabaseTest, StateChangesSendTheCommandOfEachReleaseGate)
{
    // Month, day, hour, minute and second have one digit each, so the expected 20070305 090402
    // also proves the padding with zeros.
    const QDateTime until(QDate(2007, 3, 5), QTime(9, 4, 2));
    struct Case
    {
        std::u16string release;
        std::function<bool(Database &)> call;
        std::u16string command;
    };
    // Releases are chosen around the gate at 7.4.03: 7.4.02 still gets db_cold and db_warm, 7.6
    // gets db_admin and db_online. Offline has one word for both sides of that gate and carries no
    // kernel switch.
    const Case cases[] = {
        {u"7.6.00.12", [](Database &d) { return d.AdminDB(true); }, u"db_admin -immediate -f"},
        {u"7.6.00.12", [](Database &d) { return d.OnlineDB(false); }, u"db_online -f"},
        {u"7.4.02", [](Database &d) { return d.AdminDB(true); }, u"db_cold -immediate -f"},
        {u"7.4.02", [](Database &d) { return d.OnlineDB(false); }, u"db_warm -f"},
        {u"7.6.00.12", [&](Database &d) { return d.OnlineDB(true, until); },
         u"db_online -f -u 20070305 090402"},
        {u"7.3.00", [&](Database &d) { return d.RestartDB(true, true, until); },
         u"db_restart -f -i -u 20070305 090402"},
        {u"7.5.00", [](Database &d) { return d.OfflineDB(true); }, u"db_offline -immediate"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.command.begin(), c.command.end()));
        ScriptedServer::Options options;
        options.release = c.release;
        // Nothing prepares a state here, so the results of the calls are left unchecked; only the
        // commands count.
        options.withStateRule = false;
        ScriptedServer server(options);
        const auto database = server.Open();
        c.call(*database);
        // Stops before the two accesses by index below if fewer commands were sent.
        ASSERT_GE(server.Since().size(), 2u);
        EXPECT_EQ(server.Since()[0], c.command);
        // Only the beginning is compared, since the state command may carry a switch, as in
        // "db_state -v".
        EXPECT_TRUE(server.Since()[1].starts_with(u"db_state"));
    }
}

TEST(DatabaseTest, StateCheckReportsAStateThatWasNotReached)
{
    ScriptedServer::Options options;
    options.withStateRule = false;
    ScriptedServer server(options);
    const auto database = server.Open();
    // The order of the queue has to follow the order of sending: the reply to the command first,
    // then the one to the state check.
    server.fake.QueueReply(u"OK\n");               // db_offline
    server.fake.QueueReply(u"OK\nSTATE\nADMIN\n"); // the refresh afterwards
    EXPECT_FALSE(database->OfflineDB());
    // This is the number of errors set by the library itself, in contrast to -24994 below, which
    // comes from the server.
    EXPECT_EQ(database->LastError()->Number(), -24100);
    EXPECT_EQ(database->LastError()->Text(), u"Could not set DB state to 'Offline'."_s);

    server.fake.QueueReply(u"ERR\n-24994,ERR_RTE:cannot start\n"); // db_online fails
    EXPECT_FALSE(database->OnlineDB());
    EXPECT_EQ(database->LastError()->Number(), -24994);
    EXPECT_EQ(server.Since().back(), u"db_online -f"); // no state check after a failed command
}

TEST(DatabaseTest, ReleasesBelow72WorkFromTheLastKnownState)
{
    struct Case
    {
        const char *name;
        std::u16string before;
        std::function<bool(Database &)> call;
        // Head and tail are compared separately. Whatever a refresh sends between them, such as
        // the information sections of an online instance, is left open.
        Commands head; // the first commands sent
        Commands tail; // the last ones
        std::u16string after;
        bool result;
        QString error;
    };
    // Each case goes from the state before to the state after. An immediate offline uses SHUTDOWN
    // QUICK, and offline while offline sends just the check. Unknown, stopped incorrectly and
    // standby end before anything is sent, and standby alone leaves no error text.
    const Case cases[] = {
        {"offline from online",
         u"ONLINE",
         [](Database &d) { return d.OfflineDB(true); },
         {u"util_connect", u"util_execute SHUTDOWN QUICK", u"util_release", u"db_stop",
          u"db_state"},
         {},
         u"OFFLINE",
         true,
         {}},
        {"admin from offline",
         u"OFFLINE",
         [](Database &d) { return d.AdminDB(); },
         {u"db_start -f", u"db_state"},
         {},
         u"ADMIN",
         true,
         {}},
        {"online from admin",
         u"ADMIN",
         [](Database &d) { return d.OnlineDB(); },
         {u"util_connect", u"util_execute RESTART", u"util_release", u"db_state"},
         {u"sql_connect", u"sql_execute MONITOR ON", u"sql_release"},
         u"ONLINE",
         true,
         {}},
        {"offline while offline",
         u"OFFLINE",
         [](Database &d) { return d.OfflineDB(); },
         {u"db_state"},
         {},
         u"OFFLINE",
         true,
         {}},
        {"admin not reached",
         u"OFFLINE",
         [](Database &d) { return d.AdminDB(); },
         {u"db_start -f", u"db_state"},
         {},
         u"OFFLINE",
         false,
         u"Could not set DB state to 'Admin'."_s},
        {"unknown state",
         u"SOMETHING",
         [](Database &d) { return d.OfflineDB(); },
         {},
         {},
         u"",
         false,
         u"Sorry, DB has an unknown state."_s},
        {"stopped incorrectly",
         u"STOPPED INCORRECTLY",
         [](Database &d) { return d.OnlineDB(); },
         {},
         {},
         u"",
         false,
         u"Sorry, DB is in state 'Stopped Incorrectly'."_s},
        {"standby", u"STANDBY", [](Database &d) { return d.AdminDB(); }, {}, {}, u"", false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedServer::Options options;
        options.release = u"7.1.04";
        options.withStateRule = false;
        ScriptedServer server(options);
        // These commands are answered by rules and do not touch the queue, so the queued replies
        // below reach the db_state commands they are meant for.
        for (const char16_t *word : {u"util_", u"db_start", u"db_stop", u"sql_connect",
                                     u"sql_release", u"sql_execute MONITOR", u"autosave_show"})
            server.fake.SetReplyFor(word, u"OK\n");
        const auto database = server.Open();
        // Sets the last known state, from which the change starts; the call itself does not read
        // it again before acting.
        server.fake.QueueReply(u"OK\nSTATE\n" + c.before + u"\n");
        database->State()->Refresh(false);
        // Answers the check at the end of the change. Cases that send nothing leave it unused.
        server.fake.QueueReply(u"OK\nSTATE\n" + c.after + u"\n");
        // The preparing refresh must not be counted among the commands of the call.
        server.Mark();
        // Without this an error left from the preparation could be taken for one of the call.
        database->LastError()->Clear();
        EXPECT_EQ(c.call(*database), c.result);
        EXPECT_EQ(database->LastError()->Text(), c.error);
        const Commands sent = server.Since();
        // Needed before the iterators below are moved by these lengths, which must stay inside the
        // list.
        ASSERT_GE(sent.size(), c.head.size() + c.tail.size());
        EXPECT_EQ(Commands(sent.begin(), sent.begin() + std::ptrdiff_t(c.head.size())), c.head);
        EXPECT_EQ(Commands(sent.end() - std::ptrdiff_t(c.tail.size()), sent.end()), c.tail);
        // Comparing an empty head would hold for any list, so these cases demand that nothing was
        // sent at all.
        if (c.head.empty()) {
            EXPECT_TRUE(sent.empty());
        }
    }
}

TEST(DatabaseTest, SetUpCommandsCarryTheirOptionsByRelease)
{
    struct Case
    {
        std::u16string release;
        std::function<bool(Database &)> call;
        Commands commands;
    };
    // The pairs sit on both sides of a gate: 7.4.03 and 7.4.04 for registering and activating, 7.5
    // and 7.6 for the domain password. An empty password leaves "dba," with its comma, and
    // unregistering without a kernel leaves a trailing blank. The db_state after an activation is
    // the refresh its result depends on.
    const Case cases[] = {
        {u"7.5.00", [](Database &d) { return d.LoadSysTab(); }, {u"load_systab"}},
        {u"7.5.00",
         [](Database &d) { return d.LoadSysTab(u"dba"_s, u""_s, u"dom"_s); },
         {u"load_systab -u dba, -ud dom"}},
        {u"7.6.00.12",
         [](Database &d) { return d.LoadSysTab(u"dba"_s, u"pw"_s, u"dom"_s); },
         {u"load_systab -u dba,pw"}},
        {u"7.6.00.12", [](Database &d) { return d.InitConfig(); }, {}},
        {u"7.4.03",
         [](Database &d) { return d.InitConfig(); },
         {u"util_connect", u"util_execute INIT CONFIG", u"util_release"}},
        {u"7.4.03", [](Database &d) { return d.Register(zemKernelSlow); }, {u"db_register -s"}},
        {u"7.4.04", [](Database &d) { return d.Register(zemKernelSlow); }, {u"db_register"}},
        {u"7.4.04", [](Database &d) { return d.Unregister(zemKernelNone); }, {u"db_unregister "}},
        {u"7.4.04", [](Database &d) { return d.Drop(true); }, {u"db_drop WITHOUTFILES"}},
        {u"7.4.04",
         [](Database &d) { return d.Activate(u"dba"_s, u"pw"_s); },
         {u"db_activate dba,pw", u"db_state"}},
        {u"7.4.03",
         [](Database &d) { return d.Activate(u"dba"_s, u"pw"_s); },
         {u"util_connect", u"util_activate dba,pw", u"util_release", u"db_state"}},
    };
    for (const Case &c : cases) {
        // InitConfig on 7.6 expects no command, so there is no first one to name the case by.
        SCOPED_TRACE(c.commands.empty() ? std::string("nothing")
                                        : std::string(c.commands[0].begin(), c.commands[0].end()));
        ScriptedServer::Options options;
        options.release = c.release;
        ScriptedServer server(options);
        const auto database = server.Open();
        EXPECT_TRUE(c.call(*database)) << database->LastError()->Text().toStdString();
        // The whole list is compared, so an additional command would fail the case too.
        EXPECT_EQ(server.Since(), c.commands);
    }
}

TEST(DatabaseTest, InitConfigUsesAnOpenUtilitySessionAndLeavesItOpen)
{
    ScriptedServer::Options options;
    // The last release for which InitConfig still sends something.
    options.release = u"7.4.03";
    ScriptedServer server(options);
    const auto database = server.Open();
    ASSERT_TRUE(database->UtilConnect());
    // Leaves out the util_connect above: InitConfig must send neither a second connect nor a
    // release.
    server.Mark();
    EXPECT_TRUE(database->InitConfig());
    EXPECT_EQ(server.Since(), (Commands{u"util_execute INIT CONFIG"}));
    // The session belongs to the caller and is still usable afterwards.
    EXPECT_TRUE(database->ConnectedUtil());
}

TEST(DatabaseTest, LoadSysTabHandsOverTheReplyAlsoOnFailure)
{
    ScriptedServer server;
    const auto database = server.Open();
    // Besides the error the reply carries a line of output, which a caller may want to show.
    server.fake.QueueReply(u"ERR\n-24964,ERR_EXECUTE:load failed\nline 1\n");
    QString text;
    EXPECT_FALSE(database->LoadSysTab(u""_s, u""_s, u""_s, &text));
    // The text is the raw reply, including its status line, and not just the output behind it.
    EXPECT_TRUE(text.startsWith(u"ERR\n"_s));
    EXPECT_EQ(database->LastError()->Number(), -24964);
}

TEST(DatabaseTest, ClearSucceedsWhenTheRefreshAfterItFails)
{
    ScriptedServer::Options options;
    options.withStateRule = false;
    ScriptedServer server(options);
    const auto database = server.Open();
    // The first reply is for db_clear and alone decides the result.
    server.fake.QueueReply(u"OK\n");                           // db_clear
    server.fake.QueueReply(u"ERR\n-24994,ERR_RTE:no state\n"); // the refresh
    EXPECT_TRUE(database->Clear());
}

TEST(DatabaseTest, SubSessionsBuildTheirCommandsAndKeepTheirFlags)
{
    ScriptedServer::Options options;
    // Below 7.5, so that the DB calls take the way through the SQL session.
    options.release = u"7.4.03";
    ScriptedServer server(options);
    const auto database = server.Open();

    // A user without a password is not sent: the first command in the list below is the bare word.
    EXPECT_TRUE(database->UtilConnect(u"u"_s, u""_s));
    EXPECT_TRUE(database->UtilConnect(u"u"_s, u"p"_s));
    EXPECT_TRUE(database->DBConnect()); // below 7.5: the SQL session
    EXPECT_TRUE(database->ConnectedSQL());
    EXPECT_FALSE(database->ConnectedDB());
    // Starts as true, so that the false afterwards proves it was written.
    bool more = true;
    Result result;
    // The nice form is asked for, but the command sent is a plain sql_execute.
    EXPECT_TRUE(database->DBExecute(u"SELECT 1"_s, &result, true, &more));
    EXPECT_FALSE(more);
    EXPECT_EQ(server.Since(), (Commands{u"util_connect", u"util_connect u,p", u"sql_connect",
                                        u"sql_execute SELECT 1"}));

    // The SQL session was connected before; the refused attempt clears its flag and stores neither
    // user nor password.
    server.fake.QueueReply(u"ERR\n-24989,ERR_SQLCONN:refused\n");
    EXPECT_FALSE(database->SQLConnect(u"sqluser"_s, u"sqlpw"_s));
    EXPECT_EQ(database->UsernameSQL(), u""_s);
    EXPECT_EQ(database->PasswordSQL(), u""_s);
    EXPECT_FALSE(database->ConnectedSQL());

    // The release fails and its result says so, but the flag is cleared all the same.
    server.fake.QueueReply(u"ERR\n-24990,ERR_UTIL:gone\n");
    EXPECT_FALSE(database->UtilRelease());
    EXPECT_FALSE(database->ConnectedUtil());

    more = true;
    EXPECT_TRUE(database->SQLExecute(u"COMMIT"_s, nullptr, &more));
    EXPECT_TRUE(more); // without a result the flag is not written

    server.fake.QueueReply(u"ERR\n-24996,ERR_PARAM:no default\n");
    // Starts with a value, to show that a failure empties it.
    QString value = u"old"_s;
    EXPECT_FALSE(database->GetDefault(u"X"_s, value));
    EXPECT_EQ(value, u""_s);
    EXPECT_EQ(database->LastError()->Number(), -24996);
}

TEST(DatabaseTest, DatabaseSessionFormsFrom75)
{
    ScriptedServer::Options options;
    // The first release with database sessions of their own: the calls used above now send the db_
    // commands and set the flag of the database session.
    options.release = u"7.5.00";
    ScriptedServer server(options);
    const auto database = server.Open();
    Result result;
    EXPECT_TRUE(database->DBConnect(u"a"_s, u"b"_s));
    EXPECT_TRUE(database->ConnectedDB());
    // Here the nice form has its own command. The fetch below does not ask for it and sends plain
    // db_fetch.
    EXPECT_TRUE(database->DBExecute(u"SELECT 1"_s, &result, true));
    EXPECT_TRUE(database->DBFetch(result));
    EXPECT_TRUE(database->DBRelease());
    EXPECT_FALSE(database->ConnectedDB());
    EXPECT_EQ(server.Since(), (Commands{u"db_connect a,b", u"db_executenice SELECT 1", u"db_fetch",
                                        u"db_release"}));
}

TEST(DatabaseTest, EnumerateDatabasesOpensAndClosesItsOwnSession)
{
    ScriptedServer server;
    // DB1 is listed twice, once for each kernel and with different spelling of the kernel word.
    // DB2 names no kernel.
    server.fake.SetReplyFor(u"db_enum", u"OK\nDB1\t/opt/a\t7.6.00.12\tFAST\tONLINE\n"
                                        u"DB1\t/opt/a\t7.6.00.12\tslow\tONLINE\n"
                                        u"DB2\t/opt/b\t7.5.00.31\t\tOFFLINE\n");
    // Not connected, so the enumeration opens a session for itself and has to close it again,
    // leaving no handle behind.
    Database database;
    database.SetName(u"host:7210:DB1"_s);
    ASSERT_TRUE(database.EnumerateDatabases()) << database.LastError()->Text().toStdString();
    EXPECT_FALSE(database.Connected());
    EXPECT_EQ(server.fake.OpenHandleCount(), 0);
    const auto list = database.EnumDatabases();
    // The two lines for DB1 become one entry that knows both kernels.
    ASSERT_EQ(list->Count(), 2);
    // The list counts from 1. The entry's name carries the server and port of the database that
    // enumerated.
    const auto first = list->Item(1);
    EXPECT_EQ(first->Name(), u"host:7210:DB1"_s);
    EXPECT_TRUE(first->Kernel(zemKernelFast));
    EXPECT_TRUE(first->Kernel(zemKernelSlow));
    EXPECT_FALSE(first->Kernel(zemKernelQuick));
    // A missing kernel word counts as fast.
    EXPECT_TRUE(list->Item(2)->Kernel(zemKernelFast));
    EXPECT_EQ(list->Item(2)->Version()->Number(), zemVersion75 + 31);
    EXPECT_EQ(list->Item(2)->Status(), u"OFFLINE"_s);
}

TEST(DatabaseTest, FailedEnumerationOnItsOwnSessionKeepsTheCommandsError)
{
    ScriptedServer server;
    server.fake.SetReplyFor(u"db_enum", u"ERR\n-24930,ERR_ENUM:cannot list\n");
    Database database;
    database.SetName(u"host:DB1"_s);
    EXPECT_FALSE(database.EnumerateDatabases());
    EXPECT_FALSE(database.Connected());
    // The session opened for the enumeration is closed after the failure, and that must not
    // replace the command's error.
    EXPECT_EQ(database.LastError()->Number(), -24930);
    EXPECT_EQ(database.EnumDatabases()->Count(), 0);
}

TEST(DatabaseTest, CommandOfANodeViewTravelsThroughTheOfficialSession)
{
    ScriptedServer::Options options;
    // The node numbers have a gap: 1 and 3 exist, 2 does not. The view below opens node 3 by its
    // number, not by its position in the list.
    options.hotStandbyNodes = u"OFFICIAL_NODE\thost\nCURRENT_NODE\tnodeA\n"
                              u"HS_NODE_001\tnodeA\nHS_NODE_003\tnodeB\t30\n";
    ScriptedServer server(options);
    const auto official = server.Open();
    const auto hotStandby = official->HotStandby();
    // Index 0 stands for the official node; the cluster's nodes start at 1.
    ASSERT_EQ(hotStandby->NodeType(0), zemHSNTOfficial);
    EXPECT_EQ(official->HSNodeType(), zemHSNTOfficial);
    EXPECT_FALSE(official->HSDirect());

    Database view;
    ASSERT_TRUE(view.OpenHotstandbyNode(official.get(), 3, false))
        << view.LastError()->Text().toStdString();
    // The view has no session of its own but holds the one of the official database.
    EXPECT_EQ(view.GetZEMServer(), official->GetZEMServer());
    EXPECT_EQ(view.Servername(), u"nodeB"_s);
    EXPECT_EQ(view.HotStandby(), hotStandby);
    EXPECT_EQ(view.HSNodeType(), zemHSNTStandby);
    // The same command as for a normal session, wrapped in hss_execute with the node number so
    // that it runs on node 3.
    EXPECT_EQ(server.Since().front(), u"hss_execute 3 param_startsession");
    EXPECT_FALSE(view.CloseHotstandbyNode());

    view.CleanUp(); // leaves the shared session open
    EXPECT_TRUE(official->GetZEMServer()->IsOpen());
}

TEST(DatabaseTest, ANodeViewWhoseOfficialDatabaseIsGoneFailsWithALibraryError)
{
    ScriptedServer::Options options;
    options.hotStandbyNodes = u"OFFICIAL_NODE\thost\nCURRENT_NODE\tnodeA\n"
                              u"HS_NODE_001\tnodeA\nHS_NODE_003\tnodeB\t30\n";
    // The official database can go in two ways: cleaned up while its object still exists, or
    // released by its holder. The view must react alike.
    for (const bool cleanedUp : {true, false}) {
        SCOPED_TRACE(cleanedUp ? "cleaned up" : "released");
        ScriptedServer server(options);
        auto official = server.Open();
        ASSERT_TRUE(official->HotStandby()->RefreshNode(3));
        // Held here, so the view outlives the official database in both rounds.
        const std::shared_ptr<Database> view = official->HotStandby()->NodeDatabase(3);
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(view->HSNodeType(), zemHSNTStandby);
        if (cleanedUp)
            official->CleanUp();
        else
            official.reset();
        EXPECT_FALSE(view->Connected());
        EXPECT_EQ(view->GetZEMServer(), nullptr);
        // From here on nothing may reach the server; every call has to fail within the library.
        server.Mark();
        // Cleared before each call, so that every -24100 comes from the call just made and not
        // from an earlier one.
        view->LastError()->Clear();
        EXPECT_FALSE(view->State()->Refresh());
        EXPECT_EQ(view->LastError()->Number(), -24100);
        view->LastError()->Clear();
        EXPECT_FALSE(view->Parameters()->RefreshParams());
        EXPECT_EQ(view->LastError()->Number(), -24100);
        EXPECT_TRUE(server.Since().empty());
        view->LastError()->Clear();
        EXPECT_EQ(view->HotStandby(), nullptr);
        EXPECT_EQ(view->LastError()->Number(), -24100);
        view->LastError()->Clear();
        // The type comes back as none, and the error tells this apart from a database that simply
        // has no node type.
        EXPECT_EQ(view->HSNodeType(), zemHSNTNone);
        EXPECT_EQ(view->LastError()->Number(), -24100);
        EXPECT_FALSE(view->HSDirect());
    }

    // A view can only follow a database that is held by a shared_ptr.
    Database stackOfficial;
    Database view;
    // An object on the stack has no shared_ptr, so the weak pointer taken from it is expired at
    // once. The call gives up before it takes over a session or any name.
    EXPECT_FALSE(view.OpenHotstandbyNode(&stackOfficial, 1));
    EXPECT_EQ(view.LastError()->Number(), -24100);
}

} // namespace
} // namespace zemobjects
