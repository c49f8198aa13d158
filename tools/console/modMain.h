#pragma once

#include <QString>

// The console program's start: it serves "zemconsole.Application" on the session bus, and
// when started by hand it keeps one Application object for its life and shows its window.
// It ends when its window is not open and no client that called it is left.
namespace zemconsole::modMain {

inline const QString ProgID = QStringLiteral("zemconsole.Application");

// False when the program has nothing to do: started for a client while another console
// program serves the ProgID.
bool Main(bool startedForAutomation);
void End();

} // namespace zemconsole::modMain
