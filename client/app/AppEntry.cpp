// The entry that the program's start calls once the client library proved loadable.

#include "client/app/Application.h"
#include "client/app/ApplicationObject.h"
#include "client/app/clsHTMLHelp.h"
#include "client/app/HelpWindow.h"
#include "client/mainwindow/frmZEM.h"
#include "platform/com/AutomationServer.h"
#include "platform/shell/Shell.h"

#include <QApplication>

#include <algorithm>
#include <memory>

namespace {

const QString HelpFolder = QStringLiteral("help");

std::unique_ptr<zemclient::Application> &Instance()
{
    static std::unique_ptr<zemclient::Application> application;
    return application;
}

std::unique_ptr<platform::com::AutomationServer> &Server()
{
    static std::unique_ptr<platform::com::AutomationServer> server;
    return server;
}

bool AnyWindowOpen()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.cbegin(), windows.cend(),
                       [](const QWidget *window) { return window->isVisible(); });
}

std::unique_ptr<zemclient::Application> &MakeApplication(const QString &folder)
{
    platform::shell::FileSystemObject fileSystem;
    zemclient::HTMLHelp().SetFilename(fileSystem.BuildPath(folder, HelpFolder));
    zemclient::InstallMainWindow();
    auto &application = Instance();
    application = std::make_unique<zemclient::Application>();
    zemclient::SetTheApplication(application.get());
    application->SetProgramFolder(folder);
    return application;
}

} // namespace

extern "C" {

// 1 when the main window is open after the start, else 0.
[[gnu::visibility("default")]] int zemclientapp_Start(const char16_t *programFolder,
                                                     const char16_t *commandLine)
{
    auto &application = MakeApplication(QString::fromUtf16(programFolder));
    application->SetCommandLine(QString::fromUtf16(commandLine));
    application->ShowForm();
    return application->Form() && application->Form()->IsVisible() ? 1 : 0;
}

// Started for an automation client: the application object without a window, served on the
// session bus as "zemclient.Application". 1 when it is served, else 0.
[[gnu::visibility("default")]] int zemclientapp_StartAutomation(const char16_t *programFolder,
                                                               const char16_t *)
{
    auto &application = MakeApplication(QString::fromUtf16(programFolder));
    application->SetCallModeAutomation(true);
    auto &server = Server();
    server = std::make_unique<platform::com::AutomationServer>();
    if (!server->Export(zemclient::ApplicationProgID, zemclient::ApplicationObject(*application)))
        return 0;
    QApplication::setQuitOnLastWindowClosed(false);
    // Ends once no client is left and no window is open.
    server->QuitWhenUnused(AnyWindowOpen);
    QObject::connect(qApp, &QGuiApplication::lastWindowClosed, qApp,
                     [] { Server()->QuitIfUnused(); });
    return 1;
}

[[gnu::visibility("default")]] void zemclientapp_End()
{
    Server().reset();
    zemclient::HTMLHelp().CloseAll();
    // A window closed while it waited goes later; without an event loop left, now, while the
    // application it works for is still there.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Instance().reset();
}

} // extern "C"
