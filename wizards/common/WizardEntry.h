#pragma once

// The entry module every wizard program shares (its modMain): the option table on the command
// line, the start (Main: the usage box for "-?", the file-system object, the suite's settings
// document, then the application object with its window shown), End, and WizardClosed, which
// announces the wizard's end with its number and lets the program-wide application go. A
// wizard keeps one entry per program and forwards to it:
//
//   constexpr zemwizcommon::modWizardMain::Option ModeOption
//       = {"maintenancetype", "CHECKDATA", "Indicate the maintenance type."};
//   zemwizcommon::WizardEntry &Entry()
//   {
//       thread_local zemwizcommon::WizardEntry entry(zemwizcommon::MaintenanceWizard,
//                                                    &ModeOption);
//       return entry;
//   }
//
// and its modMain header gives the program's functions through EntryFunctions:
//
//   zemwizcommon::WizardEntry &Entry();
//   using Program = zemwizcommon::EntryFunctions<Application, Entry>;
//   inline constexpr auto &Main = Program::Main;   // and End, TheApplication
//
// The wizard's Application (a WizardApplication) is made with the entry and calls
// WizardClosed itself when its window unloads.

#include "common/clsCmdLine.h"
#include "wizards/common/modWizardMain.h"

#include <QString>

#include <functional>
#include <span>
#include <vector>

namespace zemwizcommon {

class WizardApplication;

// The wizards' numbers in the main program's numbering.
enum WizardNumber {
    InstallationWizard = 0,
    BackupWizard = 1,
    RecoveryWizard = 2,
    ConfigurationWizard = 3,
    MaintenanceWizard = 4,
};

class WizardEntry final
{
public:
    // beforeConfig: the program's own step before the settings document is loaded; may be
    // empty.
    WizardEntry(std::span<const modWizardMain::Option> options, int wizardNumber,
                std::function<void()> beforeConfig = {});
    // The standard option table (modWizardMain::StandardOptions) with the wizard's own mode
    // option, when it has one.
    explicit WizardEntry(int wizardNumber, const modWizardMain::Option *modeOption = nullptr,
                         std::function<void()> beforeConfig = {});
    ~WizardEntry();

    int WizardNumber() const { return m_wizardNumber; }
    zemcommon::clsCmdLine &CmdLine() { return m_cmdLine; }
    // Declares the options afresh and parses the text.
    void InitCommandLine(const QString &commandLine);

    // Runs the start with the program's command-line text. True when a window is open, so
    // that the caller runs the event loop and then ends the program with End.
    bool Main(const QString &commandLine, const std::function<WizardApplication *()> &factory);
    // Lets the program-wide application go (its destructor saves the settings file).
    void End();
    // The program-wide application; null when none is kept.
    WizardApplication *Application() const { return m_application; }
    // Announces the wizard's end to the main program and lets the application go after the
    // unloading window has left the stack. Never releases at the program's exit itself: an
    // exit that skipped the end (the display went away) must not tear down windows after
    // their application object.
    void WizardClosed(WizardApplication *application);
    // The instance line of the program-wide application's window.
    void RefreshInstanceInfo();

private:
    std::vector<modWizardMain::Option> m_options;
    int m_wizardNumber = 0;
    std::function<void()> m_beforeConfig;
    zemcommon::clsCmdLine m_cmdLine;
    WizardApplication *m_application = nullptr;
};

// The functions of a wizard's modMain over its entry and its Application class.
template <class App, WizardEntry &(*EntryOf)()>
struct EntryFunctions
{
    static bool Main(const QString &commandLine)
    {
        return EntryOf().Main(commandLine, [] { return new App(); });
    }
    static void End() { EntryOf().End(); }
    static App *TheApplication() { return static_cast<App *>(EntryOf().Application()); }
};

} // namespace zemwizcommon
