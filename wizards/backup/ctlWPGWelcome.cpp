/*
 * Supplies the welcome page's document from the program's resources and its button states through
 * two overrides of the common welcome page, to which the constructor also passes the settings
 * pointer.
 */
#include "wizards/backup/ctlWPGWelcome.h"

#include "wizards/backup/BackupPage_p.h"
#include "wizards/backup/modResource.h"

namespace zembackup {

namespace {
const QString ResourceType = QStringLiteral("CUSTOM");
constexpr int WelcomeId = 1000;
} // namespace

ctlWPGWelcome::ctlWPGWelcome(zempagehost::Framework *framework,
                             zemwizcommon::clsSettings *settings, QWidget *parent)
    : WelcomePage(framework, parent)
{
    SetSettings(settings);
}

QByteArray ctlWPGWelcome::WelcomeDocument() const
{
    return modResource::LoadResData(WelcomeId, ResourceType);
}

void ctlWPGWelcome::SetWelcomeButtons()
{
    SetButtons(1, 2, 0, 2, 0);
}

} // namespace zembackup
