/*
 * Asks for a new password in two masked boxes and hands back the trimmed text. Every edit in
 * either box runs UpdateOK, which enables OK only while both trimmed texts agree and are not
 * empty. ChangePassword runs the dialog modally and reads m_result afterwards, which only the OK
 * handler sets to ResultOK.
 */
#include "wizards/common/frmChangePassword.h"

#include "common/modSelectText.h"
#include "platform/basic/Basic.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace zemwizcommon {

namespace {
const QString CaptionText = QStringLiteral("Change Password");
const QString PasswordText = QStringLiteral("&Password:");
const QString ConfirmText = QStringLiteral("&Confirm Password:");
const QString OKText = QStringLiteral("&OK");
const QString CancelText = QStringLiteral("&Cancel");
// Counts the characters as typed, so blanks that are trimmed later use up part of the 18.
constexpr int MaxPasswordLength = 18;
constexpr int ResultOK = 1;
constexpr int ResultCancel = 2;
} // namespace

// CustomizeWindowHint switches off the default title bar hints, so the window has only those
// listed here.
frmChangePassword::frmChangePassword(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
{
    setWindowTitle(CaptionText);
    setModal(true);

    m_txtPassword = new QLineEdit(this);
    m_txtConfirmPassword = new QLineEdit(this);
    for (QLineEdit *box : {m_txtPassword, m_txtConfirmPassword}) {
        box->setEchoMode(QLineEdit::Password);
        box->setMaxLength(MaxPasswordLength);
        box->setMinimumWidth(200);
        box->installEventFilter(this);
    }
    auto *lblPassword = new QLabel(PasswordText, this);
    lblPassword->setBuddy(m_txtPassword);
    auto *lblConfirm = new QLabel(ConfirmText, this);
    lblConfirm->setBuddy(m_txtConfirmPassword);
    m_cmdOK = new QPushButton(OKText, this);
    m_cmdOK->setDefault(true);
    // Both boxes start empty and textChanged has not fired yet, so UpdateOK's rule has to be set
    // by hand here.
    m_cmdOK->setEnabled(false);
    m_cmdCancel = new QPushButton(CancelText, this);
    // A focused auto-default button would take over as the default; without it OK keeps the Return
    // key.
    m_cmdCancel->setAutoDefault(false);

    auto *fields = new QFormLayout;
    fields->addRow(lblPassword, m_txtPassword);
    fields->addRow(lblConfirm, m_txtConfirmPassword);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_cmdOK);
    buttons->addWidget(m_cmdCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addSpacing(6);
    layout->addLayout(buttons);

    setTabOrder(m_txtPassword, m_txtConfirmPassword);
    setTabOrder(m_txtConfirmPassword, m_cmdOK);
    setTabOrder(m_cmdOK, m_cmdCancel);

    connect(m_txtPassword, &QLineEdit::textChanged, this, &frmChangePassword::UpdateOK);
    connect(m_txtConfirmPassword, &QLineEdit::textChanged, this, &frmChangePassword::UpdateOK);
    connect(m_cmdOK, &QPushButton::clicked, this, [this] {
        m_result = ResultOK;
        accept();
    });
    connect(m_cmdCancel, &QPushButton::clicked, this, [this] {
        m_result = ResultCancel;
        reject();
    });
}

void frmChangePassword::UpdateOK()
{
    // " secret " and "secret" match after trimming, "Secret" and "secret" do not, and blanks alone
    // count as empty.
    const QString password = platform::basic::Trim(m_txtPassword->text());
    m_cmdOK->setEnabled(!password.isEmpty()
                        && password == platform::basic::Trim(m_txtConfirmPassword->text()));
}

bool frmChangePassword::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        // The filter is installed only on the two boxes, so the cast finds a QLineEdit. With the
        // box as context, the pending call is dropped if the box is destroyed first.
        auto *box = qobject_cast<QLineEdit *>(watched);
        // After the focus event, or the click that brought it would move the caret again.
        QTimer::singleShot(0, box, [box] { zemcommon::modSelectText::SelectAllText(box); });
    }
    return QDialog::eventFilter(watched, event);
}

bool frmChangePassword::ChangePassword(QString &sNewPassword)
{
    // Preset because Escape and the window's close button reject the dialog without running the
    // Cancel button's handler, and to drop the result of an earlier call.
    m_result = ResultCancel;
    m_txtPassword->setFocus();
    exec();
    if (m_result == ResultOK) {
        sNewPassword = platform::basic::Trim(m_txtPassword->text());
        return true;
    }
    sNewPassword.clear();
    return false;
}

} // namespace zemwizcommon
