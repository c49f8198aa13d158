/*
 * Shows and edits what the settings keep about one database instance, on four tabs that the
 * constructor builds once. Properties runs it modally: Prepare takes the settings item and an
 * optional connected instance, fills the tabs from them, and OK writes back through SaveAll after
 * the interval has passed its check. Without a connected instance the descriptive fields come from
 * the settings item and the kernel tab is disabled. Registering a kernel variant goes to the
 * server at the click, so Cancel does not undo it; the other edits wait for OK.
 */
#include "client/app/frmDBProperties.h"

#include "assets/Resource.h"
#include "client/app/DialogParts_p.h"
#include "client/app/DialogRules.h"
#include "common/clsHourglass.h"
#include "common/modDBName.h"
#include "objects/session/Database.h"
#include "objects/session/EnumDatabase.h"
#include "objects/session/EnumDatabases.h"
#include "objects/session/LastError.h"
#include "objects/session/Version.h"
#include "objects/session/ZEMServer.h"
#include "platform/basic/Basic.h"
#include "platform/codec/PasswordCodec.h"
#include "platform/win/MsgBox.h"
#include "settings/Database.h"
#include "views/core/modGlobal.h"
#include "views/core/modZEMError.h"

#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace zemclient {

namespace {

namespace basic = platform::basic;

const QString Caption = QStringLiteral("Database Properties");
const QString TabCaptions[4] = {QStringLiteral("&General"), QStringLiteral("&Authorization"),
                                QStringLiteral("Auto&refresh"), QStringLiteral("&Kernel")};
const QString OperatorHeading = QStringLiteral("Zemwork Operator:");
const QString EncryptionText = QStringLiteral("Use &Encrypted Connection");
const QString NoEncryptionText = QStringLiteral("Encryption not available.");
const QString PasswordInfo = QStringLiteral(
    "<img 0> <li>Clear the password field to remove the password from the configuration file.");
// The position in this array is the kernel index used throughout. The object library and the
// settings count from 1, so index 2, the slow kernel, is passed on as 3.
const QString KernelTexts[4] = {QStringLiteral("&Fast Kernel"), QStringLiteral("&Quick Kernel"),
                                QStringLiteral("&Slow Kernel"), QStringLiteral("&Test Kernel")};
const QString RegisterText = QStringLiteral("Register");
const QString UnregisterText = QStringLiteral("Unregister");
const QString NotConnectedInfo
    = QStringLiteral("<img 0> <li>To select and register/unregister fast, quick or slow kernel "
                     "the database instance must be connected.");
const QString RestartInfo
    = QStringLiteral("<img 0> <li>To use another kernel, the database instance must be restarted.");
const QString NumericRequired = QStringLiteral("Numeric value required!");
const QString AppTitle = QStringLiteral("Zemwork");
const QString ErrorTitle = QStringLiteral("Error");
const QString LocalServer = QStringLiteral("<Local>");
const QString OKText = QStringLiteral("OK");
const QString CancelText = QStringLiteral("&Cancel");
// Instances with this version number or a higher one get no register buttons; LoadKernel hides
// them.
constexpr qint32 Version7403 = 0x07040300;
constexpr int LabelWidth = 400;

// Looks like a label but stays a line edit. The base colour is taken from the parent's window
// colour so the field blends into the page, and without a focus policy it is left out of the tab
// order.
QLineEdit *ReadOnlyField(QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setReadOnly(true);
    box->setFrame(false);
    box->setFocusPolicy(Qt::NoFocus);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, parent->palette().color(QPalette::Window));
    box->setPalette(palette);
    return box;
}

} // namespace

