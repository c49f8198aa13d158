/*
 * Lets the user create, edit or copy a database user, user group or group member on a two-tab
 * sheet. The constructor builds the widgets once, then InitDialog reads the version-dependent
 * gates and fills both tabs for the mode. Changes in the text fields run CheckInput, which
 * switches the OK button. OK leads to ApplyChanges, which writes the fields into the shared entry
 * and then calls Create, Copy or Alter. Each choice is a list with a read-only twin box, and which
 * of the two is hidden is state that the apply step reads back.
 */
#include "wizards/configurator/pages/frmPPGSQLUser.h"

#include "assets/Resource.h"
#include "assets/ResourceConstants.h"
#include "common/modSelectText.h"
#include "controls/label/Label.h"
#include "objects/catalog/SQLUser.h"
#include "objects/catalog/SQLUsers.h"
#include "objects/catalog/modQuote.h"
#include "objects/session/Database.h"
#include "objects/session/Version.h"
#include "platform/win/MsgBox.h"
#include "platform/win/Twips.h"
#include "views/core/modZEMError.h"
#include "wizards/configurator/modQuote.h"
#include "wizards/configurator/pages/ConfigPage_p.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyle>

#include <limits>
#include <utility>

using namespace Qt::StringLiterals;

namespace zemconfigurator {

namespace {

const QString UserCaption = u"Database User Properties"_s;
const QString GroupCaption = u"Database User Group Properties"_s;
const QString NewUserSuffix = u" - New User"_s;
const QString NewGroupSuffix = u" - New User Group"_s;
const QString NewMemberSuffix = u" - New User for User Group"_s;
const QString CopySuffix = u" - Copy User"_s;
// The info texts end inside an open quote. InitDialog appends the name and the closing "'.", so a
// changed wording must still end with the opening quote.
const QString NewMemberInfo = u"<img 0> <li>The new user inherits all properties from the user group '"_s;
const QString MemberInfo = u"<img 0> <li>The user inherits all properties from the user group '"_s;
const QString CopyInfo
    = u"<img 0> <li>The new user inherits all properties from the existing user '"_s;
const QString CreateTitle = u"Error while create database user"_s;
const QString CopyTitle = u"Error while copy database user"_s;
const QString AlterTitle = u"Error while alter database user"_s;
const QString TooLargeTitle = u"Invalid Value"_s;
const QString TooLargeText = u"The value of %1 must not be greater than 2147483647."_s;
const QString PasswordText = u"&Password:"_s;
const QString NewPasswordText = u"New &Password:"_s;
// The class and code names are display text and lookup key at once: ShowChoice searches the lists
// for the strings the entry returns, and ApplyChanges hands the chosen text back to the entry. A
// reworded name would no longer be found.
const QString ClassDBA = u"DBA"_s;
const QString ClassStandard = u"STANDARD"_s;
const QString ClassResource = u"RESOURCE"_s;
const QString ConnectNotExclusive = u"NOT EXCLUSIVE"_s;
const QString ConnectExclusive = u"EXCLUSIVE"_s;
const QString ConnectDisabled = u"DISABLED"_s;
const QString CodeDefault = u"DEFAULT"_s;
const QString CodeAscii = u"ASCII"_s;
const QString CodeUnicode = u"UNICODE"_s;
const QString UnitsNote = u"Units of 8 KB."_s;
const QString TimeoutNote = u"Must be between 30 and 32400 seconds."_s;
const QString CostNote = u"Cost Limit must be greater than Cost Warning."_s;
constexpr int NameLength = 20;
// 2147483647 has ten digits, so a field must admit ten. That also lets in values up to 9999999999,
// which is why DigitValue checks the range again.
constexpr int DigitLength = 10;
// Argument for ShowPage. It stands for the Extended tab, the second one added, and must change
// with the order of the AddPage calls.
constexpr int ExtendedPage = 2;
constexpr int SheetWidthTwips = 8100;
constexpr int SheetHeightTwips = 5700;
// Both bounds are inclusive in CheckInput, and TimeoutNote spells them out for the user, so the
// three must change together.
constexpr qint64 TimeoutLowest = 30;
constexpr qint64 TimeoutHighest = 32400;
constexpr qint32 Version760004 = zemobjects::zemVersion760003 + 1;

QFrame *Rule(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

QLineEdit *Box(QWidget *parent, int length, bool masked = false)
{
    auto *box = new QLineEdit(parent);
    box->setMaxLength(length);
    if (masked)
        box->setEchoMode(QLineEdit::Password);
    return box;
}

// Swaps only the background brush and takes it from the style's standard palette, not from the
// box. Painting with Base therefore undoes an earlier Button colour.
void Paint(QLineEdit *box, QPalette::ColorRole role)
{
    QPalette palette = box->palette();
    palette.setBrush(QPalette::Base, box->style()->standardPalette().brush(role));
    box->setPalette(palette);
}

// Resets read-only and enabled state together, since the box may come from either SetDisabled or
// SetReadOnly. A changed text raises textChanged at once, so CheckInput can run while a sheet is
// only partly filled.
void SetEditable(QLineEdit *box, const QString &text)
{
    box->setText(text);
    Paint(box, QPalette::Base);
    box->setReadOnly(false);
    box->setEnabled(true);
}

// For values that do not apply or are inherited: the box is grey and takes no focus. The read-only
// flag is left as it was; SetEditable clears it.
void SetDisabled(QLineEdit *box, const QString &text)
{
    box->setText(text);
    Paint(box, QPalette::Button);
    box->setEnabled(false);
}

// Unlike a disabled box, this one stays enabled, so its text can still be focused, selected and
// copied.
void SetReadOnly(QLineEdit *box, const QString &text)
{
    box->setText(text);
    Paint(box, QPalette::Button);
    box->setReadOnly(true);
    box->setEnabled(true);
}

// An empty text clears the selection. A text missing from the list does the same, because findText
// then returns -1, so the list has to be filled before this call.
void ShowChoice(QComboBox *list, QLineEdit *twin, const QString &text)
{
    twin->hide();
    list->show();
    list->setCurrentIndex(text.isEmpty() ? -1 : list->findText(text));
}

// Hiding the list does more than change the look: ChoiceText and ApplyChanges take a hidden list
// as a sign that there is no choice to apply.
void ShowFixed(QComboBox *list, QLineEdit *twin, const QString &text)
{
    list->hide();
    SetReadOnly(twin, text);
    twin->show();
}

// The text of a shown list; a fixed value has none.
QString ChoiceText(const QComboBox *list)
{
    // isHidden reports only an explicit hide. isVisible would also be false for a list on the tab
    // that is not in front, and the user's choice there would be dropped.
    return list->isHidden() ? QString() : list->currentText();
}

// Zero and negative numbers appear as an empty field, and ApplyLimits turns an empty field back
// into 0. So 1500 shows as "1500" and 0 as nothing.
QString Positive(qint32 value)
{
    return value > 0 ? QString::number(value) : QString();
}

// A digit field as a number; an empty field is 0. Ten digits fit into 64 bits.
qint64 Digits(const QLineEdit *field)
{
    return field->text().toLongLong();
}

// Connection mode list positions: NOT EXCLUSIVE, EXCLUSIVE, DISABLED.
constexpr zemobjects::ZEMSQLUserConnectConstants ConnectOfPosition[] = {
    zemobjects::zemSQLUserConnectMultiple, zemobjects::zemSQLUserConnectSingle,
    zemobjects::zemSQLUserConnectDisabled};

} // namespace

// Needs a database and an entry; copy mode also needs a source, because InitDialog dereferences
// it. Open and CopySQLUser check this before they get here. The item type must be settled before
// InitDialog runs, as captions, lists and enabled fields all depend on it.
frmPPGSQLUser::frmPPGSQLUser(std::shared_ptr<zemobjects::Database> oDB, Mode mode,
                             qint32 lItemType, std::shared_ptr<zemobjects::SQLUser> oSQLUser,
                             std::shared_ptr<zemobjects::SQLUser> other,
                             zemassets::Resource *resource, QWidget *parent)
    : PropertySheet(parent), m_database(std::move(oDB)), m_mode(mode),
      m_entry(std::move(oSQLUser)), m_resource(resource)
{
    if (mode == ModeCopy) {
        m_source = std::move(other);
        m_itemType = zemobjects::zemSQLUserItemTypeUser;
    } else {
        m_group = std::move(other);
        // The type comes from m_entry because oSQLUser has already been moved from in the
        // initializer list.
        m_itemType = mode == ModeNew ? lItemType : qint32(m_entry->ItemType());
    }
    // A member needs its group; without one it is created as a user of the top level.
    if (m_itemType == zemobjects::zemSQLuserItemTypeUserInGroup && !m_group)
        m_itemType = zemobjects::zemSQLUserItemTypeUser;
    // Item types run from 0 to 2. Any other number, such as 7, is handled as a plain user.
    if (m_itemType < 0 || m_itemType > 2)
        m_itemType = zemobjects::zemSQLUserItemTypeUser;
    // Must be set before InitDialog, which uses the logon user for the replication gate and for
    // offering DBA.
    m_logonUser = m_database->SQLUsers()->Current();
    SetButtonOKState(ButtonUsable);
    SetButtonCancelState(ButtonUsable);
    SetButtonHelpState(ButtonHidden);
    SetButtonApplyState(ButtonHidden);
    // One size for every mode, so that the tabs do not jump between sheets.
    setMinimumSize(platform::win::TwipsToPixelsX(SheetWidthTwips),
                   platform::win::TwipsToPixelsY(SheetHeightTwips));

    auto *general = new QWidget;
    auto *grid = new QGridLayout(general);
    imgUser = new QLabel(general);
    auto *lblName = new QLabel(u"&Name:"_s, general);
    txtName = Box(general, NameLength);
    lblPassword = new QLabel(PasswordText, general);
    txtPassword = Box(general, NameLength, true);
    cmdPassword = new QPushButton(u"Change ..."_s, general);
    lblConfirmPassword = new QLabel(u"&Confirm Password:"_s, general);
    txtConfirmPassword = Box(general, NameLength, true);
    auto *lblUsermode = new QLabel(u"&User Class:"_s, general);
    comUsermode = new QComboBox(general);
    txtUsermode = Box(general, 32);
    auto *lblConnectMode = new QLabel(u"Connection &Mode:"_s, general);
    comConnectMode = new QComboBox(general);
    txtConnectMode = Box(general, 32);
    // The mark-up label sets its own height from its width; its place in the layout follows it.
    m_infoPlace = new QWidget(general);
    lblInfo = ConfigPage::NewLabel(m_infoPlace);
    m_infoPlace->hide();
    // The filter watches for Resize on this widget, so that PlaceInfo can fit the label to each
    // new width.
    m_infoPlace->installEventFilter(this);
    lblName->setBuddy(txtName);
    lblPassword->setBuddy(txtPassword);
    lblConfirmPassword->setBuddy(txtConfirmPassword);
    lblUsermode->setBuddy(comUsermode);
    lblConnectMode->setBuddy(comConnectMode);

    int row = 0;
    auto *nameCell = new QHBoxLayout;
    nameCell->addWidget(imgUser);
    nameCell->addStretch(1);
    nameCell->addWidget(lblName);
    grid->addLayout(nameCell, row, 0);
    grid->addWidget(txtName, row++, 1);
    grid->addWidget(Rule(general), row++, 0, 1, 2);
    grid->addWidget(lblPassword, row, 0);
    // The box of a new user and the button of an existing one share their place.
    auto *passwordCell = new QHBoxLayout;
    passwordCell->addWidget(txtPassword, 1);
    passwordCell->addWidget(cmdPassword, 0, Qt::AlignLeft);
    grid->addLayout(passwordCell, row++, 1);
    grid->addWidget(lblConfirmPassword, row, 0);
    grid->addWidget(txtConfirmPassword, row++, 1);
    grid->addWidget(Rule(general), row++, 0, 1, 2);
    grid->addWidget(lblUsermode, row, 0);
    auto *classCell = new QHBoxLayout;
    classCell->addWidget(comUsermode, 1);
    classCell->addWidget(txtUsermode, 1);
    grid->addLayout(classCell, row++, 1);
    grid->addWidget(lblConnectMode, row, 0);
    auto *connectCell = new QHBoxLayout;
    connectCell->addWidget(comConnectMode, 1);
    connectCell->addWidget(txtConnectMode, 1);
    grid->addLayout(connectCell, row++, 1);
    // The empty stretching row takes the spare height. It keeps the fields at the top and the info
    // text at the bottom edge.
    grid->setRowStretch(row++, 1);
    grid->addWidget(m_infoPlace, row++, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    AddPage(general, u"&General"_s);

    auto *extended = new QWidget;
    auto *table = new QGridLayout(extended);
    // Builds a label and number box as a pair. The validator accepts digits or nothing, so no sign
    // can be typed and a typed number is never negative. It does not restrict setText.
    const auto digitField = [extended](const QString &caption) {
        auto *field = Box(extended, DigitLength);
        field->setValidator(
            new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), field));
        auto *label = new QLabel(caption, extended);
        label->setBuddy(field);
        return std::pair{label, field};
    };
    const auto note = [extended](const QString &text) {
        return new QLabel(text, extended);
    };
    const auto [lblPermlimit, permlimit] = digitField(u"&Perm Limit:"_s);
    const auto [lblTemplimit, templimit] = digitField(u"&Temp Limit:"_s);
    const auto [lblTimeout, timeout] = digitField(u"Time&out:"_s);
    const auto [lblCostwarning, costwarning] = digitField(u"&Cost Warning:"_s);
    const auto [lblCostlimit, costlimit] = digitField(u"Cost &Limit:"_s);
    txtPermlimit = permlimit;
    txtTemplimit = templimit;
    txtTimeout = timeout;
    txtCostwarning = costwarning;
    txtCostlimit = costlimit;
    auto *lblDefaultCode = new QLabel(u"&Default Code:"_s, extended);
    comDefaultCode = new QComboBox(extended);
    txtDefaultCode = Box(extended, 32);
    lblDefaultCode->setBuddy(comDefaultCode);
    lblReplication = new QLabel(u"&Replication User:"_s, extended);
    chkReplication = new QCheckBox(extended);
    lblReplication->setBuddy(chkReplication);

