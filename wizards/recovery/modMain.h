#pragma once

#include "wizards/common/WizardEntry.h"
#include "wizards/recovery/Application.h"
#include "wizards/recovery/WizardData.h"

#include <QString>

namespace zemrecovery {

// The program's start, its option table, its program-wide application reference and the
// texts that several pages share.
namespace modMain {

// The program's entry: the standard options with "recoverymode" and the wizard number 2.
zemwizcommon::WizardEntry &Entry();
using Program = zemwizcommon::EntryFunctions<Application, Entry>;
// Runs the start with the program's command-line text. True when a window is open, so that
// the caller runs the event loop and then ends the program with End.
inline constexpr auto &Main = Program::Main;
inline constexpr auto &End = Program::End;
// The program-wide application; null when none is kept.
inline constexpr auto &TheApplication = Program::TheApplication;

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
