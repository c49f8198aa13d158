#pragma once

#include <QString>
#include <QStringList>

namespace zemobjects {

class Database;
class Media;
class Medium;

// The medium definitions on the server: backup_media_getall, _get, _put and _delete and their
// line of tab-separated fields. The procedures leave the session's error to the caller; a name,
// location or command that cannot go between double quotes is refused with a library error in
// LastError before anything is sent.
namespace ZEMSRVMedia {

// Re-reads one medium: a parallel one (cleared first) from getall, a single one with get.
bool GetMedium(Database &database, Medium &medium);
// Writes every complete sub-medium (a single medium always).
bool PutMedium(Database &database, Medium &medium);
// Deletes every sub-medium that exists on the server, under its full name.
bool DeleteMedium(Database &database, Medium &medium);
// Deletes the definitions of the names, in their order.
bool DeleteNames(Database &database, const QStringList &fullNames);
// Reads every definition into the (emptied) collection.
bool GetAllMedia(Database &database, Media &media);
// Group and member of a definition name, split at the first "\", else the first "/".
void SplitMediumName(const QString &name, QString &group, QString &member);
// The arguments of backup_media_put for sub-medium i.
QString PutArguments(Database &database, Medium &medium, qint32 i);
// True when every text of the sub-media that PutMedium sends can be sent; else LastError
// names the field that cannot.
bool CheckPutTexts(Database &database, Medium &medium);

} // namespace ZEMSRVMedia

} // namespace zemobjects
