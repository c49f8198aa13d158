#pragma once

#include <QtGlobal>

#include <cstdint>

namespace zemobjects {

class BackupState;

// The progress timer of the running save or restore: one window timer and one kept poller
// per thread. Library-internal; GUI thread only.
namespace modBackupState {

// Keeps the poller (not owned; it ends the timer before it goes) and starts the timer.
void StartTimer(BackupState *poller, qint32 lElapse);
void StopTimer();
// Re-arms the running timer with the period; nothing when none runs.
void SetInterval(qint32 lElapse);
// Stops the timer and drops the kept poller.
void EndTimer();
// One tick: runs the kept poller's query unless a tick is running already.
void TimerProc();
// True while a tick's query runs (and lets the window's events through).
bool Polling();

// For tests: the running timer (0 for none) and the kept poller.
uintptr_t TimerId();
BackupState *Poller();

} // namespace modBackupState
} // namespace zemobjects
