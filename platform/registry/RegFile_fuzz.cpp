// Fuzz target for the .reg reader: any bytes either load, with every skipped line named by
// its number, or are refused with a reason; what loads writes back in a form that reads
// again without a warning to the same trees. Written with the skipped lines kept, it reads
// to the same trees and the same skipped lines.
#include "platform/registry/RegFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace platform::registry;
    HiveRoots roots;
    RegFileFormat format = RegFileFormat::Version5;
    QString error;
    std::vector<RegFileWarning> warnings;
    std::vector<RegFileKeptLines> skipped;
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    if (!ReadRegFile(bytes, roots, format, error, &warnings, &skipped)) {
        if (error.isEmpty() || !warnings.empty())
            std::abort();
        return 0;
    }
    for (const RegFileWarning &warning : warnings) {
        if (warning.line < 2 || warning.reason.isEmpty()
            || static_cast<size_t>(warning.line) > size + 1)
            std::abort();
    }
    const QByteArray written = WriteRegFile(roots, format);
    HiveRoots again;
    warnings.clear();
    if (!ReadRegFile(written, again, format, error, &warnings) || !warnings.empty()
        || WriteRegFile(again, format) != written)
        std::abort();
    // With the skipped lines kept: the same trees, and lines that stay where the write put them.
    HiveRoots kept;
    std::vector<RegFileKeptLines> skippedAgain;
    const QByteArray withKept = WriteRegFile(roots, format, skipped);
    if (!ReadRegFile(withKept, kept, format, error, nullptr, &skippedAgain)
        || WriteRegFile(kept, format) != written || WriteRegFile(kept, format, skippedAgain) != withKept)
        std::abort();
    return 0;
}
