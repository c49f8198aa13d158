/*
 * Prompts for a folder name and returns it trimmed. NewName lets Prepare load the proposed name
 * and then runs the dialog modally, while UpdateOKState follows each text change and holds OK back
 * as long as the trimmed text is empty. An event filter selects the box's contents on focus, so
 * typing replaces the proposal.
 */
#include "client/app/frmFolderName.h"

#include "client/app/DialogParts_p.h"
#include "common/clsHourglass.h"
#include "platform/basic/Basic.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace zemclient {

namespace {
const QString Caption = QStringLiteral("Name of Folder");
const QString InfoText = QStringLiteral("Enter a folder name.");
const QString NameText = QStringLiteral("&Name:");
const QString OKText = QStringLiteral("&OK");
const QString CancelText = QStringLiteral("&Cancel");
constexpr int BoxWidth = 260;
} // namespace

frmFolderName::frmFolderName(QWidget *parent)
    : QDialog(parent, dialogparts::FixedDialogFlags)
{
    setWindowTitle(Caption);
    auto *info = new QLabel(InfoText, this);
    auto *nameLabel = new QLabel(NameText, this);
    txtName = new QLineEdit(this);
    txtName->setMinimumWidth(BoxWidth);
    nameLabel->setBuddy(txtName);
    cmdOK = new QPushButton(OKText, this);
    cmdCancel = new QPushButton(CancelText, this);
    auto *row = new QHBoxLayout;
    row->addWidget(nameLabel);
    row->addWidget(txtName, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(info);
    layout->addLayout(row);
    layout->addSpacing(8);
    layout->addLayout(dialogparts::ButtonRow(cmdOK, cmdCancel));

    txtName->installEventFilter(this);
    connect(txtName, &QLineEdit::textChanged, this, &frmFolderName::UpdateOKState);
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        m_result = dialogparts::ResultOK;
        accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        m_result = dialogparts::ResultCancel;
        reject();
    });
    UpdateOKState();
}

bool frmFolderName::NewName(QString &sText, QWidget *owner)
{
    zemcommon::clsHourglass &hourglass = zemcommon::Hourglass();
    hourglass.Show();
    frmFolderName dialog(owner);
    dialog.Prepare(sText);
    hourglass.Hide();
    hourglass.Break();
    dialog.exec();
    hourglass.Continue();
    if (dialog.ResultCode() != dialogparts::ResultOK)
        return false;
    // Uses the same Trim as the test that enables OK, so the result is not empty: "  A " comes
    // back as "A". On the false path above, sText keeps the caller's value.
    sText = platform::basic::Trim(dialog.txtName->text());
    return true;
}

void frmFolderName::Prepare(const QString &sText)
{
    // Esc reaches neither button handler, so this value remains and ResultCode can tell it from
    // Cancel.
    m_result = dialogparts::ResultNone;
    txtName->setText(sText);
    // textChanged is not emitted when the new text equals the old, as with an empty proposal in a
    // new dialog, so the state is set here as well.
    UpdateOKState();
    txtName->setFocus();
}

void frmFolderName::UpdateOKState()
{
    cmdOK->setEnabled(!platform::basic::Trim(txtName->text()).isEmpty());
}

bool frmFolderName::eventFilter(QObject *watched, QEvent *event)
{
    // The zero timer delays the selection until the current input is handled: a mouse click gives
    // focus first and then places the cursor, which would undo a selection made at once.
    if (watched == txtName && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, txtName, &QLineEdit::selectAll);
    return QDialog::eventFilter(watched, event);
}

} // namespace zemclient
