#pragma once

// Library-wide state of the command bars, kept once per thread: the running key of the
// user-interface entries and the look flag. All use is on the host's user-interface thread.

#include <QtGlobal>

namespace zemcommands {

// The thread's next entry key: 0 for the first entry of any class, then 1, 2, ...; never
// reused. Throws the overflow AutomationError past the largest 32-bit value.
qint32 NextItemKey();

// The version rule of the flat look: true exactly for a packed version (major in the low
// byte, minor in the next) of 5.1.
bool IsWindowsXP(quint32 packedVersion);
// The look of this platform. Its menus are drawn by the style, which highlights the whole
// entry as the flat look does, so it is reported as the flat look.
bool IsWindowsXP();
// The thread's look flag, fixed on its first read.
bool WindowsXP();

} // namespace zemcommands
