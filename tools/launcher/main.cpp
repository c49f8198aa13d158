/*
 * Passes the key and route string of the command line to the launcher window, fills its list,
 * centres it on the screen and runs the event loop until the window is closed.
 */
#include "platform/shell/Shell.h"
#include "tools/launcher/Common.h"
#include "tools/launcher/frmPeloxlink.h"

#include <QApplication>
#include <QScreen>

ZEM_FILE_VERSION_RECORD("7.6.0.1");

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    // mid(1) drops the program's own name.
    const zemlauncher::Common::LauncherCommandLine commandLine
        = zemlauncher::Common::ReadCommandLine(zemlauncher::Common::CommandLineText(application.arguments().mid(1)));
    zemlauncher::frmPeloxlink form;
    form.SetVARNKey(commandLine.key);
    form.SetVARNRouterString(commandLine.routeString);
    form.Load(platform::shell::ProgramFolder());
    if (const QScreen *screen = form.screen())
        form.move(screen->availableGeometry().center() - form.rect().center());
    form.show();
    return application.exec();
}
