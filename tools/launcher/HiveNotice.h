#pragma once

// The launcher's word on a machine hive it could not read whole: the list then lacks what
// the file registers, and a missing key is no longer the reason. A missing file says nothing.

#include <QString>

namespace zemlauncher {

// The message for the machine hive as it is now; empty when it reads whole or is missing.
QString UnreadableHiveText();
// Shows that message through the dialog service, when there is one.
void TellUnreadableHive();

} // namespace zemlauncher
