#pragma once

// The shared private bus of a test program (SharedBus), started before its first test, so that
// no test of the program connects to another session bus first.

#include "platform/ipc/testing/PrivateBus.h"

#include <gtest/gtest.h>

namespace platform::ipc::testing {

inline const PrivateBus &ProcessBus()
{
    return SharedBus();
}

class ProcessBusEnvironment final : public ::testing::Environment
{
public:
    void SetUp() override { SharedBus(); }
};

[[maybe_unused]] inline ::testing::Environment *const processBusEnvironment
    = ::testing::AddGlobalTestEnvironment(new ProcessBusEnvironment);

} // namespace platform::ipc::testing
