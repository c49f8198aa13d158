// The program served for an automation client that started it by its ProgID.

#include "platform/com/MemberTable.h"
#include "platform/com/ObjectFactory.h"
#include "platform/com/testing/AutomationTesting.h"
#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

namespace zemmaintenance {
namespace {

using namespace Qt::StringLiterals;

TEST(MaintenanceAutomationTest, ClientStartsTheWizardAndReachesItsData)
{
    platform::com::testing::RegisteredProgram program;
    const QString progId = u"zemmaintenance.Application"_s;
    ASSERT_TRUE(program.Install(progId, u"{3F7A9C21-5B8E-4D10-A6C4-9E2B7D1F0A53}"_s,
                                platform::testing::BinDir() + u"/zemmaintenance"_s))
        << "dbus-daemon did not start or the registration failed";

    const platform::com::DispatchPtr wizard = platform::com::CreateObject(progId);
    ASSERT_NE(wizard, nullptr);
    const platform::com::DispatchPtr data = platform::com::ObjectOf(wizard->Invoke(u"Data"_s));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->Invoke(u"MaintenanceType"_s).toInt(), 0);
    EXPECT_FALSE(data->Invoke(u"ShowConnect"_s).toBool());
    data->Put(u"ShowMaintenanceType"_s, true);
    const platform::com::DispatchPtr again = platform::com::ObjectOf(wizard->Invoke(u"Data"_s));
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->Invoke(u"ShowMaintenanceType"_s).toBool());
    EXPECT_EQ(platform::com::testing::ErrorNumberOf([&] { data->Invoke(u"CheckData"_s); }),
              platform::com::ErrMemberNotSupported);
    program.End();
}

} // namespace
} // namespace zemmaintenance
