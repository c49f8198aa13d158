/*
 * Sends the commands for the server's external backup ids and parses the list reply into
 * ExternalID entries. Requesting makes the server fetch the list, listing reads it back in parts,
 * and forgetting drops it, so the request has to precede the read. The three calls share no state
 * here; what links them is the list the server holds.
 */
#include "objects/backup/ZEMSRVExternalIDs.h"

#include "objects/backup/ExternalIDs.h"
#include "objects/configuration/CommandText_p.h"
#include "objects/session/Database.h"
#include "objects/session/ReplyParts_p.h"
#include "objects/session/Result.h"
#include "objects/session/SessionErrors_p.h"

namespace zemobjects {

bool GLB::RequestExternalIDs(Database &database, const QString &mediumName,
                             const QString &databaseName, const QString &serverName)
{
    if (!detail::CheckCommandTexts(database,
                                   {{u"medium name", mediumName},
                                    // A blank would split them into more words.
                                    {u"database name", databaseName, !databaseName.isEmpty()},
                                    {u"server name", serverName, !serverName.isEmpty()}}))
        return false;
    QString command = u"backup_ext_ids_get " + mediumName;
    if (!databaseName.isEmpty()) {
        // The words carry no names, so their position counts. A server name without a database
        // name is left out, since it would stand in the database's place.
        command += u' ' + databaseName;
        if (!serverName.isEmpty())
            command += u' ' + serverName;
    }
    return database.Command(command);
}

bool GLB::ListExternalIDs(Database &database, ExternalIDs &ids)
{
    QString command = QStringLiteral("backup_ext_ids_list");
    for (int parts = 1;; ++parts) {
        Result result;
        if (!database.Command(command, &result)) {
            detail::CopySessionError(database);
            return false;
        }
        command = QStringLiteral("backup_ext_ids_listnext");
        // Taken before the rows are read, since afterwards EndOfData is true for a full part too.
        const bool more = result.GetContinue();
        const bool hadRows = !result.EndOfData();
        while (!result.EndOfData()) {
            QString line = result.GetLine();
            if (line.startsWith(u"E:"))
                line.remove(0, 2);
            auto entry = std::make_shared<ExternalID>();
            entry->ParseLine(line);
            ids.AddItem(entry);
        }
        if (!more)
            return true;
        // Entries of earlier parts stay in ids when the read ends in failure.
        if (!detail::MayReadNextPart(database, parts, hadRows))
            return false;
    }
}

bool ZEMSRVExternalIDs::ForgetExternalIDs(Database &database)
{
    return database.Command(QStringLiteral("backup_ext_ids_forget"));
}

} // namespace zemobjects