// The Build methods must run before the event filter is installed, because they create the line
// edits it watches. The pages they return have no parent; addTab hands them to the tab widget. The
// fixed size constraint makes the dialog follow its layout and keeps the user from resizing it.
frmDBProperties::frmDBProperties(QWidget *parent)
    : QDialog(parent, dialogparts::FixedDialogFlags)
{
    setWindowTitle(Caption);
    tabProperties = new QTabWidget(this);
    tabProperties->addTab(BuildGeneral(), TabCaptions[0]);
    tabProperties->addTab(BuildAuthorization(), TabCaptions[1]);
    tabProperties->addTab(BuildAutorefresh(), TabCaptions[2]);
    tabProperties->addTab(BuildKernel(), TabCaptions[3]);
    cmdOK = new QPushButton(OKText, this);
    cmdCancel = new QPushButton(CancelText, this);
    auto *layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(tabProperties);
    layout->addLayout(dialogparts::ButtonRow(cmdOK, cmdCancel));

    for (QLineEdit *box : {txtCUsername, txtCPassword, txtAInterval})
        box->installEventFilter(this);
    // A failed interval check keeps the dialog open with nothing saved. SaveAll runs before
    // accept, so the data is already written when exec returns.
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        if (!CheckInterval())
            return;
        SaveAll();
        accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

QWidget *frmDBProperties::BuildGeneral()
{
    auto *page = new QWidget;
    imgGDatabase = new QLabel(page);
    imgGDatabase->setFixedSize(32, 32);
    txtGName = ReadOnlyField(page);
    txtGSystemname = new QLineEdit(page);
    txtGServer = ReadOnlyField(page);
    txtGDatabase = ReadOnlyField(page);
    txtGVersion = ReadOnlyField(page);
    txtGBuild = ReadOnlyField(page);
    txtGPath = ReadOnlyField(page);
    txtGOS = ReadOnlyField(page);
    txtGName->setMinimumWidth(300);
    auto *form = new QFormLayout(page);
    form->addRow(imgGDatabase, txtGName);
    auto *systemLabel = new QLabel(QStringLiteral("System Name:"), page);
    systemLabel->setBuddy(txtGSystemname);
    form->addRow(systemLabel, txtGSystemname);
    form->addRow(QStringLiteral("Database Server:"), txtGServer);
    form->addRow(QStringLiteral("Database Name:"), txtGDatabase);
    form->addRow(QStringLiteral("Version:"), txtGVersion);
    form->addRow(QStringLiteral("Build:"), txtGBuild);
    form->addRow(QStringLiteral("Path:"), txtGPath);
    form->addRow(QStringLiteral("Operating System:"), txtGOS);
    return page;
}

QWidget *frmDBProperties::BuildAuthorization()
{
    auto *page = new QWidget;
    txtCUsername = new QLineEdit(page);
    txtCPassword = new QLineEdit(page);
    txtCPassword->setEchoMode(QLineEdit::Password);
    chkCEncryption = new QCheckBox(EncryptionText, page);
    lblCInfo = dialogparts::NewMarkupLabel(page, LabelWidth);
    auto *form = new QFormLayout;
    auto *userLabel = new QLabel(QStringLiteral("&User Name:"), page);
    userLabel->setBuddy(txtCUsername);
    auto *passwordLabel = new QLabel(QStringLiteral("&Password:"), page);
    passwordLabel->setBuddy(txtCPassword);
    form->addRow(userLabel, txtCUsername);
    form->addRow(passwordLabel, txtCPassword);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(OperatorHeading, page));
    layout->addLayout(form);
    layout->addWidget(chkCEncryption);
    layout->addWidget(lblCInfo);
    layout->addStretch();
    return page;
}

QWidget *frmDBProperties::BuildAutorefresh()
{
    auto *page = new QWidget;
    chkAAutorefresh = new QCheckBox(page);
    txtAInterval = new QLineEdit(page);
    txtAInterval->setFixedWidth(80);
    txtAInterval->setAlignment(Qt::AlignRight);
    auto *intervalLabel = new QLabel(QStringLiteral("&Interval:"), page);
    intervalLabel->setBuddy(txtAInterval);
    auto *refreshLabel = new QLabel(QStringLiteral("Autorefresh:"), page);
    refreshLabel->setBuddy(chkAAutorefresh);
    auto *grid = new QGridLayout(page);
    grid->addWidget(refreshLabel, 0, 0);
    grid->addWidget(chkAAutorefresh, 0, 1);
    grid->addWidget(intervalLabel, 1, 0);
    grid->addWidget(txtAInterval, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("seconds"), page), 1, 2);
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(2, 1);
    return page;
}

