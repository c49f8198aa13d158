/*
 * Provides a replaceable millisecond clock, sleeping with or without event delivery, and event
 * pumping. The tick source is shared by all threads behind a mutex. SleepProcessingEvents runs a
 * local event loop on the application's thread and a plain blocking wait elsewhere.
 */
#include "platform/win/Win.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <poll.h>

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace platform::win {

namespace {

struct TickSource
{
    std::mutex mutex;
    std::function<uint32_t()> source;
};

TickSource &Ticks()
{
    static TickSource ticks;
    return ticks;
}

} // namespace

uint32_t GetTickCount()
{
    std::function<uint32_t()> source;
    {
        TickSource &ticks = Ticks();
        const std::lock_guard lock(ticks.mutex);
        // Copied so that the source is called without the lock; a source that calls SetTickSource
        // itself would otherwise deadlock.
        source = ticks.source;
    }
    if (source)
        return source();
    const auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
    // The cast keeps the low 32 bits, so the count wraps about every 49.7 days.
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(sinceStart).count());
}

void SetTickSource(std::function<uint32_t()> source)
{
    TickSource &ticks = Ticks();
    const std::lock_guard lock(ticks.mutex);
    ticks.source = std::move(source);
}

void Sleep(uint32_t milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

namespace {

// Waits at most timeoutMs for fd to become readable; true when it is.
bool PollReadable(int fd, int timeoutMs)
{
    pollfd entry{fd, POLLIN, 0};
    return ::poll(&entry, 1, timeoutMs) > 0;
}

} // namespace

void SleepProcessingEvents(uint32_t milliseconds, int wakeFd)
{
    const QCoreApplication *application = QCoreApplication::instance();
    if (!application || QThread::currentThread() != application->thread()) {
        if (wakeFd >= 0)
            PollReadable(wakeFd, int(milliseconds));
        else
            Sleep(milliseconds);
        return;
    }
    // Data already waiting ends the call at once, before any event is delivered.
    if (wakeFd >= 0 && PollReadable(wakeFd, 0))
        return;
    QEventLoop loop;
    // The timer is tied to loop, so it cannot fire after an early wake has destroyed the loop.
    QTimer::singleShot(std::chrono::milliseconds(milliseconds), Qt::PreciseTimer, &loop,
                       &QEventLoop::quit);
    std::optional<QSocketNotifier> notifier;
    if (wakeFd >= 0) {
        notifier.emplace(wakeFd, QSocketNotifier::Read);
        QObject::connect(&*notifier, &QSocketNotifier::activated, &loop, &QEventLoop::quit);
    }
    loop.exec();
}

void SettleFreedMemory()
{
    // An allocation that no free block serves makes the allocator sort every block freed
    // since the last such allocation.
    constexpr size_t LargerThanTheBlocksFreed = 64 * 1024;
    // The volatile pointer keeps the compiler from dropping the otherwise unused malloc and free.
    void *volatile block = std::malloc(LargerThanTheBlocksFreed);
    std::free(block);
}

void DoEvents()
{
    if (!QCoreApplication::instance())
        return;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // Sends what was posted while processEvents ran.
    QCoreApplication::sendPostedEvents();
}

} // namespace platform::win
