/*
 * Lets the user pick one of four sources for an instance's parameters and stores the pick in the
 * install template. ShowPage calls InitPage only while the wizard's InitParamInitMode flag is off;
 * InitPage preselects an option and switches the flag on, so later showings keep what the user
 * chose. NextClick translates the checked button back into a template constant.
 */
#include "wizards/installer/ctlWPGParamInitMode.h"

#include "controls/pagehost/Framework.h"
#include "settings/InstallTemplate.h"
#include "wizards/installer/Wizard.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zeminstaller {

namespace {
const QString TitleText = QStringLiteral("Parameter Initialization");
const QString SubtitleText = QStringLiteral("Select a mode for the parameter initialization.");
const QString ModeTexts[4] = {
    QStringLiteral("&Initialize parameters with default values"),
    QStringLiteral("&Copy parameters from existing database"),
    QStringLiteral("&Restore parameters from a backup"),
    QStringLiteral("&Use current parameters"),
};
// Runs parallel to ModeTexts and optMode, so a change of order has to be made in all three. Button
// 2, the backup, stores intParamInitModeRestore.
constexpr zemsettings::InstallTemplateParamInitModeConstants Modes[4] = {
    zemsettings::intParamInitModeInit, zemsettings::intParamInitModeCopy,
    zemsettings::intParamInitModeRestore, zemsettings::intParamInitModeCurrent};
} // namespace

ctlWPGParamInitMode::ctlWPGParamInitMode(zempagehost::Framework *framework, Wizard *wizard,
                                         QWidget *parent)
    : WizardPage(framework, parent)
    , m_wizard(wizard)
{
    auto *group = new QButtonGroup(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    for (int index = 0; index < 4; ++index) {
        optMode[index] = new QRadioButton(ModeTexts[index], this);
        group->addButton(optMode[index], index);
        layout->addWidget(optMode[index]);
    }
    layout->addStretch(1);
    // The group is exclusive, so once one button is checked the user can only move the mark, not
    // remove it. NextClick therefore finds a checked button.
    optMode[0]->setChecked(true);
    optMode[3]->setEnabled(false);
}

void ctlWPGParamInitMode::ShowPage(bool &Cancel)
{
    Cancel = false;
    if (Framework()) {
        Framework()->SetHeaderTitle(TitleText);
        Framework()->SetHeaderSubtitle(SubtitleText);
    }
    if (!m_wizard->InitParamInitMode())
        InitPage();
    QRadioButton *focus = optMode[0];
    for (QRadioButton *option : optMode) {
        if (option->isChecked())
            focus = option;
    }
    SetFocusTarget(focus);
    SetButtons(2, 2, 0, 2);
}

void ctlWPGParamInitMode::InitPage()
{
    // A reinstalled instance already has parameters, so keeping them is offered and preselected,
    // whatever mode the template holds.
    if (m_wizard->DatabaseReinstall()) {
        optMode[3]->setEnabled(true);
        optMode[3]->setChecked(true);
    } else {
        optMode[3]->setEnabled(false);
        switch (m_wizard->Template()->ParamInitMode()) {
        case zemsettings::intParamInitModeCopy:
            optMode[1]->setChecked(true);
            break;
        case zemsettings::intParamInitModeRestore:
            optMode[2]->setChecked(true);
            break;
        case zemsettings::intParamInitModeCurrent:
            optMode[3]->setChecked(true); // disabled, but selected
            break;
        // Covers intParamInitModeInit and any value without a case of its own.
        default:
            optMode[0]->setChecked(true);
            break;
        }
    }
    m_wizard->SetInitParamInitMode(true);
}

void ctlWPGParamInitMode::NextClick(bool &Cancel)
{
    Cancel = false;
    for (int index = 0; index < 4; ++index) {
        // Looks up the constant by button index: with optMode[1] checked, Modes[1] stores
        // intParamInitModeCopy.
        if (optMode[index]->isChecked())
            m_wizard->Template()->SetParamInitMode(Modes[index]);
    }
}

} // namespace zeminstaller
