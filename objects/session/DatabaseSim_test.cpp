// The Database and Server end to end: through the real client library against zemsim.

#include "objects/configuration/DBAnalyzer.h"
#include "objects/configuration/HotStandby.h"
#include "objects/configuration/LogMode.h"
#include "objects/session/Database.h"
#include "objects/session/EnumDatabase.h"
#include "objects/session/EnumDatabases.h"
#include "objects/session/EnumInstallation.h"
#include "objects/session/EnumInstallations.h"
#include "objects/session/Info.h"
#include "objects/session/Infos.h"
#include "objects/session/LastError.h"
#include "objects/session/Server.h"
#include "objects/session/State.h"
#include "objects/session/Version.h"
#include "objects/session/ZEMSRVInfo.h"
#include "objects/session/modAutorefresh.h"
#include "simulator/testing/SimulatorTest.h"

#include "platform/ipc/testing/RecordingInstanceNotifier.h"
#include "platform/win/Win.h"

#include <gtest/gtest.h>

namespace zemobjects {
namespace {

using namespace Qt::StringLiterals;

QByteArray Profile(const QString &release, const QString &serverAttributes = {},
                   const QString &instanceExtra = {})
{
    // Several tests depend on values in this text. The space in "old one" checks that an
    // installation path is not cut at a blank, the two badVolumes entries give one bad and one
    // reintegrating volume, and userRows sets the 60 lines counted in the USERS section.
    return uR"(<zemsim>
  <server name="localhost" release="%1" instroot="/opt/zem/%1"
          installations="7.5.00.31 /opt/zem/old one" %2>
    <operator name="root" password="rootpw"/>
    <instance name="DB1" state="ONLINE" kernels="FAST,SLOW" dataPages="6400" maxUserTasks="100"
              badVolumes="DAT_0002:BAD,DAT_0003:REINTEGRATION" autoExtend="ON 80" userRows="60">
      <operator name="dbm" password="dbm"/>
      %3
    </instance>
    <instance name="DB2" state="OFFLINE"><operator name="dbm" password="dbm"/></instance>
  </server>
  <server name="older" release="7.3.00" userSystem="NO">
    <operator name="root" password="rootpw"/>
  </server>
</zemsim>)"_s.arg(release, serverAttributes, instanceExtra)
        .toUtf8();
}

class SimDatabaseTest : public zemsim::testing::SimulatorTest
{
protected:
    // Returns a Database that is named and has its logon data but no session yet. Each test opens
    // it itself, so it can choose whether to read the state at once and can also check a failed
    // opening.
    std::shared_ptr<Database> Connect(const QString &instance = u"DB1"_s,
                                      const QString &password = u"dbm"_s)
    {
        auto database = std::make_shared<Database>();
        database->SetName(Sim().Address() + u':' + instance);
        database->SetUserName(u"dbm"_s);
        database->SetPassword(password);
        return database;
    }
    // Asks the simulator directly instead of going through a Database, so a test can compare what
    // the Database believes with what the server really holds.
    QString ServerState(const QString &instance = u"DB1"_s)
    {
        // Section 2 is the third line of the reply: from OK, STATE, ONLINE it takes ONLINE.
        // Without a reply the placeholder text matches no state word, so the comparison fails
        // readably.
        const auto reply = Sim().RunCommand(u"db_state"_s, instance, u"dbm,dbm"_s);
        return reply ? reply->section(u'\n', 2, 2) : u"(no reply)"_s;
    }
};

// The test parameter is the release text of the simulated server, so each test of this suite runs
// once against every release in the list further down.
class ReleaseTest : public SimDatabaseTest, public ::testing::WithParamInterface<const char *>
{
protected:
    zemsim::testing::ProcessOptions Options() const override
    {
        zemsim::testing::ProcessOptions options;
        options.profileXml = Profile(QString::fromLatin1(GetParam()));
        return options;
    }
};

// Nothing here calls Refresh: passing true to OpenSession must already have filled the state
// figures. Figures that the profile does not set, such as the page size, the log segment size and
// the start date, come from the simulator's own defaults.
TEST_P(ReleaseTest, OpenSessionReadsVersionStateAndFigures)
{
    const auto database = Connect();
    ASSERT_TRUE(database->OpenSession(true)) << database->LastError()->Text().toStdString();
    EXPECT_TRUE(database->Connected());
    EXPECT_EQ(database->Version()->Text().left(4), QString::fromLatin1(GetParam()).left(4));
    EXPECT_EQ(database->PageSize(), 8192);
    const auto state = database->State();
    EXPECT_EQ(state->Value(), zemDBStateOnline);
    EXPECT_TRUE(state->InfoAvailable()) << database->LastError()->Text().toStdString();
    EXPECT_EQ(state->DataPages(), 6400);
    EXPECT_EQ(state->MaxUserTasks(), 100);
    EXPECT_EQ(state->LogSegmentSize(), 1000);
    EXPECT_EQ(state->StartOn().date(), QDate(2024, 1, 15));
    EXPECT_EQ(database->LogMode()->LogMode_(), zemLMLogModeSingle);
    // Below this release the maximum data size is expected to stay 0 rather than fail the refresh;
    // 7.1.04 is the listed release that covers this case.
    const bool from72 = database->Version()->Number() >= zemVersion72;
    EXPECT_EQ(state->DataMaxPages(), from72 ? 25600 : 0);
    EXPECT_EQ(state->BadDevSpaces(), 1);
    EXPECT_EQ(state->ReintegrationDevspaces(), 1);
    // The profile switches automatic extension on for every release, but an older server must give
    // unknown, not false, because the client cannot tell there.
    EXPECT_EQ(state->AutoExtend(), database->Version()->Number() >= zemVersion76 + 10
                                       ? zemBooleanTrue
                                       : zemBooleanUnknown);
    database->CleanUp();
}

// Every step starts in the state the step before it left, beginning with ONLINE from the profile,
// so the steps cannot be reordered freely.
TEST_P(ReleaseTest, StateChangesWalkOfflineAdminOnlineAndBack)
{
    const auto database = Connect();
    ASSERT_TRUE(database->OpenSession(true)) << database->LastError()->Text().toStdString();
    struct Step
    {
        const char *name;
        std::function<bool()> change;
        ZEMDatabaseStateConstants state;
        QString word;
    };
    // The list reaches ONLINE both from ADMIN and straight from OFFLINE, and the final restart
    // begins and must end in ONLINE.
    const Step steps[] = {
        {"offline", [&] { return database->OfflineDB(); }, zemDBStateOffline, u"OFFLINE"_s},
        {"admin", [&] { return database->AdminDB(); }, zemDBStateAdmin, u"ADMIN"_s},
        {"online", [&] { return database->OnlineDB(); }, zemDBStateOnline, u"ONLINE"_s},
        {"admin again", [&] { return database->AdminDB(true); }, zemDBStateAdmin, u"ADMIN"_s},
        {"offline again", [&] { return database->OfflineDB(); }, zemDBStateOffline, u"OFFLINE"_s},
        {"online from offline", [&] { return database->OnlineDB(); }, zemDBStateOnline,
         u"ONLINE"_s},
        {"restart", [&] { return database->RestartDB(); }, zemDBStateOnline, u"ONLINE"_s},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        // A failed step is reported without ending the test, so later steps still run; the trace
        // name tells which step a message belongs to.
        EXPECT_TRUE(step.change()) << database->LastError()->Text().toStdString();
        // The state is read without an explicit refresh, so the state-changing command itself must
        // leave the Database up to date. The next check confirms that the server agrees.
        EXPECT_EQ(database->State()->Value(), step.state);
        EXPECT_EQ(ServerState(), step.word);
    }
    database->CleanUp();
}

// Five releases with two tests each make ten runs. A release added here must also fit the version
// conditions in the first test.
INSTANTIATE_TEST_SUITE_P(Releases, ReleaseTest,
                         ::testing::Values("7.1.04", "7.3.00", "7.4.03", "7.5.00", "7.6.00.12"));

class DemoTest : public SimDatabaseTest
{
protected:
    zemsim::testing::ProcessOptions Options() const override
    {
        zemsim::testing::ProcessOptions options;
        // The small packet size forces long info sections to be split over several replies; the
        // paging test would see too few parts without it.
        options.profileXml = Profile(u"7.6.00.12"_s, u"packetSize=\"512\""_s, HotStandby());
        return options;
    }
    // Extra XML for DB1, empty by default. Options passes it to Profile, so a derived fixture can
    // add a cluster without repeating the rest of the profile.
    virtual QString HotStandby() const { return {}; }
};

TEST_F(DemoTest, WrongPasswordIsRefused)
{
    // The user exists and only the password is wrong, so the refusal comes from the logon check
    // and not from an unknown name.
    const auto database = Connect(u"DB1"_s, u"wrong"_s);
    EXPECT_FALSE(database->OpenSession(true));
    EXPECT_FALSE(database->Connected());
    EXPECT_EQ(database->LastError()->Number(), -2);
}

TEST_F(DemoTest, DroppedConnectionDuringARefreshFailsCleanly)
{
    const auto database = Connect();
    ASSERT_TRUE(database->OpenSession(true));
    // The fault is set only after the session is open, because opening with true already sends
    // info commands and would otherwise run into it.
    ASSERT_TRUE(Sim().InjectFault(u"command=info drop"_s));
    EXPECT_FALSE(database->State()->Refresh());
    EXPECT_FALSE(database->State()->InfoAvailable());
    EXPECT_NE(database->LastError()->Number(), 0);
    EXPECT_FALSE(database->State()->Refresh(false)); // the session is gone
    // The last known ONLINE must not survive the lost connection; the state falls back to unknown.
    EXPECT_EQ(database->State()->Value(), zemDBStateUnknown);

    // The broken session is closed explicitly before the same object is opened again. The new
    // opening reads the info sections once more, so the test also relies on the injected fault
    // being used up by then.
    database->CloseSession(); // and a new one works again
    ASSERT_TRUE(database->OpenSession(true)) << database->LastError()->Text().toStdString();
    EXPECT_TRUE(database->State()->InfoAvailable());
    database->CleanUp();
}

// All four kinds of sub-session are opened first, so a connected flag left over from the closed
// session would show up on the new one.
TEST_F(DemoTest, ANewSessionStartsWithoutTheSubSessionsOfTheClosedOne)
{
    const auto database = Connect();
    ASSERT_TRUE(database->OpenSession(false));
    ASSERT_TRUE(database->UtilConnect());
    ASSERT_TRUE(database->SQLConnect());
    ASSERT_TRUE(database->DBConnect());
    ASSERT_TRUE(database->ServiceConnect());

    database->CloseSession();
    ASSERT_TRUE(database->OpenSession(false)) << database->LastError()->Text().toStdString();
    EXPECT_FALSE(database->ConnectedUtil());
    EXPECT_FALSE(database->ConnectedSQL());
    EXPECT_FALSE(database->ConnectedDB());
    EXPECT_FALSE(database->ConnectedService());
    // A utility statement opens a utility session of its own on the new session.
    EXPECT_TRUE(database->LogMode()->SetLogWriter(false, false))
        << database->LastError()->Text().toStdString();
    database->CleanUp();
}

// Reads the same section in two ways, once as a whole through the Info object and once part by
// part through ZEMSRVInfo, and requires identical text.
TEST_F(DemoTest, LongInfoSectionsArePagedAndReadWhole)
{
    const auto database = Connect();
    ASSERT_TRUE(database->OpenSession(false));
    const auto users = database->Infos()->Item(zemInfoUsers);
    ASSERT_TRUE(users->Refresh()) << database->LastError()->Text().toStdString();
    EXPECT_FALSE(users->Continue());
    EXPECT_EQ(users->Text().count(u'\n'), 60);
    users->BeginReadLines();
    QString last;
    // Reading to the end keeps the final line, whose 1060 shows that the last row was not cut off
    // at a packet border.
    while (!users->EndOfReadLines())
        last = users->ReadLine();
    EXPECT_TRUE(last.contains(u"1060"_s)) << last.toStdString();

    ASSERT_TRUE(database->SQLConnect());
    QString header;
    QString text;
    bool more = false;
    QString all;
    // The column header comes back separately from the text, so the joined parts can be compared
    // directly with the Info object's text.
    ASSERT_TRUE(ZEMSRVInfo::InfoFirst(database.get(), u"USERS"_s, u""_s, header, text, more));
    EXPECT_TRUE(more);
    EXPECT_TRUE(header.startsWith(u"Session Name"_s));
    all += text;
    int parts = 1;
    // The limit of 100 parts keeps the test from looping forever if the server never stops
    // reporting more.
    while (more && parts < 100) {
        ASSERT_TRUE(ZEMSRVInfo::InfoNext(database.get(), header, text, more));
        all += text;
        ++parts;
    }
    // More than two parts means that InfoNext ran at least twice, so continuing after a
    // continuation is covered too.
    EXPECT_GT(parts, 2);
    EXPECT_EQ(all, users->Text());
    database->SQLRelease();
    database->CleanUp();
}

TEST_F(DemoTest, ServerListsInstancesAndInstallations)
{
    Server server;
    server.SetName(Sim().Address());
    ASSERT_TRUE(server.EnumerateDatabases()) << server.LastError()->Text().toStdString();
    const auto databases = server.EnumDatabases();
    // Counts are asserted before any item is read, and items are numbered from 1.
    ASSERT_EQ(databases->Count(), 2);
    EXPECT_EQ(databases->Item(1)->DatabaseName(), u"DB1"_s);
    EXPECT_TRUE(databases->Item(1)->Kernel(zemKernelFast));
    EXPECT_TRUE(databases->Item(1)->Kernel(zemKernelSlow));
    EXPECT_EQ(databases->Item(2)->Status(), u"OFFLINE"_s);
    EXPECT_EQ(databases->Item(2)->Name(), Sim().Address() + u":DB2"_s);

    ASSERT_TRUE(server.EnumerateInstallations()) << server.LastError()->Text().toStdString();
    const auto installations = server.EnumInstallations();
    // The server's own instroot is listed first, followed by the entry from the installations
    // attribute.
    ASSERT_EQ(installations->Count(), 2);
    EXPECT_EQ(installations->Item(1)->InstRoot(), u"/opt/zem/7.6.00.12"_s);
    EXPECT_EQ(installations->Item(2)->InstRoot(), u"/opt/zem/old one"_s);
    EXPECT_EQ(installations->Item(2)->Version()->Text(), u"7.5.00.31"_s);
    EXPECT_EQ(server.OS(), zemOSUnix);

    // Listing the databases works on a Database without a session and must not leave one open.
    const auto database = Connect();
    ASSERT_TRUE(database->EnumerateDatabases());
    EXPECT_EQ(database->EnumDatabases()->Count(), 2);
    EXPECT_FALSE(database->Connected());
}

TEST_F(DemoTest, SystemLogonsAreCheckedWhereTheServerCan)
{
    Server server;
    server.SetName(Sim().Address());
    EXPECT_TRUE(server.CheckSystemLogon(u"root"_s, u"rootpw"_s));
    EXPECT_FALSE(server.CheckSystemLogon(u"root"_s, u"bad"_s));
    EXPECT_EQ(server.SystemLogon(), zemSystemLogonInvalid);

    Server older;
    // Address(1) names the second server of the profile, which has userSystem="NO". The password
    // is right there, yet the check returns false, and the separate result value distinguishes
    // "cannot be checked" from "wrong".
    older.SetName(Sim().Address(1));
    EXPECT_FALSE(older.CheckSystemLogon(u"root"_s, u"rootpw"_s));
    EXPECT_EQ(older.SystemLogon(), zemSystemLogonNotCheckable);
    EXPECT_EQ(older.LastError()->Number(), -24100);
}

TEST_F(DemoTest, CreatedInstanceCanBeOpenedAndDropped)
{
    Server server;
    server.SetName(Sim().Address());
    ASSERT_TRUE(server.DatabaseCreate(u"DB3"_s, u"op"_s, u"oppw"_s))
        << server.LastError()->Text().toStdString();
    auto database = std::make_shared<Database>();
    database->SetName(Sim().Address() + u":DB3"_s);
    // Here the user name carries the password after a comma, whereas Connect sets the two
    // separately; both forms must log on.
    database->SetUserName(u"op,oppw"_s);
    ASSERT_TRUE(database->OpenSession(true)) << database->LastError()->Text().toStdString();
    EXPECT_EQ(database->State()->Value(), zemDBStateOffline);
    database->CleanUp();
    ASSERT_TRUE(server.DatabaseDrop(u"DB3"_s, u"op"_s, u"oppw"_s));
    ASSERT_TRUE(server.EnumerateDatabases());
    // Only the two instances of the profile remain, so the drop really took DB3 off the server's
    // list.
    EXPECT_EQ(server.EnumDatabases()->Count(), 2);
}

TEST_F(DemoTest, AutomaticRefreshReadsTheServerAndAnnouncesIt)
{
    auto announcements = platform::ipc::testing::RecordingInstanceNotifier::InstallFactory();
    // Drops any notifier made earlier, so that the next one comes from the recording factory just
    // installed.
    modAutorefresh::DropNotifier();
    uint32_t tick = 0;
    // The test controls the clock through a lambda that refers to a local variable, so the tick
    // source has to be reset before the test ends.
    platform::win::SetTickSource([&tick] { return tick; });
    const auto database = Connect();
    ASSERT_TRUE(database->OpenSession(false));
    database->SetAutorefresh(10000);
    // The change bypasses the Database object, so it can learn of OFFLINE only through the
    // automatic refresh.
    ASSERT_TRUE(Sim().RunCommand(u"db_offline"_s, u"DB1"_s, u"dbm,dbm"_s)); // someone else
    // The interval was set at tick 0, so 10000 is exactly the moment it has run out. TimerProc is
    // called by hand instead of waiting for a real timer.
    tick = 10000;
    modAutorefresh::TimerProc();
    EXPECT_EQ(database->State()->Value(), zemDBStateOffline);
    ASSERT_EQ(announcements->size(), 1u);
    EXPECT_EQ(announcements->front().arguments, QStringList{database->Name()});
    database->CleanUp();
    platform::win::SetTickSource(nullptr);
    // The factory is cleared before the notifier is dropped, so a later notifier is not built by
    // the recording factory.
    platform::ipc::SetInstanceNotifierFactory({});
    modAutorefresh::DropNotifier();
}

// Uses a profile of its own with one AMB instance, whose analyzer and omsMonitor attributes supply
// the analyzer state and the memory analysis flag checked below.
class AmbTest : public SimDatabaseTest
{
protected:
    zemsim::testing::ProcessOptions Options() const override
    {
        zemsim::testing::ProcessOptions options;
        options.profileXml = R"(<zemsim><server name="localhost" release="7.6.00.12">
            <instance name="DB1" type="AMB" analyzer="RUNNING" omsMonitor="YES">
              <operator name="dbm" password="dbm"/></instance></server></zemsim>)";
        return options;
    }
};

