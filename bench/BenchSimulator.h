#pragma once

// The simulator of a benchmark: a profile (the demo profile unless one is given) served in
// this process on 127.0.0.1 by a thread of its own, until the object ends.

#include "simulator/Profile.h"
#include "simulator/Simulator.h"

#include <QString>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

namespace bench {

class SimulatorThread final
{
public:
    explicit SimulatorThread(std::string_view profileText = zemsim::Profile::DemoText())
    {
        std::string error;
        auto servers = zemsim::Profile::Load(std::string(profileText), "bench.xml", error);
        m_simulator = std::make_unique<zemsim::Simulator>(std::move(servers));
        zemsim::SimulatorOptions options;
        options.port = 0;
        if (!error.empty() || !m_simulator->Listen(options, error)) {
            std::fprintf(stderr, "cannot start the simulator: %s\n", error.c_str());
            std::exit(1);
        }
        m_thread = std::thread([this] { m_simulator->Run(); });
    }
    ~SimulatorThread()
    {
        m_simulator->RequestStop();
        m_thread.join();
    }
    SimulatorThread(const SimulatorThread &) = delete;
    SimulatorThread &operator=(const SimulatorThread &) = delete;

    int Port(int server = 0) const { return m_simulator->Ports()[size_t(server)]; }
    int PortCount() const { return int(m_simulator->Ports().size()); }
    QString Address() const { return QStringLiteral("127.0.0.1:%1").arg(Port()); }

    // The demo simulator shared by a whole run.
    static SimulatorThread &Instance()
    {
        static SimulatorThread simulator;
        return simulator;
    }

private:
    std::unique_ptr<zemsim::Simulator> m_simulator;
    std::thread m_thread;
};

} // namespace bench
