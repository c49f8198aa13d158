#pragma once

// Window-system services the libraries use: a 32-bit tick count, Sleep, DoEvents, window
// timers over QTimer, the application-wide mouse pointer and settling freed memory. GUI thread
// only, except GetTickCount, Sleep and SettleFreedMemory, which any thread may call.

#include <QObject>

#include <cstdint>
#include <functional>

namespace platform::win {

// Milliseconds since an arbitrary start, wrapping at 2^32 like the Windows tick count.
// Differences of two readings are taken in uint32_t arithmetic.
uint32_t GetTickCount();

// Replaces the tick source (tests); nullptr restores the real clock.
void SetTickSource(std::function<uint32_t()> source);

// Blocks the calling thread for the given milliseconds.
void Sleep(uint32_t milliseconds);

// Processes pending window messages and events of the calling thread, as VB's DoEvents.
void DoEvents();

// After many small blocks were freed at once: the allocator files them into its lists now,
// which it would otherwise do in the allocations of the turns of the event loop that follow.
void SettleFreedMemory();

// Waits the given milliseconds while the calling thread's events go on being delivered
// (timers fire on time, the window repaints). Off the application's thread, or without a
// QCoreApplication, it is Sleep. A wakeFd >= 0 ends the wait as soon as that descriptor can be
// read (a reply arriving on a socket), so a waiter need not sleep past its data.
void SleepProcessingEvents(uint32_t milliseconds, int wakeFd = -1);

// Application-wide mouse pointer (Screen.MousePointer): 0 default, 11 hourglass; other VB
// shapes map to the nearest Qt cursor. Without a QGuiApplication only the value is kept.
enum MousePointerConstants { vbDefault = 0, vbArrow = 1, vbCrosshair = 2, vbIbeam = 3, vbHourglass = 11 };
int MousePointer();
void SetMousePointer(int pointer);

// Window timers (SetTimer/KillTimer): periodic callbacks on the GUI thread, identified by a
// non-zero id. The callback may kill its own timer; an error it lets escape is shown in the
// internal-error box (EventGuard.h) and the timer goes on.
using TimerProc = std::function<void(uintptr_t timerId)>;
uintptr_t SetTimer(uint32_t intervalMs, TimerProc callback);
bool KillTimer(uintptr_t timerId);
// Changes the interval of a running timer; false when there is no such timer.
bool SetTimerInterval(uintptr_t timerId, uint32_t intervalMs);

} // namespace platform::win
