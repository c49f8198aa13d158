#include "assets/ResourceStrips.h"

#include "assets/StripCache.h"
#include "assets/ThemeIcons.h"

#include <QCoreApplication>
#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <utility>
#include <vector>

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
// The cell is size pixels for a place of designSize, whose look it keeps.
QImage InstanceCell(int cell, int size, int designSize, QString &error)
{
    const ThemePicture &picture = InstancePictures()[cell - 1];
    const bool whiteForm = cell == 2 || cell == 4 || cell == 6;
    const bool mark = cell >= 7 && cell <= 12;
    const int designMark = designSize / 2 + (designSize >= 32 ? 0 : 1);
    const int markSize
        = size == designSize ? designMark : qRound(qreal(designMark) * size / designSize);
    const QImage rendered = mark ? RenderThemePicture(picture, markSize, designMark)
                                 : RenderThemePicture(picture, size, designSize);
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

// What a strip is made of: its layout, its pictures and how many cells it fills.
struct StripPlan
{
    int resourceId = 0;
    bool lowColour = false;
    StripLayout layout;
    int family = 0;
    std::span<const ThemePicture> pictures;
    int filled = 0;
};

bool PlanStrip(int resourceId, StripPlan &plan, QString &error)
{
    plan.resourceId = resourceId;
    plan.lowColour = resourceId % 2 == 1;
    plan.layout = LayoutOf(resourceId + (plan.lowColour ? 1 : 0));
    if (plan.layout.cellSize == 0) {
        error = QStringLiteral("There is no bitmap resource %1.").arg(resourceId);
        return false;
    }
    plan.family = (resourceId - 200) / 10;
    if (plan.family == 2)
        plan.pictures = Image16Pictures();
    else if (plan.family == 3)
        plan.pictures = Image32Pictures();
    else if (plan.family == 4)
        plan.pictures = Image48Pictures();
    plan.filled = plan.family <= 1 ? 14 : static_cast<int>(plan.pictures.size());
    return true;
}

const char *CellIcon(const StripPlan &plan, int cell)
{
    return plan.family <= 1 ? InstancePictures()[size_t(cell)].icon : plan.pictures[size_t(cell)].icon;
}

QImage CellImage(const StripPlan &plan, int cell, int size, QString &error)
{
    const int designSize = plan.layout.cellSize;
    QImage image = plan.family <= 1
                       ? InstanceCell(cell + 1, size, designSize, error)
                       : RenderThemePicture(plan.pictures[size_t(cell)], size, designSize);
    if (image.isNull() && error.isEmpty())
        error = QStringLiteral("The theme has no picture \"%1\".").arg(QLatin1StringView(CellIcon(plan, cell)));
    return image;
}

// One cell drawn at every scale.
struct CellJob
{
    const StripPlan *plan = nullptr;
    int cell = 0;
    std::vector<QImage> images;
    QString error;
    QStringList files; // the theme files the images came from
};

// Draws the jobs on a few threads, the calling one among them. Parsing a theme file is the
// costly part and each thread keeps its own parsed files, so the cells of one icon go to one
// thread: each thread takes the next icon not yet taken, the icons with most cells first.
void DrawCells(std::vector<CellJob> &jobs, std::span<const qreal> scales)
{
    constexpr size_t CellsPerThread = 24;
    constexpr size_t MaxThreads = 4;
    const size_t threads = std::clamp<size_t>(
        std::min<size_t>(jobs.size() / CellsPerThread, std::thread::hardware_concurrency()), 1, MaxThreads);
    std::map<std::string, std::vector<CellJob *>> byIcon;
    for (CellJob &job : jobs)
        byIcon[CellIcon(*job.plan, job.cell)].push_back(&job);
    std::vector<std::vector<CellJob *>> groups;
    for (auto &entry : byIcon)
        groups.push_back(std::move(entry.second));
    std::stable_sort(groups.begin(), groups.end(),
                     [](const auto &a, const auto &b) { return a.size() > b.size(); });
    std::atomic<size_t> next{0};
    auto draw = [&groups, &next, scales] {
        for (size_t group = next++; group < groups.size(); group = next++) {
            for (CellJob *job : groups[group]) {
                TakeThemeFilesUsed();
                for (qreal scale : scales) {
                    job->images.push_back(CellImage(*job->plan, job->cell,
                                                    qRound(job->plan->layout.cellSize * scale), job->error));
                    if (job->images.back().isNull())
                        break;
                }
                job->files = TakeThemeFilesUsed();
            }
        }
    };
    std::vector<std::thread> workers;
    for (size_t worker = 1; worker < threads; ++worker)
        workers.emplace_back(draw);
    draw();
    for (std::thread &worker : workers)
        worker.join();
}

QImage StripFromCells(const StripPlan &plan, std::span<const QImage> cells, qreal scale)
{
    const int size = qRound(plan.layout.cellSize * scale);
    QImage strip(size * plan.layout.columns, size * plan.layout.rows, QImage::Format_ARGB32_Premultiplied);
    strip.fill(Qt::transparent);
    QPainter painter(&strip);
    for (size_t cell = 0; cell < cells.size(); ++cell)
        painter.drawImage(int(cell % size_t(plan.layout.columns)) * size,
                          int(cell / size_t(plan.layout.columns)) * size, cells[cell]);
    painter.end();
    return OnMask(strip, plan.lowColour);
}

using StripKey = std::pair<int, int>;

StripKey KeyOf(int resourceId, qreal scale)
{
    return {resourceId, qRound(scale * 100)};
}

// The strips composed so far, shared by all threads, and those being composed in the
// background, which a reader waits for. A background thread ends after its strips are here,
// once it has kept them in the cache.
struct StripStore
{
    struct Worker
    {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };

    std::mutex mutex;
    std::condition_variable composed;
    QHash<StripKey, QImage> strips;
    QSet<StripKey> pending;
    std::vector<Worker> background;

    ~StripStore() { JoinBackground(); }

    void JoinBackground()
    {
        std::vector<Worker> workers;
        {
            const std::lock_guard lock(mutex);
            workers.swap(background);
        }
        for (Worker &worker : workers)
            worker.thread.join();
    }

    // The strip once no background work is composing it; null when none is kept.
    QImage Wait(const StripKey &key)
    {
        std::vector<Worker> finished;
        QImage strip;
        {
            std::unique_lock lock(mutex);
            composed.wait(lock, [&] { return !pending.contains(key); });
            strip = strips.value(key);
            const auto ended
                = std::stable_partition(background.begin(), background.end(),
                                        [](const Worker &worker) { return !*worker.done; });
            std::move(ended, background.end(), std::back_inserter(finished));
            background.erase(ended, background.end());
        }
        for (Worker &worker : finished)
            worker.thread.join();
        return strip;
    }

    void Keep(std::vector<std::pair<StripKey, QImage>> &&composedStrips)
    {
        const std::lock_guard lock(mutex);
        for (auto &[key, strip] : composedStrips)
            strips.insert(key, strip);
    }
};

StripStore &Store()
{
    static StripStore store;
    return store;
}

// A strip drawn anew, to be kept in the cache.
struct StripToKeep
{
    QString name;
    QByteArray key;
    QImage strip;
    QStringList files;
};

void KeepInCache(const std::vector<StripToKeep> &strips)
{
    const StripCache cache(StripCache::DefaultFolder());
    for (const StripToKeep &kept : strips)
        cache.Save(kept.name, kept.key, kept.strip, kept.files);
}

// Composes the strips at each scale, or reads them from the cache where it holds them all; the
// error of the first strip that fails, which is left out. The strips drawn anew go to toKeep
// when given (a write to the disk may wait long), else straight into the cache.
std::vector<std::pair<StripKey, QImage>> ComposeStrips(std::span<const int> resourceIds,
                                                       std::span<const qreal> scales,
                                                       QString &error,
                                                       std::vector<StripToKeep> *toKeep = nullptr)
{
    std::vector<StripToKeep> drawn;
    std::vector<StripToKeep> &keep = toKeep ? *toKeep : drawn;
    std::vector<std::pair<StripKey, QImage>> composed;
    std::vector<StripPlan> plans;
    const StripCache cache(StripCache::DefaultFolder());
    for (int resourceId : resourceIds) {
        StripPlan plan;
        if (!PlanStrip(resourceId, plan, error))
            return composed;
        std::vector<std::pair<StripKey, QImage>> kept;
        for (qreal scale : scales) {
            const QImage strip
                = cache.Load(StripCacheName(resourceId, scale), StripCacheKey(resourceId, scale));
            if (!strip.isNull())
                kept.emplace_back(KeyOf(resourceId, scale), strip);
        }
        if (kept.size() == scales.size())
            composed.insert(composed.end(), kept.begin(), kept.end());
        else
            plans.push_back(plan);
    }
    std::vector<CellJob> jobs;
    for (const StripPlan &plan : plans)
        for (int cell = 0; cell < plan.filled; ++cell)
            jobs.push_back({&plan, cell, {}, {}, {}});
    DrawCells(jobs, scales);
    auto job = jobs.begin();
    for (const StripPlan &plan : plans) {
        const auto first = job;
        job += plan.filled;
        QStringList files;
        for (auto cell = first; cell != job; ++cell) {
            if (cell->images.size() != scales.size() || cell->images.back().isNull()) {
                error = cell->error;
                if (!toKeep)
                    KeepInCache(drawn);
                return composed;
            }
            files += cell->files;
        }
        files.sort();
        files.removeDuplicates();
        for (size_t at = 0; at < scales.size(); ++at) {
            std::vector<QImage> cells;
            for (auto cell = first; cell != job; ++cell)
                cells.push_back(cell->images[at]);
            composed.emplace_back(KeyOf(plan.resourceId, scales[at]), StripFromCells(plan, cells, scales[at]));
            keep.push_back({StripCacheName(plan.resourceId, scales[at]),
                            StripCacheKey(plan.resourceId, scales[at]), composed.back().second,
                            files});
        }
    }
    if (!toKeep)
        KeepInCache(drawn);
    return composed;
}

// The resource numbers of which a strip at one of the scales is neither kept nor being composed.
std::vector<int> Missing(StripStore &store, std::span<const int> resourceIds, std::span<const qreal> scales)
{
    std::vector<int> missing;
    for (int resourceId : resourceIds) {
        for (qreal scale : scales) {
            const StripKey key = KeyOf(resourceId, scale);
            if (!store.strips.contains(key) && !store.pending.contains(key)) {
                missing.push_back(resourceId);
                break;
            }
        }
    }
    return missing;
}

QString MissingTheme()
{
    return QStringLiteral("The icon theme \"breeze\" is not installed.");
}

} // namespace

