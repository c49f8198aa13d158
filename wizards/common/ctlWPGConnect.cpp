/*
 * Wizard page that collects the server, port, database, user, password and encryption choice and
 * connects with them. ShowPage fills the fields from the ConnectTarget, and later edits go through
 * SetFrameworkButtons, which sets the buttons by whether the input is complete. NextClick drops an
 * open connection that no longer matches the fields, stores them in the target and connects; a
 * failure cancels the step. BackClick closes an open session. Framework and target may both be
 * null, in which case the steps that need them are left out.
 */
#include "wizards/common/ctlWPGConnect.h"

#include "client/app/frmDBSelection.h"
#include "common/modDBName.h"
#include "common/modSelectText.h"
#include "controls/pagehost/Framework.h"
#include "objects/session/Database.h"
#include "objects/session/ZEMServer.h"
#include "wizards/common/ctlWPGConnect_p.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace zemwizcommon {

namespace {
const QString TitleText = QStringLiteral("Connect to Database Instance");
const QString SubtitleText
    = QStringLiteral("Enter the necessary information to connect to a database instance.");
const QString InstanceText = QStringLiteral("Database Instance:");
const QString ServerText = QStringLiteral("Database &Server:");
const QString PortText = QStringLiteral("P&ort:");
const QString DatabaseText = QStringLiteral("Database &Name:");
const QString ChooseText = QStringLiteral("...");
const QString OperatorText = QStringLiteral("Zemwork Operator:");
const QString UserText = QStringLiteral("&User Name:");
const QString PasswordText = QStringLiteral("&Password:");
const QString EncryptionText = QStringLiteral("Use &Encrypted Connection");
const QString NoEncryptionText = QStringLiteral("Encryption not available.");

} // namespace

ctlWPGConnect::ctlWPGConnect(zempagehost::Framework *framework, ConnectTarget *target,
                             QWidget *parent)
    : WizardPage(framework, parent)
    , m_target(target)
{
    txtServer = new QLineEdit(this);
    txtPort = new QLineEdit(this);
    txtPort->setMaxLength(10);
    txtDatabase = new QLineEdit(this);
    cmdDatabase = new QPushButton(ChooseText, this);
    cmdDatabase->setAutoDefault(false);
    txtUser = new QLineEdit(this);
    txtPassword = new QLineEdit(this);
    txtPassword->setEchoMode(QLineEdit::Password);
    chkEncryption = new QCheckBox(EncryptionText, this);

    auto *grid = new QGridLayout;
    grid->setColumnMinimumWidth(0, 12);
    // The buddy lets the & letter of a caption move the focus to its field. A field without a
    // button beside it spans two columns, so the right edges line up.
    auto addRow = [&](int row, const QString &caption, QWidget *field, QWidget *beside = nullptr) {
        auto *label = new QLabel(caption, this);
        label->setBuddy(field);
        grid->addWidget(label, row, 1);
        grid->addWidget(field, row, 2, 1, beside ? 1 : 2);
        if (beside)
            grid->addWidget(beside, row, 3);
    };
    grid->addWidget(Heading(InstanceText, this), 0, 0, 1, 4);
    addRow(1, ServerText, txtServer);
    addRow(2, PortText, txtPort);
    addRow(3, DatabaseText, txtDatabase, cmdDatabase);
    grid->setRowMinimumHeight(4, 8);
    grid->addWidget(Heading(OperatorText, this), 5, 0, 1, 4);
    addRow(6, UserText, txtUser);
    addRow(7, PasswordText, txtPassword);
    grid->addWidget(chkEncryption, 8, 2, 1, 2);
    grid->setColumnStretch(2, 1);
    cmdDatabase->setFixedWidth(cmdDatabase->fontMetrics().horizontalAdvance(ChooseText) + 24);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(grid);
    layout->addStretch(1);

    // Each call links just two widgets, so every pair has to start with the widget that ended the
    // one before.
    setTabOrder(txtServer, txtPort);
    setTabOrder(txtPort, txtDatabase);
    setTabOrder(txtDatabase, cmdDatabase);
    setTabOrder(cmdDatabase, txtUser);
    setTabOrder(txtUser, txtPassword);
    setTabOrder(txtPassword, chkEncryption);

    // Digits and backspace only; pasted text is held to digits as well.
    txtPort->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), txtPort));

    // QLineEdit has no signal for gaining the focus, so the page watches the focus events of its
    // boxes itself.
    for (QLineEdit *box : {txtServer, txtPort, txtDatabase, txtUser, txtPassword})
        box->installEventFilter(this);
    cmdDatabase->installEventFilter(this);

    // The server box has a handler of its own because the encryption box depends on it as well as
    // the buttons.
    connect(txtServer, &QLineEdit::textChanged, this, &ctlWPGConnect::txtServer_Change);
    connect(txtPort, &QLineEdit::textChanged, this, &ctlWPGConnect::SetFrameworkButtons);
    connect(txtDatabase, &QLineEdit::textChanged, this, &ctlWPGConnect::SetFrameworkButtons);
    connect(txtUser, &QLineEdit::textChanged, this, &ctlWPGConnect::SetFrameworkButtons);
    connect(txtPassword, &QLineEdit::textChanged, this, &ctlWPGConnect::SetFrameworkButtons);
    connect(cmdDatabase, &QPushButton::clicked, this, &ctlWPGConnect::cmdDatabase_Click);
}

