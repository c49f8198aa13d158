// Round trip of a short command through zemapi against the simulator, next to a raw TCP
// ping-pong of the same sizes on loopback, and the throughput of a 10 MB list paged through
// the packet size. Both servers run in this process on 127.0.0.1.

#include "bench/Loopback.h"
#include "platform/zemapi/Wire.h"
#include "platform/zemapi/zemapi.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

const std::u16string Ping = u"sim_echo ping";
constexpr int ListLines = 104858; // of 100 characters: 10 MB
constexpr int ListWidth = 99;     // plus the line end

bench::SimulatorThread &Simulator()
{
    return bench::SimulatorThread::Instance();
}

struct Session
{
    int32_t handle = 0;
    int32_t packetSize = 0;
    char16_t errbuf[ZAPI_ERRBUF_CHARS] = {};
    std::u16string buffer;

    Session()
    {
        const std::u16string address = Simulator().Address().toStdU16String();
        if (zapiConnectZEMUsr(address.c_str(), u"DEMO", u"", u"dbm,dbm", &handle, errbuf) != 0) {
            std::fprintf(stderr, "connect failed\n");
            std::exit(1);
        }
        zapiPacketstats(handle, &packetSize, nullptr, nullptr);
        buffer.assign(static_cast<size_t>(packetSize), u' ');
    }
    ~Session() { zapiRelease(&handle); }

    // Polls without sleeping, as the session does in its first 100 ms; returns the length.
    int32_t Run(const std::u16string &command)
    {
        if (zapiCmdRequest(handle, command.data(), static_cast<int32_t>(command.size()), errbuf) != 0)
            return -1;
        int32_t result;
        while ((result = zapiReplyAvailable(handle, errbuf)) == ZAPI_NOT_YET) {
        }
        int32_t length = packetSize;
        if (result != 0 || zapiReplyReceive(handle, buffer.data(), &length, errbuf) != 0)
            return -1;
        return length;
    }
};

void BM_ZemapiRoundtrip(benchmark::State &state)
{
    Session session;
    for (auto _ : state) {
        if (session.Run(Ping) < 0) {
            state.SkipWithError("command failed");
            break;
        }
    }
}
BENCHMARK(BM_ZemapiRoundtrip)->UseRealTime();

// The same sizes over a plain socket: an echo peer answers each request frame's worth of
// bytes with a reply frame's worth.
void BM_RawTcpPingPong(benchmark::State &state)
{
    using zemapi::wire::EncodeFrame;
    using zemapi::wire::FrameType;
    bench::RawTcpPingPong(state, EncodeFrame(FrameType::Command, 1, "sim_echo ping").size(),
                          EncodeFrame(FrameType::Reply, 1, "OK\nping").size());
}
BENCHMARK(BM_RawTcpPingPong)->UseRealTime();

void BM_PagedReply10MB(benchmark::State &state)
{
    Session session;
    const std::u16string first =
        u"sim_list " + [] {
            const std::string text = std::to_string(ListLines) + " " + std::to_string(ListWidth);
            return std::u16string(text.begin(), text.end());
        }();
    int64_t characters = 0;
    int64_t pages = 0;
    for (auto _ : state) {
        int32_t length = session.Run(first);
        while (length > 0) {
            characters += length;
            ++pages;
            if (session.buffer.compare(0, 12, u"OK\nCONTINUE\n") != 0)
                break;
            length = session.Run(u"sim_list_next");
        }
        if (length < 0) {
            state.SkipWithError("paging failed");
            break;
        }
    }
    state.SetBytesProcessed(characters);
    state.counters["pages"] = benchmark::Counter(static_cast<double>(pages) / state.iterations());
    state.counters["packet_size"] = session.packetSize;
}
BENCHMARK(BM_PagedReply10MB)->UseRealTime()->Unit(benchmark::kMillisecond);

// Prints the usual table and then the ratio of the two round trips.
class RatioReporter final : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const auto &run : runs) {
            if (run.run_type == Run::RT_Iteration)
                m_times[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const auto zemapi = m_times.find("BM_ZemapiRoundtrip/real_time");
        const auto raw = m_times.find("BM_RawTcpPingPong/real_time");
        if (zemapi != m_times.end() && raw != m_times.end() && raw->second > 0)
            std::printf("\nround trip: zemapi + zemsim %.1f us, raw TCP %.1f us, ratio %.2f\n",
                        zemapi->second / 1000.0, raw->second / 1000.0, zemapi->second / raw->second);
    }

private:
    std::map<std::string, double> m_times; // ns per iteration
};

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
