#include "platform/win/Win.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <chrono>
#include <mutex>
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
        source = ticks.source;
    }
    if (source)
        return source();
    const auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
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

void SleepProcessingEvents(uint32_t milliseconds)
{
    const QCoreApplication *application = QCoreApplication::instance();
    if (!application || QThread::currentThread() != application->thread()) {
        Sleep(milliseconds);
        return;
    }
    QEventLoop loop;
    QTimer::singleShot(std::chrono::milliseconds(milliseconds), Qt::PreciseTimer, &loop,
                       &QEventLoop::quit);
    loop.exec();
}

void DoEvents()
{
    if (!QCoreApplication::instance())
        return;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents();
}

} // namespace platform::win
