/*
 * Shows the chosen settings for a last look and runs the save from the Start button. ShowPage
 * writes the summary from WizardData; UserClick records the command, resets the backup object and
 * calls Save, whose outcome decides whether the wizard moves on.
 */
#include "wizards/backup/ctlWPGBackupStart.h"

#include "objects/backup/Backup.h"
#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "platform/controls/RichTextBox.h"
#include "views/core/modZEMError.h"
#include "wizards/backup/BackupPage_p.h"
#include "wizards/backup/WizardData.h"
#include "wizards/backup/modResource.h"

#include <QLabel>
#include <QResizeEvent>

namespace zembackup {

namespace {
const QString StartText = QStringLiteral("Choose 'Start' to start the backup.");
const QString StartCaption = QStringLiteral("Start");
const QString ErrorTitle = QStringLiteral("Error");
constexpr int LabelHeight = 20;
} // namespace

ctlWPGBackupStart::ctlWPGBackupStart(zempagehost::Framework *framework, WizardData *data,
                                     QWidget *parent)
    : WizardPage(framework, parent)
    , m_data(data)
{
    lblText = new QLabel(this);
    lblText->setWordWrap(true);
    rtbStart = BackupPage::NewTextBox(this);
    lblStart = new QLabel(StartText, this);
}

void ctlWPGBackupStart::ShowPage(bool &Cancel)
{
    Cancel = false;
    const QString type = m_data->BackupTypeText;
    SetHeader(modResource::LoadResString(2500),
                          modResource::LoadResStringArg(2501, type));
    // The message takes two arguments, and the backup type fills both.
    lblText->setText(modResource::LoadResStringArgs(2502, type, type));
    BackupPage::ShowSummary(rtbStart, *m_data);
    SetButtons(2, 0, 2, 2, 0, StartCaption);
}

void ctlWPGBackupStart::UserClick(bool &Cancel)
{
    Cancel = false;
    // Stored before the save, so that the error page can offer "Start" again if the save fails.
    m_data->BackupCommand = bacCmdStart;
    const auto database = m_data->Database();
    const auto backup = database->Backup();
    // Clears the way for a new run and so has to come before Save, not after it.
    backup->BackupReset();
    if (backup->Save(m_data->Medium.get(), zemobjects::ZEMBackupForConstants(m_data->BackupFor)))
        return;
    // A save the user stopped goes on to the canceled page.
    if (database->LastError()->Canceled())
        return;
    // Any other failure keeps the user on this page, where the save can be started again after the
    // message.
    Cancel = true;
    zemviews::modZEMError::ShowLastError(database->LastError().get(), ErrorTitle);
}

void ctlWPGBackupStart::resizeEvent(QResizeEvent *event)
{
    WizardPage::resizeEvent(event);
    lblText->setGeometry(0, 0, width(), 2 * LabelHeight);
    const int top = lblText->height() + BackupPage::Gap;
    // The box gets what the two-row text above and the one-row label below leave, at least 0; the
    // label then follows the box's lower edge.
    rtbStart->setGeometry(0, top, width(),
                          qMax(0, height() - top - LabelHeight - BackupPage::DoubleGap));
    lblStart->setGeometry(0, rtbStart->y() + rtbStart->height() + BackupPage::Gap, width(),
                          LabelHeight);
}

} // namespace zembackup
