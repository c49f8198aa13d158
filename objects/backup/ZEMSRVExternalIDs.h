#pragma once

#include <QString>

namespace zemobjects {

class Database;
class ExternalIDs;

// The commands of the external backup ids. Each leaves the session's error to the caller; a
// name that cannot be sent is refused with a library error in LastError before anything goes
// out.
namespace GLB {

// backup_ext_ids_get <medium>[ <database>[ <server>]]: the server fetches the list from the tool.
bool RequestExternalIDs(Database &database, const QString &mediumName,
                        const QString &databaseName, const QString &serverName);
// Reads the whole list, piece by piece, and appends its entries; sets LastError on failure.
bool ListExternalIDs(Database &database, ExternalIDs &ids);

} // namespace GLB

namespace ZEMSRVExternalIDs {

// backup_ext_ids_forget: the server drops the list.
bool ForgetExternalIDs(Database &database);

} // namespace ZEMSRVExternalIDs

} // namespace zemobjects