bool ctlWPGConnect::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        // The framework's default button gives way while the browse button has the focus and is
        // set again when the focus leaves.
        if (watched == cmdDatabase) {
            if (Framework())
                Framework()->ClearDefaultButton();
        } else if (auto *box = qobject_cast<QLineEdit *>(watched)) {
            // Selected on entry, so that typing replaces the old value.
            zemcommon::modSelectText::SelectAllText(box);
        }
    } else if (event->type() == QEvent::FocusOut) {
        if (watched == cmdDatabase) {
            if (Framework())
                Framework()->SetDefaultButton();
        } else if (watched == txtServer) {
            txtServer_LostFocus();
        }
    }
    // Nothing is consumed above; the base class decides whether the event goes on to the widget.
    return WizardPage::eventFilter(watched, event);
}

void ctlWPGConnect::ShowPage(bool &Cancel)
{
    Cancel = false;
    if (Framework()) {
        Framework()->SetHeaderTitle(TitleText);
        Framework()->SetHeaderSubtitle(SubtitleText);
    }
    bool available = false;
    bool asked = false;
    // A query that has been set takes the place of asking ZEMServer.
    if (m_encryptionQuery) {
        asked = m_encryptionQuery(available);
    } else {
        zemobjects::ZEMServer server;
        asked = server.EncryptionAvailable(available);
    }
    // A library that cannot say leaves the decision to the connect.
    m_encryptionAvailable = asked ? available : true;

    const ConnectFields fields = m_target ? m_target->Load() : ConnectFields();
    // Holds until the end of the method, so filling the server box does not run txtServer_Change.
    // The encryption box is set explicitly below, and SetFrameworkButtons is called at the end.
    const QSignalBlocker blockServer(txtServer);
    txtServer->setText(fields.server);
    // A port of 0 stands for no port and is shown as an empty box.
    txtPort->setText(fields.port > 0 ? QString::number(fields.port) : QString());
    txtDatabase->setText(fields.database);
    txtUser->setText(fields.user);
    txtPassword->setText(fields.password);

    // Unchecked as well as hidden, because PageFields and NextClick read the check mark whether or
    // not it can be seen.
    if (!m_encryptionAvailable) {
        chkEncryption->setText(NoEncryptionText);
        chkEncryption->setChecked(false);
        chkEncryption->setEnabled(false);
        chkEncryption->setVisible(false);
    } else {
        chkEncryption->setText(EncryptionText);
        chkEncryption->setVisible(true);
        // Matches PageFields, which gives no encryption without a server name.
        if (fields.server.isEmpty()) {
            chkEncryption->setChecked(false);
            chkEncryption->setEnabled(false);
        } else {
            chkEncryption->setEnabled(true);
            chkEncryption->setChecked(fields.encryption);
        }
    }

    // The focus goes to the first empty box, or to the server when all are filled. With a server
    // but no database name it goes to the database box. The port is left out because it may stay
    // empty.
    QWidget *target = txtServer;
    for (QLineEdit *box : {txtServer, txtDatabase, txtUser, txtPassword}) {
        if (box->text().isEmpty()) {
            target = box;
            break;
        }
    }
    SetFocusTarget(target);
    SetFrameworkButtons();
}

