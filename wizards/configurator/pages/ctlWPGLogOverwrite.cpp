/*
 * Tells the user which overwrite mode the log area has and what changing it means. InitPage
 * refreshes the log mode, picks one of three texts by the mode and the database version, and then
 * sets the page's flag in the shared log settings. The subtitle is passed to the base class, which
 * also provides the label and the refresh.
 */
#include "wizards/configurator/pages/ctlWPGLogOverwrite.h"

#include "controls/label/Label.h"
#include "objects/configuration/LogMode.h"
#include "objects/session/Database.h"
#include "objects/session/Version.h"
#include "wizards/configurator/WizardData.h"
#include "wizards/configurator/tasks/LogSettings.h"

namespace zemconfigurator {

namespace {

const QString Subtitle = QStringLiteral("Set the overwrite mode for the log area.");
const QString OverwriteOld = QStringLiteral(
    "Currently the <b>overwrite</b> mode for the log area is activated.<br><br>If you want to "
    "deactivate the overwrite mode of the log area and activate a normal log backup mode, you "
    "must perform a complete data backup while the database instance is in the operational "
    "state ADMIN. <br><br>Choose 'Start' to close the configuration wizard and open the backup "
    "wizard.");
const QString OverwriteNew = QStringLiteral(
    "Currently the <b>overwrite</b> mode for the log area is activated.<br><br>If you activate "
    "a normal log backup mode, the log entries of the log area and the log backups are "
    "available if you need to restore the database. As long as they are complete, you can use "
    "the data backup, log backups and the log entries in the log area to recover the database "
    "up to a chosen point in time.<br><ym 2>If you activate a normal log backup mode, you must "
    "perform a complete data backup.<br><br>To activate a <b>normal</b> log backup mode for the "
    "log area, choose 'Start'.");
const QString NormalText = QStringLiteral(
    "Currently a <b>normal</b> log backup mode is activated.<br><br>If you activate the "
    "overwrite mode for the log area, the log area is overwritten cyclically, and you do not "
    "need to back up the log entries. <br><ym 3>The log backup history is interrupted. Only the "
    "log entries of the log area are available if you need to recover the database. "
    "<br><br>To activate the <b>overwrite</b> mode for the log area, choose 'Start'.");

} // namespace

ctlWPGLogOverwrite::ctlWPGLogOverwrite(zempagehost::Framework *framework, WizardData *data,
                                       QWidget *parent)
    : LogTextPage(framework, data, Subtitle, parent)
{}

// Returns a reference into the shared settings, so that setting it in InitPage changes the task's
// own flag.
bool &ctlWPGLogOverwrite::Filled()
{
    return m_data->LogSettings()->InitLogOverwrite;
}

bool ctlWPGLogOverwrite::InitPage()
{
    // On a failed refresh the text and the flag stay as they were, so a page not yet filled still
    // counts as unfilled.
    if (!RefreshLogMode())
        return false;
    const auto database = m_data->Database();
    // The mode is tested first, as the version matters only in overwrite mode; each other mode
    // value gets the text for normal backup.
    if (database->LogMode()->OverwriteMode() != zemobjects::zemLMLogOverwriteModeOverwrite)
        lblInfo->SetText(NormalText);
    else if (database->Version()->Number() < zemobjects::zemversion7402)
        lblInfo->SetText(OverwriteOld);
    else
        lblInfo->SetText(OverwriteNew);
    Filled() = true;
    return true;
}

} // namespace zemconfigurator