    row = 0;
    table->addWidget(lblPermlimit, row, 0);
    table->addWidget(txtPermlimit, row, 1);
    table->addWidget(note(UnitsNote), row++, 2);
    table->addWidget(lblTemplimit, row, 0);
    table->addWidget(txtTemplimit, row, 1);
    table->addWidget(note(UnitsNote), row++, 2);
    table->addWidget(Rule(extended), row++, 0, 1, 3);
    table->addWidget(lblTimeout, row, 0);
    table->addWidget(txtTimeout, row, 1);
    table->addWidget(note(TimeoutNote), row++, 2);
    table->addWidget(Rule(extended), row++, 0, 1, 3);
    table->addWidget(lblCostwarning, row, 0);
    table->addWidget(txtCostwarning, row++, 1);
    table->addWidget(lblCostlimit, row, 0);
    table->addWidget(txtCostlimit, row, 1);
    // The note spans both cost rows. The row counter still stands on the limit row here: with the
    // limit in row 6, the note starts in row 5 and covers 5 and 6.
    table->addWidget(note(CostNote), row - 1, 2, 2, 1);
    ++row;
    table->addWidget(Rule(extended), row++, 0, 1, 3);
    table->addWidget(lblDefaultCode, row, 0);
    auto *codeCell = new QHBoxLayout;
    codeCell->addWidget(comDefaultCode, 1);
    codeCell->addWidget(txtDefaultCode, 1);
    table->addLayout(codeCell, row++, 1);
    table->addWidget(lblReplication, row, 0);
    table->addWidget(chkReplication, row++, 1);
    table->setRowStretch(row, 1);
    table->setColumnStretch(2, 1);
    AddPage(extended, u"&Extended"_s);

