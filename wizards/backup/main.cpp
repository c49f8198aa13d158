// The zembackup program: the start of modMain, then the event loop while its window is open.
// The operator's password of "-u <user>" is read from the first line of standard input; the
// form "-u <user>,<password>" also works but puts the password on the command line, where
// other users of the computer can see it. Started for an automation client it serves
// "zembackup.Application".

#include "wizards/backup/Application.h"
#include "wizards/backup/WizardData.h"
#include "wizards/backup/modMain.h"
#include "wizards/common/WizardProgram.h"

namespace {

using platform::com::MemberTable;

// The wizard state's plain members; the medium and the session are not handed out.
void DataMembers(MemberTable &table, zembackup::Application &application)
{
    zembackup::WizardData *data = application.Data();
    const std::pair<const char *, bool zembackup::WizardData::*> flags[] = {
        {"ShowConnect", &zembackup::WizardData::ShowConnect},
        {"ShowDBState", &zembackup::WizardData::ShowDBState},
        {"AutoLog", &zembackup::WizardData::AutoLog},
        {"BackupForPage", &zembackup::WizardData::BackupForPage},
        {"InitMedia", &zembackup::WizardData::InitMedia},
    };
    for (const auto &[name, member] : flags) {
        table.AddProperty(
            QLatin1StringView(name), [data, member] { return QVariant(data->*member); },
            [data, member](const QVariant &value) { data->*member = MemberTable::Boolean(value); });
    }
    const std::pair<const char *, qint32 zembackup::WizardData::*> numbers[] = {
        {"BackupType", &zembackup::WizardData::BackupType},
        {"BackupFor", &zembackup::WizardData::BackupFor},
    };
    for (const auto &[name, member] : numbers) {
        table.AddProperty(
            QLatin1StringView(name), [data, member] { return QVariant(data->*member); },
            [data, member](const QVariant &value) { data->*member = MemberTable::Long(value); });
    }
    table.AddProperty(QStringLiteral("BackupTypeText"),
                      [data] { return QVariant(data->BackupTypeText); });
    table.AddProperty(QStringLiteral("BackupForText"),
                      [data] { return QVariant(data->BackupForText); });
    table.AddProperty(QStringLiteral("BackupCommand"),
                      [data] { return QVariant(qint32(data->BackupCommand)); });
}

} // namespace

int main(int argc, char **argv)
{
    const zemwizcommon::AutomationClass automation{
        QStringLiteral("zembackup.Application"), [] {
            return zemwizcommon::WizardApplicationObject<zembackup::Application>(
                std::make_shared<zembackup::Application>(), DataMembers);
        }};
    return zemwizcommon::RunWizardProgram(argc, argv, zembackup::modMain::Main,
                                          zembackup::modMain::End, automation);
}
