#include "wizards/backup/Application.h"

#include "wizards/backup/WizardData.h"
#include "wizards/backup/frmMain.h"
#include "wizards/backup/modMain.h"

namespace zembackup {

namespace {
const QString SettingsName = QStringLiteral("zembackup");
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

std::unique_ptr<zemwizcommon::WizardWindow>
Application::CreateWindow(const zemwizcommon::WizardContext &context)
{
    return std::make_unique<frmMain>(context, Data());
}

} // namespace zembackup
