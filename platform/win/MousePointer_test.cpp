/*
 * Sets pointers and looks at the top of Qt's override cursor stack, to check that at most one
 * cursor is pushed and that cursors pushed by others survive.
 */
#include "platform/win/Win.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>

namespace platform::win {
namespace {

// The shape of the application's override cursor, or -1 when there is none.
int OverrideShape()
{
    const QCursor *cursor = QGuiApplication::overrideCursor();
    return cursor ? cursor->shape() : -1;
}

class MousePointerTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // Popping cursors alone would leave SetMousePointer's record of a pushed cursor set, so
        // the reset goes through it first; the loop then removes what a test pushed itself.
        SetMousePointer(vbDefault);
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    }
};

TEST_F(MousePointerTest, KeepsTheValueAndShowsOneOverrideCursorForIt)
{
    // The rows run in order on the same state: each new shape must replace the previous one, and
    // the second vbDefault must not pop anything. Pointer 50 has no table entry and shows the
    // arrow.
    const struct
    {
        int pointer;
        int shape;
    } cases[] = {
        {vbHourglass, Qt::WaitCursor},
        {vbIbeam, Qt::IBeamCursor},
        {vbCrosshair, Qt::CrossCursor},
        {vbArrow, Qt::ArrowCursor},
        {13, Qt::BusyCursor},
        {50, Qt::ArrowCursor},
        {vbDefault, -1},
        {vbDefault, -1},
        {vbHourglass, Qt::WaitCursor},
    };
    for (const auto &[pointer, shape] : cases) {
        SCOPED_TRACE(pointer);
        SetMousePointer(pointer);
        EXPECT_EQ(MousePointer(), pointer);
        EXPECT_EQ(OverrideShape(), shape);
    }
    SetMousePointer(vbDefault);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr); // nothing left on the stack
}

TEST_F(MousePointerTest, LeavesOverrideCursorsOfOthersInPlace)
{
    QGuiApplication::setOverrideCursor(Qt::PointingHandCursor);
    SetMousePointer(vbHourglass);
    EXPECT_EQ(OverrideShape(), Qt::WaitCursor);
    SetMousePointer(vbDefault);
    EXPECT_EQ(OverrideShape(), Qt::PointingHandCursor);
}

} // namespace
} // namespace platform::win
