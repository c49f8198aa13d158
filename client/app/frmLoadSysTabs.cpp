/*
 * Asks the user to confirm loading the system tables of an instance, in a plain form or in one
 * that also collects credentials. LoadSysTabs and LoadSysTabsWithAuthorization each build a
 * dialog, call the matching Prepare method and run it modally. The Prepare methods set m_database
 * and m_authorization, which UpdateOKState and Below76 read afterwards, so both must be set before
 * the fields are filled. Instances below Version76 need a domain password too, which changes the
 * text, the visible fields and the condition for OK.
 */
#include "client/app/frmLoadSysTabs.h"

#include "assets/Resource.h"
#include "client/app/DialogParts_p.h"
#include "common/clsHourglass.h"
#include "controls/label/Label.h"
#include "controls/label/LabelMarkup.h"
#include "objects/session/Database.h"
#include "objects/session/Version.h"
#include "platform/basic/Basic.h"
#include "platform/controls/SepLine.h"
#include "views/core/modGlobal.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace zemclient {

namespace {

const QString Caption = QStringLiteral("Upgrade System Tables");
const QString DBAText = QStringLiteral("Database &System Administrator:");
const QString UserText = QStringLiteral("&User Name:");
const QString PasswordText = QStringLiteral("&Password:");
const QString DomainText = QStringLiteral("&Domain User:");
const QString DomainUserText = QStringLiteral("User &Name:");
const QString DomainPasswordText = QStringLiteral("Pa&ssword:");
const QString DomainUser = QStringLiteral("DOMAIN");
const QString OKText = QStringLiteral("&OK");
const QString CancelText = QStringLiteral("&Cancel");
const QString InfoStart = QStringLiteral("> <xm 10><ym 10><li>");
const QString PlainText = QStringLiteral(
    "Choose 'OK' to load the system tables for the database instance '");
const QString AuthorizationStart = QStringLiteral("Enter the SYSDBA, ");
const QString AuthorizationDomain = QStringLiteral("and Domain user, ");
const QString AuthorizationEnd
    = QStringLiteral("then choose 'OK' to load the system tables for database instance '");
constexpr int InfoImage = 26;
constexpr qint32 Version76 = 0x07060000;
constexpr int LabelWidth = 400;

// Gives the opening markup of the info text. The resource translates InfoImage into the id used in
// the label's image list; if there is no resource or the call throws, the number 26 itself is
// used, giving a text that begins "<img 26> <xm 10>".
QString ImageTag()
{
    qint16 id = InfoImage;
    if (zemassets::Resource *resource = zemviews::modGlobal::Resource()) {
        try {
            id = resource->Image32ID(InfoImage);
        } catch (const platform::com::AutomationError &) {
        }
    }
    return QStringLiteral("<img ") + QString::number(id) + InfoStart;
}

} // namespace

