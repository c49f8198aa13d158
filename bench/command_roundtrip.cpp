// Database.Command of a short command through the session's wait loop against the simulator,
// next to a raw TCP ping-pong of the same frames in the same run, and the latency that the
// wait loop adds to replies that the simulator holds back for 50 ms, 150 ms and 1 s. The
// simulator runs in this process on 127.0.0.1.

#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "objects/session/Result.h"
#include "platform/zemapi/Wire.h"
#include "simulator/Profile.h"
#include "simulator/Simulator.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QString>

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

const QString Ping = QStringLiteral("sim_echo ping");
constexpr int Delays[] = {50, 150, 1000}; // ms

class SimulatorThread final
{
public:
    SimulatorThread()
    {
        std::string error;
        auto servers = zemsim::Profile::Load(zemsim::Profile::DemoText(), "demo.xml", error);
        m_simulator = std::make_unique<zemsim::Simulator>(std::move(servers));
        zemsim::SimulatorOptions options;
        options.port = 0;
        if (!m_simulator->Listen(options, error)) {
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
    int Port() const { return m_simulator->Ports()[0]; }

private:
    std::unique_ptr<zemsim::Simulator> m_simulator;
    std::thread m_thread;
};

SimulatorThread &Simulator()
{
    static SimulatorThread simulator;
    return simulator;
}

std::shared_ptr<zemobjects::Database> OpenDatabase()
{
    auto database = std::make_shared<zemobjects::Database>();
    database->SetName(QStringLiteral("127.0.0.1:%1:DEMO").arg(Simulator().Port()));
    database->SetUserName(QStringLiteral("dbm,dbm"));
    if (!database->OpenSession(false)) {
        std::fprintf(stderr, "cannot open the session: %s\n",
                     database->LastError()->Text().toLocal8Bit().constData());
        std::exit(1);
    }
    return database;
}

void BM_DatabaseCommand(benchmark::State &state)
{
    const auto database = OpenDatabase();
    zemobjects::Result result;
    for (auto _ : state) {
        if (!database->Command(Ping, &result)) {
            state.SkipWithError("command failed");
            break;
        }
    }
    database->CleanUp();
}
BENCHMARK(BM_DatabaseCommand)->UseRealTime();

// The frames of the command above over a plain socket, polled without blocking as the
// client library polls: the floor that the session is compared with.
void BM_RawTcpPingPong(benchmark::State &state)
{
    using zemapi::wire::EncodeFrame;
    using zemapi::wire::FrameType;
    const size_t requestSize = EncodeFrame(FrameType::Command, 1, Ping.toStdString()).size();
    const size_t replySize = EncodeFrame(FrameType::Reply, 1, "OK\nping").size();

    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address);
    listen(listener, 1);
    socklen_t length = sizeof address;
    getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length);
    const int one = 1;
    std::thread peer([&] {
        const int fd = accept(listener, nullptr, nullptr);
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        std::string request(requestSize, '\0');
        const std::string reply(replySize, 'r');
        while (recv(fd, request.data(), requestSize, MSG_WAITALL) == ssize_t(requestSize))
            send(fd, reply.data(), replySize, MSG_NOSIGNAL);
        close(fd);
    });
    const int client = socket(AF_INET, SOCK_STREAM, 0);
    setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    connect(client, reinterpret_cast<sockaddr *>(&address), sizeof address);
    const std::string request(requestSize, 'q');
    std::string reply(replySize, '\0');
    for (auto _ : state) {
        send(client, request.data(), requestSize, MSG_NOSIGNAL);
        size_t got = 0;
        while (got < replySize) {
            const ssize_t part = recv(client, reply.data() + got, replySize - got, MSG_DONTWAIT);
            if (part > 0)
                got += size_t(part);
            else if (part == 0 || (errno != EAGAIN && errno != EWOULDBLOCK))
                break;
        }
        if (got != replySize) {
            state.SkipWithError("echo failed");
            break;
        }
    }
    close(client);
    peer.join();
    close(listener);
}
BENCHMARK(BM_RawTcpPingPong)->UseRealTime();

// A reply held back by the simulator for range(0) ms; the counter is the time beyond that.
void BM_DelayedReply(benchmark::State &state)
{
    const auto database = OpenDatabase();
    const int delayMs = int(state.range(0));
    const QString command = QStringLiteral("sim_sleep %1").arg(delayMs);
    double addedMs = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        if (!database->Command(command)) {
            state.SkipWithError("command failed");
            break;
        }
        addedMs += std::chrono::duration<double, std::milli>(Clock::now() - start).count()
                   - delayMs;
    }
    state.counters["added_ms"] = addedMs / double(state.iterations());
    database->CleanUp();
}
BENCHMARK(BM_DelayedReply)->Arg(Delays[0])->Iterations(20)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DelayedReply)->Arg(Delays[1])->Iterations(10)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DelayedReply)->Arg(Delays[2])->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);

// Prints the usual table, then the ratio of the two round trips and the added latencies.
class FiguresReporter final : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const auto &run : runs) {
            if (run.run_type != Run::RT_Iteration)
                continue;
            m_times[run.benchmark_name()] = run.GetAdjustedRealTime();
            const auto added = run.counters.find("added_ms");
            if (added != run.counters.end())
                m_added[run.benchmark_name()] = added->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const auto command = m_times.find("BM_DatabaseCommand/real_time");
        const auto raw = m_times.find("BM_RawTcpPingPong/real_time");
        if (command != m_times.end() && raw != m_times.end() && raw->second > 0)
            std::printf("\nshort round trip: Database.Command %.1f us, raw TCP %.1f us, ratio %.2f\n",
                        command->second / 1000.0, raw->second / 1000.0,
                        command->second / raw->second);
        for (const auto &[name, added] : m_added)
            std::printf("added latency %s: %.2f ms\n", name.c_str(), added);
    }

private:
    std::map<std::string, double> m_times; // ns per iteration
    std::map<std::string, double> m_added; // ms per iteration
};

} // namespace

int main(int argc, char **argv)
{
    // The wait loop processes the events of the application, as in the programs.
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    FiguresReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
