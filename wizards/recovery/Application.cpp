#include "wizards/recovery/Application.h"

#include "assets/Resource.h"
#include "common/clsCmdLine.h"
#include "controls/pagehost/Framework.h"
#include "objects/session/Database.h"
#include "platform/ipc/InstanceNotifier.h"
#include "wizards/recovery/WizardData.h"
#include "wizards/recovery/frmMain.h"
#include "wizards/recovery/modMain.h"
#include "wizards/common/clsConfigFile.h"
#include "wizards/common/clsSettings.h"
#include "wizards/common/modWizardMain.h"
#include "wizards/common/modInstanceInfo.h"

namespace zemrecovery {

namespace {

const QString SettingsName = QStringLiteral("zemrecovery");

} // namespace

Application::Application(const QString &programFolder, QObject *parent)
    : QObject(parent)
    , m_data(std::make_unique<WizardData>())
    , m_configFile(std::make_unique<zemwizcommon::clsConfigFile>(programFolder))
    , m_settings(std::make_unique<zemwizcommon::clsSettings>(SettingsName, true))
{
    m_configFile->Load(*m_settings, QString());
}

Application::~Application()
{
    m_form.reset();
    m_configFile->Save(*m_settings, QString());
}

QString Application::CommandLine() const
{
    return modMain::CmdLine().Text();
}

void Application::SetCommandLine(const QString &text)
{
    modMain::InitCommandLine(text);
}

frmMain *Application::Form() const
{
    return m_form && m_form->Loaded() && !m_form->isHidden() ? m_form.get() : nullptr;
}

zempagehost::Framework *Application::Framework() const
{
    return m_framework;
}

quintptr Application::hWnd() const
{
    frmMain *form = Form();
    return form ? quintptr(form->winId()) : 0;
}

zemassets::Resource *Application::Resource()
{
    if (!m_resource)
        m_resource = std::make_unique<zemassets::Resource>();
    return m_resource.get();
}

platform::ipc::InstanceNotifier *Application::Notifier()
{
    if (!m_notifier)
        m_notifier = platform::ipc::CreateInstanceNotifier();
    return m_notifier.get();
}

void Application::RefreshInstanceInfo()
{
    zemwizcommon::modInstanceInfo::RefreshInstanceInfo(m_framework, m_data->Database().get(),
                                                       Resource());
}

void Application::ShowForm()
{
    using zemwizcommon::modWizardMain::Given;
    using zemwizcommon::modWizardMain::Value;
    const zemcommon::clsCmdLine &cmdLine = modMain::CmdLine();
    const auto database = m_data->Database();
    if (Given(cmdLine, QStringLiteral("w")))
        m_settings->SetShowWelcome(true);
    if (Given(cmdLine, QStringLiteral("c")))
        database->SetConsole(true);
    zemwizcommon::modWizardMain::ReadConnection(cmdLine, *database,
                                                [this] { return m_standardInput.Text(); });
    modMain::ApplyRecoveryMode(*m_data, Given(cmdLine, QStringLiteral("recoverymode")),
                               Value(cmdLine, QStringLiteral("recoverymode")));
    if (zemwizcommon::modWizardMain::ConnectionIncomplete(*database))
        m_data->ShowConnect = true;

    if (!Form()) {
        if (m_form && m_form->Loaded())
            m_form.release()->deleteLater(); // an unloaded window may still be on the stack
        frmMain::Context context;
        context.data = m_data.get();
        context.settings = m_settings.get();
        context.resource = Resource();
        context.notifier = Notifier();
        context.refreshInstanceInfo = [this] { RefreshInstanceInfo(); };
        context.closed = [this] { FormUnloaded(); };
        m_form = std::make_unique<frmMain>(context);
        m_framework = m_form->frwRecovery;
        m_form->Load();
    }
    m_form->show();
}

void Application::HideForm()
{
    if (!m_form || !m_form->Loaded() || m_form->isHidden())
        return;
    if (m_form->close())
        m_framework = nullptr;
}

void Application::FormUnloaded()
{
    m_framework = nullptr;
    modMain::WizardClosed(this);
}

} // namespace zemrecovery
