/*
 * Collects the database name, size, tutorial choice and administrator logon for a desktop
 * installation. InitPage copies them from the template once, and each edit runs
 * SetFrameworkButtons to see whether the input is complete. NextClick checks name and size through
 * modPageRules before it writes anything, so a refusal leaves the template as it was. A changed
 * name or size also clears the flag of the following desktop step.
 */
#include "wizards/installer/ctlWPGDesktop1.h"

#include "common/modSelectText.h"
#include "controls/pagehost/Framework.h"
#include "objects/session/EnumDatabases.h"
#include "objects/session/Server.h"
#include "platform/basic/Basic.h"
#include "platform/win/MsgBox.h"
#include "settings/InstallTemplate.h"
#include "settings/Volume.h"
#include "settings/Volumes.h"
#include "wizards/installer/Wizard.h"
#include "wizards/installer/modPageRules.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace zeminstaller {

namespace {
const QString TitleText = QStringLiteral("Database Configuration");
const QString SubtitleText
    = QStringLiteral("Specify database name and provide authorization data.");
const QString DatabaseText = QStringLiteral("Database &Name:");
const QString SizeText = QStringLiteral("Database &Size (MB):");
const QString MinimumText = QStringLiteral("Minimum 16 MB");
const QString TutorialText = QStringLiteral("&Load Tutorial Data");
const QString UserFrameText = QStringLiteral("Database System Administrator");
const QString UserText = QStringLiteral("&User Name:");
const QString PasswordText = QStringLiteral("&Password:");
const QString ConfirmText = QStringLiteral("&Confirm Password:");
// The server part of the key under which local instances are looked up in NextClick.
const QString LocalServer = QStringLiteral("<Local>");

QString Trimmed(const QLineEdit *box)
{
    return platform::basic::Trim(box->text());
}
} // namespace

ctlWPGDesktop1::ctlWPGDesktop1(zempagehost::Framework *framework, Wizard *wizard, QWidget *parent)
    : WizardPage(framework, parent)
    , m_wizard(wizard)
{
    txtDatabase = new QLineEdit(this);
    txtSize = new QLineEdit(this);
    chkLoadTutorial = new QCheckBox(TutorialText, this);
    fraUser = new QGroupBox(UserFrameText, this);
    txtDBAUser = new QLineEdit(fraUser);
    txtDBAPassword = new QLineEdit(fraUser);
    txtDBAPassword->setEchoMode(QLineEdit::Password);
    txtDBAConfirm = new QLineEdit(fraUser);
    txtDBAConfirm->setEchoMode(QLineEdit::Password);

    auto *top = new QGridLayout;
    // The owner is passed in because the last three captions must be children of the group box,
    // not of the page.
    auto addRow = [](QGridLayout *grid, int row, const QString &caption, QWidget *field,
                         QWidget *owner) {
        auto *label = new QLabel(caption, owner);
        label->setBuddy(field);
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row, 1);
    };
    addRow(top, 0, DatabaseText, txtDatabase, this);
    addRow(top, 1, SizeText, txtSize, this);
    top->addWidget(new QLabel(MinimumText, this), 1, 2);
    // Spans two columns, so the caption may run on below the minimum size note.
    top->addWidget(chkLoadTutorial, 2, 1, 1, 2);
    top->setColumnStretch(1, 1);
    top->setColumnStretch(2, 1);

    auto *users = new QGridLayout(fraUser);
    addRow(users, 0, UserText, txtDBAUser, fraUser);
    addRow(users, 1, PasswordText, txtDBAPassword, fraUser);
    addRow(users, 2, ConfirmText, txtDBAConfirm, fraUser);
    users->setColumnStretch(1, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(top);
    layout->addSpacing(8);
    layout->addWidget(fraUser);
    layout->addStretch(1);

    // The administrator boxes belong to the group box, so the order across it is set step by step.
    setTabOrder(txtDatabase, txtSize);
    setTabOrder(txtSize, chkLoadTutorial);
    setTabOrder(chkLoadTutorial, txtDBAUser);
    setTabOrder(txtDBAUser, txtDBAPassword);
    setTabOrder(txtDBAPassword, txtDBAConfirm);

    // Each box reports focus and changes here; the key filter further down applies to the size box
    // alone.
    for (QLineEdit *box : {txtDatabase, txtSize, txtDBAUser, txtDBAPassword, txtDBAConfirm}) {
        box->installEventFilter(this);
        connect(box, &QLineEdit::textChanged, this, &ctlWPGDesktop1::SetFrameworkButtons);
    }
}

bool ctlWPGDesktop1::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        zemcommon::modSelectText::SelectAllText(qobject_cast<QLineEdit *>(watched));
    } else if (event->type() == QEvent::KeyPress && watched == txtSize) {
        // Typed characters other than digits are dropped; Backspace and the editing
        // shortcuts (control characters) pass.
        const QString text = static_cast<QKeyEvent *>(event)->text();
        // Typing "7" passes, "a", "-" or a space is swallowed. Arrow keys carry no text and skip
        // the loop. Pasted text is not seen character by character, which is why Next checks the
        // whole size again.
        for (const QChar c : text) {
            if (c.isPrint() && (c < u'0' || c > u'9'))
                return true;
        }
    }
    return WizardPage::eventFilter(watched, event);
}

