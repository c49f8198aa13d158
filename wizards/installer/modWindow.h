#pragma once

class QWidget;

// Window routines of the installation wizard.
namespace zeminstaller::modWindow {

// Puts the window on top of its siblings without moving or sizing it; null does nothing.
void BringWindowToTop(QWidget *window);

} // namespace zeminstaller::modWindow
