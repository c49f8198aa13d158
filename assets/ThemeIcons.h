#pragma once

// The suite's pictures come from the Breeze icon theme (SVG, rendered with Qt SVG). A
// ThemePicture names a theme icon and, for the variants (new, locked, changed, ...), a
// second icon drawn small in its bottom right corner. The tables map every image name of
// the resource enumerations to its picture, in the order of the enumeration values.

#include <QImage>
#include <QPixmap>
#include <QString>
#include <QStringList>

#include <span>

namespace zemassets {

struct ThemePicture
{
    const char *name;   // the enumeration member's word, for the contact sheet
    const char *icon;   // theme icon name
    const char *emblem; // theme icon drawn small over the corner, or nullptr
    unsigned tint = 0;  // 0xRRGGBB that the icon is recoloured in, 0 for its own colours
};

// Entries 1 to 189, 1 to 34 and 1 to 5 of the general image lists.
std::span<const ThemePicture> Image16Pictures();
std::span<const ThemePicture> Image32Pictures();
std::span<const ThemePicture> Image48Pictures();
// The 14 cells of the instance strips (OLTP ... information warning).
std::span<const ThemePicture> InstancePictures();
// The five message images (information, question, warning, error, critical).
std::span<const ThemePicture> MessagePictures();
// The same five at the message dialog's size, where the theme draws them in colour.
std::span<const ThemePicture> DialogMessagePictures();

// The theme folder in use; empty when the theme is not installed.
QString ThemeFolder();

// Renders a theme icon into a size x size picture with a transparent background, from the
// file drawn for the design size (0: the size itself) when the theme has one, so that a
// picture drawn for more device pixels keeps the look of its place. Null when the icon is
// not found.
QImage RenderThemeIcon(const QString &icon, int size, int designSize = 0);
// The theme files of the icons rendered on this thread since the last call, taken: what a
// picture kept beyond this run was drawn from.
QStringList TakeThemeFilesUsed();
// The picture with its emblem; null when either icon is not found.
QImage RenderThemePicture(const ThemePicture &picture, int size, int designSize = 0);
// The picture for a place of size x size device-independent pixels on a screen of the given
// device pixel ratio: rendered at the screen's pixels (from the theme file drawn for those),
// with the ratio set. Null when an icon is not found.
QPixmap RenderThemePixmap(const ThemePicture &picture, int size, qreal devicePixelRatio);

} // namespace zemassets
