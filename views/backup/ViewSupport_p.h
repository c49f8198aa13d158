#pragma once

// What the backup views take from the view core: the library-wide resource, the busy relay,
// the error message box and the library's wait cursor, in one place.

#include <QString>

namespace zemassets {
class Resource;
}
namespace zemobjects {
class Database;
}

namespace zemviews::backupviews {

// The host's Resource; nullptr until a host set it.
zemassets::Resource *ViewResource();
// ActionBegin (busy) or ActionComplete(False) at the host.
void RelayBusy(bool busy);
// The database's LastError in the error message box with the title.
void ShowDatabaseError(zemobjects::Database &database, const QString &title);
// The library's wait cursor.
void HourglassShow();
void HourglassHide();
void HourglassBreak();
void HourglassContinue();

} // namespace zemviews::backupviews
