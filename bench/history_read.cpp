// Reading a backup history of 100,000 entries from the simulator, paged as the server pages
// it, and walking every column of every entry, next to a history of 10,000 entries: entries
// per second of each and the ratio of the two rates (about 1 when reading is linear). The
// simulator runs in this process on 127.0.0.1.

#include "bench/BenchSimulator.h"
#include "objects/backup/Backup.h"
#include "objects/backup/BackupConstants.h"
#include "objects/backup/History.h"
#include "objects/backup/HistoryItem.h"
#include "objects/backup/HistoryItems.h"
#include "objects/session/Database.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QString>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <thread>

namespace {

// Both sizes are also spelled out in the benchmark names that Finalize looks up, so a change here
// needs the same change there, or the ratio line is not printed.
constexpr int SmallHistory = 10000;
constexpr int LargeHistory = 100000;

std::string Entries(int count)
{
    std::string text;
    char entry[400];
    for (int n = 1; n <= count; ++n) {
        // In every ten entries one is DAT (1, 11, 21), the five even ones are LOG and the other
        // four odd ones are PAG.
        const char *kind = n % 10 == 1 ? "DAT" : n % 2 == 0 ? "LOG" : "PAG";
        // Entry 31 becomes key 00000001001F, label DAT_000000031, day 4 at 07:31, pages 310 to
        // 319, medium DATA3 and size 93. The day stays within 1 to 28, so it is valid in any
        // month, and the page ranges of neighbouring entries join without overlap. The stamps do
        // not rise with n: entry 28 is back on day 1.
        std::snprintf(entry, sizeof entry,
                      "<entry key=\"%012X\" label=\"%s_%09d\" stamp1=\"2024-01-%02d %02d:%02d:00\""
                      " page=\"%d\" topage=\"%d\" medium=\"DATA%d\" size=\"%d\"/>\n",
                      0x10000 + n, kind, n, 1 + n % 28, n % 24, n % 60, n * 10, n * 10 + 9,
                      n % 7, n * 3);
        text += entry;
    }
    return text;
}

std::string ProfileText()
{
    std::string text = "<zemsim><server name=\"localhost\" release=\"7.6.00.12\">";
    for (const int count : {SmallHistory, LargeHistory}) {
        text += "<instance name=\"H" + std::to_string(count) + "\" state=\"ONLINE\">"
                "<operator name=\"dbm\" password=\"dbm\"/><history>"
                + Entries(count) + "</history></instance>";
    }
    return text + "</server></zemsim>";
}

bench::SimulatorThread &Simulator()
{
    // Built on the first call and shared by both sizes and by repeated calls of the benchmark
    // function, so the text of 110,000 entries is made once. That first call comes before the
    // timed loop.
    static bench::SimulatorThread simulator(ProfileText());
    return simulator;
}

void BM_HistoryRead(benchmark::State &state)
{
    const int count = int(state.range(0));
    auto database = std::make_shared<zemobjects::Database>();
    database->SetName(Simulator().Address() + u":H" + QString::number(count));
    database->SetUserName(QStringLiteral("dbm,dbm"));
    if (!database->OpenSession()) {
        state.SkipWithError("cannot open the session");
        return;
    }
    const auto history = database->Backup()->History();
    qint64 characters = 0;
    for (auto _ : state) {
        // A short read must fail here, because the rate below is worked out from count and not
        // from the entries that really arrived.
        if (!history->Refresh(zemobjects::zemHFView, true)
            || history->HistoryItems()->Count() != count) {
            state.SkipWithError("the history was not read");
            break;
        }
        for (const auto &entry : *history->HistoryItems()) {
            // Goes through the column constants by value, both ends included.
            for (qint32 column = zemobjects::zemBHCSysKey; column <= zemobjects::zemBHCResult;
                 ++column)
                characters += entry->Text(column).size();
        }
    }
    // Keeps the compiler from dropping the walk over the columns, whose sum nothing else uses.
    benchmark::DoNotOptimize(characters);
    // Three iterations over 100,000 entries make 300,000 items; the library turns them into the
    // items_per_second counter that RateReporter collects.
    state.SetItemsProcessed(state.iterations() * count);
    database->CleanUp();
}
BENCHMARK(BM_HistoryRead)->Arg(SmallHistory)->Arg(LargeHistory)->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// Prints the usual table, then entries per second of each size and their ratio.
class RateReporter final : public benchmark::ConsoleReporter
{
public:
    // Keeps the rates until Finalize, since the two sizes may arrive in separate calls. Aggregate
    // rows such as means are left out, and a repeated run replaces the earlier rate of the same
    // name.
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const auto &run : runs) {
            const auto items = run.counters.find("items_per_second");
            if (run.run_type == Run::RT_Iteration && items != run.counters.end())
                m_rates[run.benchmark_name()] = items->second;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const auto small = m_rates.find("BM_HistoryRead/10000/real_time");
        const auto large = m_rates.find("BM_HistoryRead/100000/real_time");
        // Prints nothing when a size is missing, for instance after a benchmark filter. Rates of
        // 200,000 and 180,000 would give 0.90: below 1, an entry costs more time in the large
        // history.
        if (small != m_rates.end() && large != m_rates.end() && small->second > 0)
            std::printf("\nentries per second: 10,000 entries %.0f, 100,000 entries %.0f, "
                        "ratio %.2f\n",
                        small->second, large->second, large->second / small->second);
    }

private:
    std::map<std::string, double> m_rates;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    RateReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