// The four radio buttons share the group box as parent, which makes them mutually exclusive. Row i
// holds the choice and the register button of kernel index i.
QWidget *frmDBProperties::BuildKernel()
{
    auto *page = new QWidget;
    fraUseKernel = new QGroupBox(QStringLiteral("&Use Kernel"), page);
    auto *grid = new QGridLayout(fraUseKernel);
    for (int i = 0; i < 4; ++i) {
        optKernel[i] = new QRadioButton(KernelTexts[i], fraUseKernel);
        cmdRegUnreg[i] = new QPushButton(RegisterText, fraUseKernel);
        // Buttons in a QDialog are auto-default unless told otherwise; switching that off keeps
        // Enter from registering or unregistering a variant by accident.
        cmdRegUnreg[i]->setAutoDefault(false);
        grid->addWidget(optKernel[i], i, 0);
        grid->addWidget(cmdRegUnreg[i], i, 1);
        // Changing the choice emits toggled twice, once for the button going off and once for the
        // one going on; only the latter sets the index. Selections made in code arrive here as
        // well, which cmdRegUnreg_Click relies on.
        connect(optKernel[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                m_kernelIndex = i;
        });
        connect(cmdRegUnreg[i], &QPushButton::clicked, this, [this, i] { cmdRegUnreg_Click(i); });
    }
    grid->setColumnStretch(0, 1);
    lblKInfo = dialogparts::NewMarkupLabel(page, LabelWidth);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(fraUseKernel);
    layout->addWidget(lblKInfo);
    layout->addStretch();
    return page;
}

// Loading may ask the server for its databases, so the hourglass covers Prepare. Break and
// Continue then bracket the modal loop, and cmdRegUnreg_Click reverses that pair around its own
// server call.
void frmDBProperties::Properties(std::shared_ptr<zemsettings::Database> oXmlDB,
                                 std::shared_ptr<zemobjects::Database> oLibDB, QWidget *owner)
{
    zemcommon::clsHourglass &hourglass = zemcommon::Hourglass();
    hourglass.Show();
    frmDBProperties dialog(owner);
    dialog.Prepare(std::move(oXmlDB), std::move(oLibDB));
    hourglass.Hide();
    hourglass.Break();
    dialog.exec();
    hourglass.Continue();
}

// Stores both objects before any Load method runs, since those read the members. With no settings
// item it returns at once and the tabs stay empty. The system name gets the focus as the one
// editable field on the first tab.
void frmDBProperties::Prepare(std::shared_ptr<zemsettings::Database> oXmlDB,
                              std::shared_ptr<zemobjects::Database> oLibDB)
{
    m_xmlDB = std::move(oXmlDB);
    m_libDB = std::move(oLibDB);
    m_saved = false;
    if (!m_xmlDB)
        return;
    LoadGeneral();
    LoadAuthorization();
    LoadAutorefresh();
    LoadKernel(true);
    dialogparts::SetMarkup(lblCInfo, PasswordInfo);
    tabProperties->setCurrentIndex(0);
    txtGSystemname->setFocus();
}

// The icon, names and server text come from the settings item in either case. Version, build, path
// and operating system are read from the connected instance when there is one, otherwise from the
// values kept in the settings.
void frmDBProperties::LoadGeneral()
{
    if (zemassets::Resource *resource = zemviews::modGlobal::Resource())
        imgGDatabase->setPixmap(resource->InstanceIcon(0, m_xmlDB->InstanceType(), 0, false,
                                                       m_xmlDB->HSSNodeType() != 0));
    txtGName->setText(m_xmlDB->Name2());
    txtGSystemname->setText(m_xmlDB->Systemname());
    txtGServer->setText(
        zemcommon::modDBName::MakeServerNameByPort(m_xmlDB->ServerName(), m_xmlDB->Port()));
    txtGDatabase->setText(m_xmlDB->DatabaseName());
    if (m_libDB) {
        txtGVersion->setText(m_libDB->Version()->Text());
        txtGBuild->setText(m_libDB->Version()->Build());
        txtGPath->setText(m_libDB->InstRoot());
        txtGOS->setText(m_libDB->OSString());
    } else {
        txtGVersion->setText(m_xmlDB->Version());
        txtGBuild->setText(m_xmlDB->Build());
        txtGPath->setText(m_xmlDB->Path());
        txtGOS->setText(m_xmlDB->OperatingSystem());
    }
}

