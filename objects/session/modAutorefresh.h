#pragma once

#include <QtGlobal>

#include <cstdint>

namespace zemobjects {

class Database;

// The automatic state refresh: one 10,000 ms window timer per thread refreshes every Database
// whose interval has passed and announces it through the InstanceNotifier. The table keeps
// each registered Database alive until it is cleaned up or replaced by another object of the
// same name. Library-internal; GUI thread only.
namespace modAutorefresh {

constexpr uint32_t TimerPeriod = 10000;

// Counts the Database objects alive; the last one to go stops the timer.
void AddInstance();
void RemoveInstance();
// Registers the database under its Name with the interval, which 1 to 9,999 raise to 10,000;
// starts the timer while any interval is above 0, else stops it.
void SetAutorefresh(Database *database, qint32 &interval);
// Takes the entry of exactly this object out of the table (clean-up, destruction).
void Forget(Database *database);
void StartTimer();
void StopTimer();
// The tick count as a 32-bit value from 0 to 2,147,483,647.
qint32 TickCount();
// One pass of the timer; does nothing while a pass runs.
void TimerProc();

// For tests: the running timer (0 for none), the number of entries, and dropping the kept
// notifier so that the next announcement creates one from the installed factory.
uintptr_t TimerId();
int EntryCount();
void DropNotifier();

} // namespace modAutorefresh
} // namespace zemobjects
