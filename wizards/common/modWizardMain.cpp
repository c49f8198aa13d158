/*
 * Runs the common start of a wizard program and turns its command line into connection data.
 * Prepare parses the text against the option table, ends the start after the usage box or when the
 * file-system object cannot be made, and otherwise loads the default configuration. Given and
 * Value then look up parsed options, ReadConnection uses them to fill a database object, and
 * ConnectionIncomplete tells whether something is still to be asked for.
 */
#include "wizards/common/modWizardMain.h"

#include "common/clsCmdLine.h"
#include "common/modScripting.h"
#include "objects/session/Database.h"
#include "platform/win/MsgBox.h"
#include "wizards/common/modDefaultConfig.h"

namespace zemwizcommon::modWizardMain {

std::vector<Option> StandardOptions(const Option *modeOption)
{
    std::vector<Option> options = {
        {"n", "<node>", "Name of servernode."},
        {"d", "<database>", "Name of the database instance."},
        {"u", "<username>[,<pwd>]", "Zemwork Operator name and password."},
        {"e", "", "Use an encrypted connection."},
    };
    // The copy shares the character pointers of the caller's option, so its texts must live as
    // long as the table is used.
    if (modeOption)
        options.push_back(*modeOption);
    options.insert(options.end(),
                   {{"kernel", "FAST|QUICK|SLOW|TEST", "Indicate the kernel variant to be use."},
                    {"w", "", "Show the welcome page."},
                    {"c", "", "Show a console windows for trace output."},
                    {"?", "", "Show usage information."}});
    return options;
}

void InitCommandLine(zemcommon::clsCmdLine &cmdLine, std::span<const Option> options,
                     const QString &commandLine)
{
    cmdLine.Clear();
    for (const Option &option : options)
        cmdLine.Add(1, QString::fromLatin1(option.name), true, false,
                    QString::fromLatin1(option.valueDesc), QString::fromLatin1(option.description));
    cmdLine.SetText(commandLine);
}

bool Prepare(zemcommon::clsCmdLine &cmdLine, std::span<const Option> options,
             const QString &commandLine, const QString &usageTitle,
             const std::function<void()> &beforeConfig)
{
    InitCommandLine(cmdLine, options, commandLine);
    // Handled before the other steps, so asking for usage neither runs the program's own step nor
    // loads a configuration.
    if (Given(cmdLine, QStringLiteral("?"))) {
        platform::win::MsgBox(cmdLine.UsageText(), platform::win::vbInformation, usageTitle);
        return false;
    }
    if (!zemcommon::modScripting::CreateFileSystemObject())
        return false;
    if (beforeConfig)
        beforeConfig();
    modDefaultConfig::LoadDefaultConfig();
    return true;
}

// A name that was not declared gives false, just like a declared option that is absent from the
// text.
bool Given(const zemcommon::clsCmdLine &cmdLine, const QString &name)
{
    const auto option = cmdLine.Item(name);
    return option && option->InCmdLine();
}

QString Value(const zemcommon::clsCmdLine &cmdLine, const QString &name)
{
    const auto option = cmdLine.Item(name);
    return option && option->InCmdLine() ? option->Value() : QString();
}

// Options that are not given leave the values already in the database object as they are.
void ReadConnection(const zemcommon::clsCmdLine &cmdLine, zemobjects::Database &database,
                    const std::function<QString()> &standardInputPassword)
{
    if (Given(cmdLine, QStringLiteral("n")))
        database.SetServername(Value(cmdLine, QStringLiteral("n")));
    if (Given(cmdLine, QStringLiteral("d")))
        database.SetDatabaseName(Value(cmdLine, QStringLiteral("d")));
    if (Given(cmdLine, QStringLiteral("u"))) {
        const QString user = Value(cmdLine, QStringLiteral("u"));
        database.SetUserName(user);
        // The comma marks a password in the option: "-u name,pwd" goes to SetUserName whole and
        // asks for nothing more, while "-u name" calls the password function, if there is one.
        if (!user.contains(u',') && standardInputPassword)
            database.SetPassword(standardInputPassword());
    }
    if (Given(cmdLine, QStringLiteral("kernel")))
        database.SetKernelWantedString(Value(cmdLine, QStringLiteral("kernel")));
    if (Given(cmdLine, QStringLiteral("e")))
        database.SetEncryption(true);
}

// The server name is not tested, so a missing node does not count as incomplete.
bool ConnectionIncomplete(const zemobjects::Database &database)
{
    return database.DatabaseName().isEmpty() || database.UserName().isEmpty()
           || database.Password().isEmpty();
}

} // namespace zemwizcommon::modWizardMain
