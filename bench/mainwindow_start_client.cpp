// The main side of mainwindow_start: the start of the zemclient program as it is (the start
// module that loads the client library and then the application library), with a probe that
// prints "painted" on standard output once the first paint of the main window has ended and
// ends (FirstPaint.h, as the bare side). With MAINWINDOW_START_SHOT=<png> set it first saves
// the main window to that file.
//
//   mainwindow_start_client <zemclient arguments>...

#include "client/app/modZEM.h"
#include "platform/shell/Shell.h"

#include "FirstPaint.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zemwork"));
    const QString png = qEnvironmentVariable("MAINWINDOW_START_SHOT");
    bench::FirstPaint probe([png](QWidget *window) {
        if (!png.isEmpty())
            window->grab().save(png);
    });
    application.installEventFilter(&probe);
    const QStringList arguments = QApplication::arguments().mid(1);
    if (!zemclient::modZEM::Main(platform::shell::ProgramFolder(),
                                 zemclient::modZEM::CommandLineText(arguments), false))
        return 1;
    return QApplication::exec();
}
