#include "platform/win/Win.h"

#include <QCursor>
#include <QGuiApplication>

#include <utility>

namespace platform::win {

namespace {

// The application-wide pointer: one per program, set on the GUI thread.
int g_pointer = vbDefault;
bool g_overrideSet = false; // we have pushed one override cursor

// VB's pointer shapes without a Qt cursor of their own show the arrow.
constexpr std::pair<int, Qt::CursorShape> Shapes[] = {
    {vbCrosshair, Qt::CrossCursor}, {vbIbeam, Qt::IBeamCursor},
    {5, Qt::SizeAllCursor},         {6, Qt::SizeBDiagCursor},  // size, size NE-SW
    {7, Qt::SizeVerCursor},         {8, Qt::SizeFDiagCursor},  // size N-S, size NW-SE
    {9, Qt::SizeHorCursor},         {10, Qt::UpArrowCursor},   // size W-E, up arrow
    {vbHourglass, Qt::WaitCursor},  {12, Qt::ForbiddenCursor}, // no drop
    {13, Qt::BusyCursor},           {14, Qt::WhatsThisCursor}, // arrow with hourglass, with "?"
    {15, Qt::SizeAllCursor},
};

Qt::CursorShape ShapeOf(int pointer)
{
    for (const auto &[vbPointer, shape] : Shapes) {
        if (vbPointer == pointer)
            return shape;
    }
    return Qt::ArrowCursor;
}

} // namespace

int MousePointer()
{
    return g_pointer;
}

void SetMousePointer(int pointer)
{
    g_pointer = pointer;
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    if (pointer == vbDefault) {
        if (g_overrideSet)
            QGuiApplication::restoreOverrideCursor();
        g_overrideSet = false;
        return;
    }
    const QCursor cursor(ShapeOf(pointer));
    if (g_overrideSet) {
        QGuiApplication::changeOverrideCursor(cursor);
    } else {
        QGuiApplication::setOverrideCursor(cursor);
        g_overrideSet = true;
    }
}

} // namespace platform::win
