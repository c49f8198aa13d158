/*
 * Presents a failed restore command and lets the user act on it. m_data->RecoveryCommand, the
 * command that failed, drives the whole page: it selects the advice and button caption in
 * ShowPage, the page that BackClick opens and the call that UserClick repeats. The repeat does not
 * change it, so another failure comes back to the same branch. StoppedStepHeld overrides the
 * choice, because a step the server still holds can only be ended through Cancel.
 */
#include "wizards/recovery/ctlWPGRecoveryError.h"

#include "assets/Resource.h"
#include "assets/ResourceConstants.h"
#include "controls/label/Label.h"
#include "controls/pagehost/Framework.h"
#include "objects/backup/Backup.h"
#include "objects/backup/RestoreItem.h"
#include "objects/backup/RestoreManager2.h"
#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "wizards/recovery/RecoveryPage_p.h"
#include "wizards/recovery/WizardData.h"
#include "wizards/recovery/ctlWPGRecoveryItems.h"
#include "wizards/recovery/modMain.h"

#include <QResizeEvent>

namespace zemrecovery {

namespace {
const QString Key = QStringLiteral("ERROR");
const QString RepeatText
    = QStringLiteral("<img 0> <li>Try to correct the problem and repeat the action. ");
const QString ContinueText = QStringLiteral(
    "<img 0> <li>Try to correct the problem. Then choose 'Continue' to continue recovery. ");
const QString CancelText = QStringLiteral("Choose 'Cancel' to Cancel the recovery.");
const QString InterruptedText = QStringLiteral(
    "<img 0> <li>The connection to the server was lost during the restore: the server still "
    "holds the interrupted restore. Choose 'Cancel' to end it on the server; the wizard "
    "connects again for it. ");
const QString StoppedHeldText = QStringLiteral(
    "<img 0> <li>The server did not end the restore step that was stopped: it still holds it, "
    "and it cannot be repeated until it ends. Choose 'Cancel' to end it on the server.");
const QString MayBeHeldText = QStringLiteral(
    "<img 0> <li>The server did not say whether it still holds the restore, and it did not end "
    "it: it may still hold it. Choose 'Cancel' to end it on the server.");
constexpr int ErrorHeight = 50;
constexpr int InfoHeight = 40;
constexpr int StartPage = 11;
constexpr int ReplacePage = 14;
} // namespace

ctlWPGRecoveryError::ctlWPGRecoveryError(zempagehost::Framework *framework, WizardData *data,
                                         ItemsHost *items, zemassets::Resource *resource,
                                         QWidget *parent)
    : WizardPage(framework, parent)
    , m_data(data)
    , m_items(items)
{
    lblError = new zemlabel::Label(this);
    lblError->SetBackStyle(0);
    if (resource)
        lblError->AddImage(resource->Image16(zemassets::zemResImg16WARNING));
    lblInfo = new zemlabel::Label(this);
    lblInfo->SetBackStyle(0);
}

void ctlWPGRecoveryError::ShowPage(bool &Cancel)
{
    Cancel = false;
    SetHeader(modMain::ModeString(*m_data, 3200), modMain::ModeString(*m_data, 3201));
    m_items->Take(this, Key);
    // Read once, so the label, the failed step's entry in the list and the fallback advice all
    // carry the same text.
    const QString message = RecoveryPage::ErrorMessage(*m_data->Database()->LastError());
    lblError->SetText(QStringLiteral("<img 1> <li>") + message);
    m_items->list->SetActItemStatus(4, QString(), message);
    QString caption;
    switch (m_data->RecoveryCommand) {
    case recCmdStart:
    case recCmdContinue:
        lblInfo->SetText(RepeatText);
        caption = QStringLiteral("Start");
        break;
    case recCmdReplace:
    case recCmdIgnore: {
        // Matters only for a replace: in a history plan the user continues the recovery, otherwise
        // the action is repeated. Both texts are followed by the hint about Cancel.
        const bool history = m_data->Database()->Backup()->RestoreManager()->RestoreItemsType()
                             == zemobjects::zemRITHistory;
        // After a lost connection, repeating is no remedy, since the server still holds the
        // interrupted restore; the advice therefore points to Cancel.
        if (RecoveryPage::SessionLost(*m_data->Database()->LastError()))
            lblInfo->SetText(InterruptedText);
        else
            lblInfo->SetText(m_data->RecoveryCommand == recCmdReplace
                                 ? (history ? ContinueText : RepeatText) + CancelText
                                 : message);
        caption = QStringLiteral("Continue");
        break;
    }
    default:
        lblInfo->SetText(message);
        break;
    }
    // Must follow the switch, whose advice it overwrites. While the server holds the stopped step,
    // or may hold it, only the Cancel button is offered; HeldUnknown decides which of the two the
    // text states.
    if (m_data->StoppedStepHeld) {
        lblInfo->SetText(m_data->HeldUnknown ? MayBeHeldText : StoppedHeldText);
        SetButtons(0, 0, 0, 2, 0);
    } else {
        SetButtons(2, 0, 2, 2, 0, caption);
    }
    ArrangeControls();
}

// Opens the target page itself and therefore sets Cancel. The flag for that page is changed before
// ShowPage is called, so the page already finds it when it opens. Start and Continue both lead
// back to page 11, a replace to page 14.
void ctlWPGRecoveryError::BackClick(bool &Cancel)
{
    Cancel = true;
    switch (m_data->RecoveryCommand) {
    case recCmdStart:
    case recCmdContinue:
        m_data->InitStart = false;
        if (Framework())
            Framework()->ShowPage(StartPage);
        break;
    case recCmdReplace:
        m_data->ErrorReplace = true;
        if (Framework())
            Framework()->ShowPage(ReplacePage);
        break;
    default:
        break;
    }
}

// Sends the failed command again for the step that is still active, with the mode and point in
// time kept in the wizard data. Cancel stays true on every path, even when the server accepts the
// command. Without an active step the medium passed on is null.
void ctlWPGRecoveryError::UserClick(bool &Cancel)
{
    Cancel = true;
    const auto backup = m_data->Database()->Backup();
    const auto step = backup->RestoreManager()->ActRestoreItem();
    const auto medium = step ? step->Medium() : nullptr;
    switch (m_data->RecoveryCommand) {
    case recCmdStart:
    case recCmdContinue:
        // A new Restore needs the server free of an earlier one. If that cannot be ended, nothing
        // is sent and the list keeps its error mark.
        if (!RecoveryPage::EndHeldRestoreFirst(*m_data))
            break;
        m_items->list->SetActItemStatus(2);
        if (!backup->Restore(medium.get(), m_data->RecoveryMode == remInitialize,
                             m_data->UseUntilDate, m_data->UntilDate,
                             m_data->RecoveryMode == remCheckBackup)) {
            // The server refused the command at once, so the step goes from 2 back to 1, and the
            // error is reported directly.
            m_items->list->SetActItemStatus(1);
            RecoveryPage::ShowStepError(*m_data);
        }
        break;
    case recCmdReplace:
        m_items->list->SetActItemStatus(2);
        if (!backup->RestoreReplace(medium.get())) {
            m_items->list->SetActItemStatus(1);
            RecoveryPage::ShowStepError(*m_data);
        }
        break;
    default:
        break;
    }
}

void ctlWPGRecoveryError::CancelClick(bool &Cancel)
{
    // The click is canceled unless the user confirms and the restore is ended; m_afterCancel is
    // handed on to run after that.
    Cancel = !RecoveryPage::ConfirmRestoreCancel(*m_data, m_afterCancel);
}

void ctlWPGRecoveryError::resizeEvent(QResizeEvent *event)
{
    WizardPage::resizeEvent(event);
    ArrangeControls();
}

void ctlWPGRecoveryError::ArrangeControls()
{
    RecoveryPage::PlaceAroundItems(this, *m_items, Key, lblError, ErrorHeight, lblInfo,
                                   InfoHeight);
}

} // namespace zemrecovery
