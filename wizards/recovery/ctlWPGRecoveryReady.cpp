/*
 * Closes a restore or check: it shows the final figures and the item list, and picks text and
 * buttons by where the database instance stands. ShowPage decides this afresh on each visit and
 * offers the until time only if the instance is restartable. Restart and Back both store the until
 * choice in the wizard state first, then bring the database online or jump to an earlier page. The
 * item list is shared through ItemsHost, so the layout touches it only while this page holds it.
 */
#include "wizards/recovery/ctlWPGRecoveryReady.h"

#include "controls/label/Label.h"
#include "controls/pagehost/Framework.h"
#include "controls/status/ProgressBar.h"
#include "objects/backup/Backup.h"
#include "objects/backup/BackupResult.h"
#include "objects/backup/RestartInfo.h"
#include "objects/session/Database.h"
#include "objects/session/State.h"
#include "platform/ipc/InstanceNotifier.h"
#include "wizards/recovery/RecoveryPage_p.h"
#include "wizards/recovery/WizardData.h"
#include "wizards/recovery/ctlUntilTime.h"
#include "wizards/recovery/ctlWPGRecoveryItems.h"
#include "wizards/recovery/modMain.h"

#include <QLabel>
#include <QResizeEvent>

namespace zemrecovery {

namespace {
using namespace zemobjects;

const QString Key = QStringLiteral("READY");
const QString RestartCaption = QStringLiteral("Restart");
const QString RestartedText = QStringLiteral(
    "<img 0> <li>The database instance has <b>successfully restarted</b>. ");
const QString LogRestartedText = QStringLiteral(
    "<img 0> <li>After a log recovery the database instance has <b>successfully restarted</b>. ");
const QString CloseText = QStringLiteral("Choose 'Close' to end the Recovery Wizard.");
const QString CheckedText = QStringLiteral(
    "<img 0> <li>The check backup was successfully finished</b>. Choose 'Back' to perform "
    "another check backup action or choose 'Close' to end the Backup Check Wizard.");
const QString RestartableText = QStringLiteral(
    "<img 0> <li>The database <b>is now restartable</b>. Choose 'Restart' to restart the "
    "database instance now, choose 'Back' to perform another recovery action or choose 'Close' "
    "to end the Recovery Wizard.<br>If you want to restart the database instance until a "
    "particular point in time specify the date and time.");
const QString NotRestartableText = QStringLiteral(
    "<img 0> <li>The database instance is <b>not yet restartable</b>. Choose 'Back' to perform "
    "another recovery action or choose 'Close' to end the Recovery Wizard.");
const QString UnknownText = QStringLiteral(
    "<img 0> <li>Whether the database instance is restartable <b>is not known</b>: its restart "
    "information could not be read. Choose 'Back' to perform another recovery action or choose "
    "'Close' to end the Recovery Wizard.");
const QString RestartedState = QStringLiteral("Database instance successfully restarted.");
const QString UntilCaption = QStringLiteral("Restart database until a specific time.");
const QString DateCaption = QStringLiteral("Date:");
const QString TimeCaption = QStringLiteral("Time:");
constexpr int BarHeight = 20;
constexpr int LabelHeight = 20;
constexpr int ReadyHeight = 50;
} // namespace

ctlWPGRecoveryReady::ctlWPGRecoveryReady(zempagehost::Framework *framework, WizardData *data,
                                         ItemsHost *items,
                                         platform::ipc::InstanceNotifier *notifier,
                                         QWidget *parent)
    : WizardPage(framework, parent)
    , m_data(data)
    , m_items(items)
    , m_notifier(notifier)
{
    pgbState = new zemstatus::ProgressBar(this);
    lblState = new QLabel(QStringLiteral("<State>"), this);
    lblReady = new zemlabel::Label(this);
    lblReady->SetBackStyle(0);
    ctlUntil = new ctlUntilTime(UntilCaption, DateCaption, TimeCaption, this);
    ctlUntil->hide();
    // The height of the until area enters the layout, so a change in the control has to arrange
    // the page again.
    connect(ctlUntil, &ctlUntilTime::Changed, this, &ctlWPGRecoveryReady::ArrangeControls);
}

void ctlWPGRecoveryReady::AnnounceRefresh()
{
    // The notifier is optional; without one nothing is announced.
    if (m_notifier)
        m_notifier->AnnounceRefresh(m_data->Database()->Name());
}

void ctlWPGRecoveryReady::ShowPage(bool &Cancel)
{
    Cancel = false;
    const auto database = m_data->Database();
    const bool check = m_data->RecoveryMode == remCheckBackup;
    SetHeader(modMain::ModeString(*m_data, 3100), modMain::ModeString(*m_data, 3101));
    // The item list has to be taken over before ArrangeControls runs below, which skips the list
    // unless it is held under this key.
    m_items->Take(this, Key);
    const auto result = database->Backup()->BackupResult();
    RecoveryPage::ShowProgress(pgbState, lblState, *m_data, result->Percent(),
                               result->TransferredPages());
    // Reset on each visit, because the page object is reused: after a restartable visit that ends
    // online, the until control must disappear again.
    m_untilOffered = false;
    // The order of the cases matters. A check never reports a restart, even if the database is
    // online, and Restartable is asked only once the restart information is known, so a failed
    // read isn't shown as "not yet restartable".
    if (!check && database->State()->Value() == zemDBStateOnline) {
        // RecoveryCommand is recCmdRestart once UserClick has run; with another command the
        // instance came online without the Restart button, and the log recovery text is used.
        lblReady->SetText((m_data->RecoveryCommand == recCmdRestart ? RestartedText
                                                                     : LogRestartedText)
                          + CloseText);
        SetButtons(0, 0, 0, 0, 2);
        // Overrides the figures ShowProgress has just set, since the last backup result need not
        // stand at 100 percent.
        pgbState->SetPercent(100);
        lblState->setText(RestartedState);
        AnnounceRefresh();
    } else if (check) {
        lblReady->SetText(CheckedText);
        SetButtons(2, 1, 0, 0, 2);
    } else if (!database->RestartInfo()->Known()) {
        lblReady->SetText(UnknownText);
        SetButtons(2, 1, 0, 0, 2);
    } else if (database->RestartInfo()->Restartable()) {
        lblReady->SetText(RestartableText);
        SetButtons(2, 0, 2, 0, 2, RestartCaption);
        m_untilOffered = true;
    } else {
        lblReady->SetText(NotRestartableText);
        SetButtons(2, 1, 0, 0, 2);
    }
    // Loading from the state brings back the choice StoreUntil saved, so it survives a Back or a
    // Restart that did not bring the instance online.
    ctlUntil->Load(m_data->UseUntilDate, m_data->UntilDate);
    ctlUntil->setVisible(m_untilOffered);
    ArrangeControls();
    // Comes last, after the percentage and page count have been read from the backup result above.
    database->Backup()->BackupReset();
}

void ctlWPGRecoveryReady::StoreUntil()
{
    // A time is used only if it was offered on this visit and chosen; otherwise the flag is false,
    // whatever the hidden control still holds.
    m_data->UseUntilDate = m_untilOffered && ctlUntil->Chosen();
    m_data->UntilDate = ctlUntil->Value();
}

void ctlWPGRecoveryReady::BackClick(bool &Cancel)
{
    StoreUntil();
    // Clearing both flags makes these pages fill themselves from the current state when the user
    // gets to them again.
    m_data->InitMedia = false;
    m_data->InitType = false;
    if (Framework())
        Framework()->ShowPage(4);
    // The jump has been made above, so the framework's own step back is cancelled.
    Cancel = true;
}

void ctlWPGRecoveryReady::UserClick(bool &Cancel)
{
    // Must come before OnlineDB, which takes the until flag and date from the wizard state.
    StoreUntil();
    m_data->RecoveryCommand = recCmdRestart;
    if (!m_data->Database()->OnlineDB(m_data->UseUntilDate, m_data->UntilDate))
        RecoveryPage::ShowLastError(*m_data);
    // Announced after a failed start too, so that listeners read the state again in both cases.
    AnnounceRefresh();
    Cancel = true;
}

void ctlWPGRecoveryReady::resizeEvent(QResizeEvent *event)
{
    WizardPage::resizeEvent(event);
    ArrangeControls();
}

void ctlWPGRecoveryReady::ArrangeControls()
{
    using namespace RecoveryPage;
    pgbState->setGeometry(0, 0, width(), BarHeight);
    lblState->setGeometry(0, BarHeight + Gap, width(), LabelHeight);
    // Places the label at the top only to learn its height for this width; it is moved below the
    // list further down.
    const int ready = Place(lblReady, 0, 0, width(), ReadyHeight);
    const int until = m_untilOffered ? ctlUntil->AreaHeight() + Gap : 0;
    int top = lblState->y() + LabelHeight + Gap;
    // A resize can arrive while another page holds the list; moving it then would disturb that
    // page's layout.
    if (m_items->HeldBy(Key) && m_items->list) {
        // The list gets what the other parts leave. At a height of 400, with a ready text of 50
        // and no until area, that is 400 - 40 - 50 = 310 less the gaps; in a very low window it
        // stops at 0 instead of going negative.
        const int listHeight = qMax(0, height() - top - ready - until - DoubleGap);
        m_items->list->setGeometry(0, top, width(), listHeight);
        top += listHeight + Gap;
    }
    lblReady->move(0, top);
    ctlUntil->setGeometry(0, top + ready + Gap, width(), ctlUntil->AreaHeight());
}

} // namespace zemrecovery
