#pragma once

// The maintenance wizard's window as the main window starts it, against a simulated server of
// the release the test is run for, with an ONLINE and an ADMIN instance.

#include "simulator/testing/SimulatorTest.h"
#include "views/core/modScripting.h"
#include "wizards/common/WizardWindowTesting_p.h"
#include "wizards/maintenance/Application.h"
#include "wizards/maintenance/CheckData.h"
#include "wizards/maintenance/WizardData.h"
#include "wizards/maintenance/ctlWPGCheckData.h"
#include "wizards/maintenance/frmMain.h"

#include <QRadioButton>
#include <QTemporaryDir>

namespace zemmaintenance::testing {

class MaintenanceWindowTest
    : public zemwizcommon::testing::WizardWindowTest<zemsim::testing::SimulatorTest, Application>,
      public ::testing::WithParamInterface<const char *>
{
protected:
    zemsim::testing::ProcessOptions Options() const override
    {
        zemsim::testing::ProcessOptions options;
        options.profileXml = QStringLiteral(R"(<zemsim>
  <server name="localhost" release="%1">
    <instance name="DB1" state="ONLINE" customerRows="20">
      <operator name="dbm" password="dbm"/>
    </instance>
    <instance name="ADM" state="ADMIN" customerRows="20">
      <operator name="dbm" password="dbm"/>
    </instance>
  </server>
</zemsim>)")
                                 .arg(QString::fromLatin1(GetParam()))
                                 .toUtf8();
        return options;
    }

    void SetUp() override
    {
        ASSERT_TRUE(m_programFolder.isValid());
        WizardWindowTest::SetUp();
    }
    void PrepareProgram() override { ASSERT_TRUE(zemviews::modScripting::CreateFileSystem()); }

    bool From75() const { return QString::fromLatin1(GetParam()) >= QStringLiteral("7.5"); }

    // Starts the wizard as the main window does: the connection and "-maintenancetype
    // CHECKDATA" on the command line, the password as a line on standard input.
    void StartFromMainWindow(const QString &instance)
    {
        StartIn(m_programFolder.path(),
                QStringLiteral("-n %1 -d %2 -u dbm -maintenancetype CHECKDATA")
                    .arg(Sim().Address(), instance),
                QStringLiteral("dbm"), false);
    }
    // As StartFromMainWindow, with the check an automation client set before the start.
    void StartWithPresetCheck(const QString &instance, KTXCheckDataConstants setting)
    {
        app = std::make_unique<Application>(m_programFolder.path());
        app->SetStandardInputReader([] { return std::optional<QString>(QStringLiteral("dbm")); });
        app->Settings()->SetShowWelcome(false);
        app->Data()->CheckData()->Setting = setting;
        app->SetCommandLine(QStringLiteral("-n %1 -d %2 -u dbm -maintenancetype CHECKDATA")
                                .arg(Sim().Address(), instance));
        app->ShowForm();
        ASSERT_NE(app->Form(), nullptr);
    }
    // On the check-type page: clicks the option and goes on.
    void ChooseCheck(int setting)
    {
        ASSERT_EQ(Shown(), 5);
        QRadioButton *option = Form()->pgcCheckData->optCheckData[size_t(setting)];
        QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(8, option->height() / 2));
        ASSERT_TRUE(Next());
    }

private:
    QTemporaryDir m_programFolder;
};

} // namespace zemmaintenance::testing
