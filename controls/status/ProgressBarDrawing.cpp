/*
 * Does the colour arithmetic for the bar's gradients: colours are split into float channels,
 * stepped evenly and rounded only when a pixel or table entry is needed. For vertical shading the
 * caller first gets a slice layout, then fills a colour table by it and draws one band per slice;
 * horizontal shading goes column by column. Nothing is kept between calls, and the lines are drawn
 * in whatever draw mode the painter has.
 */
#include "controls/status/ProgressBar_p.h"

#include "controls/status/modGlobalUtil.h"
#include "platform/win/Gdi.h"

#include <QColor>
#include <QPainter>

#include <algorithm>
#include <array>

namespace zemstatus::progressbar {

namespace {

constexpr int MaxUnhalvedSlices = 64;

using Components = std::array<float, 3>;

Components Split(uint32_t colour)
{
    return {float(colour & 0xFF), float((colour >> 8) & 0xFF), float((colour >> 16) & 0xFF)};
}

// The clamp catches float drift from repeated adding, which could push a channel just past 0 or
// 255.
int Channel(float value)
{
    return std::clamp(modGlobalUtil::Nearest(value), 0, 255);
}

QColor ToColour(const Components &components)
{
    return QColor(Channel(components[0]), Channel(components[1]), Channel(components[2]));
}

uint32_t ToValue(const Components &components)
{
    return uint32_t(Channel(components[0])) | uint32_t(Channel(components[1])) << 8
           | uint32_t(Channel(components[2])) << 16;
}

// The count must not be 0; the callers return early in that case.
Components Steps(uint32_t from, uint32_t to, int count)
{
    const Components start = Split(from);
    const Components end = Split(to);
    Components steps{};
    for (size_t k = 0; k < steps.size(); ++k)
        steps[k] = (end[k] - start[k]) / float(count);
    return steps;
}

// One half of a band, rows y0 to y1, from colour from at y0 to colour to at y1. A half of a
// single row has no room for a fade and takes the band's middle colour.
void ShadeHalf(QPainter &painter, const QRect &band, int y0, int y1, uint32_t from, uint32_t to,
               uint32_t middle)
{
    if (y1 < y0)
        return;
    if (y1 == y0) {
        platform::win::DrawLine(painter, band.left(), y0, band.right() + 1, y0,
                                ToColour(Split(middle)));
        return;
    }
    const Components start = Split(from);
    const Components steps = Steps(from, to, y1 - y0);
    for (int y = y0; y <= y1; ++y) {
        Components row{};
        for (size_t k = 0; k < row.size(); ++k)
            row[k] = start[k] + float(y - y0) * steps[k];
        platform::win::DrawLine(painter, band.left(), y, band.right() + 1, y, ToColour(row));
    }
}

} // namespace

SliceLayout SlicesFor(int columns)
{
    SliceLayout layout;
    int slices = columns;
    bool halved = false;
    // Halves the slice count and doubles the width until at most 64 remain. For 130 columns this
    // takes two rounds and gives slices 4 wide.
    while (slices > MaxUnhalvedSlices) {
        slices = modGlobalUtil::Nearest(slices / 2.0);
        layout.sliceWidth *= 2;
        halved = true;
    }
    // Rounded up so that leftover columns get a slice: 130 columns in fours make 33, the last only
    // 2 wide.
    layout.steps = halved ? (columns + layout.sliceWidth - 1) / layout.sliceWidth : slices;
    return layout;
}

void BuildColorSteps(int count, uint32_t from, uint32_t to, uint32_t *table)
{
    if (count < 1)
        return;
    const Components steps = Steps(from, to, count);
    Components running = Split(from);
    for (int i = 0; i < count; ++i) {
        // Adds before storing, so the start colour itself is not in the table. Red from 0 to 255
        // in 4 steps gives 64, 128, 191, 255.
        for (size_t k = 0; k < running.size(); ++k)
            running[k] += steps[k];
        table[i] = ToValue(running);
    }
}

void ShadeColumns(QPainter &painter, int first, int last, uint32_t from, uint32_t to, int steps,
                  int top, int bottom)
{
    if (steps == 0)
        return;
    const Components step = Steps(from, to, steps);
    Components running = Split(from);
    for (int x = first; x <= last; ++x) {
        platform::win::DrawLine(painter, x, top, x, bottom + 1, ToColour(running));
        // Adds after drawing, so the first column has the start colour and a full zone stops one
        // step short of the target, with which the next zone begins.
        for (size_t k = 0; k < running.size(); ++k)
            running[k] += step[k];
    }
}

void ShadeBand(QPainter &painter, const QRect &band, uint32_t edge, uint32_t middle)
{
    // The upper half includes the centre row. With 17 rows it covers 0 to 8 and the lower half 9
    // to 16, so rows 8 and 9 both show the middle colour.
    const int mid = band.top() + (band.bottom() - band.top() + 1) / 2;
    ShadeHalf(painter, band, band.top(), mid, edge, middle, middle);
    ShadeHalf(painter, band, mid + 1, band.bottom(), middle, edge, middle);
}

} // namespace zemstatus::progressbar
