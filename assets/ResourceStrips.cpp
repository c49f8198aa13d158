#include "assets/ResourceStrips.h"

#include "assets/ThemeIcons.h"

#include <QHash>
#include <QLinearGradient>
#include <QPainter>

#include <span>
#include <utility>

namespace zemassets {

namespace {

const QColor Mask(255, 0, 255);

struct StripLayout
{
    int cellSize;
    int columns;
    int rows;
};

// Resource number (the full-colour one) -> layout.
StripLayout LayoutOf(int resourceId)
{
    switch (resourceId) {
    case 202: return {16, 14, 1};
    case 212: return {32, 14, 1};
    case 222: return {16, 20, 10};
    case 232: return {32, 20, 10};
    case 242: return {48, 6, 2};
    default: return {0, 0, 0};
    }
}

// The 16 colours of a low-colour screen; magenta among them keeps the mask exact.
QList<QRgb> SixteenColours()
{
    return {qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
            qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
            qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
            qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
}

// Puts the mask colour under every fully transparent pixel. Full colour keeps the soft
// edges; low colour makes every pixel either opaque or mask and takes the 16 colours.
QImage OnMask(const QImage &picture, bool lowColour)
{
    QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int alpha = qAlpha(line[x]);
            if (alpha == 0 || (lowColour && alpha < 128))
                line[x] = Mask.rgb();
            else if (lowColour)
                line[x] |= 0xFF000000u;
        }
    }
    if (!lowColour)
        return image;
    return image.convertToFormat(QImage::Format_Indexed8, SixteenColours(), Qt::ThresholdDither)
        .convertToFormat(QImage::Format_RGB32);
}

// The "not connected" form: the same picture, washed out towards white.
QImage WhiteForm(const QImage &picture)
{
    QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = line[x];
            auto wash = [](int channel) { return (channel * 2 + 255 * 3) / 5; };
            line[x] = qRgba(wash(qRed(pixel)), wash(qGreen(pixel)), wash(qBlue(pixel)),
                            qAlpha(pixel));
        }
    }
    return image;
}

// Cell n (1 to 14) of an instance strip: instances fill the cell, marks sit small in their
// corner (state bottom right, wait bottom left, hot standby top right) so that they combine.
QImage InstanceCell(int cell, int size, QString &error)
{
    const ThemePicture &picture = InstancePictures()[cell - 1];
    const bool whiteForm = cell == 2 || cell == 4 || cell == 6;
    const bool mark = cell >= 7 && cell <= 12;
    const int markSize = size / 2 + (size >= 32 ? 0 : 1);
    const QImage rendered = RenderThemePicture(picture, mark ? markSize : size);
    if (rendered.isNull()) {
        error = QStringLiteral("The theme has no picture \"%1\".").arg(QLatin1StringView(picture.icon));
        return QImage();
    }
    if (!mark)
        return whiteForm ? WhiteForm(rendered) : rendered;
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    const int far = size - markSize;
    const QPoint corner = cell == 11 ? QPoint(0, far) : cell == 12 ? QPoint(far, 0) : QPoint(far, far);
    // A white rim lets the mark stand out from the instance it is laid over.
    QImage rim = rendered;
    {
        QPainter tint(&rim);
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(rim.rect(), Qt::white);
    }
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            painter.drawImage(corner + QPoint(dx, dy), rim);
    painter.drawImage(corner, rendered);
    return image;
}

