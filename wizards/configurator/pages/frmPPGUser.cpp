/*
 * Creates, copies and edits ZEM operators in a property sheet with a general page and a list of
 * server rights. FillFields decides by m_user whether the sheet works on a new or an existing
 * operator, and so whether password boxes or change buttons are shown. OK runs ApplyChanges, which
 * moves the fields into the operator object and then creates or saves it on the server. The
 * password buttons instead act at once through ChangeOnePassword. An operator whose creation
 * failed remains in m_user for another try until DropUncreated removes it, on cancel or after a
 * change of name.
 */
#include "wizards/configurator/pages/frmPPGUser.h"

#include "assets/Resource.h"
#include "assets/ResourceConstants.h"
#include "common/modSelectText.h"
#include "objects/configuration/User.h"
#include "objects/configuration/UserRight.h"
#include "objects/configuration/UserRights.h"
#include "objects/configuration/Users.h"
#include "objects/session/Database.h"
#include "objects/session/State.h"
#include "objects/session/ZEMDatabaseStateConstants.h"
#include "platform/ipc/InstanceNotifier.h"
#include "platform/win/MsgBox.h"
#include "views/core/modZEMError.h"
#include "wizards/common/frmChangePassword.h"
#include "wizards/configurator/pages/ConfigPage_p.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

