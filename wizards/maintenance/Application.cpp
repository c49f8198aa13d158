#include "wizards/maintenance/Application.h"

#include "platform/com/MemberTable.h"
#include "wizards/common/clsSettings.h"
#include "wizards/common/modWizardMain.h"
#include "wizards/maintenance/CheckData.h"
#include "wizards/maintenance/WizardData.h"
#include "wizards/maintenance/frmMain.h"
#include "wizards/maintenance/modMain.h"

namespace zemmaintenance {

namespace {
const QString SettingsName = QStringLiteral("zemmaintenance");
const QString TypeOption = QStringLiteral("maintenancetype");
const QString CheckDataType = QStringLiteral("CHECKDATA");
} // namespace

Application::Application(const QString &programFolder, QObject *parent)
    : WizardApplicationOf(modMain::Entry(), SettingsName, false, programFolder, parent)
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
    if (!Given(cmdLine, TypeOption)) {
        Data()->ShowMaintenanceType = true;
        return;
    }
    Settings()->SetShowWelcome(false);
    if (Value(cmdLine, TypeOption).toUpper() == CheckDataType)
        Data()->MaintenanceType = ktxMaintenanceTypeCheckData;
    else
        Data()->ShowMaintenanceType = true;
}

std::unique_ptr<zemwizcommon::WizardWindow>
Application::CreateWindow(const zemwizcommon::WizardContext &context)
{
    Data()->CheckData()->SetNotifier(context.notifier);
    return std::make_unique<frmMain>(context, Data());
}

// The wizard state's plain fields; the check task and the session are not handed out.
void Application::DataMembers(platform::com::MemberTable &table)
{
    using platform::com::MemberTable;
    WizardData *data = Data();
    const std::pair<const char *, bool WizardData::*> flags[] = {
        {"ShowConnect", &WizardData::ShowConnect},
        {"ShowMaintenanceType", &WizardData::ShowMaintenanceType},
    };
    for (const auto &[name, member] : flags) {
        table.AddProperty(
            QLatin1StringView(name), [data, member = member] { return QVariant(data->*member); },
            [data, member = member](const QVariant &value) {
                data->*member = MemberTable::Boolean(value);
            });
    }
    table.AddProperty(
        QStringLiteral("MaintenanceType"), [data] { return QVariant(qint32(data->MaintenanceType)); },
        [data](const QVariant &value) {
            data->MaintenanceType = KTXMaintenanceTypeConstants(MemberTable::Long(value));
        });
}

} // namespace zemmaintenance
