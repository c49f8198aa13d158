#include "platform/win/Win.h"

#include "platform/win/EventGuard.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <climits>
#include <map>
#include <memory>

namespace platform::win {

namespace {

struct TimerEntry
{
    QPointer<QTimer> timer;
    TimerProc callback;
};

// The timers of one thread. Timers of the application's thread belong to the application
// object and go with it; others are deleted when their thread ends.
struct TimerTable
{
    ~TimerTable()
    {
        for (const auto &[id, entry] : entries)
            delete entry->timer.data();
    }
    std::map<uintptr_t, std::shared_ptr<TimerEntry>> entries;
};

thread_local TimerTable t_timers;
std::atomic<uintptr_t> g_nextTimerId{1};

// Like window timers, shorter intervals than 10 ms run at 10 ms.
int EffectiveInterval(uint32_t intervalMs)
{
    return static_cast<int>(std::clamp<uint32_t>(intervalMs, 10, INT_MAX));
}

} // namespace

uintptr_t SetTimer(uint32_t intervalMs, TimerProc callback)
{
    if (!callback)
        return 0;
    QCoreApplication *app = QCoreApplication::instance();
    const bool appThread = app && app->thread() == QThread::currentThread();
    const uintptr_t id = g_nextTimerId++;
    auto entry = std::make_shared<TimerEntry>();
    entry->callback = std::move(callback);
    auto *timer = new QTimer(appThread ? app : nullptr);
    entry->timer = timer;
    // The lambda holds the entry while the callback runs, so the callback may kill its timer.
    QObject::connect(timer, &QTimer::timeout, timer, [id, weak = std::weak_ptr(entry)] {
        if (const std::shared_ptr<TimerEntry> running = weak.lock())
            RunGuarded([&running, id] { running->callback(id); });
    });
    timer->start(EffectiveInterval(intervalMs));
    t_timers.entries.emplace(id, std::move(entry));
    return id;
}

bool KillTimer(uintptr_t timerId)
{
    const auto found = t_timers.entries.find(timerId);
    if (found == t_timers.entries.end())
        return false;
    const std::shared_ptr<TimerEntry> entry = found->second;
    t_timers.entries.erase(found);
    if (QTimer *timer = entry->timer.data()) {
        timer->stop();
        timer->deleteLater(); // we may be inside its timeout
    }
    return true;
}

bool SetTimerInterval(uintptr_t timerId, uint32_t intervalMs)
{
    const auto found = t_timers.entries.find(timerId);
    if (found == t_timers.entries.end() || !found->second->timer)
        return false;
    found->second->timer->start(EffectiveInterval(intervalMs));
    return true;
}

} // namespace platform::win