frmLoadSysTabs::frmLoadSysTabs(QWidget *parent)
    : QDialog(parent, dialogparts::FixedDialogFlags)
{
    setWindowTitle(Caption);
    lblInfo = dialogparts::NewMarkupLabel(this, LabelWidth);
    // ImageTag refers to an image by id, so the label needs this list to find it.
    if (zemassets::Resource *resource = zemviews::modGlobal::Resource())
        lblInfo->SetImageList(resource->ImageList32());

    // Groups all credential fields so that one show or hide switches between the two forms. It
    // stays hidden until PrepareAuthorization runs.
    fraAuthorization = new QWidget(this);
    auto *sepLine = new platform::controls::SepLine(fraAuthorization);
    auto *dbaLabel = new QLabel(DBAText, fraAuthorization);
    auto *userLabel = new QLabel(UserText, fraAuthorization);
    txtDBAUser = new QLineEdit(fraAuthorization);
    auto *passwordLabel = new QLabel(PasswordText, fraAuthorization);
    txtDBAPwd = new QLineEdit(fraAuthorization);
    txtDBAPwd->setEchoMode(QLineEdit::Password);
    lblDomain = new QLabel(DomainText, fraAuthorization);
    auto *domainUserLabel = new QLabel(DomainUserText, fraAuthorization);
    txtDOMUser = new QLineEdit(DomainUser, fraAuthorization);
    // The domain user name is fixed: it is displayed but can't be edited or focused, and it is not
    // among the values handed back to the caller.
    txtDOMUser->setReadOnly(true);
    txtDOMUser->setFocusPolicy(Qt::NoFocus);
    QPalette locked = txtDOMUser->palette();
    locked.setColor(QPalette::Base, palette().color(QPalette::Button));
    txtDOMUser->setPalette(locked);
    auto *domainPasswordLabel = new QLabel(DomainPasswordText, fraAuthorization);
    txtDOMPwd = new QLineEdit(fraAuthorization);
    txtDOMPwd->setEchoMode(QLineEdit::Password);
    userLabel->setBuddy(txtDBAUser);
    passwordLabel->setBuddy(txtDBAPwd);
    dbaLabel->setBuddy(txtDBAUser);
    // The heading's shortcut leads to the password, because the user field above it takes no
    // focus.
    lblDomain->setBuddy(txtDOMPwd);
    domainPasswordLabel->setBuddy(txtDOMPwd);
    domainUserLabel->setBuddy(txtDOMUser);
    // The widgets that PrepareAuthorization shows or hides together, depending on the instance's
    // version.
    m_domainWidgets = {lblDomain, domainUserLabel, txtDOMUser, domainPasswordLabel, txtDOMPwd};

    auto *grid = new QGridLayout(fraAuthorization);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setColumnMinimumWidth(0, 12);
    grid->addWidget(sepLine, 0, 0, 1, 3);
    grid->addWidget(dbaLabel, 1, 0, 1, 3);
    grid->addWidget(userLabel, 2, 1);
    grid->addWidget(txtDBAUser, 2, 2);
    grid->addWidget(passwordLabel, 3, 1);
    grid->addWidget(txtDBAPwd, 3, 2);
    grid->addWidget(lblDomain, 4, 0, 1, 3);
    grid->addWidget(domainUserLabel, 5, 1);
    grid->addWidget(txtDOMUser, 5, 2);
    grid->addWidget(domainPasswordLabel, 6, 1);
    grid->addWidget(txtDOMPwd, 6, 2);
    fraAuthorization->hide();

    cmdOK = new QPushButton(OKText, this);
    cmdCancel = new QPushButton(CancelText, this);
    auto *layout = new QVBoxLayout(this);
    // Makes the dialog shrink or grow with the visible fields, so hiding the credentials leaves no
    // gap.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(lblInfo);
    layout->addWidget(fraAuthorization);
    layout->addSpacing(8);
    layout->addLayout(dialogparts::ButtonRow(cmdOK, cmdCancel));

    // Just the three editable boxes are watched; the locked domain user can't change and has no
    // part in enabling OK.
    for (QLineEdit *box : {txtDBAUser, txtDBAPwd, txtDOMPwd}) {
        box->installEventFilter(this);
        connect(box, &QLineEdit::textChanged, this, &frmLoadSysTabs::UpdateOKState);
    }
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        m_result = dialogparts::ResultOK;
        accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        m_result = dialogparts::ResultCancel;
        reject();
    });
}

bool frmLoadSysTabs::LoadSysTabs(zemobjects::Database *oDB, QWidget *owner)
{
    frmLoadSysTabs dialog(owner);
    dialog.PreparePlain(oDB);
    zemcommon::clsHourglass &hourglass = zemcommon::Hourglass();
    hourglass.Break();
    dialog.exec();
    hourglass.Continue();
    return dialog.ResultCode() == dialogparts::ResultOK;
}

