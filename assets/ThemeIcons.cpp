/*
 * Turns the names in a ThemePicture into images: finds the SVG file in the theme, parses it, draws
 * it at the wanted size, then tints it and lays an emblem over its corner. RenderThemePixmap calls
 * RenderThemePicture, which calls RenderThemeIcon once for the icon and once for the emblem.
 * Lookups, parsed files and drawn images are cached per thread, so no locks are needed. Each
 * thread also notes the files it used until TakeThemeFilesUsed empties the note, which must
 * therefore be called on the thread that rendered.
 */
#include "assets/ThemeIcons.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QPainter>
#include <QSet>
#include <QStandardPaths>
#include <QSvgRenderer>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace zemassets {

namespace {

constexpr QLatin1StringView ThemeName{"breeze"};
// The order decides when several categories hold the icon at the same size: the first one wins.
constexpr std::array Categories = {"actions", "places", "devices", "status",  "apps",
                                   "mimetypes", "emblems", "categories", "preferences"};
constexpr std::array RenderSizes = {16, 22, 32, 48, 64};

// The sizes to look in for a picture of the given size: that size, the larger ones from the
// smallest up, then the smaller ones from the largest down.
std::vector<int> SizesFor(int size)
{
    // For 22 this gives 22, 32, 48, 64, 16; for 100 it gives 64, 48, 32, 22, 16.
    std::vector<int> sizes;
    for (int candidate : RenderSizes) {
        if (candidate >= size)
            sizes.push_back(candidate);
    }
    for (auto it = RenderSizes.rbegin(); it != RenderSizes.rend(); ++it) {
        if (*it < size)
            sizes.push_back(*it);
    }
    return sizes;
}

QString IconFile(const QString &folder, const QString &icon, int size)
{
    // Size is the outer loop, so a nearer size in a late category beats a farther size in an early
    // one.
    for (int candidate : SizesFor(size)) {
        for (const char *category : Categories) {
            const QString path = QStringLiteral("%1/%2/%3/%4.svg")
                                     .arg(folder, QLatin1StringView(category))
                                     .arg(candidate)
                                     .arg(icon);
            if (QFileInfo::exists(path))
                return path;
        }
    }
    return QString();
}

// The strips draw many icons more than once: tinted, as emblems, in both sizes. Each file is
// looked up and parsed once and each picture drawn once per thread; callers get shared copies.
struct ThemeCache
{
    // The key leaves out the folder, which stays the same for the whole process. An icon that was
    // not found is kept as an empty path and not searched for again on this thread.
    QHash<std::pair<QString, int>, QString> files;
    // Held by pointer because a QSvgRenderer cannot be copied. Files that failed to parse stay
    // here too and are not read again.
    QHash<QString, std::shared_ptr<QSvgRenderer>> renderers;
    QHash<std::pair<QString, std::pair<int, int>>, QImage> images;
};

ThemeCache &Cache()
{
    thread_local ThemeCache cache;
    return cache;
}

const QString &CachedIconFile(const QString &folder, const QString &icon, int designSize)
{
    ThemeCache &cache = Cache();
    const std::pair<QString, int> key(icon, designSize);
    auto file = cache.files.constFind(key);
    if (file == cache.files.cend())
        file = cache.files.insert(key, IconFile(folder, icon, designSize));
    return file.value();
}

QSet<QString> &FilesUsed()
{
    thread_local QSet<QString> used;
    return used;
}

QImage Render(const QString &path, int size)
{
    ThemeCache &cache = Cache();
    if (path.isEmpty())
        return QImage();
    auto renderer = cache.renderers.constFind(path);
    if (renderer == cache.renderers.cend())
        renderer = cache.renderers.insert(path, std::make_shared<QSvgRenderer>(path));
    if (!renderer.value()->isValid())
        return QImage();
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and the SVG paints only its own shapes.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.value()->render(&painter, QRectF(0, 0, size, size));
    return image;
}

} // namespace

