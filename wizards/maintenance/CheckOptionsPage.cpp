/*
 * Lays out and fills the options pages of the two whole-database checks and hands their ticks to
 * the check task. The base class creates the controls and sets the sequence: ShowPage fills the
 * page while its fill flag is unset, then arranges it. The derived classes supply the texts, the
 * flag and the visibility of the second box through virtual methods. UserClick copies the ticks
 * into the CheckData object reached through WizardData, where the fill flags live too.
 */
#include "wizards/maintenance/CheckOptionsPage.h"

#include "controls/label/Label.h"
#include "objects/catalog/CheckData.h"
#include "objects/session/Database.h"
#include "objects/session/Version.h"
#include "wizards/maintenance/CheckData.h"
#include "wizards/maintenance/CheckTexts_p.h"
#include "wizards/maintenance/MaintenancePage_p.h"
#include "wizards/maintenance/WizardData.h"

#include <QCheckBox>
#include <QResizeEvent>

namespace zemmaintenance {

namespace {
const QString Subtitle = QStringLiteral("Make settings.");
const QString StartCaption = QStringLiteral("&Start");
const QString ExtendedCaption = QStringLiteral("&Extended");
const QString ExceptIndexCaption = QStringLiteral("&Except Index");
const QString RestartCaption = QStringLiteral("&Restart Database Instance");
const QString OnlineTitle = QStringLiteral("Check database structure");
const QString AdminTitle = QStringLiteral("Check database structure and clear converter");
constexpr uint32_t WindowText = 0x80000008u;
constexpr uint32_t GrayText = 0x80000011u;
} // namespace

// The second caption comes in as an argument because a virtual call from this constructor would
// not reach the derived class; the texts from virtual methods wait for Fill.
CheckOptionsPage::CheckOptionsPage(zempagehost::Framework *framework, WizardData *data,
                                   const QString &secondCaption, QWidget *parent)
    : WizardPage(framework, parent)
    , m_data(data)
{
    lblInfo = MaintenancePage::NewLabel(this);
    chkExtended = new QCheckBox(ExtendedCaption, this);
    lblExtended = MaintenancePage::NewLabel(this);
    m_second = new QCheckBox(secondCaption, this);
    m_secondLabel = MaintenancePage::NewLabel(this);
}

void CheckOptionsPage::ShowPage(bool &Cancel)
{
    Cancel = false;
    SetHeader(Title(), Subtitle);
    // The flag is kept in the check task, not in the page, so clearing it there makes the next
    // ShowPage read the texts, the server's abilities and the release again.
    if (!Filled())
        Fill();
    ArrangeControls();
    SetFocusTarget(nullptr);
    SetButtons(Enabled, Hidden, Enabled, Enabled, Hidden, StartCaption);
}

void CheckOptionsPage::Fill()
{
    lblInfo->SetText(Explanation());
    lblExtended->SetText(CheckTexts::Extended);
    const bool extended = m_data->Database()->CheckData()->ExtendedPossible();
    chkExtended->setEnabled(extended);
    lblExtended->SetForeColor(extended ? WindowText : GrayText);
    m_secondLabel->SetText(SecondExplanation());
    const bool visible = SecondVisible();
    m_second->setVisible(visible);
    m_secondLabel->setVisible(visible);
    // Filled returns a reference, so this sets the flag in the check task itself.
    Filled() = true;
}

void CheckOptionsPage::resizeEvent(QResizeEvent *event)
{
    WizardPage::resizeEvent(event);
    // A new width can wrap the label texts differently, so the positions below them must be worked
    // out again.
    ArrangeControls();
}

void CheckOptionsPage::ArrangeControls()
{
    using namespace MaintenancePage;
    // Place returns the bottom edge, from which the next top follows. With an lblInfo 40 pixels
    // high, chkExtended starts at 40 + 16 = 56; if that box is 20 high, its label starts at 76 + 2
    // = 78, indented by 20.
    int top = Place(lblInfo, 0, 0, width()) + Twips240;
    top = Place(chkExtended, 0, top, width());
    top = Place(lblExtended, Twips300, top + Twips30, width() - Twips300) + Twips60;
    top = Place(m_second, 0, top, width());
    Place(m_secondLabel, Twips300, top + Twips30, width() - Twips300);
}

ctlWPGCheckDataOnline::ctlWPGCheckDataOnline(zempagehost::Framework *framework,
                                             WizardData *data, QWidget *parent)
    : CheckOptionsPage(framework, data, ExceptIndexCaption, parent)
{
    // A second name for the box the base class has already created, not another control.
    chkExceptIndex = SecondBox();
    lblExceptIndex = SecondLabel();
}

QString ctlWPGCheckDataOnline::Title() const
{
    return OnlineTitle;
}

QString ctlWPGCheckDataOnline::Explanation() const
{
    return CheckTexts::Online;
}

QString ctlWPGCheckDataOnline::SecondExplanation() const
{
    return CheckTexts::ExceptIndex;
}

bool &ctlWPGCheckDataOnline::Filled()
{
    return Data()->CheckData()->InitCheckDataOnline;
}

bool ctlWPGCheckDataOnline::SecondVisible() const
{
    // On an older release the box is only hidden; it still exists, so UserClick can read it.
    return Data()->Database()->Version()->NumberRevision() >= zemobjects::zemVersion7403;
}

void ctlWPGCheckDataOnline::UserClick(bool &Cancel)
{
    Cancel = false;
    CheckData *check = Data()->CheckData();
    check->Extended = chkExtended->isChecked();
    check->ExceptIndex = chkExceptIndex->isChecked();
}

ctlWPGCheckDataAdmin::ctlWPGCheckDataAdmin(zempagehost::Framework *framework, WizardData *data,
                                           QWidget *parent)
    : CheckOptionsPage(framework, data, RestartCaption, parent)
{
    chkRestart = SecondBox();
    lblRestart = SecondLabel();
}

QString ctlWPGCheckDataAdmin::Title() const
{
    return AdminTitle;
}

QString ctlWPGCheckDataAdmin::Explanation() const
{
    return CheckTexts::Admin;
}

QString ctlWPGCheckDataAdmin::SecondExplanation() const
{
    return CheckTexts::Restart;
}

bool &ctlWPGCheckDataAdmin::Filled()
{
    return Data()->CheckData()->InitCheckDataAdmin;
}

void ctlWPGCheckDataAdmin::UserClick(bool &Cancel)
{
    Cancel = false;
    CheckData *check = Data()->CheckData();
    check->Extended = chkExtended->isChecked();
    check->Restart = chkRestart->isChecked();
}

} // namespace zemmaintenance
