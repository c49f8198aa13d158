/*
 * Collects the server, port, name, encryption and server login for a new database instance, checks
 * them and stores them in the wizard's template. InitPage fills the boxes from the template on the
 * first visit; after that, each change of text updates which fields are enabled and whether Next
 * is allowed. Leaving the server box splits off a port typed with the name. NextClick does the
 * checks against the server and writes the template only when they have all passed, so until then
 * the template still holds the previous values to compare with.
 */
#include "wizards/installer/ctlWPGName.h"

#include "common/modDBName.h"
#include "common/modSelectText.h"
#include "controls/pagehost/Framework.h"
#include "objects/session/EnumDatabases.h"
#include "objects/session/LastError.h"
#include "objects/session/Server.h"
#include "objects/session/ZEMServer.h"
#include "objects/session/modDBName.h"
#include "platform/win/MsgBox.h"
#include "settings/InstallTemplate.h"
#include "views/core/modZEMError.h"
#include "wizards/common/ctlWPGConnect_p.h"
#include "wizards/installer/Wizard.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace zeminstaller {

using zemwizcommon::Heading;
using zemwizcommon::PortValue;
using zemwizcommon::Trimmed;

namespace {
const QString TitleText = QStringLiteral("Database Instance Name");
const QString SubtitleText = QStringLiteral(
    "Enter a name for the database instance and the name of the database server.");
const QString InstallText = QStringLiteral("Create Database Instance:");
const QString ServerNameText = QStringLiteral("Database &Server:");
const QString PortText = QStringLiteral("&Port:");
const QString DatabaseNameText = QStringLiteral("Database &Name:");
const QString EncryptionText = QStringLiteral("Use &Encrypted Connection");
const QString NoEncryptionText = QStringLiteral("Encryption not available.");
const QString ServerText = QStringLiteral("Login Information for Server:");
const QString ServerUserText = QStringLiteral("&Login Name:");
const QString ServerPasswordText = QStringLiteral("&Password:");
const QString LocalServer = QStringLiteral("<Local>");
const QString ExistsText = QStringLiteral("A database with the name '%1' already exists.");
const QString ExistsTitle = QStringLiteral("Database Already Exists");
const QString PortRangeText
    = QStringLiteral("The port %1 is too large. Enter a port from 1 to 2147483647.");
const QString PortRangeTitle = QStringLiteral("Invalid Port");
const QString ReinstallText = QStringLiteral(
    "The database instance '%1' already exists. If you initialize this database instance all "
    "data will be lost. Do you want to initialize this database instance?");
const QString ProductTitle = QStringLiteral("Zemwork");
const QString ErrorTitle = QStringLiteral("Error");
// The largest port allowed, 2147483647, has ten digits. The limit still lets larger numbers
// through, such as 9999999999, so NextClick has to check the range as well.
constexpr int PortLength = 10;
constexpr int NameLength = 8;

// Upper and lower case count as equal, so "<LOCAL>" is local too; an empty text is not.
bool IsLocalText(const QString &server)
{
    return server.toUpper() == LocalServer.toUpper();
}

} // namespace

