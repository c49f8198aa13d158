#include "assets/StripCache.h"

#include "assets/ResourceStrips.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

#include <chrono>
#include <thread>

namespace zemassets {
namespace {

// A strip with soft edges: what it reads back must be the same to the bit.
QImage SoftStrip(int width, int height, QRgb colour)
{
    QImage strip(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            strip.setPixel(
                x, y,
                qRgba(qRed(colour), qGreen(colour) + x % 7, qBlue(colour), (x * 37 + y) % 256));
    return strip;
}

class StripCacheTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        m_source = m_folder.filePath(QStringLiteral("icon.svg"));
        WriteSource("<svg/>");
    }

    void WriteSource(const QByteArray &content)
    {
        QFile file(m_source);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    QString EntryFile(const QString &name) const
    {
        return m_folder.filePath(QStringLiteral("kept/") + name + ".strip");
    }

    QTemporaryDir m_folder;
    QString m_source;
    StripCache m_cache{m_folder.filePath(QStringLiteral("kept"))};
};

TEST_F(StripCacheTest, AKeptStripReadsBackOnlyForItsKeyWhileItsSourcesStay)
{
    const QImage strip = SoftStrip(48, 16, qRgb(200, 40, 10));
    ASSERT_TRUE(m_cache.Save(QStringLiteral("a"), "key 1", strip, {m_source}));
    EXPECT_EQ(m_cache.Load(QStringLiteral("a"), "key 1"), strip);
    EXPECT_TRUE(m_cache.Load(QStringLiteral("a"), "key 2").isNull());
    EXPECT_TRUE(m_cache.Load(QStringLiteral("b"), "key 1").isNull());

    // A source written again with another size, or only touched, or gone: drawn anew.
    WriteSource("<svg width='1'/>");
    EXPECT_TRUE(m_cache.Load(QStringLiteral("a"), "key 1").isNull());
    ASSERT_TRUE(m_cache.Save(QStringLiteral("a"), "key 1", strip, {m_source}));
    {
        QFile file(m_source);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                                     QFileDevice::FileModificationTime));
    }
    EXPECT_TRUE(m_cache.Load(QStringLiteral("a"), "key 1").isNull());
    ASSERT_TRUE(m_cache.Save(QStringLiteral("a"), "key 1", strip, {m_source}));
    EXPECT_FALSE(m_cache.Load(QStringLiteral("a"), "key 1").isNull());
    ASSERT_TRUE(QFile::remove(m_source));
    EXPECT_TRUE(m_cache.Load(QStringLiteral("a"), "key 1").isNull());

    // A low-colour strip has no alpha of its own.
    const QImage opaque = SoftStrip(20, 10, qRgb(0, 0, 128)).convertToFormat(QImage::Format_RGB32);
    ASSERT_TRUE(m_cache.Save(QStringLiteral("low"), "key", opaque, {}));
    EXPECT_EQ(m_cache.Load(QStringLiteral("low"), "key"), opaque);
}

