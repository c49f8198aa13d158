#include "wizards/installer/modMain.h"

#include "assets/Resource.h"
#include "client/common/clsCmdLine.h"
#include "client/common/modScripting.h"
#include "controls/pagehost/Framework.h"
#include "objects/session/Database.h"
#include "objects/session/State.h"
#include "platform/ipc/InstanceNotifier.h"
#include "platform/win/MsgBox.h"
#include "wizards/common/modDefaultConfig.h"
#include "wizards/installer/Application.h"
#include "wizards/installer/Wizard.h"
#include "wizards/installer/modGlobalUtil.h"

#include <QCoreApplication>
#include <QTimer>

#include <utility>

namespace zeminstaller::modMain {

namespace {

const QString UsageTitle = QStringLiteral("Usage");
constexpr int InstallationWizard = 0;

struct Option
{
    const char *name;
    const char *valueDesc;
    const char *description;
};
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

// Released by End or by WizardClosed, never at the program's exit: an exit that skipped End
// (the display went away) must not tear down windows after their application object.
Application *&Reference()
{
    thread_local Application *application = nullptr;
    return application;
}

void ReleaseReference()
{
    delete std::exchange(Reference(), nullptr);
}

} // namespace

zemcommon::clsCmdLine &CmdLine()
{
    thread_local zemcommon::clsCmdLine cmdLine;
    return cmdLine;
}

void InitCommandLine(const QString &commandLine)
{
    // Declared afresh for every text, so that no option of an earlier text stays given.
    zemcommon::clsCmdLine &cmdLine = CmdLine();
    cmdLine.Clear();
    for (const Option &option : Options)
        cmdLine.Add(1, QString::fromLatin1(option.name), true, false,
                    QString::fromLatin1(option.valueDesc), QString::fromLatin1(option.description));
    cmdLine.SetText(commandLine);
}

Application *TheApplication()
{
    return Reference();
}

bool Main(const QString &commandLine)
{
    InitCommandLine(commandLine);
    const auto usage = CmdLine().Item(QStringLiteral("?"));
    if (usage && usage->InCmdLine()) {
        platform::win::MsgBox(CmdLine().UsageText(), platform::win::vbInformation, UsageTitle);
        return false;
    }
    if (!zemcommon::modScripting::CreateFileSystemObject())
        return false;
    modGlobalUtil::InitTwipsPerPixel();
    zemwizcommon::modDefaultConfig::LoadDefaultConfig();
    ReleaseReference();
    Reference() = new Application();
    Reference()->ShowForm();
    return Reference() && Reference()->Form();
}

void End()
{
    ReleaseReference();
}

void WizardClosed(Application *application)
{
    if (!application)
        return;
    if (platform::ipc::InstanceNotifier *notifier = application->Notifier())
        notifier->AnnounceWizardClose(InstallationWizard);
    if (application != TheApplication())
        return;
    // The window that calls this is still unloading: the reference goes afterwards.
    QTimer::singleShot(0, QCoreApplication::instance(), [application] {
        if (TheApplication() == application && !application->Form())
            ReleaseReference();
    });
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
