#pragma once

#include <QString>

namespace zemwizcommon {
class WizardEntry;
}

namespace zemconfigurator {

class Application;

// The program's start, its option table and its program-wide application reference.
namespace modMain {

zemwizcommon::WizardEntry &Entry();
// Runs the start with the program's command-line text. True when a window is open, so that
// the caller runs the event loop and then ends the program with End.
bool Main(const QString &commandLine);
void End();
// The program-wide application reference; null when none is kept.
Application *TheApplication();
// The instance line of the program-wide application's window.
void RefreshInstanceInfo();

} // namespace modMain
} // namespace zemconfigurator
