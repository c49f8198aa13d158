#pragma once

// The library's bitmap resources, composed from the theme on first use and kept for the
// thread: the ten strips (201 ... 242; odd numbers in 16 colours, even ones in full colour),
// the message images and the wizard header and watermark. Transparent pixels of the strips
// and message images are the mask colour &HFF00FF. GUI thread only.

#include <QImage>
#include <QString>

namespace zemassets {

// The strip of a resource number; null for a number that is no strip, or when a theme
// picture is missing, with the reason in error. A scale above 1 draws the cells for a screen of
// that device pixel ratio (a 32-pixel cell in round(32 x scale) pixels).
QImage LoadStrip(int resourceId, QString &error, qreal scale = 1.0);

// Message image 1 to 5 at 16 x 15 (small) or 22 x 22 pixels.
QImage MessageImage(int id, bool small, QString &error);

// The wizard header (118 x 59) in 256 colours or full colour, and the watermark (166 x 336,
// 256 colours).
QImage HeaderImage(bool lowColour, QString &error);
QImage WatermarkImage(QString &error);

} // namespace zemassets