ctlWPGName::ctlWPGName(zempagehost::Framework *framework, Wizard *wizard, QWidget *parent)
    : WizardPage(framework, parent)
    , m_wizard(wizard)
{
    lblInstall = Heading(InstallText, this);
    txtServerName = new QLineEdit(LocalServer, this);
    txtPort = new QLineEdit(this);
    txtPort->setMaxLength(PortLength);
    // Digits only; pasted text is held to digits as well.
    txtPort->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), txtPort));
    txtDatabaseName = new QLineEdit(this);
    txtDatabaseName->setMaxLength(NameLength);
    chkEncryption = new QCheckBox(EncryptionText, this);

    fraServer = new QWidget(this);
    lblServer = Heading(ServerText, fraServer);
    txtServerUser = new QLineEdit(fraServer);
    txtServerPassword = new QLineEdit(fraServer);
    txtServerPassword->setEchoMode(QLineEdit::Password);

    auto *grid = new QGridLayout;
    grid->setColumnMinimumWidth(0, 12);
    auto addRow = [](QGridLayout *into, int row, const QString &caption, QWidget *field,
                     QWidget *owner) {
        auto *label = new QLabel(caption, owner);
        // The buddy is what makes the & shortcut in the caption move the focus to the field.
        label->setBuddy(field);
        into->addWidget(label, row, 1);
        into->addWidget(field, row, 2);
        return label;
    };
    grid->addWidget(lblInstall, 0, 0, 1, 3);
    addRow(grid, 1, ServerNameText, txtServerName, this);
    addRow(grid, 2, PortText, txtPort, this);
    addRow(grid, 3, DatabaseNameText, txtDatabaseName, this);
    grid->addWidget(chkEncryption, 4, 2);
    grid->setColumnStretch(2, 1);

    auto *login = new QGridLayout(fraServer);
    login->setContentsMargins(0, 0, 0, 0);
    login->setColumnMinimumWidth(0, 12);
    login->addWidget(lblServer, 0, 0, 1, 3);
    lblServerUser = addRow(login, 1, ServerUserText, txtServerUser, fraServer);
    lblServerPassword = addRow(login, 2, ServerPasswordText, txtServerPassword, fraServer);
    login->setColumnStretch(2, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(grid);
    layout->addSpacing(8);
    layout->addWidget(fraServer);
    layout->addStretch(1);
    // The labels of both groups line up.
    const int labelWidth = qMax(lblServerUser->sizeHint().width(),
                                fontMetrics().horizontalAdvance(DatabaseNameText) + 8);
    grid->setColumnMinimumWidth(1, labelWidth);
    login->setColumnMinimumWidth(1, labelWidth);

    setTabOrder(txtServerName, txtPort);
    setTabOrder(txtPort, txtDatabaseName);
    setTabOrder(txtDatabaseName, chkEncryption);
    setTabOrder(chkEncryption, txtServerUser);
    setTabOrder(txtServerUser, txtServerPassword);

    for (QLineEdit *box : {txtServerName, txtPort, txtDatabaseName, txtServerUser, txtServerPassword})
        box->installEventFilter(this);

    connect(txtServerName, &QLineEdit::textChanged, this, &ctlWPGName::txtServerName_Change);
    connect(txtPort, &QLineEdit::textChanged, this, [this] {
        EnableServerLogin();
        SetFrameworkButtons();
    });
    connect(txtDatabaseName, &QLineEdit::textChanged, this, &ctlWPGName::SetFrameworkButtons);
    connect(txtServerUser, &QLineEdit::textChanged, this, &ctlWPGName::SetFrameworkButtons);
    connect(txtServerPassword, &QLineEdit::textChanged, this, &ctlWPGName::SetFrameworkButtons);

    // The first server text is set before the signals are connected, so no handler has run yet and
    // the login fields need this one call to get their state.
    EnableServerLogin();
}

// Selects the text of a box that gets the focus and tidies the server box when it loses it. The
// event still goes to the base class, so the boxes keep their normal focus handling.
bool ctlWPGName::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        zemcommon::modSelectText::SelectAllText(qobject_cast<QLineEdit *>(watched));
    } else if (event->type() == QEvent::FocusOut && watched == txtServerName) {
        txtServerName_LostFocus();
    }
    return WizardPage::eventFilter(watched, event);
}

void ctlWPGName::ShowPage(bool &Cancel)
{
    Cancel = false;
    if (Framework()) {
        Framework()->SetHeaderTitle(TitleText);
        Framework()->SetHeaderSubtitle(SubtitleText);
    }
    if (!m_wizard->InitName())
        InitPage();
    SetFocusTarget(txtDatabaseName);
    SetFrameworkButtons();
}

