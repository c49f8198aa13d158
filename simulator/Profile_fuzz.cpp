// Fuzz target for the profile reader; seed it with simulator/profiles/.

#include "simulator/Profile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string error;
    zemsim::Profile::Load(std::string_view(reinterpret_cast<const char *>(data), size), "fuzz", error);
    return 0;
}
