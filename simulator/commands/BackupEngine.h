#pragma once

// What other areas need of the backup engine of an instance (commands/backup.cpp).

#include "simulator/CommandContext.h"
#include "simulator/Reply.h"

namespace zemsim::backup {

// db_activate RECOVER "<medium>" <TYPE>...: a restore that creates the instance (from 7.5).
Reply ActivateRecover(CommandContext &context);

} // namespace zemsim::backup