// Decides whether encryption can be offered before it shows the stored logon. The result stays in
// m_encryptionAvailable because SaveAll needs it again.
void frmDBProperties::LoadAuthorization()
{
    bool available = false;
    zemobjects::ZEMServer probe;
    // A probe that fails to answer counts as available, so only a definite no hides the check box.
    m_encryptionAvailable = probe.EncryptionAvailable(available) ? available : true;
    if (m_encryptionAvailable) {
        const QString server = m_xmlDB->ServerName();
        // Encryption applies to remote servers only. An empty name or "<Local>" leaves the box
        // disabled and unchecked, even if the settings item has encryption on, and OK then stores
        // it as off; any other name shows the stored value.
        const bool remote = server != LocalServer && !server.isEmpty();
        chkCEncryption->setEnabled(remote);
        chkCEncryption->setChecked(remote && m_xmlDB->Encryption());
    } else {
        chkCEncryption->setText(NoEncryptionText);
        chkCEncryption->setChecked(false);
        chkCEncryption->setEnabled(false);
        chkCEncryption->hide();
    }
    txtCUsername->setText(m_xmlDB->Username());
    // The settings hold the password in the codec's form, so it is decoded for the field and
    // encoded again in SaveAll.
    txtCPassword->setText(basic::Trim(platform::codec::PasswordCodec().Decode(m_xmlDB->Password())));
}

void frmDBProperties::LoadAutorefresh()
{
    chkAAutorefresh->setChecked(m_xmlDB->Autorefresh());
    txtAInterval->setText(DialogRules::IntervalSecondsText(m_xmlDB->Interval()));
}

// Reads the registered variants and sets up the radio and register buttons. Prepare passes true to
// select the variant the instance wants; after a registration change false is passed, so a choice
// not yet saved survives the reload.
void frmDBProperties::LoadKernel(bool selectWanted)
{
    if (!m_libDB) {
        fraUseKernel->setEnabled(false);
        for (int i = 0; i < 4; ++i) {
            optKernel[i]->setEnabled(false);
            cmdRegUnreg[i]->setEnabled(false);
        }
        dialogparts::SetMarkup(lblKInfo, NotConnectedInfo);
        return;
    }
    int registered = 0;
    // When the enumeration fails or has no entry under this name, the radio buttons keep their
    // state and the count stays 0.
    if (!m_libDB->EnumerateDatabases()) {
        zemviews::modZEMError::ShowLastError(m_libDB->LastError().get(), ErrorTitle);
    } else if (const auto entry = m_libDB->EnumDatabases()->ItemByName(m_libDB->Name())) {
        const bool newKernels = m_libDB->Version()->Number() >= Version7403;
        for (int i = 0; i < 4; ++i) {
            // An enabled radio button means the variant is registered. cmdRegUnreg_Click reads
            // that state back to choose between registering and unregistering.
            const bool has = entry->Kernel(i + 1);
            optKernel[i]->setEnabled(has);
            if (newKernels) {
                cmdRegUnreg[i]->hide();
            } else {
                cmdRegUnreg[i]->setText(has ? UnregisterText : RegisterText);
                registered += has ? 1 : 0;
            }
        }
    }
    if (selectWanted) {
        // Turns the constant, counted from 1, into an index and forces it into range: 3 gives
        // index 2, while 0 gives -1 and is raised to 0. Without the clamp such a value would index
        // outside optKernel.
        const int wanted = std::clamp(int(m_libDB->KernelWanted()) - 1, 0, 3);
        optKernel[wanted]->setChecked(true);
        m_kernelIndex = wanted;
    }
    // An earlier load may have disabled one button, so all are enabled before the rule below is
    // applied. With only the fast kernel registered its button is locked; once the quick kernel is
    // added the count is 2 and both can be unregistered.
    for (int i = 0; i < 4; ++i)
        cmdRegUnreg[i]->setEnabled(true);
    // The count is raised only where the register buttons are shown, so with newer versions it
    // stays 0 and this step is skipped.
    if (registered == 1) {
        for (int i = 0; i < 4; ++i) {
            if (optKernel[i]->isEnabled()) {
                cmdRegUnreg[i]->setEnabled(false); // the last variant stays registered
                break;
            }
        }
    }
    dialogparts::SetMarkup(lblKInfo, RestartInfo);
}

