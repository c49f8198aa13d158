/*
 * Keeps one file per strip name and gives the strip back only while everything the file records
 * still holds. Save lays down a magic number, a version, the key, the source files with their
 * stamps and then the pixels; Load passes the file's bytes to Read, which takes the fields in that
 * same order and returns a null image at the first one that does not fit. The two must change
 * together, with a new Version when the layout changes. The object holds only its folder, so no
 * state passes from one call to the next.
 */
#include "assets/StripCache.h"

#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <cstring>

#include <dlfcn.h>

namespace zemassets {

namespace {

constexpr quint32 Magic = 0x5A535452; // "ZSTR"
constexpr quint32 Version = 1;
constexpr int MaxSide = 8192;
constexpr quint32 MaxSources = 100000;

QString FilePath(const QString &folder, const QString &name)
{
    return folder + u'/' + name + QStringLiteral(".strip");
}

// The size and time of a file; empty when it is missing.
struct Stamp
{
    // -1 tells a missing file from an empty one, whose size is 0.
    qint64 size = -1;
    qint64 modified = -1;
};

Stamp StampOf(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    return {info.size(), info.lastModified().toMSecsSinceEpoch()};
}

// The formats a strip is composed in; any other number is refused before it is taken as one.
bool Supported(qint32 format)
{
    return format == QImage::Format_ARGB32 || format == QImage::Format_RGB32;
}

} // namespace

StripCache::StripCache(QString folder) : m_folder(std::move(folder)) {}

QString StripCache::DefaultFolder()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    return base.isEmpty() ? QString() : base + QStringLiteral("/zemwork/strips");
}

QByteArray StripCache::BuildStamp()
{
    // Made once per process. A rebuilt library differs in size or time, so keys made with the
    // former stamp stop matching. If dladdr finds no library, the Qt version stands alone.
    static const QByteArray stamp = [] {
        QByteArray text = QByteArrayLiteral("qt ") + qVersion();
        Dl_info info{};
        if (dladdr(reinterpret_cast<const void *>(&StripCache::BuildStamp), &info)
            && info.dli_fname) {
            const QString library = QFile::decodeName(info.dli_fname);
            const Stamp stamp = StampOf(library);
            text += " lib " + QFile::encodeName(library) + ' ' + QByteArray::number(stamp.size)
                    + ' ' + QByteArray::number(stamp.modified);
        }
        return text;
    }();
    return stamp;
}

QImage StripCache::Load(const QString &name, const QByteArray &key) const
{
    if (m_folder.isEmpty())
        return QImage();
    QFile file(FilePath(m_folder, name));
    if (!file.open(QIODevice::ReadOnly))
        return QImage();
    return Read(file.readAll(), key);
}

bool StripCache::Save(const QString &name, const QByteArray &key, const QImage &strip,
                      const QStringList &sources) const
{
    if (m_folder.isEmpty() || strip.isNull() || !Supported(strip.format())
        || !QDir().mkpath(m_folder))
        return false;
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        // Read sets the same stream version: it fixes how strings and byte arrays are encoded,
        // whatever Qt runs.
        out.setVersion(QDataStream::Qt_6_0);
        out << Magic << Version << key << quint32(sources.size());
        for (const QString &source : sources) {
            const Stamp stamp = StampOf(source);
            out << source << stamp.size << stamp.modified;
        }
        out << qint32(strip.width()) << qint32(strip.height()) << qint32(strip.format())
            << qint32(strip.bytesPerLine())
            << QByteArray(reinterpret_cast<const char *>(strip.constBits()), strip.sizeInBytes());
    }
    // Goes to a temporary file that commit renames over the entry. A short write never reaches
    // commit, so the former entry stays.
    QSaveFile file(FilePath(m_folder, name));
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

QImage StripCache::Read(const QByteArray &bytes, const QByteArray &key)
{
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_0);
    quint32 magic = 0, version = 0, count = 0;
    QByteArray storedKey;
    in >> magic >> version;
    if (in.status() != QDataStream::Ok || magic != Magic || version != Version)
        return QImage();
    in >> storedKey >> count;
    // The key is compared before any source is looked at, and the bound on count limits how many
    // files the loop can be made to ask for.
    if (in.status() != QDataStream::Ok || storedKey != key || count > MaxSources)
        return QImage();
    for (quint32 source = 0; source < count; ++source) {
        QString path;
        qint64 size = 0, modified = 0;
        in >> path >> size >> modified;
        if (in.status() != QDataStream::Ok)
            return QImage();
        const Stamp now = StampOf(path);
        // A source missing when saved was stored with size -1 and would equal a still missing one;
        // the first test refuses it.
        if (now.size < 0 || now.size != size || now.modified != modified)
            return QImage();
    }
    qint32 width = 0, height = 0, format = 0, bytesPerLine = 0;
    QByteArray pixels;
    in >> width >> height >> format >> bytesPerLine >> pixels;
    // The side limits come before the products, so width * 4 cannot overflow. A strip of 48 x 16
    // needs 192 bytes a line and 3072 bytes of pixels; bytes left over after them also refuse the
    // entry.
    if (in.status() != QDataStream::Ok || !in.atEnd() || width <= 0 || height <= 0
        || width > MaxSide || height > MaxSide || !Supported(format)
        || bytesPerLine != width * 4 || pixels.size() != qsizetype(bytesPerLine) * height)
        return QImage();
    QImage strip(width, height, QImage::Format(format));
    // The single copy below needs lines of equal length on both sides; a null image means the
    // memory was not to be had.
    if (strip.isNull() || strip.bytesPerLine() != bytesPerLine)
        return QImage();
    std::memcpy(strip.bits(), pixels.constData(), size_t(pixels.size()));
    return strip;
}

} // namespace zemassets