QString ThemeFolder()
{
    QStringList folders = QStandardPaths::locateAll(QStandardPaths::GenericDataLocation,
                                                    QStringLiteral("icons/") + ThemeName,
                                                    QStandardPaths::LocateDirectory);
    // Tried last, for when the standard data folders do not include it. A folder without
    // index.theme is passed over.
    folders << QStringLiteral("/usr/share/icons/") + ThemeName;
    for (const QString &folder : folders) {
        if (QFileInfo::exists(folder + QStringLiteral("/index.theme")))
            return QDir(folder).absolutePath();
    }
    return QString();
}

QImage RenderThemeIcon(const QString &icon, int size, int designSize)
{
    // Looked up once per process: a theme installed later is not seen until the next start.
    static const QString folder = ThemeFolder();
    if (folder.isEmpty() || size <= 0)
        return QImage();
    if (designSize <= 0)
        designSize = size;
    const QString &path = CachedIconFile(folder, icon, designSize);
    // Noted before the image cache is asked, so that a picture served from the cache still counts
    // its file among the sources.
    if (!path.isEmpty())
        FilesUsed().insert(path);
    auto &images = Cache().images;
    // Both sizes belong to the key: 24 pixels with design size 16 starts from the file for 16,
    // with design size 24 from the one for 32.
    const std::pair<QString, std::pair<int, int>> key(icon, {size, designSize});
    auto image = images.constFind(key);
    if (image == images.cend())
        image = images.insert(key, Render(path, size));
    return image.value();
}

QStringList TakeThemeFilesUsed()
{
    QStringList files(FilesUsed().cbegin(), FilesUsed().cend());
    FilesUsed().clear();
    // A QSet has no fixed order; sorting gives the same list for the same files.
    files.sort();
    return files;
}

QImage RenderThemePicture(const ThemePicture &picture, int size, int designSize)
{
    if (designSize <= 0)
        designSize = size;
    QImage image = RenderThemeIcon(QString::fromLatin1(picture.icon), size, designSize);
    if (!image.isNull() && picture.tint) {
        // One colour, the shape and its soft edges kept: the coloured balls and marks.
        QPainter painter(&image);
        // SourceIn takes the colour from the fill and the alpha from the image: a half transparent
        // edge pixel stays half transparent in the tint. Painting detaches this copy, so the
        // cached image keeps its own colours.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(image.rect(), QColor::fromRgb(picture.tint));
    }
    if (image.isNull() || !picture.emblem)
        return image;
    // Five eighths, rounded up: 16 gives 10, placed at 6; 22 gives 14, placed at 8.
    const int emblemSize = (size * 5 + 7) / 8;
    const QImage emblem = RenderThemeIcon(QString::fromLatin1(picture.emblem), emblemSize,
                                          (designSize * 5 + 7) / 8);
    // A variant without its emblem would look like the plain picture, so the whole picture is
    // refused.
    if (emblem.isNull())
        return QImage();
    QPainter painter(&image);
    // Clear a rim around the emblem so that it stands apart from the picture below it.
    const int at = size - emblemSize;
    // DestinationOut erases where the emblem is opaque. The nine shifted draws widen its shape by
    // one pixel each way: at size 16 they start from 5, 6 and 7.
    painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            painter.drawImage(at + dx, at + dy, emblem);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(at, at, emblem);
    return image;
}

QPixmap RenderThemePixmap(const ThemePicture &picture, int size, qreal devicePixelRatio)
{
    const qreal ratio = std::max<qreal>(1.0, devicePixelRatio);
    // Rounded up to whole pixels: 22 at ratio 1.25 is 27.5 and becomes 28. With no design size
    // passed on, the file for 32 is then tried first.
    const QImage image = RenderThemePicture(picture, int(std::ceil(size * ratio)));
    if (image.isNull())
        return QPixmap();
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

} // namespace zemassets
