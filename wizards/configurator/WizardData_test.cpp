#include "wizards/configurator/WizardData.h"

#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "simulator/testing/SimulatorTest.h"
#include "platform/win/MsgBox.h"
#include "wizards/configurator/SQLUser.h"
#include "wizards/configurator/modKey.h"
#include "wizards/configurator/modQuote.h"
#include "wizards/configurator/tasks/HotStandbyTask.h"
#include "wizards/configurator/tasks/LogSettings.h"

#include <gtest/gtest.h>

#include <utility>

using namespace Qt::StringLiterals;

namespace zemconfigurator {
namespace {

TEST(WizardDataTest, UnquoteDropsOnlyAPairOfEnclosingQuotes)
{
    const std::pair<QString, QString> cases[] = {
        {u"\"Mixed Case\""_s, u"Mixed Case"_s},
        {u"\"ONLYLEADING"_s, u"\"ONLYLEADING"_s},
        {u"TRAILING\""_s, u"TRAILING\""_s},
        {u"\""_s, QString()},
        {u"\"\""_s, QString()},
        {u"\"x\""_s, u"x"_s},
        {u"PLAIN"_s, u"PLAIN"_s},
        {QString(), QString()},
    };
    for (const auto &[text, expected] : cases) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(modQuote::Unquote(text), expected);
    }
    EXPECT_EQ(modKey::KeyName(u"KDBADMIN"_s), u"DBADMIN"_s);
    EXPECT_EQ(modKey::KeyName(u"K"_s), QString());
}

TEST(WizardDataTest, TaskObjectsAreMadeOnceAndShareTheWizardsInstance)
{
    WizardData data;
    LogSettings *logSettings = data.LogSettings();
    EXPECT_EQ(data.LogSettings(), logSettings);
    // Made before the instance was read: it shares the one the wizard made for it.
    EXPECT_EQ(logSettings->Database(), data.Database());
    EXPECT_EQ(data.SQLUser()->Database, data.Database());
    EXPECT_EQ(data.SQLUser(), data.SQLUser());
    EXPECT_EQ(data.HotStandby(), data.HotStandby());
    EXPECT_EQ(data.HotStandby()->Database(), data.Database());
}

TEST(WizardDataTest, ARunWithoutATaskOrWithoutASessionFailsAndLeavesRunningClear)
{
    WizardData data;
    data.LogSettings()->Setting = CGWLogSettingConstants(7);
    EXPECT_FALSE(data.Question());
    EXPECT_FALSE(data.Run()); // no setting of that number
    EXPECT_FALSE(data.Running());
    for (const auto type : {cgwConfigTypeSQLUser, cgwConfigTypeZEMUSer}) {
        data.ConfigType = type;
        EXPECT_FALSE(data.Question());
        EXPECT_FALSE(data.Run());
        EXPECT_FALSE(data.CloseWizard());
        EXPECT_FALSE(data.Running());
    }
    // The hot standby task needs no question; without a session its run fails with one box.
    platform::win::ScriptedDialogs dialogs;
    data.ConfigType = cgwConfigTypeHotStandby;
    EXPECT_TRUE(data.Question());
    EXPECT_FALSE(data.Run());
    EXPECT_FALSE(data.Running());
    EXPECT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_FALSE(data.CloseWizard());
}

class WizardDataSimTest : public zemsim::testing::SimulatorTest
{
protected:
    zemsim::testing::ProcessOptions Options() const override
    {
        zemsim::testing::ProcessOptions options;
        options.profileXml = QByteArrayLiteral(R"(<zemsim>
  <server name="localhost" release="7.6.00.12">
    <instance name="PLAIN" state="OFFLINE"><operator name="dbm" password="dbm"/></instance>
  </server>
</zemsim>)");
        return options;
    }
    void TearDown() override
    {
        data.Database()->CleanUp();
        zemsim::testing::SimulatorTest::TearDown();
    }

    WizardData data;
};

// Running is what the window reads to refuse closing while a task runs.
TEST_F(WizardDataSimTest, RunningHoldsWhileARunWorksAndIsClearedWhenItSucceedsOrFails)
{
    const auto database = data.Database();
    database->SetServername(Sim().Address());
    database->SetDatabaseName(u"PLAIN"_s);
    database->SetUserName(u"dbm"_s);
    database->SetPassword(u"dbm"_s);
    ASSERT_TRUE(database->OpenSession(true)) << database->LastError()->Text().toStdString();
    std::vector<bool> runningAtCommand;
    data.HotStandby()->SetRunningText(
        [&](const QString &) { runningAtCommand.push_back(data.Running()); });
    data.ConfigType = cgwConfigTypeHotStandby;

    data.HotStandby()->Setting = cgwHotStandbySetting1;
    data.HotStandby()->Enable = true;
    EXPECT_TRUE(data.Run()) << database->LastError()->Text().toStdString();
    EXPECT_EQ(runningAtCommand, std::vector<bool>{true});
    EXPECT_FALSE(data.Running());

    // The server refuses the login of the new standby.
    platform::win::ScriptedDialogs dialogs;
    data.HotStandby()->Setting = cgwHotStandbySetting2;
    data.HotStandby()->AddStandby(cgwHotStandbyActionAdd, u"nodeX"_s, u"dbm"_s, u"wrong"_s);
    EXPECT_FALSE(data.Run());
    EXPECT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_EQ(runningAtCommand, (std::vector<bool>{true, true}));
    EXPECT_FALSE(data.Running());
}

TEST(WizardDataTest, TheStartTextIsTheHotStandbyTasksOnly)
{
    WizardData data;
    data.Database()->SetName(u"DB1"_s);
    EXPECT_TRUE(data.StartText().isEmpty());
    data.ConfigType = cgwConfigTypeHotStandby;
    data.HotStandby()->Enable = false;
    EXPECT_EQ(data.StartText(), data.HotStandby()->TextStart());
    EXPECT_FALSE(data.StartText().isEmpty());
    data.ConfigType = cgwConfigTypeLogSettings;
    EXPECT_TRUE(data.StartText().isEmpty());
}

TEST(WizardDataTest, CancelAsksAndOnlyYesCancels)
{
    platform::win::ScriptedDialogs dialogs;
    WizardData data;
    dialogs.Answer(platform::win::vbNo);
    EXPECT_FALSE(data.Cancel());
    dialogs.Answer(platform::win::vbYes);
    EXPECT_TRUE(data.Cancel());
    ASSERT_EQ(dialogs.Calls().size(), 2u);
    EXPECT_EQ(dialogs.Calls()[0].prompt, u"Are you sure you want to cancel the running action?"_s);
    EXPECT_EQ(dialogs.Calls()[0].title, u"Confirm Cancel"_s);
    EXPECT_EQ(dialogs.Calls()[0].buttons, platform::win::vbExclamation | platform::win::vbYesNo);
}

} // namespace
} // namespace zemconfigurator
