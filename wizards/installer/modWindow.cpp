/*
 * Raises a widget above its siblings and ignores a null pointer.
 */
#include "wizards/installer/modWindow.h"

#include <QWidget>

namespace zeminstaller::modWindow {

void BringWindowToTop(QWidget *window)
{
    if (window)
        window->raise();
}

} // namespace zeminstaller::modWindow
