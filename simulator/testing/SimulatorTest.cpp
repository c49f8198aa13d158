/*
 * Starts a fresh simulator before each test and expects a clean stop afterwards, unless the test
 * has already ended the program itself.
 */
#include "simulator/testing/SimulatorTest.h"

namespace zemsim::testing {

void SimulatorTest::SetUp()
{
    m_simulator = std::make_unique<SimulatorProcess>(Options());
    ASSERT_TRUE(m_simulator->Start()) << m_simulator->Error().toStdString();
}

void SimulatorTest::TearDown()
{
    if (m_simulator && m_simulator->IsRunning()) {
        EXPECT_TRUE(m_simulator->Stop()) << "zemsim did not end cleanly";
    }
    m_simulator.reset();
}

} // namespace zemsim::testing
