/*
 * Builds a QWidget whose only setup is its window title.
 */
#include "tools/migrate/frmMain.h"

namespace zemmigrate {

frmMain::frmMain(QWidget *parent)
    : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Zemwork"));
}

} // namespace zemmigrate