// Acts on the server at once and then reloads the tab, after a failure too, so the buttons show
// what the server reports rather than what was asked for.
void frmDBProperties::cmdRegUnreg_Click(int index)
{
    if (!m_libDB)
        return;
    zemcommon::clsHourglass &hourglass = zemcommon::Hourglass();
    hourglass.Continue();
    const auto kernel = zemobjects::ZEMDatabaseKernelConstants(index + 1);
    // The enabled state of the radio button stands for "registered": index 1 enabled calls
    // Unregister with 2, disabled calls Register with 2.
    const bool ok = optKernel[index]->isEnabled() ? m_libDB->Unregister(kernel)
                                                   : m_libDB->Register(kernel);
    if (!ok)
        zemviews::modZEMError::ShowLastError(m_libDB->LastError().get(), ErrorTitle);
    const bool wasSelected = optKernel[index]->isChecked();
    LoadKernel(false);
    // A variant that was selected and is now unregistered must not remain the choice, so the first
    // registered one takes over. If fast and slow were registered and the selected slow one is
    // removed, index 0 is checked, toggled sets m_kernelIndex to 0, and OK saves kernel 1.
    if (wasSelected && !optKernel[index]->isEnabled()) {
        for (int i = 0; i < 4; ++i) {
            if (optKernel[i]->isEnabled()) {
                optKernel[i]->setChecked(true);
                break;
            }
        }
    }
    hourglass.Break();
}

// Called both when the interval field loses the focus and before saving. On bad text it reports
// the problem and puts in the fallback text, so the field holds a usable value afterwards.
bool frmDBProperties::CheckInterval()
{
    if (DialogRules::IntervalMilliseconds(txtAInterval->text()))
        return true;
    platform::win::MsgBox(NumericRequired, platform::win::vbExclamation, AppTitle);
    txtAInterval->setText(DialogRules::IntervalFallbackText);
    // The field is not visible while another tab is in front, and then it is not given the focus.
    if (txtAInterval->isVisible())
        txtAInterval->setFocus();
    return false;
}

// Writes the settings item first and then the connected instance, which takes some of its values
// back from the settings item. The caller must have passed CheckInterval.
void frmDBProperties::SaveAll()
{
    m_xmlDB->SetSystemname(txtGSystemname->text());

    const QString password = txtCPassword->text();
    const bool encryption = chkCEncryption->isChecked() && m_encryptionAvailable;
    m_xmlDB->SetUsername(txtCUsername->text());
    // An empty field is stored as a null string instead of an encoded empty text; this is how
    // clearing the field removes the password.
    m_xmlDB->SetPassword(password.isEmpty() ? QString()
                                            : platform::codec::PasswordCodec().Encode(password));
    m_xmlDB->SetEncryption(encryption);

    m_xmlDB->SetAutorefresh(chkAAutorefresh->isChecked());
    // The OK handler has already accepted this text, so the 10000 is only a fallback for a missing
    // result.
    m_xmlDB->SetInterval(DialogRules::IntervalMilliseconds(txtAInterval->text()).value_or(10000));
    // The kernel choice is saved only when connected. Otherwise no variant was loaded,
    // m_kernelIndex is still 0, and saving would overwrite the stored kernel with 1.
    if (m_libDB) {
        m_libDB->SetUserName(txtCUsername->text());
        // The instance gets the plain password, the settings item the encoded one.
        m_libDB->SetPassword(password);
        m_libDB->SetEncryption(encryption);
        // The instance has no separate switch here: an interval of 0 stands for autorefresh off.
        // Both values are read back from the settings item, so they must be set there first.
        m_libDB->SetAutorefresh(m_xmlDB->Autorefresh() ? m_xmlDB->Interval() : 0);
        m_xmlDB->SetKernel(m_kernelIndex + 1);
        m_libDB->SetKernelWanted(zemobjects::ZEMDatabaseKernelConstants(m_xmlDB->Kernel()));
    }
    m_saved = true;
}

// Watches the user name, password and interval fields and passes each event on, so their normal
// handling still takes place.
bool frmDBProperties::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        // Selecting is put off until the current events are done, because a mouse press that
        // brings the focus would otherwise set the cursor and clear the selection. Passing the box
        // as context drops the call if the box is destroyed first.
        if (auto *box = qobject_cast<QLineEdit *>(watched))
            QTimer::singleShot(0, box, &QLineEdit::selectAll);
    } else if (event->type() == QEvent::FocusOut && watched == txtAInterval) {
        CheckInterval();
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace zemclient
