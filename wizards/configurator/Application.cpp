#include "wizards/configurator/Application.h"

#include "platform/com/MemberTable.h"
#include "wizards/common/WizardEntry.h"
#include "wizards/common/clsSettings.h"
#include "wizards/common/modWizardMain.h"
#include "wizards/configurator/WizardData.h"
#include "wizards/configurator/frmMain.h"
#include "wizards/configurator/modMain.h"
#include "wizards/configurator/modRouter.h"
#include "wizards/configurator/tasks/LogSettings.h"

#include <utility>

namespace zemconfigurator {

namespace {

const QString SettingsName = QStringLiteral("zemconfigurator");
const QString ConfigTypeOption = QStringLiteral("configtype");

constexpr std::pair<const char16_t *, CGWConfigTypeConstants> ConfigTypes[] = {
    {u"LOG", cgwConfigTypeLogSettings},
    {u"HSS", cgwConfigTypeHotStandby},
    {u"SQLUSER", cgwConfigTypeSQLUser},
    {u"ZEMUSER", cgwConfigTypeZEMUSer},
};

} // namespace

Application::Application(const QString &programFolder, QObject *parent)
    : WizardApplication(modMain::Entry(), SettingsName, true, programFolder, parent),
      m_data(KeepData(std::make_unique<WizardData>()))
{
    // The backup wizard is started from the same folder as this program.
    m_data->LogSettings()->SetProgramFolder(programFolder);
}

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
    if (!Given(cmdLine, ConfigTypeOption)) {
        m_data->ShowConfigType = true;
        return;
    }
    Settings()->SetShowWelcome(false);
    const QString value = zemwizcommon::modWizardMain::Value(cmdLine, ConfigTypeOption).toUpper();
    for (const auto &[word, type] : ConfigTypes) {
        if (value == QStringView(word)) {
            m_data->ConfigType = type;
            // A task whose pages this program does not hold is chosen on the type page.
            m_data->ShowConfigType = !modRouter::TaskAvailable(type);
            return;
        }
    }
    m_data->ShowConfigType = true;
}

std::unique_ptr<zemwizcommon::WizardWindow>
Application::CreateWindow(const zemwizcommon::WizardContext &context)
{
    return std::make_unique<frmMain>(context, m_data);
}

// The wizard state's plain fields; the tasks and the session are not handed out.
void Application::DataMembers(platform::com::MemberTable &table)
{
    using platform::com::MemberTable;
    WizardData *data = m_data;
    const std::pair<const char *, bool WizardData::*> flags[] = {
        {"ShowConnect", &WizardData::ShowConnect},
        {"ShowConfigType", &WizardData::ShowConfigType},
    };
    for (const auto &[name, member] : flags) {
        table.AddProperty(
            QLatin1StringView(name), [data, member] { return QVariant(data->*member); },
            [data, member](const QVariant &value) { data->*member = MemberTable::Boolean(value); });
    }
    table.AddProperty(
        QStringLiteral("ConfigType"), [data] { return QVariant(qint32(data->ConfigType)); },
        [data](const QVariant &value) {
            data->ConfigType = CGWConfigTypeConstants(MemberTable::Long(value));
        });
}

} // namespace zemconfigurator
