/*
 * Shows the login, installation and delay of a standby instance in a modal property sheet and
 * hands them back to the caller on OK. The constructor builds the pages, fills them from the
 * passed values and, when editing, asks the database whether the node is already configured, which
 * locks the input. Text changes run through UpdateOKButton, which looks for missing entries, while
 * OKClicked does the stricter checks on the delay and on what the server command can carry.
 * Accepted input goes to m_values, which AddStandby and EditStandby copy to the caller's values
 * after the sheet closes uncancelled.
 */
#include "wizards/configurator/pages/frmPPGStandby.h"

#include "assets/Resource.h"
#include "assets/ResourceConstants.h"
#include "common/modSelectText.h"
#include "objects/configuration/HotStandby.h"
#include "objects/session/Database.h"
#include "objects/session/Version.h"
#include "platform/basic/Basic.h"
#include "platform/win/MsgBox.h"
#include "wizards/common/frmInstallations.h"
#include "wizards/configurator/tasks/HotStandbyTask.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

namespace zemconfigurator {

namespace {

const QString Caption = QStringLiteral("Standby Instance Properties");
// Starts with a space because it is appended directly to HotStandbyTask::DelayFixedText() in the
// tooltip.
const QString DelayAgain
    = QStringLiteral(" To give it another delay, delete the standby instance and add it again.");
const QString DelayRange
    = QStringLiteral("The delay time must be a whole number from -2147483648 to 2147483647.");

QFrame *Rule(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace

// The order matters here: the boxes are filled before their signals are connected, m_configured is
// settled before UpdateOKButton reads it, and UpdateOKButton runs last to set the first state of
// the OK and browse buttons.
frmPPGStandby::frmPPGStandby(std::shared_ptr<zemobjects::Database> database, bool edit,
                             const StandbyValues &values, QWidget *parent,
                             zemassets::Resource *resource)
    : PropertySheet(parent), m_database(std::move(database)), m_edit(edit), m_values(values)
{
    setWindowTitle(edit ? values.node + QStringLiteral(" - ") + Caption : Caption);
    SetButtonOKState(ButtonUsable);

    auto *general = new QWidget;
    auto *grid = new QGridLayout(general);
    imgStandby = new QLabel(general);
    if (resource)
        imgStandby->setPixmap(resource->Image32(zemassets::zemResImg32HSSNodes));
    lblNode = new QLabel(QStringLiteral("&Node Name:"), general);
    txtNode = new QLineEdit(general);
    lblServerUser = new QLabel(QStringLiteral("&Login Name:"), general);
    txtServerUser = new QLineEdit(general);
    lblServerPassword = new QLabel(QStringLiteral("&Password:"), general);
    txtServerPassword = new QLineEdit(general);
    txtServerPassword->setEchoMode(QLineEdit::Password);
    lblInstallation = new QLabel(QStringLiteral("&Installation:"), general);
    txtInstallation = new QLineEdit(general);
    cmdInstallation = new QPushButton(QStringLiteral("..."), general);
    // A browse button: as high as its field and about as wide.
    cmdInstallation->setFixedSize(txtInstallation->sizeHint().height() * 3 / 2,
                                  txtInstallation->sizeHint().height());
    lblDelay = new QLabel(QStringLiteral("&Delay Time:"), general);
    txtDelay = new QLineEdit(general);
    lblNode->setBuddy(txtNode);
    lblServerUser->setBuddy(txtServerUser);
    lblServerPassword->setBuddy(txtServerPassword);
    lblInstallation->setBuddy(txtInstallation);
    lblDelay->setBuddy(txtDelay);
    // The first cell of a grid row uses row as it is and the last one advances it. The picture and
    // the node name thus share row 0, and the separator after them lands in row 1.
    int row = 0;
    grid->addWidget(imgStandby, row, 0, 1, 1, Qt::AlignLeft | Qt::AlignVCenter);
    auto *nodeRow = new QHBoxLayout;
    nodeRow->addWidget(lblNode);
    nodeRow->addWidget(txtNode, 1);
    grid->addLayout(nodeRow, row++, 1);
    grid->addWidget(Rule(general), row++, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Login Information for Standby Node:"), general),
                    row++, 0, 1, 2);
    grid->addWidget(lblServerUser, row, 0);
    grid->addWidget(txtServerUser, row++, 1);
    grid->addWidget(lblServerPassword, row, 0);
    grid->addWidget(txtServerPassword, row++, 1);
    grid->addWidget(Rule(general), row++, 0, 1, 2);
    grid->addWidget(lblInstallation, row, 0);
    auto *installationRow = new QHBoxLayout;
    installationRow->setSpacing(2);
    installationRow->addWidget(txtInstallation, 1);
    installationRow->addWidget(cmdInstallation);
    grid->addLayout(installationRow, row++, 1);
    grid->addWidget(lblDelay, row, 0);
    grid->addWidget(txtDelay, row++, 1);
    lblDelayFixed = new QLabel(HotStandbyTask::DelayFixedText(), general);
    lblDelayFixed->setWordWrap(true);
    lblDelayFixed->hide();
    grid->addWidget(lblDelayFixed, row++, 1);
    // After the last row++ this is 9, an empty row below the delay note, which takes up the spare
    // height and keeps the fields together at the top.
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(1, 1);
    AddPage(general, QStringLiteral("&General"));

    txtNode->setText(values.node);
    txtServerUser->setText(values.user);
    txtServerPassword->setText(values.password);
    txtInstallation->setText(values.installation);
    txtDelay->setText(QString::number(values.delay));

    auto *extended = new QWidget;
    auto *column = new QVBoxLayout(extended);
    chkSaveUser = new QCheckBox(
        QStringLiteral("&Use login information for the database service on the standby system."),
        extended);
    chkSaveUser->setChecked(values.saveUser);
    column->addWidget(chkSaveUser);
    column->addStretch(1);

    // The widget that showEvent gives the focus to. The edit branch replaces it, since the node
    // box is disabled there.
    m_focusTarget = txtNode;
    if (edit) {
        lblNode->setEnabled(false);
        txtNode->setReadOnly(true);
        txtNode->setEnabled(false);
        // Without a database the node counts as not configured, so the fields stay open for input.
        m_configured = m_database && m_database->HotStandby()->NodeExists(values.node);
        if (m_configured) {
            // The server cannot change a configured standby, its delay neither: the sheet
            // shows the values and says why the delay is fixed.
            for (QWidget *control : std::initializer_list<QWidget *>{
                     lblServerUser, txtServerUser, lblServerPassword, txtServerPassword,
                     lblInstallation, txtInstallation, cmdInstallation, lblDelay, txtDelay,
                     chkSaveUser})
                control->setEnabled(false);
            txtDelay->setToolTip(HotStandbyTask::DelayFixedText() + DelayAgain);
            lblDelayFixed->show();
            // All input fields are disabled at this point, so the OK button takes the focus.
            m_focusTarget = ButtonOK();
        } else {
            m_focusTarget = txtServerUser;
        }
    }
    // Without a database the Extended page is left out as well.
    if (m_database && m_database->OS() == zemobjects::zemOSWin32) {
        AddPage(extended, QStringLiteral("&Extended"));
    } else {
        // Not shown; the box keeps the value the sheet was given.
        extended->setParent(this);
        // The page still needs an owner and must stay alive, because OKClicked reads chkSaveUser
        // whether or not the tab is shown.
        extended->hide();
    }

    // The event filter selects a box's text when it gets the focus, and each change of text
    // rechecks the buttons.
    for (QLineEdit *box : {txtNode, txtServerUser, txtServerPassword, txtInstallation, txtDelay}) {
        box->installEventFilter(this);
        connect(box, &QLineEdit::textChanged, this, &frmPPGStandby::UpdateOKButton);
    }
    connect(cmdInstallation, &QPushButton::clicked, this, &frmPPGStandby::cmdInstallation_Click);
    UpdateOKButton();
}

frmPPGStandby::~frmPPGStandby() = default;

// The passed values prefill the sheet, so a caller can offer defaults for a new instance.
bool frmPPGStandby::AddStandby(std::shared_ptr<zemobjects::Database> database,
                               StandbyValues &values, QWidget *parent,
                               zemassets::Resource *resource)
{
    frmPPGStandby sheet(std::move(database), false, values, parent, resource);
    sheet.exec();
    if (sheet.Canceled())
        return false;
    values = sheet.Values();
    return true;
}

// Works like AddStandby but in edit mode, where the returned node is the one passed in.
bool frmPPGStandby::EditStandby(std::shared_ptr<zemobjects::Database> database,
                                StandbyValues &values, QWidget *parent,
                                zemassets::Resource *resource)
{
    frmPPGStandby sheet(std::move(database), true, values, parent, resource);
    sheet.exec();
    if (sheet.Canceled())
        return false;
    values = sheet.Values();
    return true;
}

// Tests trimmed text, so a box holding just spaces counts as empty. The installation and the delay
// do not hold OK back; the delay is checked in OKClicked.
void frmPPGStandby::UpdateOKButton()
{
    const bool node = !txtNode->text().trimmed().isEmpty();
    // For a configured node the constructor has disabled the browse button, and its closing call
    // to this method would enable it again without this test. Otherwise the button needs a node
    // name, which the installation chooser is given.
    if (!m_configured)
        cmdInstallation->setEnabled(node);
    // A configured node can be shown without a user or password, as nothing of it will be written.
    const bool complete = m_configured ? node
                                       : node && !txtServerUser->text().trimmed().isEmpty()
                                             && !txtServerPassword->text().trimmed().isEmpty();
    SetButtonOKState(complete ? ButtonUsable : ButtonDisabled);
}

// Collects the input in a local copy and assigns m_values at the very end, so a refused OK leaves
// the earlier values whole.
bool frmPPGStandby::OKClicked()
{
    // Nothing of a configured node can be changed: it keeps what the sheet was given.
    if (m_configured)
        return true;
    // A delay outside the signed 32-bit range is refused, not wrapped.
    const double number = std::nearbyint(platform::basic::Val(txtDelay->text()));
    // The number is already rounded: 2147483647.4 passes as 2147483647, while 2147483648 is
    // refused. The negated form also refuses NaN, for which both comparisons are false.
    if (!(number >= double(std::numeric_limits<qint32>::min())
          && number <= double(std::numeric_limits<qint32>::max()))) {
        platform::win::MsgBox(DelayRange, platform::win::vbExclamation, windowTitle());
        txtDelay->setFocus();
        return false;
    }
    // Starting from the stored values keeps the node as it was given in edit mode.
    StandbyValues values = m_values;
    if (!m_edit)
        values.node = txtNode->text().trimmed();
    values.user = txtServerUser->text().trimmed();
    values.password = txtServerPassword->text().trimmed();
    values.installation = txtInstallation->text().trimmed();
    values.saveUser = chkSaveUser->isChecked();
    // What the server's command could not carry is refused here, while it can be mended.
    const QString refusal = zemobjects::HotStandby::AddNodeRefusal(values.node, values.user,
                                                                   values.password,
                                                                   values.installation);
    // An empty text means there is no objection; otherwise it is the message to show.
    if (!refusal.isEmpty()) {
        platform::win::MsgBox(refusal, platform::win::vbExclamation, QStringLiteral("Error"));
        return false;
    }
    // The range check above guarantees that the value fits into 32 bits.
    values.delay = qint32(number);
    m_values = values;
    return true;
}

// Offers the installations of the typed node for zemVersion75. The path box changes only if the
// chooser reports success, and the version it returns is not used.
void frmPPGStandby::cmdInstallation_Click()
{
    zemwizcommon::frmInstallations chooser(this);
    QString version;
    QString path;
    if (chooser.GetInstallation(txtNode->text().trimmed(), zemobjects::zemVersion75, version, path))
        txtInstallation->setText(path);
}

// Selects the whole text on focus so that typing replaces it. The event is then passed on to the
// base class, so the box still handles it.
bool frmPPGStandby::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        if (auto *box = qobject_cast<QLineEdit *>(watched))
            zemcommon::modSelectText::SelectAllText(box);
    }
    return PropertySheet::eventFilter(watched, event);
}

// The focus is set after the base class has handled the event, so that this choice comes last.
void frmPPGStandby::showEvent(QShowEvent *event)
{
    PropertySheet::showEvent(event);
    if (m_focusTarget)
        m_focusTarget->setFocus();
}

} // namespace zemconfigurator
