#include "wizards/configurator/modMain.h"

#include "wizards/common/WizardEntry.h"
#include "wizards/configurator/Application.h"

namespace zemconfigurator::modMain {

namespace {

using zemwizcommon::modWizardMain::Option;
constexpr Option Options[] = {
    {"n", "<node>", "Name of servernode."},
    {"d", "<database>", "Name of the database instance."},
    {"u", "<username>[,<pwd>]", "Zemwork Operator name and password."},
    {"e", "", "Use an encrypted connection."},
    {"configtype", "LOG|HSS|SQLUSER|ZEMUSER", "Indicate the configuration type."},
    {"kernel", "FAST|QUICK|SLOW|TEST", "Indicate the kernel variant to be use."},
    {"w", "", "Show the welcome page."},
    {"c", "", "Show a console windows for trace output."},
    {"?", "", "Show usage information."},
};

} // namespace

zemwizcommon::WizardEntry &Entry()
{
    thread_local zemwizcommon::WizardEntry entry(Options, zemwizcommon::ConfigurationWizard);
    return entry;
}

bool Main(const QString &commandLine)
{
    return Entry().Main(commandLine, [] { return new Application(); });
}

void End()
{
    Entry().End();
}

Application *TheApplication()
{
    return static_cast<Application *>(Entry().Application());
}

void RefreshInstanceInfo()
{
    Entry().RefreshInstanceInfo();
}

} // namespace zemconfigurator::modMain
