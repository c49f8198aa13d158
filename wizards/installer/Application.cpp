/*
 * Connects the shared wizard start-up to the installer's engine, which Data() returns. Options
 * from the command line end up in the engine and its sessions, and ApplyOptions copies the
 * connection data on into the install template. CreateWindow gives the same engine to the main
 * window, and WindowCreated then hands the engine the callbacks that need the application or the
 * window.
 */
#include "wizards/installer/Application.h"

#include "objects/session/Database.h"
#include "objects/session/Server.h"
#include "platform/com/MemberTable.h"
#include "settings/InstallTemplate.h"
#include "wizards/common/WizardWindow.h"
#include "wizards/common/modWizardMain.h"
#include "wizards/installer/Wizard.h"
#include "wizards/installer/frmMain.h"
#include "wizards/installer/frmPPGInstallationTemplate.h"
#include "wizards/installer/modMain.h"
#include "wizards/installer/modSettings.h"

namespace zeminstaller {

using platform::com::MemberTable;

Application::Application(const QString &programFolder, QObject *parent)
    : WizardApplicationOf(modMain::Entry(), modSettings::SettingsName, true, programFolder,
                          parent)
{
    Data()->SetProgramFolder(programFolder);
}

Application::~Application() = default;

std::shared_ptr<zemobjects::Database> Application::Database() const
{
    return Data()->Database();
}

void Application::SetShowConnect()
{
    Data()->SetShowConnect(true);
}

void Application::SetConsole()
{
    Data()->SetConsole(true);
    // The server and the database session each have a console switch of their own, so both are set
    // besides the engine's flag.
    Data()->Server()->SetConsole(true);
    Data()->Database()->SetConsole(true);
}

void Application::ApplyOptions(const zemcommon::clsCmdLine &cmdLine)
{
    using zemwizcommon::modWizardMain::Given;
    using zemwizcommon::modWizardMain::Value;
    // Set first, so a missing or different createtype means creating, and a repeated run drops an
    // earlier choice. The value is upper-cased before the comparison: "iNiT" matches INIT,
    // "INITIAL" does not.
    Data()->SetInstallType(installTypeCreate);
    if (Given(cmdLine, QStringLiteral("createtype"))
        && Value(cmdLine, QStringLiteral("createtype")).toUpper() == u"INIT")
        Data()->SetInstallType(installTypeInitialize);
    const auto database = Data()->Database();
    const auto tpl = Data()->Template();
    // Takes the values the session holds at this moment, so the options must have reached the
    // session before.
    tpl->SetServerName(database->Servername());
    tpl->SetPort(database->Port());
    tpl->SetDatabaseName(database->DatabaseName());
    tpl->SetZEMUsername(database->UserName());
    tpl->SetZEMPassword(database->Password());
}

std::unique_ptr<zemwizcommon::WizardWindow>
Application::CreateWindow(const zemwizcommon::WizardContext &context)
{
    Data()->SetNotifier(context.notifier);
    return std::make_unique<frmMain>(context, Data(), ProgramFolder());
}

void Application::WindowCreated(zemwizcommon::WizardWindow *window)
{
    // Both callbacks capture plain pointers, so the engine may call them only while the
    // application and the window exist.
    Data()->SetRefreshInstanceInfo([this] { RefreshInstanceInfo(); });
    Data()->SetTemplatePropertiesDialog(
        [this, window](zemsettings::InstallTemplate *tpl, const QString &name) {
            frmPPGInstallationTemplate dialog(Resource(), window);
            dialog.EditTemplate(name, tpl);
        });
}

// The installation's kind and its result; the engine's objects are not handed out.
void Application::DataMembers(MemberTable &table)
{
    Wizard *wizard = Data();
    table.AddProperty(
        QStringLiteral("ConfigType"), [wizard] { return QVariant(wizard->ConfigType()); },
        [wizard](const QVariant &value) { wizard->SetConfigType(MemberTable::Long(value)); });
    table.AddProperty(
        QStringLiteral("InstallType"), [wizard] { return QVariant(wizard->InstallType()); },
        [wizard](const QVariant &value) { wizard->SetInstallType(MemberTable::Long(value)); });
    // The two result properties get no setter, unlike the two kinds above.
    table.AddProperty(QStringLiteral("InstallResult"),
                      [wizard] { return QVariant(qint32(wizard->InstallResult())); });
    table.AddProperty(QStringLiteral("InstallResultText"),
                      [wizard] { return QVariant(wizard->InstallResultText()); });
}

} // namespace zeminstaller
