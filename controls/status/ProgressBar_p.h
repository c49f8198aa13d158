#pragma once

// The colour arithmetic of the progress bar, on its 32-bit colour values (red in the lowest
// byte, then green and blue; a system colour is split the same way, untranslated).

#include <QRect>

#include <cstdint>

class QPainter;

namespace zemstatus::progressbar {

struct SliceLayout
{
    int sliceWidth = 1;
    int steps = 0;
};

// How a shaded zone of the given number of columns is cut: at most 64 halvings' worth of
// slices, so never more than 65 colour steps.
SliceLayout SlicesFor(int columns);

// Fills table[0..count-1] with the colours from one colour towards another; entry count - 1
// is the target. Nothing for count < 1.
void BuildColorSteps(int count, uint32_t from, uint32_t to, uint32_t *table);

// One colour per column from first to last, rows top to bottom, starting at from and moving
// a 1/steps part towards to per column. Nothing for steps 0.
void ShadeColumns(QPainter &painter, int first, int last, uint32_t from, uint32_t to, int steps,
                  int top, int bottom);

// The band fades from edge at its top and bottom rows to middle at its centre rows.
void ShadeBand(QPainter &painter, const QRect &band, uint32_t edge, uint32_t middle);

} // namespace zemstatus::progressbar
