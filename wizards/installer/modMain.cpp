#include "wizards/installer/modMain.h"

#include "assets/Resource.h"
#include "common/clsCmdLine.h"
#include "controls/pagehost/Framework.h"
#include "objects/session/Database.h"
#include "objects/session/State.h"
#include "wizards/common/modWizardMain.h"
#include "wizards/installer/Application.h"
#include "wizards/installer/Wizard.h"
#include "wizards/installer/modGlobalUtil.h"

namespace zeminstaller::modMain {

namespace {

const QString UsageTitle = QStringLiteral("Usage");
constexpr int InstallationWizard = 0;

using zemwizcommon::modWizardMain::Option;
using ProgramApplication = zemwizcommon::modWizardMain::ProgramApplication<Application>;
constexpr Option Options[] = {
    {"n", "<node>", "Name of servernode."},
    {"d", "<database>", "Name of the database instance."},
    {"u", "<username>[,<pwd>]", "Zemwork Operator name and password."},
    {"e", "", "Use an encrypted connection."},
    {"createtype", "CREATE|INIT", "Indicate the creation type."},
    {"kernel", "FAST|QUICK|SLOW|TEST", "Indicate the kernel variant to be use."},
    {"w", "", "Show the welcome page."},
    {"c", "", "Show a console windows for trace output."},
    {"?", "", "Show usage information."},
};

} // namespace

zemcommon::clsCmdLine &CmdLine()
{
    thread_local zemcommon::clsCmdLine cmdLine;
    return cmdLine;
}

void InitCommandLine(const QString &commandLine)
{
    zemwizcommon::modWizardMain::InitCommandLine(CmdLine(), Options, commandLine);
}

Application *TheApplication()
{
    return ProgramApplication::Get();
}

bool Main(const QString &commandLine)
{
    return zemwizcommon::modWizardMain::Main<Application>(
        CmdLine(), Options, commandLine, UsageTitle, [] { return new Application(); },
        [] { modGlobalUtil::InitTwipsPerPixel(); });
}

void End()
{
    ProgramApplication::Release();
}

void WizardClosed(Application *application)
{
    ProgramApplication::Closed(application, InstallationWizard);
}

void RefreshInstanceInfo(zempagehost::Framework *framework, Wizard *wizard,
                         zemassets::Resource *resource)
{
    if (!framework || !wizard)
        return;
    const auto database = wizard->Database();
    if (database->Name2().isEmpty()) {
        framework->SetInfoImage(QImage());
        framework->SetInfoText(QString());
        return;
    }
    int state = zemassets::zemResBMPInstStateNotConnected;
    if (database->Connected()) {
        switch (database->State()->Value()) {
        case zemobjects::zemDBStateOffline:
            state = zemassets::zemResBMPInstStateRed;
            break;
        case zemobjects::zemDBStateAdmin:
        case zemobjects::zemDBStateStandby:
            state = zemassets::zemResBMPInstStateYellow;
            break;
        case zemobjects::zemDBStateOnline:
            state = zemassets::zemResBMPInstStateGreen;
            break;
        default:
            state = zemassets::zemResBMPInstStateGrey;
            break;
        }
    }
    if (resource)
        framework->SetInfoImage(resource
                                    ->InstanceIcon(zemassets::zemResBMPInstSizeSmall,
                                                   database->InstanceType(), state, false, false)
                                    .toImage());
    QString text = database->Name2();
    if (database->Port() > 0)
        text += QStringLiteral(" (%1)").arg(database->Port());
    framework->SetInfoText(text);
}

void RefreshInstanceInfo()
{
    if (Application *application = TheApplication())
        RefreshInstanceInfo(application->Framework(), application->Data(), application->Resource());
}

} // namespace zeminstaller::modMain
