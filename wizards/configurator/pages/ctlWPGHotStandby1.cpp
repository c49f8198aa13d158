#include "wizards/configurator/pages/ctlWPGHotStandby1.h"

#include "assets/Resource.h"
#include "assets/ResourceConstants.h"
#include "controls/label/Label.h"
#include "objects/configuration/HotStandby.h"
#include "objects/session/Database.h"
#include "platform/basic/Basic.h"
#include "wizards/configurator/WizardData.h"
#include "wizards/configurator/pages/ConfigPage_p.h"
#include "wizards/configurator/pages/HotStandbyList_p.h"
#include "wizards/configurator/tasks/HotStandbyTask.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QResizeEvent>

namespace zemconfigurator {

namespace {

const QString Subtitle = QStringLiteral("Enable or disable the Hot Standby System.");
const QString CheckCaption = QStringLiteral("&Enable Hot Standby System");
const QString OfficialCaption = QStringLiteral("&Virtual Server Name:");
const QString StorageCaption = QStringLiteral("&Storage DLL:");
const QString StandbyText
    = QStringLiteral("<img 1><xm 12><ym 4><li>The current database instance '%1' is a standby "
                     "instance in a Hot Standby System with the virtual server name '%2'.<br><br>"
                     "It is not possible to enable or disable the Hot Standby System for this "
                     "database instance.");
const QString EnabledText = QStringLiteral(
    "The current Hot Standby System is enabled. To disable the Hot Standby System clear the "
    "checkbox below and choose 'Next'.<br><br>You can also change the virtual server name "
    "and/or the storage dll.");
const QString DisabledText = QStringLiteral(
    "Choose the option below if you want to enable the Hot Standby System and configure this "
    "database instance as master.<br><br>You can specify the virtual server name and the "
    "storage DLL.");
const QString RegisterText = QStringLiteral(
    "<img 0> <li>After the Hot Standby System is enabled and the Zemwork is running the virtual "
    "server name was added to the registration of the Zemwork.");
constexpr int GapTwips = 240;

} // namespace

ctlWPGHotStandby1::ctlWPGHotStandby1(zempagehost::Framework *framework, WizardData *data,
                                     zemassets::Resource *resource, QWidget *parent)
    : WizardPage(framework, parent)
    , m_data(data)
{
    lblInfo = ConfigPage::NewLabel(this);
    if (resource)
        lblInfo->AddImage(resource->Message22(zemassets::zemResMsgImgWarning).value<QPixmap>());
    fraHotStandby = new QWidget(this);
    chkHotStandby = new QCheckBox(CheckCaption, fraHotStandby);
    lblOfficialNode = new QLabel(OfficialCaption, fraHotStandby);
    txtOfficialNode = new QLineEdit(fraHotStandby);
    lblStorageDLL = new QLabel(StorageCaption, fraHotStandby);
    txtStorageDLL = new QLineEdit(fraHotStandby);
    lblOfficialNode->setBuddy(txtOfficialNode);
    lblStorageDLL->setBuddy(txtStorageDLL);
    lblRegister = ConfigPage::NewLabel(this);

    auto *grid = new QGridLayout(fraHotStandby);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(chkHotStandby, 0, 0, 1, 2);
    grid->addWidget(lblOfficialNode, 1, 0);
    grid->addWidget(txtOfficialNode, 1, 1);
    grid->addWidget(lblStorageDLL, 2, 0);
    grid->addWidget(txtStorageDLL, 2, 1);
    grid->setColumnStretch(1, 1);
    HotStandbyList::SelectAllOnFocus(txtOfficialNode);
    HotStandbyList::SelectAllOnFocus(txtStorageDLL);

    connect(chkHotStandby, &QCheckBox::clicked, this, &ctlWPGHotStandby1::chkHotStandby_Click);
    connect(txtOfficialNode, &QLineEdit::textChanged, this,
            &ctlWPGHotStandby1::SetFrameworkButtons);
    connect(txtStorageDLL, &QLineEdit::textChanged, this, &ctlWPGHotStandby1::SetFrameworkButtons);
}

void ctlWPGHotStandby1::ShowPage(bool &Cancel)
{
    Cancel = false;
    if (Framework())
        SetHeader(QString(), Subtitle);
    if (!m_data->HotStandby()->Init1)
        InitPage();
    ArrangeControls();
    SetFocusTarget(nullptr);
    SetFrameworkButtons();
}

bool ctlWPGHotStandby1::InitPage()
{
    const auto database = m_data->Database();
    const auto cluster = database->HotStandby();
    m_standby = cluster->NodeType(0) == zemobjects::zemHSNTStandby;
    if (m_standby) {
        // Enabling or disabling from a standby would change the cluster behind its master.
        lblInfo->SetText(StandbyText.arg(database->Name2(), cluster->OfficialNode()));
        chkHotStandby->setChecked(cluster->Enabled());
        txtOfficialNode->setText(cluster->OfficialNode());
        txtStorageDLL->setText(cluster->StorageDLL());
        chkHotStandby->setEnabled(false);
        EnableFields(false);
        lblRegister->setVisible(false);
    } else if (cluster->Enabled()) {
        lblInfo->SetText(EnabledText);
        chkHotStandby->setEnabled(true);
        chkHotStandby->setChecked(true);
        txtOfficialNode->setText(cluster->OfficialNode());
        txtStorageDLL->setText(cluster->StorageDLL());
        EnableFields(true);
        lblRegister->setVisible(false);
    } else {
        lblInfo->SetText(DisabledText);
        chkHotStandby->setEnabled(true);
        chkHotStandby->setChecked(false);
        txtOfficialNode->clear();
        txtStorageDLL->clear();
        EnableFields(false);
        lblRegister->SetText(RegisterText);
        lblRegister->setVisible(true);
    }
    m_data->HotStandby()->Init1 = true;
    return true;
}

void ctlWPGHotStandby1::EnableFields(bool enabled)
{
    for (QWidget *field : {static_cast<QWidget *>(lblOfficialNode),
                           static_cast<QWidget *>(txtOfficialNode),
                           static_cast<QWidget *>(lblStorageDLL),
                           static_cast<QWidget *>(txtStorageDLL)})
        field->setEnabled(enabled);
}

void ctlWPGHotStandby1::chkHotStandby_Click()
{
    EnableFields(chkHotStandby->isChecked());
    SetFrameworkButtons();
}

void ctlWPGHotStandby1::SetFrameworkButtons()
{
    const auto cluster = m_data->Database()->HotStandby();
    bool next = false;
    if (m_standby) {
        next = false;
    } else if (!cluster->Enabled()) {
        next = chkHotStandby->isChecked();
    } else {
        const auto differs = [](const QLineEdit *box, const QString &value) {
            return platform::basic::Trim(box->text()).toUpper() != value.toUpper();
        };
        next = !chkHotStandby->isChecked() || differs(txtOfficialNode, cluster->OfficialNode())
               || differs(txtStorageDLL, cluster->StorageDLL());
    }
    SetButtons(Enabled, next ? Enabled : Disabled, Hidden, Enabled, Hidden);
}

void ctlWPGHotStandby1::NextClick(bool &Cancel)
{
    Cancel = false;
    HotStandbyTask *task = m_data->HotStandby();
    if (chkHotStandby->isChecked()) {
        task->Enable = true;
        task->OfficialNode = platform::basic::Trim(txtOfficialNode->text());
        task->StorageDLL = platform::basic::Trim(txtStorageDLL->text());
    } else {
        task->Enable = false;
        task->OfficialNode.clear();
        task->StorageDLL.clear();
    }
}

void ctlWPGHotStandby1::resizeEvent(QResizeEvent *event)
{
    WizardPage::resizeEvent(event);
    ArrangeControls();
}

void ctlWPGHotStandby1::ArrangeControls()
{
    const int gap = platform::win::TwipsToPixelsY(GapTwips);
    const int infoBottom = ConfigPage::PlaceLabel(lblInfo, 0, 0, width());
    const int frameHeight = fraHotStandby->sizeHint().height();
    fraHotStandby->setGeometry(0, infoBottom + gap, width(), frameHeight);
    ConfigPage::PlaceLabel(lblRegister, 0, fraHotStandby->y() + frameHeight + gap, width());
}

} // namespace zemconfigurator