void PreloadStrips(std::span<const int> resourceIds, std::span<const qreal> scales)
{
    if (ThemeFolder().isEmpty())
        return;
    StripStore &store = Store();
    for (int resourceId : resourceIds)
        for (qreal scale : scales)
            store.Wait(KeyOf(resourceId, scale));
    std::vector<int> missing;
    {
        const std::lock_guard lock(store.mutex);
        missing = Missing(store, resourceIds, scales);
    }
    QString error;
    if (!missing.empty())
        store.Keep(ComposeStrips(missing, scales, error));
}

void PreloadStripsInBackground(std::span<const int> resourceIds, std::span<const qreal> scales)
{
    if (ThemeFolder().isEmpty())
        return;
    StripStore &store = Store();
    // Background work ends before the application and the library's statics go away.
    static QCoreApplication *joinedAtExit = nullptr;
    if (QCoreApplication *application = QCoreApplication::instance(); application != joinedAtExit) {
        qAddPostRoutine([] { Store().JoinBackground(); });
        joinedAtExit = application;
    }
    const std::lock_guard lock(store.mutex);
    std::vector<int> missing = Missing(store, resourceIds, scales);
    if (missing.empty())
        return;
    std::vector<qreal> allScales(scales.begin(), scales.end());
    for (int resourceId : missing)
        for (qreal scale : allScales)
            store.pending.insert(KeyOf(resourceId, scale));
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::thread worker(
        [&store, done, missing = std::move(missing), allScales = std::move(allScales)] {
            QString error;
            std::vector<StripToKeep> toKeep;
            auto composed = ComposeStrips(missing, allScales, error, &toKeep);
            {
                const std::lock_guard lock(store.mutex);
                for (auto &[key, strip] : composed)
                    store.strips.insert(key, strip);
                for (int resourceId : missing)
                    for (qreal scale : allScales)
                        store.pending.remove(KeyOf(resourceId, scale));
            }
            store.composed.notify_all();
            // Kept for later starts once the readers have them: the write waits for the disk.
            KeepInCache(toKeep);
            *done = true;
        });
    store.background.push_back({std::move(worker), std::move(done)});
}

