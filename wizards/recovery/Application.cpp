/*
 * Connects the recovery wizard's state with the common application class and with automation
 * clients. The overrides supply the session, the command-line options, the window and the table of
 * data members. They all work on the state that Data() returns, so a value that a client writes
 * through the table lands in the same object the window is given.
 */
#include "wizards/recovery/Application.h"

#include "platform/com/AutomationError.h"
#include "platform/com/MemberTable.h"
#include "wizards/common/BackupAutomation.h"
#include "wizards/common/WizardAutomation.h"
#include "wizards/common/modWizardMain.h"
#include "wizards/recovery/WizardData.h"
#include "wizards/recovery/frmMain.h"
#include "wizards/recovery/modMain.h"

namespace zemrecovery {

using platform::com::MemberTable;

namespace {
const QString SettingsName = QStringLiteral("zemrecovery");
const QString ModeOption = QStringLiteral("recoverymode");
} // namespace

Application::Application(const QString &programFolder, QObject *parent)
    : WizardApplicationOf(modMain::Entry(), SettingsName, true, programFolder, parent)
{}

// Defined here because the header only declares WizardData and frmMain, while this file includes
// their full definitions.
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
    // Both readings concern the same option, and the wizard state is handed over by reference, so
    // the rules for the mode stay in modMain and take effect in place.
    modMain::ApplyRecoveryMode(*Data(), Given(cmdLine, ModeOption), Value(cmdLine, ModeOption));
}

std::unique_ptr<zemwizcommon::WizardWindow>
Application::CreateWindow(const zemwizcommon::WizardContext &context)
{
    // The window gets a plain pointer to the state and does not take it over; the window itself
    // passes to the caller.
    return std::make_unique<frmMain>(context, Data());
}

// The wizard state with its session, history entry and medium, in the order of its interface.
void Application::DataMembers(MemberTable &table)
{
    // The functions added below capture this raw pointer, so the wizard state must live as long as
    // the table can still be called.
    WizardData *data = Data();
    // Ties each member name to a field of the state. The strings are the names that clients use,
    // so they have to stay as they are even when a field is renamed.
    const zemwizcommon::Fields<WizardData> fields(table, data);
    fields.Long("RecoveryMode", &WizardData::RecoveryMode);
    fields.Flag("NoInitializeMsg", &WizardData::NoInitializeMsg);
    fields.Flag("ShowConnect", &WizardData::ShowConnect);
    fields.Flag("ShowDBState", &WizardData::ShowDBState);
    // The program's one session: a client reads it, it does not replace it.
    table.AddProperty(QStringLiteral("Database"), [data] {
        // The session is fetched at each read, not when the table is built.
        return platform::com::ObjectValue(zemwizcommon::SessionObject(data->Database()));
    });
    fields.Flag("InitType", &WizardData::InitType);
    fields.Flag("NextType", &WizardData::NextType);
    fields.Long("RecoveryType", &WizardData::RecoveryType);
    fields.Text("RecoveryTypeText", &WizardData::RecoveryTypeText);
    fields.Flag("UseUntilDate", &WizardData::UseUntilDate);
    // Written out by hand because the setter has to check the type of the value before it converts
    // it.
    table.AddProperty(
        QStringLiteral("UntilDate"), [data] { return QVariant(data->UntilDate); },
        [data](const QVariant &value) {
            // Raised before the assignment, so a value of a type that cannot become a date leaves
            // the old UntilDate in place.
            if (!value.canConvert<QDateTime>())
                throw platform::com::AutomationError(platform::com::ErrTypeMismatch,
                                                     QStringLiteral("Type mismatch"));
            data->UntilDate = value.toDateTime();
        });
    fields.Flag("ExternalInfo", &WizardData::ExternalInfo);
    fields.Flag("InitHistory", &WizardData::InitHistory);
    fields.Flag("NextHistory", &WizardData::NextHistory);
    // Takes a getter and a setter on the shared pointer, followed by the two conversions between
    // that pointer and the object a client sees. A client may put null to clear the entry; an
    // object of another kind, such as the session, is refused with ErrObjectRequired.
    zemwizcommon::AddObjectProperty<zemobjects::HistoryItem>(
        table, QStringLiteral("HistoryItem"), [data] { return data->HistoryItem; },
        [data](std::shared_ptr<zemobjects::HistoryItem> item) {
            // The state keeps its own share of the entry, so the entry lives on when the client
            // lets go of its object.
            data->HistoryItem = std::move(item);
        },
        zemwizcommon::HistoryItemObject, zemwizcommon::HistoryItemOf);
    fields.Flag("InitSelect", &WizardData::InitSelect);
    fields.Flag("InitExternal", &WizardData::InitExternal);
    fields.Flag("InitMedia", &WizardData::InitMedia);
    // Follows the same rules as HistoryItem, for null and for objects of another kind.
    zemwizcommon::AddObjectProperty<zemobjects::Medium>(
        table, QStringLiteral("Medium"), [data] { return data->Medium; },
        [data](std::shared_ptr<zemobjects::Medium> medium) { data->Medium = std::move(medium); },
        zemwizcommon::MediumObject, zemwizcommon::MediumOf);
    fields.Flag("InitExternalIDs", &WizardData::InitExternalIDs);
    fields.Flag("InitLogNum", &WizardData::InitLogNum);
    fields.Long("FirstLogNum", &WizardData::FirstLogNum);
    fields.Flag("InitStart", &WizardData::InitStart);
    fields.Flag("SelectMedium", &WizardData::SelectMedium);
    fields.Flag("ErrorReplace", &WizardData::ErrorReplace);
    fields.Long("ItemCount", &WizardData::ItemCount);
    fields.Long("RecoveryCommand", &WizardData::RecoveryCommand);
    fields.Flag("CheckMediumCancel", &WizardData::CheckMediumCancel);
    table.AddMethod(QStringLiteral("CheckActRestoreItem"), 0,
                    [data](const QVariantList &) { return QVariant(data->CheckActRestoreItem()); });
}

} // namespace zemrecovery
