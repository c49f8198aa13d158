// The program served for an automation client that started it by its ProgID, and the trace
// of its session in the console program.

#include "objects/backup/Medium.h"
#include "objects/session/Database.h"
#include "objects/session/Result.h"
#include "platform/com/MemberTable.h"
#include "platform/com/ObjectFactory.h"
#include "platform/com/testing/AutomationTesting.h"
#include "platform/ipc/testing/PrivateBus.h"
#include "platform/testing/TestEnvironment.h"
#include "wizards/backup/Application.h"
#include "wizards/backup/BackupWindowTesting_p.h"
#include "wizards/backup/WizardData.h"

#include <gtest/gtest.h>

namespace zembackup {
namespace {

using namespace Qt::StringLiterals;

using platform::com::DispatchPtr;
using platform::com::ObjectOf;
using platform::com::testing::ErrorNumberOf;

// Runs the wizard as a separate registered program and reaches its data through automation calls
// alone. Values written through one Data object are read back through another, which shows that
// both stand for the same state in the wizard.
TEST(BackupAutomationTest, ClientStartsTheWizardAndReachesItsWholeData)
{
    platform::com::testing::RegisteredProgram program;
    const QString progId = u"zembackup.Application"_s;
    // An assertion, since CreateObject below can reach the program by its ProgID only after the
    // registration.
    ASSERT_TRUE(program.Install(progId, u"{9C1D4B2E-7A35-4F08-B6D2-3E5A0C8F1B20}"_s,
                                platform::testing::BinDir() + u"/zembackup"_s))
        << "dbus-daemon did not start or the registration failed";

    const DispatchPtr wizard = platform::com::CreateObject(progId);
    ASSERT_NE(wizard, nullptr);
    EXPECT_EQ(wizard->Invoke(u"HWnd"_s).toULongLong(), 0u); // no window loaded
    const DispatchPtr data = ObjectOf(wizard->Invoke(u"Data"_s));
    ASSERT_NE(data, nullptr);
    // A fresh wizard starts with type 0, which differs from the 3 that Reset leaves further down.
    EXPECT_EQ(data->Invoke(u"BackupType"_s).toInt(), 0);
    data->Put(u"BackupType"_s, 2);
    data->Put(u"BackupTypeText"_s, u"Log"_s);
    data->Put(u"AutoLog"_s, true);
    data->Put(u"BackupForText"_s, u"Recovery"_s);
    data->Put(u"BackupCommand"_s, int(bacCmdReplace));
    data->Put(u"ShowDBState"_s, true);
    // Fetched anew after the writes. The checks below read through it, so a value kept merely in
    // the first client object would be noticed.
    const DispatchPtr again = ObjectOf(wizard->Invoke(u"Data"_s));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Invoke(u"BackupType"_s).toInt(), 2);
    EXPECT_EQ(again->Invoke(u"BackupTypeText"_s).toString(), u"Log"_s);
    EXPECT_TRUE(again->Invoke(u"AutoLog"_s).toBool());
    EXPECT_EQ(again->Invoke(u"BackupCommand"_s).toInt(), int(bacCmdReplace));

    // Reset clears the choices of an action and keeps the route flags and the purpose text.
    data->Invoke(u"Reset"_s);
    // Reset was called on the first object, yet the second shows its effect. The type becomes 3,
    // not the 0 of a fresh start.
    EXPECT_EQ(again->Invoke(u"BackupType"_s).toInt(), 3);
    EXPECT_EQ(again->Invoke(u"BackupTypeText"_s).toString(), QString());
    EXPECT_FALSE(again->Invoke(u"AutoLog"_s).toBool());
    EXPECT_EQ(again->Invoke(u"BackupCommand"_s).toInt(), int(bacCmdNone));
    // Written as "Recovery" before Reset and expected unchanged, as is ShowDBState in the next
    // line.
    EXPECT_EQ(again->Invoke(u"BackupForText"_s).toString(), u"Recovery"_s);
    EXPECT_TRUE(again->Invoke(u"ShowDBState"_s).toBool());

    // The session is the wizard's one session; no medium is chosen yet.
    const DispatchPtr session = ObjectOf(data->Invoke(u"Database"_s));
    ASSERT_NE(session, nullptr);
    EXPECT_FALSE(session->Invoke(u"Connected"_s).toBool());
    EXPECT_EQ(ObjectOf(data->Invoke(u"Medium"_s)), nullptr);
    // A session is an object but not a medium, and 5 is no object at all; the property refuses
    // both with the same error number.
    EXPECT_EQ(ErrorNumberOf([&] { data->Put(u"Medium"_s, platform::com::ObjectValue(session)); }),
              platform::com::ErrObjectRequired);
    EXPECT_EQ(ErrorNumberOf([&] { data->Put(u"Medium"_s, 5); }), platform::com::ErrObjectRequired);
    // A null object is accepted, unlike the two values above: it stands for no medium.
    data->Put(u"Medium"_s, platform::com::ObjectValue(nullptr));
    // Database is registered with a getter alone, so the additional value of a put counts as one
    // argument too many.
    EXPECT_EQ(ErrorNumberOf([&] { data->Put(u"Database"_s, platform::com::ObjectValue(session)); }),
              platform::com::ErrWrongArgumentCount);

