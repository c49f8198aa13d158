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
    modMain::ApplyRecoveryMode(*Data(), Given(cmdLine, ModeOption), Value(cmdLine, ModeOption));
}

std::unique_ptr<zemwizcommon::WizardWindow>
Application::CreateWindow(const zemwizcommon::WizardContext &context)
{
    return std::make_unique<frmMain>(context, Data());
}

// The wizard state with its session, history entry and medium, in the order of its interface.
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
    // One of the program's enumerations.
    const auto choice = [&]<typename Enum>(const char *name, Enum WizardData::*member) {
        table.AddProperty(
            QLatin1StringView(name), [data, member] { return QVariant(qint32(data->*member)); },
            [data, member](const QVariant &value) {
                data->*member = Enum(MemberTable::Long(value));
            });
    };
    choice("RecoveryMode", &WizardData::RecoveryMode);
    flag("NoInitializeMsg", &WizardData::NoInitializeMsg);
    flag("ShowConnect", &WizardData::ShowConnect);
    flag("ShowDBState", &WizardData::ShowDBState);
    // The program's one session: a client reads it, it does not replace it.
    table.AddProperty(QStringLiteral("Database"), [data] {
        return platform::com::ObjectValue(zemwizcommon::SessionObject(data->Database()));
    });
    flag("InitType", &WizardData::InitType);
    flag("NextType", &WizardData::NextType);
    choice("RecoveryType", &WizardData::RecoveryType);
    table.AddProperty(
        QStringLiteral("RecoveryTypeText"), [data] { return QVariant(data->RecoveryTypeText); },
        [data](const QVariant &value) { data->RecoveryTypeText = MemberTable::Text(value); });
    flag("UseUntilDate", &WizardData::UseUntilDate);
    table.AddProperty(
        QStringLiteral("UntilDate"), [data] { return QVariant(data->UntilDate); },
        [data](const QVariant &value) {
            if (!value.canConvert<QDateTime>())
                throw platform::com::AutomationError(platform::com::ErrTypeMismatch,
                                                     QStringLiteral("Type mismatch"));
            data->UntilDate = value.toDateTime();
        });
    flag("ExternalInfo", &WizardData::ExternalInfo);
    flag("InitHistory", &WizardData::InitHistory);
    flag("NextHistory", &WizardData::NextHistory);
    zemwizcommon::AddObjectProperty<zemobjects::HistoryItem>(
        table, QStringLiteral("HistoryItem"), [data] { return data->HistoryItem; },
        [data](std::shared_ptr<zemobjects::HistoryItem> item) {
            data->HistoryItem = std::move(item);
        },
        zemwizcommon::HistoryItemObject, zemwizcommon::HistoryItemOf);
    flag("InitSelect", &WizardData::InitSelect);
    flag("InitExternal", &WizardData::InitExternal);
    flag("InitMedia", &WizardData::InitMedia);
    zemwizcommon::AddObjectProperty<zemobjects::Medium>(
        table, QStringLiteral("Medium"), [data] { return data->Medium; },
        [data](std::shared_ptr<zemobjects::Medium> medium) { data->Medium = std::move(medium); },
        zemwizcommon::MediumObject, zemwizcommon::MediumOf);
    flag("InitExternalIDs", &WizardData::InitExternalIDs);
    flag("InitLogNum", &WizardData::InitLogNum);
    number("FirstLogNum", &WizardData::FirstLogNum);
    flag("InitStart", &WizardData::InitStart);
    flag("SelectMedium", &WizardData::SelectMedium);
    flag("ErrorReplace", &WizardData::ErrorReplace);
    number("ItemCount", &WizardData::ItemCount);
    choice("RecoveryCommand", &WizardData::RecoveryCommand);
    flag("CheckMediumCancel", &WizardData::CheckMediumCancel);
    table.AddMethod(QStringLiteral("CheckActRestoreItem"), 0,
                    [data](const QVariantList &) { return QVariant(data->CheckActRestoreItem()); });
}

} // namespace zemrecovery
