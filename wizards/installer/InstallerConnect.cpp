/*
 * Links the shared connect page to the installer's engine. Load fills the page's fields from the
 * engine's template, Store writes them back, and Connect and Disconnect are passed on to the
 * engine. Store has to run before Connect, because the engine connects with what the template
 * holds. Connected and Failed then bring template and session in line with the outcome.
 */
#include "wizards/installer/InstallerConnect.h"

#include "objects/session/Database.h"
#include "objects/session/Version.h"
#include "settings/InstallTemplate.h"
#include "wizards/installer/Wizard.h"

namespace zeminstaller {

zemwizcommon::ConnectFields InstallerConnect::Load()
{
    const auto tpl = m_wizard->Template();
    zemwizcommon::ConnectFields fields;
    fields.server = tpl->ServerName();
    fields.port = tpl->Port();
    fields.database = tpl->DatabaseName();
    fields.user = tpl->ZEMUsername();
    fields.password = tpl->ZEMPassword();
    fields.encryption = tpl->Encryption();
    return fields;
}

std::shared_ptr<zemobjects::Database> InstallerConnect::Database()
{
    return m_wizard->Database();
}

bool InstallerConnect::Disconnect()
{
    return m_wizard->DisconnectDatabase();
}

void InstallerConnect::Store(const zemwizcommon::ConnectFields &fields)
{
    const auto tpl = m_wizard->Template();
    tpl->SetServerName(fields.server);
    tpl->SetPort(fields.port);
    tpl->SetDatabaseName(fields.database);
    tpl->SetZEMUsername(fields.user);
    tpl->SetZEMPassword(fields.password);
    tpl->SetEncryption(fields.encryption);
    // The engine's connect takes the other fields from the template; the session follows the
    // choice on the page as well.
    m_wizard->Database()->SetEncryption(fields.encryption);
}

bool InstallerConnect::Connect()
{
    return m_wizard->ConnectDatabase();
}

void InstallerConnect::Connected()
{
    const auto tpl = m_wizard->Template();
    const auto database = m_wizard->Database();
    // An open session proves that the instance exists, so the run is marked as working on an
    // existing instance and not as creating one.
    m_wizard->SetDatabaseConnected(true);
    m_wizard->SetDatabaseExists(true);
    m_wizard->SetDatabaseReinstall(true);
    tpl->Version()->SetText(database->Version()->Text());
    tpl->SetInstallPath(database->InstRoot());
    // Session and template have separate type constants, so they are translated one by one. A type
    // without a case leaves the template's earlier value in place.
    switch (database->InstanceType()) {
    case zemobjects::zemInstanceTypeOLTP:
        tpl->SetInstanceType(zemsettings::intInstanceTypeOLTP);
        break;
    case zemobjects::zemInstanceTypeAMB:
        tpl->SetInstanceType(zemsettings::intInstanceTypeAmbrel);
        break;
    case zemobjects::zemInstanceTypeArchive:
        tpl->SetInstanceType(zemsettings::intInstanceTypeArchive);
        break;
    default:
        break;
    }
}

void InstallerConnect::Failed()
{
    const auto tpl = m_wizard->Template();
    // Template and session each hold the connection data, so both are emptied; otherwise the next
    // Load or the session would still carry the failed name and password.
    tpl->SetServerName(QString());
    tpl->SetPort(0);
    tpl->SetDatabaseName(QString());
    tpl->SetZEMUsername(QString());
    tpl->SetZEMPassword(QString());
    tpl->SetEncryption(false);
    const auto database = m_wizard->Database();
    database->SetServername(QString());
    database->SetPort(0);
    database->SetDatabaseName(QString());
    database->SetUserName(QString());
    database->SetPassword(QString());
}

} // namespace zeminstaller
