/*
 * Drives one BackupState from a timer by calling its Execute on each tick. StartTimer sets poller
 * and timer, ticks arrive in TimerProc, and EndTimer drops both, while StopTimer keeps the poller.
 * All functions work on the calling thread's own ModuleState, so a timer must be stopped on the
 * thread that started it.
 */
#include "objects/backup/modBackupState.h"

#include "objects/backup/BackupState.h"

#include "platform/win/Win.h"

namespace zemobjects::modBackupState {

namespace {

struct ModuleState
{
    BackupState *poller = nullptr;
    uintptr_t timerId = 0;
    bool running = false;

    // At the end of the thread the timer service may be gone already.
    ~ModuleState() { timerId = 0; }
};

ModuleState &Module()
{
    thread_local ModuleState state;
    return state;
}

} // namespace

void StartTimer(BackupState *poller, qint32 lElapse)
{
    ModuleState &module = Module();
    // Its id is about to be overwritten, and a timer still running could then no longer be killed.
    StopTimer();
    module.poller = poller;
    module.timerId = platform::win::SetTimer(uint32_t(qMax(lElapse, 1)),
                                             [](uintptr_t) { TimerProc(); });
}

void StopTimer()
{
    ModuleState &module = Module();
    if (module.timerId == 0)
        return;
    platform::win::KillTimer(module.timerId);
    module.timerId = 0;
}

void SetInterval(qint32 lElapse)
{
    ModuleState &module = Module();
    if (module.timerId != 0)
        platform::win::SetTimerInterval(module.timerId, uint32_t(qMax(lElapse, 1)));
}

void EndTimer()
{
    StopTimer();
    Module().poller = nullptr;
}

void TimerProc()
{
    ModuleState &module = Module();
    // A tick that arrives while Execute is still running is dropped, so polls never nest.
    if (module.running)
        return;
    module.running = true;
    if (module.poller)
        module.poller->Execute();
    module.running = false;
}

bool Polling()
{
    return Module().running;
}

uintptr_t TimerId()
{
    return Module().timerId;
}

BackupState *Poller()
{
    return Module().poller;
}

} // namespace zemobjects::modBackupState
