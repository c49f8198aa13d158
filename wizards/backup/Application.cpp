/*
 * Binds the backup wizard to the common wizard application. The base class gets the entry, the
 * settings name and the program folder; this class adds the main window and the properties an
 * automation client sees. Window, session access and automation all work on the one WizardData
 * that Data() returns, so a change made through one is seen by the others.
 */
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

// The window gets the same data pointer that DataMembers publishes, not a state of its own.
std::unique_ptr<zemwizcommon::WizardWindow>
Application::CreateWindow(const zemwizcommon::WizardContext &context)
{
    return std::make_unique<frmMain>(context, Data());
}

// The wizard state with its session and its medium, in the order of its interface.
void Application::DataMembers(MemberTable &table)
{
    // The lambdas below keep this raw pointer, so the data must outlive the table's use.
    WizardData *data = Data();
    const zemwizcommon::Fields<WizardData> fields(table, data);
    fields.Flag("ShowConnect", &WizardData::ShowConnect);
    fields.Flag("ShowDBState", &WizardData::ShowDBState);
    // The program's one session: a client reads it, it does not replace it.
    table.AddProperty(QStringLiteral("Database"), [data] {
        return platform::com::ObjectValue(zemwizcommon::SessionObject(data->Database()));
    });
    fields.Long("BackupType", &WizardData::BackupType);
    fields.Text("BackupTypeText", &WizardData::BackupTypeText);
    fields.Flag("AutoLog", &WizardData::AutoLog);
    fields.Flag("BackupForPage", &WizardData::BackupForPage);
    fields.Long("BackupFor", &WizardData::BackupFor);
    fields.Text("BackupForText", &WizardData::BackupForText);
    fields.Long("BackupCommand", &WizardData::BackupCommand);
    fields.Flag("InitMedia", &WizardData::InitMedia);
    // The getter reads the member at each call, so a client sees the medium chosen last, or none
    // after Reset. The setter shares ownership of the medium it is given.
    zemwizcommon::AddObjectProperty<zemobjects::Medium>(
        table, QStringLiteral("Medium"), [data] { return data->Medium; },
        [data](std::shared_ptr<zemobjects::Medium> medium) { data->Medium = std::move(medium); },
        zemwizcommon::MediumObject, zemwizcommon::MediumOf);
    // Takes no arguments and answers with an empty value.
    table.AddMethod(QStringLiteral("Reset"), 0, [data](const QVariantList &) {
        data->Reset();
        return QVariant();
    });
}

} // namespace zembackup
