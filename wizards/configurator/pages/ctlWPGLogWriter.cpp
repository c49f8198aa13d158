/*
 * Shows whether redo log management is active and what switching it would mean. InitPage reads the
 * log mode afresh, picks one of two texts and marks the page as filled in the wizard's shared
 * LogSettings; the label and the remaining page handling come from LogTextPage.
 */
#include "wizards/configurator/pages/ctlWPGLogWriter.h"

#include "controls/label/Label.h"
#include "objects/configuration/LogMode.h"
#include "objects/session/Database.h"
#include "wizards/configurator/WizardData.h"
#include "wizards/configurator/tasks/LogSettings.h"

namespace zemconfigurator {

namespace {

const QString Subtitle = QStringLiteral("Activate or deactivate redo log management.");
const QString ActivatedText = QStringLiteral(
    "Redo log management is currently <b>activated</b>.<br><br>When you deactivate the redo log "
    "management, the Log Writer no longer writes any redo log entries to the log area. "
    "Deactivating redo log management means that the log backup history is interrupted, so if "
    "a recovery is necessary, no log entries are available for this period. You should "
    "minimize this security risk by keeping the period in which there is no active redo log "
    "management as short as possible.<br><ym 3>This setting is particularly useful, for "
    "example, when you are initializing a database instance and the conditions are "
    "exceptionally critical for performance.<br><br>To deactivate the redo log management, "
    "choose 'Start'.");
const QString DeactivatedText = QStringLiteral(
    "Redo log management is currently <b>deactivated</b>.<br><br> If you reactivate the redo "
    "log management, you must perform a complete data backup.<br><br>To activate the redo log "
    "management, choose 'Start'.");

} // namespace

ctlWPGLogWriter::ctlWPGLogWriter(zempagehost::Framework *framework, WizardData *data,
                                 QWidget *parent)
    : LogTextPage(framework, data, Subtitle, parent)
{}

// Returns a reference, so the caller can also reset the flag. It lives in LogSettings, not in the
// page.
bool &ctlWPGLogWriter::Filled()
{
    return m_data->LogSettings()->InitLogWriter;
}

bool ctlWPGLogWriter::InitPage()
{
    // On failure the label and the flag keep their former values, so the page does not count as
    // filled with an outdated state.
    if (!RefreshLogMode())
        return false;
    // Any state other than activated gets the text for deactivated.
    const bool activated
        = m_data->Database()->LogMode()->LogWriter() == zemobjects::zemLMLogWriterActivated;
    lblInfo->SetText(activated ? ActivatedText : DeactivatedText);
    Filled() = true;
    return true;
}

} // namespace zemconfigurator
