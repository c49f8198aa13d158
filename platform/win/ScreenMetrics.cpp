/*
 * Answers layout queries from one set of metrics: the fixed set when one is installed, otherwise
 * values read anew from the screen and style on each call. GetSystemMetrics, BitsPerPixel and
 * MenuFont all go through CurrentScreenMetrics, so installing or clearing the set takes effect
 * with the next query.
 */
#include "platform/win/ScreenMetrics.h"

#include <QApplication>
#include <QFontMetrics>
#include <QScreen>
#include <QStyle>

#include <optional>

namespace platform::win {

namespace {

std::optional<ScreenMetrics> g_fixed;

ScreenMetrics ReadScreenMetrics()
{
    ScreenMetrics metrics;
    // Without a QGuiApplication there is no screen to ask, so the struct's defaults stand.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return metrics;
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        metrics.bitsPerPixel = screen->depth();
        // A dpi that is not positive is ignored, which keeps the default 96 and a usable divisor.
        if (screen->logicalDotsPerInchX() > 0)
            metrics.dpiX = screen->logicalDotsPerInchX();
        if (screen->logicalDotsPerInchY() > 0)
            metrics.dpiY = screen->logicalDotsPerInchY();
    }
    // Styles and widget fonts need a QApplication; with only a QGuiApplication the depth and dpi
    // read above are still returned.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return metrics;
    metrics.menuFont = QApplication::font("QMenu");
    const QStyle *style = QApplication::style();
    // A menu cell holds a small icon with a frame of a pixel and a half on each side, and is
    // never lower than a line of the menu font.
    const int cell = qMax(style->pixelMetric(QStyle::PM_SmallIconSize) + 3,
                          QFontMetrics(metrics.menuFont).height() + 3);
    // The cell is square: a 16 pixel icon and a font height of 18 give max(19, 21) = 21.
    metrics.menuImageWidth = cell;
    metrics.menuImageHeight = cell;
    metrics.scrollBarWidth = style->pixelMetric(QStyle::PM_ScrollBarExtent);
    metrics.captionHeight = qMax(style->pixelMetric(QStyle::PM_TitleBarHeight),
                                 QFontMetrics(QApplication::font()).height() + 4);
    return metrics;
}

} // namespace

ScreenMetrics CurrentScreenMetrics()
{
    return g_fixed ? *g_fixed : ReadScreenMetrics();
}

void SetScreenMetrics(const ScreenMetrics &metrics)
{
    g_fixed = metrics;
}

void ClearScreenMetrics()
{
    g_fixed.reset();
}

int GetSystemMetrics(int index)
{
    const ScreenMetrics metrics = CurrentScreenMetrics();
    switch (index) {
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
        return metrics.scrollBarWidth;
    case SM_CYCAPTION:
        return metrics.captionHeight;
    case SM_CXMENUSIZE:
        return metrics.menuImageWidth;
    case SM_CYMENUSIZE:
        return metrics.menuImageHeight;
    default:
        return 0;
    }
}

int BitsPerPixel()
{
    return CurrentScreenMetrics().bitsPerPixel;
}

QFont MenuFont()
{
    return CurrentScreenMetrics().menuFont;
}

} // namespace platform::win
