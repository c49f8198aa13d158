#pragma once

#include "wizards/common/WizardEntry.h"
#include "wizards/maintenance/Application.h"

namespace zemmaintenance {

// The program's start, its option table and its program-wide application reference.
namespace modMain {

// The program's entry: its options, "maintenancetype" among them, and its wizard number.
zemwizcommon::WizardEntry &Entry();
using Program = zemwizcommon::EntryFunctions<Application, Entry>;
// Runs the start with the program's command-line text. True when a window is open, so that
// the caller runs the event loop and then ends the program with End.
inline constexpr auto &Main = Program::Main;
inline constexpr auto &End = Program::End;
// The program-wide application; null when none is kept.
inline constexpr auto &TheApplication = Program::TheApplication;

} // namespace modMain
} // namespace zemmaintenance
