/*
 * Offers the service and automatic options of a new instance as four check boxes and carries them
 * between the template and the screen. The first ShowPage fills the boxes from the template
 * through InitPage; later visits keep what the user ticked until the engine's InitAdvanced flag is
 * cleared. Which boxes appear, and in what state, is decided in modPageRules from the release
 * number. NextClick writes the result back.
 */
#include "wizards/installer/ctlWPGAdvanced.h"

#include "controls/pagehost/Framework.h"
#include "objects/session/Version.h"
#include "platform/win/Twips.h"
#include "settings/InstallTemplate.h"
#include "wizards/installer/Wizard.h"
#include "wizards/installer/modPageRules.h"

#include <QCheckBox>

namespace zeminstaller {

namespace {
const QString TitleText = QStringLiteral("Advanced Options");
const QString SubtitleText = QStringLiteral("Select advanced options for the database.");
const QString AutostartText
    = QStringLiteral("Set the st&artup type for the database service to automatic.");
const QString AccountText
    = QStringLiteral("&Use the login information as the account for the database service.");
const QString ExtendText = QStringLiteral("Automatic &extension of data areas");
const QString StatisticsText = QStringLiteral("Automatic &update of statistics");
// One entry per box, in the order of the array in resizeEvent.
constexpr int Tops[4] = {0, 360, 900, 1440}; // twips
} // namespace

ctlWPGAdvanced::ctlWPGAdvanced(zempagehost::Framework *framework, Wizard *wizard, QWidget *parent)
    : WizardPage(framework, parent)
    , m_wizard(wizard)
{
    chkAutostartService = new QCheckBox(AutostartText, this);
    chkServiceAccount = new QCheckBox(AccountText, this);
    chkAutoExtend = new QCheckBox(ExtendText, this);
    chkAutoUpdStat = new QCheckBox(StatisticsText, this);
}

qint32 ctlWPGAdvanced::VersionNumber() const
{
    return m_wizard->Template()->Version()->Number();
}

void ctlWPGAdvanced::ShowPage(bool &Cancel)
{
    Cancel = false;
    if (Framework()) {
        Framework()->SetHeaderTitle(TitleText);
        Framework()->SetHeaderSubtitle(SubtitleText);
    }
    // Filling again on each visit would throw away ticks not yet stored by Next.
    if (!m_wizard->InitAdvanced())
        InitPage();
    SetFocusTarget(chkAutostartService);
    SetButtons(2, 2, 0, 2);
}

void ctlWPGAdvanced::InitPage()
{
    const auto tpl = m_wizard->Template();
    // The rules get the release, whether a SYS user name is present, and the three stored choices.
    const modPageRules::AdvancedBoxes boxes
        = modPageRules::AdvancedGates(VersionNumber(), !tpl->SYSUsername().isEmpty(),
                                      tpl->ServiceAccount(), tpl->AutoVolumeExtension(),
                                      tpl->AutoStatisticsUpdate());
    chkAutostartService->setChecked(tpl->AutostartService());
    chkServiceAccount->setVisible(boxes.serviceAccountShown);
    chkServiceAccount->setEnabled(boxes.serviceAccountEnabled);
    chkServiceAccount->setChecked(boxes.serviceAccountChecked);
    // Extension and statistics share one gate, so they appear and disappear together.
    for (QCheckBox *box : {chkAutoExtend, chkAutoUpdStat}) {
        box->setVisible(boxes.extensionShown);
        box->setEnabled(boxes.extensionShown);
    }
    chkAutoExtend->setChecked(boxes.autoExtendChecked);
    chkAutoUpdStat->setChecked(boxes.autoUpdStatChecked);
    m_wizard->SetInitAdvanced(true);
}

void ctlWPGAdvanced::NextClick(bool &Cancel)
{
    Cancel = false;
    const auto tpl = m_wizard->Template();
    // The tick passes through the rules once more with the release, so the stored value need not
    // equal the box.
    tpl->SetServiceAccount(
        modPageRules::StoredServiceAccount(VersionNumber(), chkServiceAccount->isChecked()));
    tpl->SetAutostartService(chkAutostartService->isChecked());
    // A hidden box still has a checked state, so the value InitPage gave it is stored here as
    // well.
    tpl->SetAutoVolumeExtension(chkAutoExtend->isChecked());
    tpl->SetAutoStatisticsUpdate(chkAutoUpdStat->isChecked());
}

void ctlWPGAdvanced::resizeEvent(QResizeEvent *event)
{
    WizardPage::resizeEvent(event);
    QCheckBox *boxes[4] = {chkAutostartService, chkServiceAccount, chkAutoExtend, chkAutoUpdStat};
    // The boxes have no layout: tops are fixed, the width follows the page and the height comes
    // from the font and style.
    for (int index = 0; index < 4; ++index)
        boxes[index]->setGeometry(0, platform::win::TwipsToPixelsY(Tops[index]), width(),
                                  boxes[index]->sizeHint().height());
}

} // namespace zeminstaller
