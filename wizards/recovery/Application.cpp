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
    : WizardApplicationOf(modMain::Entry(), SettingsName, true, programFolder, parent)
{}

Application::~Application() = default;

std::shared_ptr<zemobjects::Database> Application::Database() const
{
    return Data()->Database();
}

void Application::SetShowConnect()
{
    Data()->ShowConnect = true;
}

void Application::ApplyOptions(const zemcommon::clsCmdLine &cmdLine)
{
    using zemwizcommon::modWizardMain::Given;
    using zemwizcommon::modWizardMain::Value;
    modMain::ApplyRecoveryMode(*Data(), Given(cmdLine, ModeOption), Value(cmdLine, ModeOption));
}

std::unique_ptr<zemwizcommon::WizardWindow> Application::CreateWindow(
    const zemwizcommon::WizardContext &context)
{
    return std::make_unique<frmMain>(context, Data());
}

} // namespace zemrecovery
