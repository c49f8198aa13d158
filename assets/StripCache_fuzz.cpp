// Fuzz target for the reader of kept strips.
#include "assets/StripCache.h"

#include <cstddef>
#include <cstdint>

// Read gets past its key check only for input that stores the key "seed"; reading the last pixel
// then touches the far end of the strip.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QImage strip = zemassets::StripCache::Read(
        QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)),
        QByteArrayLiteral("seed"));
    if (!strip.isNull())
        (void)strip.pixel(strip.width() - 1, strip.height() - 1);
    return 0;
}
