/*
 * Changes one of three log settings of a database instance and words the outcome for the finish
 * page. Setting picks the path: Question comes first, then Run, then TextFinish. Run takes no
 * target value: it reads the present one from the instance's LogMode and sends the opposite, so
 * LogMode must have been refreshed before. Errors travel in the instance's LastError, from which
 * TextFinish tells success from failure. MakeBackup carries the need for a backup from Run to
 * TextFinish.
 */
#include "wizards/configurator/tasks/LogSettings.h"

#include "common/modDBName.h"
#include "common/modWizard.h"
#include "objects/configuration/LogMode.h"
#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "objects/session/State.h"
#include "objects/session/Version.h"
#include "platform/shell/Shell.h"
#include "platform/win/MsgBox.h"
#include "views/core/modZEMError.h"
#include "wizards/common/WizardEntry.h"

#include <QProcess>

namespace zemconfigurator {

namespace {

const QString ErrorTitle = QStringLiteral("Error");
const QString LogModeTitle = QStringLiteral("Set the Log Mode");
const QString LogModeQuestion
    = QStringLiteral("The database instance is running.\r\n\r\n"
                     "If you change the Log Mode the database instance will be restarted.\r\n\r\n"
                     "Are you sure you want to change the Log Mode now?");
const QString FailedSubtitle = QStringLiteral("An error occurred while changing log settings.");
const QString DoneSubtitle = QStringLiteral("Changes to log settings successfully finished.");
const QString ActiveText = QStringLiteral("The following log settings for database instance '%1' "
                                          "are now active:<br><br><xm 12><li>");
const QString MirroredText = QStringLiteral("<b>Mirrored</b> log area.");
const QString SingleText = QStringLiteral("<b>Single</b> log area.");
const QString OverwriteText
    = QStringLiteral("<b>Overwrite</b> mode for the log area is activated.");
const QString NormalText
    = QStringLiteral("<b>Normal</b> log backup mode for the log area is activated.");
const QString WriterOnText = QStringLiteral("Redo log management is <b>activated</b>.");
const QString WriterOffText = QStringLiteral("Redo log management is <b>deactivated</b>.");
const QString BackupText
    = QStringLiteral("<img 2> You must now perform a complete data backup.<br><br>");
const QString BackText
    = QStringLiteral("To continue configuring the database instance, choose 'Back'.");
const QString NotStarted = QStringLiteral("The Backup Wizard could not be started.");
constexpr int BackupWizard = zemwizcommon::BackupWizard;

} // namespace

// Only the log mode is asked about; the other two settings go ahead without a box. A Setting
// outside the three counts as no.
bool LogSettings::Question()
{
    switch (Setting) {
    case cgwLogSettingLogMode:
        return AskLogModeChange();
    case cgwLogSettingLogOverwrite:
    case cgwLogSettingLogWriter:
        return true;
    }
    return false;
}

// False without an instance or for an unknown Setting, in both cases without a box.
bool LogSettings::Run()
{
    if (!m_database)
        return false;
    switch (Setting) {
    case cgwLogSettingLogMode:
        return RunLogMode();
    case cgwLogSettingLogOverwrite:
        return RunLogOverwrite();
    case cgwLogSettingLogWriter:
        return RunLogWriter();
    }
    return false;
}

// Only the pages' flags go back; Setting, RestartDB and the results of a run stay.
void LogSettings::ClearFillFlags()
{
    InitLogMode1 = false;
    InitLogMode2 = false;
    InitLogOverwrite = false;
    InitLogWriter = false;
}

bool LogSettings::AskLogModeChange()
{
    using namespace platform::win;
    // Only OFFLINE skips the question. ADMIN counts as running just as ONLINE does, and without an
    // instance the question is asked too.
    if (m_database && m_database->State()->Value() == zemobjects::zemDBStateOffline)
        return true;
    return MsgBox(LogModeQuestion, vbExclamation | vbYesNo, LogModeTitle) == vbYes;
}

// Always returns false, so a change can be written as "change or Failed": the box appears only if
// the change returned false. Needs an instance, which Run has checked.
bool LogSettings::Failed()
{
    zemviews::modZEMError::ShowLastError(m_database->LastError().get(), ErrorTitle);
    return false;
}

bool LogSettings::RunLogMode()
{
    // An earlier run of another setting may have left this true.
    MakeBackup = false;
    const auto logMode = m_database->LogMode();
    // Single gives true, so the log becomes mirrored; any other value switches mirroring off. The
    // second argument is fixed, in line with the question, which announces the restart.
    const bool value = logMode->LogMode_() == zemobjects::zemLMLogModeSingle;
    return logMode->SetMirrored(value, true) || Failed();
}

bool LogSettings::RunLogOverwrite()
{
    const auto logMode = m_database->LogMode();
    const auto mode = logMode->OverwriteMode();
    if (m_database->Version()->Number() < zemobjects::zemversion7402
        && mode == zemobjects::zemLMLogOverwriteModeOverwrite) {
        // A start that failed is no hand-over: the finish page tells why, the wizard stays.
        if (!StartBackupWizard())
            return false;
        CloseWizard = true;
        return true;
    }
    // Both values come from the mode before the change. Overwrite gives a backup request and
    // false, which switches overwriting off; Normal gives no request and true.
    MakeBackup = mode == zemobjects::zemLMLogOverwriteModeOverwrite;
    const bool value = mode == zemobjects::zemLMLogOverwriteModeNormal;
    return logMode->SetAutoOverwrite(value, RestartDB) || Failed();
}

bool LogSettings::RunLogWriter()
{
    const auto logMode = m_database->LogMode();
    // Example: a deactivated writer gives true, so it is activated and a backup is asked for; an
    // activated one gives false for both.
    const bool deactivated = logMode->LogWriter() == zemobjects::zemLMLogWriterDeactivated;
    MakeBackup = deactivated;
    return logMode->SetLogWriter(deactivated, RestartDB) || Failed();
}

bool LogSettings::StartBackupWizard()
{
    // The port goes with the server name, or the backup wizard would log on to another server.
    const QString arguments = zemcommon::modWizard::WizardCommandLine(
        zemcommon::modDBName::MakeServerNameByPort(m_database->Servername(), m_database->Port()),
        m_database->DatabaseName(), m_database->UserName(), QString(), m_database->Encryption(),
        m_database->Console());
    const QString folder
        = m_programFolder.isEmpty() ? platform::shell::ProgramFolder() : m_programFolder;
    // The password is handed over separately and is not part of the command line. splitCommand
    // cuts the line at blanks but keeps quoted parts whole.
    const bool started = zemcommon::modWizard::StartWizardProgram(
        folder, BackupWizard, QProcess::splitCommand(arguments), m_database->Password());
    // Gives TextFinish an error to show. RunLogOverwrite then returns without Failed, so no second
    // box follows the one the start has shown.
    if (!started)
        m_database->LastError()->SetLibraryError(NotStarted);
    return started;
}

QString LogSettings::TextFinish(QString &subtitle)
{
    QString text;
    // Read ahead of the Refresh below, so the subtitle depends on the run and not on the
    // rereading.
    const auto lastError = m_database ? m_database->LastError() : nullptr;
    if (lastError && lastError->Number() != 0) {
        subtitle = FailedSubtitle;
        text = QStringLiteral("<img 1><xm 12><ym 4><li><b>") + QString::number(lastError->Number())
               + u' ' + lastError->Text() + QStringLiteral("</b><br><br><xp 0><li>");
    } else {
        subtitle = DoneSubtitle;
    }
    const auto logMode = m_database ? m_database->LogMode() : nullptr;
    // The settings are read again, so the page shows what the instance has now, even after an
    // error. If that fails, this part and the backup request are left out.
    if (logMode && logMode->Refresh()) {
        text += ActiveText.arg(m_database->Name2())
                + (logMode->LogMode_() == zemobjects::zemLMLogModeMirrored ? MirroredText
                                                                           : SingleText)
                + QStringLiteral("<br>")
                + (logMode->OverwriteMode() == zemobjects::zemLMLogOverwriteModeOverwrite
                       ? OverwriteText
                       : NormalText)
                + QStringLiteral("<br>")
                + (logMode->LogWriter() == zemobjects::zemLMLogWriterActivated ? WriterOnText
                                                                               : WriterOffText)
                + QStringLiteral("<br><br><xp 0><li>");
        if (MakeBackup)
            text += BackupText;
    }
    return text + BackText;
}

} // namespace zemconfigurator
