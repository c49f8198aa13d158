#pragma once

#include "wizards/recovery/WizardData.h"

#include <QString>

namespace zemwizcommon {
class WizardEntry;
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
// The program's entry with its nine options and the wizard number 2.
zemwizcommon::WizardEntry &Entry();
// Declares the options and parses the text.
void InitCommandLine(const QString &commandLine);
// The program-wide application; null when none is kept.
Application *TheApplication();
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
