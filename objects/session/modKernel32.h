#pragma once

#include <QString>

namespace zemobjects::modKernel32 {

// The local computer's host name; "" when it cannot be read.
QString ComputerName();

} // namespace zemobjects::modKernel32
