// Fuzz target for the .reg reader: any bytes either load or are refused with a reason, and
// what loads writes back in a form that reads again to the same trees.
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
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    if (!ReadRegFile(bytes, roots, format, error)) {
        if (error.isEmpty())
            std::abort();
        return 0;
    }
    const QByteArray written = WriteRegFile(roots, format);
    HiveRoots again;
    if (!ReadRegFile(written, again, format, error) || WriteRegFile(again, format) != written)
        std::abort();
    return 0;
}
