#include "wizards/recovery/Application.h"

#include "wizards/common/modWizardMain.h"
#include "wizards/recovery/WizardData.h"
#include "wizards/recovery/frmMain.h"
#include "wizards/recovery/modMain.h"

namespace zemrecovery {

namespace {
const QString SettingsName = QStringLiteral("zemrecovery");
const QString ModeOption = QStringLiteral("recoverymode");
} // namespace

Application::Application(const QString &programFolder, QObject *parent)
    : WizardApplication(modMain::Entry(), SettingsName, true, programFolder, parent)
    , m_data(KeepData(std::make_unique<WizardData>()))
{}

Application::~Application() = default;

frmMain *Application::Form() const
{
    return static_cast<frmMain *>(Window());
}

std::shared_ptr<zemobjects::Database> Application::Database() const
{
    return m_data->Database();
}

void Application::SetShowConnect()
{
    m_data->ShowConnect = true;
}

void Application::ApplyOptions(const zemcommon::clsCmdLine &cmdLine)
{
    using zemwizcommon::modWizardMain::Given;
    using zemwizcommon::modWizardMain::Value;
    modMain::ApplyRecoveryMode(*m_data, Given(cmdLine, ModeOption), Value(cmdLine, ModeOption));
}

std::unique_ptr<zemwizcommon::WizardWindow> Application::CreateWindow(
    const zemwizcommon::WizardContext &context)
{
    return std::make_unique<frmMain>(context, m_data);
}

} // namespace zemrecovery
