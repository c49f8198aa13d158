// Database.Command of a short command through the session's wait loop against the simulator,
// next to a raw TCP ping-pong of the same frames in the same run, and the latency that the
// wait loop adds to replies that the simulator holds back for 50 ms, 150 ms and 1 s. The
// simulator runs in this process on 127.0.0.1.

#include "bench/Loopback.h"
#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "objects/session/Result.h"
#include "platform/zemapi/Wire.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QString>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

const QString Ping = QStringLiteral("sim_echo ping");
constexpr int Delays[] = {50, 150, 1000}; // ms

std::shared_ptr<zemobjects::Database> OpenDatabase()
{
    auto database = std::make_shared<zemobjects::Database>();
    const int port = bench::SimulatorThread::Instance().Port();
    database->SetName(QStringLiteral("127.0.0.1:%1:DEMO").arg(port));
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
    bench::RawTcpPingPong(state, EncodeFrame(FrameType::Command, 1, Ping.toStdString()).size(),
                          EncodeFrame(FrameType::Reply, 1, "OK\nping").size());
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
