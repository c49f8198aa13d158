#pragma once

#include <QString>

namespace zemcommon {
class clsCmdLine;
}
namespace zemwizcommon {
class WizardEntry;
class clsRichText;
} // namespace zemwizcommon

namespace zembackup {

class Application;
class WizardData;

// The program's start, its option table, its program-wide application reference and the
// texts that several pages share.
namespace modMain {

// Runs the start with the program's command-line text. True when a window is open, so that
// the caller runs the event loop and then ends the program with End.
bool Main(const QString &commandLine);
void End();
// The program's entry: its eight options and its wizard number.
zemwizcommon::WizardEntry &Entry();
// Declares the options of the program and parses the text.
void InitCommandLine(const QString &commandLine);
zemcommon::clsCmdLine &CmdLine();
// The program-wide application reference; null when none is kept.
Application *TheApplication();
// Announces the wizard's end to the main program and lets the application reference go.
void WizardClosed(Application *application);
// The instance line of the program-wide application's window.
void RefreshInstanceInfo();

// 0 recovery, 1 migration; empty for any other purpose.
QString BackupForText(qint32 lBackupFor);
// Appends the chosen backup settings to a builder whose box is set; the caller refreshes it.
void AddBackupSummary(zemwizcommon::clsRichText &oRichText, WizardData &data);
// "<size in the preferred unit> | <pages> Pages transferred." for the instance's page size.
QString TransferredText(qint32 pageSize, qint32 transferredPages);

} // namespace modMain
} // namespace zembackup
