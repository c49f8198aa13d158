/*
 * Gathers what the pages of the recovery wizard share: moving and laying out the one items list,
 * showing progress and errors, reading the restore history, and ending restores the server still
 * holds. The functions keep no state of their own; results go into the flags of WizardData, and
 * errors are read from the database's LastError. Two paths end a restore: EndHeldRestoreFirst
 * clears an interrupted one before a new start, while ConfirmRestoreCancel stops the current one
 * through EndRestoreOnServer. Both reopen a lost session once before giving up.
 */
#include "wizards/recovery/RecoveryPage_p.h"

#include "controls/label/Label.h"
#include "controls/status/ProgressBar.h"
#include "objects/backup/Backup.h"
#include "objects/backup/BackupResult.h"
#include "objects/backup/History.h"
#include "objects/backup/HistoryItems.h"
#include "objects/backup/RestoreItem.h"
#include "objects/backup/RestoreManager2.h"
#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "objects/session/ZEMServerConstants.h"
#include "platform/com/AutomationError.h"
#include "platform/win/MsgBox.h"
#include "views/core/modZEMError.h"
#include "wizards/recovery/WizardData.h"
#include "wizards/recovery/ctlWPGRecoveryItems.h"
#include "wizards/recovery/modMain.h"
#include "wizards/recovery/modResource.h"

#include <QLabel>

