#pragma once

// What several pages of the recovery wizard share: the one restore item list that the restore
// pages take in turn, the bold label, the transferred-size line and the error box.

#include "wizards/common/WizardPage.h"

#include <QString>

#include <functional>

class QLabel;

namespace zemlabel {
class Label;
}
namespace zemobjects {
class LastError;
}
namespace zemstatus {
class ProgressBar;
}

namespace zemrecovery {

class WizardData;
class ctlWPGRecoveryItems;

// The window's restore item list and the page word ("START", "STATE", "CONTINUE", "READY",
// "ERROR", "CANCELED") of the page that holds it. Owned by the window.
struct ItemsHost
{
    ctlWPGRecoveryItems *list = nullptr;
    QString ItemsPageKey;

    // The page becomes the list's container.
    void Take(QWidget *page, const QString &key);
    bool HeldBy(const QString &key) const { return ItemsPageKey == key; }
};

namespace RecoveryPage {

// Twips 60, 120, 180 and 240 at 96 dpi.
constexpr int Gap = 4;
constexpr int DoubleGap = 8;
constexpr int TripleGap = 12;
constexpr int QuadGap = 16;

QLabel *NewBoldLabel(QWidget *parent);
// The mark-up label at that place, its text laid out there (it lays it out only when asked);
// a text it cannot lay out leaves it empty. The height it took: more than asked for when the
// text needs more.
int Place(zemlabel::Label *label, int left, int top, int width, int height);
// A label at the top of the page, the restore item list (when the page holds it under key)
// taking the room left, and a label below it.
void PlaceAroundItems(QWidget *page, ItemsHost &items, const QString &key,
                      zemlabel::Label *above, int aboveHeight, zemlabel::Label *below,
                      int belowHeight);
// The bar at the percentage and the label with the transferred size of the active step.
void ShowProgress(zemstatus::ProgressBar *bar, QLabel *label, WizardData &data, qint32 percent,
                  qint32 transferredPages);
// The number and text of an error, a blank between: the SQL ones when there is an SQL number.
QString ErrorMessage(const zemobjects::LastError &error);
// The box of the instance's last error, titled "Error".
void ShowLastError(WizardData &data);
// The box of a restore step that failed; none for a step the user canceled, whose canceled
// page follows.
void ShowStepError(WizardData &data);
// Reads the restore history with the media's external ids unless it is read; false after
// the box of the error.
bool ReadRestoreHistory(WizardData &data);
// Cancel on a page between two restore commands: in a recovery asks and on Yes ends the
// restore on the server, then runs after; a backup check asks nothing. True when the wizard
// goes to the canceled page; a cancel the server refused is shown and the restore goes on.
bool ConfirmRestoreCancel(WizardData &data, const std::function<void()> &after);
// Ends the restore on the server when the server says it still holds one; when the
// connection was lost, opens the session again first. True when no restore is left there;
// false with LastError set while the server may still hold it.
bool EndRestoreOnServer(WizardData &data);
// Before a step's first restore: when the server still holds a restore that a lost
// connection or an ended wizard left (the session opened again when its connection is gone),
// asks the user whether to end it there. True when the step's restore may be sent; false
// after the box that says why not.
bool EndHeldRestoreFirst(WizardData &data);
// The wizard's Cancel ends the restore the user left on the server; false after the box of a
// refused end, with the restore left there.
bool CancelLeftRestore(WizardData &data);
// The error says the session's connection is gone (the server may go on without it).
bool SessionLost(const zemobjects::LastError &error);

} // namespace RecoveryPage
} // namespace zemrecovery
