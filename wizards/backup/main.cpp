// The zembackup program: the start of modMain, then the event loop while its window is open.
// The operator's password of "-u <user>" is read from the first line of standard input; the
// form "-u <user>,<password>" also works but puts the password on the command line, where
// other users of the computer can see it.

#include "client/app/modZEM.h"
#include "wizards/backup/modMain.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zemwork"));
    QApplication::setQuitOnLastWindowClosed(true);
    const QString commandLine = zemclient::modZEM::CommandLineText(QApplication::arguments().mid(1));
    int result = 0;
    if (zembackup::modMain::Main(commandLine))
        result = QApplication::exec();
    zembackup::modMain::End();
    return result;
}