namespace zemrecovery {

void ItemsHost::Take(QWidget *page, const QString &key)
{
    // The key changes even if the list is missing or already on this page, because HeldBy is asked
    // with it when the page lays itself out.
    ItemsPageKey = key;
    if (!list || list->parentWidget() == page)
        return;
    // Changing the parent hides a widget in Qt, so the list has to be shown again.
    list->setParent(page);
    list->show();
}

namespace RecoveryPage {

QLabel *NewBoldLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// Gives the label its rectangle, lets it render and returns the larger of the wanted and the
// resulting height, so that callers can stack the next control below a label that grew. If
// rendering throws, the label is emptied and rendered again, which keeps the page usable without
// its text.
int Place(zemlabel::Label *label, int left, int top, int width, int height)
{
    label->setGeometry(left, top, width, height);
    try {
        label->Refresh();
    } catch (const platform::com::AutomationError &) {
        label->SetText(QString());
        label->Refresh();
    }
    return qMax(height, label->height());
}

// Stacks the upper label, the items list and the lower label from top to bottom. The list gets the
// height the labels leave over, but only while the page with this key holds it; otherwise the
// lower label follows the upper one directly.
void PlaceAroundItems(QWidget *page, ItemsHost &items, const QString &key,
                      zemlabel::Label *above, int aboveHeight, zemlabel::Label *below,
                      int belowHeight)
{
    const int width = page->width();
    int top = Place(above, 0, 0, width, aboveHeight) + DoubleGap;
    // Placed at the top just to learn its height, which the list's height depends on; the move at
    // the end puts it in its final position.
    const int info = Place(below, 0, 0, width, belowHeight);
    if (items.HeldBy(key) && items.list) {
        // On a page too low for both labels the difference turns negative, and the list shrinks to
        // nothing.
        const int listHeight = qMax(0, page->height() - top - info - Gap);
        items.list->setGeometry(0, top, width, listHeight);
        top += listHeight + Gap;
    }
    below->move(0, top);
}

void ShowProgress(zemstatus::ProgressBar *bar, QLabel *label, WizardData &data, qint32 percent,
                  qint32 transferredPages)
{
    const auto database = data.Database();
    const auto step = database->Backup()->RestoreManager()->ActRestoreItem();
    // The clamp comes before the narrowing cast, so a percentage outside 0 to 100 can neither
    // overrun the bar nor wrap.
    bar->SetPercent(qint16(qBound(0, percent, 100)));
    // Between steps there may be no current restore item; index 0 stands in for it.
    label->setText(modMain::TransferredText(data, step ? step->SelectedIndex() : 0,
                                            database->PageSize(), transferredPages));
}

QString ErrorMessage(const zemobjects::LastError &error)
{
    // An SQL error goes first when there is one, and the general number and text are used only if
    // the SQL number is 0.
    if (error.SQLNumber() != 0)
        return QString::number(error.SQLNumber()) + u' ' + error.SQLText();
    return QString::number(error.Number()) + u' ' + error.Text();
}

void ShowLastError(WizardData &data)
{
    zemviews::modZEMError::ShowLastError(data.Database()->LastError().get(),
                                         QStringLiteral("Error"));
}

void ShowStepError(WizardData &data)
{
    const auto database = data.Database();
    // Stays silent only if both the error and the backup's return code say the step was cancelled;
    // a cancel flag with another return code is still shown.
    if (database->LastError()->Canceled()
        && database->Backup()->BackupResult()->ReturnCode()
               == zemobjects::zemServerReturnCodeCanceled)
        return;
    ShowLastError(data);
}

bool ReadRestoreHistory(WizardData &data)
{
    const auto backup = data.Database()->Backup();
    // A history already read is kept and the server is not asked again. An empty one does not
    // count as read, so the next call tries once more.
    if (data.ExternalInfo && backup->RestoreManager()->RestoreHistory()->HistoryItems()->Count() > 0)
        return true;
    if (!backup->InitForRestore()) {
        ShowLastError(data);
        return false;
    }
    data.ExternalInfo = true;
    return true;
}

// Returns true when the caller may treat the restore as over. A No leaves at once without calling
// after; once the user says Yes, after runs whether or not the server ended the restore.
bool ConfirmRestoreCancel(WizardData &data, const std::function<void()> &after)
{
    using namespace platform::win;
    if (data.RecoveryMode == remCheckBackup)
        return true;
    if (MsgBox(modResource::LoadResString(1100), vbQuestion | vbYesNo,
               QStringLiteral("Confirm Recovery Cancel"))
        != vbYes)
        return false;
    // What the restore last said, which the pages go on showing after a refused cancel.
    const zemobjects::LastError restoreError = *data.Database()->LastError();
    const bool ended = EndRestoreOnServer(data);
    if (!ended) {
        // The cancel's error must be shown before the saved one is put back, because ShowLastError
        // reads the same LastError object.
        ShowLastError(data);
        *data.Database()->LastError() = restoreError;
    }
    if (after)
        after();
    return ended;
}

namespace {
const QString HeldTitle = QStringLiteral("Interrupted Restore");
const QString HeldText = QStringLiteral(
    "The server still holds an interrupted restore of the backup %1, and it starts no other "
    "restore until that one ends.\n\nChoose 'Yes' to end it on the server and start the "
    "restore, or 'No' to leave it there.");
} // namespace

// Returns true when the way is free for a new restore: none is held, or the held one was ended
// here. A No, a failed query and a failed cancel all return false, and the caller must not start
// the step.
bool EndHeldRestoreFirst(WizardData &data)
{
    using namespace platform::win;
    if (data.RecoveryMode == remCheckBackup)
        return true;
    const auto database = data.Database();
    const auto backup = database->Backup();
    bool held = false;
    QString label;
    if (!backup->HeldRestore(held, label)) {
        // The utility session went with the connection: the step's restore needs a new one.
        const bool reopened = SessionLost(*database->LastError()) && database->CloseSession()
                              && database->OpenSession(false) && database->UtilConnect()
                              && backup->HeldRestore(held, label);
        if (!reopened) {
            ShowLastError(data);
            return false;
        }
    }
    if (!held) {
        data.RestoreHeldOnServer = false;
        return true;
    }
    // Set before the question, so that it stays true after a No or a failed cancel;
    // CancelLeftRestore clears it on success.
    data.RestoreHeldOnServer = true;
    if (MsgBox(HeldText.arg(label), vbQuestion | vbYesNo, HeldTitle) != vbYes)
        return false;
    return CancelLeftRestore(data);
}

bool CancelLeftRestore(WizardData &data)
{
    const auto backup = data.Database()->Backup();
    if (!backup->CancelHeldRestore()) {
        ShowLastError(data);
        return false;
    }
    data.RestoreHeldOnServer = false;
    return true;
}

// Tells errors that a new session can cure from the rest. Callers reconnect only for these, so any
// other failure is reported without a retry.
bool SessionLost(const zemobjects::LastError &error)
{
    using namespace zemobjects;
    switch (error.Number()) {
    case zemServerReturnCodeCommunicationError:
    case zemServerReturnCodeInvalidSession:
    case zemServerReturnCodeSessionReleased:
        return true;
    default:
        return false;
    }
}

// Asks the server whether it still holds the restore and cancels it only if so. It returns true
// once nothing is held. On failure it returns false without a message, and the error stays in
// LastError for the caller to show.
bool EndRestoreOnServer(WizardData &data)
{
    const auto database = data.Database();
    const auto backup = database->Backup();
    // Whether the server still holds the restore is its own answer: after a skipped log, a
    // refused label or a finished step it holds none, and a cancel would only be refused.
    bool waits = false;
    // Kept apart from the return value: RestoreWaits can succeed without an answer from the
    // server, and a failed cancel below is judged by this flag.
    bool answered = true;
    // After a lost session the question is put once more over a new one; a second failure ends the
    // attempt.
    if (!backup->RestoreWaits(waits, &answered)) {
        if (!SessionLost(*database->LastError()))
            return false;
        database->CloseSession();
        if (!database->OpenSession(false) || !database->UtilConnect()
            || !backup->RestoreWaits(waits, &answered))
            return false;
    }
    // Cleared as soon as the question went through, so an earlier doubt does not linger; only a
    // failed cancel without an answer sets it again.
    data.HeldUnknown = false;
    if (!waits) {
        // Nothing is left to cancel on the server, so just the local record of the restore is
        // closed.
        backup->RestoreEnded();
        data.StoppedStepHeld = false;
        return true;
    }
    if (!backup->RestoreCancel()) {
        // Neither question nor cancel said what the server holds: the user learns that it may
        // still hold the restore, and the next Cancel no longer sends a cancel for it.
        if (!answered) {
            data.HeldUnknown = true;
            backup->ForgetHeldRestore();
        }
        return false;
    }
    data.StoppedStepHeld = false;
    return true;
}

} // namespace RecoveryPage
} // namespace zemrecovery
