/*
 * Links a connect page to the Database that a caller-supplied function returns. Load copies the
 * session's fields out, Store writes the typed ones back and Connect opens the session with them,
 * so Store has to run before Connect for typed values to count. The function is called anew in
 * each operation, and a missing Database gives default fields, no store, or false.
 */
#include "wizards/common/DatabaseConnect.h"

#include "objects/session/Database.h"
#include "views/core/modZEMError.h"

namespace zemwizcommon {

namespace {
const QString ErrorTitle = QStringLiteral("Error");
} // namespace

ConnectFields DatabaseConnect::Load()
{
    ConnectFields fields;
    const auto database = Database();
    if (!database)
        return fields;
    fields.server = database->Servername();
    fields.port = database->Port();
    fields.database = database->DatabaseName();
    fields.user = database->UserName();
    fields.password = database->Password();
    fields.encryption = database->Encryption();
    return fields;
}

std::shared_ptr<zemobjects::Database> DatabaseConnect::Database()
{
    return m_database ? m_database() : nullptr;
}

bool DatabaseConnect::Disconnect()
{
    const auto database = Database();
    return database && database->CloseSession();
}

void DatabaseConnect::Store(const ConnectFields &fields)
{
    const auto database = Database();
    if (!database)
        return;
    database->SetServername(fields.server);
    database->SetPort(fields.port);
    database->SetDatabaseName(fields.database);
    database->SetUserName(fields.user);
    database->SetPassword(fields.password);
    // With an empty server name encryption is stored as false even when the field is ticked.
    database->SetEncryption(!fields.server.isEmpty() && fields.encryption);
}

bool DatabaseConnect::Connect()
{
    const auto database = Database();
    // Without a Database this gives false and no error box appears; the box comes from a failed
    // OpenSession alone.
    return database && OpenSessionOrReport(*database);
}

bool OpenSessionOrReport(zemobjects::Database &database)
{
    if (database.OpenSession(true))
        return true;
    zemviews::modZEMError::ShowLastError(database.LastError().get(), ErrorTitle);
    return false;
}

} // namespace zemwizcommon
