#include "wizards/installer/Application.h"

#include "assets/Resource.h"
#include "common/clsCmdLine.h"
#include "controls/pagehost/Framework.h"
#include "objects/session/Database.h"
#include "objects/session/Server.h"
#include "platform/ipc/InstanceNotifier.h"
#include "settings/InstallTemplate.h"
#include "wizards/common/clsConfigFile.h"
#include "wizards/common/clsSettings.h"
#include "wizards/common/modWizardMain.h"
#include "wizards/installer/Wizard.h"
#include "wizards/installer/frmMain.h"
#include "wizards/installer/frmPPGInstallationTemplate.h"
#include "wizards/installer/modMain.h"
#include "wizards/installer/modSettings.h"

namespace zeminstaller {

Application::Application(const QString &programFolder, QObject *parent)
    : QObject(parent)
    , m_programFolder(programFolder)
    , m_wizard(std::make_unique<Wizard>())
    , m_configFile(std::make_unique<zemwizcommon::clsConfigFile>(programFolder))
    , m_settings(std::make_unique<zemwizcommon::clsSettings>(modSettings::NewSettings()))
{
    m_wizard->SetProgramFolder(programFolder);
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

platform::ipc::InstanceNotifier *Application::Notifier()
{
    if (!m_notifier) {
        m_notifier = platform::ipc::CreateInstanceNotifier();
        m_wizard->SetNotifier(m_notifier.get());
    }
    return m_notifier.get();
}

static zemassets::Resource *ApplicationResource(std::unique_ptr<zemassets::Resource> &resource)
{
    if (!resource)
        resource = std::make_unique<zemassets::Resource>();
    return resource.get();
}

void Application::ShowForm()
{
    using zemwizcommon::modWizardMain::Given;
    using zemwizcommon::modWizardMain::Value;
    const zemcommon::clsCmdLine &cmdLine = modMain::CmdLine();
    Wizard *wizard = m_wizard.get();
    const auto database = wizard->Database();
    if (Given(cmdLine, QStringLiteral("w")))
        m_settings->SetShowWelcome(true);
    if (Given(cmdLine, QStringLiteral("c"))) {
        wizard->SetConsole(true);
        wizard->Server()->SetConsole(true);
        database->SetConsole(true);
    }
    zemwizcommon::modWizardMain::ReadConnection(cmdLine, *database,
                                                [this] { return m_standardInput.Text(); });
    wizard->SetInstallType(installTypeCreate);
    if (Given(cmdLine, QStringLiteral("createtype"))
        && Value(cmdLine, QStringLiteral("createtype")).toUpper() == u"INIT")
        wizard->SetInstallType(installTypeInitialize);
    if (zemwizcommon::modWizardMain::ConnectionIncomplete(*database))
        wizard->SetShowConnect(true);
    const auto tpl = wizard->Template();
    tpl->SetServerName(database->Servername());
    tpl->SetPort(database->Port());
    tpl->SetDatabaseName(database->DatabaseName());
    tpl->SetZEMUsername(database->UserName());
    tpl->SetZEMPassword(database->Password());

    if (!Form()) {
        if (m_form && m_form->Loaded())
            m_form.release()->deleteLater(); // an unloaded window may still be on the stack
        Notifier();
        frmMain::Context context;
        context.wizard = wizard;
        context.settings = m_settings.get();
        context.resource = ApplicationResource(m_resource);
        context.notifier = m_notifier.get();
        context.programFolder = m_programFolder;
        context.refreshInstanceInfo = [this] {
            modMain::RefreshInstanceInfo(m_framework, m_wizard.get(), m_resource.get());
        };
        context.closed = [this] { FormUnloaded(); };
        m_form = std::make_unique<frmMain>(context);
        m_framework = m_form->frwInstallation;
        wizard->SetRefreshInstanceInfo(context.refreshInstanceInfo);
        wizard->SetTemplatePropertiesDialog(
            [this](zemsettings::InstallTemplate *tpl, const QString &name) {
                frmPPGInstallationTemplate dialog(m_resource.get(), m_form.get());
                dialog.EditTemplate(name, tpl);
            });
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

} // namespace zeminstaller
