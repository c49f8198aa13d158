/*
 * Ties the maintenance wizard's state to its command line, its window and its automation clients.
 * All three work on the one WizardData: the options set its flags, the main form receives it, and
 * DataMembers publishes it as properties and methods. The automation objects hold plain pointers
 * into that data and keep no copies, so a client's write is what the next run uses, and they must
 * not be called once the data is gone.
 */
#include "wizards/maintenance/Application.h"

#include "platform/com/AutomationError.h"
#include "platform/com/MemberTable.h"
#include "wizards/common/BackupAutomation.h"
#include "wizards/common/WizardAutomation.h"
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

// Defined here because the header only forward-declares WizardData and frmMain, which are complete
// types at this point.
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
    // Without the option the type page has to ask for the task, and the welcome setting is left as
    // it was.
    if (!Given(cmdLine, TypeOption)) {
        Data()->ShowMaintenanceType = true;
        return;
    }
    // Applies to an unknown type name too: the welcome page is then skipped, but the type page
    // still asks.
    Settings()->SetShowWelcome(false);
    // Upper-casing the value makes the match ignore case, so checkdata is accepted as well.
    if (Value(cmdLine, TypeOption).toUpper() == CheckDataType)
        Data()->MaintenanceType = ktxMaintenanceTypeCheckData;
    else
        Data()->ShowMaintenanceType = true;
}

std::unique_ptr<zemwizcommon::WizardWindow>
Application::CreateWindow(const zemwizcommon::WizardContext &context)
{
    // The task keeps this pointer without owning it and uses it after a restart, so the notifier
    // must outlive the task's runs.
    Data()->CheckData()->SetNotifier(context.notifier);
    return std::make_unique<frmMain>(context, Data());
}

namespace {

using platform::com::MemberTable;

// The check task for clients; it stands for the one task of the wizard.
class CheckDataObject final : public MemberTable
{
public:
    explicit CheckDataObject(CheckData *task) : m_task(task) {}
    // Every read of the CheckData property builds a new wrapper; the task's address is the value
    // they all share.
    const void *Identity() const override { return m_task; }

private:
    CheckData *m_task;
};

platform::com::DispatchPtr CheckDataTask(CheckData *task)
{
    auto object = std::make_shared<CheckDataObject>(task);
    const zemwizcommon::Fields<CheckData> fields(*object, task);
    // The session the task runs on: a session object of this program or Nothing.
    object->AddProperty(
        QStringLiteral("Database"),
        [task] { return platform::com::ObjectValue(zemwizcommon::SessionObject(task->Database)); },
        [task](const QVariant &value) {
            std::shared_ptr<zemobjects::Database> session = zemwizcommon::SessionOf(value);
            // A null session can mean Nothing or a value that is no session. Nothing passes and
            // clears the task's session, while the other raises the error before the old session
            // is touched.
            if (!session && !zemwizcommon::IsNothing(value))
                throw platform::com::AutomationError::ObjectRequired();
            task->Database = std::move(session);
        });
    // A client sets this as a number, so the value need not be a known setting; CheckData::Run
    // tests the range before using it.
    fields.Long("Setting", &CheckData::Setting);
    fields.Flag("InitCheckDataOnline", &CheckData::InitCheckDataOnline);
    fields.Flag("InitCheckDataAdmin", &CheckData::InitCheckDataAdmin);
    fields.Flag("InitCheckDataTable", &CheckData::InitCheckDataTable);
    fields.Flag("CloseWizard", &CheckData::CloseWizard);
    fields.Text("Tablename", &CheckData::Tablename);
    fields.Flag("Extended", &CheckData::Extended);
    fields.Flag("ExceptIndex", &CheckData::ExceptIndex);
    fields.Flag("WithLongCheck", &CheckData::WithLongCheck);
    fields.Flag("Catalog", &CheckData::Catalog);
    fields.Flag("Restart", &CheckData::Restart);
    object->AddMethod(QStringLiteral("Run"), 0,
                      [task](const QVariantList &) { return QVariant(task->Run()); });
    return object;
}

} // namespace

// The wizard state with its session and its check task, in the order of its interface.
void Application::DataMembers(MemberTable &table)
{
    WizardData *data = Data();
    const zemwizcommon::Fields<WizardData> fields(table, data);
    fields.Flag("ShowConnect", &WizardData::ShowConnect);
    fields.Flag("ShowMaintenanceType", &WizardData::ShowMaintenanceType);
    // The program's one session: a client reads it, it does not replace it.
    table.AddProperty(QStringLiteral("Database"), [data] {
        return platform::com::ObjectValue(zemwizcommon::SessionObject(data->Database()));
    });
    fields.Long("MaintenanceType", &WizardData::MaintenanceType);
    // Registered with a getter alone, so a client can watch the state but not set it.
    table.AddProperty(QStringLiteral("Running"), [data] { return QVariant(data->Running()); });
    table.AddProperty(QStringLiteral("CheckData"), [data] {
        return platform::com::ObjectValue(CheckDataTask(data->CheckData()));
    });
    // Refers to table by reference and so is for use inside this function only. The method is
    // moved into the table and holds data by value, which keeps it callable after this function
    // returns.
    const auto call = [&](const char *name, std::function<bool()> method) {
        table.AddMethod(
            QLatin1StringView(name), 0,
            [method = std::move(method)](const QVariantList &) { return QVariant(method()); });
    };
    call("Question", [data] { return data->Question(); });
    call("Run", [data] { return data->Run(); });
    call("Cancel", [data] { return data->Cancel(); });
    call("CloseWizard", [data] { return data->CloseWizard(); });
}

} // namespace zemmaintenance
