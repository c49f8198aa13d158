/*
 * Connects the logon fields of the wizard with its one session object. Load fills the fields from
 * the session and Store writes them back; Connect then opens the session with what is stored, so
 * Store has to come first for new entries to count. Each method fetches the session from m_data
 * and keeps no copy.
 */
#include "wizards/backup/BackupConnect.h"

#include "objects/session/Database.h"
#include "views/core/modZEMError.h"
#include "wizards/backup/WizardData.h"

namespace zembackup {

namespace {
const QString ErrorTitle = QStringLiteral("Error");
} // namespace

zemwizcommon::ConnectFields BackupConnect::Load()
{
    const auto database = m_data->Database();
    zemwizcommon::ConnectFields fields;
    fields.server = database->Servername();
    fields.port = database->Port();
    fields.database = database->DatabaseName();
    fields.user = database->UserName();
    fields.password = database->Password();
    fields.encryption = database->Encryption();
    return fields;
}

std::shared_ptr<zemobjects::Database> BackupConnect::Database()
{
    return m_data->Database();
}

bool BackupConnect::Disconnect()
{
    return m_data->Database()->CloseSession();
}

void BackupConnect::Store(const zemwizcommon::ConnectFields &fields)
{
    const auto database = m_data->Database();
    database->SetServername(fields.server);
    database->SetPort(fields.port);
    database->SetDatabaseName(fields.database);
    database->SetUserName(fields.user);
    database->SetPassword(fields.password);
    // Encryption is kept only together with a server name: an empty server with the box checked
    // stores false.
    database->SetEncryption(!fields.server.isEmpty() && fields.encryption);
}

bool BackupConnect::Connect()
{
    const auto database = m_data->Database();
    if (database->OpenSession(true))
        return true;
    // The error is shown to the user here, so the caller learns of the failure from the false
    // result alone.
    zemviews::modZEMError::ShowLastError(database->LastError().get(), ErrorTitle);
    return false;
}

} // namespace zembackup
