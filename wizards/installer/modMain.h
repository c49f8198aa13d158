#pragma once

#include <QString>

namespace zemassets {
class Resource;
}
namespace zemcommon {
class clsCmdLine;
}
namespace zempagehost {
class Framework;
}

namespace zeminstaller {

class Application;
class Wizard;

// The program's start, its option table and its program-wide application reference.
namespace modMain {

// Runs the start with the program's command-line text. True when a window is open, so that
// the caller runs the event loop and then ends the program with End.
bool Main(const QString &commandLine);
void End();
// Declares the nine options of the program and parses the text.
void InitCommandLine(const QString &commandLine);
// The program's option table.
zemcommon::clsCmdLine &CmdLine();
// The program-wide application reference; null when none is kept.
Application *TheApplication();
// Announces the wizard's end to the main program and lets the application reference go.
void WizardClosed(Application *application);
// The frame's instance line for the engine's instance.
void RefreshInstanceInfo(zempagehost::Framework *framework, Wizard *wizard,
                         zemassets::Resource *resource);
// The same for the program-wide application.
void RefreshInstanceInfo();

} // namespace modMain
} // namespace zeminstaller
