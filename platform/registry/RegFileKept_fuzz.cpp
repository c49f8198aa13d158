// Fuzz target for the round trip of a hive file with lines the reader skipped: read, written
// with the kept lines, and read again, it gives the same trees and the same kept lines, each
// with the key it came from (and beside that key when it stood there); a second write gives
// the same bytes.
#include "platform/registry/RegFile.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace {

using namespace platform::registry;

std::vector<std::pair<QString, QString>> LinesByKey(const std::vector<RegFileKeptLines> &kept)
{
    std::vector<std::pair<QString, QString>> lines;
    for (const RegFileKeptLines &item : kept) {
        for (const QString &line : item.lines)
            lines.emplace_back(item.key.toCaseFolded(), line); // keys compare without case
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

std::vector<std::pair<QString, QStringList>> Beside(const std::vector<RegFileKeptLines> &kept)
{
    std::vector<std::pair<QString, QStringList>> items;
    for (const RegFileKeptLines &item : kept) {
        if (item.besideKey && !item.continued)
            items.emplace_back(item.key.toCaseFolded(), item.lines);
    }
    std::stable_sort(items.begin(), items.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    return items;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    HiveRoots roots;
    RegFileFormat format = RegFileFormat::Version5;
    QString error;
    std::vector<RegFileKeptLines> kept;
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    if (!ReadRegFile(bytes, roots, format, error, nullptr, &kept))
        return 0;
    const QByteArray tree = WriteRegFile(roots, format);
    const QByteArray written = WriteRegFile(roots, format, kept);

    HiveRoots again;
    std::vector<RegFileKeptLines> keptAgain;
    RegFileFormat formatAgain = format;
    if (!ReadRegFile(written, again, formatAgain, error, nullptr, &keptAgain) || formatAgain != format
        || WriteRegFile(again, format) != tree || LinesByKey(keptAgain) != LinesByKey(kept))
        std::abort();
    // What stood beside a key that is still there stays beside it, in its order.
    std::vector<RegFileKeptLines> stillBeside;
    for (const RegFileKeptLines &item : kept) {
        if (item.besideKey && !item.continued && written.size() > 0) {
            HiveKey *key = nullptr;
            QStringList parts = item.key.split(u'\\');
            if (const uint32_t root = RootKeyOf(parts.takeFirst()))
                key = again[root - FirstRootKey].Find(parts);
            if (key)
                stillBeside.push_back(item);
        }
    }
    if (Beside(keptAgain) != Beside(stillBeside))
        std::abort();
    if (WriteRegFile(again, format, keptAgain) != written)
        std::abort();
    return 0;
}