namespace zemconfigurator {

namespace {

const QString Caption = QStringLiteral("ZEM Operator Properties");
const QString DuplicateTitle = QStringLiteral("Error Creating ZEM Operator");
const QString SaveTitle = QStringLiteral("Error while Save ZEM Operator");
const QString PasswordTitle = QStringLiteral("Error while Change Password");
// Why the password button of the first operator or of the SYSDBA is disabled.
const QString PasswordWhenOffline = QStringLiteral(
    "The password of this operator can only be changed while the database instance is OFFLINE.");
const QString PasswordWhenOnline = QStringLiteral(
    "The password of this operator can only be changed while the database instance is ONLINE.");
// Limits the operator name and the boxes of both passwords alike.
constexpr int NameLength = 18;

QFrame *Rule(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// Makes a line edit that takes at most length characters and, if masked, hides what is typed.
QLineEdit *Box(QWidget *parent, int length, bool masked)
{
    auto *box = new QLineEdit(parent);
    box->setMaxLength(length);
    if (masked)
        box->setEchoMode(QLineEdit::Password);
    return box;
}

// Tells the two operator types whose comment cannot be edited here and which get the locked
// picture.
bool Fixed(const zemobjects::User &user)
{
    return user.UserType() == zemobjects::zemUTZEM || user.UserType() == zemobjects::zemUTDBA;
}

// A box that cannot be typed in shows the button face, one that can the window background.
void SetEditable(QLineEdit *box, bool editable)
{
    box->setReadOnly(!editable);
    // Both brushes come from the style's standard palette, not from the box's present one, so a
    // box can be switched back and forth without losing its original background.
    QPalette palette = box->palette();
    palette.setBrush(QPalette::Base, box->style()->standardPalette().brush(
                                         editable ? QPalette::Base : QPalette::Button));
    box->setPalette(palette);
}

} // namespace

// The role of user depends on the mode: it is the operator to change in ModeEdit, the one to take
// settings from in ModeCopy, and not used in ModeNew.
frmPPGUser::frmPPGUser(std::shared_ptr<zemobjects::Database> database, Mode mode,
                       std::shared_ptr<zemobjects::User> user, zemassets::Resource *resource,
                       platform::ipc::InstanceNotifier *notifier, QWidget *parent)
    : PropertySheet(parent), m_database(std::move(database)), m_mode(mode),
      m_resource(resource), m_notifier(notifier)
{
    if (mode == ModeEdit)
        m_user = std::move(user);
    else if (mode == ModeCopy)
        m_source = std::move(user);
    // The list counts from 1. Its first operator is the template that gives a new operator its
    // rights; with an empty list m_template stays null and the rights page of a new operator is
    // empty.
    const auto users = m_database->Users();
    if (users->Count() > 0)
        m_template = users->Item(1);
    // An edit without an operator gets the title of a new one, matching FillFields, which goes by
    // m_user and not by the mode.
    setWindowTitle(Caption
                   + (mode == ModeEdit && m_user ? QStringLiteral(" - ") + m_user->Name()
                                                 : QStringLiteral(" - New ZEM Operator")));
    SetButtonOKState(ButtonUsable);
    SetButtonCancelState(ButtonUsable);
    SetButtonHelpState(ButtonHidden);
    SetButtonApplyState(ButtonHidden);

    auto *general = new QWidget;
    auto *grid = new QGridLayout(general);
    imgUser = new QLabel(general);
    txtName = Box(general, NameLength, false);
    lblPassword = new QLabel(QStringLiteral("&Password:"), general);
    txtPassword = Box(general, NameLength, true);
    cmdPassword = new QPushButton(QStringLiteral("Change ..."), general);
    lblConfirmPassword = new QLabel(QStringLiteral("&Confirm Password:"), general);
    txtConfirmPassword = Box(general, NameLength, true);
    txtComment = Box(general, 64, false);
    chkDisabled = new QCheckBox(general);
    chkSecondPwd = new QCheckBox(general);
    lblSecondPwd = new QLabel(QStringLiteral("Password #2:"), general);
    txtSecondPwd = Box(general, NameLength, true);
    cmdSecondPwd = new QPushButton(QStringLiteral("Change ..."), general);
    lblConfirmSecondPwd = new QLabel(QStringLiteral("C&onfirm Pwd. #2:"), general);
    txtConfirmSecondPwd = Box(general, NameLength, true);

    auto *lblName = new QLabel(QStringLiteral("&Name:"), general);
    auto *lblComment = new QLabel(QStringLiteral("Co&mment:"), general);
    auto *lblDisabled = new QLabel(QStringLiteral("D&isabled:"), general);
    auto *lblEnableSecond = new QLabel(QStringLiteral("Enable Pwd. #2:"), general);
    lblName->setBuddy(txtName);
    lblPassword->setBuddy(txtPassword);
    lblConfirmPassword->setBuddy(txtConfirmPassword);
    lblComment->setBuddy(txtComment);
    lblDisabled->setBuddy(chkDisabled);
    lblEnableSecond->setBuddy(chkSecondPwd);
    lblSecondPwd->setBuddy(txtSecondPwd);
    lblConfirmSecondPwd->setBuddy(txtConfirmSecondPwd);
    // Cells of one grid row share the value of row, and the last of them advances it. The picture
    // and the name are in row 0, the separator in row 1.
    int row = 0;
    grid->addWidget(imgUser, row, 0, 1, 1, Qt::AlignLeft | Qt::AlignVCenter);
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(lblName);
    nameRow->addWidget(txtName, 1);
    grid->addLayout(nameRow, row++, 1);
    grid->addWidget(Rule(general), row++, 0, 1, 2);
    grid->addWidget(lblPassword, row, 0);
    // The box of a new operator and the button of an existing one share their place.
    auto *passwordCell = new QHBoxLayout;
    passwordCell->addWidget(txtPassword, 1);
    passwordCell->addWidget(cmdPassword);
    grid->addLayout(passwordCell, row++, 1);
    grid->addWidget(lblConfirmPassword, row, 0);
    grid->addWidget(txtConfirmPassword, row++, 1);
    grid->addWidget(Rule(general), row++, 0, 1, 2);
    grid->addWidget(lblComment, row, 0);
    grid->addWidget(txtComment, row++, 1);
    grid->addWidget(lblDisabled, row, 0);
    grid->addWidget(chkDisabled, row++, 1);
    grid->addWidget(Rule(general), row++, 0, 1, 2);
    grid->addWidget(lblEnableSecond, row, 0);
    grid->addWidget(chkSecondPwd, row++, 1);
    grid->addWidget(lblSecondPwd, row, 0);
    // The second password has the same arrangement: either its box or its change button is shown
    // in this place.
    auto *secondCell = new QHBoxLayout;
    secondCell->addWidget(txtSecondPwd, 1);
    secondCell->addWidget(cmdSecondPwd);
    grid->addLayout(secondCell, row++, 1);
    grid->addWidget(lblConfirmSecondPwd, row, 0);
    grid->addWidget(txtConfirmSecondPwd, row++, 1);
    // The row after the last field, 11 here, takes the spare height so that the fields stay at the
    // top.
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(1, 1);
    AddPage(general, QStringLiteral("&General"));

    auto *rights = new QWidget;
    auto *rightsLayout = new QVBoxLayout(rights);
    auto *fraServerRights = new QGroupBox(QStringLiteral("&Rights:"), rights);
    auto *frameLayout = new QVBoxLayout(fraServerRights);
    lstServerRights = new QListWidget(fraServerRights);
    frameLayout->addWidget(lstServerRights);
    rightsLayout->addWidget(fraServerRights);
    AddPage(rights, QStringLiteral("&Server Rights"));

    for (QLineEdit *box : {txtName, txtPassword, txtConfirmPassword, txtComment, txtSecondPwd,
                           txtConfirmSecondPwd}) {
        box->installEventFilter(this);
        connect(box, &QLineEdit::textChanged, this, &frmPPGUser::UpdateOKButton);
    }
    // Only what the user types: an operator's name from the server is shown as it is.
    connect(txtName, &QLineEdit::textEdited, this, [this] { ConfigPage::KeepNameCase(txtName); });
    // Uses clicked because it reacts to the user alone: the setChecked calls in FillFields do not
    // emit it, so filling the sheet does not run the handler.
    connect(chkSecondPwd, &QCheckBox::clicked, this, &frmPPGUser::chkSecondPwd_Click);
    connect(cmdPassword, &QPushButton::clicked, this, &frmPPGUser::ChangeOperatorPassword);
    connect(cmdSecondPwd, &QPushButton::clicked, this, &frmPPGUser::ChangeOperatorSecondPassword);
    // ChangeOnePassword asks for the new password through this callable. It returns false when no
    // password is to be set, and otherwise leaves the password in its argument.
    m_askPassword = [this](QString &password) {
        zemwizcommon::frmChangePassword dialog(this);
        return dialog.ChangePassword(password);
    };
    // Runs after the controls exist and are connected. The text changes it makes already call
    // UpdateOKButton, but the call at its end, when all fields and flags are set, decides the
    // button's state.
    FillFields();
}

frmPPGUser::~frmPPGUser() = default;

namespace {

// Runs the sheet for all three public entry points. The caller's pointer is replaced after OK and
// Cancel alike, so the return value is what tells the two apart.
bool Open(frmPPGUser::Mode mode, std::shared_ptr<zemobjects::Database> database,
          std::shared_ptr<zemobjects::User> &user, zemassets::Resource *resource,
          platform::ipc::InstanceNotifier *notifier, QWidget *parent)
{
    frmPPGUser sheet(std::move(database), mode, user, resource, notifier, parent);
    sheet.exec();
    user = sheet.Operator();
    return !sheet.Canceled();
}

} // namespace

bool frmPPGUser::NewUser(std::shared_ptr<zemobjects::Database> database,
                         std::shared_ptr<zemobjects::User> &user, zemassets::Resource *resource,
                         platform::ipc::InstanceNotifier *notifier, QWidget *parent)
{
    return Open(ModeNew, std::move(database), user, resource, notifier, parent);
}

// On entry user is the operator to copy from; afterwards it holds what the sheet's Operator()
// returns.
bool frmPPGUser::CopyUser(std::shared_ptr<zemobjects::Database> database,
                          std::shared_ptr<zemobjects::User> &user, zemassets::Resource *resource,
                          platform::ipc::InstanceNotifier *notifier, QWidget *parent)
{
    return Open(ModeCopy, std::move(database), user, resource, notifier, parent);
}

bool frmPPGUser::EditUser(std::shared_ptr<zemobjects::Database> database,
                          std::shared_ptr<zemobjects::User> &user, zemassets::Resource *resource,
                          platform::ipc::InstanceNotifier *notifier, QWidget *parent)
{
    return Open(ModeEdit, std::move(database), user, resource, notifier, parent);
}

// Switches both boxes of the second password together. Disabling also clears them, so a half-typed
// entry can neither keep OK disabled through a mismatch nor be sent later.
void frmPPGUser::SetSecondPasswordBoxes(bool enabled)
{
    lblSecondPwd->setEnabled(enabled);
    lblConfirmSecondPwd->setEnabled(enabled);
    for (QLineEdit *box : {txtSecondPwd, txtConfirmSecondPwd}) {
        box->setEnabled(enabled);
        SetEditable(box, enabled);
        if (!enabled)
            box->clear();
    }
}

// Resets the fields and then fills them for one of three cases: an existing operator, a copy of
// m_source, or a new one based on m_template. It also sets m_newUser, m_secondPwdLock and
// m_focusTarget, on which the other methods rely.
void frmPPGUser::FillFields()
{
    for (QLineEdit *box : {txtName, txtPassword, txtConfirmPassword, txtComment, txtSecondPwd,
                           txtConfirmSecondPwd})
        box->clear();
    chkDisabled->setChecked(false);
    chkSecondPwd->setChecked(false);
    const auto picture = [this](int image) {
        if (m_resource)
            imgUser->setPixmap(m_resource->Image32(image));
    };
    if (!m_user) {
        picture(zemassets::zemResImg32User);
        SetEditable(txtName, true);
        // A copy takes over the disabled mark, the comment and the rights. Name and passwords stay
        // empty and must be typed, and the comment of a fixed operator is not carried over.
        if (m_source) {
            chkDisabled->setChecked(m_source->Disabled());
            txtComment->setText(Fixed(*m_source) ? QString() : m_source->Comment());
            FillRights(m_source.get());
        } else {
            // The rights start out checked as they are for the first operator in the list; without
            // one the list stays empty.
            FillRights(m_template.get());
        }
        SetEditable(txtComment, true);
        cmdPassword->hide();
        for (QWidget *control : std::initializer_list<QWidget *>{txtPassword, lblConfirmPassword,
                                                                 txtConfirmPassword})
            control->show();
        cmdSecondPwd->hide();
        txtSecondPwd->show();
        txtConfirmSecondPwd->show();
        // The boxes are visible but stay disabled until the user ticks chkSecondPwd.
        SetSecondPasswordBoxes(false);
        m_secondPwdLock = false;
        m_newUser = true;
        m_focusTarget = txtName;
    } else {
        const bool fixed = Fixed(*m_user);
        picture(fixed ? zemassets::zemResImg32UserLocked : zemassets::zemResImg32User);
        txtName->setText(m_user->Name());
        SetEditable(txtName, false);
        // With a second password in place, the button replaces the boxes. Hiding txtSecondPwd also
        // has an effect later: ApplyChanges takes a hidden box to mean that no second password is
        // to be sent.
        if (m_user->SecondPwdEnabled()) {
            chkSecondPwd->setChecked(true);
            cmdSecondPwd->show();
            txtSecondPwd->hide();
            lblConfirmSecondPwd->hide();
            txtConfirmSecondPwd->hide();
            // Makes chkSecondPwd_Click do nothing, as there are no visible boxes to switch.
            // Clearing the check mark takes effect in ApplyChanges.
            m_secondPwdLock = true;
        } else {
            cmdSecondPwd->hide();
            txtSecondPwd->show();
            txtConfirmSecondPwd->show();
            SetSecondPasswordBoxes(false);
            m_secondPwdLock = false;
        }
        chkDisabled->setChecked(m_user->Disabled());
        txtComment->setText(m_user->Comment());
        SetEditable(txtComment, !fixed);
        // The comment of a fixed operator is read-only, so the focus goes to the name, which is
        // read-only too but can be selected.
        m_focusTarget = fixed ? txtName : txtComment;
        cmdPassword->show();
        txtPassword->hide();
        lblConfirmPassword->hide();
        txtConfirmPassword->hide();
        // The state as the wizard last read it.
        const qint32 state = m_database->State()->Value();
        // Stays true for operators of other types, whose password button does not depend on the
        // database state.
        bool changeable = true;
        QString why;
        if (m_user->UserType() == zemobjects::zemUTZEM) {
            changeable = state == zemobjects::zemDBStateOffline;
            why = PasswordWhenOffline;
        } else if (m_user->UserType() == zemobjects::zemUTDBA) {
            changeable = state == zemobjects::zemDBStateOnline;
            why = PasswordWhenOnline;
        }
        cmdPassword->setEnabled(changeable);
        // The reason is given only while the button is disabled; otherwise an earlier tooltip is
        // cleared.
        cmdPassword->setToolTip(changeable ? QString() : why);
        FillRights(m_user.get());
        m_newUser = false;
    }
    UpdateOKButton();
}

// Shows the rights of the given operator, or an empty list for null. The list is only a view:
// changes of the check marks reach an operator through ReadRights.
void frmPPGUser::FillRights(zemobjects::User *user)
{
    lstServerRights->clear();
    if (!user)
        return;
    const auto rights = user->ServerRights();
    for (qint32 i = 1; i <= rights->Count(); ++i) {
        auto *entry = new QListWidgetItem(rights->Item(i)->Description(), lstServerRights);
        entry->setFlags(entry->flags() | Qt::ItemIsUserCheckable);
        entry->setCheckState(Qt::Unchecked);
    }
    // Needs a second pass because a right finds its row by Index(), and that row must already
    // exist. Index() counts from 1 and rows from 0, so the right with index 3 sets row 2. An index
    // without a row is skipped.
    for (qint32 i = 1; i <= rights->Count(); ++i) {
        const auto right = rights->Item(i);
        if (QListWidgetItem *entry = lstServerRights->item(right->Index() - 1))
            entry->setCheckState(right->Value() ? Qt::Checked : Qt::Unchecked);
    }
    if (lstServerRights->count() > 0)
        lstServerRights->setCurrentRow(0);
    // Wide enough for the longest description beside the scroll bar.
    lstServerRights->setMinimumWidth(lstServerRights->sizeHintForColumn(0)
                                     + 2 * lstServerRights->frameWidth()
                                     + lstServerRights->verticalScrollBar()->sizeHint().width());
}

// The reverse of FillRights, with the same mapping from index to row. It needs m_user to be set
// and changes just the object; the server gets the values with Create or Save. A right without a
// row keeps its value.
void frmPPGUser::ReadRights()
{
    const auto rights = m_user->ServerRights();
    for (qint32 i = 1; i <= rights->Count(); ++i) {
        const auto right = rights->Item(i);
        if (QListWidgetItem *entry = lstServerRights->item(right->Index() - 1))
            right->SetValue(entry->checkState() == Qt::Checked);
    }
}

// Compares trimmed texts, so "abc " confirms "abc". For an existing operator the boxes for the
// first password are hidden and empty, so they match and do not hold OK back.
void frmPPGUser::UpdateOKButton()
{
    const QString password = txtPassword->text().trimmed();
    const bool refused
        = txtName->text().trimmed().isEmpty()
          || txtConfirmPassword->text().trimmed() != password
          || txtConfirmSecondPwd->text().trimmed() != txtSecondPwd->text().trimmed()
          // A new operator needs a password to log on with.
          || (m_newUser && !m_created && password.isEmpty());
    SetButtonOKState(refused ? ButtonDisabled : ButtonUsable);
}

// Opens or closes the boxes for a second password that does not exist yet.
void frmPPGUser::chkSecondPwd_Click()
{
    if (m_secondPwdLock)
        return;
    SetSecondPasswordBoxes(chkSecondPwd->isChecked());
    UpdateOKButton();
}

// Removes an operator that was put in the list for creation but never got created. Existing
// operators and successfully created ones are left alone, so calling it more than once does no
// harm.
void frmPPGUser::DropUncreated()
{
    if (m_newUser && m_user && !m_created) {
        m_database->Users()->RemoveByName(m_user->Name());
        m_user.reset();
    }
}

// Moves the sheet's values into m_user and sends them. The steps build on each other: settle the
// name, make sure m_user exists, fill it, then create or save. False means that nothing was
// accepted and the user can correct the input and press OK again.
bool frmPPGUser::ApplyChanges()
{
    QString name = txtName->text().trimmed();
    // A new name in upper case unless quoted, however it reached the box; a listed one as is.
    if (m_newUser && !name.startsWith(u'"'))
        name = name.toUpper();
    // isHidden reports whether FillFields hid the box itself. isVisible would also be false
    // whenever the other tab is in front, and a typed second password would then not be sent.
    bool sendSecond = !txtSecondPwd->isHidden();
    const auto users = m_database->Users();
    // An operator that a failed OK left under another name is dropped, so
    // that the list holds it under the name now sent.
    if (m_user && m_newUser && !m_created && m_user->Name().compare(name, Qt::CaseInsensitive))
        DropUncreated();
    // After a failed creation m_user is still set, so a second try under the same name skips this
    // block. Otherwise the duplicate check would find the operator left in the list by the first
    // try and refuse the name.
    if (m_newUser && !m_user) {
        if (users->ItemByName(name)) {
            platform::win::MsgBox(QStringLiteral("Cannot create '") + name
                                      + QStringLiteral("'. A ZEM operator with the name you "
                                                       "specified already exists. Specify a "
                                                       "different name."),
                                  platform::win::vbExclamation | platform::win::vbOKOnly,
                                  DuplicateTitle);
            txtName->setFocus();
            return false;
        }
        m_user = users->NewUser(name);
        // Must come before ReadRights, which sets values on the rights the operator already has
        // and adds none.
        m_user->InitServerRights(m_template.get());
    }
    m_user->SetName(name);
    m_user->SetZEMUser(true);
    m_user->SetSQLUser(false);
    m_user->SetDisabled(chkDisabled->isChecked());
    m_user->SetComment(Fixed(*m_user) ? QString() : txtComment->text().trimmed());
    ReadRights();
    m_user->SetPassword(txtPassword->text().trimmed());
    // The check mark was removed from an operator with a second password. An empty one is set, and
    // sendSecond is forced because the hidden box had turned it off.
    if (!chkSecondPwd->isChecked() && m_user->SecondPwdEnabled()) {
        m_user->SetSecondPwd(QString());
        sendSecond = true;
    } else {
        m_user->SetSecondPwd(txtSecondPwd->text().trimmed());
    }
    // Create is used until it has succeeded once; from then on, and for existing operators,
    // changes go through Save.
    const bool ok = ConfigPage::Busy(this, [&] {
        return m_newUser && !m_created ? m_user->Create() : m_user->Save(sendSecond, false);
    });
    // m_user is kept on failure, so the next OK can try again and Cancel can remove it.
    if (!ok) {
        zemviews::modZEMError::ShowLastError(m_database->LastError().get(), SaveTitle);
        return false;
    }
    // From here on DropUncreated leaves the operator in the list.
    m_created = true;
    return true;
}

bool frmPPGUser::OKClicked()
{
    return ApplyChanges();
}

void frmPPGUser::CancelClicked()
{
    // A new operator whose creation failed leaves the list with the sheet.
    DropUncreated();
}

void frmPPGUser::ChangeOperatorPassword()
{
    ChangeOnePassword(false);
}

void frmPPGUser::ChangeOperatorSecondPassword()
{
    ChangeOnePassword(true);
}

// Sets a new first or second password on the server at once, so a later Cancel of the sheet does
// not take it back. The object must be given the password first, since the change methods take no
// argument. Nothing happens without an operator or when the dialog is cancelled.
void frmPPGUser::ChangeOnePassword(bool second)
{
    if (!m_user)
        return;
    QString password;
    if (!m_askPassword(password))
        return;
    if (second)
        m_user->SetSecondPwd(password);
    else
        m_user->SetPassword(password);
    const bool ok = ConfigPage::Busy(this, [this, second] {
        return second ? m_user->ChangeSecondPassword() : m_user->ChangePassword();
    });
    if (!ok) {
        zemviews::modZEMError::ShowLastError(m_database->LastError().get(), PasswordTitle);
        return;
    }
    // The main program replaces a stored password of the first operator.
    if (!second && m_user->UserType() == zemobjects::zemUTZEM && m_notifier)
        m_notifier->AnnouncePasswordChanged(m_database->Name(), m_user->Name(),
                                            m_user->Password());
}

// Selects the text of a box that gets the focus, then lets the base class handle the event as
// usual.
bool frmPPGUser::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        if (auto *box = qobject_cast<QLineEdit *>(watched))
            zemcommon::modSelectText::SelectAllText(box);
    }
    return PropertySheet::eventFilter(watched, event);
}

// Sets the focus chosen by FillFields once the base class has processed the showing.
void frmPPGUser::showEvent(QShowEvent *event)
{
    PropertySheet::showEvent(event);
    if (m_focusTarget)
        m_focusTarget->setFocus();
}

} // namespace zemconfigurator
