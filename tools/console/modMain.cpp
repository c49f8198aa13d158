/*
 * Starts and ends the console program around one record per thread. Main exports the automation
 * object and wires two callbacks: the server can ask whether the window is open, and the window's
 * unloading asks the server to quit if unused. End takes this apart before the process returns.
 */
#include "tools/console/modMain.h"

#include "platform/com/AutomationServer.h"
#include "platform/com/ObjectFactory.h"
#include "tools/console/Application.h"
#include "tools/console/frmMain.h"

#include <QCoreApplication>
#include <QTimer>

#include <memory>

namespace zemconsole::modMain {

namespace {

struct Program
{
    std::unique_ptr<platform::com::AutomationServer> server;
    std::unique_ptr<Application> application;
};

Program &TheProgram()
{
    thread_local Program program;
    return program;
}

bool WindowOpen()
{
    const frmMain *window = Application::MainWindow();
    return window && window->isVisible();
}

void QuitWhenIdle()
{
    if (const auto &server = TheProgram().server)
        server->QuitIfUnused();
}

} // namespace

bool Main(bool startedForAutomation)
{
    Program &program = TheProgram();
    program.server = std::make_unique<platform::com::AutomationServer>();
    const bool serving = program.server->Export(ProgID, Application::AutomationObject());
    // A start by hand goes on without the export; an automation start has no purpose without it.
    if (startedForAutomation && !serving)
        return false;
    program.server->QuitWhenUnused(WindowOpen);
    Application::SetWindowUnloaded(QuitWhenIdle);
    if (startedForAutomation) {
        // A client that started the program and left before its first call.
        QTimer::singleShot(3 * platform::com::StartTimeout, QCoreApplication::instance(),
                           QuitWhenIdle);
    } else {
        program.application = std::make_unique<Application>();
        program.application->ShowForm();
    }
    return true;
}

void End()
{
    Program &program = TheProgram();
    // Dropped first, so that HideForm below does not lead back into QuitWhenIdle.
    Application::SetWindowUnloaded({});
    program.application.reset();
    // Also covers an automation start, where program.application was never set.
    Application().HideForm();
    program.server.reset();
}

} // namespace zemconsole::modMain