void ctlWPGName::InitPage()
{
    bool available = false;
    bool asked = false;
    // A query that has been set in m_encryptionQuery takes the place of the server library's
    // answer.
    if (m_encryptionQuery) {
        asked = m_encryptionQuery(available);
    } else {
        zemobjects::ZEMServer server;
        asked = server.EncryptionAvailable(available);
    }
    // A library that cannot say leaves the decision to the connect.
    m_encryptionAvailable = asked ? available : true;

    const auto tpl = m_wizard->Template();
    // A changed text runs txtServerName_Change, which reads m_encryptionAvailable and sets the
    // enabled state of chkEncryption. So the availability has to be known before this line, and
    // the check box is set up after it: for an empty server name the box shows "<Local>", the
    // handler may enable chkEncryption, and the code below disables it again.
    txtServerName->setText(tpl->ServerName().isEmpty() ? LocalServer : tpl->ServerName());
    txtPort->setText(tpl->Port() > 0 ? QString::number(tpl->Port()) : QString());
    txtDatabaseName->setText(tpl->DatabaseName());
    if (m_encryptionAvailable) {
        chkEncryption->setText(EncryptionText);
        if (tpl->ServerName().isEmpty()) {
            chkEncryption->setChecked(false);
            chkEncryption->setEnabled(false);
        } else {
            chkEncryption->setEnabled(true);
            chkEncryption->setChecked(tpl->Encryption());
        }
        chkEncryption->setVisible(true);
    } else {
        chkEncryption->setText(NoEncryptionText);
        chkEncryption->setChecked(false);
        chkEncryption->setEnabled(false);
        chkEncryption->setVisible(false);
    }
    txtServerUser->setText(tpl->SYSUsername());
    txtServerPassword->setText(tpl->SYSPassword());
    m_wizard->SetInitName(true);
}

// A local server needs only a database name, any other also a login name and password. An emptied
// server box does not count as local here, so it asks for the login until txtServerName_LostFocus
// puts "<Local>" back.
void ctlWPGName::SetFrameworkButtons()
{
    const bool named = !Trimmed(txtDatabaseName).isEmpty();
    const bool complete = IsLocalText(Trimmed(txtServerName))
                              ? named
                              : named && !Trimmed(txtServerUser).isEmpty()
                                    && !Trimmed(txtServerPassword).isEmpty();
    SetButtons(2, complete ? 2 : 1, 0, 2);
}

// The login fields are open for a named remote server or as soon as a port is given: "<Local>"
// alone closes them, "<Local>" with a port opens them.
void ctlWPGName::EnableServerLogin()
{
    const QString server = Trimmed(txtServerName);
    const bool enabled = (!server.isEmpty() && !IsLocalText(server)) || !Trimmed(txtPort).isEmpty();
    for (QWidget *control : std::initializer_list<QWidget *>{
             lblServer, lblServerUser, lblServerPassword, txtServerUser, txtServerPassword})
        control->setEnabled(enabled);
    for (QLineEdit *box : {txtServerUser, txtServerPassword}) {
        QPalette colours = box->palette();
        // The colour comes from the page's palette, because the Base of the box itself may still
        // be the Button colour from an earlier call.
        colours.setColor(QPalette::Base, palette().color(enabled ? QPalette::Base : QPalette::Button));
        box->setPalette(colours);
    }
}

void ctlWPGName::txtServerName_Change()
{
    EnableServerLogin();
    SetFrameworkButtons();
    chkEncryption->setEnabled(!Trimmed(txtServerName).isEmpty() && m_encryptionAvailable);
}

// Moves a port typed in the server box to txtPort and puts "<Local>" in place of an empty host.
void ctlWPGName::txtServerName_LostFocus()
{
    QString host;
    QString portText;
    zemcommon::modDBName::SplitServerNameText(Trimmed(txtServerName), host, portText);
    if (host.isEmpty())
        host = LocalServer;
    // setText clears the undo history and moves the cursor, so a text that is already right is
    // left alone.
    if (txtServerName->text() != host)
        txtServerName->setText(host);
    // Without a port in the server text, the one already entered in txtPort stays.
    if (!portText.isEmpty())
        txtPort->setText(portText);
}

