#pragma once

// The library's bitmap resources, composed from the theme: the ten strips (201 ... 242; odd
// numbers in 16 colours, even ones in full colour), composed on first use and kept for all
// threads, their cells drawn by a few threads at once; the message images and the wizard
// header and watermark. Transparent pixels of the strips and message images are the mask
// colour &HFF00FF.

#include <QByteArray>
#include <QImage>
#include <QString>

#include <span>

namespace zemassets {

// The strip of a resource number; null for a number that is no strip, or when a theme
// picture is missing, with the reason in error. A scale above 1 draws the cells for a screen of
// that device pixel ratio (a 32-pixel cell in round(32 x scale) pixels).
QImage LoadStrip(int resourceId, QString &error, qreal scale = 1.0);
// Composes the strips of the resource numbers at each of the scales in one go, so that the
// cells of an icon are drawn at every scale from one parse of its file. A strip that fails is
// not kept: LoadStrip tries it again and tells why.
void PreloadStrips(std::span<const int> resourceIds, std::span<const qreal> scales);
// The same on another thread, returning at once; LoadStrip and PreloadStrips wait for what it
// composes.
void PreloadStripsInBackground(std::span<const int> resourceIds, std::span<const qreal> scales);

// The name and the key under which the strip at the scale is kept between runs (StripCache,
// in StripCache::DefaultFolder()): a start reads the strips it finds there.
QString StripCacheName(int resourceId, qreal scale);
QByteArray StripCacheKey(int resourceId, qreal scale);

// Message image 1 to 5 at 16 x 15 (small) or 22 x 22 pixels.
QImage MessageImage(int id, bool small, QString &error);

// The wizard header band (118 x 59, no picture of its own) in 256 colours or full colour, and
// the watermark (166 x 336, full colour).
QImage HeaderImage(bool lowColour, QString &error);
QImage WatermarkImage(QString &error);

} // namespace zemassets
