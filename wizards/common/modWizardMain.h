#pragma once

// The steps of the start every wizard program shares (WizardEntry runs them): its option table
// on the command line, the usage box, the file-system object and the default configuration;
// and the connection options that every wizard reads into its instance.

#include <QString>

#include <functional>
#include <span>
#include <vector>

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

// The option table of a wizard: "n", "d", "u", "e", its own mode option when given, "kernel",
// "w", "c" and "?", in this order.
std::vector<Option> StandardOptions(const Option *modeOption = nullptr);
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

} // namespace zemwizcommon::modWizardMain
