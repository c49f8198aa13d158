// The zembackup program: the start of modMain, then the event loop while its window is open.
// The operator's password of "-u <user>" is read from the first line of standard input; the
// form "-u <user>,<password>" also works but puts the password on the command line, where
// other users of the computer can see it. Started for an automation client it serves
// "zembackup.Application".

#include "wizards/backup/Application.h"
#include "wizards/backup/modMain.h"
#include "wizards/common/WizardProgram.h"

int main(int argc, char **argv)
{
    const zemwizcommon::AutomationClass automation{
        QStringLiteral("zembackup.Application"), [] {
            return zemwizcommon::WizardApplication::AutomationObject(
                std::make_shared<zembackup::Application>());
        }};
    return zemwizcommon::RunWizardProgram(argc, argv, zembackup::modMain::Main,
                                          zembackup::modMain::End, automation);
}
