/*
 * Stands between two steps of a restore plan. ShowPage reports the finished step, moves the plan
 * to the next one and chooses text and buttons by recovery mode and by what is known of the
 * instance's restart state. UserClick then sends the active step to the server, while User2Click
 * brings the instance online instead. Both first store the point in time through StoreUntil,
 * because the calls that follow read it from the wizard data. m_showUntil, set in ShowPage,
 * governs both the layout and whether that point in time counts.
 */
#include "wizards/recovery/ctlWPGRecoveryContinue.h"

#include "controls/label/Label.h"
#include "controls/status/ProgressBar.h"
#include "objects/backup/Backup.h"
#include "objects/backup/BackupResult.h"
#include "objects/backup/RestartInfo.h"
#include "objects/backup/RestoreItem.h"
#include "objects/backup/RestoreManager2.h"
#include "objects/session/Database.h"
#include "wizards/recovery/RecoveryPage_p.h"
#include "wizards/recovery/WizardData.h"
#include "wizards/recovery/ctlUntilTime.h"
#include "wizards/recovery/ctlWPGRecoveryItems.h"
#include "wizards/recovery/modMain.h"

#include <QLabel>
#include <QResizeEvent>

namespace zemrecovery {

namespace {
const QString Key = QStringLiteral("CONTINUE");
const QString ContinueCaption = QStringLiteral("Continue");
const QString RestartCaption = QStringLiteral("Restart");
const QString CheckText = QStringLiteral(
    "<img 0> <li>To continue the backup check, make the specified medium available and choose "
    "'Continue'.");
const QString RestartableText = QStringLiteral(
    "<img 0> <li><b>The database instance can be restarted.</b>. Choose 'Restart' to restart "
    "the database instance now. To continue the recovery, make the specified medium available "
    "and Choose 'Continue'.If you want to restart/restore the database instance until a "
    "particular point in time, specify the date and time.");
const QString NotRestartableText = QStringLiteral(
    "<img 0> <li><b>The database instance cannot yet be restarted.</b>. Make the specified "
    "medium available and choose 'Continue'. If you want to restore the database instance "
    "until a particular point in time specify the date and time.");
const QString UnknownText = QStringLiteral(
    "<img 0> <li><b>Whether the database instance can be restarted is not known</b>: its "
    "restart information could not be read. Make the specified medium available and choose "
    "'Continue'. If you want to restore the database instance until a particular point in "
    "time specify the date and time.");
const QString UntilCaption = QStringLiteral("Restore database until a specific time.");
const QString DateCaption = QStringLiteral("Date:");
const QString TimeCaption = QStringLiteral("Time:");
constexpr int BarHeight = 20;
constexpr int LabelHeight = 20;
constexpr int InfoHeight = 50;
} // namespace

ctlWPGRecoveryContinue::ctlWPGRecoveryContinue(zempagehost::Framework *framework,
                                               WizardData *data, ItemsHost *items,
                                               QWidget *parent)
    : WizardPage(framework, parent)
    , m_data(data)
    , m_items(items)
{
    pgbState = new zemstatus::ProgressBar(this);
    lblState = new QLabel(QStringLiteral("<State>"), this);
    lblInfo = new zemlabel::Label(this);
    lblInfo->SetBackStyle(0);
    ctlUntil = new ctlUntilTime(UntilCaption, DateCaption, TimeCaption, this);
    ctlUntil->hide();
    // ArrangeControls reads the area's height anew, so a change of the area that alters its height
    // also resizes the list above it.
    connect(ctlUntil, &ctlUntilTime::Changed, this, &ctlWPGRecoveryContinue::ArrangeControls);
}

void ctlWPGRecoveryContinue::ShowPage(bool &Cancel)
{
    Cancel = false;
    SetHeader(modMain::ModeString(*m_data, 2800), modMain::ModeString(*m_data, 2801));
    m_items->Take(this, Key);
    const auto database = m_data->Database();
    const auto backup = database->Backup();
    const auto result = backup->BackupResult();
    RecoveryPage::ShowProgress(pgbState, lblState, *m_data, result->Percent(),
                               result->TransferredPages());
    QString info;
    const auto planner = backup->RestoreManager();
    const auto act = planner->ActRestoreItem();
    // Showing the page normally advances the plan, but a refused step must stay the active one. If
    // step 2 of 3 was refused, it is still active here and SetNextToRestore is skipped; otherwise
    // the plan would move on to step 3 and leave step 2 unrestored. The test for a null act
    // matters because an empty m_refused locks to null and would compare equal to it.
    const bool again = act && act == m_refused.lock();
    // The mark holds for one showing only: after the step is accepted, the next showing has to
    // advance again.
    m_refused.reset();
    if (again || planner->SetNextToRestore()) {
        m_items->list->SetActItemStatus(1);
        // The order of the cases matters. A backup check restores nothing, so neither restart nor
        // a point in time applies. Known is asked before Restartable so that restart information
        // that could not be read is not presented as a definite answer. Only the restartable case
        // offers the Restart button.
        if (m_data->RecoveryMode == remCheckBackup) {
            info = CheckText;
            m_showUntil = false;
            SetButtons(0, 0, 2, 2, 0, ContinueCaption);
        } else if (!database->RestartInfo()->Known()) {
            info = UnknownText;
            m_showUntil = true;
            SetButtons(0, 0, 2, 2, 0, ContinueCaption);
        } else if (database->RestartInfo()->Restartable()) {
            info = RestartableText;
            m_showUntil = true;
            SetButtons(0, 0, 2, 2, 0, ContinueCaption);
            SetUser2Button(2, RestartCaption);
        } else {
            info = NotRestartableText;
            m_showUntil = true;
            SetButtons(0, 0, 2, 2, 0, ContinueCaption);
        }
    }
    lblInfo->SetText(info);
    ctlUntil->Load(m_data->UseUntilDate, m_data->UntilDate);
    ctlUntil->setVisible(m_showUntil);
    ArrangeControls();
}

void ctlWPGRecoveryContinue::StoreUntil()
{
    // A tick left in the hidden area does not count: with m_showUntil false, as in a backup check,
    // the restore runs without a time limit. The date itself is stored either way and is read
    // together with UseUntilDate.
    m_data->UseUntilDate = m_showUntil && ctlUntil->Chosen();
    m_data->UntilDate = ctlUntil->Value();
}

// Works in a fixed order: store the point in time, check the active step, end a restore the server
// still holds, and only then reset the backup state and send the step. A failure in the first two
// checks returns before the command, the backup state or the list is touched.
void ctlWPGRecoveryContinue::UserClick(bool &Cancel)
{
    Cancel = false;
    StoreUntil();
    if (!m_data->CheckActRestoreItem()) {
        Cancel = true;
        return;
    }
    if (!RecoveryPage::EndHeldRestoreFirst(*m_data)) {
        // Remembered so that showing the page again offers this same step and does not advance
        // past it.
        m_refused = m_data->Database()->Backup()->RestoreManager()->ActRestoreItem();
        Cancel = true;
        return;
    }
    m_data->InitType = false;
    m_data->RecoveryCommand = recCmdContinue;
    const auto backup = m_data->Database()->Backup();
    backup->BackupReset();
    m_items->list->SetActItemStatus(2);
    const auto step = backup->RestoreManager()->ActRestoreItem();
    const auto medium = step ? step->Medium() : nullptr;
    if (!backup->Restore(medium.get(), false, m_data->UseUntilDate, m_data->UntilDate,
                         m_data->RecoveryMode == remCheckBackup)) {
        // Takes back the status 2 set before the call and returns the step to 1, the status
        // ShowPage gives a step that waits to be restored.
        m_items->list->SetActItemStatus(1);
        m_refused = step;
        Cancel = true;
        RecoveryPage::ShowStepError(*m_data);
    }
}

void ctlWPGRecoveryContinue::User2Click(bool &Cancel)
{
    Cancel = false;
    StoreUntil();
    // The command changes to recCmdRestart only once the instance is online; after a failure the
    // earlier command stays in force and the page stays open.
    if (m_data->Database()->OnlineDB(m_data->UseUntilDate, m_data->UntilDate)) {
        m_items->list->SetActItemStatus(0);
        m_data->RecoveryCommand = recCmdRestart;
    } else {
        RecoveryPage::ShowLastError(*m_data);
        Cancel = true;
    }
}

void ctlWPGRecoveryContinue::CancelClick(bool &Cancel)
{
    Cancel = !RecoveryPage::ConfirmRestoreCancel(*m_data, m_afterCancel);
}

void ctlWPGRecoveryContinue::resizeEvent(QResizeEvent *event)
{
    WizardPage::resizeEvent(event);
    ArrangeControls();
}

// The list gets the height left over by everything else. Bar and state line take 20 pixels each
// with a gap after each, so the list starts at 40 plus two gaps; the info label, the time area if
// shown and a double gap are reserved below it. In a very low window qMax keeps the height at 0
// instead of negative.
void ctlWPGRecoveryContinue::ArrangeControls()
{
    using namespace RecoveryPage;
    pgbState->setGeometry(0, 0, width(), BarHeight);
    lblState->setGeometry(0, BarHeight + Gap, width(), LabelHeight);
    // Placed at the origin only to learn the height the text needs at this width; the label moves
    // below the list once the list's height is known.
    const int info = Place(lblInfo, 0, 0, width(), InfoHeight);
    const int until = m_showUntil ? ctlUntil->AreaHeight() + Gap : 0;
    int top = lblState->y() + LabelHeight + Gap;
    if (m_items->HeldBy(Key) && m_items->list) {
        const int listHeight = qMax(0, height() - top - info - until - DoubleGap);
        m_items->list->setGeometry(0, top, width(), listHeight);
        top += listHeight + Gap;
    }
    lblInfo->move(0, top);
    ctlUntil->setGeometry(0, top + info + Gap, width(), ctlUntil->AreaHeight());
}

} // namespace zemrecovery
