// The zemrecovery program: the start of modMain, then the event loop while its window is open.
// The operator's password of "-u <user>" is read from the first line of standard input; the
// form "-u <user>,<password>" also works but puts the password on the command line, where
// other users of the computer can see it. Started for an automation client it serves
// "zemrecovery.Application".

#include "wizards/common/WizardProgram.h"
#include "wizards/recovery/Application.h"
#include "wizards/recovery/modMain.h"

int main(int argc, char **argv)
{
    const zemwizcommon::AutomationClass automation{
        QStringLiteral("zemrecovery.Application"), [] {
            return zemwizcommon::WizardApplication::AutomationObject(
                std::make_shared<zemrecovery::Application>());
        }};
    return zemwizcommon::RunWizardProgram(argc, argv, zemrecovery::modMain::Main,
                                          zemrecovery::modMain::End, automation);
}
