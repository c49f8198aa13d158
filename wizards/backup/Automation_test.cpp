// The program served for an automation client that started it by its ProgID.

#include "platform/com/MemberTable.h"
#include "platform/com/ObjectFactory.h"
#include "platform/com/testing/AutomationTesting.h"
#include "platform/ipc/testing/PrivateBus.h"
#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

namespace zembackup {
namespace {

using namespace Qt::StringLiterals;

TEST(BackupAutomationTest, ClientStartsTheWizardAndReachesItsData)
{
    platform::ipc::testing::PrivateBus bus;
    ASSERT_FALSE(bus.Address().isEmpty()) << "dbus-daemon did not start";
    bus.Install();
    const QString progId = u"zembackup.Application"_s;
    ASSERT_TRUE(platform::com::testing::RegisterTestProgram(
        progId, u"{9C1D4B2E-7A35-4F08-B6D2-3E5A0C8F1B20}"_s,
        platform::testing::BinDir() + u"/zembackup"_s));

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
    platform::ipc::testing::PrivateBus::EndAutomationPrograms();
}

} // namespace
} // namespace zembackup
