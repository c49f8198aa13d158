/*
 * Asks for the operator's name and password and stores them in the template. It serves two cases:
 * a new instance needs the password typed twice, while a reinstall hides the confirmation, copies
 * the password into it and logs on when Next is clicked. Any text change runs SetFrameworkButtons,
 * which decides whether the input is complete. InitPage fills the boxes once, until the engine's
 * InitAuthorization flag is cleared.
 */
#include "wizards/installer/ctlWPGAuthorization.h"

#include "assets/Resource.h"
#include "common/modSelectText.h"
#include "controls/pagehost/Framework.h"
#include "platform/basic/Basic.h"
#include "settings/InstallTemplate.h"
#include "wizards/installer/Wizard.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace zeminstaller {

namespace {
const QString TitleText = QStringLiteral("Authorization");
const QString SubtitleText
    = QStringLiteral("Enter the user name and password for the Zemwork operator.");
const QString OperatorText = QStringLiteral("Zemwork Operator");
const QString UserText = QStringLiteral("&User Name:");
const QString PasswordText = QStringLiteral("&Password:");
const QString ConfirmText = QStringLiteral("&Confirm Password:");
const QString DefaultOperator = QStringLiteral("ZEM");
constexpr int UserImage = 70;

QString Trimmed(const QLineEdit *box)
{
    return platform::basic::Trim(box->text());
}
} // namespace

ctlWPGAuthorization::ctlWPGAuthorization(zempagehost::Framework *framework, Wizard *wizard,
                                         QWidget *parent)
    : WizardPage(framework, parent)
    , m_wizard(wizard)
{
    imgUser = new QLabel(this);
    {
        // The block ends the resource object's life as soon as the picture has been taken from it.
        const zemassets::Resource resource;
        imgUser->setPixmap(resource.Image16(UserImage));
    }
    lblZEM = new QLabel(OperatorText, this);
    QFont bold = lblZEM->font();
    bold.setBold(true);
    lblZEM->setFont(bold);
    txtZEMUser = new QLineEdit(this);
    txtZEMPassword = new QLineEdit(this);
    txtZEMPassword->setEchoMode(QLineEdit::Password);
    txtZEMConfirm = new QLineEdit(this);
    txtZEMConfirm->setEchoMode(QLineEdit::Password);

    auto *heading = new QHBoxLayout;
    heading->addWidget(imgUser);
    heading->addWidget(lblZEM);
    heading->addStretch(1);

    auto *grid = new QGridLayout;
    grid->setColumnMinimumWidth(0, 12);
    // The buddy link makes the caption's & shortcut move the focus to its field. The label is
    // returned because the confirmation caption has to be hidden later.
    auto addRow = [&](int row, const QString &caption, QLineEdit *field) {
        auto *label = new QLabel(caption, this);
        label->setBuddy(field);
        grid->addWidget(label, row, 1);
        grid->addWidget(field, row, 2);
        return label;
    };
    addRow(0, UserText, txtZEMUser);
    addRow(1, PasswordText, txtZEMPassword);
    lblZEMConfirm = addRow(2, ConfirmText, txtZEMConfirm);
    grid->setColumnStretch(2, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(heading);
    layout->addLayout(grid);
    layout->addStretch(1);

    setTabOrder(txtZEMUser, txtZEMPassword);
    setTabOrder(txtZEMPassword, txtZEMConfirm);

    for (QLineEdit *box : {txtZEMUser, txtZEMPassword, txtZEMConfirm}) {
        // The page watches the boxes itself, so entering one by key or mouse selects its text.
        box->installEventFilter(this);
        connect(box, &QLineEdit::textChanged, this, &ctlWPGAuthorization::SetFrameworkButtons);
    }
}

bool ctlWPGAuthorization::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn)
        zemcommon::modSelectText::SelectAllText(qobject_cast<QLineEdit *>(watched));
    // The event is passed on, so the box still handles the focus change.
    return WizardPage::eventFilter(watched, event);
}

void ctlWPGAuthorization::ShowPage(bool &Cancel)
{
    Cancel = false;
    if (Framework()) {
        Framework()->SetHeaderTitle(TitleText);
        Framework()->SetHeaderSubtitle(SubtitleText);
    }
    if (!m_wizard->InitAuthorization())
        InitPage();
    // The first empty box gets the focus, the user box if none is empty. With ZEM preset and no
    // password yet, that is the password box.
    QLineEdit *target = txtZEMUser;
    for (QLineEdit *box : {txtZEMUser, txtZEMPassword, txtZEMConfirm}) {
        if (box->text().isEmpty()) {
            target = box;
            break;
        }
    }
    // A hidden box cannot take the focus; the user box does instead.
    SetFocusTarget(target->isHidden() ? txtZEMUser : target);
    // Needed even if no text changed, since textChanged then never fired for this visit.
    SetFrameworkButtons();
}

void ctlWPGAuthorization::InitPage()
{
    const auto tpl = m_wizard->Template();
    const bool reinstall = m_wizard->DatabaseReinstall();
    // A stored password fills both boxes, so a template that has one starts out complete. Without
    // a stored name a new instance gets the default operator; a reinstall leaves the box empty,
    // because the existing operator may be called something else.
    if (!tpl->ZEMUsername().isEmpty()) {
        txtZEMUser->setText(tpl->ZEMUsername());
        txtZEMPassword->setText(tpl->ZEMPassword());
        txtZEMConfirm->setText(tpl->ZEMPassword());
    } else if (!reinstall) {
        txtZEMUser->setText(DefaultOperator);
    }
    lblZEMConfirm->setVisible(!reinstall);
    txtZEMConfirm->setVisible(!reinstall);
    m_wizard->SetInitAuthorization(true);
}

void ctlWPGAuthorization::SetFrameworkButtons()
{
    // The confirmation is hidden on a reinstall, so it follows the password; left empty, it would
    // keep the input incomplete for good.
    if (m_wizard->DatabaseReinstall() && txtZEMConfirm->text() != txtZEMPassword->text()) {
        // Without the blocker, setText would emit textChanged and enter this method again.
        const QSignalBlocker block(txtZEMConfirm);
        txtZEMConfirm->setText(txtZEMPassword->text());
    }
    // Blanks alone do not count as input, but the two passwords are compared untrimmed: "abc" and
    // "abc " do not match.
    const bool complete = !Trimmed(txtZEMUser).isEmpty() && !Trimmed(txtZEMPassword).isEmpty()
                          && !Trimmed(txtZEMConfirm).isEmpty()
                          && txtZEMConfirm->text() == txtZEMPassword->text();
    SetButtons(2, complete ? 2 : 1, 0, 2);
}

// The template is filled before ConnectDatabase, which takes no arguments and so depends on the
// engine's state. A failed logon keeps the user on the page; a new instance has nothing to log on
// to yet.
void ctlWPGAuthorization::NextClick(bool &Cancel)
{
    Cancel = false;
    const auto tpl = m_wizard->Template();
    tpl->SetZEMUsername(Trimmed(txtZEMUser));
    tpl->SetZEMPassword(Trimmed(txtZEMPassword));
    if (m_wizard->DatabaseReinstall())
        Cancel = !m_wizard->ConnectDatabase();
}

} // namespace zeminstaller