TEST_F(AmbTest, InMemoryInstanceReadsItsCacheFigures)
{
    const auto database = Connect();
    ASSERT_TRUE(database->OpenSession(true)) << database->LastError()->Text().toStdString();
    EXPECT_EQ(database->InstanceType(), zemInstanceTypeAMB);
    EXPECT_TRUE(database->State()->InfoAvailable());
    EXPECT_EQ(database->State()->DataCacheUsed(), 6300);
    EXPECT_TRUE(database->State()->OMSMemoryAnalysis());
    EXPECT_EQ(database->DBAnalyzer()->State(), zemDBAnalyzerStateRunning);
    database->CleanUp();
}

// Inherits the release and packet size of DemoTest and adds only the hot standby element to DB1.
class ClusterTest : public DemoTest
{
protected:
    QString HotStandby() const override
    {
        // The node numbers 1 and 3 leave a gap on purpose: nodeB must be found under 3, its
        // number, and not under 2, its position in the list.
        return uR"(<hotstandby official="127.0.0.1" current="nodeA">
                     <node number="1" name="nodeA" state="ONLINE"/>
                     <node number="3" name="nodeB" delay="30" state="STANDBY"/>
                   </hotstandby>)"_s;
    }
};

TEST_F(ClusterTest, OfficialNodeRefreshesItsNodeViews)
{
    const auto database = Connect();
    ASSERT_TRUE(database->OpenSession(true)) << database->LastError()->Text().toStdString();
    const auto hotStandby = database->HotStandby();
    EXPECT_EQ(hotStandby->NodeType(0), zemHSNTOfficial);
    ASSERT_EQ(hotStandby->NodeCount(), 3);
    // Asserted rather than expected, because the following lines use the pointer.
    ASSERT_NE(hotStandby->NodeDatabase(1), nullptr);
    // No session is opened on the node views here; opening the official node with a state refresh
    // must have filled them.
    EXPECT_EQ(hotStandby->NodeDatabase(1)->State()->Value(), zemDBStateOnline);
    EXPECT_TRUE(hotStandby->NodeDatabase(1)->State()->InfoAvailable());
    EXPECT_EQ(hotStandby->NodeDatabase(3)->State()->Value(), zemDBStateStandby);
    EXPECT_EQ(hotStandby->NodeDatabase(3)->Servername(), u"nodeB"_s);
    EXPECT_EQ(hotStandby->NodeState(1), u"ONLINE"_s);
    EXPECT_EQ(hotStandby->NodeState(3), u"STANDBY"_s);
    EXPECT_EQ(hotStandby->NodeDelay(3), 30);

    // The command must reach only the addressed node: node 3 goes to OFFLINE while the official
    // node stays ONLINE.
    ASSERT_TRUE(hotStandby->NodeDatabase(3)->OfflineDB()); // a node view's command
    EXPECT_EQ(hotStandby->NodeDatabase(3)->State()->Value(), zemDBStateOffline);
    EXPECT_EQ(database->State()->Value(), zemDBStateOnline);
    database->CleanUp();
}

} // namespace
} // namespace zemobjects
