// The program served for an automation client that started it by its ProgID.

#include "platform/com/MemberTable.h"
#include "platform/com/ObjectFactory.h"
#include "platform/com/testing/AutomationTesting.h"
#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

namespace zemconfigurator {
namespace {

using namespace Qt::StringLiterals;

TEST(ConfiguratorAutomationTest, ClientStartsTheWizardAndReachesItsData)
{
    platform::com::testing::RegisteredProgram program;
    const QString progId = u"zemconfigurator.Application"_s;
    ASSERT_TRUE(program.Install(progId, u"{8B2D4E61-0F3A-4C97-B5E8-1A6C9D3F2E74}"_s,
                                platform::testing::BinDir() + u"/zemconfigurator"_s))
        << "dbus-daemon did not start or the registration failed";

    const platform::com::DispatchPtr wizard = platform::com::CreateObject(progId);
    ASSERT_NE(wizard, nullptr);
    const platform::com::DispatchPtr data = platform::com::ObjectOf(wizard->Invoke(u"Data"_s));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->Invoke(u"ConfigType"_s).toInt(), 0);
    EXPECT_FALSE(data->Invoke(u"ShowConnect"_s).toBool());
    data->Put(u"ShowConfigType"_s, true);
    const platform::com::DispatchPtr again = platform::com::ObjectOf(wizard->Invoke(u"Data"_s));
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->Invoke(u"ShowConfigType"_s).toBool());
    EXPECT_EQ(platform::com::testing::ErrorNumberOf([&] { data->Invoke(u"LogSettings"_s); }),
              platform::com::ErrMemberNotSupported);
    program.End();
}

} // namespace
} // namespace zemconfigurator
