/*
 * Shows the progress of a running restore, check or restart and takes the user's wish to cancel
 * it. ShowPage holds the shared item list and listens to the current database, whose refresh
 * notices make the page read percent and pages again. Cancel does not leave the page: it asks
 * first, then records the request and passes it to the database. RestoreEnded uses that record to
 * tell the user when the cancel came too late.
 */
#include "wizards/recovery/ctlWPGRecoveryState.h"

#include "controls/status/ProgressBar.h"
#include "objects/backup/Backup.h"
#include "objects/backup/BackupResult.h"
#include "objects/backup/BackupState.h"
#include "objects/backup/modBackupState.h"
#include "platform/win/MsgBox.h"
#include "wizards/common/StateQuestion.h"
#include "wizards/recovery/RecoveryPage_p.h"
#include "wizards/recovery/WizardData.h"
#include "wizards/recovery/ctlWPGRecoveryItems.h"
#include "wizards/recovery/modMain.h"
#include "wizards/recovery/modResource.h"

#include <QLabel>
#include <QResizeEvent>
#include <QTimer>

#include <utility>

namespace zemrecovery {

namespace {
const QString Key = QStringLiteral("STATE");
const QString StartCaption = QStringLiteral("Start");
const QString ConfirmTitle = QStringLiteral("Confirm");
const QString RestartingSubtitle = QStringLiteral("Restarting database instance.");
const QString RestartingText = QStringLiteral("Please wait while restarting database instance.");
const QString EndedText = QStringLiteral("The restore had already finished; it was not canceled.");
constexpr int FullPercent = 100;
constexpr int QuestionRetryMs = 10;
constexpr int BarHeight = 20;
constexpr int LabelHeight = 20;
} // namespace

ctlWPGRecoveryState::ctlWPGRecoveryState(zempagehost::Framework *framework, WizardData *data,
                                         ItemsHost *items, QWidget *parent)
    : WizardPage(framework, parent)
    , m_data(data)
    , m_items(items)
{
    pgbState = new zemstatus::ProgressBar(this);
    pgbState->SetPercent(0);
    lblState = RecoveryPage::NewBoldLabel(this);
    lblState->setText(QStringLiteral("<State>"));
}

ctlWPGRecoveryState::~ctlWPGRecoveryState()
{
    // Qt would cut the connection only in the base class destructor, when the members used by the
    // slot are already gone.
    QObject::disconnect(m_connection);
}

void ctlWPGRecoveryState::ShowPage(bool &Cancel)
{
    Cancel = false;
    const bool check = m_data->RecoveryMode == remCheckBackup;
    const bool restart = m_data->RecoveryCommand == recCmdRestart;
    SetHeader(modMain::ModeString(*m_data, 2700),
              check     ? modResource::LoadResString(2711)
              : restart ? RestartingSubtitle
                        : modResource::LoadResString(2701));
    m_items->Take(this, Key);
    const auto database = m_data->Database();
    // Connecting on every showing would run the slot several times for each signal, so the page
    // connects again only when the database object has changed, dropping the old connection first.
    if (m_oDB != database) {
        QObject::disconnect(m_connection);
        m_oDB = database;
        // The direct connection runs the slot inside the emission, so the bar is updated before
        // the sender goes on.
        m_connection = connect(database.get(), &zemobjects::Database::BackupState, this,
                               &ctlWPGRecoveryState::oDB_BackupState, Qt::DirectConnection);
    }
    // A restart shows no percentage or page count here, so the bar is set full beside a fixed
    // text.
    if (restart) {
        pgbState->SetPercent(100);
        lblState->setText(RestartingText);
    } else {
        // Zeros clear what an earlier run left on the bar and label until the first refresh
        // arrives.
        RecoveryPage::ShowProgress(pgbState, lblState, *m_data, 0, 0);
    }
    ArrangeControls();
    SetButtons(0, 0, 1, 2, 0, StartCaption);
}

void ctlWPGRecoveryState::Refresh()
{
    if (!m_oDB)
        return;
    const auto state = m_oDB->Backup()->BackupState();
    RecoveryPage::ShowProgress(pgbState, lblState, *m_data, state->Percent(),
                               state->TransferredPages());
}

void ctlWPGRecoveryState::oDB_BackupState(zemobjects::ZEMBackupStateActionConstants Action)
{
    // Other actions do not touch the display.
    if (Action == zemobjects::zemBSRefresh)
        Refresh();
}

void ctlWPGRecoveryState::CancelClick(bool &Cancel)
{
    Cancel = true;
    // A question open inside a reading of the progress would hold every further read until it
    // is answered: it waits for the read, and the progress goes on behind it.
    zemwizcommon::AskWhenNotPolling(this, m_questionWaits, QuestionRetryMs,
                                    [this] { AskToCancel(); });
}

void ctlWPGRecoveryState::AskToCancel()
{
    using namespace platform::win;
    if (MsgBox(modMain::ModeString(*m_data, 1100), vbQuestion | vbYesNo, ConfirmTitle) != vbYes
        || !m_oDB)
        return;
    // A reply that came before the stop stays the restore's own result.
    m_cancelRequested = true;
    // The request is already recorded here, so a RestoreEnded that runs before this call returns
    // can see it.
    m_oDB->Cancel();
}

void ctlWPGRecoveryState::RestoreEnded(bool completed)
{
    // Without a confirmed cancel, or when the run did not complete, there is nothing to explain
    // and the page stays as it is.
    if (!m_cancelRequested || !completed || !m_oDB)
        return;
    // The box stands over this page: behind it the restore's end, not the last progress read.
    RecoveryPage::ShowProgress(pgbState, lblState, *m_data, FullPercent,
                               m_oDB->Backup()->BackupResult()->TransferredPages());
    platform::win::MsgBox(EndedText, platform::win::vbInformation, ConfirmTitle);
}

void ctlWPGRecoveryState::resizeEvent(QResizeEvent *event)
{
    WizardPage::resizeEvent(event);
    ArrangeControls();
}

// The list starts at 20 + 20 pixels plus Gap and DoubleGap, and leaves another DoubleGap free at
// the bottom. It is moved only while this page holds it, since it is shared.
void ctlWPGRecoveryState::ArrangeControls()
{
    pgbState->setGeometry(0, 0, width(), BarHeight);
    lblState->setGeometry(0, BarHeight + RecoveryPage::Gap, width(), LabelHeight);
    const int top = lblState->y() + LabelHeight + RecoveryPage::DoubleGap;
    if (m_items->HeldBy(Key) && m_items->list)
        m_items->list->setGeometry(0, top,
                                   width(), qMax(0, height() - top - RecoveryPage::DoubleGap));
}

} // namespace zemrecovery
