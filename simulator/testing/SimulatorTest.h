#pragma once

#include "simulator/testing/SimulatorProcess.h"

#include <gtest/gtest.h>

namespace zemsim::testing {

// A GoogleTest fixture that starts zemsim before each test and stops it after, expecting a
// clean end. Override Options() for another profile.
//
//     class StateTest : public zemsim::testing::SimulatorTest {};
//     TEST_F(StateTest, ReadsOnline) { ... Sim().Address() ... }
class SimulatorTest : public ::testing::Test
{
protected:
    virtual ProcessOptions Options() const { return {}; }
    SimulatorProcess &Sim() { return *m_simulator; }

    void SetUp() override;
    void TearDown() override;

private:
    std::unique_ptr<SimulatorProcess> m_simulator;
};

} // namespace zemsim::testing
