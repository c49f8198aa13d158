// The zemclient program: the start of modZEM, then the event loop while a window is open.

#include "client/app/modZEM.h"
#include "platform/com/AutomationServer.h"
#include "platform/shell/Shell.h"

#include <QApplication>

ZEM_FILE_VERSION_RECORD(ZEMCLIENT_FILE_VERSION);

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    // The window class, and on Wayland the desktop entry, that the desktop groups it under.
    QApplication::setApplicationName(QStringLiteral("Zemwork"));
    QApplication::setDesktopFileName(QStringLiteral("zemwork"));
    QApplication::setQuitOnLastWindowClosed(true);
    QStringList arguments = QApplication::arguments().mid(1);
    const bool automation = platform::com::TakeAutomationStart(arguments);
    int result = 0;
    if (zemclient::modZEM::Main(platform::shell::ProgramFolder(),
                                zemclient::modZEM::CommandLineText(arguments), automation))
        result = QApplication::exec();
    zemclient::modZEM::End();
    return result;
}
