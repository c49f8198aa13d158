#pragma once

#include <QString>

namespace zemobjects {

// A command as traces, error texts and the command history show it: the arguments of
// logon-type words, parameter writes and the passwords inside SQL statements become "...".
// Leading blanks are kept; a command with nothing to hide comes back unchanged.
QString MaskCommand(const QString &command);

} // namespace zemobjects
