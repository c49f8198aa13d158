#pragma once

// Helpers of the simulator's fuzz targets.

#include "simulator/CommandRegistry.h"
#include "simulator/Profile.h"

#include <cstdlib>
#include <string>
#include <string_view>

namespace zemsim::fuzzing {

// A broken command registry would make every input fail the same way.
inline void CheckRegistry()
{
    if (!CommandRegistry::Global().Errors().empty())
        std::abort();
}

// The demo servers, made afresh for each input so that no input sees what another changed.
// Their backups and restores run at once: a fuzzed command must not wait for a simulated
// duration.
inline Profile::ServerList DemoServers()
{
    std::string error;
    Profile::ServerList servers = Profile::Load(Profile::DemoText(), "demo.xml", error);
    if (servers.empty())
        std::abort();
    for (const auto &server : servers) {
        for (const auto &instance : server->instances)
            instance->values["backupMs"] = "0";
    }
    return servers;
}

// The simulator's own test words (sim_*) sleep and fill on purpose.
inline bool IsTestWord(std::string_view command)
{
    const size_t start = command.find_first_not_of(' ');
    return start != std::string_view::npos && command.compare(start, 4, "sim_") == 0;
}

} // namespace zemsim::fuzzing
