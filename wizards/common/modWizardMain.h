#pragma once

// The start every wizard program shares: its option table on the command line, the usage box,
// the file-system object, the default configuration and the program-wide application
// reference; and the connection options that every wizard reads into its instance.

#include "platform/ipc/InstanceNotifier.h"

#include <QCoreApplication>
#include <QString>
#include <QTimer>

#include <functional>
#include <span>
#include <utility>

namespace zemcommon {
class clsCmdLine;
}
namespace zemobjects {
class Database;
}

namespace zemwizcommon::modWizardMain {

struct Option
{
    const char *name;
    const char *valueDesc;
    const char *description;
};

// Declares the options afresh, so that no option of an earlier text stays given, and parses the
// text.
void InitCommandLine(zemcommon::clsCmdLine &cmdLine, std::span<const Option> options,
                     const QString &commandLine);
// Parses the text; shows the usage box under the title for "-?"; creates the file-system
// object; runs the program's own step (may be empty); loads the default configuration. False
// when the program ends here.
bool Prepare(zemcommon::clsCmdLine &cmdLine, std::span<const Option> options,
             const QString &commandLine, const QString &usageTitle,
             const std::function<void()> &beforeConfig = {});

bool Given(const zemcommon::clsCmdLine &cmdLine, const QString &name);
// The option's value; empty when it is not given.
QString Value(const zemcommon::clsCmdLine &cmdLine, const QString &name);
// Node, instance, operator (the password from the line on standard input when "-u" has none),
// kernel variant and encryption, as given.
void ReadConnection(const zemcommon::clsCmdLine &cmdLine, zemobjects::Database &database,
                    const std::function<QString()> &standardInputPassword);
// True when the instance, the operator or the password is missing: the connect page shows.
bool ConnectionIncomplete(const zemobjects::Database &database);

// The program-wide reference to the program's application object. Released by Release or by
// Closed, never at the program's exit: an exit that skipped the end (the display went away)
// must not tear down windows after their application object.
template <class App>
class ProgramApplication
{
public:
    static App *Get() { return Reference(); }
    static void Release() { delete std::exchange(Reference(), nullptr); }

    // A new application from the factory in place of the old one, its window shown. True when
    // the window is open.
    template <class Factory>
    static bool Start(Factory &&factory)
    {
        Release();
        Reference() = factory();
        if (!Reference())
            return false;
        Reference()->ShowForm();
        return Reference()->Form() != nullptr;
    }

    // Announces the wizard's end to the main program and lets the reference go.
    static void Closed(App *application, int wizard)
    {
        if (!application)
            return;
        if (platform::ipc::InstanceNotifier *notifier = application->Notifier())
            notifier->AnnounceWizardClose(wizard);
        if (application != Get())
            return;
        // The window that calls this is still unloading: the reference goes afterwards.
        QTimer::singleShot(0, QCoreApplication::instance(), [application] {
            if (Get() == application && !application->Form())
                Release();
        });
    }

private:
    static App *&Reference()
    {
        thread_local App *application = nullptr;
        return application;
    }
};

// Prepare, then a new application from the factory with its window shown.
template <class App, class Factory>
bool Main(zemcommon::clsCmdLine &cmdLine, std::span<const Option> options,
          const QString &commandLine, const QString &usageTitle, Factory &&factory,
          const std::function<void()> &beforeConfig = {})
{
    if (!Prepare(cmdLine, options, commandLine, usageTitle, beforeConfig))
        return false;
    return ProgramApplication<App>::Start(std::forward<Factory>(factory));
}

} // namespace zemwizcommon::modWizardMain
