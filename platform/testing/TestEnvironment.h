#pragma once

#include <QString>

namespace platform::testing {

// The temporary folder that HOME and XDG_CONFIG_HOME point at for this test process.
// Created by the test main before any test runs and removed when the process ends.
QString TestHome();

// Folder of the built programs and libraries (build/bin).
QString BinDir();

} // namespace platform::testing
