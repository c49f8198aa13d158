#pragma once

#include <map>
#include <string>
#include <vector>

namespace zemsim {

// An operator of a simulated instance (or an operating-system user of a simulated server).
// Names are compared without case, passwords as written.
struct SimOperator
{
    std::string name;
    std::string password;
    std::vector<std::string> rights;
    std::map<std::string, std::string> properties; // further attributes of the profile element

    bool operator==(const SimOperator &) const = default;
};

} // namespace zemsim
