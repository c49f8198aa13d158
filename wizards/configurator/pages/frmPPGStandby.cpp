#include "wizards/configurator/pages/frmPPGStandby.h"

#include "assets/Resource.h"
#include "assets/ResourceConstants.h"
#include "objects/configuration/HotStandby.h"
#include "objects/session/Database.h"
#include "objects/session/Version.h"
#include "platform/basic/Basic.h"
#include "platform/controls/SepLine.h"
#include "platform/win/MsgBox.h"
#include "platform/win/Twips.h"
#include "wizards/common/frmInstallations.h"
#include "wizards/configurator/pages/HotStandbyList_p.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

namespace zemconfigurator {

namespace {

const QString Caption = QStringLiteral("Standby Instance Properties");
const QString GeneralTab = QStringLiteral("&General");
const QString ExtendedTab = QStringLiteral("&Extended");
const QString NodeCaption = QStringLiteral("&Node Name:");
const QString LoginHeading = QStringLiteral("Login Information for Standby Node:");
const QString UserCaption = QStringLiteral("&Login Name:");
const QString PasswordCaption = QStringLiteral("&Password:");
const QString InstallationCaption = QStringLiteral("&Installation:");
const QString DelayCaption = QStringLiteral("&Delay Time:");
const QString SaveUserCaption
    = QStringLiteral("&Use login information for the database service on the standby system.");
const QString NoChangeText = QStringLiteral(
    "The properties of a configured standby instance cannot be changed.");
const QString ErrorTitle = QStringLiteral("Error");
const QString DelayRange = QStringLiteral(
    "The delay time must be a whole number from -2147483648 to 2147483647.");
constexpr qint32 LowestVersion = zemobjects::zemVersion75;

} // namespace

frmPPGStandby::frmPPGStandby(zemassets::Resource *resource, QWidget *parent)
    : PropertySheet(parent)
{
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    setWindowTitle(Caption);
    picGeneral = new QWidget;
    picExtended = new QWidget;
    imgStandby = new QLabel(picGeneral);
    if (resource)
        imgStandby->setPixmap(resource->Image32(zemassets::zemResImg32HSSNodes));
    lblNode = new QLabel(NodeCaption, picGeneral);
    txtNode = new QLineEdit(picGeneral);
    lblLogin = new QLabel(LoginHeading, picGeneral);
    lblServerUser = new QLabel(UserCaption, picGeneral);
    txtServerUser = new QLineEdit(picGeneral);
    lblServerPassword = new QLabel(PasswordCaption, picGeneral);
    txtServerPassword = new QLineEdit(picGeneral);
    txtServerPassword->setEchoMode(QLineEdit::Password);
    lblInstallation = new QLabel(InstallationCaption, picGeneral);
    txtInstallation = new QLineEdit(picGeneral);
    cmdInstallation = new QPushButton(QStringLiteral("..."), picGeneral);
    cmdInstallation->setAutoDefault(false);
    cmdInstallation->setFixedWidth(cmdInstallation->fontMetrics().horizontalAdvance(QStringLiteral("...")) * 3);
    lblDelay = new QLabel(DelayCaption, picGeneral);
    txtDelay = new QLineEdit(picGeneral);
    lblNoChange = new QLabel(NoChangeText, picGeneral);
    lblNoChange->setWordWrap(true);
    lblNoChange->setVisible(false);
    chkSaveUser = new QCheckBox(SaveUserCaption, picExtended);
    lblNode->setBuddy(txtNode);
    lblServerUser->setBuddy(txtServerUser);
    lblServerPassword->setBuddy(txtServerPassword);
    lblInstallation->setBuddy(txtInstallation);
    lblDelay->setBuddy(txtDelay);

    auto *grid = new QGridLayout(picGeneral);
    grid->addWidget(imgStandby, 0, 0, Qt::AlignTop);
    grid->addWidget(lblNode, 1, 0);
    grid->addWidget(txtNode, 1, 1, 1, 2);
    grid->addWidget(new platform::controls::SepLine(picGeneral), 2, 0, 1, 3);
    grid->addWidget(lblLogin, 3, 0, 1, 3);
    grid->addWidget(lblServerUser, 4, 0);
    grid->addWidget(txtServerUser, 4, 1, 1, 2);
    grid->addWidget(lblServerPassword, 5, 0);
    grid->addWidget(txtServerPassword, 5, 1, 1, 2);
    grid->addWidget(new platform::controls::SepLine(picGeneral), 6, 0, 1, 3);
    grid->addWidget(lblInstallation, 7, 0);
    grid->addWidget(txtInstallation, 7, 1);
    grid->addWidget(cmdInstallation, 7, 2);
    grid->addWidget(lblDelay, 8, 0);
    grid->addWidget(txtDelay, 8, 1, 1, 2);
    grid->addWidget(lblNoChange, 9, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(10, 1);
    auto *extended = new QVBoxLayout(picExtended);
    extended->addWidget(chkSaveUser);
    extended->addStretch(1);
    for (QLineEdit *box : {txtNode, txtServerUser, txtServerPassword, txtInstallation, txtDelay})
        HotStandbyList::SelectAllOnFocus(box);
    picGeneral->setMinimumWidth(platform::win::TwipsToPixelsX(4800));

    for (QLineEdit *box : {txtNode, txtServerUser, txtServerPassword, txtInstallation, txtDelay})
        connect(box, &QLineEdit::textChanged, this, &frmPPGStandby::UpdateOKButton);
    connect(cmdInstallation, &QPushButton::clicked, this, &frmPPGStandby::cmdInstallation_Click);
}

frmPPGStandby::~frmPPGStandby()
{
    // The Extended panel belongs to the sheet only while its tab is shown.
    if (!picExtended->parent())
        delete picExtended;
}

bool frmPPGStandby::AddStandby(zemobjects::Database *oDB, QString &sNode, QString &sUser,
                               QString &sPassword, QString &sInstallation, qint32 &lDelay,
                               bool &bSaveUser)
{
    return Open(false, oDB, sNode, sUser, sPassword, sInstallation, lDelay, bSaveUser);
}

bool frmPPGStandby::EditStandby(zemobjects::Database *oDB, QString &sNode, QString &sUser,
                                QString &sPassword, QString &sInstallation, qint32 &lDelay,
                                bool &bSaveUser)
{
    return Open(true, oDB, sNode, sUser, sPassword, sInstallation, lDelay, bSaveUser);
}

bool frmPPGStandby::Open(bool editMode, zemobjects::Database *oDB, QString &sNode,
                         QString &sUser, QString &sPassword, QString &sInstallation,
                         qint32 &lDelay, bool &bSaveUser)
{
    FillFor(editMode, oDB, sNode, sUser, sPassword, sInstallation, lDelay, bSaveUser);
    exec();
    if (Canceled())
        return false;
    sNode = m_node;
    sUser = m_user;
    sPassword = m_password;
    sInstallation = m_installation;
    lDelay = m_delay;
    bSaveUser = m_saveUser;
    return true;
}

void frmPPGStandby::Lock(QLabel *label, QLineEdit *box)
{
    label->setEnabled(false);
    box->setReadOnly(true);
    box->setEnabled(false);
}

void frmPPGStandby::FillFor(bool editMode, zemobjects::Database *oDB, const QString &sNode,
                            const QString &sUser, const QString &sPassword,
                            const QString &sInstallation, qint32 lDelay, bool bSaveUser)
{
    m_editMode = editMode;
    m_database = oDB;
    m_node = sNode;
    m_user = sUser;
    m_password = sPassword;
    m_installation = sInstallation;
    m_delay = lDelay;
    m_saveUser = bSaveUser;
    m_configured = editMode && oDB && oDB->HotStandby()->NodeExists(sNode);
    if (PageCount() == 0)
        AddPage(picGeneral, GeneralTab);
    setWindowTitle(editMode ? sNode + QStringLiteral(" - ") + Caption : Caption);
    txtNode->setText(sNode);
    txtServerUser->setText(sUser);
    txtServerPassword->setText(sPassword);
    txtInstallation->setText(sInstallation);
    txtDelay->setText(QString::number(lDelay));
    chkSaveUser->setChecked(bSaveUser);
    m_focusTarget = txtNode;
    if (editMode) {
        lblNode->setEnabled(false);
        txtNode->setReadOnly(true);
        if (m_configured) {
            // The server has no command that changes a configured standby instance, so its
            // delay is shown and not offered for a change.
            Lock(lblServerUser, txtServerUser);
            Lock(lblServerPassword, txtServerPassword);
            Lock(lblInstallation, txtInstallation);
            Lock(lblDelay, txtDelay);
            chkSaveUser->setEnabled(false);
            lblNoChange->setVisible(true);
            m_focusTarget = nullptr;
        } else {
            m_focusTarget = txtServerUser;
        }
    }
    if (oDB && oDB->OS() == zemobjects::zemOSWin32 && PageCount() < 2)
        AddPage(picExtended, ExtendedTab);
    UpdateOKButton();
}

void frmPPGStandby::showEvent(QShowEvent *event)
{
    PropertySheet::showEvent(event);
    if (m_focusTarget)
        m_focusTarget->setFocus();
    else
        ButtonCancel()->setFocus();
}

void frmPPGStandby::UpdateOKButton()
{
    const QString node = platform::basic::Trim(txtNode->text());
    cmdInstallation->setEnabled(!node.isEmpty() && !m_configured);
    if (m_configured) {
        SetButtonOKState(ButtonUsable);
        return;
    }
    const bool complete = !node.isEmpty()
                          && !platform::basic::Trim(txtServerUser->text()).isEmpty()
                          && !platform::basic::Trim(txtServerPassword->text()).isEmpty();
    SetButtonOKState(complete ? ButtonUsable : ButtonDisabled);
}

bool frmPPGStandby::OKClicked()
{
    using namespace platform::win;
    if (m_configured)
        return true; // nothing to take over
    const QString node = m_editMode ? m_node : platform::basic::Trim(txtNode->text());
    const QString user = platform::basic::Trim(txtServerUser->text());
    const QString password = platform::basic::Trim(txtServerPassword->text());
    const QString installation = platform::basic::Trim(txtInstallation->text());
    const double delay = std::nearbyint(platform::basic::Val(txtDelay->text()));
    if (delay > std::numeric_limits<qint32>::max() || delay < std::numeric_limits<qint32>::min()) {
        MsgBox(DelayRange, vbExclamation, ErrorTitle);
        txtDelay->setFocus();
        return false;
    }
    // What the server's command could not carry is refused here, while it can still be mended.
    const QString refusal = zemobjects::HotStandby::AddNodeRefusal(node, user, password,
                                                                   installation);
    if (!refusal.isEmpty()) {
        MsgBox(refusal, vbExclamation, ErrorTitle);
        return false;
    }
    m_node = node;
    m_user = user;
    m_password = password;
    m_installation = installation;
    m_delay = platform::basic::CLng(platform::basic::Val(txtDelay->text()));
    m_saveUser = chkSaveUser->isChecked();
    return true;
}

void frmPPGStandby::cmdInstallation_Click()
{
    zemwizcommon::frmInstallations chooser(this);
    QString version;
    QString path;
    if (chooser.GetInstallation(platform::basic::Trim(txtNode->text()), LowestVersion, version,
                                path))
        txtInstallation->setText(path);
}

} // namespace zemconfigurator
