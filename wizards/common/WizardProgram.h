#pragma once

// The main function of a wizard program: its modMain start with the command-line text, then
// the event loop while its window is open, then its end. Started for an automation client,
// the program serves its automation class instead and ends once no client is left and no
// window is open.

#include "client/app/modZEM.h"
#include "platform/com/AutomationServer.h"
#include "wizards/common/WizardAutomation.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>

namespace zemwizcommon {

inline int ServeAutomationClass(const AutomationClass &automation)
{
    platform::com::AutomationServer server;
    if (!automation.create || !server.Export(automation.progId, automation.create()))
        return 1;
    QApplication::setQuitOnLastWindowClosed(false);
    server.QuitWhenUnused([] {
        const QWidgetList windows = QApplication::topLevelWidgets();
        return std::any_of(windows.cbegin(), windows.cend(),
                           [](const QWidget *window) { return window->isVisible(); });
    });
    QObject::connect(qApp, &QGuiApplication::lastWindowClosed, qApp,
                     [&server] { server.QuitIfUnused(); });
    return QApplication::exec();
}

template <class Main, class End>
int RunWizardProgram(int argc, char **argv, Main &&main, End &&end,
                     const AutomationClass &automation = {})
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zemwork"));
    QApplication::setQuitOnLastWindowClosed(true);
    QStringList arguments = QApplication::arguments().mid(1);
    if (platform::com::TakeAutomationStart(arguments)) {
        const int result = ServeAutomationClass(automation);
        end();
        return result;
    }
    const QString commandLine = zemclient::modZEM::CommandLineText(arguments);
    int result = 0;
    if (main(commandLine))
        result = QApplication::exec();
    end();
    return result;
}

} // namespace zemwizcommon
