// The zemconfigurator program: the start of modMain, then the event loop while its window is
// open. The operator's password of "-u <user>" is read from the first line of standard input;
// the form "-u <user>,<password>" also works but puts the password on the command line, where
// other users of the computer can see it.

#include "wizards/common/WizardProgram.h"
#include "wizards/configurator/modMain.h"

int main(int argc, char **argv)
{
    return zemwizcommon::RunWizardProgram(argc, argv, zemconfigurator::modMain::Main,
                                          zemconfigurator::modMain::End);
}
