/*
 * Takes the administrator's name and password and lets the wizard go on only when three checks in
 * turn succeed: the logon itself, administrator rights, and opening the user list. The boxes are
 * filled from the task data when the page is shown, and Next writes them back trimmed, so both
 * directions share one logon object. Changes to the text decide whether Next is enabled, while an
 * event filter on the boxes handles selection and closing quotes as the focus moves.
 */
#include "wizards/configurator/pages/ctlWPGSQLUserConnect.h"

#include "common/modSelectText.h"
#include "controls/label/Label.h"
#include "objects/catalog/SQLUser.h"
#include "objects/catalog/SQLUsers.h"
#include "objects/session/Database.h"
#include "platform/win/MsgBox.h"
#include "wizards/configurator/SQLUser.h"
#include "wizards/configurator/WizardData.h"
#include "wizards/configurator/pages/ConfigPage_p.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QResizeEvent>

namespace zemconfigurator {

namespace {

const QString Title = QStringLiteral("Configure Database Users / User Groups");
const QString Subtitle = QStringLiteral("Logon as database administrator.");
const QString InfoText
    = QStringLiteral("<img 0> <li>Only a database administrator may create new database users. ");
const QString WrongUserTitle = QStringLiteral("Wrong User");

} // namespace

ctlWPGSQLUserConnect::ctlWPGSQLUserConnect(zempagehost::Framework *framework, WizardData *data,
                                           QWidget *parent)
    : WizardPage(framework, parent), m_data(data)
{
    lblDBA = new QLabel(QStringLiteral("Database Administrator:"), this);
    lblUser = new QLabel(QStringLiteral("User Name:"), this);
    txtUser = new QLineEdit(this);
    lblPassword = new QLabel(QStringLiteral("Password:"), this);
    txtPassword = new QLineEdit(this);
    txtPassword->setEchoMode(QLineEdit::Password);
    lblUser->setBuddy(txtUser);
    lblPassword->setBuddy(txtPassword);
    lblInfo = ConfigPage::NewLabel(this);
    connect(txtUser, &QLineEdit::textChanged, this, &ctlWPGSQLUserConnect::txtUser_Change);
    connect(txtPassword, &QLineEdit::textChanged, this, &ctlWPGSQLUserConnect::SetFrameworkButtons);
    // Without these filters eventFilter would see no focus changes of the boxes, as they are plain
    // QLineEdit objects.
    txtUser->installEventFilter(this);
    txtPassword->installEventFilter(this);
}

void ctlWPGSQLUserConnect::ShowPage(bool &Cancel)
{
    Cancel = false;
    SetHeader(Title, Subtitle);
    SQLUser *logon = m_data->SQLUser();
    txtUser->setText(logon->Username);
    txtPassword->setText(logon->Password);
    lblInfo->SetText(InfoText);
    ArrangeControls();
    // The first empty box gets the focus. With both filled, no focus target is set here.
    if (txtUser->text().isEmpty())
        SetFocusTarget(txtUser);
    else if (txtPassword->text().isEmpty())
        SetFocusTarget(txtPassword);
    // Needed although textChanged leads here too: setText emits nothing when the text is the same
    // as before.
    SetFrameworkButtons();
}

void ctlWPGSQLUserConnect::txtUser_Change()
{
    ConfigPage::KeepNameCase(txtUser);
    SetFrameworkButtons();
}

bool ctlWPGSQLUserConnect::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        // In a quoted name the selection starts behind the opening quote: for "abc" with its
        // quotes, 5 characters, it covers the 4 characters abc". Typing then replaces the name but
        // keeps the opening quote, and leaving the box closes it again.
        if (watched == txtUser && txtUser->text().startsWith(u'"'))
            txtUser->setSelection(1, int(txtUser->text().size()) - 1);
        else if (auto *box = qobject_cast<QLineEdit *>(watched))
            zemcommon::modSelectText::SelectAllText(box);
    } else if (event->type() == QEvent::FocusOut && watched == txtUser) {
        const QString trimmed = txtUser->text().trimmed();
        // Closes an open quote: "abc becomes "abc". The size test is for a lone quote, which both
        // starts and ends with a quote and would otherwise pass as closed.
        if (trimmed.startsWith(u'"') && (trimmed.size() == 1 || !trimmed.endsWith(u'"')))
            txtUser->setText(trimmed + u'"');
    }
    return WizardPage::eventFilter(watched, event);
}