    // The command line is a property of the wizard itself, not of its data, and reads back as it
    // was written.
    wizard->Put(u"CommandLine"_s, u"-d SALESDB -w"_s);
    EXPECT_EQ(wizard->Invoke(u"CommandLine"_s).toString(), u"-d SALESDB -w"_s);
    program.End();
}

// The medium a page chose, as a client reaches it: its parts, its replacements, its replies.
TEST(BackupAutomationTest, TheChosenMediumAnswersWithItsPartsAndReplacements)
{
    // Here the application lives in the test process. That lets the test set up the medium in C++
    // and compare what the client sees with the C++ object itself.
    const auto app = std::make_shared<Application>();
    auto medium = std::make_shared<zemobjects::Medium>();
    medium->SetName(u"WEEKLY"_s);
    medium->SetLocation(u"/backup/weekly"_s);
    medium->SetBackupType(zemobjects::zemBackupTypeLog);
    app->Data()->Medium = medium;
    const DispatchPtr wizard = zemwizcommon::WizardApplication::AutomationObject(app);
    const DispatchPtr data = ObjectOf(wizard->Invoke(u"Data"_s));
    ASSERT_NE(data, nullptr);
    const DispatchPtr chosen = ObjectOf(data->Invoke(u"Medium"_s));
    ASSERT_NE(chosen, nullptr);

    EXPECT_EQ(chosen->Invoke(u"Name"_s).toString(), u"WEEKLY"_s);
    EXPECT_EQ(chosen->Invoke(u"Location"_s).toString(), u"/backup/weekly"_s); // part 0
    EXPECT_EQ(chosen->Invoke(u"Location"_s, {0}).toString(), u"/backup/weekly"_s);
    EXPECT_EQ(chosen->Invoke(u"BackupTypeText"_s).toString(), u"LOG"_s);
    EXPECT_EQ(chosen->Invoke(u"DeviceTypeText"_s, {0}).toString(), u"FILE"_s);
    EXPECT_EQ(chosen->Invoke(u"ParallelCount"_s).toInt(), 1);
    EXPECT_FALSE(chosen->Invoke(u"IsParallel"_s).toBool());
    EXPECT_TRUE(chosen->Invoke(u"CanIgnore"_s).toBool()); // a single log medium
    // The location was stored as "/backup/weekly"; the lookup finds part 0 despite the different
    // case.
    EXPECT_EQ(chosen->Invoke(u"ParallelIndexByLocation"_s, {u"/BACKUP/Weekly"_s}).toInt(), 0);
    // The medium has one part, so index 1 is out of range and raises an error instead of answering
    // with an empty text.
    EXPECT_NE(ErrorNumberOf([&] { chosen->Invoke(u"Location"_s, {1}); }), 0);

    // The puts go through to the shared medium, as the two C++ reads after them show.
    chosen->Put(u"Name"_s, u"DAILY"_s);
    chosen->Put(u"FileNumber"_s, 7);
    EXPECT_EQ(medium->Name(), u"DAILY"_s);
    EXPECT_EQ(medium->FileNumber(), 7);
    // With no replacement recorded yet there is no current one, and the index is -1.
    EXPECT_EQ(chosen->Invoke(u"ReplaceIndex"_s).toInt(), -1);
    EXPECT_FALSE(chosen->Invoke(u"Replace"_s).toBool()); // no name: nothing recorded
    // The arguments are name, location, device type and file number. The first recorded
    // replacement becomes the current one, so the count goes to 1 and the index from -1 to 0.
    EXPECT_TRUE(chosen
                    ->Invoke(u"Replace"_s,
                             {u"DAILY2"_s, u"/backup/daily2"_s, int(zemobjects::zemDTTape), 3})
                    .toBool());
    EXPECT_EQ(chosen->Invoke(u"ReplaceCount"_s).toInt(), 1);
    EXPECT_EQ(chosen->Invoke(u"ReplaceIndex"_s).toInt(), 0);
    EXPECT_EQ(chosen->Invoke(u"ReplaceName"_s, {0}).toString(), u"DAILY2"_s);
    // Without an index the Replace properties answer for the current replacement, here the same
    // one that index 0 names.
    EXPECT_EQ(chosen->Invoke(u"ReplaceLocation"_s).toString(), u"/backup/daily2"_s);
    EXPECT_EQ(chosen->Invoke(u"ReplaceDeviceType"_s).toInt(), int(zemobjects::zemDTTape));
    EXPECT_EQ(chosen->Invoke(u"ReplaceFileNumber"_s).toInt(), 3);
    // Change works on the current replacement, not on the medium.
    EXPECT_TRUE(chosen->Invoke(u"Change"_s, {u"DAILY3"_s, u"/backup/daily3"_s}).toBool());
    EXPECT_EQ(chosen->Invoke(u"ReplaceName"_s).toString(), u"DAILY3"_s);
    EXPECT_EQ(chosen->Invoke(u"Name"_s).toString(), u"DAILY"_s);
    // Change cannot be called without arguments, whereas Replace without them just answers false.
    EXPECT_EQ(ErrorNumberOf([&] { chosen->Invoke(u"Change"_s); }),
              platform::com::ErrWrongArgumentCount);
    const DispatchPtr result = ObjectOf(chosen->Invoke(u"Result"_s));
    ASSERT_NE(result, nullptr);
    // No backup has run on this medium, so its result exists but is still blank.
    EXPECT_EQ(result->Invoke(u"MediaName"_s).toString(), QString());
    EXPECT_EQ(result->Invoke(u"Percent"_s).toInt(), 0);

    // Reset drops the medium; the client's object puts it back.
    data->Invoke(u"Reset"_s);
    // Reset drops the application's reference only; the medium lives on through the local pointer,
    // which the checks below compare with.
    EXPECT_EQ(app->Data()->Medium, nullptr);
    EXPECT_EQ(ObjectOf(data->Invoke(u"Medium"_s)), nullptr);
    data->Put(u"Medium"_s, platform::com::ObjectValue(chosen));
    // Compares pointers: the put restores the very same medium, not a copy with equal values.
    EXPECT_EQ(app->Data()->Medium, medium);
    EXPECT_EQ(ErrorNumberOf([&] { data->Put(u"Medium"_s, platform::com::ObjectValue(result)); }),
              platform::com::ErrObjectRequired);
    // The refused put above must leave the medium chosen before it in place.
    EXPECT_EQ(app->Data()->Medium, medium);
}

const QString ConsoleProgID = u"zemconsole.Application"_s;
const QString Password = u"Vq9-trace-secret"_s;

// The wizard against the simulator with its console program registered on a private bus.
class BackupConsoleTest : public testing::BackupWindowTest
{
protected:
    // Describes one online instance with one operator and one medium. The operator's password is
    // filled in from the constant that the test also logs on with and then searches the trace for.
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
</zemsim>)")
                                 .arg(Password)
                                 .toUtf8();
        return options;
    }
    void SetUp() override
    {
        // The console program is registered before the base fixture is set up and ended after that
        // is torn down, so it is available for the whole life of the wizard. A failed registration
        // returns here, before the base SetUp.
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

// Starts the wizard with -c and follows the trace as messages on the private bus. It checks that
// commands and replies reach the console program, that the password does not, and that losing the
// console program leaves the session working.
TEST_F(BackupConsoleTest, OptionCTracesTheSessionInTheOneConsoleProgramWithoutThePassword)
{
    // Has to listen before the wizard starts, because OpenSession is sent while the session is
    // being set up.
    platform::ipc::testing::BusMonitor monitor(m_console.Address());
    ASSERT_TRUE(monitor.Started());
    Start(Connection(u"DB1"_s) + u" -c"_s, Password);
    ASSERT_EQ(Shown(), 4);
    const auto database = app->Data()->Database();
    ASSERT_TRUE(database->Console());
    // A process id of 0 would mean that nobody owns the console's name on the bus.
    EXPECT_NE(platform::ipc::testing::PrivateBus::OwnerPid(ConsoleProgID), 0u);

    // Needed for the wait for ONLINE below, which is part of the reply to db_state and not of the
    // command.
    database->SetConsoleLevel(1); // the replies too
    zemobjects::Result result;
    ASSERT_TRUE(database->Command(u"db_state"_s, &result));
    // Messages reach the monitor with a delay, so the test waits for them. For OpenSession a plain
    // look is enough, as it comes before the lines already seen.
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
    // Checked after the waits, when the trace of logon, command and reply has arrived; earlier the
    // absence would prove little.
    EXPECT_FALSE(monitor.Text().contains(Password));

    // The console program goes away while the session traces: the session goes on.
    platform::ipc::testing::PrivateBus::EndAutomationPrograms();
    // The same command must still succeed with no console program to write to, and the session
    // keeps its console switch on.
    ASSERT_TRUE(database->Command(u"db_state"_s, &result));
    EXPECT_TRUE(database->Console());
    EXPECT_FALSE(monitor.Text().contains(Password));
}

} // namespace
} // namespace zembackup
