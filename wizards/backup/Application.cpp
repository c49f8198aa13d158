#include "wizards/backup/Application.h"

#include "platform/com/MemberTable.h"
#include "wizards/backup/WizardData.h"
#include "wizards/backup/frmMain.h"
#include "wizards/backup/modMain.h"
#include "wizards/common/BackupAutomation.h"
#include "wizards/common/WizardAutomation.h"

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

// The wizard state with its session and its medium, in the order of its interface.
void Application::DataMembers(MemberTable &table)
{
    WizardData *data = Data();
    const auto flag = [&](const char *name, bool WizardData::*member) {
        table.AddProperty(
            QLatin1StringView(name), [data, member] { return QVariant(data->*member); },
            [data, member](const QVariant &value) { data->*member = MemberTable::Boolean(value); });
    };
    const auto number = [&](const char *name, qint32 WizardData::*member) {
        table.AddProperty(
            QLatin1StringView(name), [data, member] { return QVariant(data->*member); },
            [data, member](const QVariant &value) { data->*member = MemberTable::Long(value); });
    };
    const auto text = [&](const char *name, QString WizardData::*member) {
        table.AddProperty(
            QLatin1StringView(name), [data, member] { return QVariant(data->*member); },
            [data, member](const QVariant &value) { data->*member = MemberTable::Text(value); });
    };
    flag("ShowConnect", &WizardData::ShowConnect);
    flag("ShowDBState", &WizardData::ShowDBState);
    // The program's one session: a client reads it, it does not replace it.
    table.AddProperty(QStringLiteral("Database"), [data] {
        return platform::com::ObjectValue(zemwizcommon::SessionObject(data->Database()));
    });
    number("BackupType", &WizardData::BackupType);
    text("BackupTypeText", &WizardData::BackupTypeText);
    flag("AutoLog", &WizardData::AutoLog);
    flag("BackupForPage", &WizardData::BackupForPage);
    number("BackupFor", &WizardData::BackupFor);
    text("BackupForText", &WizardData::BackupForText);
    table.AddProperty(
        QStringLiteral("BackupCommand"), [data] { return QVariant(qint32(data->BackupCommand)); },
        [data](const QVariant &value) {
            data->BackupCommand = BackupCommandConstants(MemberTable::Long(value));
        });
    flag("InitMedia", &WizardData::InitMedia);
    zemwizcommon::AddObjectProperty<zemobjects::Medium>(
        table, QStringLiteral("Medium"), [data] { return data->Medium; },
        [data](std::shared_ptr<zemobjects::Medium> medium) { data->Medium = std::move(medium); },
        zemwizcommon::MediumObject, zemwizcommon::MediumOf);
    table.AddMethod(QStringLiteral("Reset"), 0, [data](const QVariantList &) {
        data->Reset();
        return QVariant();
    });
}

} // namespace zembackup
