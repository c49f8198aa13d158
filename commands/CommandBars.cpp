/*
 * Hands out the running entry keys of a thread and decides whether the flat look applies by
 * testing the two low bytes of a packed version.
 */
#include "commands/CommandBars.h"

#include "platform/com/AutomationError.h"

#include <limits>

namespace zemcommands {

namespace {

// The packed version the flat look stands for.
constexpr quint32 FlatLookVersion = 0x0105;

thread_local qint32 t_nextItemKey = 0;

} // namespace

qint32 NextItemKey()
{
    if (t_nextItemKey == std::numeric_limits<qint32>::max())
        throw platform::com::AutomationError::Overflow();
    return t_nextItemKey++;
}

bool IsWindowsXP(quint32 packedVersion)
{
    // 0x0105 passes with 5 in the low byte and 1 in the next; 0x0501 fails.
    return (packedVersion & 0xFF) == 5 && ((packedVersion >> 8) & 0xFF) == 1;
}

bool IsWindowsXP()
{
    return IsWindowsXP(FlatLookVersion);
}

bool WindowsXP()
{
    thread_local const bool flag = IsWindowsXP();
    return flag;
}

} // namespace zemcommands
