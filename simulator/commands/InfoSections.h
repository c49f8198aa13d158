#pragma once

// What other areas read of the info sections (info.cpp) without sending "info".

#include "simulator/SimInstance.h"

#include <string>
#include <vector>

namespace zemsim::info {

// The data lines of the USERS section as "info USERS" lists them now.
std::vector<std::string> UsersLines(const SimInstance &instance);

} // namespace zemsim::info
