/*
 * Shows whether the automatic log backup is on and lets the User button switch it. The state is
 * read from the database's AutoLog object for both showing and clicking, so no copy is kept on the
 * page. Switching on also needs the medium held in the shared WizardData, while switching off
 * needs nothing from it.
 */
#include "wizards/backup/ctlWPGBackupAutoLog.h"

#include "objects/backup/AutoLog.h"
#include "objects/backup/Medium.h"
#include "objects/session/Database.h"
#include "platform/controls/RichTextBox.h"
#include "views/core/modZEMError.h"
#include "wizards/backup/BackupPage_p.h"
#include "wizards/backup/WizardData.h"
#include "wizards/backup/modResource.h"

#include <QLabel>
#include <QResizeEvent>

namespace zembackup {

namespace {
const QString OnCaption = QStringLiteral("On");
const QString OffCaption = QStringLiteral("Off");
const QString ErrorTitle = QStringLiteral("Error");
constexpr int LabelHeight = 20;
} // namespace

ctlWPGBackupAutoLog::ctlWPGBackupAutoLog(zempagehost::Framework *framework, WizardData *data,
                                         QWidget *parent)
    : WizardPage(framework, parent)
    , m_data(data)
{
    lblText[0] = new QLabel(this);
    lblText[0]->setWordWrap(true);
    rtbStart = BackupPage::NewTextBox(this);
    lblText[1] = new QLabel(modResource::LoadResString(3104), this);
}

bool ctlWPGBackupAutoLog::Off() const
{
    return m_data->Database()->AutoLog()->State() == zemobjects::zemAutoLogOff;
}

void ctlWPGBackupAutoLog::ShowPage(bool &Cancel)
{
    Cancel = false;
    const bool off = Off();
    SetHeader(modResource::LoadResString(3100),
                          modResource::LoadResString(off ? 3101 : 3102));
    lblText[0]->setText(modResource::LoadResString(off ? 3103 : 3105));
    lblText[1]->setText(modResource::LoadResString(off ? 3104 : 3106));
    BackupPage::ShowSummary(rtbStart, *m_data);
    // The caption names the action, not the state: while the log backup is off, the button reads
    // "On".
    SetButtons(2, 0, 2, 2, 0, off ? OnCaption : OffCaption);
}

void ctlWPGBackupAutoLog::UserClick(bool &Cancel)
{
    Cancel = false;
    const auto database = m_data->Database();
    const auto autoLog = database->AutoLog();
    bool done = false;
    // Without a medium, && stops before AutoLogOn, so nothing is switched and done stays false,
    // which leads to the failure path below.
    if (Off())
        done = m_data->Medium && autoLog->AutoLogOn(m_data->Medium->Name());
    else
        done = autoLog->AutoLogOff();
    if (done)
        return;
    // Set before the message box opens, so the click already counts as cancelled while the error
    // is shown.
    Cancel = true;
    zemviews::modZEMError::ShowLastError(database->LastError().get(), ErrorTitle);
}

void ctlWPGBackupAutoLog::resizeEvent(QResizeEvent *event)
{
    WizardPage::resizeEvent(event);
    lblText[0]->setGeometry(0, 0, width(), 2 * LabelHeight);
    const int top = lblText[0]->height() + BackupPage::Gap;
    // The box takes the height left between the two labels. On a very low page qMax holds it at 0
    // instead of a negative height, and the lower label, placed from the box's bottom edge, still
    // follows it.
    rtbStart->setGeometry(0, top, width(),
                          qMax(0, height() - top - LabelHeight - BackupPage::DoubleGap));
    lblText[1]->setGeometry(0, rtbStart->y() + rtbStart->height() + BackupPage::Gap, width(),
                            LabelHeight);
}

} // namespace zembackup
