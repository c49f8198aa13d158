/*
 * Asks whether the instance is created and started, which needs a database system administrator,
 * or created for a restore. InitPage takes the first choice and the names from the template, and
 * NextClick writes the result back. In between, clicks on the mode buttons and changes in the
 * boxes lead to SetFrameworkButtons, which decides whether Next is available. The wizard's
 * InitInstallMode flag keeps ShowPage from overwriting entries when the user returns to the page.
 */
#include "wizards/installer/ctlWPGInstallMode.h"

#include "assets/Resource.h"
#include "common/modSelectText.h"
#include "controls/label/Label.h"
#include "controls/pagehost/Framework.h"
#include "platform/basic/Basic.h"
#include "platform/win/MsgBox.h"
#include "settings/InstallTemplate.h"
#include "wizards/installer/Wizard.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace zeminstaller {

namespace {
const QString TitleText = QStringLiteral("Creation Mode");
const QString SubtitleText = QStringLiteral("Select the mode of the creation.");
const QString InstallText = QStringLiteral("&Create and start instance");
const QString RecoveryText = QStringLiteral("Create instance for &recovery");
const QString DBAText = QStringLiteral("Database System Administrator:");
const QString UserText = QStringLiteral("&User Name:");
const QString PasswordText = QStringLiteral("&Password:");
const QString ConfirmText = QStringLiteral("&Confirm Password:");
const QString DefaultDBA = QStringLiteral("DBADMIN");
const QString InfoText = QStringLiteral(
    "<img 0> <li>If you want to restore the database instance, the Installation Wizard will "
    "start the Recovery Wizard after creating the database instance. The Zemwork System "
    "Administrator will be restored from the backup.");
const QString SameNameText = QStringLiteral(
    "The name of the Database System Administrator must be different to the name of the "
    "Zemwork Operator (%1).");
const QString SameNameTitle = QStringLiteral("No valid Name");
constexpr int BoxWidth = 177; // pixels: 2655 twips
constexpr int Indent = 24;    // pixels: 360 twips

// Shared by the check for Next and by the storing, so a box with nothing but blanks counts as
// empty.
QString Trimmed(const QLineEdit *box)
{
    return platform::basic::Trim(box->text());
}
} // namespace

