/*
 * Lets the user continue a save that stopped because its medium needs a replacement. ShowPage
 * shows the progress so far and offers the location to replace; UserClick then either sends the
 * new location or tells the save to ignore the medium, and CancelClick gives the save up after a
 * question. The chosen command is stored in WizardData before the save goes on, because the error
 * page takes its button caption from it. The cancel question is static so that the error page can
 * use it too.
 */
#include "wizards/backup/ctlWPGBackupReplace.h"

#include "controls/status/ProgressBar.h"
#include "objects/backup/Backup.h"
#include "objects/backup/BackupResult.h"
#include "objects/backup/Medium.h"
#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "platform/win/MsgBox.h"
#include "views/core/modZEMError.h"
#include "wizards/backup/BackupPage_p.h"
#include "wizards/backup/WizardData.h"
#include "wizards/backup/modResource.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QResizeEvent>
#include <QTimer>

namespace zembackup {

namespace {
const QString LocationText = QStringLiteral("New Device/File:");
const QString IgnoreText = QStringLiteral("Ignore");
const QString ContinueText = QStringLiteral("Choose 'Continue' to resume backup.");
const QString ContinueCaption = QStringLiteral("Continue");
const QString ConfirmTitle = QStringLiteral("Confirm Backup Cancel");
const QString ErrorTitle = QStringLiteral("Error");
constexpr int BarHeight = 20;
constexpr int RowHeight = 22;
constexpr int OptionWidth = 130;
} // namespace

ctlWPGBackupReplace::ctlWPGBackupReplace(zempagehost::Framework *framework, WizardData *data,
                                         QWidget *parent)
    : WizardPage(framework, parent)
    , m_data(data)
{
    pgbState = new zemstatus::ProgressBar(this);
    lblState = BackupPage::NewBoldLabel(this);
    lblText = new QLabel(this);
    lblText->setWordWrap(true);
    // The two radio buttons share a parent, so Qt keeps them exclusive and UserClick needs to test
    // only optReplace. It starts checked and hidden: where ignoring is not allowed, the page
    // always means replace.
    optReplace = new QRadioButton(this);
    optReplace->setChecked(true);
    optReplace->hide();
    lblLocation = new QLabel(LocationText, this);
    txtLocation = new QLineEdit(this);
    lblLocation->setBuddy(txtLocation);
    optIgnore = new QRadioButton(this);
    optIgnore->hide();
    lblIgnore = new QLabel(IgnoreText, this);
    lblIgnore->hide();
    lblContinue = new QLabel(ContinueText, this);
    setTabOrder(optReplace, txtLocation);
    setTabOrder(txtLocation, optIgnore);
    // Lets eventFilter see when the field gets the focus.
    txtLocation->installEventFilter(this);

    connect(txtLocation, &QLineEdit::textChanged, this, [this] { SetFrameworkButtons(); });
}

void ctlWPGBackupReplace::ShowPage(bool &Cancel)
{
    Cancel = false;
    const QString type = m_data->BackupTypeText;
    SetHeader(modResource::LoadResString(2800),
                          modResource::LoadResStringArg(2801, type));
    const auto database = m_data->Database();
    const auto result = database->Backup()->BackupResult();
    BackupPage::ShowTransferred(pgbState, lblState, *m_data, result->Percent(),
                                result->TransferredPages());
    const auto medium = m_data->Medium;
    // The device type of the first entry picks the wording: 2802 for tape, 2803 for everything
    // else, also when there is no medium.
    const bool tape = medium && medium->DeviceType(0) == zemobjects::zemDTTape;
    lblText->setText(modResource::LoadResStringArg(tape ? 2802 : 2803, type));
    // Undoes an Ignore chosen on an earlier showing, which would otherwise stay in force while the
    // buttons are hidden.
    optReplace->setChecked(true);
    const bool canIgnore = medium && medium->CanIgnore();
    optReplace->setVisible(canIgnore);
    optIgnore->setVisible(canIgnore);
    lblIgnore->setVisible(canIgnore);
    txtLocation->setText(medium ? medium->ToReplace() : QString());
    SetFocusTarget(txtLocation);
    // Needed although setText can trigger it: QLineEdit emits textChanged only if the text
    // differs, so showing the same location again would leave the buttons unset.
    SetFrameworkButtons();
}

void ctlWPGBackupReplace::SetFrameworkButtons()
{
    // Blanks alone do not count as a location. The third value is 2 with a location and 1 without,
    // and is worked out again on each edit.
    const bool location = !txtLocation->text().trimmed().isEmpty();
    SetButtons(0, 0, location ? 2 : 1, 2, 0, ContinueCaption);
}

void ctlWPGBackupReplace::UserClick(bool &Cancel)
{
    Cancel = false;
    const auto database = m_data->Database();
    const auto backup = database->Backup();
    const auto medium = m_data->Medium;
    if (!medium)
        return;
    if (!optReplace->isChecked()) {
        m_data->BackupCommand = bacCmdIgnore;
        backup->SaveIgnore(medium.get());
        return;
    }
    m_data->BackupCommand = bacCmdReplace;
    QString name = medium->Name();
    // A parallel medium has several locations, so the full name is built from the index of the one
    // to replace. If that location is not found, the negative index becomes 0, the first entry.
    if (medium->IsParallel()) {
        const qint32 index = medium->ParallelIndexByLocation(medium->ToReplace());
        name = medium->FullName(index < 0 ? 0 : index);
    }
    medium->Replace(name, txtLocation->text().trimmed(), medium->DeviceType(0),
                    medium->FileNumber(), QString(), zemobjects::zemEBIDUnknown);
    // A save that succeeds or that the user canceled leaves Cancel false, so the wizard moves on.
    // Any other failure keeps the user here with the location still in the field.
    if (backup->SaveReplace(medium.get()) || database->LastError()->Canceled())
        return;
    Cancel = true;
    zemviews::modZEMError::ShowLastError(database->LastError().get(), ErrorTitle);
}

bool ctlWPGBackupReplace::ConfirmCancel(WizardData &data)
{
    using namespace platform::win;
    // Only Yes reaches SaveCancel; with any other answer the interrupted save is left as it is.
    if (MsgBox(modResource::LoadResString(1100), vbQuestion | vbYesNo, ConfirmTitle) != vbYes)
        return false;
    data.Database()->Backup()->SaveCancel();
    return true;
}

void ctlWPGBackupReplace::CancelClick(bool &Cancel)
{
    Cancel = !ConfirmCancel(*m_data);
}

bool ctlWPGBackupReplace::eventFilter(QObject *watched, QEvent *event)
{
    // The selection waits for the next pass of the event loop, because a mouse click that gives
    // the focus goes on to place the cursor and would clear it. With txtLocation as context the
    // timer is dropped if the field is destroyed.
    if (watched == txtLocation && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, txtLocation, [this] { txtLocation->selectAll(); });
    return WizardPage::eventFilter(watched, event);
}

void ctlWPGBackupReplace::resizeEvent(QResizeEvent *event)
{
    WizardPage::resizeEvent(event);
    const int width = this->width();
    pgbState->setGeometry(0, 0, width, BarHeight);
    lblState->setGeometry(0, BarHeight + 4, width, RowHeight);
    lblText->setGeometry(0, lblState->y() + RowHeight + BackupPage::Gap, width, 2 * RowHeight);
    int top = lblText->y() + lblText->height() + BackupPage::Gap;
    optReplace->setGeometry(0, top, 20, RowHeight);
    lblLocation->setGeometry(20, top, OptionWidth - 20, RowHeight);
    txtLocation->setGeometry(OptionWidth, top, qMax(0, width - OptionWidth), RowHeight);
    // The ignore row lies 26 pixels below the location row: 22 for the row and 4 between them.
    top += RowHeight + 4;
    optIgnore->setGeometry(0, top, 20, RowHeight);
    lblIgnore->setGeometry(20, top, OptionWidth - 20, RowHeight);
    lblContinue->setGeometry(0, height() - RowHeight - BackupPage::Gap, width, RowHeight);
}

} // namespace zembackup
