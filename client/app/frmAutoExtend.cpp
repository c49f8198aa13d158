/*
 * Runs a modal dialog whose single action button switches automatic extension on or off.
 * AutoExtend creates the dialog, has Prepare fit texts, fields and button to the instance's
 * current setting, and then waits in exec. The OK handler reads the setting again, calls the
 * matching method of Volumes and closes only on success. The outcome travels back in m_result,
 * separate from QDialog's own result code.
 */
#include "client/app/frmAutoExtend.h"

#include "client/app/DialogParts_p.h"
#include "client/app/DialogRules.h"
#include "common/clsHourglass.h"
#include "objects/configuration/Volumes.h"
#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "objects/session/State.h"
#include "objects/session/StateValues.h"
#include "platform/controls/SepLine.h"
#include "views/core/modZEMError.h"

#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace zemclient {

namespace {

const QString Caption = QStringLiteral("Data Area Extension");
const QString PercentageText = QStringLiteral("Percentage:");
const QString DesignPercentage = QStringLiteral("90");
const QString OKText = QStringLiteral("OK");
const QString OnText = QStringLiteral("&On");
const QString OffText = QStringLiteral("&Off");
const QString CancelText = QStringLiteral("&Cancel");
const QString ErrorTitle = QStringLiteral("Error");
const QString OnInfo = QStringLiteral(
    "Automatic data area extension is currently activated. To deactivate automatic data area "
    "extension, choose 'Off'.");
const QString OffInfo
    = QStringLiteral("Automatic data area extension is currently deactivated.<br><br>")
      + QStringLiteral("Specify a percentage value for the filling level of the data area. ")
      + QStringLiteral("When the filling level of the data area exceeds this percentage value, "
                       "the system automatically adds a new data volume.");
const QString OffInfo1 = QStringLiteral("To activate automatic data area extension, choose 'On'.");
constexpr int LabelWidth = 400;

} // namespace

frmAutoExtend::frmAutoExtend(QWidget *parent)
    : QDialog(parent, dialogparts::FixedDialogFlags)
{
    setWindowTitle(Caption);
    lblInfo0 = dialogparts::NewMarkupLabel(this, LabelWidth);
    lblPercentage = new QLabel(PercentageText, this);
    txtPercentage = new QLineEdit(DesignPercentage, this);
    txtPercentage->setAlignment(Qt::AlignRight);
    txtPercentage->setMaxLength(5);
    txtPercentage->setFixedWidth(txtPercentage->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 16);
    lblPercentage->setBuddy(txtPercentage);
    updPercentageUp = new QToolButton(this);
    updPercentageUp->setArrowType(Qt::UpArrow);
    updPercentageDown = new QToolButton(this);
    updPercentageDown->setArrowType(Qt::DownArrow);
    for (QToolButton *button : {updPercentageUp, updPercentageDown}) {
        // The arrows take no focus, so the cursor stays in the field while they are clicked;
        // auto-repeat turns holding one down into a series of steps.
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoRepeat(true);
        // Each arrow gets half the field's height, so the pair stacked without spacing lines up
        // with the field.
        button->setFixedSize(18, txtPercentage->sizeHint().height() / 2);
    }
    lblInfo1 = dialogparts::NewMarkupLabel(this, LabelWidth);
    m_sepLine = new platform::controls::SepLine(this);
    cmdOK = new QPushButton(OKText, this);
    cmdCancel = new QPushButton(CancelText, this);

    auto *updown = new QVBoxLayout;
    updown->setSpacing(0);
    updown->addWidget(updPercentageUp);
    updown->addWidget(updPercentageDown);
    auto *percentage = new QHBoxLayout;
    percentage->setSpacing(2);
    percentage->addWidget(txtPercentage);
    percentage->addLayout(updown);
    percentage->addStretch();
    auto *layout = new QVBoxLayout(this);
    // Keeps the dialog at its layout's size hint, so it shrinks when ShowPercentage hides the
    // fields and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(lblInfo0);
    layout->addSpacing(6);
    layout->addWidget(lblPercentage);
    layout->addLayout(percentage);
    layout->addSpacing(4);
    layout->addWidget(lblInfo1);
    layout->addSpacing(6);
    layout->addWidget(m_sepLine);
    layout->addLayout(dialogparts::ButtonRow(cmdOK, cmdCancel));

    connect(cmdOK, &QPushButton::clicked, this, &frmAutoExtend::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmAutoExtend::cmdCancel_Click);
    connect(updPercentageUp, &QToolButton::clicked, this, [this] { updPercentage_Change(1); });
    connect(updPercentageDown, &QToolButton::clicked, this, [this] { updPercentage_Change(-1); });
}

