// The program served for an automation client that started it by its ProgID.

#include "platform/com/MemberTable.h"
#include "platform/com/ObjectFactory.h"
#include "platform/com/testing/AutomationTesting.h"
#include "platform/testing/TestEnvironment.h"
#include "simulator/testing/SimulatorProcess.h"
#include "wizards/maintenance/MaintenanceConstants.h"

#include <gtest/gtest.h>

namespace zemmaintenance {
namespace {

using namespace Qt::StringLiterals;

using platform::com::DispatchPtr;
using platform::com::ObjectOf;
using platform::com::testing::ErrorNumberOf;

// Drives the wizard from outside through one session: first the data members before any window
// exists, then the check task's fields, and last a shown wizard that checks a table on the
// simulated server. The steps build on each other, so the objects they need are asserted.
TEST(MaintenanceAutomationTest, ClientStartsTheWizardAndReachesItsWholeData)
{
    zemsim::testing::ProcessOptions options;
    // The instance name and the operator must match the command line given to the wizard further
    // down.
    options.profileXml = R"(<zemsim>
  <server name="localhost" release="7.6.00.12">
    <instance name="DB1" state="ONLINE" customerRows="20">
      <operator name="dbm" password="dbm"/>
    </instance>
  </server>
</zemsim>)";
    zemsim::testing::SimulatorProcess sim(options);
    ASSERT_TRUE(sim.Start()) << sim.Error().toStdString();
    platform::com::testing::RegisteredProgram program;
    const QString progId = u"zemmaintenance.Application"_s;
    ASSERT_TRUE(program.Install(progId, u"{3F7A9C21-5B8E-4D10-A6C4-9E2B7D1F0A53}"_s,
                                platform::testing::BinDir() + u"/zemmaintenance"_s))
        << "dbus-daemon did not start or the registration failed";

    const DispatchPtr wizard = platform::com::CreateObject(progId);
    ASSERT_NE(wizard, nullptr);
    const DispatchPtr data = ObjectOf(wizard->Invoke(u"Data"_s));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->Invoke(u"MaintenanceType"_s).toInt(), 0);
    EXPECT_FALSE(data->Invoke(u"ShowConnect"_s).toBool());
    EXPECT_FALSE(data->Invoke(u"Running"_s).toBool());
    // Written through one Data object and read through a second one, which shows that both stand
    // for the same wizard state.
    data->Put(u"ShowMaintenanceType"_s, true);
    const DispatchPtr again = ObjectOf(wizard->Invoke(u"Data"_s));
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->Invoke(u"ShowMaintenanceType"_s).toBool());
    // Running has no setter, so writing it ends in an error instead of changing the state.
    EXPECT_EQ(ErrorNumberOf([&] { data->Put(u"Running"_s, true); }),
              platform::com::ErrWrongArgumentCount);

    // The check task: one object, whichever way a client reaches it, on the wizard's session.
    const DispatchPtr check = ObjectOf(data->Invoke(u"CheckData"_s));
    ASSERT_NE(check, nullptr);
    check->Put(u"Setting"_s, int(ktxCheckDataTable));
    check->Put(u"Tablename"_s, u"SYSDBA.CUSTOMER"_s);
    check->Put(u"Catalog"_s, true);
    const DispatchPtr sameCheck = ObjectOf(again->Invoke(u"CheckData"_s));
    ASSERT_NE(sameCheck, nullptr);
    EXPECT_EQ(sameCheck->Invoke(u"Setting"_s).toInt(), int(ktxCheckDataTable));
    EXPECT_EQ(sameCheck->Invoke(u"Tablename"_s).toString(), u"SYSDBA.CUSTOMER"_s);
    EXPECT_TRUE(sameCheck->Invoke(u"Catalog"_s).toBool());
    // Not set by the client, so it still has its default; the values read before it are really
    // those that were put.
    EXPECT_FALSE(sameCheck->Invoke(u"Restart"_s).toBool());
    // The session object exists before the window does, but nothing has connected it yet.
    const DispatchPtr session = ObjectOf(data->Invoke(u"Database"_s));
    ASSERT_NE(session, nullptr);
    EXPECT_FALSE(session->Invoke(u"Connected"_s).toBool());
    // The check task is an object but no session, so the setter refuses it; the real session is
    // accepted right after.
    EXPECT_EQ(ErrorNumberOf([&] { check->Put(u"Database"_s, platform::com::ObjectValue(check)); }),
              platform::com::ErrObjectRequired);
    check->Put(u"Database"_s, platform::com::ObjectValue(session));
    EXPECT_TRUE(data->Invoke(u"Question"_s).toBool());
    EXPECT_FALSE(data->Invoke(u"CloseWizard"_s).toBool());
    // The wizard's CloseWizard answers from the task's flag. It is cleared again because a
    // successful run would otherwise end the wizard instead of showing its result.
    check->Put(u"CloseWizard"_s, true);
    EXPECT_TRUE(data->Invoke(u"CloseWizard"_s).toBool());
    check->Put(u"CloseWizard"_s, false);

    // Shown with a whole connection the wizard opens its session at once; the check then runs
    // the table the client named, and refuses one the instance does not hold.
    wizard->Put(u"CommandLine"_s,
                u"-n %1 -d DB1 -u dbm,dbm -maintenancetype CHECKDATA"_s.arg(sim.Address()));
    wizard->Invoke(u"ShowForm"_s);
    EXPECT_NE(wizard->Invoke(u"HWnd"_s).toULongLong(), 0u);
    // This is the object fetched before the window opened, so the wizard connected its existing
    // session and did not replace it.
    EXPECT_TRUE(session->Invoke(u"Connected"_s).toBool());
    EXPECT_EQ(ObjectOf(session->Invoke(u"State"_s))->Invoke(u"Text"_s).toString(), u"ONLINE"_s);
    // The table and the setting put earlier are still in force. The run is over when the call
    // returns, so Running reads false.
    EXPECT_TRUE(data->Invoke(u"Run"_s).toBool());
    EXPECT_FALSE(data->Invoke(u"Running"_s).toBool());
    // The name has the same owner.table form as the one accepted before, so its shape is not the
    // reason for the failure. This run goes directly to the task and not through the wizard's
    // data.
    check->Put(u"Tablename"_s, u"SYSDBA.NOSUCHTABLE"_s);
    EXPECT_FALSE(check->Invoke(u"Run"_s).toBool());
    program.End();
}

} // namespace
} // namespace zemmaintenance
