#pragma once

// The form in which a typed command is kept in the command history. Library-internal.

#include <QString>

namespace zemsettings {

// The command with its arguments masked as the session masks them in traces and error
// texts (passwords of logon-type commands and statements become "..."); unchanged when
// nothing is hidden.
QString MaskPasswordCommand(const QString &command);

} // namespace zemsettings
