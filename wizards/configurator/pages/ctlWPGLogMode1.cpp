/*
 * Reads the log mode and the volumes, then shows the text for a mirrored or a single log area.
 * Only when both reads succeed does the page count as filled. SetFrameworkButtons goes by the same
 * log mode, so text and buttons agree: a mirrored area offers Start, a single one Next.
 */
#include "wizards/configurator/pages/ctlWPGLogMode1.h"

#include "controls/label/Label.h"
#include "objects/configuration/LogMode.h"
#include "objects/configuration/Volumes.h"
#include "objects/session/Database.h"
#include "wizards/configurator/WizardData.h"
#include "wizards/configurator/pages/ConfigPage_p.h"
#include "wizards/configurator/tasks/LogSettings.h"

namespace zemconfigurator {

namespace {

const QString Subtitle = QStringLiteral("Set the log mode.");
const QString StartCaption = QStringLiteral("&Start");
const QString MirroredText = QStringLiteral(
    "Currently you have a <b>mirrored</b> log area.<br><br>If you want to have a single log area "
    "the log volume information for the mirrored volumes will be removed from the "
    "configuration.<br><ym 3>Even if the database instance only uses one log area, you can "
    "still guarantee a high level of security for your database system, since RAID-5 or RAID-1 "
    "hardware-based mirroring is usually implemented. RAID systems guarantee a good level of "
    "security for production use of the database.<br><br><img 0> <b>If you change the log mode "
    "the database instance restarts automatically.</b><br><br>To activate a <b>single</b> log "
    "area, choose 'Start'.");
const QString SingleText = QStringLiteral(
    "Currently you have a <b>single</b> log area. <br><br>If you do not have the option of "
    "using hardware-based mirroring, you can use database methods to mirror the log area by "
    "setting the log mode accordingly.<br><br>To mirror the log area, specify the log volume "
    "information for the mirrored volumes on the next page. <br><br><img 0> <b>The database "
    "instance will be restarted through this changes.</b><br><br>To continue, choose 'Next'.");

} // namespace

ctlWPGLogMode1::ctlWPGLogMode1(zempagehost::Framework *framework, WizardData *data, QWidget *parent)
    : LogTextPage(framework, data, Subtitle, parent)
{}

// Hands out the flag in the shared log settings itself, not a copy, so that it can be both tested
// and set through this one method.
bool &ctlWPGLogMode1::Filled()
{
    return m_data->LogSettings()->InitLogMode1;
}

bool ctlWPGLogMode1::InitPage()
{
    const auto database = m_data->Database();
    if (!RefreshLogMode())
        return false;
    // This text does not use the volumes, but the next page shows them without reading them again.
    // If the read fails, the error is shown and the flag is cleared, so the page does not count as
    // filled.
    if (!database->Volumes()->Refresh(false, false)) {
        ConfigPage::ShowError(*database);
        Filled() = false;
        return false;
    }
    const bool mirrored = database->LogMode()->LogMode_() == zemobjects::zemLMLogModeMirrored;
    lblInfo->SetText(mirrored ? MirroredText : SingleText);
    Filled() = true;
    return true;
}

// For a mirrored area the work starts from this page, so Start takes the place of Next. For a
// single one the mirrored volumes must be entered first, so Next is shown and Start hidden.
void ctlWPGLogMode1::SetFrameworkButtons()
{
    if (m_data->Database()->LogMode()->LogMode_() == zemobjects::zemLMLogModeMirrored)
        SetButtons(Enabled, Hidden, Enabled, Enabled, Hidden, StartCaption);
    else
        SetButtons(Enabled, Enabled, Hidden, Enabled, Hidden);
}

} // namespace zemconfigurator
