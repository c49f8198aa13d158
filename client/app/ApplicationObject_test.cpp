#include "client/app/ApplicationObject.h"

#include "client/app/Application.h"
#include "platform/com/AutomationError.h"
#include "platform/com/MemberTable.h"
#include "platform/com/ObjectFactory.h"
#include "platform/com/testing/AutomationTesting.h"
#include "platform/ipc/testing/PrivateBus.h"
#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

namespace zemclient {
namespace {

using namespace Qt::StringLiterals;

using platform::com::testing::ErrorNumberOf;

TEST(ApplicationObjectTest, MembersReachTheApplicationAndSettingsObjectsAreRefused)
{
    Application application;
    const platform::com::DispatchPtr object = ApplicationObject(application);
    object->Put(u"Servername"_s, u"dbhost01"_s);
    object->Put(u"databasename"_s, u"SALESDB"_s);
    object->Put(u"Mode"_s, 1);
    object->Put(u"Encryption"_s, u"True"_s);
    EXPECT_EQ(application.Servername(), u"dbhost01"_s);
    EXPECT_EQ(object->Invoke(u"Databasename"_s).toString(), u"SALESDB"_s);
    EXPECT_EQ(application.Mode(), 1);
    EXPECT_EQ(object->Invoke(u"Encryption"_s).toString(), u"True"_s);
    EXPECT_EQ(object->Invoke(u"CallMode"_s).toInt(), zemguiCallModeDefault);
    EXPECT_EQ(ErrorNumberOf([&] { object->Put(u"Encryption"_s, u"perhaps"_s); }),
              platform::com::ErrTypeMismatch);
    EXPECT_EQ(ErrorNumberOf([&] { object->Put(u"TestMode"_s, true); }),
              platform::com::ErrWrongArgumentCount);
    EXPECT_EQ(ErrorNumberOf([&] { object->Invoke(u"Document"_s); }),
              platform::com::ErrMemberNotSupported);
}

// A client of the main program while it does not run: CreateObject starts it.
TEST(ApplicationObjectTest, ClientStartsTheMainProgramByProgIdAndReadsItsMembers)
{
    platform::ipc::testing::PrivateBus bus;
    ASSERT_FALSE(bus.Address().isEmpty()) << "dbus-daemon did not start";
    bus.Install();
    EXPECT_EQ(platform::ipc::testing::PrivateBus::OwnerPid(ApplicationProgID), 0u);
    ASSERT_TRUE(platform::com::testing::RegisterTestProgram(
        ApplicationProgID, u"{50D3BA11-32DC-4872-8942-08393504C431}"_s,
        platform::testing::BinDir() + u"/zemclient"_s));

    const platform::com::DispatchPtr client = platform::com::CreateObject(ApplicationProgID);
    ASSERT_NE(client, nullptr);
    EXPECT_NE(platform::ipc::testing::PrivateBus::OwnerPid(ApplicationProgID), 0u);
    EXPECT_EQ(client->Invoke(u"CallMode"_s).toInt(), zemguiCallModeAutomation);
    client->Put(u"Username"_s, u"dbm"_s);
    EXPECT_EQ(client->Invoke(u"Username"_s).toString(), u"dbm"_s);
    EXPECT_EQ(ErrorNumberOf([&] { client->Invoke(u"Servers"_s); }),
              platform::com::ErrMemberNotSupported);
    platform::ipc::testing::PrivateBus::EndAutomationPrograms();
}

} // namespace
} // namespace zemclient