ctlWPGInstallMode::ctlWPGInstallMode(zempagehost::Framework *framework, Wizard *wizard,
                                     QWidget *parent)
    : WizardPage(framework, parent)
    , m_wizard(wizard)
{
    optMode[0] = new QRadioButton(InstallText, this);
    optMode[0]->setChecked(true);
    imgUser = new QLabel(this);
    // A local object is enough, since the label keeps its own copy of the pixmap.
    zemassets::Resource resource;
    imgUser->setPixmap(resource.Image16(zemassets::zemResImg16UserRed));
    lblDBA = new QLabel(DBAText, this);
    lblDBAUser = new QLabel(UserText, this);
    txtDBAUser = new QLineEdit(this);
    lblDBAPassword = new QLabel(PasswordText, this);
    txtDBAPassword = new QLineEdit(this);
    txtDBAPassword->setEchoMode(QLineEdit::Password);
    lblDBAConfirm = new QLabel(ConfirmText, this);
    txtDBAConfirm = new QLineEdit(this);
    txtDBAConfirm->setEchoMode(QLineEdit::Password);
    optMode[1] = new QRadioButton(RecoveryText, this);
    lblInfo = new zemlabel::Label(this);
    lblInfo->SetAppearance(zemlabel::aprFlat);
    lblInfo->SetBackStyle(zemlabel::basTransparent);
    lblInfo->SetAutoHeight(true);

    lblDBAUser->setBuddy(txtDBAUser);
    lblDBAPassword->setBuddy(txtDBAPassword);
    lblDBAConfirm->setBuddy(txtDBAConfirm);
    for (QLineEdit *box : {txtDBAUser, txtDBAPassword, txtDBAConfirm})
        box->setFixedWidth(BoxWidth);

    auto *header = new QHBoxLayout;
    header->addSpacing(Indent / 2);
    header->addWidget(imgUser);
    header->addWidget(lblDBA);
    header->addStretch(1);
    auto *fields = new QGridLayout;
    fields->setColumnMinimumWidth(0, Indent);
    fields->addWidget(lblDBAUser, 0, 1);
    fields->addWidget(txtDBAUser, 0, 2);
    fields->addWidget(lblDBAPassword, 1, 1);
    fields->addWidget(txtDBAPassword, 1, 2);
    fields->addWidget(lblDBAConfirm, 2, 1);
    fields->addWidget(txtDBAConfirm, 2, 2);
    fields->setColumnStretch(3, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(optMode[0]);
    layout->addLayout(header);
    layout->addLayout(fields);
    layout->addSpacing(8);
    layout->addWidget(optMode[1]);
    // Keeps room below the second mode button for the label; the 4 pixels match the gap that
    // ArrangeControls puts above it.
    layout->addSpacing(lblInfo->height() + 4); // the label is placed by hand below
    layout->addStretch(1);

    setTabOrder(optMode[0], txtDBAUser);
    setTabOrder(txtDBAUser, txtDBAPassword);
    setTabOrder(txtDBAPassword, txtDBAConfirm);
    setTabOrder(txtDBAConfirm, optMode[1]);

    // Clicked is emitted for the user's clicks but not for setChecked, which is why SelectMode
    // calls the handler itself. The index is captured by value because the loop variable is gone
    // when the click comes.
    for (int index = 0; index < 2; ++index)
        connect(optMode[index], &QRadioButton::clicked, this, [this, index] { optMode_Click(index); });
    for (QLineEdit *box : {txtDBAUser, txtDBAPassword, txtDBAConfirm}) {
        box->installEventFilter(this);
        // textChanged also fires for setText, so the buttons follow when InitPage fills the boxes.
        connect(box, &QLineEdit::textChanged, this, &ctlWPGInstallMode::SetFrameworkButtons);
    }
}

// Installed on the three line edits, so the cast fits. Selecting the text on focus lets typing
// replace the old entry.
bool ctlWPGInstallMode::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn)
        zemcommon::modSelectText::SelectAllText(qobject_cast<QLineEdit *>(watched));
    return WizardPage::eventFilter(watched, event);
}

void ctlWPGInstallMode::ShowPage(bool &Cancel)
{
    Cancel = false;
    if (Framework()) {
        Framework()->SetHeaderTitle(TitleText);
        Framework()->SetHeaderSubtitle(SubtitleText);
    }
    if (!m_wizard->InitInstallMode())
        InitPage();
    ArrangeControls();
    // The focus goes to the first thing still to be done. With no administrator in the template,
    // InitPage enters DBADMIN and no password, so the password box gets it. If name and password
    // are both there, the checked mode button gets it.
    if (!optMode[0]->isChecked())
        SetFocusTarget(optMode[1]);
    else if (txtDBAUser->text().isEmpty())
        SetFocusTarget(txtDBAUser);
    else if (!txtDBAPassword->text().isEmpty())
        SetFocusTarget(optMode[0]);
    else
        SetFocusTarget(txtDBAPassword);
    // Needed even though the handlers also call it: when InitPage is skipped, nothing else sets
    // the buttons for this page.
    SetFrameworkButtons();
}

// Does in code what a click does: the button must be checked first, because the handler ends in
// SetFrameworkButtons, which reads the checked state.
void ctlWPGInstallMode::SelectMode(int index)
{
    optMode[index]->setChecked(true);
    optMode_Click(index);
}

void ctlWPGInstallMode::InitPage()
{
    const auto tpl = m_wizard->Template();
    const bool restore = tpl->ParamInitMode() == zemsettings::intParamInitModeRestore;
    // A reinstall goes by the parameter mode alone. Otherwise an install mode already in the
    // template wins, and the parameter mode decides if there is none. With parameter mode restore
    // and install mode install, a reinstall selects button 1 and any other run button 0.
    if (m_wizard->DatabaseReinstall())
        SelectMode(restore ? 1 : 0);
    else if (tpl->InstallMode() == zemsettings::intInstallModeInstall)
        SelectMode(0);
    else if (tpl->InstallMode() == zemsettings::intInstallModeRestore)
        SelectMode(1);
    else
        SelectMode(restore ? 1 : 0);
    // The default name is entered without a password, so the user has to type one before Next
    // becomes available in the first mode.
    if (tpl->DBAUsername().isEmpty()) {
        txtDBAUser->setText(DefaultDBA);
    } else {
        txtDBAUser->setText(tpl->DBAUsername());
        txtDBAPassword->setText(tpl->DBAPassword());
        // The stored password also fills the confirmation, so that the comparison in
        // SetFrameworkButtons holds without typing it again.
        txtDBAConfirm->setText(tpl->DBAPassword());
    }
    lblInfo->SetText(InfoText);
    m_wizard->SetInitInstallMode(true);
}