bool frmAutoExtend::AutoExtend(zemobjects::Database *oDB, QWidget *owner)
{
    frmAutoExtend dialog(owner);
    dialog.Prepare(oDB);
    zemcommon::clsHourglass &hourglass = zemcommon::Hourglass();
    // Break and Continue enclose exec, so an hourglass the caller has showing does not cover the
    // time the dialog waits for input.
    hourglass.Break();
    dialog.exec();
    hourglass.Continue();
    // Escape or the window's close button does not pass through cmdCancel_Click and leaves
    // ResultNone, which counts as false here just like Cancel.
    return dialog.ResultCode() == dialogparts::ResultOK;
}

void frmAutoExtend::Prepare(zemobjects::Database *oDB)
{
    // Only the pointer is kept, so the Database must outlive the dialog's use of it.
    m_database = oDB;
    m_result = dialogparts::ResultNone;
    // Without a Database the setting counts as unknown: the dialog shows the percentage and a
    // plain OK button, and a click on that button does nothing.
    const qint32 setting = oDB ? oDB->State()->AutoExtend() : zemobjects::zemBooleanUnknown;
    if (setting == zemobjects::zemBooleanTrue) {
        dialogparts::SetMarkup(lblInfo0, OnInfo);
        dialogparts::SetMarkup(lblInfo1, QString());
        ShowPercentage(false);
        cmdOK->setText(OffText);
    } else if (setting == zemobjects::zemBooleanFalse) {
        dialogparts::SetMarkup(lblInfo0, OffInfo);
        dialogparts::SetMarkup(lblInfo1, OffInfo1);
        ShowPercentage(true);
        cmdOK->setText(OnText);
    } else {
        dialogparts::SetMarkup(lblInfo0, QString());
        dialogparts::SetMarkup(lblInfo1, QString());
        ShowPercentage(true);
        cmdOK->setText(OKText);
    }
    // The dialog is usually not on screen yet, when isVisible would be false for every child.
    // isVisibleTo tells whether the field will show once the dialog does.
    if (txtPercentage->isVisibleTo(this)) {
        txtPercentage->setFocus();
        txtPercentage->selectAll();
    } else {
        cmdOK->setFocus();
    }
}

void frmAutoExtend::ShowPercentage(bool visible)
{
    // The second info text goes with the percentage fields, since it is empty when extension is on
    // and would only leave a gap.
    for (QWidget *widget : std::initializer_list<QWidget *>{
             lblPercentage, txtPercentage, updPercentageUp, updPercentageDown, lblInfo1})
        widget->setVisible(visible);
}

void frmAutoExtend::updPercentage_Change(int step)
{
    // Steps start from the text as DialogRules reads it, so typed input counts too. The result is
    // held within 1 to 100: a step up from 100 stays at 100, and a step down from 1 stays at 1.
    const qint32 current = DialogRules::AutoExtendPercentage(txtPercentage->text());
    txtPercentage->setText(QString::number(std::clamp(current + step, 1, 100)));
}

void frmAutoExtend::cmdOK_Click()
{
    if (!m_database)
        return;
    zemcommon::clsHourglass &hourglass = zemcommon::Hourglass();
    hourglass.Show();
    // Disabled during the call so that no second click or edit can reach the dialog before the
    // result is known.
    setEnabled(false);
    // Only a setting of true switches off. An unknown setting is treated like false and switches
    // extension on with the percentage in the field.
    const bool switchOff = m_database->State()->AutoExtend() == zemobjects::zemBooleanTrue;
    const bool ok = switchOff ? m_database->Volumes()->SetAutoExtendOff()
                              : m_database->Volumes()->SetAutoExtendOn(
                                    DialogRules::AutoExtendPercentage(txtPercentage->text()));
    if (!ok) {
        // The hourglass is suspended while the message waits for the user, then resumed so that
        // the Hide below still matches the Show above.
        hourglass.Break();
        zemviews::modZEMError::ShowLastError(m_database->LastError().get(), ErrorTitle);
        hourglass.Continue();
    }
    setEnabled(true);
    hourglass.Hide();
    // After a failure m_result is untouched and the dialog stays open with the entered percentage,
    // ready for another try.
    if (ok) {
        m_result = dialogparts::ResultOK;
        accept();
    }
}

void frmAutoExtend::cmdCancel_Click()
{
    // Set before reject, which ends exec, so that ResultCode can tell Cancel from a dialog closed
    // in another way.
    m_result = dialogparts::ResultCancel;
    reject();
}

} // namespace zemclient
