// The entry that the program's start calls once the client library proved loadable.

#include "client/app/Application.h"
#include "client/app/clsHTMLHelp.h"
#include "client/app/HelpWindow.h"
#include "client/mainwindow/frmZEM.h"
#include "platform/shell/Shell.h"

#include <QApplication>

#include <memory>

namespace {

const QString HelpFolder = QStringLiteral("help");

std::unique_ptr<zemclient::Application> &Instance()
{
    static std::unique_ptr<zemclient::Application> application;
    return application;
}

} // namespace

extern "C" {

// 1 when the main window is open after the start, else 0.
[[gnu::visibility("default")]] int zemclientapp_Start(const char16_t *programFolder,
                                                     const char16_t *commandLine)
{
    const QString folder = QString::fromUtf16(programFolder);
    platform::shell::FileSystemObject fileSystem;
    zemclient::HTMLHelp().SetFilename(fileSystem.BuildPath(folder, HelpFolder));
    zemclient::InstallMainWindow();
    auto &application = Instance();
    application = std::make_unique<zemclient::Application>();
    zemclient::SetTheApplication(application.get());
    application->SetProgramFolder(folder);
    application->SetCommandLine(QString::fromUtf16(commandLine));
    application->ShowForm();
    return application->Form() && application->Form()->IsVisible() ? 1 : 0;
}

[[gnu::visibility("default")]] void zemclientapp_End()
{
    zemclient::HTMLHelp().CloseAll();
    Instance().reset();
}

} // extern "C"
