// Fuzz target for the profile reader; seed it with simulator/profiles/.

#include "simulator/CommandRegistry.h"
#include "simulator/Profile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // Instances of plain fields are copied from one set up before.
    zemsim::CommandRegistry::Global().SetInstanceTemplates(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string error;
    zemsim::Profile::Load(std::string_view(reinterpret_cast<const char *>(data), size), "fuzz", error);
    return 0;
}
