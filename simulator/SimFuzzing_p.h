#pragma once

// Helpers of the simulator's fuzz targets.

#include "simulator/CommandRegistry.h"
#include "simulator/Profile.h"

#include <cstdlib>
#include <string>

namespace zemsim::fuzzing {

// A broken command registry would make every input fail the same way.
inline void CheckRegistry()
{
    if (!CommandRegistry::Global().Errors().empty())
        std::abort();
}

// The demo servers, made afresh for each input so that no input sees what another changed.
inline Profile::ServerList DemoServers()
{
    std::string error;
    Profile::ServerList servers = Profile::Load(Profile::DemoText(), "demo.xml", error);
    if (servers.empty())
        std::abort();
    return servers;
}

} // namespace zemsim::fuzzing
