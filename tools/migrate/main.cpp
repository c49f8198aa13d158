// The zemmigrate program: moves an older release's registry settings into a settings document.

#include "tools/migrate/modMain.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zemwork"));
    zemmigrate::modMain::Main();
    return 0;
}
