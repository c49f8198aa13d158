// The session against the simulator, through the real client library.

#include "objects/session/LastError.h"
#include "objects/session/Result.h"
#include "objects/session/SessionTesting_p.h"
#include "objects/session/Version.h"
#include "objects/session/ZEMInfo.h"
#include "objects/session/ZEMServer.h"
#include "simulator/testing/CrossingStop.h"
#include "simulator/testing/SimulatorTest.h"

#include <gtest/gtest.h>

#include <QTimer>

namespace zemobjects {
namespace {

using namespace Qt::StringLiterals;
using zemobjects::testing::TestDatabase;

// Gives the tests a simulator and a session opened on its DEMO instance. A failed logon is
// recorded with EXPECT, so Connect returns the session even then and the test runs on.
class ZEMServerSimTest : public zemsim::testing::SimulatorTest
{
protected:
    std::shared_ptr<ZEMServer> Connect(const QString &user = u"dbm"_s,
                                       const QString &password = u"dbm"_s)
    {
        auto session = std::make_shared<ZEMServer>();
        EXPECT_TRUE(session->OpenSession(Sim().Address(), u"DEMO"_s, user, password))
            << session->ReturnCode() << " " << session->ErrorText().toStdString();
        return session;
    }
};

TEST_F(ZEMServerSimTest, ReadsTheServerInformationOfANewServer)
{
    TestDatabase database;
    ASSERT_TRUE(database.GetZEMServer()->OpenSession(Sim().Address(), u"DEMO"_s, u"dbm"_s,
                                                     u"dbm"_s));
    ZEMInfo info;
    // ZEMInfo gets its session through the parent database, so that session must be open and the
    // parent set before Refresh.
    info.SetParent(&database);
    ASSERT_TRUE(info.Refresh(false, true)) << database.LastError()->Text().toStdString();
    EXPECT_EQ(info.Version()->Text(), u"7.6.00.12"_s);
    EXPECT_EQ(info.Version()->Number(), zemVersion76 + 12);
    EXPECT_EQ(info.Version()->Build(), u"012-121-180-453"_s);
    EXPECT_EQ(info.OSType(), u"UNIX"_s);
    EXPECT_EQ(info.OSName(), u"Linux"_s);
    EXPECT_EQ(info.InstRoot(), u"/opt/zem/7.6.00"_s);
    EXPECT_FALSE(info.UNICODE());
    EXPECT_EQ(info.InstanceType(), u"OLTP"_s);
    EXPECT_EQ(info.IndepDataPath(), u"/var/opt/zem"_s);
    EXPECT_EQ(info.IndepProgPath(), u"/opt/zem/programs"_s);
}

// Injected faults drive three shapes of error reply: a plain error, an SQL error with its own
// number in the extra line, and an error whose extra line replaces the first code.
TEST_F(ZEMServerSimTest, ErrorRepliesArriveWithTheirCodesAndTexts)
{
    const std::shared_ptr<ZEMServer> session = Connect();
    Result result;
    EXPECT_FALSE(session->Command(u"no_such_word x"_s, &result));
    EXPECT_EQ(session->ReturnCode(), -24977);
    EXPECT_EQ(session->ErrorValue(), u"ERR_COMMAND"_s);
    EXPECT_TRUE(session->ErrorText().endsWith(u" [no_such_word x]"_s))
        << session->ErrorText().toStdString();
    // A failed command still hands the raw reply to the result, including its ERR line.
    EXPECT_TRUE(result.Data().startsWith(u"ERR\n"_s));

    ASSERT_TRUE(Sim().InjectFault(
        u"command=sql_execute error=\"-24988,ERR_SQL:sql error\" extra=\"-7075,MESSAGE NOT AVAILABLE\""_s));
    EXPECT_FALSE(session->Command(u"sql_execute CREATE USER \"U\" PASSWORD hush DBA"_s));
    // The main code stays -24988, and the -7075 of the extra line goes to the separate SQL fields.
    EXPECT_EQ(session->ReturnCode(), -24988);
    EXPECT_EQ(session->SQLErrorNumber(), -7075);
    // The expected SQL text is not the injected "MESSAGE NOT AVAILABLE"; that wording survives
    // only in ErrorText below.
    EXPECT_EQ(session->SQLErrorText(), u"Current SAVE SKIPPED, next is ready to take on this tape"_s);
    // The command is quoted in its masked form, so the password hush appears as "...".
    EXPECT_EQ(session->ErrorText(),
              u"sql error [sql_execute CREATE USER \"U\" PASSWORD ... DBA]; -7075,MESSAGE NOT AVAILABLE"_s);

    ASSERT_TRUE(Sim().InjectFault(u"command=sim_echo error=\"-24880,ERR_HSS:standby\" "
                                  u"extra=\"-24994,ERR_RUNDIR:no run directory\""_s))
        << Sim().Error().toStdString();
    EXPECT_FALSE(session->Command(u"sim_echo x"_s));
    // Here the extra line wins: -24994 and ERR_RUNDIR take the place of -24880 and ERR_HSS.
    EXPECT_EQ(session->ReturnCode(), -24994);
    EXPECT_EQ(session->ErrorValue(), u"ERR_RUNDIR"_s);
}

TEST_F(ZEMServerSimTest, WrongLogonIsRefused)
{
    ZEMServer session;
    EXPECT_FALSE(session.OpenSession(Sim().Address(), u"DEMO"_s, u"dbm"_s, u"wrong"_s));
    EXPECT_EQ(session.ReturnCode(), -2);
    EXPECT_FALSE(session.IsOpen());
    // The fixed text for -2 itself begins with "wrong", so that word alone proves nothing; the
    // check fails only if "dbm," from the logon pair is there as well.
    EXPECT_FALSE(session.ErrorText().contains(u"wrong"_s) && session.ErrorText().contains(u"dbm,"_s));
}

TEST_F(ZEMServerSimTest, CancelStopsALongCommandAndTheSessionGoesOn)
{
    const std::shared_ptr<ZEMServer> session = Connect();
    // Command processes events while it waits, so the timer fires inside the call below, on the
    // same thread. The 100 ms lie far inside the 20 seconds of the sleep.
    QTimer::singleShot(100, [&session]() { session->Cancel(); });
    Result result;
    EXPECT_FALSE(session->Command(u"sim_sleep 20000"_s, &result));
    EXPECT_TRUE(session->Canceled());
    EXPECT_EQ(session->ReturnCode(), -200);
    EXPECT_EQ(result.Data(), QString());

    // The next command must get its own reply and not a remainder of the stopped one.
    ASSERT_TRUE(session->Command(u"sim_echo after"_s, &result))
        << session->ErrorText().toStdString();
    EXPECT_EQ(result.Data(), u"after"_s);
}

// Cancel is called at 50 ms, but the command still completes. The outcome must then be the reply,
// with no trace of the cancel in Canceled or ReturnCode.
TEST_F(ZEMServerSimTest, AStopThatCrossesTheReplyKeepsTheCommandsResult)
{
    const std::shared_ptr<ZEMServer> session = Connect();
    // Set after Connect, so the logon itself still went through the default table.
    session->SetZemApi(&zemsim::testing::CrossingStopApi());
    QTimer::singleShot(50, [&session]() { session->Cancel(); });
    Result result;
    EXPECT_TRUE(session->Command(u"sim_sleep 300"_s, &result))
        << session->ReturnCode() << " " << session->ErrorText().toStdString();
    EXPECT_FALSE(session->Canceled());
    EXPECT_EQ(session->ReturnCode(), 0);
    EXPECT_EQ(result.Data(), u"slept 300\n"_s);

    // The server ignored the late stop; the session goes on.
    ASSERT_TRUE(session->Command(u"sim_echo after"_s, &result))
        << session->ErrorText().toStdString();
    EXPECT_EQ(result.Data(), u"after"_s);
    session->SetZemApi(nullptr);
}

TEST_F(ZEMServerSimTest, SecondCommandWhileWaitingIsRefusedAsBusy)
{
    const std::shared_ptr<ZEMServer> session = Connect();
    bool refused = false;
    LastError error;
    // Runs while the outer command waits. The error has to be copied here, because the refusal is
    // shown only until the running call ends; afterwards ReturnCode is 0 again, as the last check
    // expects.
    QTimer::singleShot(50, [&]() {
        refused = !session->Command(u"sim_echo inner"_s);
        error.SetServerError(*session);
    });
    Result result;
    ASSERT_TRUE(session->Command(u"sim_sleep 400"_s, &result)) << session->ErrorText().toStdString();
    // The refused call must not disturb the outer one, which still gets its full reply.
    EXPECT_EQ(result.Data(), u"slept 400\n"_s);
    EXPECT_TRUE(refused);
    EXPECT_EQ(error.Number(), -24100);
    EXPECT_EQ(error.Text(), u"Busy"_s);
    EXPECT_EQ(session->ReturnCode(), 0);
}

// Replaces the default profile with a 7.1 server on Windows. The XML is a raw string, so the
// backslashes in the paths are single.
class OldServerSimTest : public zemsim::testing::SimulatorTest
{
protected:
    zemsim::testing::ProcessOptions Options() const override
    {
        zemsim::testing::ProcessOptions options;
        options.profileXml = R"(<zemsim>
  <server release="7.1.04.07" os="WIN32" instroot="c:\Program Files\db" indepDataPath="c:\data">
    <instance name="OLD"><operator name="dbm" password="dbm"/></instance>
  </server>
</zemsim>)";
        return options;
    }
};

TEST_F(OldServerSimTest, OlderServerIsReadThroughVersion)
{
    TestDatabase database;
    ASSERT_TRUE(database.GetZEMServer()->OpenSession(Sim().Address(), u"OLD"_s, u"dbm"_s,
                                                     u"dbm"_s));
    ZEMInfo info;
    info.SetParent(&database);
    ASSERT_TRUE(info.Refresh(false, true)) << database.LastError()->Text().toStdString();
    EXPECT_EQ(info.Version()->Text(), u"7.1.04.07"_s);
    EXPECT_EQ(info.Version()->Number(), zemVersion71 + (4 << 8) + 7);
    EXPECT_EQ(info.OSType(), u"WIN32"_s);
    // The installation root comes back in upper case, while the data path below keeps the spelling
    // of the profile.
    EXPECT_EQ(info.InstRoot(), u"C:\\PROGRAM FILES\\DB"_s);
    EXPECT_EQ(info.IndepDataPath(), u"c:\\data"_s);
    // The profile names no program path, so this value does not come from it.
    EXPECT_EQ(info.IndepProgPath(), u"C:\\zem\\programs"_s);
}

} // namespace
} // namespace zemobjects