void ctlWPGConnect::SetFrameworkButtons()
{
    // The server is not required here. A negative PortValue marks a port that cannot be used and
    // makes the input incomplete.
    const bool complete = !Trimmed(txtDatabase).isEmpty() && !Trimmed(txtUser).isEmpty()
                          && !Trimmed(txtPassword).isEmpty() && PortValue(txtPort->text()) >= 0;
    SetButtons(2, complete ? 2 : 1, 0, 2);
    if (Framework())
        Framework()->SetButtonCloseState(0);
}

void ctlWPGConnect::txtServer_Change()
{
    SetFrameworkButtons();
    // Erasing the server disables the box but keeps its check mark, so the choice is still there
    // when a name is typed again.
    chkEncryption->setEnabled(!Trimmed(txtServer).isEmpty() && m_encryptionAvailable);
}

// Splits a port typed together with the server name into the port box. If the server text holds no
// port, the port box keeps what it has. Setting the server text also drops blanks around the name.
void ctlWPGConnect::txtServer_LostFocus()
{
    QString host;
    QString portText;
    zemcommon::modDBName::SplitServerNameText(Trimmed(txtServer), host, portText);
    if (txtServer->text() != host)
        txtServer->setText(host);
    if (!portText.isEmpty())
        txtPort->setText(portText);
}

void ctlWPGConnect::cmdDatabase_Click()
{
    const QString serverName
        = zemcommon::modDBName::MakeServerName(Trimmed(txtServer), Trimmed(txtPort));
    // Passed in as the current name and overwritten with the choice. When the choice is cancelled,
    // the method returns before any field changes.
    QString name = txtDatabase->text();
    bool chosen = false;
    if (m_chooser) {
        chosen = m_chooser(serverName, name);
    } else {
        zemclient::frmDBSelection chooser(this);
        chosen = chooser.GetDatabase(serverName, name);
    }
    if (!chosen)
        return;
    txtDatabase->setText(name);
    // The user name is the next thing to enter once the database is known.
    txtUser->setFocus(Qt::OtherFocusReason);
}

ConnectFields ctlWPGConnect::PageFields() const
{
    ConnectFields fields;
    fields.server = Trimmed(txtServer);
    // An unusable port, which PortValue gives as a negative number, becomes 0.
    fields.port = qMax(0, PortValue(txtPort->text()));
    fields.database = Trimmed(txtDatabase);
    fields.user = Trimmed(txtUser);
    fields.password = Trimmed(txtPassword);
    // The server is tested again because the check mark can outlive an erased server name.
    fields.encryption = !fields.server.isEmpty() && chkEncryption->isChecked();
    return fields;
}

void ctlWPGConnect::NextClick(bool &Cancel)
{
    Cancel = false;
    if (!m_target)
        return;
    const ConnectFields fields = PageFields();
    // The shared pointer held here keeps the database object alive while Disconnect runs.
    const std::shared_ptr<zemobjects::Database> database = m_target->Database();
    if (database && database->Connected()) {
        // Compared with the session that is open now. One difference is enough to disconnect, even
        // if only the password changed; when all six agree, the session stays open.
        const bool same = fields.port == database->Port()
                          && fields.server == database->Servername()
                          && fields.database == database->DatabaseName()
                          && fields.user == database->UserName()
                          && fields.password == database->Password()
                          && chkEncryption->isChecked() == database->Encryption();
        if (!same)
            m_target->Disconnect();
    }
    // Connect takes no arguments, so the fields have to be in the target before it is called.
    m_target->Store(fields);
    if (m_target->Connect()) {
        m_target->Connected();
        return;
    }
    m_target->Failed();
    Cancel = true;
}

// Going back cannot be refused here, so the cancel flag is left unused. Only an open session is
// closed; the target keeps its stored fields.
void ctlWPGConnect::BackClick(bool &)
{
    if (!m_target)
        return;
    const std::shared_ptr<zemobjects::Database> database = m_target->Database();
    if (database && database->Connected())
        database->CloseSession();
}

} // namespace zemwizcommon
