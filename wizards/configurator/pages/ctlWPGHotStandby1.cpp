/*
 * Lets the user switch the hot standby system on or off, or change its virtual server name and
 * storage DLL. The first ShowPage fills the controls from the instance through InitPage; later
 * visits keep what was entered until the Init1 flag in the shared task is reset. Each edit runs
 * NextAllowed again, which compares the controls with the configuration and so decides about the
 * Next button. NextClick just copies the entries into the HotStandbyTask and changes nothing on
 * the server itself.
 */
#include "wizards/configurator/pages/ctlWPGHotStandby1.h"

#include "assets/Resource.h"
#include "assets/ResourceConstants.h"
#include "common/modSelectText.h"
#include "controls/label/Label.h"
#include "controls/pagehost/Framework.h"
#include "objects/configuration/HotStandby.h"
#include "objects/session/Database.h"
#include "wizards/configurator/WizardData.h"
#include "wizards/configurator/pages/ConfigPage_p.h"
#include "wizards/configurator/tasks/HotStandbyTask.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QResizeEvent>

namespace zemconfigurator {

namespace {

const QString Subtitle = QStringLiteral("Enable or disable the Hot Standby System.");
// InitPage fills %1 with the instance name and %2 with the virtual server name. Picture 1 is the
// warning image the constructor adds, so the number depends on that call.
const QString StandbyText
    = QStringLiteral("<img 1><xm 12><ym 4><li>The current database instance '%1' is a standby "
                     "instance in a Hot Standby System with the virtual server name '%2'.<br><br>"
                     "It is not possible to enable or disable the Hot Standby System for this "
                     "database instance.");
const QString EnabledText
    = QStringLiteral("The current Hot Standby System is enabled. To disable the Hot Standby "
                     "System clear the checkbox below and choose 'Next'.<br><br>"
                     "You can also change the virtual server name and/or the storage dll. "
                     "The virtual server name is the host name by which the clients reach the "
                     "system: the name service must resolve it to the computer of the master.");
const QString DisabledText
    = QStringLiteral("Choose the option below if you want to enable the Hot Standby System and "
                     "configure this database instance as master.<br><br>"
                     "You can specify the virtual server name and the storage DLL. The virtual "
                     "server name is the host name by which the clients reach the system: the "
                     "name service must resolve it to the computer of the master. Left empty, "
                     "it is the computer name of this database server.");
const QString RegisterText = QStringLiteral(
    "<img 0> <li>After the Hot Standby System is enabled and the Zemwork is running the virtual "
    "server name was added to the registration of the Zemwork.");
// In twips, 1440 to the inch: 240 make 16 pixels at 96 dpi.
constexpr int GapTwips = 240;

} // namespace

ctlWPGHotStandby1::ctlWPGHotStandby1(zempagehost::Framework *framework, WizardData *data,
                                     zemassets::Resource *resource, QWidget *parent)
    : WizardPage(framework, parent), m_data(data)
{
    lblInfo = ConfigPage::NewLabel(this);
    lblRegister = ConfigPage::NewLabel(this);
    // Picture 0 of the registration note is the label's built-in one.
    if (resource)
        lblInfo->AddImage(resource->Message22(zemassets::zemResMsgImgWarning).value<QPixmap>());
    fraHotStandby = new QWidget(this);
    chkHotStandby = new QCheckBox(QStringLiteral("&Enable Hot Standby System"), fraHotStandby);
    lblOfficialNode = new QLabel(QStringLiteral("&Virtual Server Name:"), fraHotStandby);
    txtOfficialNode = new QLineEdit(fraHotStandby);
    lblOfficialNode->setBuddy(txtOfficialNode);
    lblStorageDLL = new QLabel(QStringLiteral("&Storage DLL:"), fraHotStandby);
    txtStorageDLL = new QLineEdit(fraHotStandby);
    lblStorageDLL->setBuddy(txtStorageDLL);

    auto *grid = new QGridLayout(fraHotStandby);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(chkHotStandby, 0, 0, 1, 2);
    grid->addWidget(lblOfficialNode, 1, 0);
    grid->addWidget(txtOfficialNode, 1, 1);
    grid->addWidget(lblStorageDLL, 2, 0);
    grid->addWidget(txtStorageDLL, 2, 1);
    grid->setColumnStretch(1, 1);

    // Both boxes report their events to eventFilter, which selects the whole text on focus.
    txtOfficialNode->installEventFilter(this);
    txtStorageDLL->installEventFilter(this);
    // clicked comes from user action and not from setChecked, so InitPage has to call EnableFields
    // itself. textChanged, in contrast, also fires on setText, so the buttons are recomputed while
    // the page is still being filled.
    connect(chkHotStandby, &QCheckBox::clicked, this, &ctlWPGHotStandby1::chkHotStandby_Click);
    connect(txtOfficialNode, &QLineEdit::textChanged, this,
            &ctlWPGHotStandby1::SetFrameworkButtons);
    connect(txtStorageDLL, &QLineEdit::textChanged, this, &ctlWPGHotStandby1::SetFrameworkButtons);
}

void ctlWPGHotStandby1::ShowPage(bool &Cancel)
{
    Cancel = false;
    if (Framework())
        Framework()->SetHeaderSubtitle(Subtitle);
    // Filling again on each visit would overwrite what the user entered before going on and coming
    // back.
    if (!m_data->HotStandby()->Init1)
        InitPage();
    ArrangeControls();
    SetFocusTarget(nullptr);
    // Comes last, because NextAllowed reads both m_standby and the controls that InitPage sets.
    SetFrameworkButtons();
}

// Picks one of three states: standby instance (locked), system enabled (current values, editable)
// or system disabled (empty fields, locked until the box is checked). It sets the frame, the
// fields and the note in each case, since a refill may follow a different state.
bool ctlWPGHotStandby1::InitPage()
{
    const auto database = m_data->Database();
    const auto cluster = database->HotStandby();
    // Node 0 stands for the current instance here; the numbered nodes start at 1.
    m_standby = cluster->NodeType(0) == zemobjects::zemHSNTStandby;
    if (m_standby) {
        // Nothing may be enabled or disabled from a standby instance.
        lblInfo->SetText(StandbyText.arg(database->Name2(), cluster->OfficialNode()));
        chkHotStandby->setChecked(cluster->Enabled());
        txtOfficialNode->setText(cluster->OfficialNode());
        txtStorageDLL->setText(cluster->StorageDLL());
        // Disabling the frame disables its child controls too, so the fields need no separate
        // call.
        fraHotStandby->setEnabled(false);
        lblRegister->hide();
    } else if (cluster->Enabled()) {
        fraHotStandby->setEnabled(true);
        lblInfo->SetText(EnabledText);
        chkHotStandby->setChecked(true);
        EnableFields(true);
        txtOfficialNode->setText(cluster->OfficialNode());
        txtStorageDLL->setText(cluster->StorageDLL());
        lblRegister->hide();
    } else {
        fraHotStandby->setEnabled(true);
        lblInfo->SetText(DisabledText);
        chkHotStandby->setChecked(false);
        txtOfficialNode->clear();
        txtStorageDLL->clear();
        EnableFields(false);
        lblRegister->SetText(RegisterText);
        lblRegister->show();
    }
    // Set after the fill, so that the next ShowPage leaves the controls alone.
    m_data->HotStandby()->Init1 = true;
    return true;
}

void ctlWPGHotStandby1::NextClick(bool &Cancel)
{
    Cancel = false;
    HotStandbyTask *task = m_data->HotStandby();
    if (chkHotStandby->isChecked()) {
        task->Enable = true;
        task->OfficialNode = txtOfficialNode->text().trimmed();
        task->StorageDLL = txtStorageDLL->text().trimmed();
    } else {
        // The names are cleared as well, so values from an earlier pass through this page do not
        // stay in the task.
        task->Enable = false;
        task->OfficialNode.clear();
        task->StorageDLL.clear();
    }
}

// Reads the live controls, so it must be asked again after each edit; SetFrameworkButtons does
// that.
bool ctlWPGHotStandby1::NextAllowed() const
{
    if (m_standby)
        return false;
    const auto cluster = m_data->Database()->HotStandby();
    // With the system disabled, enabling it is the only possible change. Empty names do not hold
    // Next back.
    if (!cluster->Enabled())
        return chkHotStandby->isChecked();
    // With the system enabled, either clearing the box or a different name counts as a change.
    // Case and outer blanks do not: with 'HOSTA' configured, typing ' hosta ' leaves Next
    // disabled, while 'hostb' enables it.
    return !chkHotStandby->isChecked()
           || txtOfficialNode->text().trimmed().toUpper() != cluster->OfficialNode().toUpper()
           || txtStorageDLL->text().trimmed().toUpper() != cluster->StorageDLL().toUpper();
}

void ctlWPGHotStandby1::chkHotStandby_Click()
{
    EnableFields(chkHotStandby->isChecked());
    SetFrameworkButtons();
}

void ctlWPGHotStandby1::EnableFields(bool enabled)
{
    lblOfficialNode->setEnabled(enabled);
    txtOfficialNode->setEnabled(enabled);
    lblStorageDLL->setEnabled(enabled);
    txtStorageDLL->setEnabled(enabled);
}

void ctlWPGHotStandby1::SetFrameworkButtons()
{
    SetButtons(Enabled, NextAllowed() ? Enabled : Disabled, Hidden, Enabled, Hidden);
}

bool ctlWPGHotStandby1::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        if (auto *box = qobject_cast<QLineEdit *>(watched))
            zemcommon::modSelectText::SelectAllText(box);
    }
    // The event is passed on, so the box still handles its focus as usual.
    return WizardPage::eventFilter(watched, event);
}

void ctlWPGHotStandby1::resizeEvent(QResizeEvent *event)
{
    WizardPage::resizeEvent(event);
    ArrangeControls();
}

// Stacks the controls from top to bottom. The height of the info text depends on its wording and
// the width, so this runs after a fill and on each resize.
void ctlWPGHotStandby1::ArrangeControls()
{
    const int gap = platform::win::TwipsToPixelsY(GapTwips);
    const int infoBottom = ConfigPage::PlaceLabel(lblInfo, 0, 0, width());
    fraHotStandby->setGeometry(0, infoBottom + gap, width(), fraHotStandby->sizeHint().height());
    // QRect::bottom() is top + height - 1, hence the + 1. A frame at 100 with height 80 has its
    // bottom at 179, so with a gap of 16 the note starts at 196.
    ConfigPage::PlaceLabel(lblRegister, 0, fraHotStandby->geometry().bottom() + 1 + gap, width());
}

} // namespace zemconfigurator