void ctlWPGDesktop1::ShowPage(bool &Cancel)
{
    Cancel = false;
    if (Framework()) {
        Framework()->SetHeaderTitle(TitleText);
        Framework()->SetHeaderSubtitle(SubtitleText);
    }
    // Coming back to the page keeps the user's entries unless the engine has cleared the flag.
    if (!m_wizard->InitDesktop1())
        InitPage();
    SetFocusTarget(txtDBAPassword);
    SetFrameworkButtons();
    // Once the frame has moved its buttons about: the password is what the user types first.
    QTimer::singleShot(0, txtDBAPassword, [this] {
        // The call runs from the event loop, and by then the page may have been left. The timer is
        // tied to the box and is dropped if the box is destroyed first.
        if (isVisible())
            txtDBAPassword->setFocus(Qt::OtherFocusReason);
    });
}

void ctlWPGDesktop1::InitPage()
{
    const auto tpl = m_wizard->Template();
    txtDatabase->setText(tpl->DatabaseName());
    const auto volumes = tpl->Volumes();
    // Item 1 is the data volume, and its pages are turned into the text of the size box. Without
    // volumes the box stays empty, which also keeps the input incomplete.
    txtSize->setText(volumes->Count() >= 1
                         ? modPageRules::DesktopSizeText(volumes->Item(1)->SizePages())
                         : QString());
    chkLoadTutorial->setChecked(tpl->LoadTutorial());
    txtDBAUser->setText(tpl->DBAUsername());
    // One stored password fills both boxes, so they match until the user edits one.
    txtDBAPassword->setText(tpl->DBAPassword());
    txtDBAConfirm->setText(tpl->DBAPassword());
    m_wizard->SetInitDesktop1(true);
}

void ctlWPGDesktop1::NextClick(bool &Cancel)
{
    Cancel = false;
    const QString name = Trimmed(txtDatabase);
    const auto databases = m_wizard->Server()->EnumDatabases();
    // Looks for a key such as <Local>:SALES. If there is no list of databases, the name counts as
    // free.
    const bool exists = databases && databases->Exists(LocalServer + u':' + name);
    // A refusal carries its own text and title; the user stays on the page and can correct the
    // name.
    if (const auto refusal = modPageRules::CheckDesktopName(name, exists)) {
        platform::win::MsgBox(refusal->text, platform::win::vbExclamation | platform::win::vbOKOnly,
                              refusal->title);
        Cancel = true;
        return;
    }
    // Filled by CheckDesktopSize when it accepts the text, so it may be used only after the check
    // below.
    qint32 pages = 0;
    if (const auto refusal = modPageRules::CheckDesktopSize(txtSize->text(), pages)) {
        platform::win::MsgBox(refusal->text, platform::win::vbExclamation | platform::win::vbOKOnly,
                              refusal->title);
        Cancel = true;
        return;
    }
    const auto tpl = m_wizard->Template();
    const auto volumes = tpl->Volumes();
    if (volumes->Count() < 1) {
        Cancel = true; // a template without a data volume cannot be sized
        return;
    }
    const auto dataVolume = volumes->Item(1);
    // Names are compared without regard to case: "sales" over a stored SALES with the same pages
    // changes nothing and leaves the next step's entries alone. A different size is enough to
    // store both values and clear InitDesktop2.
    if (tpl->DatabaseName().toUpper() != name.toUpper() || dataVolume->SizePages() != pages) {
        // The name is stored in upper case, however it was typed.
        tpl->SetDatabaseName(name.toUpper());
        dataVolume->SetSizePages(pages);
        m_wizard->SetInitDesktop2(false);
    }
    tpl->SetLoadTutorial(chkLoadTutorial->isChecked());
    tpl->SetDBAUsername(Trimmed(txtDBAUser));
    tpl->SetDBAPassword(Trimmed(txtDBAPassword));
    // This page asks for one password, so the operator gets the administrator's. The exception is
    // a user's own desktop template that brings an operator password: that one is kept. A user
    // template without one is treated like the built-in defaults.
    if (!(m_wizard->UserDesktopTemplate() && !tpl->ZEMPassword().isEmpty()))
        tpl->SetZEMPassword(Trimmed(txtDBAPassword));
}

void ctlWPGDesktop1::SetFrameworkButtons()
{
    // Checks only that each box has more than blanks and that the passwords are identical,
    // trailing blanks included. Whether name and size are acceptable is decided in NextClick.
    const bool complete = !Trimmed(txtDatabase).isEmpty() && !Trimmed(txtSize).isEmpty()
                          && !Trimmed(txtDBAUser).isEmpty() && !Trimmed(txtDBAPassword).isEmpty()
                          && !Trimmed(txtDBAConfirm).isEmpty()
                          && txtDBAPassword->text() == txtDBAConfirm->text();
    SetButtons(2, complete ? 2 : 1, 0, 2);
}

} // namespace zeminstaller
