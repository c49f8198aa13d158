// The zeminstaller program: the start of modMain, then the event loop while its window is open.
// The operator's password of "-u <user>" is read from the first line of standard input; the
// form "-u <user>,<password>" also works but puts the password on the command line, where
// other users of the computer can see it. Started for an automation client it serves
// "zeminstaller.Application".

#include "wizards/common/WizardProgram.h"
#include "wizards/installer/Application.h"
#include "wizards/installer/Wizard.h"
#include "wizards/installer/modMain.h"

namespace {

using platform::com::MemberTable;

// The installation's kind and its result; the engine's objects are not handed out.
void DataMembers(MemberTable &table, zeminstaller::Application &application)
{
    zeminstaller::Wizard *wizard = application.Data();
    table.AddProperty(
        QStringLiteral("ConfigType"), [wizard] { return QVariant(wizard->ConfigType()); },
        [wizard](const QVariant &value) { wizard->SetConfigType(MemberTable::Long(value)); });
    table.AddProperty(
        QStringLiteral("InstallType"), [wizard] { return QVariant(wizard->InstallType()); },
        [wizard](const QVariant &value) { wizard->SetInstallType(MemberTable::Long(value)); });
    table.AddProperty(QStringLiteral("InstallResult"),
                      [wizard] { return QVariant(qint32(wizard->InstallResult())); });
    table.AddProperty(QStringLiteral("InstallResultText"),
                      [wizard] { return QVariant(wizard->InstallResultText()); });
}

} // namespace

int main(int argc, char **argv)
{
    const zemwizcommon::AutomationClass automation{
        QStringLiteral("zeminstaller.Application"), [] {
            return zemwizcommon::WizardApplicationObject<zeminstaller::Application>(
                std::make_shared<zeminstaller::Application>(), DataMembers);
        }};
    return zemwizcommon::RunWizardProgram(argc, argv, zeminstaller::modMain::Main,
                                          zeminstaller::modMain::End, automation);
}
