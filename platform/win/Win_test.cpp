#include "platform/win/Win.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMetaObject>
#include <QTimer>

#include <thread>

#include <unistd.h>

namespace platform::win {
namespace {

// Restores the real clock after a test that replaced it.
class TickTest : public ::testing::Test
{
protected:
    void TearDown() override { SetTickSource(nullptr); }
};

TEST_F(TickTest, AnInjectedSourceIsReadAndDifferencesWrapAround)
{
    uint32_t now = 0xFFFF'FFF0u;
    SetTickSource([&now] { return now; });
    const uint32_t start = GetTickCount();
    EXPECT_EQ(start, 0xFFFF'FFF0u);
    now += 0x20; // wraps past 2^32
    EXPECT_EQ(GetTickCount(), 0x10u);
    EXPECT_EQ(GetTickCount() - start, 0x20u);
}

TEST_F(TickTest, TheRealClockAdvancesAcrossASleep)
{
    SetTickSource([] { return 7u; });
    SetTickSource(nullptr);
    QElapsedTimer elapsed;
    elapsed.start();
    const uint32_t before = GetTickCount();
    Sleep(25);
    const uint32_t ticks = GetTickCount() - before;
    EXPECT_GE(elapsed.elapsed(), 25);
    EXPECT_GE(ticks, 24u); // both readings are truncated to whole milliseconds
    EXPECT_LT(ticks, 5000u);
}

TEST(DoEventsTest, RunsQueuedCallsOfTheThread)
{
    int calls = 0;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [&calls] { ++calls; }, Qt::QueuedConnection);
    EXPECT_EQ(calls, 0);
    DoEvents();
    EXPECT_EQ(calls, 1);
}

TEST(SleepProcessingEventsTest, TimersFireWhileItWaits)
{
    QTimer timer;
    int ticks = 0;
    QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    timer.start(5);
    QElapsedTimer clock;
    clock.start();
    SleepProcessingEvents(120);
    timer.stop();
    EXPECT_GE(clock.elapsed(), 115);
    EXPECT_GE(ticks, 3); // a plain sleep delivers none
}

TEST(SleepProcessingEventsTest, DataOnTheWakeDescriptorEndsTheSleep)
{
    // On the application's thread (event loop) and off it (poll): a long sleep ends as soon as
    // the descriptor can be read.
    for (const bool offThread : {false, true}) {
        SCOPED_TRACE(offThread ? "off the application's thread" : "on the application's thread");
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        std::thread writer([fd = fds[1]] {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            EXPECT_EQ(::write(fd, "x", 1), 1);
        });
        QElapsedTimer clock;
        clock.start();
        if (offThread)
            std::thread([fd = fds[0]] { SleepProcessingEvents(10000, fd); }).join();
        else
            SleepProcessingEvents(10000, fds[0]);
        writer.join();
        EXPECT_LT(clock.elapsed(), 5000);
        ::close(fds[0]);
        ::close(fds[1]);
    }
}

} // namespace
} // namespace platform::win
