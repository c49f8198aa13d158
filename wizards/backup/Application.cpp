#include "wizards/backup/Application.h"

#include "platform/com/MemberTable.h"
#include "wizards/backup/WizardData.h"
#include "wizards/backup/frmMain.h"
#include "wizards/backup/modMain.h"

namespace zembackup {

using platform::com::MemberTable;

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

// The wizard state's plain members; the medium and the session are not handed out.
void Application::DataMembers(MemberTable &table)
{
    WizardData *data = Data();
    const std::pair<const char *, bool WizardData::*> flags[] = {
        {"ShowConnect", &WizardData::ShowConnect},
        {"ShowDBState", &WizardData::ShowDBState},
        {"AutoLog", &WizardData::AutoLog},
        {"BackupForPage", &WizardData::BackupForPage},
        {"InitMedia", &WizardData::InitMedia},
    };
    for (const auto &[name, member] : flags) {
        table.AddProperty(
            QLatin1StringView(name), [data, member = member] { return QVariant(data->*member); },
            [data, member = member](const QVariant &value) {
                data->*member = MemberTable::Boolean(value);
            });
    }
    const std::pair<const char *, qint32 WizardData::*> numbers[] = {
        {"BackupType", &WizardData::BackupType},
        {"BackupFor", &WizardData::BackupFor},
    };
    for (const auto &[name, member] : numbers) {
        table.AddProperty(
            QLatin1StringView(name), [data, member = member] { return QVariant(data->*member); },
            [data, member = member](const QVariant &value) {
                data->*member = MemberTable::Long(value);
            });
    }
    table.AddProperty(QStringLiteral("BackupTypeText"),
                      [data] { return QVariant(data->BackupTypeText); });
    table.AddProperty(QStringLiteral("BackupForText"),
                      [data] { return QVariant(data->BackupForText); });
    table.AddProperty(QStringLiteral("BackupCommand"),
                      [data] { return QVariant(qint32(data->BackupCommand)); });
}

} // namespace zembackup
