// The main side of mainwindow_start: the start of the zemclient program as it is (the start
// module that loads the client library and then the application library), with a probe that
// prints "painted" on standard output at the first paint of the main window and ends. With
// MAINWINDOW_START_SHOT=<png> set it saves the main window to that file instead.
//
//   mainwindow_start_client <zemclient arguments>...

#include "client/app/modZEM.h"
#include "platform/shell/Shell.h"

#include <QApplication>
#include <QMainWindow>

#include <cstdio>
#include <cstdlib>

namespace {

class FirstPaint final : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_done && watched->isWidgetType()
            && qobject_cast<QMainWindow *>(static_cast<QWidget *>(watched)->window())) {
            m_done = true;
            std::fputs("painted\n", stdout);
            std::fflush(stdout);
            QWidget *window = static_cast<QWidget *>(watched)->window();
            const QString png = qEnvironmentVariable("MAINWINDOW_START_SHOT");
            QMetaObject::invokeMethod(
                qApp,
                [window, png] {
                    if (!png.isEmpty())
                        window->grab().save(png);
                    std::_Exit(0);
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    bool m_done = false;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zemwork"));
    FirstPaint probe;
    application.installEventFilter(&probe);
    const QStringList arguments = QApplication::arguments().mid(1);
    if (!zemclient::modZEM::Main(platform::shell::ProgramFolder(),
                                 zemclient::modZEM::CommandLineText(arguments), false))
        return 1;
    return QApplication::exec();
}
