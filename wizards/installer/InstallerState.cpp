#include "wizards/installer/InstallerState.h"

#include "objects/session/Database.h"
#include "objects/session/State.h"
#include "objects/session/modDBName.h"
#include "settings/InstallTemplate.h"
#include "wizards/installer/Wizard.h"
#include "wizards/installer/modPageRules.h"

namespace zeminstaller {

QString InstallerState::HeaderTitle() const
{
    return QStringLiteral("Database instance is running");
}

QString InstallerState::HeaderSubtitle() const
{
    return QStringLiteral("To initilize the database instance, set its operational state to OFFLINE.");
}

std::shared_ptr<zemobjects::Database> InstallerState::Database()
{
    return m_wizard->Database();
}

bool InstallerState::Offline()
{
    return m_wizard->Database()->State()->Value() == zemobjects::zemDBStateOffline;
}

QString InstallerState::InfoText()
{
    const auto tpl = m_wizard->Template();
    const QString name = zemobjects::modDBName::BuildName2(tpl->ServerName(), tpl->DatabaseName());
    return modPageRules::StateInfoText(name, Offline());
}

bool InstallerState::NextEnabled()
{
    return Offline();
}

void InstallerState::RefreshInstanceInfo()
{
    if (m_refresh)
        m_refresh();
}

} // namespace zeminstaller
