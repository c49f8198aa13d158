/*
 * Gives the welcome page a document that depends on the recovery mode, and its own button states;
 * the rest of the page's behavior comes from the WelcomePage base.
 */
#include "wizards/recovery/ctlWPGWelcome.h"

#include "wizards/recovery/RecoveryPage_p.h"
#include "wizards/recovery/WizardData.h"
#include "wizards/recovery/modResource.h"

namespace zemrecovery {

namespace {
const QString ResourceType = QStringLiteral("CUSTOM");
constexpr int RecoveryWelcome = 1000;
constexpr int CheckWelcome = 1001;
} // namespace

ctlWPGWelcome::ctlWPGWelcome(zempagehost::Framework *framework, WizardData *data,
                             zemwizcommon::clsSettings *settings, QWidget *parent)
    : WelcomePage(framework, parent)
    , m_data(data)
{
    SetSettings(settings);
}

QByteArray ctlWPGWelcome::WelcomeDocument() const
{
    // The mode is read on each call: remCheckBackup leads to resource 1001, each other mode to
    // 1000.
    return modResource::LoadResData(
        m_data->RecoveryMode == remCheckBackup ? CheckWelcome : RecoveryWelcome, ResourceType);
}

void ctlWPGWelcome::SetWelcomeButtons()
{
    SetButtons(1, 2, 0, 2, 0);
}

} // namespace zemrecovery
