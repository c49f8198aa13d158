#pragma once

#include <QString>

namespace zemobjects {

class Database;
class Files;

// The reader of the one server file being read on this thread, in the paged file protocol:
// "file_getfirst <name>", "file_getnext <name> <handle>" while a part said CONTINUE, and
// "file_close <handle>" for a file left before its end. A part that has been read through is
// followed by the next one at once, so that AtEnd means the end of the file. Starting a new
// file closes the one being read. Commands go through the Database given; none of these
// touch its LastError.
namespace ZEMSRVFile {

bool OpenFirst(zemobjects::Database &database, const QString &name);
// True when the file has been read to its end (or could not be read further).
bool AtEnd();
// The next line of the current part; unterminated when it ran to the end of the part.
bool TakeLine(QString &text, bool &unterminated);
// The rest of the current part.
bool TakeRest(QString &text);
// Requests the next part; false when the last part said END or the command failed (which
// ends the reading).
bool FetchNext(zemobjects::Database &database);
// Reads handle, paging word and sizes at the head of a new part.
void ParseHeader(zemobjects::Database &database);
// The next line, whole also when it runs over the end of a part.
bool ReadLine(zemobjects::Database &database, QString &text);
// The rest of the current part; the next part is requested at once.
bool ReadRest(zemobjects::Database &database, QString &text);
// Ends reading; sends "file_close" only for a file that has not been read to its end.
bool CloseFile(zemobjects::Database &database);
// Fills a level of the file tree: "file_getlist" for the top (empty parentName), else the
// contents of the folder parentName.
bool ReadList(zemobjects::Database &database, zemobjects::Files &files, const QString &parentName);

// The server's handle of the file being read; 0 when none.
qint32 Handle();

} // namespace ZEMSRVFile
} // namespace zemobjects
