/*
 * Keeps a table of databases with refresh intervals and serves the due ones from a timer.
 * Registration enters or replaces an entry by database name and switches the timer on or off to
 * suit the intervals left. Each timer pass copies the table, skips entries that are off, not yet
 * due or busy, and refreshes and announces the rest. Table, timer id, instance count and notifier
 * share one state object per thread, so registration, removal and ticks must happen on the same
 * thread to see each other.
 */
#include "objects/session/modAutorefresh.h"

#include "objects/session/Database.h"
#include "objects/session/State.h"
#include "objects/session/ZEMServer.h"

#include "platform/ipc/InstanceNotifier.h"
#include "platform/win/Win.h"

#include <limits>
#include <memory>
#include <vector>

namespace zemobjects::modAutorefresh {

namespace {

constexpr qint32 MinimumInterval = 10000;

struct Entry
{
    std::shared_ptr<Database> database;
    qint32 interval = 0;
    qint32 last = 0;
};

struct ModuleState
{
    std::vector<Entry> entries;
    int instanceCount = 0;
    uintptr_t timerId = 0;
    bool running = false;
    std::unique_ptr<platform::ipc::InstanceNotifier> notifier;

    // The zeroed timer id makes a later StopTimer return before it reaches KillTimer.
    ~ModuleState()
    {
        // At the end of the thread the timer service may be gone already.
        timerId = 0;
        // The databases go while the table still exists: their destructors look into it.
        std::vector<Entry> last = std::move(entries);
        entries.clear();
        last.clear();
    }
};

// Each thread gets its own state on first use, destroyed when that thread ends.
ModuleState &Module()
{
    thread_local ModuleState state;
    return state;
}

// A database that is not held by a shared_ptr is entered without being owned; its destructor
// takes it out again.
std::shared_ptr<Database> Hold(Database *database)
{
    if (std::shared_ptr<Database> owned = database->weak_from_this().lock())
        return owned;
    return std::shared_ptr<Database>(database, [](Database *) {});
}

Entry *Find(Database *database)
{
    for (Entry &entry : Module().entries) {
        if (entry.database.get() == database)
            return &entry;
    }
    return nullptr;
}

void Announce(const QString &name)
{
    ModuleState &module = Module();
    // Created on first use; if creation gives null, the announcement is dropped and the next one
    // tries again.
    if (!module.notifier)
        module.notifier = platform::ipc::CreateInstanceNotifier();
    if (module.notifier)
        module.notifier->AnnounceRefreshed(name);
}

} // namespace

void AddInstance()
{
    ModuleState &module = Module();
    // The first instance starts from an empty table, whatever an earlier set of instances left
    // behind.
    if (module.instanceCount == 0) {
        StopTimer();
        module.entries.clear();
    }
    ++module.instanceCount;
}

void RemoveInstance()
{
    ModuleState &module = Module();
    if (--module.instanceCount <= 0) {
        module.instanceCount = 0;
        StopTimer();
    }
}

void SetAutorefresh(Database *database, qint32 &interval)
{
    if (!database)
        return;
    // The raised value goes back to the caller through the reference: 1 becomes 10,000, while 0
    // and -5 stay and mean switched off.
    if (interval >= 1 && interval < MinimumInterval)
        interval = MinimumInterval;
    ModuleState &module = Module();
    const QString name = database->Name();
    Entry *found = nullptr;
    for (Entry &entry : module.entries) {
        // Matching goes by name, not by address, so a second object of the same name takes over
        // the entry.
        if (entry.database && entry.database->Name() == name) {
            found = &entry;
            break;
        }
    }
    if (!found)
        found = &module.entries.emplace_back();
    // The replaced database may go away here; its destructor no longer finds an entry.
    std::shared_ptr<Database> previous = std::exchange(found->database, Hold(database));
    found->interval = interval;
    // Counting starts at registration, so the first refresh waits for a full interval.
    found->last = TickCount();
    previous.reset();

    bool anyActive = false;
    for (const Entry &entry : module.entries)
        anyActive = anyActive || entry.interval > 0;
    if (anyActive)
        StartTimer();
    else
        StopTimer();
}

void Forget(Database *database)
{
    ModuleState &module = Module();
    for (auto it = module.entries.begin(); it != module.entries.end(); ++it) {
        if (it->database.get() == database) {
            // Held past the erase, so that a destructor calling back in here meets a consistent
            // table without this entry.
            std::shared_ptr<Database> leaving = std::move(it->database);
            module.entries.erase(it);
            bool anyActive = false;
            for (const Entry &entry : module.entries)
                anyActive = anyActive || entry.interval > 0;
            if (!anyActive)
                StopTimer();
            return; // leaving may be the last reference and goes here
        }
    }
}

void StartTimer()
{
    ModuleState &module = Module();
    // A running timer is kept, so registering another database does not restart its period.
    if (module.timerId != 0)
        return;
    module.timerId = platform::win::SetTimer(TimerPeriod, [](uintptr_t) { TimerProc(); });
}

void StopTimer()
{
    ModuleState &module = Module();
    if (module.timerId == 0)
        return;
    platform::win::KillTimer(module.timerId);
    module.timerId = 0;
}

qint32 TickCount()
{
    const qint32 ticks = qint32(platform::win::GetTickCount());
    if (ticks >= 0)
        return ticks;
    // The minimum has no positive 32-bit counterpart and is mapped to 0 by hand. Otherwise -1
    // gives magnitude 1 and 2,147,483,646, and -2,147,483,647 gives 0.
    const qint64 magnitude
        = ticks == std::numeric_limits<qint32>::min() ? 2147483647LL : -qint64(ticks);
    return qint32(2147483647LL - magnitude);
}

void TimerProc()
{
    ModuleState &module = Module();
    if (module.running)
        return;
    module.running = true;
    const qint32 now = TickCount();
    // Refreshes process window messages, so handlers may change the table meanwhile: walk a
    // copy and look each database up again before it is served.
    std::vector<std::shared_ptr<Database>> databases;
    for (const Entry &entry : module.entries)
        databases.push_back(entry.database);
    for (const std::shared_ptr<Database> &database : databases) {
        Entry *entry = Find(database.get());
        if (!entry || entry->interval <= 0)
            continue;
        // With last at 1,000 and an interval of 10,000, tick 10,999 is too early and 11,000 is
        // due. When the count falls back to 0 the absolute difference is large, so the entry is
        // due at once. The 64-bit operand keeps the subtraction from overflowing.
        if (qAbs(qint64(now) - entry->last) < entry->interval)
            continue;
        const std::shared_ptr<ZEMServer> session = database->GetZEMServer();
        // The time of the last refresh stays as it was, so a busy database is still due at the
        // next tick.
        if (session && session->Busy())
            continue;
        database->State()->Refresh(true);
        Announce(database->Name());
        // Looked up again because the refresh may have removed the entry or moved it within the
        // vector.
        if ((entry = Find(database.get())))
            entry->last = now;
    }
    module.running = false;
}

uintptr_t TimerId()
{
    return Module().timerId;
}

int EntryCount()
{
    return int(Module().entries.size());
}

void DropNotifier()
{
    Module().notifier.reset();
}

} // namespace zemobjects::modAutorefresh
