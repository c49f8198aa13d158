/*
 * Shows the prepared restore and sends its first command when the user chooses Start. ShowPage
 * takes over the shared item list and lets InitPage build the plan's rows while InitStart is
 * false; the texts and buttons then follow from the number of rows. UserClick asks for
 * confirmation, stores and checks the until time, and calls Restore, leaving the page in place if
 * any of this fails. The until time is written back to WizardData on Back as well as on Start.
 */
#include "wizards/recovery/ctlWPGRecoveryStart.h"

#include "controls/label/Label.h"
#include "objects/backup/Backup.h"
#include "objects/backup/HistoryItem.h"
#include "objects/backup/Medium.h"
#include "objects/backup/RestoreItem.h"
#include "objects/backup/RestoreManager2.h"
#include "objects/session/Database.h"
#include "platform/win/MsgBox.h"
#include "views/core/DateTimeText.h"
#include "wizards/recovery/RecoveryPage_p.h"
#include "wizards/recovery/WizardData.h"
#include "wizards/recovery/ctlUntilTime.h"
#include "wizards/recovery/ctlWPGRecoveryItems.h"
#include "wizards/recovery/modMain.h"

#include <QResizeEvent>

namespace zemrecovery {

namespace {
using namespace zemobjects;

const QString Key = QStringLiteral("START");
const QString StartCaption = QStringLiteral("Start");
const QString RecoveryAbove = QStringLiteral(
    "You have completed the steps required to perform a recovery. Your recovery is defined "
    "below:");
const QString CheckAbove = QStringLiteral(
    "You have completed the steps required to perform a backup check. Your backup is defined "
    "below:");
const QString NoMediumText = QStringLiteral("<img 0> <li>No medium available.");
const QString CheckBelow = QStringLiteral(
    "<img 0> <li>Make the specified medium available to check the backup. Choose 'Start' to "
    "begin the check. ");
const QString RecoveryBelow = QStringLiteral(
    "<img 0> <li>Make the specified medium available for recovery. Choose 'Start' to begin the "
    "recovery. ");
const QString UntilSentence = QStringLiteral(
    "If you want to restore the database until a particular point in time, specify the date "
    "and time.");
const QString UntilCaption = QStringLiteral("Restore database until a specific time.");
const QString DateCaption = QStringLiteral("Date:");
const QString TimeCaption = QStringLiteral("Time:");
const QString ConfirmTitle = QStringLiteral("Confirm Initialize of Database Instance");
const QString ConfirmText = QStringLiteral(
    "Are you sure you want to initialize database instance through the recovery of a complete "
    "data backup.");
const QString UntilTitle = QStringLiteral("No valid until time");
const QString UntilText = QStringLiteral("The specified until time is older than last savepoint (");
constexpr int LabelHeight = 34;
} // namespace

ctlWPGRecoveryStart::ctlWPGRecoveryStart(zempagehost::Framework *framework, WizardData *data,
                                         ItemsHost *items, QWidget *parent)
    : WizardPage(framework, parent)
    , m_data(data)
    , m_items(items)
{
    for (auto &label : lblInfo) {
        label = new zemlabel::Label(this);
        label->SetBackStyle(0);
    }
    ctlUntil = new ctlUntilTime(UntilCaption, DateCaption, TimeCaption, this);
    ctlUntil->hide();
    // The height of the until area enters the layout, so a change in it moves the list and the
    // lower label too.
    connect(ctlUntil, &ctlUntilTime::Changed, this, &ctlWPGRecoveryStart::ArrangeControls);
}

void ctlWPGRecoveryStart::ShowPage(bool &Cancel)
{
    Cancel = false;
    const bool check = m_data->RecoveryMode == remCheckBackup;
    SetHeader(modMain::ModeString(*m_data, 2600), modMain::ModeString(*m_data, 2601));
    // The list has to be held before ArrangeControls runs, which sizes it only while this page's
    // key holds it.
    m_items->Take(this, Key);
    lblInfo[0]->SetText(check ? CheckAbove : RecoveryAbove);
    // This comes before the lower text is chosen, because InitPage sets both m_rows and
    // m_untilOffered.
    if (!m_data->InitStart)
        InitPage();
    if (m_rows == 0)
        lblInfo[1]->SetText(NoMediumText);
    else if (check)
        lblInfo[1]->SetText(CheckBelow);
    else
        lblInfo[1]->SetText(RecoveryBelow + (m_untilOffered ? UntilSentence : QString()));
    ArrangeControls();
    SetButtons(2, 0, m_rows > 0 ? 2 : 1, 2, 0, StartCaption);
}

void ctlWPGRecoveryStart::InitPage()
{
    // Stays 0 when the planner finds nothing to start, which ShowPage turns into the text about
    // the missing medium.
    m_rows = 0;
    const auto planner = m_data->Database()->Backup()->RestoreManager();
    // For a restore of the last backup or a continued one, the type page has already prepared the
    // plan; for a single medium it is prepared here. Without a chosen medium the planner is left
    // reset.
    if (m_data->RecoveryType == retMedium) {
        planner->Reset();
        if (m_data->Medium) {
            planner->PrepareForRestoreMedium(m_data->Medium);
            // A log medium is read from a numbered file, so it gets the first log number held in
            // WizardData before the plan is started.
            if (m_data->Medium->BackupType(0) == zemBackupTypeLog)
                m_data->Medium->SetFileNumber(m_data->FirstLogNum);
        }
    }
    qint32 count = 0;
    if (planner->SetStartToRestore(count)) {
        m_data->ItemCount = count;
        m_rows = m_items->list->Fill();
        // The active step has status 1 while it waits; UserClick sets 2 just before sending and
        // goes back to 1 if the restore is refused.
        m_items->list->SetActItemStatus(1);
    }
    ctlUntil->Load(m_data->UseUntilDate, m_data->UntilDate);
    m_untilOffered = m_data->RecoveryMode != remCheckBackup;
    ctlUntil->setVisible(m_untilOffered);
    m_data->InitStart = true;
}

void ctlWPGRecoveryStart::StoreUntil()
{
    // A check does not offer the until time, so a choice still held by the hidden control does not
    // count. The date itself is stored either way.
    m_data->UseUntilDate = m_untilOffered && ctlUntil->Chosen();
    m_data->UntilDate = ctlUntil->Value();
}

void ctlWPGRecoveryStart::BackClick(bool &Cancel)
{
    Cancel = false;
    StoreUntil();
}

void ctlWPGRecoveryStart::UserClick(bool &Cancel)
{
    using namespace platform::win;
    Cancel = false;
    // No leaves the page before anything is stored or sent; with NoInitializeMsg set the question
    // is skipped.
    if (!m_data->NoInitializeMsg
        && MsgBox(ConfirmText, vbExclamation | vbYesNo, ConfirmTitle) == vbNo) {
        Cancel = true;
        return;
    }
    StoreUntil();
    const auto database = m_data->Database();
    const auto backup = database->Backup();
    const auto step = backup->RestoreManager()->ActRestoreItem();
    // The until time is compared with the savepoint only if the active step is a complete backup
    // from the history. With a savepoint of 14:00, an until time of 13:30 is refused and 14:00
    // itself passes; an invalid savepoint skips the comparison.
    if (m_data->UseUntilDate && step && step->ItemType() == zemRITHistory) {
        const auto entry = step->HistoryItem();
        if (entry && entry->BackupType() == zemBackupTypeComplete) {
            const QDateTime savepoint = entry->LastSavePoint().toDateTime();
            if (savepoint.isValid() && m_data->UntilDate < savepoint) {
                MsgBox(UntilText + zemviews::DateTimeText(savepoint) + QStringLiteral(")."),
                       vbExclamation, UntilTitle);
                Cancel = true;
                return;
            }
        }
    }
    // The order matters: a held restore is ended only after the active step has passed its check.
    if (!m_data->CheckActRestoreItem() || !RecoveryPage::EndHeldRestoreFirst(*m_data)) {
        Cancel = true;
        return;
    }
    // The state page reads this command to tell a restart from a running restore.
    m_data->RecoveryCommand = recCmdStart;
    // The type page reads the database state and history again when it is next shown.
    m_data->InitType = false;
    backup->BackupReset();
    m_items->list->SetActItemStatus(2);
    // The local shared pointer keeps the medium alive during the call, which gets a raw pointer;
    // without an active step that pointer is null.
    const auto medium = step ? step->Medium() : nullptr;
    if (!backup->Restore(medium.get(), m_data->RecoveryMode == remInitialize,
                         m_data->UseUntilDate, m_data->UntilDate,
                         m_data->RecoveryMode == remCheckBackup)) {
        m_items->list->SetActItemStatus(1);
        Cancel = true;
        RecoveryPage::ShowStepError(*m_data);
    }
}

void ctlWPGRecoveryStart::resizeEvent(QResizeEvent *event)
{
    WizardPage::resizeEvent(event);
    ArrangeControls();
}

// Both labels are placed first to learn their heights; the list then gets what is left between
// them and the until area, never less than 0. Only after that can the lower label move under the
// list and the until area under the label.
void ctlWPGRecoveryStart::ArrangeControls()
{
    using namespace RecoveryPage;
    const int listTop = Place(lblInfo[0], 0, 0, width(), LabelHeight) + Gap;
    const int below = Place(lblInfo[1], 0, 0, width(), LabelHeight);
    const int until = m_untilOffered ? ctlUntil->AreaHeight() + Gap : 0;
    const int listHeight = qMax(0, height() - listTop - below - until - DoubleGap);
    if (m_items->HeldBy(Key) && m_items->list)
        m_items->list->setGeometry(0, listTop, width(), listHeight);
    lblInfo[1]->move(0, listTop + listHeight + Gap);
    ctlUntil->setGeometry(0, lblInfo[1]->y() + below + Gap, width(), ctlUntil->AreaHeight());
}

} // namespace zemrecovery
