/*
 * Confirms or offers the three snapshot operations on a database and runs the chosen one. Snapshot
 * is the modal entry point: Prepare stores the database and action and sets up one of two layouts,
 * a plain confirmation for a given action or three radio buttons when the user is to choose. OK
 * turns either layout into one action number and passes it to Run, which makes sure a database
 * session exists around the statement. A failure keeps the dialog open, and m_result tells the
 * caller whether an operation succeeded.
 */
#include "client/app/frmSnapshot.h"

#include "client/app/DialogParts_p.h"
#include "common/clsHourglass.h"
#include "objects/catalog/Snapshot.h"
#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "objects/session/Version.h"
#include "platform/controls/SepLine.h"
#include "views/core/modZEMError.h"

#include <QRadioButton>
#include <QVBoxLayout>

namespace zemclient {

namespace {

const QString Caption = QStringLiteral("Snapshot");
// The text arrays are indexed by action minus one, so their order must follow the Action values:
// ActionRevert is 2 and picks entry 1, "Revert to Snapshot".
const QString ActionCaptions[3] = {QStringLiteral("Create Snapshot"),
                                   QStringLiteral("Revert to Snapshot"),
                                   QStringLiteral("Delete Snapshot")};
const QString OptionTexts[3] = {QStringLiteral("&Create Snapshot"),
                                QStringLiteral("&Revert to Snapshot"),
                                QStringLiteral("&Delete Snapshot")};
const QString Break = QStringLiteral("<br><br>");
const QString FreezeText = QStringLiteral("Subsequent data changes won't affect the frozen area. ")
                           + QStringLiteral("If an older snapshot exists, it will be overwritten.");
const QString PermanentText = QStringLiteral("All changes to the data area become permanent.");
// FreezeText and PermanentText must stay declared above the arrays that append them, since these
// objects are initialised in order of declaration.
const QString ConfirmTexts[3] = {
    QStringLiteral("Choose 'OK' to freeze the current data area. ") + FreezeText,
    QStringLiteral("Choose 'OK to discard changes made after the snapshot. "),
    QStringLiteral("Choose 'OK' to delete the snapshot. ") + PermanentText};
const QString ExplainTexts[3] = {
    QStringLiteral("Use this option to freeze the current data area. ") + FreezeText,
    QStringLiteral("Use this option to discard changes made after the snapshot. "),
    QStringLiteral("Use this option to delete the snapshot. ") + PermanentText};
const QString OKText = QStringLiteral("OK");
const QString CancelText = QStringLiteral("&Cancel");
const QString ErrorTitle = QStringLiteral("Error");
// From this version number on, Prepare ties the revert and delete options to an existing snapshot.
constexpr qint32 Version76 = 0x07060000;
constexpr int LabelWidth = 420;
constexpr int ExplainIndent = 22;

} // namespace

frmSnapshot::frmSnapshot(QWidget *parent)
    : QDialog(parent, dialogparts::FixedDialogFlags)
{
    setWindowTitle(Caption);
    lblInfo = dialogparts::NewMarkupLabel(this, LabelWidth);
    auto *layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(lblInfo);
    for (int i = 0; i < 3; ++i) {
        optAction[i] = new QRadioButton(OptionTexts[i], this);
        // The explanation is indented below its option and narrowed by the same amount, 420 - 22 =
        // 398, so its right edge lines up with lblInfo.
        lblAction[i] = dialogparts::NewMarkupLabel(this, LabelWidth - ExplainIndent);
        auto *explain = new QHBoxLayout;
        explain->addSpacing(ExplainIndent);
        explain->addWidget(lblAction[i]);
        layout->addSpacing(i == 0 ? 4 : 8);
        layout->addWidget(optAction[i]);
        layout->addLayout(explain);
    }
    auto *sepLine = new platform::controls::SepLine(this);
    cmdOK = new QPushButton(OKText, this);
    cmdOK->setEnabled(false);
    cmdCancel = new QPushButton(CancelText, this);
    layout->addSpacing(8);
    layout->addWidget(sepLine);
    layout->addLayout(dialogparts::ButtonRow(cmdOK, cmdCancel));

    // clicked fires for user input but not for setChecked, so clearing the options in Prepare does
    // not enable OK.
    for (QRadioButton *option : optAction)
        connect(option, &QRadioButton::clicked, cmdOK, [this] { cmdOK->setEnabled(true); });
    connect(cmdOK, &QPushButton::clicked, this, &frmSnapshot::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSnapshot::cmdCancel_Click);
}

bool frmSnapshot::Snapshot(zemobjects::Database *oDB, qint32 lAction, QWidget *owner)
{
    frmSnapshot dialog(owner);
    dialog.Prepare(oDB, lAction);
    zemcommon::clsHourglass &hourglass = zemcommon::Hourglass();
    // Break and Continue must stay paired around the modal loop.
    hourglass.Break();
    dialog.exec();
    hourglass.Continue();
    return dialog.ResultCode() == dialogparts::ResultOK;
}

void frmSnapshot::Prepare(zemobjects::Database *oDB, qint32 lAction)
{
    m_database = oDB;
    m_action = lAction;
    // Escape and the window's close button do not pass through cmdCancel_Click, so the result has
    // to start as cancelled.
    m_result = dialogparts::ResultCancel;
    if (lAction != ActionChoose) {
        QString text = Break;
        // The range check protects the array access. An action outside 1 to 3 keeps the general
        // title, and Run refuses it later.
        if (lAction >= ActionCreate && lAction <= ActionDelete) {
            setWindowTitle(ActionCaptions[lAction - 1]);
            text += ConfirmTexts[lAction - 1];
        }
        dialogparts::SetMarkup(lblInfo, text);
        for (int i = 0; i < 3; ++i) {
            optAction[i]->hide();
            lblAction[i]->hide();
        }
        // The action is already fixed here, so OK is available at once.
        cmdOK->setEnabled(true);
        cmdOK->setFocus();
        return;
    }
    dialogparts::SetMarkup(lblInfo, QString());
    lblInfo->hide();
    for (int i = 0; i < 3; ++i)
        dialogparts::SetMarkup(lblAction[i], ExplainTexts[i]);
    // Without a database, or below this version, Exists is not asked and both options keep their
    // current state.
    if (oDB && oDB->Version()->Number() >= Version76) {
        const bool exists = oDB->Snapshot()->Exists();
        optAction[1]->setEnabled(exists);
        optAction[2]->setEnabled(exists);
    }
    // No option is chosen at first: the group is not exclusive while they are cleared.
    for (QRadioButton *option : optAction) {
        // Qt does not let the checked button of an exclusive group be unchecked, so the property
        // is off for just this moment.
        option->setAutoExclusive(false);
        option->setChecked(false);
        option->setAutoExclusive(true);
    }
    cmdOK->setEnabled(false);
    optAction[0]->setFocus();
}

bool frmSnapshot::Run(qint32 action, bool &ran)
{
    // ran separates "nothing was attempted" from "the attempt failed". It is set before
    // connecting, so a failed connection also counts as an attempt whose error is worth showing.
    ran = false;
    if (action < ActionCreate || action > ActionDelete || !m_database)
        return false;
    ran = true;
    // The statements run only inside a database session.
    const bool ownSession = !m_database->ConnectedDB();
    // A session that is already open is used and left open; only one opened here is released
    // below.
    if (ownSession && !m_database->DBConnect())
        return false;
    const auto snapshot = m_database->Snapshot();
    const bool ok = action == ActionCreate    ? snapshot->Create()
                    : action == ActionRevert ? snapshot->Restore()
                                              : snapshot->Drop();
    if (ownSession) {
        // The error is copied by value before the session is released and put back after a
        // failure, so that whatever DBRelease leaves in LastError cannot hide why the operation
        // failed.
        const zemobjects::LastError kept = *m_database->LastError();
        m_database->DBRelease();
        if (!ok)
            *m_database->LastError() = kept;
    }
    return ok;
}

void frmSnapshot::cmdOK_Click()
{
    qint32 action = m_action;
    if (action == ActionChoose) {
        // Zero stands for no choice and lies outside the range Run accepts. The second option has
        // i = 1 and gives 2, ActionRevert.
        action = 0;
        for (int i = 0; i < 3; ++i) {
            if (optAction[i]->isChecked())
                action = i + 1;
        }
    }
    zemcommon::clsHourglass &hourglass = zemcommon::Hourglass();
    hourglass.Show();
    bool ran = false;
    const bool ok = Run(action, ran);
    hourglass.Hide();
    if (ok) {
        // Snapshot reads m_result after exec returns, so it is set before the dialog closes.
        m_result = dialogparts::ResultOK;
        accept();
        return;
    }
    // Without an operation there is no error of it to show.
    if (ran) {
        // m_database cannot be null here, because Run sets ran only after checking it. The dialog
        // stays open afterwards, so the user can try again or cancel.
        hourglass.Break();
        zemviews::modZEMError::ShowLastError(m_database->LastError().get(), ErrorTitle);
        hourglass.Continue();
    }
}

void frmSnapshot::cmdCancel_Click()
{
    m_result = dialogparts::ResultCancel;
    reject();
}

} // namespace zemclient
