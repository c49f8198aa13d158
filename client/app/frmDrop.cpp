/*
 * Confirms the deletion of a database instance in two steps and hands the answer back to the
 * caller. Drop builds the dialog on the stack, lets Prepare fill it from the Database object, runs
 * it modally and reads the outcome from ResultCode and the check box. cmdDrop_Click puts a second
 * question before it accepts. That question reuses the names Prepare stored, so Prepare must run
 * before the dialog is shown.
 */
#include "client/app/frmDrop.h"

#include "assets/Resource.h"
#include "client/app/DialogParts_p.h"
#include "common/clsHourglass.h"
#include "objects/session/Database.h"
#include "objects/session/Version.h"
#include "platform/win/MsgBox.h"
#include "views/core/modGlobal.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace zemclient {

namespace {

const QString Caption = QStringLiteral("Confirm Database Instance Delete");
const QString WithFilesText = QStringLiteral("Delete database files.");
const QString DropText = QStringLiteral("&Delete");
const QString CancelText = QStringLiteral("&Cancel");
const QString QuestionStart = QStringLiteral("Are you sure you want to delete database instance '");
const QString ConfirmStart
    = QStringLiteral("Choose 'Yes' if you are sure you want to delete the database instance '");
const QString OnServerText = QStringLiteral(" on server '");
const QString FilesLine
    = QStringLiteral("\r\n and delete all database files (volumes, configuration, protocols)");
// Lowest version number for which Prepare ticks and enables the file option: 0x07020000 itself
// passes the >= test, 0x07010000 does not.
constexpr qint32 Version72 = 0x07020000;
constexpr int IconSize = 32;
constexpr int TextWidth = 340;

} // namespace

frmDrop::frmDrop(QWidget *parent)
    : QDialog(parent, dialogparts::FixedDialogFlags)
{
    setWindowTitle(Caption);
    imgDatabase = new QLabel(this);
    imgDatabase->setFixedSize(IconSize, IconSize);
    lblDrop = new QLabel(this);
    lblDrop->setWordWrap(true);
    // Plain text keeps Qt from reading a name that contains tags as rich text.
    lblDrop->setTextFormat(Qt::PlainText);
    lblDrop->setFixedWidth(TextWidth);
    chkWithFiles = new QCheckBox(WithFilesText, this);
    cmdDrop = new QPushButton(DropText, this);
    cmdCancel = new QPushButton(CancelText, this);

    auto *text = new QVBoxLayout;
    text->addWidget(lblDrop);
    text->addSpacing(8);
    text->addWidget(chkWithFiles);
    auto *top = new QHBoxLayout;
    top->addWidget(imgDatabase, 0, Qt::AlignTop);
    top->addSpacing(8);
    top->addLayout(text);
    auto *layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(top);
    layout->addSpacing(8);
    layout->addLayout(dialogparts::ButtonRow(cmdDrop, cmdCancel));

    connect(cmdDrop, &QPushButton::clicked, this, &frmDrop::cmdDrop_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmDrop::cmdCancel_Click);
}

// bWithFiles is written on confirmation alone; on false the caller's value stays as it was. Break
// and Continue bracket the modal loop, so no return may slip in between them.
bool frmDrop::Drop(zemobjects::Database *oDB, bool &bWithFiles, QWidget *owner)
{
    zemcommon::clsHourglass &hourglass = zemcommon::Hourglass();
    hourglass.Show();
    frmDrop dialog(owner);
    dialog.Prepare(oDB);
    hourglass.Hide();
    hourglass.Break();
    dialog.exec();
    hourglass.Continue();
    if (dialog.ResultCode() != dialogparts::ResultOK)
        return false;
    bWithFiles = dialog.chkWithFiles->isChecked();
    return true;
}

void frmDrop::Prepare(zemobjects::Database *oDB)
{
    // Set before the null test and before any click, so that closing the window with Esc counts as
    // not confirmed.
    m_result = dialogparts::ResultCancel;
    if (!oDB)
        return;
    m_databaseName = oDB->DatabaseName();
    m_serverName = oDB->Servername();
    if (zemassets::Resource *resource = zemviews::modGlobal::Resource())
        imgDatabase->setPixmap(resource->InstanceIcon(0, oDB->InstanceType(), 0, false, false));
    // From Version72 on, the files go too unless the user clears the tick. Below it the box is
    // cleared and locked, which makes bWithFiles false.
    const bool withFiles = oDB->Version()->Number() >= Version72;
    chkWithFiles->setChecked(withFiles);
    chkWithFiles->setEnabled(withFiles);
    lblDrop->setText(QuestionStart + m_databaseName + u'\'' + OnServer() + u'?');
    cmdDrop->setFocus();
}

// Supplies the tail of both questions: server "host1" gives "'DB1' on server 'host1'?", an empty
// server name leaves "'DB1'?".
QString frmDrop::OnServer() const
{
    return m_serverName.isEmpty() ? QString() : OnServerText + m_serverName + u'\'';
}

void frmDrop::cmdDrop_Click()
{
    const QString prompt = ConfirmStart + m_databaseName + u'\'' + OnServer()
                           + (chkWithFiles->isChecked() ? FilesLine : QString()) + u'?';
    // vbDefaultButton2 preselects No, so a stray Enter does not confirm. Any answer but Yes leaves
    // this dialog open, where the user can still change the check box or cancel.
    const int answer = platform::win::MsgBox(
        prompt, platform::win::vbYesNo | platform::win::vbQuestion | platform::win::vbDefaultButton2,
        Caption);
    if (answer != platform::win::vbYes)
        return;
    m_result = dialogparts::ResultOK;
    accept();
}

void frmDrop::cmdCancel_Click()
{
    m_result = dialogparts::ResultCancel;
    reject();
}

} // namespace zemclient
