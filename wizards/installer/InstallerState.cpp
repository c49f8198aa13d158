/*
 * Ties the general rule about a required operational state to the installer's wizard: the base
 * class is told how to reach the database and that it must be offline, and its verdict then picks
 * the text shown for the instance.
 */
#include "wizards/installer/InstallerState.h"

#include "objects/session/Database.h"
#include "objects/session/modDBName.h"
#include "settings/InstallTemplate.h"
#include "wizards/installer/Wizard.h"
#include "wizards/installer/modPageRules.h"

namespace zeminstaller {

// The lambda asks the wizard for its database at each call instead of keeping one, and the wizard
// must outlive this rule.
InstallerState::InstallerState(Wizard *wizard, std::function<void()> refresh)
    : RequiredStateRule([wizard] { return wizard->Database(); }, std::move(refresh),
                        zemwizcommon::RequiredOffline)
    , m_wizard(wizard)
{
    SetHeader(QStringLiteral("Database instance is running"),
              QStringLiteral("To initialize the database instance, set its operational state to "
                             "OFFLINE."));
}

QString InstallerState::InfoText()
{
    const auto tpl = m_wizard->Template();
    const QString name = zemobjects::modDBName::BuildName2(tpl->ServerName(), tpl->DatabaseName());
    return modPageRules::StateInfoText(name, InRequiredState());
}

} // namespace zeminstaller
