#include "client/app/frmConnect.h"

#include "client/app/frmDBSelection.h"
#include "common/clsHourglass.h"
#include "common/modDBName.h"
#include "common/modSelectText.h"
#include "objects/session/ZEMServer.h"
#include "platform/basic/Basic.h"
#include "platform/controls/SepLine.h"
#include "platform/win/MsgBox.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <limits>

namespace zemclient {

namespace {

const QString Caption = QStringLiteral("Zemwork Connect");
const QString InstanceHeading = QStringLiteral("Database Instance:");
const QString ServerLabel = QStringLiteral("Database &Server:");
const QString PortLabel = QStringLiteral("P&ort:");
const QString DatabaseLabel = QStringLiteral("Database &Name:");
const QString SelectText = QStringLiteral("...");
const QString OperatorHeading = QStringLiteral("Zemwork Operator:");
const QString UserLabel = QStringLiteral("&User Name:");
const QString PasswordLabel = QStringLiteral("&Password:");
const QString EncryptionText = QStringLiteral("Use &Encrypted Connection");
const QString NoEncryptionText = QStringLiteral("Encryption not available.");
const QString SavePwdText = QStringLiteral("S&tore User Name and Password.");
const QString OKText = QStringLiteral("&OK");
const QString CancelText = QStringLiteral("&Cancel");
const QString PortTooLargeText = QStringLiteral("The port number is too large.");
const QString PortTooLargeTitle = QStringLiteral("Zemwork Connect");
constexpr int PortMaxLength = 10;

QLabel *Heading(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

QString Trimmed(const QLineEdit *box)
{
    return platform::basic::Trim(box->text());
}

} // namespace

frmConnect::frmConnect(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(Caption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);

    txtServer = new QLineEdit(this);
    txtPort = new QLineEdit(this);
    txtPort->setMaxLength(PortMaxLength);
    txtDatabase = new QLineEdit(this);
    cmdDatabase = new QPushButton(SelectText, this);
    cmdDatabase->setAutoDefault(false);
    txtUser = new QLineEdit(this);
    txtPassword = new QLineEdit(this);
    txtPassword->setEchoMode(QLineEdit::Password);
    chkEncryption = new QCheckBox(EncryptionText, this);
    chkSavePwd = new QCheckBox(SavePwdText, this);
    cmdOK = new QPushButton(OKText, this);
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(CancelText, this);
    cmdCancel->setAutoDefault(false);

    auto *lblServer = new QLabel(ServerLabel, this);
    lblServer->setBuddy(txtServer);
    auto *lblPort = new QLabel(PortLabel, this);
    lblPort->setBuddy(txtPort);
    auto *lblDatabase = new QLabel(DatabaseLabel, this);
    lblDatabase->setBuddy(txtDatabase);
    auto *lblUser = new QLabel(UserLabel, this);
    lblUser->setBuddy(txtUser);
    auto *lblPassword = new QLabel(PasswordLabel, this);
    lblPassword->setBuddy(txtPassword);

    const int portWidth = txtPort->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 12;
    txtPort->setFixedWidth(portWidth);
    cmdDatabase->setFixedWidth(cmdDatabase->fontMetrics().horizontalAdvance(SelectText) + 24);

    auto *grid = new QGridLayout;
    grid->setColumnMinimumWidth(0, 12);
    grid->addWidget(Heading(InstanceHeading, this), 0, 0, 1, 5);
    grid->addWidget(lblServer, 1, 1);
    grid->addWidget(txtServer, 1, 2);
    grid->addWidget(lblPort, 1, 3);
    grid->addWidget(txtPort, 1, 4);
    grid->addWidget(lblDatabase, 2, 1);
    auto *databaseRow = new QHBoxLayout;
    databaseRow->addWidget(txtDatabase);
    databaseRow->addWidget(cmdDatabase);
    grid->addLayout(databaseRow, 2, 2, 1, 3);
    grid->addWidget(Heading(OperatorHeading, this), 3, 0, 1, 5);
    grid->addWidget(lblUser, 4, 1);
    grid->addWidget(txtUser, 4, 2, 1, 3);
    grid->addWidget(lblPassword, 5, 1);
    grid->addWidget(txtPassword, 5, 2, 1, 3);
    grid->addWidget(chkEncryption, 6, 1, 1, 4);
    grid->addWidget(chkSavePwd, 7, 1, 1, 4);
    grid->setColumnStretch(2, 1);
    grid->setRowMinimumHeight(3, txtUser->sizeHint().height());

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(new platform::controls::SepLine(this));
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    txtServer->setMinimumWidth(txtServer->fontMetrics().averageCharWidth() * 28);

    setTabOrder(txtServer, txtPort);
    setTabOrder(txtPort, txtDatabase);
    setTabOrder(txtDatabase, cmdDatabase);
    setTabOrder(cmdDatabase, txtUser);
    setTabOrder(txtUser, txtPassword);
    setTabOrder(txtPassword, chkEncryption);
    setTabOrder(chkEncryption, chkSavePwd);
    setTabOrder(chkSavePwd, cmdOK);
    setTabOrder(cmdOK, cmdCancel);

    for (QLineEdit *box : {txtServer, txtPort, txtDatabase, txtUser, txtPassword})
        box->installEventFilter(this);

    connect(txtServer, &QLineEdit::textChanged, this, &frmConnect::txtServer_Change);
    connect(txtPort, &QLineEdit::textChanged, this, &frmConnect::UpdateOKButton);
    connect(txtDatabase, &QLineEdit::textChanged, this, &frmConnect::UpdateOKButton);
    connect(txtUser, &QLineEdit::textChanged, this, &frmConnect::UpdateOKButton);
    connect(txtPassword, &QLineEdit::textChanged, this, &frmConnect::UpdateOKButton);
    connect(cmdDatabase, &QPushButton::clicked, this, &frmConnect::cmdDatabase_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmConnect::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmConnect::cmdCancel_Click);
}

bool frmConnect::Options(QString &sServer, qint32 &lPort, QString &sDatabase, QString &sUser,
                         QString &sPassword, bool &bEncryption, bool &bSavePwd, bool bLockServer,
                         bool bLockDatabase, bool bLockUser, bool bLockPassword,
                         bool bLockSavePwd, QWidget *owner)
{
    zemcommon::Hourglass().Show();
    bool available = false;
    {
        zemobjects::ZEMServer probe;
        if (!probe.EncryptionAvailable(available))
            available = true; // a failing question counts as available
    }
    frmConnect dialog(owner);
    dialog.Prepare(sServer, lPort, sDatabase, sUser, sPassword, bEncryption, bSavePwd,
                   bLockServer, bLockDatabase, bLockUser, bLockPassword, bLockSavePwd, available);
    zemcommon::Hourglass().Hide();
    zemcommon::Hourglass().Break();
    dialog.exec();
    zemcommon::Hourglass().Continue();
    if (dialog.ResultCode() != 1)
        return false;
    return dialog.Collect(sServer, lPort, sDatabase, sUser, sPassword, bEncryption, bSavePwd);
}

void frmConnect::Prepare(const QString &sServer, qint32 lPort, const QString &sDatabase,
                         const QString &sUser, const QString &sPassword, bool bEncryption,
                         bool bSavePwd, bool bLockServer, bool bLockDatabase, bool bLockUser,
                         bool bLockPassword, bool bLockSavePwd, bool encryptionAvailable)
{
    m_encryptionAvailable = encryptionAvailable;
    txtServer->setText(sServer);
    txtPort->setText(lPort > 0 ? QString::number(lPort) : QString());
    txtDatabase->setText(sDatabase);
    txtUser->setText(sUser);
    txtPassword->setText(sPassword);
    chkEncryption->setChecked(bEncryption && encryptionAvailable);
    chkSavePwd->setChecked(bSavePwd);

    LockTextBox(txtServer, bLockServer);
    LockTextBox(txtPort, bLockServer);
    LockTextBox(txtDatabase, bLockDatabase);
    cmdDatabase->setVisible(!bLockDatabase);
    LockTextBox(txtUser, bLockUser);
    LockTextBox(txtPassword, bLockPassword);

    if (encryptionAvailable) {
        chkEncryption->setEnabled(!sServer.isEmpty());
    } else {
        chkEncryption->setText(NoEncryptionText);
        chkEncryption->setEnabled(false);
        chkEncryption->setVisible(false);
    }
    chkSavePwd->setEnabled(!bLockSavePwd);
    UpdateOKButton();

    m_firstFocus = nullptr;
    if (!sDatabase.isEmpty())
        m_firstFocus = sUser.isEmpty() ? txtUser : txtPassword;
    else if (sServer.isEmpty())
        m_firstFocus = txtServer;
}

bool frmConnect::Collect(QString &sServer, qint32 &lPort, QString &sDatabase, QString &sUser,
                         QString &sPassword, bool &bEncryption, bool &bSavePwd) const
{
    const double port = platform::basic::Val(txtPort->text());
    if (port > std::numeric_limits<qint32>::max())
        return false;
    sServer = Trimmed(txtServer);
    lPort = platform::basic::CLng(port);
    sDatabase = Trimmed(txtDatabase).toUpper();
    sUser = Trimmed(txtUser);
    sPassword = Trimmed(txtPassword);
    bEncryption = chkEncryption->isChecked();
    bSavePwd = chkSavePwd->isChecked();
    return true;
}

void frmConnect::UpdateOKButton()
{
    cmdOK->setEnabled(!Trimmed(txtPassword).isEmpty() && !Trimmed(txtUser).isEmpty()
                      && !Trimmed(txtDatabase).isEmpty());
}

void frmConnect::LockTextBox(QLineEdit *textBox, bool bLock)
{
    textBox->setReadOnly(bLock);
    QPalette palette = textBox->palette();
    palette.setColor(QPalette::Base, bLock ? palette.color(QPalette::Button)
                                           : QPalette().color(QPalette::Base));
    textBox->setPalette(palette);
}

void frmConnect::txtServer_Change()
{
    UpdateOKButton();
    if (m_encryptionAvailable)
        chkEncryption->setEnabled(!Trimmed(txtServer).isEmpty());
}

void frmConnect::txtServer_LostFocus()
{
    QString host;
    QString portText;
    zemcommon::modDBName::SplitServerNameText(Trimmed(txtServer), host, portText);
    txtServer->setText(host);
    if (!portText.isEmpty())
        txtPort->setText(portText);
}

void frmConnect::cmdDatabase_Click()
{
    QString name;
    frmDBSelection selection(this);
    // The port box belongs to the server: a server on another port is asked on that port.
    const QString server
        = zemcommon::modDBName::MakeServerName(Trimmed(txtServer), Trimmed(txtPort));
    if (selection.GetDatabase(server, name)) {
        txtDatabase->setText(name);
        txtUser->setFocus();
    }
}

void frmConnect::cmdOK_Click()
{
    QString server, database, user, password;
    qint32 port = 0;
    bool encryption = false, savePwd = false;
    if (!Collect(server, port, database, user, password, encryption, savePwd)) {
        platform::win::MsgBox(PortTooLargeText, platform::win::vbExclamation, PortTooLargeTitle);
        txtPort->setFocus();
        return;
    }
    m_resultCode = 1;
    accept();
}

void frmConnect::cmdCancel_Click()
{
    m_resultCode = 2;
    reject();
}

bool frmConnect::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        zemcommon::modSelectText::SelectAllText(qobject_cast<QLineEdit *>(watched));
    } else if (event->type() == QEvent::FocusOut && watched == txtServer) {
        txtServer_LostFocus();
    } else if (event->type() == QEvent::KeyPress && watched == txtPort) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const QString text = key->text();
        const bool character = !text.isEmpty() && text.at(0).isPrint();
        if (character && !(text.size() == 1 && text.at(0) >= u'0' && text.at(0) <= u'9'))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmConnect::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_firstPaint) {
        m_firstPaint = false;
        if (m_firstFocus && m_firstFocus->isVisible())
            m_firstFocus->setFocus();
        else if (m_firstFocus == nullptr)
            txtServer->setFocus();
    }
}

} // namespace zemclient
