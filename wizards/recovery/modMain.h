#pragma once

#include "wizards/recovery/WizardData.h"

#include <QString>

namespace zemcommon {
class clsCmdLine;
}

namespace zemrecovery {

class Application;

// The program's start, its option table, its program-wide application reference and the
// texts that several pages share.
namespace modMain {

// Runs the start with the program's command-line text. True when a window is open, so that
// the caller runs the event loop and then ends the program with End.
bool Main(const QString &commandLine);
void End();
// Declares the nine options of the program and parses the text.
void InitCommandLine(const QString &commandLine);
zemcommon::clsCmdLine &CmdLine();
Application *TheApplication();
// Announces the wizard's end (wizard number 2) and lets the application reference go.
void WizardClosed(Application *application);
void RefreshInstanceInfo();

// The mode and the confirmation flag of the value of "recoverymode" (compared in upper case);
// given false: the option is absent.
void ApplyRecoveryMode(WizardData &data, bool given, const QString &value);
// "Last", "Selected", "Medium", "Continue"; empty for any other value.
QString GetRecoveryTypeText(qint32 recoveryType);
// A text of the string table, in check mode the one numbered 10 higher where there is one.
QString ModeString(const WizardData &data, int id);
// "[Item i of n: ]<size in the preferred unit> | <pages> Pages transferred."; the prefix only
// for two items or more.
QString TransferredText(const WizardData &data, qint32 selectedIndex, qint32 pageSize,
                        qint32 transferredPages);

} // namespace modMain
} // namespace zemrecovery