QImage LoadStrip(int resourceId, QString &error, qreal scale)
{
    StripStore &store = Store();
    if (QImage strip = store.Wait(KeyOf(resourceId, scale)); !strip.isNull())
        return strip;
    if (ThemeFolder().isEmpty()) {
        error = MissingTheme();
        return QImage();
    }
    const int ids[] = {resourceId};
    const qreal scales[] = {scale};
    auto composed = ComposeStrips(ids, scales, error);
    const QImage strip = composed.empty() ? QImage() : composed.front().second;
    store.Keep(std::move(composed));
    return strip;
}

QString StripCacheName(int resourceId, qreal scale)
{
    const StripKey key = KeyOf(resourceId, scale);
    return QStringLiteral("strip-%1-%2").arg(key.first).arg(key.second);
}

// What a kept strip was made for: the strip, its scale, the theme and this build.
QByteArray StripCacheKey(int resourceId, qreal scale)
{
    return QByteArrayLiteral("strip ") + StripCacheName(resourceId, scale).toUtf8() + " theme "
           + ThemeFolder().toUtf8() + ' ' + StripCache::BuildStamp();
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

QImage HeaderImage(bool lowColour, QString &)
{
    // The band only: the frame draws the wizard's own logo over it.
    QImage image(118, 59, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 118, 0);
    gradient.setColorAt(0, QColor(255, 255, 255));
    gradient.setColorAt(1, QColor(189, 214, 240));
    painter.fillRect(image.rect(), gradient);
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
    // Full colour: a palette of 256 would dither the gradient.
    return image;
}

} // namespace zemassets
