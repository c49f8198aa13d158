/*
 * Supplies the maintenance wizard's caption, document and button states to the shared welcome
 * page, which does the rest.
 */
#include "wizards/maintenance/ctlWPGWelcome.h"

#include "wizards/maintenance/modResource.h"

namespace zemmaintenance {

namespace {
const QString Caption = QStringLiteral("Maintenance Wizard");
const QString ResourceType = QStringLiteral("CUSTOM");
constexpr int WelcomeId = 1000;
} // namespace

ctlWPGWelcome::ctlWPGWelcome(zempagehost::Framework *framework,
                             zemwizcommon::clsSettings *settings, QWidget *parent)
    : WelcomePage(framework, parent)
{
    SetSettings(settings);
}

// Sets this wizard's caption, then leaves Cancel and the remaining work to the base class, which
// is handed the same reference.
void ctlWPGWelcome::ShowPage(bool &Cancel)
{
    SetCaption(Caption);
    WelcomePage::ShowPage(Cancel);
}

QByteArray ctlWPGWelcome::WelcomeDocument() const
{
    return modResource::LoadResData(WelcomeId, ResourceType);
}

void ctlWPGWelcome::SetWelcomeButtons()
{
    SetButtons(Disabled, Enabled, Hidden, Enabled, Hidden);
}

} // namespace zemmaintenance