QImage ComposeStrip(int resourceId, qreal scale, QString &error)
{
    const bool lowColour = resourceId % 2 == 1;
    const StripLayout layout = LayoutOf(resourceId + (lowColour ? 1 : 0));
    if (layout.cellSize == 0) {
        error = QStringLiteral("There is no bitmap resource %1.").arg(resourceId);
        return QImage();
    }
    const int size = qRound(layout.cellSize * scale);
    std::span<const ThemePicture> pictures;
    const int family = (resourceId - 200) / 10;
    if (family == 2)
        pictures = Image16Pictures();
    else if (family == 3)
        pictures = Image32Pictures();
    else if (family == 4)
        pictures = Image48Pictures();
    QImage strip(size * layout.columns, size * layout.rows, QImage::Format_ARGB32_Premultiplied);
    strip.fill(Qt::transparent);
    QPainter painter(&strip);
    const int filled = family <= 1 ? 14 : static_cast<int>(pictures.size());
    for (int cell = 0; cell < filled; ++cell) {
        QImage image = family <= 1 ? InstanceCell(cell + 1, size, error)
                                   : RenderThemePicture(pictures[cell], size);
        if (image.isNull()) {
            if (error.isEmpty())
                error = QStringLiteral("The theme has no picture \"%1\".")
                            .arg(QLatin1StringView(pictures[cell].icon));
            return QImage();
        }
        painter.drawImage((cell % layout.columns) * size, (cell / layout.columns) * size, image);
    }
    painter.end();
    return OnMask(strip, lowColour);
}

QString MissingTheme()
{
    return QStringLiteral("The icon theme \"breeze\" is not installed.");
}

} // namespace

QImage LoadStrip(int resourceId, QString &error, qreal scale)
{
    thread_local QHash<std::pair<int, int>, QImage> strips;
    const std::pair<int, int> key(resourceId, qRound(scale * 100));
    const auto found = strips.constFind(key);
    if (found != strips.cend())
        return found.value();
    if (ThemeFolder().isEmpty()) {
        error = MissingTheme();
        return QImage();
    }
    QImage strip = ComposeStrip(resourceId, scale, error);
    if (!strip.isNull())
        strips.insert(key, strip);
    return strip;
}

QImage MessageImage(int id, bool small, QString &error)
{
    const auto pictures = MessagePictures();
    if (id < 1 || id > static_cast<int>(pictures.size())) {
        error = QStringLiteral("There is no message image %1.").arg(id);
        return QImage();
    }
    const int width = small ? 16 : 22;
    const int height = small ? 15 : 22;
    const QImage icon = RenderThemePicture(pictures[id - 1], height);
    if (icon.isNull()) {
        error = ThemeFolder().isEmpty() ? MissingTheme()
                                        : QStringLiteral("The theme has no picture \"%1\".")
                                              .arg(QLatin1StringView(pictures[id - 1].icon));
        return QImage();
    }
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter(&image).drawImage((width - height) / 2, 0, icon);
    return OnMask(image, false);
}

QImage HeaderImage(bool lowColour, QString &error)
{
    const QImage icon = RenderThemeIcon(QStringLiteral("server-database"), 48);
    if (icon.isNull()) {
        error = MissingTheme();
        return QImage();
    }
    QImage image(118, 59, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 118, 0);
    gradient.setColorAt(0, QColor(255, 255, 255));
    gradient.setColorAt(1, QColor(189, 214, 240));
    painter.fillRect(image.rect(), gradient);
    painter.drawImage(118 - 48 - 8, (59 - 48) / 2, icon);
    painter.end();
    return lowColour ? image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither) : image;
}

QImage WatermarkImage(QString &error)
{
    const QImage icon = RenderThemeIcon(QStringLiteral("server-database"), 96);
    const QImage mark = RenderThemeIcon(QStringLiteral("tools-wizard"), 48);
    if (icon.isNull() || mark.isNull()) {
        error = MissingTheme();
        return QImage();
    }
    QImage image(166, 336, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 0, 336);
    gradient.setColorAt(0, QColor(29, 84, 150));
    gradient.setColorAt(1, QColor(160, 196, 232));
    painter.fillRect(image.rect(), gradient);
    // A light disc behind the pictures keeps the dark theme lines readable on the gradient.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 215));
    painter.drawEllipse(QPointF(83, 226), 66, 66);
    painter.drawImage(83 - 48, 226 - 48, icon);
    painter.drawImage(83 + 8, 226 + 8, mark);
    painter.end();
    return image.convertToFormat(QImage::Format_Indexed8);
}

} // namespace zemassets