    // These boxes share two hooks: the event filter selects their text on focus, and textChanged
    // rechecks the OK button. The lists and the check box need neither, because CheckInput does
    // not read them.
    for (QLineEdit *box : {txtName, txtPassword, txtConfirmPassword, txtPermlimit, txtTemplimit,
                           txtTimeout, txtCostwarning, txtCostlimit}) {
        box->installEventFilter(this);
        connect(box, &QLineEdit::textChanged, this, &frmPPGSQLUser::CheckInput);
    }
    connect(txtName, &QLineEdit::textChanged, this, [this] { ConfigPage::KeepNameCase(txtName); });
    connect(cmdPassword, &QPushButton::clicked, this, &frmPPGSQLUser::cmdPassword_Click);
    // Has to come last: it writes to the widgets of both tabs, and the text changes it causes
    // already reach CheckInput.
    InitDialog();
}

frmPPGSQLUser::~frmPPGSQLUser() = default;

namespace {

// Runs the sheet modally and returns when it closes. The sheet is a local object, so the result
// reaches the caller through the shared entry. Without a database or an entry it returns false and
// shows nothing; a null "other" is passed on, since it is valid for the top level.
bool Open(std::shared_ptr<zemobjects::Database> database, frmPPGSQLUser::Mode mode,
          qint32 itemType, std::shared_ptr<zemobjects::SQLUser> entry,
          std::shared_ptr<zemobjects::SQLUser> other, zemassets::Resource *resource,
          QWidget *parent)
{
    if (!database || !entry)
        return false;
    frmPPGSQLUser sheet(std::move(database), mode, itemType, std::move(entry), std::move(other),
                        resource, parent);
    sheet.exec();
    return !sheet.Canceled();
}

} // namespace

bool frmPPGSQLUser::NewSQLUser(std::shared_ptr<zemobjects::Database> oDB,
                               std::shared_ptr<zemobjects::SQLUser> oSQLUser, qint32 lItemType,
                               std::shared_ptr<zemobjects::SQLUser> oSQLUsergroup,
                               zemassets::Resource *resource, QWidget *parent)
{
    return Open(std::move(oDB), ModeNew, lItemType, std::move(oSQLUser),
                std::move(oSQLUsergroup), resource, parent);
}

bool frmPPGSQLUser::EditSQLUser(std::shared_ptr<zemobjects::Database> oDB,
                                std::shared_ptr<zemobjects::SQLUser> oSQLUser,
                                std::shared_ptr<zemobjects::SQLUser> oSQLUsergroup,
                                zemassets::Resource *resource, QWidget *parent)
{
    // The 0 is only a filler: outside new mode the constructor does not read this argument.
    return Open(std::move(oDB), ModeEdit, 0, std::move(oSQLUser), std::move(oSQLUsergroup),
                resource, parent);
}

bool frmPPGSQLUser::CopySQLUser(std::shared_ptr<zemobjects::Database> oDB,
                                std::shared_ptr<zemobjects::SQLUser> oSQLUser,
                                std::shared_ptr<zemobjects::SQLUser> oSrcSQLUser,
                                zemassets::Resource *resource, QWidget *parent)
{
    // A missing source must stop here, as the sheet reads its name at once. A missing group in the
    // other modes is no obstacle: the constructor then falls back to a plain user.
    if (!oSrcSQLUser)
        return false;
    return Open(std::move(oDB), ModeCopy, 0, std::move(oSQLUser), std::move(oSrcSQLUser),
                resource, parent);
}

// Refilling is needed because the DBA entry and the replication flag depend on the logon user. It
// also discards what was typed so far. A null user is allowed and turns both offers off.
void frmPPGSQLUser::SetLogonUser(std::shared_ptr<zemobjects::SQLUser> user)
{
    m_logonUser = std::move(user);
    InitDialog();
}

// InitDialog stores the result in m_gates, so that filling the sheet and applying it later follow
// the same answers.
frmPPGSQLUser::Gates frmPPGSQLUser::ReadGates() const
{
    Gates gates;
    const auto version = m_database->Version();
    // This gate compares the main version number, while the gates below compare the full number
    // because they begin at a particular build.
    gates.limits = version->NumberMain() <= zemobjects::zemversion73;
    gates.defaultCode = version->Number() >= zemobjects::zemVersion7403;
    // The null test has to stand before the IsSystemUser call; without a logon user the gate stays
    // closed.
    gates.replication = version->Number() >= Version760004 && m_logonUser
                        && m_logonUser->IsSystemUser();
    gates.disabledMode = zemobjects::modQuote::ConnectOptionPossible(m_database.get());
    gates.unicode = m_database->UNICODE();
    return gates;
}

bool frmPPGSQLUser::OffersDBA() const
{
    return m_logonUser && m_logonUser->UserMode() == zemobjects::zemSQLUserModeSysDBA
           && m_itemType != zemobjects::zemSQLUserItemTypeGroup;
}

// Qt selects the first item when an empty combo box is filled, which would be DBA if offered.
// ShowChoice must therefore follow each call to set the intended class.
void frmPPGSQLUser::FillClasses(bool withDBA)
{
    comUsermode->clear();
    if (withDBA)
        comUsermode->addItem(ClassDBA);
    comUsermode->addItems({ClassStandard, ClassResource});
}

void frmPPGSQLUser::InitDialog()
{
    // Comes first because the connection list and both tab fillers read the gates.
    m_gates = ReadGates();
    m_focusTarget = nullptr;
    const bool group = m_itemType == zemobjects::zemSQLUserItemTypeGroup;
    const bool member = m_itemType == zemobjects::zemSQLuserItemTypeUserInGroup;
    QString caption = group ? GroupCaption : UserCaption;
    QString info;
    switch (m_mode) {
    case ModeNew:
        caption += group ? NewGroupSuffix : member ? NewMemberSuffix : NewUserSuffix;
        // m_group cannot be null here: the constructor turns a member without a group into a plain
        // user.
        if (member)
            info = NewMemberInfo + m_group->Groupname() + u"'."_s;
        break;
    case ModeEdit:
        caption += u" - "_s
                   + (group ? m_entry->Groupname() : member ? m_entry->Name() : m_entry->UserName());
        if (member)
            info = MemberInfo + m_group->Groupname() + u"'."_s;
        break;
    case ModeCopy:
        caption += CopySuffix;
        info = CopyInfo + m_source->UserName() + u"'."_s;
        break;
    }
    setWindowTitle(caption);
    lblInfo->SetText(info);
    m_infoPlace->setVisible(!info.isEmpty());
    // Runs after SetText, since the label's height depends on its text. Until the layout has set
    // the real width this is provisional, and the Resize event corrects it.
    PlaceInfo();
    if (m_resource)
        imgUser->setPixmap(m_resource->Image32(group ? zemassets::zemResImg32Usergroup
                                                     : zemassets::zemResImg32UserBlue));
    comConnectMode->clear();
    // The order must match ConnectOfPosition, because ApplyChanges translates by position and not
    // by text. DISABLED comes last, so leaving it out does not shift the others.
    comConnectMode->addItems({ConnectNotExclusive, ConnectExclusive});
    if (m_gates.disabledMode)
        comConnectMode->addItem(ConnectDisabled);
    InitGeneral();
    InitExtended();
    if (m_mode != ModeEdit)
        m_focusTarget = txtName;
    // Needed although textChanged is connected: setText with an unchanged text raises no signal,
    // and checks made during filling saw a mixture of old and new fields.
    CheckInput();
}

// Chooses for each field whether it can be edited, is fixed or is hidden. It expects the
// connection list to be filled already, but fills the class list itself where a class can be
// chosen.
void frmPPGSQLUser::InitGeneral()
{
    const bool group = m_itemType == zemobjects::zemSQLUserItemTypeGroup;
    const bool member = m_itemType == zemobjects::zemSQLuserItemTypeUserInGroup;
    lblPassword->setText(PasswordText);
    // A user group is given no password, so for it the boxes stay in place, empty and greyed. The
    // boxes and the "Change ..." button are never shown together.
    const auto showPasswordBoxes = [this](bool enabled) {
        for (QWidget *control : std::initializer_list<QWidget *>{
                 txtPassword, lblConfirmPassword, txtConfirmPassword})
            control->show();
        cmdPassword->hide();
        for (QLineEdit *box : {txtPassword, txtConfirmPassword}) {
            if (enabled)
                SetEditable(box, QString());
            else
                SetDisabled(box, QString());
        }
    };
    switch (m_mode) {
    case ModeNew:
        SetEditable(txtName, QString());
        showPasswordBoxes(!group);
        // A member takes class and connection mode from its group, so the group's values are shown
        // and neither can be chosen.
        if (member) {
            ShowFixed(comUsermode, txtUsermode, m_group->UserModeString());
            ShowFixed(comConnectMode, txtConnectMode, m_group->UserConnectString(true));
        } else {
            FillClasses(OffersDBA());
            ShowChoice(comUsermode, txtUsermode, ClassStandard);
            ShowChoice(comConnectMode, txtConnectMode, ConnectNotExclusive);
        }
        break;
    case ModeEdit:
        // A member's name holds its group's too: it may be longer than a typed one.
        txtName->setMaxLength(qMax(NameLength, int(m_entry->Name().size())));
        // setText cuts a text to the maximum length, so the length has to be raised before this
        // line.
        SetReadOnly(txtName, m_entry->Name());
        if (group) {
            showPasswordBoxes(false);
        } else {
            // An existing password is not displayed. While the boxes are hidden, CheckInput asks
            // for no password and ApplyChanges passes an empty one to Alter. Clearing them removes
            // input left from an earlier filling.
            txtPassword->hide();
            lblConfirmPassword->hide();
            txtConfirmPassword->hide();
            txtPassword->clear();
            txtConfirmPassword->clear();
            cmdPassword->show();
        }
        if (member) {
            ShowFixed(comUsermode, txtUsermode, m_group->UserModeString());
            ShowFixed(comConnectMode, txtConnectMode, m_group->UserConnectString(true));
        } else {
            // Only the class of a system user is fixed; the connection mode below stays
            // selectable.
            if (m_entry->IsSystemUser()) {
                ShowFixed(comUsermode, txtUsermode, m_entry->UserModeString());
            } else {
                FillClasses(OffersDBA());
                ShowChoice(comUsermode, txtUsermode, m_entry->UserModeString());
            }
            ShowChoice(comConnectMode, txtConnectMode, m_entry->UserConnectString(true));
        }
        break;
    case ModeCopy:
        SetEditable(txtName, QString());
        showPasswordBoxes(true);
        ShowFixed(comUsermode, txtUsermode, m_source->UserModeString());
        ShowFixed(comConnectMode, txtConnectMode, m_source->UserConnectString(true));
        break;
    }
}

void frmPPGSQLUser::InitExtended()
{
    comDefaultCode->clear();
    comDefaultCode->addItems({CodeDefault, CodeAscii});
    if (m_gates.unicode)
        comDefaultCode->addItem(CodeUnicode);
    const bool inherits = m_mode == ModeCopy
                          || m_itemType == zemobjects::zemSQLuserItemTypeUserInGroup;
    // Values taken over from a source or group are display only. Because of the early return,
    // ShowInherited has to set every control of this tab itself.
    if (inherits) {
        ShowInherited(m_mode == ModeCopy ? *m_source : *m_group);
        return;
    }
    const bool edit = m_mode == ModeEdit;
    // A new entry starts with blank fields whatever numbers it holds. In edit mode a timeout of
    // 1800 shows as "1800" and 0 as an empty field.
    const auto value = [edit](qint32 number) { return edit ? Positive(number) : QString(); };
    for (auto [field, number] : {std::pair{txtPermlimit, m_entry->PermLimit()},
                                 std::pair{txtTemplimit, m_entry->TempLimit()}}) {
        // With the gate closed the box is blank and disabled, and ApplyLimits leaves the entry's
        // own limits untouched.
        if (m_gates.limits)
            SetEditable(field, value(number));
        else
            SetDisabled(field, QString());
    }
    SetEditable(txtTimeout, value(m_entry->MaxTimeout()));
    SetEditable(txtCostwarning, value(m_entry->CostWarning()));
    SetEditable(txtCostlimit, value(m_entry->CostLimit()));
    if (m_gates.defaultCode)
        ShowChoice(comDefaultCode, txtDefaultCode,
                   edit ? m_entry->DefaultCodeString() : CodeDefault);
    else
        ShowFixed(comDefaultCode, txtDefaultCode, QString());
    lblReplication->setVisible(m_gates.replication);
    chkReplication->setVisible(m_gates.replication);
    // The flag can be chosen only while creating: ApplyChanges writes it in new mode alone, so for
    // an existing user the box just shows the state.
    chkReplication->setEnabled(!edit);
    chkReplication->setChecked(edit && m_entry->IsReplicationUser());
}

void frmPPGSQLUser::ShowInherited(const zemobjects::SQLUser &source)
{
    for (auto [field, number] : {std::pair{txtPermlimit, source.PermLimit()},
                                 std::pair{txtTemplimit, source.TempLimit()}})
        SetDisabled(field, m_gates.limits ? Positive(number) : QString());
    SetDisabled(txtTimeout, Positive(source.MaxTimeout()));
    SetDisabled(txtCostwarning, Positive(source.CostWarning()));
    SetDisabled(txtCostlimit, Positive(source.CostLimit()));
    ShowFixed(comDefaultCode, txtDefaultCode,
              m_gates.defaultCode ? source.DefaultCodeString() : QString());
    // The flag is not shown as inherited. Unchecking it drops a state left from an earlier
    // filling.
    lblReplication->hide();
    chkReplication->hide();
    chkReplication->setChecked(false);
}

// Recomputes the button from all fields each time, so the order of typing does not matter. The
// upper limit of 2147483647 is not tested here but by CheckDigitFields on OK, with a message.
void frmPPGSQLUser::CheckInput()
{
    bool valid = true;
    if (m_mode == ModeNew && AppliedName().isEmpty())
        valid = false;
    // Outside new mode the state of the boxes decides. Hidden boxes mean the password is kept, and
    // the disabled ones of a group mean there is none. Once "Change ..." has opened them, a
    // matching pair is required.
    const bool passwordRule
        = m_mode == ModeNew ? m_itemType != zemobjects::zemSQLUserItemTypeGroup
                            : !txtPassword->isHidden() && txtPassword->isEnabledTo(this);
    if (passwordRule) {
        // Trimmed in the same way as in ApplyChanges, so the compared text is the one that gets
        // applied. A password made of spaces counts as empty.
        const QString password = txtPassword->text().trimmed();
        if (password.isEmpty() || password != txtConfirmPassword->text().trimmed())
            valid = false;
    }
    // An empty timeout is valid and is stored as 0. Otherwise 30 and 32400 pass, while 29 and
    // 32401 do not.
    if (!txtTimeout->text().isEmpty()) {
        const qint64 timeout = Digits(txtTimeout);
        if (timeout < TimeoutLowest || timeout > TimeoutHighest)
            valid = false;
    }
    const bool warning = !txtCostwarning->text().isEmpty();
    const bool limit = !txtCostlimit->text().isEmpty();
    // A warning needs a limit strictly above it: with a warning of 100, a limit of 100 is refused
    // and 101 accepted. A limit without a warning is fine.
    if (warning && (!limit || Digits(txtCostwarning) >= Digits(txtCostlimit)))
        valid = false;
    SetButtonOKState(valid ? ButtonUsable : ButtonDisabled);
}

QString frmPPGSQLUser::AppliedName() const
{
    // A lone quote both starts and ends the text, hence the length test: it counts as unclosed and
    // becomes a pair. A name typed as "My User with no closing quote is completed before Unquote
    // removes the pair.
    QString name = txtName->text().trimmed();
    // The field holds at most 20 characters; a closing quote is added here beyond them.
    if (name.startsWith(u'"') && !(name.size() >= 2 && name.endsWith(u'"')))
        name += u'"';
    return modQuote::Unquote(name);
}

// Shows the completed quote in the field when the focus leaves. With 20 characters already typed,
// setText cuts the added quote off again, so AppliedName adds it independently of this step.
void frmPPGSQLUser::txtName_LostFocus()
{
    const QString name = txtName->text().trimmed();
    if (name.startsWith(u'"') && !name.endsWith(u'"'))
        txtName->setText(name + u'"');
}

void frmPPGSQLUser::cmdPassword_Click()
{
    lblPassword->setText(NewPasswordText);
    cmdPassword->hide();
    txtPassword->show();
    SetEditable(txtPassword, QString());
    lblConfirmPassword->show();
    txtConfirmPassword->show();
    SetEditable(txtConfirmPassword, QString());
    // The boxes were normally empty before, so no textChanged arrives. Without this call OK would
    // stay usable although no password has been entered.
    CheckInput();
    txtPassword->setFocus();
}

// Only an upper bound is needed, as the fields take no minus sign: 2147483647 is returned,
// 2147483648 gives nullopt.
std::optional<qint32> frmPPGSQLUser::DigitValue(QLineEdit *field)
{
    const qint64 value = Digits(field);
    if (value <= std::numeric_limits<qint32>::max())
        return qint32(value);
    return std::nullopt;
}

bool frmPPGSQLUser::CheckDigitFields()
{
    const std::pair<QLineEdit *, QString> fields[] = {
        {txtPermlimit, u"Perm Limit"_s},     {txtTemplimit, u"Temp Limit"_s},
        {txtTimeout, u"Timeout"_s},          {txtCostwarning, u"Cost Warning"_s},
        {txtCostlimit, u"Cost Limit"_s}};
    for (const auto &[field, caption] : fields) {
        // The optional is tested for presence, not for its number, so the 0 of an empty field
        // passes. Disabled fields are skipped because the user could not correct them.
        if (!field->isEnabledTo(this) || DigitValue(field))
            continue;
        platform::win::MsgBox(TooLargeText.arg(caption),
                              platform::win::vbExclamation | platform::win::vbOKOnly,
                              TooLargeTitle);
        // The tab must come to the front before its field can usefully take the focus. Only the
        // first field out of range is reported per click on OK.
        ShowPage(ExtendedPage);
        field->setFocus();
        return false;
    }
    return true;
}

// Expects CheckDigitFields to have passed, otherwise value_or would turn a number that is too
// large into 0. Emptying a field is the way to reset its value to 0.
void frmPPGSQLUser::ApplyLimits()
{
    if (m_gates.limits) {
        m_entry->SetPermLimit(DigitValue(txtPermlimit).value_or(0));
        m_entry->SetTempLimit(DigitValue(txtTemplimit).value_or(0));
    }
    m_entry->SetMaxTimeout(DigitValue(txtTimeout).value_or(0));
    m_entry->SetCostWarning(DigitValue(txtCostwarning).value_or(0));
    m_entry->SetCostLimit(DigitValue(txtCostlimit).value_or(0));
    if (m_gates.defaultCode)
        m_entry->SetDefaultCodeString(ChoiceText(comDefaultCode));
}

// Tests the number ranges before touching the entry, then copies the fields into it and calls the
// server. On failure it shows the last database error under the mode's title and returns false.
// The fields stay as typed, and the next OK writes them into the entry again.
bool frmPPGSQLUser::ApplyChanges()
{
    if (!CheckDigitFields())
        return false;
    const QString name = AppliedName();
    // Used by the edit branch: the password stays empty unless "Change ..." has opened the boxes.
    const QString password = txtPassword->isHidden() ? QString() : txtPassword->text().trimmed();
    const bool group = m_itemType == zemobjects::zemSQLUserItemTypeGroup;
    const bool member = m_itemType == zemobjects::zemSQLuserItemTypeUserInGroup;
    // -1 stands for a hidden list and also for a list without a selection.
    const int connect = comConnectMode->isHidden() ? -1 : comConnectMode->currentIndex();
    // Translates a list position by table, so 2 gives the disabled mode. A position outside the
    // table, such as -1, gives the multiple mode.
    const auto connectOf = [](int position) {
        return position >= 0 && position < int(std::size(ConnectOfPosition))
                   ? ConnectOfPosition[position]
                   : zemobjects::zemSQLUserConnectMultiple;
    };
    // What a refused alter must not leave behind in the list's entry.
    const zemobjects::SQLUser before = *m_entry;
    bool ok = false;
    QString title;
    switch (m_mode) {
    case ModeNew:
        title = CreateTitle;
        if (group) {
            m_entry->SetGroupname(name);
        } else {
            if (member)
                m_entry->SetGroupname(m_group->Groupname());
            m_entry->SetUserName(name);
            m_entry->SetPassword(txtPassword->text().trimmed());
        }
        // For a member, class, connection mode and limits are left unwritten, because the sheet
        // showed them as the group's values.
        if (!member) {
            const QString userClass = ChoiceText(comUsermode);
            if (userClass.isEmpty())
                m_entry->SetUserMode(zemobjects::zemSQLUserModeStandard);
            else
                m_entry->SetUserModeString(userClass);
            m_entry->SetUserConnect(connectOf(connect));
            ApplyLimits();
            if (m_gates.replication)
                m_entry->SetIsReplicationUser(chkReplication->isChecked());
        }
        // The group pointer is null at the top level. Busy returns the result of the call it
        // wraps.
        ok = ConfigPage::Busy(this, [this] { return m_entry->Create(m_group.get()); });
        break;
    case ModeCopy:
        title = CopyTitle;
        // Only name and password are written here; the remaining properties come from the source
        // handed to Copy.
        m_entry->SetUserName(name);
        m_entry->SetPassword(txtPassword->text().trimmed());
        ok = ConfigPage::Busy(this, [this] { return m_entry->Copy(m_source.get()); });
        break;
    case ModeEdit:
        title = AlterTitle;
        // For a member only the password can change, so the other properties are not written.
        if (!member) {
            m_entry->SetUserModeString(ChoiceText(comUsermode));
            // Without a selected connection mode the entry keeps the one it has, rather than
            // falling back to the multiple mode.
            if (connect >= 0)
                m_entry->SetUserConnect(connectOf(connect));
            ApplyLimits();
        }
        // After a failure AlterDate decides: if it is unchanged, the saved copy is put back; if it
        // has moved, the entry keeps its new values.
        ok = ConfigPage::Busy(this, [this, &password] { return m_entry->Alter(password); });
        // Nothing reached the server: the entry keeps what the server holds.
        if (!ok && m_entry->AlterDate() == before.AlterDate())
            *m_entry = before;
        break;
    }
    if (!ok)
        zemviews::modZEMError::ShowLastError(m_database->LastError().get(), title);
    return ok;
}

// The label must get its width first, since its height follows from it and then fixes the holder's
// height. That can raise another Resize, which ends there because the same width gives the same
// height.
void frmPPGSQLUser::PlaceInfo()
{
    ConfigPage::PlaceLabel(lblInfo, 0, 0, m_infoPlace->width());
    m_infoPlace->setFixedHeight(lblInfo->height());
}

bool frmPPGSQLUser::OKClicked()
{
    return ApplyChanges();
}

// Only adds to the normal handling: each event is still passed to the base class, so the boxes go
// on receiving their focus events.
bool frmPPGSQLUser::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        // Leaves the opening quote out of the selection, so that typing replaces the name but
        // keeps it quoted. For "My User" with its quotes, 9 characters, the 8 after the first are
        // selected, and the lost closing quote is added again on leaving the field.
        if (watched == txtName && txtName->text().startsWith(u'"'))
            txtName->setSelection(1, txtName->text().size() - 1);
        else if (auto *box = qobject_cast<QLineEdit *>(watched))
            zemcommon::modSelectText::SelectAllText(box);
    } else if (event->type() == QEvent::FocusOut && watched == txtName) {
        txtName_LostFocus();
    } else if (event->type() == QEvent::Resize && watched == m_infoPlace) {
        PlaceInfo();
    }
    return PropertySheet::eventFilter(watched, event);
}

void frmPPGSQLUser::showEvent(QShowEvent *event)
{
    PropertySheet::showEvent(event);
    // The target is null in edit mode, where the name is read-only and the focus is left to the
    // default.
    if (m_focusTarget)
        m_focusTarget->setFocus();
}

} // namespace zemconfigurator
