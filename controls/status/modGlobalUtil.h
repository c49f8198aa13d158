#pragma once

// What the state and filling displays share: the screen's twips per pixel, kept per thread
// and read again by every display when it is created, the border width of each border style,
// the border painting, and the 16-bit conversion of the values they pass to their children.

#include <QVariant>

#include <cstdint>

class QPainter;

namespace zemstatus::modGlobalUtil {

// Reads the screen's twips per pixel, each rounded to the nearest integer.
void InitTwipsPerPixel();
int TwipsPerPixelX();
int TwipsPerPixelY();

// The border width in pixels that a DBIBorderStyleConstants value implies; any other value
// gives current.
int BorderWidthFor(int borderStyle, int current);

// Draws the border of a surface of width x height pixels in the given style; the surface has
// been cleared to its background already.
void PaintBorder(QPainter &painter, int borderStyle, int width, int height);

// A 32-bit value as a 16-bit one; throws the overflow AutomationError outside that range.
qint16 ToInt16(qint32 value);

// A stored number as 32 bits; throws the type-mismatch AutomationError for anything else.
qint32 ToInt32(const QVariant &value);

// VB's conversion of a real number to an integer: the nearest one, a half to the even one.
int Nearest(double value);

} // namespace zemstatus::modGlobalUtil
