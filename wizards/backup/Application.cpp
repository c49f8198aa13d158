#include "wizards/backup/Application.h"

#include "wizards/backup/WizardData.h"
#include "wizards/backup/frmMain.h"
#include "wizards/backup/modMain.h"

namespace zembackup {

namespace {
const QString SettingsName = QStringLiteral("zembackup");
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

std::unique_ptr<zemwizcommon::WizardWindow>
Application::CreateWindow(const zemwizcommon::WizardContext &context)
{
    return std::make_unique<frmMain>(context, m_data);
}

} // namespace zembackup
