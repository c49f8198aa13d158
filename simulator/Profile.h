#pragma once

#include "simulator/SimServer.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zemsim {

// Reads the simulated servers and instances from a profile (XML, see docs/wire.md and
// simulator/profiles/demo.xml). Child elements that the core does not know go to the element
// hooks of the areas (CommandRegistry); an element nobody reads is an error.
class Profile final
{
public:
    using ServerList = std::vector<std::unique_ptr<SimServer>>;

    // Empty list and error (with the line) for a bad profile.
    static ServerList Load(std::string_view xmlText, const std::string &sourceName,
                           std::string &error);
    static ServerList LoadFile(const std::string &path, std::string &error);
    // The built-in demo profile (simulator/profiles/demo.xml).
    static std::string_view DemoText();
};

} // namespace zemsim