void ctlWPGSQLUserConnect::NextClick(bool &Cancel)
{
    Cancel = false;
    SQLUser *logon = m_data->SQLUser();
    // Stored before the check, so a refused logon is also what ShowPage puts in the boxes next
    // time.
    logon->Username = txtUser->text().trimmed();
    logon->Password = txtPassword->text().trimmed();
    zemobjects::Database &database = *m_data->Database();
    const auto users = database.SQLUsers();
    if (!users->CheckSQLUser(logon->Username, logon->Password)) {
        ConfigPage::ShowError(database);
        Cancel = true;
        return;
    }
    // A logon without a catalog row of its own is no administrator either.
    const auto current = users->Current();
    // The null test must come first, since the mode is read through the pointer. Either of the two
    // administrator modes is enough.
    if (!current
        || (current->UserMode() != zemobjects::zemSQLUserModeSysDBA
            && current->UserMode() != zemobjects::zemSQLUserModeDBA)) {
        platform::win::MsgBox(QStringLiteral("The user '") + logon->Username
                                  + QStringLiteral("' is not a database administrator."),
                              platform::win::vbExclamation | platform::win::vbOKOnly,
                              WrongUserTitle);
        Cancel = true;
        return;
    }
    // Opened last, so that the list is not requested for a user who is no administrator.
    if (!users->OpenSQLUsers(logon->Username, logon->Password)) {
        ConfigPage::ShowError(database);
        Cancel = true;
    }
}

void ctlWPGSQLUserConnect::SetFrameworkButtons()
{
    // Trimmed as in NextClick, so that blanks alone do not enable Next.
    const bool given = !txtUser->text().trimmed().isEmpty()
                       && !txtPassword->text().trimmed().isEmpty();
    SetButtons(Enabled, given ? Enabled : Disabled, Hidden, Enabled, Hidden);
}

void ctlWPGSQLUserConnect::resizeEvent(QResizeEvent *event)
{
    WizardPage::resizeEvent(event);
    ArrangeControls();
}

void ctlWPGSQLUserConnect::ArrangeControls()
{
    const int gap = ConfigPage::Gap();
    const int rowHeight = txtUser->sizeHint().height();
    const int labelWidth = std::max(lblUser->sizeHint().width(), lblPassword->sizeHint().width())
                           + 2 * gap;
    const int indent = 3 * gap;
    // The boxes take what indent and label leave, up to 40 average characters. With a gap of 6 and
    // a widest label of 60, indent is 18 and labelWidth 72: a page 400 wide leaves 310, cut to 280
    // at 7 per character. A page 50 wide would give -40, hence the lower bound of 0.
    const int boxWidth = std::max(0, std::min(width() - indent - labelWidth, 40 * fontMetrics().averageCharWidth()));
    int top = 0;
    lblDBA->setGeometry(0, top, width(), lblDBA->sizeHint().height());
    top += lblDBA->sizeHint().height() + gap;
    lblUser->setGeometry(indent, top, labelWidth, rowHeight);
    txtUser->setGeometry(indent + labelWidth, top, boxWidth, rowHeight);
    top += rowHeight + gap;
    lblPassword->setGeometry(indent, top, labelWidth, rowHeight);
    txtPassword->setGeometry(indent + labelWidth, top, boxWidth, rowHeight);
    top += rowHeight + 4 * gap;
    ConfigPage::PlaceLabel(lblInfo, 0, top, width());
}

} // namespace zemconfigurator