TEST_F(StripCacheTest, ADamagedEntryCountsAsAbsentAndIsWrittenAnew)
{
    const QImage strip = SoftStrip(32, 8, qRgb(10, 200, 10));
    ASSERT_TRUE(m_cache.Save(QStringLiteral("a"), "key", strip, {m_source}));
    QFile file(EntryFile(QStringLiteral("a")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray whole = file.readAll();
    file.close();
    ASSERT_EQ(StripCache::Read(whole, "key"), strip);

    QByteArray flipped = whole;
    flipped[0] = char(flipped[0] ^ 0x20);
    QByteArray longer = whole;
    longer.append('x');
    const std::pair<const char *, QByteArray> damaged[] = {
        {"empty", QByteArray()},
        {"cut in the header", whole.left(6)},
        {"cut in the pixels", whole.left(whole.size() - 5)},
        {"cut by one byte", whole.chopped(1)},
        {"a byte more", longer},
        {"another magic", flipped},
        {"garbage", QByteArray(4096, '\x7f')},
    };
    for (const auto &[what, bytes] : damaged) {
        SCOPED_TRACE(what);
        EXPECT_TRUE(StripCache::Read(bytes, "key").isNull());
        QFile entry(EntryFile(QStringLiteral("a")));
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
        entry.write(bytes);
        entry.close();
        EXPECT_TRUE(m_cache.Load(QStringLiteral("a"), "key").isNull());
        ASSERT_TRUE(m_cache.Save(QStringLiteral("a"), "key", strip, {m_source}));
        EXPECT_EQ(m_cache.Load(QStringLiteral("a"), "key"), strip);
    }
}

TEST_F(StripCacheTest, AnUnwritableFolderKeepsNothingAndFailsNothing)
{
    QFile blocker(m_folder.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const StripCache cache(m_folder.filePath(QStringLiteral("file/kept")));
    EXPECT_FALSE(cache.Save(QStringLiteral("a"), "key", SoftStrip(4, 4, qRgb(1, 2, 3)), {}));
    EXPECT_TRUE(cache.Load(QStringLiteral("a"), "key").isNull());
}

// The strips come from the cache in the user's cache folder: an entry there for the strip's key
// is what a later start shows, a stale one is drawn again and replaced.
TEST(StripCacheStripsTest, AStripIsKeptOnceDrawnAndReadBackWhileItsThemeFilesStay)
{
    const StripCache cache(StripCache::DefaultFolder());
    ASSERT_FALSE(StripCache::DefaultFolder().isEmpty());
    ASSERT_TRUE(StripCache::DefaultFolder().startsWith(QDir::homePath()));

    // Drawn, then kept as drawn.
    QString error;
    const QImage drawn = LoadStrip(242, error, 3.0);
    ASSERT_FALSE(drawn.isNull()) << error.toStdString();
    EXPECT_EQ(cache.Load(StripCacheName(242, 3.0), StripCacheKey(242, 3.0)), drawn);

    // Read from the cache: a marked entry put there is what the strip shows.
    QTemporaryDir sources;
    const QString source = sources.filePath(QStringLiteral("icon.svg"));
    QFile sourceFile(source);
    ASSERT_TRUE(sourceFile.open(QIODevice::WriteOnly));
    sourceFile.write("<svg/>");
    sourceFile.close();
    QImage marked(720, 240, QImage::Format_ARGB32); // six by two cells of 120 pixels
    marked.fill(qRgb(255, 0, 0));
    ASSERT_TRUE(cache.Save(StripCacheName(242, 2.5), StripCacheKey(242, 2.5), marked, {source}));
    EXPECT_EQ(LoadStrip(242, error, 2.5), marked);

    // Stale: its source changed, so the strip is drawn and the entry replaced.
    ASSERT_TRUE(cache.Save(StripCacheName(242, 1.75), StripCacheKey(242, 1.75), marked, {source}));
    ASSERT_TRUE(sourceFile.open(QIODevice::Append));
    sourceFile.write(" ");
    sourceFile.close();
    const QImage redrawn = LoadStrip(242, error, 1.75);
    ASSERT_FALSE(redrawn.isNull()) << error.toStdString();
    EXPECT_NE(redrawn, marked);
    EXPECT_EQ(redrawn.size(), QSize(6 * 84, 2 * 84));
    EXPECT_EQ(cache.Load(StripCacheName(242, 1.75), StripCacheKey(242, 1.75)), redrawn);
}

// A strip composed in the background reaches its readers before the cache has it; the cache
// gets it all the same, for the next start.
TEST(StripCacheStripsTest, AStripComposedInTheBackgroundIsKeptForTheNextStart)
{
    const StripCache cache(StripCache::DefaultFolder());
    const int strips[] = {242};
    const qreal scales[] = {1.25};
    PreloadStripsInBackground(strips, scales);
    QString error;
    const QImage drawn = LoadStrip(242, error, 1.25);
    ASSERT_FALSE(drawn.isNull()) << error.toStdString();
    QElapsedTimer waited;
    waited.start();
    QImage kept;
    while (kept.isNull() && waited.elapsed() < 20000) {
        kept = cache.Load(StripCacheName(242, 1.25), StripCacheKey(242, 1.25));
        if (kept.isNull())
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(kept, drawn);
}

} // namespace
} // namespace zemassets
