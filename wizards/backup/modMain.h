#pragma once

#include "wizards/backup/Application.h"
#include "wizards/common/WizardEntry.h"

#include <QString>

namespace zemwizcommon {
class clsRichText;
}

namespace zembackup {

class WizardData;

// The program's start, its option table, its program-wide application reference and the
// texts that several pages share.
namespace modMain {

// The program's entry: its options and its wizard number.
zemwizcommon::WizardEntry &Entry();
using Program = zemwizcommon::EntryFunctions<Application, Entry>;
// Runs the start with the program's command-line text. True when a window is open, so that
// the caller runs the event loop and then ends the program with End.
inline constexpr auto &Main = Program::Main;
inline constexpr auto &End = Program::End;
// The program-wide application; null when none is kept.
inline constexpr auto &TheApplication = Program::TheApplication;

// 0 recovery, 1 migration; empty for any other purpose.
QString BackupForText(qint32 lBackupFor);
// Appends the chosen backup settings to a builder whose box is set; the caller refreshes it.
void AddBackupSummary(zemwizcommon::clsRichText &oRichText, WizardData &data);
// "<size in the preferred unit> | <pages> Pages transferred." for the instance's page size.
QString TransferredText(qint32 pageSize, qint32 transferredPages);

} // namespace modMain
} // namespace zembackup
