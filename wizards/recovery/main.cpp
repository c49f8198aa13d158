// The zemrecovery program: the start of modMain, then the event loop while its window is open.
// The operator's password of "-u <user>" is read from the first line of standard input; the
// form "-u <user>,<password>" also works but puts the password on the command line, where
// other users of the computer can see it. Started for an automation client it serves
// "zemrecovery.Application".

#include "wizards/common/WizardProgram.h"
#include "wizards/recovery/Application.h"
#include "wizards/recovery/WizardData.h"
#include "wizards/recovery/modMain.h"

namespace {

using platform::com::MemberTable;
using zemrecovery::WizardData;

// The wizard state's plain members; the history item, the medium and the session are not
// handed out.
void DataMembers(MemberTable &table, zemrecovery::Application &application)
{
    WizardData *data = application.Data();
    const std::pair<const char *, bool WizardData::*> flags[] = {
        {"NoInitializeMsg", &WizardData::NoInitializeMsg},
        {"ShowConnect", &WizardData::ShowConnect},
        {"ShowDBState", &WizardData::ShowDBState},
        {"UseUntilDate", &WizardData::UseUntilDate},
        {"InitType", &WizardData::InitType},
        {"InitStart", &WizardData::InitStart},
    };
    for (const auto &[name, member] : flags) {
        table.AddProperty(
            QLatin1StringView(name), [data, member = member] { return QVariant(data->*member); },
            [data, member = member](const QVariant &value) {
                data->*member = MemberTable::Boolean(value);
            });
    }
    table.AddProperty(QStringLiteral("RecoveryMode"),
                      [data] { return QVariant(qint32(data->RecoveryMode)); });
    table.AddProperty(QStringLiteral("RecoveryType"),
                      [data] { return QVariant(qint32(data->RecoveryType)); });
    table.AddProperty(QStringLiteral("RecoveryTypeText"),
                      [data] { return QVariant(data->RecoveryTypeText); });
    table.AddProperty(QStringLiteral("UntilDate"), [data] { return QVariant(data->UntilDate); });
    table.AddProperty(QStringLiteral("RecoveryCommand"),
                      [data] { return QVariant(qint32(data->RecoveryCommand)); });
}

} // namespace

int main(int argc, char **argv)
{
    const zemwizcommon::AutomationClass automation{
        QStringLiteral("zemrecovery.Application"), [] {
            return zemwizcommon::WizardApplicationObject<zemrecovery::Application>(
                std::make_shared<zemrecovery::Application>(), DataMembers);
        }};
    return zemwizcommon::RunWizardProgram(argc, argv, zemrecovery::modMain::Main,
                                          zemrecovery::modMain::End, automation);
}
