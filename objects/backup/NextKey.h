#pragma once

#include <QString>

namespace zemobjects::GLB {

// The next key of a medium or an external id: "K" and a running number, one counter per
// thread that is never reset (K1, K2, ...).
QString NextKey();

} // namespace zemobjects::GLB