// Expects the button to be checked already and adjusts the rest: the administrator's controls are
// usable for index 0 and disabled for index 1.
void ctlWPGInstallMode::optMode_Click(int Index)
{
    const bool enabled = Index == 0;
    for (QWidget *control : std::initializer_list<QWidget *>{
             lblDBA, lblDBAUser, lblDBAPassword, lblDBAConfirm, txtDBAUser, txtDBAPassword,
             txtDBAConfirm, imgUser})
        control->setEnabled(enabled);
    for (QLineEdit *box : {txtDBAUser, txtDBAPassword, txtDBAConfirm}) {
        QPalette colours = box->palette();
        // The colour comes from the page's palette and not from the box's, which an earlier call
        // has changed; otherwise the way back to the normal background would be lost.
        colours.setColor(QPalette::Base, palette().color(enabled ? QPalette::Base : QPalette::Button));
        box->setPalette(colours);
    }
    SetFrameworkButtons();
}

void ctlWPGInstallMode::SetFrameworkButtons()
{
    // The boxes are tested for content without outer blanks, but the two passwords are compared as
    // typed: "abc" and "abc " do not match.
    const bool complete = !Trimmed(txtDBAUser).isEmpty() && !Trimmed(txtDBAPassword).isEmpty()
                          && !Trimmed(txtDBAConfirm).isEmpty()
                          && txtDBAPassword->text() == txtDBAConfirm->text();
    // The condition groups as (recovery or complete) ? 2 : 1, so recovery mode makes Next
    // available whatever the boxes hold.
    SetButtons(2, optMode[1]->isChecked() || complete ? 2 : 1, 0, 2);
}

void ctlWPGInstallMode::NextClick(bool &Cancel)
{
    Cancel = false;
    const auto tpl = m_wizard->Template();
    if (optMode[0]->isChecked()) {
        const QString user = Trimmed(txtDBAUser);
        // Tested before anything is stored, so a refused name leaves the template unchanged and
        // the user stays on the page.
        if (user == tpl->ZEMUsername()) {
            platform::win::MsgBox(SameNameText.arg(tpl->ZEMUsername()),
                                  platform::win::vbExclamation | platform::win::vbOKOnly,
                                  SameNameTitle);
            Cancel = true;
            return;
        }
        tpl->SetInstallMode(zemsettings::intInstallModeInstall);
        tpl->SetDBAUsername(user);
        tpl->SetDBAPassword(Trimmed(txtDBAPassword));
        return;
    }
    // Restore mode takes nothing from the administrator boxes, so the template keeps the name and
    // password it had. It also switches off the tutorial and the two log settings.
    tpl->SetInstallMode(zemsettings::intInstallModeRestore);
    tpl->SetLoadTutorial(false);
    tpl->SetLogOverwriteMode(false);
    tpl->SetAutoLogBackup(false);
}

void ctlWPGInstallMode::resizeEvent(QResizeEvent *event)
{
    WizardPage::resizeEvent(event);
    ArrangeControls();
}

void ctlWPGInstallMode::ArrangeControls()
{
    // Brings pending layout changes into effect first, since the label's position is taken from
    // the second button's geometry.
    if (QLayout *grid = layout())
        grid->activate();
    // Leaves out the 16 pixels of indent: a page 400 wide gives 384. The lower limit turns a page
    // 10 wide into 0 and not -6.
    lblInfo->setFixedWidth(qMax(0, width() - 16));
    lblInfo->move(16, optMode[1]->geometry().bottom() + 4);
    lblInfo->Refresh(); // the label lays its text out only when asked
}

} // namespace zeminstaller
