/*
 * Fills the two pages shown when a save did not complete: one for an error, one for a cancel. A
 * shared base class builds the picture, the bold label, the text box and the closing text; each
 * page reaches them through the base's accessors and writes its own texts in ShowPage. What they
 * show comes from the shared WizardData, so a page must not be shown before that is filled.
 */
#include "wizards/backup/ctlWPGBackupNotice.h"

#include "assets/Resource.h"
#include "assets/ResourceConstants.h"
#include "objects/backup/Backup.h"
#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "platform/controls/RichTextBox.h"
#include "wizards/backup/BackupPage_p.h"
#include "wizards/backup/WizardData.h"
#include "wizards/backup/ctlWPGBackupReplace.h"
#include "wizards/backup/modResource.h"

#include <QLabel>
#include <QResizeEvent>

namespace zembackup {

namespace {
const QString StartCaption = QStringLiteral("Start");
const QString ContinueCaption = QStringLiteral("Continue");
constexpr int PictureSize = 32;
constexpr int LabelHeight = 20;
} // namespace

ctlWPGBackupNotice::ctlWPGBackupNotice(zempagehost::Framework *framework, WizardData *data,
                                       zemassets::Resource *resource, int image, QWidget *parent)
    : WizardPage(framework, parent)
    , m_data(data)
{
    m_picture = new QLabel(this);
    // Without a resource the label stays empty but keeps its place in the layout. The device pixel
    // ratio lets the picture suit a scaled screen.
    if (resource)
        m_picture->setPixmap(resource->MessageDialogImage(image, PictureSize, devicePixelRatioF()));
    m_notice = BackupPage::NewBoldLabel(this);
    m_notice->setWordWrap(true);
    m_notice->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_box = BackupPage::NewTextBox(this);
    lblText = new QLabel(this);
    lblText->setWordWrap(true);
}

void ctlWPGBackupNotice::resizeEvent(QResizeEvent *event)
{
    WizardPage::resizeEvent(event);
    m_picture->setGeometry(0, 0, PictureSize, PictureSize);
    const int left = PictureSize + BackupPage::Gap;
    m_notice->setGeometry(left, 0, qMax(0, width() - left), PictureSize + 8);
    const int textHeight = 2 * LabelHeight;
    // The closing text is placed before the box, because the box gets the height left between the
    // notice and this text. On a very low page qMax keeps that height at 0 instead of negative.
    lblText->setGeometry(0, qMax(0, height() - textHeight - BackupPage::Gap), width(), textHeight);
    const int top = m_notice->y() + m_notice->height() + BackupPage::Gap;
    m_box->setGeometry(0, top, width(), qMax(0, lblText->y() - BackupPage::Gap - top));
}

// The base constructor has run before Notice() and Box() are called here, so lblError and rtbError
// are second names for the base's widgets, not new ones.
ctlWPGBackupError::ctlWPGBackupError(zempagehost::Framework *framework, WizardData *data,
                                     zemassets::Resource *resource, QWidget *parent)
    : ctlWPGBackupNotice(framework, data, resource, zemassets::zemResMsgImgError, parent)
    , lblError(Notice())
    , rtbError(Box())
{}

void ctlWPGBackupError::ShowPage(bool &Cancel)
{
    Cancel = false;
    SetHeader(modResource::LoadResString(2900),
                          modResource::LoadResStringArg(2901, m_data->BackupTypeText));
    const auto error = m_data->Database()->LastError();
    // An SQL error goes first; only with SQLNumber 0 are Number and Text shown. The text is
    // inserted by the last arg call, so a "%1" inside it is not replaced.
    if (error->SQLNumber() != 0)
        lblError->setText(QStringLiteral("%1 %2").arg(error->SQLNumber()).arg(error->SQLText()));
    else
        lblError->setText(QStringLiteral("%1 %2").arg(error->Number()).arg(error->Text()));
    BackupPage::ShowSummary(rtbError, *m_data);
    lblText->setText(modResource::LoadResString(2902));
    // The caption follows the command that the start or replace page stored before its save; for
    // any other command it stays empty.
    QString caption;
    if (m_data->BackupCommand == bacCmdStart)
        caption = StartCaption;
    else if (m_data->BackupCommand == bacCmdReplace || m_data->BackupCommand == bacCmdIgnore)
        caption = ContinueCaption;
    SetButtons(2, 0, 1, 2, 0, caption);
}

void ctlWPGBackupError::CancelClick(bool &Cancel)
{
    // Yes cancels the interrupted save and leaves Cancel false; any other answer sets Cancel.
    Cancel = !ctlWPGBackupReplace::ConfirmCancel(*m_data);
}

ctlWPGBackupCanceled::ctlWPGBackupCanceled(zempagehost::Framework *framework, WizardData *data,
                                           zemassets::Resource *resource, QWidget *parent)
    : ctlWPGBackupNotice(framework, data, resource, zemassets::zemResMsgImgWarning, parent)
    , lblCanceled(Notice())
    , rtbCanceled(Box())
{}

void ctlWPGBackupCanceled::ShowPage(bool &Cancel)
{
    Cancel = false;
    const QString type = m_data->BackupTypeText;
    SetHeader(modResource::LoadResString(3000),
                          modResource::LoadResStringArg(3001, type));
    lblCanceled->setText(modResource::LoadResStringArg(3002, type));
    BackupPage::ShowSummary(rtbCanceled, *m_data);
    lblText->setText(modResource::LoadResString(1101));
    // Reset only after the summary has been written.
    m_data->Database()->Backup()->BackupReset();
    SetButtons(2, 1, 0, 0, 2);
}

} // namespace zembackup
