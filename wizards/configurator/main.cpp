// The zemconfigurator program: the start of modMain, then the event loop while its window is
// open. The operator's password of "-u <user>" is read from the first line of standard input;
// the form "-u <user>,<password>" also works but puts the password on the command line, where
// other users of the computer can see it. Started for an automation client it serves
// "zemconfigurator.Application".

#include "wizards/common/WizardProgram.h"
#include "wizards/configurator/Application.h"
#include "wizards/configurator/modMain.h"

int main(int argc, char **argv)
{
    const zemwizcommon::AutomationClass automation{
        QStringLiteral("zemconfigurator.Application"), [] {
            return zemwizcommon::WizardApplication::AutomationObject(
                std::make_shared<zemconfigurator::Application>());
        }};
    return zemwizcommon::RunWizardProgram(argc, argv, zemconfigurator::modMain::Main,
                                          zemconfigurator::modMain::End, automation);
}
