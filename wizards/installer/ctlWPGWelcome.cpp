/*
 * Supplies the welcome page with the text resource that fits the install type and with its Back,
 * Next and Cancel states, both through overrides of WelcomePage.
 */
#include "wizards/installer/ctlWPGWelcome.h"

#include "controls/pagehost/Framework.h"
#include "wizards/installer/Wizard.h"
#include "wizards/installer/modResource.h"

namespace zeminstaller {

namespace {
const QString ResourceType = QStringLiteral("CUSTOM");
constexpr int CreateTextId = 1000;
constexpr int InitializeTextId = 1001;
} // namespace

ctlWPGWelcome::ctlWPGWelcome(zempagehost::Framework *framework, Wizard *wizard, QWidget *parent)
    : WelcomePage(framework, parent)
    , m_wizard(wizard)
{
}

QByteArray ctlWPGWelcome::WelcomeDocument() const
{
    // Only installTypeInitialize selects 1001; any other type, and also a missing engine, falls
    // back to the create text 1000.
    const int id = m_wizard && m_wizard->InstallType() == installTypeInitialize ? InitializeTextId
                                                                                 : CreateTextId;
    return modResource::LoadResData(id, ResourceType);
}

void ctlWPGWelcome::SetWelcomeButtons()
{
    if (Framework()) {
        Framework()->SetButtonBackState(1);
        Framework()->SetButtonNextState(2);
        Framework()->SetButtonCancelState(2);
    }
}

} // namespace zeminstaller
