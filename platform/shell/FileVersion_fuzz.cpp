// Fuzz target for the file-version record reader.
#include "platform/shell/Shell.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::array<quint16, 4> version{};
    platform::shell::ParseFileVersion(
        QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)), version);
    return 0;
}
