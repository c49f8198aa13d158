/*
 * Checks the pointer that results from sequences of clsHourglass calls, reading it back through
 * the platform layer. The pointer is state shared by the whole process, so the fixture sets it to
 * the default around each test. Most tests use hourglass objects of their own, and the last one
 * uses the shared object of Hourglass().
 */
#include "common/clsHourglass.h"

#include "platform/win/Win.h"

#include <gtest/gtest.h>

#include <functional>

namespace zemcommon {
namespace {

using platform::win::MousePointer;
using platform::win::vbDefault;
using platform::win::vbHourglass;

class clsHourglassTest : public ::testing::Test
{
protected:
    void SetUp() override { platform::win::SetMousePointer(vbDefault); }
    void TearDown() override { platform::win::SetMousePointer(vbDefault); }
};

TEST_F(clsHourglassTest, PointerFollowsTheOutermostShowAndHide)
{
    // After two Breaks, Continue restores the default pointer although the count is still 1,
    // because the second Break remembered what the first had set. Two Hides on a new object leave
    // the count at 0, so a single Show is enough to bring the hourglass.
    const struct
    {
        const char *name;
        std::function<void(clsHourglass &)> steps;
        int pointer;
    } cases[] = {
        {"show show hide", [](clsHourglass &h) { h.Show(); h.Show(); h.Hide(); }, vbHourglass},
        {"show show hide hide", [](clsHourglass &h) { h.Show(); h.Show(); h.Hide(); h.Hide(); },
         vbDefault},
        {"hide below zero, then show", [](clsHourglass &h) { h.Hide(); h.Hide(); h.Show(); },
         vbHourglass},
        {"show break", [](clsHourglass &h) { h.Show(); h.Break(); }, vbDefault},
        {"show break continue", [](clsHourglass &h) { h.Show(); h.Break(); h.Continue(); },
         vbHourglass},
        {"show break break continue",
         [](clsHourglass &h) { h.Show(); h.Break(); h.Break(); h.Continue(); }, vbDefault},
        {"break keeps the count",
         [](clsHourglass &h) { h.Show(); h.Break(); h.Continue(); h.Hide(); }, vbDefault},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        platform::win::SetMousePointer(vbDefault);
        // Created inside the loop so that each case starts with a count of 0.
        clsHourglass hourglass;
        c.steps(hourglass);
        EXPECT_EQ(MousePointer(), c.pointer);
    }
}

TEST_F(clsHourglassTest, HideAtZeroSetsTheDefaultPointer)
{
    clsHourglass hourglass;
    platform::win::SetMousePointer(vbHourglass); // set by someone else
    // The count is 0 already, so nothing is subtracted, yet the pointer is still set.
    hourglass.Hide();
    EXPECT_EQ(MousePointer(), vbDefault);
    hourglass.Show();
    EXPECT_EQ(MousePointer(), vbHourglass);
}

TEST_F(clsHourglassTest, EndingObjectSetsTheDefaultPointer)
{
    {
        // The inner scope runs the destructor before the last check, with the count still at 1.
        clsHourglass hourglass;
        hourglass.Show();
        ASSERT_EQ(MousePointer(), vbHourglass);
    }
    EXPECT_EQ(MousePointer(), vbDefault);
}

TEST_F(clsHourglassTest, ProgramHasOneHourglass)
{
    EXPECT_EQ(&Hourglass(), &Hourglass());
    // The calls must balance, because the count of this object outlives the test.
    Hourglass().Show();
    Hourglass().Show();
    Hourglass().Hide();
    EXPECT_EQ(MousePointer(), vbHourglass);
    Hourglass().Hide();
    EXPECT_EQ(MousePointer(), vbDefault);
}

} // namespace
} // namespace zemcommon
