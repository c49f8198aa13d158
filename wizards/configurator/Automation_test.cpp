// The program served for an automation client that started it by its ProgID.

#include "platform/com/MemberTable.h"
#include "platform/com/ObjectFactory.h"
#include "platform/com/testing/AutomationTesting.h"
#include "platform/testing/TestEnvironment.h"
#include "wizards/configurator/CGWConstants.h"

#include <gtest/gtest.h>

namespace zemconfigurator {
namespace {

using namespace Qt::StringLiterals;

using platform::com::DispatchPtr;
using platform::com::ObjectOf;

TEST(ConfiguratorAutomationTest, ClientStartsTheWizardAndReachesItsWholeData)
{
    platform::com::testing::RegisteredProgram program;
    const QString progId = u"zemconfigurator.Application"_s;
    ASSERT_TRUE(program.Install(progId, u"{8B2D4E61-0F3A-4C97-B5E8-1A6C9D3F2E74}"_s,
                                platform::testing::BinDir() + u"/zemconfigurator"_s))
        << "dbus-daemon did not start or the registration failed";

    const DispatchPtr wizard = platform::com::CreateObject(progId);
    ASSERT_NE(wizard, nullptr);
    const DispatchPtr data = ObjectOf(wizard->Invoke(u"Data"_s));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->Invoke(u"ConfigType"_s).toInt(), cgwConfigTypeLogSettings);
    EXPECT_FALSE(data->Invoke(u"ShowConnect"_s).toBool());
    EXPECT_FALSE(data->Invoke(u"Running"_s).toBool());
    data->Put(u"ShowConfigType"_s, true);
    const DispatchPtr again = ObjectOf(wizard->Invoke(u"Data"_s));
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->Invoke(u"ShowConfigType"_s).toBool());

    // The task objects: one each, whichever way a client reaches it.
    const DispatchPtr logSettings = ObjectOf(data->Invoke(u"LogSettings"_s));
    ASSERT_NE(logSettings, nullptr);
    logSettings->Put(u"Setting"_s, cgwLogSettingLogWriter);
    logSettings->Put(u"InitLogMode1"_s, true);
    const DispatchPtr sameLogSettings = ObjectOf(again->Invoke(u"LogSettings"_s));
    EXPECT_EQ(sameLogSettings->Invoke(u"Setting"_s).toInt(), cgwLogSettingLogWriter);
    EXPECT_TRUE(sameLogSettings->Invoke(u"InitLogMode1"_s).toBool());
    EXPECT_FALSE(sameLogSettings->Invoke(u"CloseWizard"_s).toBool());

    const DispatchPtr hotStandby = ObjectOf(data->Invoke(u"HotStandby"_s));
    ASSERT_NE(hotStandby, nullptr);
    hotStandby->Put(u"OfficialNode"_s, u"VIRTUAL01"_s);
    hotStandby->Invoke(u"AddStandby"_s, {cgwHotStandbyActionAdd, u"node02"_s});
    hotStandby->Invoke(u"AddStandby"_s, {cgwHotStandbyActionDelete, u"node03"_s, u"dbm"_s,
                                         u"secret"_s, u"/opt/zem"_s, 30, true});
    EXPECT_EQ(hotStandby->Invoke(u"StandbyCount"_s).toInt(), 2);
    // A changed delay is refused where it is given: the list does not take it.
    hotStandby->Invoke(u"AddStandby"_s,
                       {cgwHotStandbyActionChange, u"node02"_s, u""_s, u""_s, u""_s, 90});
    EXPECT_EQ(hotStandby->Invoke(u"StandbyCount"_s).toInt(), 2);
    EXPECT_TRUE(hotStandby->Invoke(u"GetStandby"_s, {1}).toBool());
    EXPECT_FALSE(hotStandby->Invoke(u"GetStandby"_s, {2}).toBool());
    EXPECT_EQ(ObjectOf(again->Invoke(u"HotStandby"_s))->Invoke(u"OfficialNode"_s).toString(),
              u"VIRTUAL01"_s);
    hotStandby->Invoke(u"ClearStandbys"_s);
    EXPECT_EQ(hotStandby->Invoke(u"StandbyCount"_s).toInt(), 0);
    EXPECT_EQ(
        platform::com::testing::ErrorNumberOf([&] { hotStandby->Invoke(u"AddStandby"_s, {1}); }),
        platform::com::ErrWrongArgumentCount);

    const DispatchPtr sqlUser = ObjectOf(data->Invoke(u"SQLUser"_s));
    ASSERT_NE(sqlUser, nullptr);
    sqlUser->Put(u"Username"_s, u"DBADMIN"_s);
    EXPECT_EQ(ObjectOf(again->Invoke(u"SQLUser"_s))->Invoke(u"Username"_s).toString(),
              u"DBADMIN"_s);

    // The dispatch by the chosen task, for the types that need no server.
    data->Put(u"ConfigType"_s, cgwConfigTypeHotStandby);
    EXPECT_TRUE(data->Invoke(u"Question"_s).toBool());
    data->Put(u"ConfigType"_s, cgwConfigTypeSQLUser);
    EXPECT_FALSE(data->Invoke(u"Question"_s).toBool());
    EXPECT_FALSE(data->Invoke(u"Run"_s).toBool());
    EXPECT_FALSE(data->Invoke(u"Running"_s).toBool());
    EXPECT_FALSE(data->Invoke(u"CloseWizard"_s).toBool());
    program.End();
}

} // namespace
} // namespace zemconfigurator
