/*
 * Exercises SetTimer, SetTimerInterval and KillTimer while a Qt event loop runs. The tests create
 * timers through Start, which records each id so that TearDown can kill them even when a failed
 * assertion ends a test early. Callbacks report through captured counters, and QTest::qWaitFor
 * processes events until those counters reach the expected value or WaitMs runs out.
 */
#include "platform/win/Win.h"

#include <gtest/gtest.h>

#include <QTest>

#include <vector>

namespace platform::win {
namespace {

constexpr int WaitMs = 5000;

// Kills the timers a test left running.
class WindowTimersTest : public ::testing::Test
{
protected:
    uintptr_t Start(uint32_t intervalMs, TimerProc callback)
    {
        const uintptr_t id = SetTimer(intervalMs, std::move(callback));
        m_started.push_back(id);
        return id;
    }
    // Lets a 20 ms witness timer fire a few times, long enough for any 20 ms timer to fire.
    void LetTimersRun()
    {
        int ticks = 0;
        Start(20, [&ticks](uintptr_t) { ++ticks; });
        ASSERT_TRUE(QTest::qWaitFor([&ticks] { return ticks >= 4; }, WaitMs));
    }
    void TearDown() override
    {
        // Some ids were already killed by the test itself; KillTimer then returns false, which is
        // ignored here.
        for (const uintptr_t id : m_started)
            KillTimer(id);
    }

private:
    std::vector<uintptr_t> m_started;
};

TEST_F(WindowTimersTest, FiresRepeatedlyWithItsIdUntilKilled)
{
    std::vector<uintptr_t> seen;
    const uintptr_t id = Start(20, [&seen](uintptr_t timerId) { seen.push_back(timerId); });
    ASSERT_NE(id, 0u);
    ASSERT_TRUE(QTest::qWaitFor([&seen] { return seen.size() >= 3; }, WaitMs));
    // The number of calls varies with timing, so the expected vector is built as long as the seen
    // one, filled with the id.
    EXPECT_EQ(seen, std::vector<uintptr_t>(seen.size(), id));
    EXPECT_TRUE(KillTimer(id));
    const std::size_t firedBeforeKill = seen.size();
    LetTimersRun();
    EXPECT_EQ(seen.size(), firedBeforeKill);
    EXPECT_FALSE(KillTimer(id));
}

TEST_F(WindowTimersTest, ACallbackMayKillItsOwnTimerAndOthers)
{
    int ownCalls = 0;
    int otherCalls = 0;
    bool killedOwn = false;
    const uintptr_t other = Start(10'000, [&otherCalls](uintptr_t) { ++otherCalls; });
    Start(20, [&](uintptr_t timerId) {
        ++ownCalls;
        // The && means the second kill is tried after the first succeeds, so killedOwn covers
        // both.
        killedOwn = KillTimer(timerId) && KillTimer(other);
    });
    ASSERT_TRUE(QTest::qWaitFor([&ownCalls] { return ownCalls >= 1; }, WaitMs));
    LetTimersRun();
    EXPECT_EQ(ownCalls, 1);
    EXPECT_TRUE(killedOwn);
    EXPECT_FALSE(SetTimerInterval(other, 20));
    EXPECT_EQ(otherCalls, 0);
}

TEST_F(WindowTimersTest, ANewIntervalTakesEffect)
{
    int calls = 0;
    // 60 s is far beyond WaitMs, so two calls within the wait must come from the new 20 ms
    // interval.
    const uintptr_t id = Start(60'000, [&calls](uintptr_t) { ++calls; });
    ASSERT_TRUE(SetTimerInterval(id, 20));
    EXPECT_TRUE(QTest::qWaitFor([&calls] { return calls >= 2; }, WaitMs));
}

TEST_F(WindowTimersTest, BadArgumentsAreRefused)
{
    EXPECT_EQ(SetTimer(20, nullptr), 0u);
    EXPECT_FALSE(KillTimer(0));
    EXPECT_FALSE(SetTimerInterval(0, 20));
    const uintptr_t first = Start(1000, [](uintptr_t) {});
    const uintptr_t second = Start(1000, [](uintptr_t) {});
    EXPECT_NE(first, second);
}

} // namespace
} // namespace platform::win
