// The zemconsole program: shows the command traffic of the suite's sessions, one console per
// session, in one main window shared by every client.

#include "platform/com/AutomationServer.h"
#include "tools/console/modMain.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zemwork"));
    QApplication::setQuitOnLastWindowClosed(false);
    QStringList arguments = QApplication::arguments().mid(1);
    const bool automation = platform::com::TakeAutomationStart(arguments);
    int result = 1;
    if (zemconsole::modMain::Main(automation))
        result = QApplication::exec();
    zemconsole::modMain::End();
    return result;
}
