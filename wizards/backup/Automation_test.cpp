// The program served for an automation client that started it by its ProgID, and the trace
// of its session in the console program.

#include "objects/session/Database.h"
#include "objects/session/Result.h"
#include "platform/com/MemberTable.h"
#include "platform/com/ObjectFactory.h"
#include "platform/com/testing/AutomationTesting.h"
#include "platform/ipc/testing/PrivateBus.h"
#include "platform/testing/TestEnvironment.h"
#include "wizards/backup/BackupWindowTesting_p.h"
#include "wizards/backup/WizardData.h"

#include <gtest/gtest.h>

namespace zembackup {
namespace {

using namespace Qt::StringLiterals;

TEST(BackupAutomationTest, ClientStartsTheWizardAndReachesItsData)
{
    platform::com::testing::RegisteredProgram program;
    const QString progId = u"zembackup.Application"_s;
    ASSERT_TRUE(program.Install(progId, u"{9C1D4B2E-7A35-4F08-B6D2-3E5A0C8F1B20}"_s,
                                platform::testing::BinDir() + u"/zembackup"_s))
        << "dbus-daemon did not start or the registration failed";

    const platform::com::DispatchPtr wizard = platform::com::CreateObject(progId);
    ASSERT_NE(wizard, nullptr);
    EXPECT_EQ(wizard->Invoke(u"HWnd"_s).toULongLong(), 0u); // no window loaded
    const platform::com::DispatchPtr data = platform::com::ObjectOf(wizard->Invoke(u"Data"_s));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->Invoke(u"BackupType"_s).toInt(), 0);
    data->Put(u"BackupType"_s, 2);
    data->Put(u"AutoLog"_s, true);
    const platform::com::DispatchPtr again = platform::com::ObjectOf(wizard->Invoke(u"Data"_s));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Invoke(u"BackupType"_s).toInt(), 2);
    EXPECT_TRUE(again->Invoke(u"AutoLog"_s).toBool());
    EXPECT_EQ(platform::com::testing::ErrorNumberOf([&] { data->Invoke(u"Medium"_s); }),
              platform::com::ErrMemberNotSupported);
    wizard->Put(u"CommandLine"_s, u"-d SALESDB -w"_s);
    EXPECT_EQ(wizard->Invoke(u"CommandLine"_s).toString(), u"-d SALESDB -w"_s);
    program.End();
}

const QString ConsoleProgID = u"zemconsole.Application"_s;
const QString Password = u"Vq9-trace-secret"_s;

// The wizard against the simulator with its console program registered on a private bus.
class BackupConsoleTest : public testing::BackupWindowTest
{
protected:
    zemsim::testing::ProcessOptions Options() const override
    {
        zemsim::testing::ProcessOptions options;
        options.profileXml = QStringLiteral(R"(<zemsim>
  <server name="localhost" release="7.6.00.12">
    <instance name="DB1" state="ONLINE">
      <operator name="dbm" password="%1"/>
      <medium name="WEEKLY" location="/backup/weekly"/>
    </instance>
  </server>
</zemsim>)").arg(Password).toUtf8();
        return options;
    }
    void SetUp() override
    {
        ASSERT_TRUE(m_console.Install(ConsoleProgID, u"{6A3E2C71-0C9B-4E4B-9F40-5C1E0D2B7A21}"_s,
                                      platform::testing::BinDir() + u"/zemconsole"_s));
        BackupWindowTest::SetUp();
    }
    void TearDown() override
    {
        BackupWindowTest::TearDown();
        m_console.End();
    }

    platform::com::testing::RegisteredProgram m_console;
};

TEST_F(BackupConsoleTest, OptionCTracesTheSessionInTheOneConsoleProgramWithoutThePassword)
{
    platform::ipc::testing::BusMonitor monitor(m_console.Address());
    ASSERT_TRUE(monitor.Started());
    Start(Connection(u"DB1"_s) + u" -c"_s, Password);
    ASSERT_EQ(Shown(), 4);
    const auto database = app->Data()->Database();
    ASSERT_TRUE(database->Console());
    EXPECT_NE(platform::ipc::testing::PrivateBus::OwnerPid(ConsoleProgID), 0u);

    database->SetConsoleLevel(1); // the replies too
    zemobjects::Result result;
    ASSERT_TRUE(database->Command(u"db_state"_s, &result));
    EXPECT_TRUE(monitor.WaitFor(u"member=AddLine"_s)) << monitor.Text().toStdString();
    EXPECT_TRUE(monitor.WaitFor(u"db_state"_s));
    EXPECT_TRUE(monitor.Text().contains(u"OpenSession"_s));
    EXPECT_TRUE(monitor.WaitFor(u"ONLINE"_s)) << monitor.Text().toStdString();
    // Titled with the instance and the session handle.
    EXPECT_TRUE(monitor.WaitFor(u":DB1 ("_s));
    // One console program for every client: the next console is number 2.
    const platform::com::DispatchPtr console = platform::com::CreateObject(ConsoleProgID);
    ASSERT_NE(console, nullptr);
    EXPECT_EQ(console->Invoke(u"OpenConsole"_s).toInt(), 2);
    EXPECT_FALSE(monitor.Text().contains(Password));

    // The console program goes away while the session traces: the session goes on.
    platform::ipc::testing::PrivateBus::EndAutomationPrograms();
    ASSERT_TRUE(database->Command(u"db_state"_s, &result));
    EXPECT_TRUE(database->Console());
    EXPECT_FALSE(monitor.Text().contains(Password));
}

} // namespace
} // namespace zembackup
