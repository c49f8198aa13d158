#pragma once

#include <QString>

namespace zemobjects {
class Database;
class LastError;
}

// The message box of a failed object-library call.
namespace zemviews::modZEMError {

// "<number> <text>" with the exclamation icon and OK, through the dialog service. A null
// error shows nothing. Leaves the wait cursor alone.
void ShowLastError(const zemobjects::LastError *oLastError, const QString &sTitle);

// The box of an action on an instance that failed: the instance's last error, with the
// instance's name below it so that the box says which instance failed.
void ShowInstanceError(zemobjects::Database &oDatabase, const QString &sTitle);

// The text of that box.
QString LastErrorText(const zemobjects::LastError &oLastError);

} // namespace zemviews::modZEMError