// The three strings go in as proposals and come out trimmed after OK; on false they are unchanged.
// From Version76 on, the domain password box is hidden but still filled, so sDOMPwd returns the
// caller's own value, trimmed.
bool frmLoadSysTabs::LoadSysTabsWithAuthorization(zemobjects::Database *oDB, QString &sDBAUser,
                                                  QString &sDBAPwd, QString &sDOMPwd,
                                                  QWidget *owner)
{
    frmLoadSysTabs dialog(owner);
    dialog.PrepareAuthorization(oDB, sDBAUser, sDBAPwd, sDOMPwd);
    zemcommon::clsHourglass &hourglass = zemcommon::Hourglass();
    hourglass.Break();
    dialog.exec();
    hourglass.Continue();
    if (dialog.ResultCode() != dialogparts::ResultOK)
        return false;
    sDBAUser = platform::basic::Trim(dialog.txtDBAUser->text());
    sDBAPwd = platform::basic::Trim(dialog.txtDBAPwd->text());
    sDOMPwd = platform::basic::Trim(dialog.txtDOMPwd->text());
    return true;
}

void frmLoadSysTabs::PreparePlain(zemobjects::Database *oDB)
{
    // The pointer is kept and read again by Below76, so the Database must outlive the dialog.
    m_database = oDB;
    m_authorization = false;
    // Closing with Esc runs neither button handler, so the result has to start as a cancel.
    m_result = dialogparts::ResultCancel;
    // The label interprets markup, so the name goes through Literal before it is joined to the
    // tags. A null oDB gives an empty name between the quotes.
    const QString name = oDB ? zemlabel::LabelMarkup::Literal(oDB->Name()) : QString();
    dialogparts::SetMarkup(lblInfo, ImageTag() + PlainText + name + QStringLiteral("'.<br>"));
    fraAuthorization->hide();
    UpdateOKState();
    cmdOK->setFocus();
}

void frmLoadSysTabs::PrepareAuthorization(zemobjects::Database *oDB, const QString &sDBAUser,
                                          const QString &sDBAPwd, const QString &sDOMPwd)
{
    m_database = oDB;
    m_authorization = true;
    m_result = dialogparts::ResultCancel;
    const QString name = oDB ? zemlabel::LabelMarkup::Literal(oDB->Name()) : QString();
    dialogparts::SetMarkup(lblInfo, ImageTag() + AuthorizationStart
                                        + (Below76() ? AuthorizationDomain : QString())
                                        + AuthorizationEnd + name + QStringLiteral("'."));
    // Each setText that changes a box triggers UpdateOKState, which already relies on the mode and
    // database set above.
    txtDBAUser->setText(sDBAUser);
    txtDBAPwd->setText(sDBAPwd);
    txtDOMPwd->setText(sDOMPwd);
    for (QWidget *widget : m_domainWidgets)
        widget->setVisible(Below76());
    fraAuthorization->show();
    // Needed even after the setText calls: if all three strings are empty in a new dialog, no
    // textChanged signal is emitted and OK would stay enabled.
    UpdateOKState();
    txtDBAUser->setFocus();
}

// False for a null database, so the domain fields are then hidden and not required. 0x07050000
// counts as below, 0x07060000 does not.
bool frmLoadSysTabs::Below76() const
{
    return m_database && m_database->Version()->Number() < Version76;
}

void frmLoadSysTabs::UpdateOKState()
{
    if (!m_authorization) {
        cmdOK->setEnabled(true);
        return;
    }
    const auto filled = [](const QLineEdit *box) {
        return !platform::basic::Trim(box->text()).isEmpty();
    };
    // Blanks alone do not count as filled. With user "u", password "p" and no domain password, OK
    // is disabled below Version76 and enabled from it on.
    cmdOK->setEnabled(filled(txtDBAUser) && filled(txtDBAPwd)
                      && (!Below76() || filled(txtDOMPwd)));
}

bool frmLoadSysTabs::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        // The selection waits for the event loop, since a click that brings the focus would place
        // the cursor afterwards and clear it. Using the box as context drops the call if the box
        // is destroyed first.
        if (auto *box = qobject_cast<QLineEdit *>(watched))
            QTimer::singleShot(0, box, &QLineEdit::selectAll);
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace zemclient
