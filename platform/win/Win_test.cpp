#include "platform/win/Win.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMetaObject>
#include <QTimer>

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

} // namespace
} // namespace platform::win
