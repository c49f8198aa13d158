#pragma once

// Test seams of Document. Library-internal.

#include <functional>

namespace zemsettings::detail {

// Called by Save once the first half of the new file is written; returning false interrupts
// the save at that point, as a crash or a full disk would. Empty: no interruption.
using SaveInterruption = std::function<bool()>;
void SetSaveInterruption(SaveInterruption interruption);

} // namespace zemsettings::detail