// The order matters: first the port range, then the connection to the server, the name and the
// logon. If one of them fails, the template is unchanged, so the next attempt finds the same
// differences and repeats the checks.
void ctlWPGName::NextClick(bool &Cancel)
{
    Cancel = false;
    const auto tpl = m_wizard->Template();
    const QString server = Trimmed(txtServerName);
    const qint32 port = PortValue(txtPort->text());
    if (port < 0) {
        platform::win::MsgBox(PortRangeText.arg(txtPort->text()),
                              platform::win::vbExclamation | platform::win::vbOKOnly,
                              PortRangeTitle);
        Cancel = true;
        return;
    }
    const QString login = Trimmed(txtServerUser);
    const QString password = Trimmed(txtServerPassword);
    const bool encryption = chkEncryption->isChecked() && m_encryptionAvailable;

    bool serverChanged = false;
    if (server != tpl->ServerName() || port != tpl->Port()) {
        if (!m_wizard->RefreshServer(zemcommon::modDBName::MakeServerNameByPort(server, port),
                                     true)) {
            Cancel = true;
            return;
        }
        // The installations listed so far belong to the previous server, so their page has to be
        // filled again.
        m_wizard->SetInitInstallations(false);
        serverChanged = true;
    }

    const QString name = Trimmed(txtDatabaseName).toUpper();
    // Fetched only now, since RefreshServer above may have changed which server the wizard holds.
    const auto serverObject = m_wizard->Server();
    const auto databases = serverObject->EnumDatabases();
    // The instance list names the local computer "<Local>", also for an empty server box.
    const QString listedServer = server.isEmpty() ? LocalServer : server;
    if (databases && databases->Exists(zemobjects::modDBName::BuildName2(listedServer, name))) {
        platform::win::MsgBox(ExistsText.arg(name),
                              platform::win::vbExclamation | platform::win::vbOKOnly, ExistsTitle);
        Cancel = true;
        return;
    }

    const bool logonChanged = password != tpl->SYSPassword() || server != tpl->ServerName()
                              || login != tpl->SYSUsername() || port != tpl->Port()
                              || encryption != tpl->Encryption();
    // The order of the tests counts: CheckSystemLogon runs only for changed data on a server that
    // is not local, and SystemLogon is read only after that check has failed.
    if (logonChanged && !serverObject->IsLocal()
        && !serverObject->CheckSystemLogon(login, password)
        && serverObject->SystemLogon() != zemobjects::zemSystemLogonNotCheckable) {
        // Only a logon the server refused stops here; an older server cannot check it.
        zemviews::modZEMError::ShowLastError(serverObject->LastError().get(), ErrorTitle);
        Cancel = true;
        return;
    }

    // The lookup above ignores the port and stops the page on a match; this one includes the port
    // and only records its result. Without a database list, the database counts as not existing.
    m_wizard->SetDatabaseExists(
        databases
        && databases->Exists(zemcommon::modDBName::MakeDBNameByPort(listedServer, port, name)));
    m_wizard->SetDatabaseReinstall(false);
    // The authorization page has to start afresh with the data stored below.
    m_wizard->SetInitAuthorization(false);

    tpl->SetServerName(server);
    tpl->SetPort(port);
    tpl->SetDatabaseName(name);
    tpl->SetEncryption(encryption);
    tpl->SetSYSUsername(login);
    tpl->SetSYSPassword(password);

    // Comes last, when the template already holds the new server and login.
    if (serverChanged && m_wizard->ConfigType() == configTypeCustom)
        m_wizard->CheckCustomTemplate();
}

// Only asks the question and changes nothing itself; the result is true for Yes alone.
bool ctlWPGName::ReinstallDB(const QString &sServer, const QString &sDatabase)
{
    return platform::win::MsgBox(ReinstallText.arg(zemobjects::modDBName::BuildName2(sServer, sDatabase)),
                                 platform::win::vbExclamation | platform::win::vbYesNo, ProductTitle)
           == platform::win::vbYes;
}

} // namespace zeminstaller
