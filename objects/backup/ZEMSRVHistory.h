#pragma once

#include <QDateTime>

namespace zemobjects {

class Database;
class History;
class HistoryItem;

// The backup history commands: backup_history_open, _list, _listnext, _close and _date, and
// the reading of their replies into the entries of a History with their media and external
// ids. Each procedure stops at the first failed command and leaves the session's error to
// the caller, except the list reads, which set LastError themselves: they also end a list that
// the server does not end (see MayReadNextPart).
namespace ZEMSRVHistory {

bool OpenHistory(Database &database, qint32 mode);
// One reply of a chunked read; paging receives whether the reply said CONTINUE. The first
// call sends the list command (and sets lineCounter to 0), later ones listnext. A reply that
// says CONTINUE without lines fails and ends the paging.
bool ReadHistoryChunk(Database &database, qint32 mode, History &history, bool firstCall,
                      bool &paging, qint32 &lineCounter);
// The whole history, oldest first.
bool ReadHistory(Database &database, qint32 mode, History &history);
// Reads the entry again by its key and label: its line is replaced and its media refilled.
bool ReadItemMedia(Database &database, HistoryItem &entry, bool media, bool ids);
bool CloseHistory(Database &database);
// The date of the last change of the history; false only when the command fails.
bool GetHistoryDate(Database &database, QDateTime &date);

} // namespace ZEMSRVHistory

} // namespace zemobjects
