// A simulated save of 5 seconds through Backup.Save with the progress poller on, while a
// 10 ms timer ticks in the same event loop: the longest gap between two ticks (the window
// must never freeze; the goal is no gap over 50 ms) and the number of progress events.

#include "bench/BenchSimulator.h"
#include "bench/TickGap.h"
#include "objects/backup/Backup.h"
#include "objects/backup/BackupResult.h"
#include "objects/backup/Media.h"
#include "objects/backup/Medium.h"
#include "objects/session/Database.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

// Goes into the simulator's profile as backupMs, so it sets how long the simulated save lasts.
constexpr int SaveMs = 5000;
// An undisturbed loop still reports a longest gap of about 10 ms, not 0, because the normal wait
// between two ticks counts as a gap.
constexpr int TickMs = 10;

std::string ProfileText()
{
    // The instance name, operator and medium must match what the benchmark asks for below: DB1,
    // dbm with password dbm, and DATA.
    return "<zemsim><server name=\"localhost\" release=\"7.6.00.12\">"
           "<instance name=\"DB1\" state=\"ONLINE\" backupPages=\"50000\" backupMs=\""
           + std::to_string(SaveMs)
           + "\"><operator name=\"dbm\" password=\"dbm\"/>"
             "<medium name=\"DATA\" location=\"/backup/data\"/></instance></server></zemsim>";
}

void BM_SaveWithProgress(benchmark::State &state)
{
    // Declared before the database so that it is destroyed after it: the session still has its
    // server when CleanUp runs.
    bench::SimulatorThread simulator(ProfileText());
    auto database = std::make_shared<zemobjects::Database>();
    database->SetName(simulator.Address() + u":DB1");
    database->SetUserName(QStringLiteral("dbm,dbm"));
    if (!database->OpenSession()) {
        state.SkipWithError("cannot open the session");
        return;
    }
    const auto backup = database->Backup();
    backup->Media()->OpenMedia(true);
    const auto medium = backup->Media()->ItemByName(QStringLiteral("DATA"));
    int events = 0;
    QObject::connect(database.get(), &zemobjects::Database::BackupState, database.get(),
                     [&events](zemobjects::ZEMBackupStateActionConstants action) {
                         if (action == zemobjects::zemBSRefresh)
                             ++events;
                     });
    qint64 longestGap = 0;
    for (auto _ : state) {
        bench::TickGap ticks(TickMs);
        ticks.Start();
        // The order matters: a medium that was not found is caught before it is dereferenced, and
        // the result is read only after Save returned true. Ticks come only while Save runs the
        // event loop. If it blocked instead, Stop would count the whole save as one gap of about
        // 5000 ms.
        if (!medium || !backup->Save(medium.get())
            || backup->BackupResult()->ResultType() != zemobjects::zemBackupResultTypeOK) {
            state.SkipWithError("the save failed");
            break;
        }
        // Counts the stretch from the last tick to the return of Save, so it has to come before
        // LongestMs is read.
        ticks.Stop();
        longestGap = std::max(longestGap, ticks.LongestMs());
    }
    state.counters["longest_gap_ms"] = double(longestGap);
    state.counters["progress_events"] = events;
    std::printf("longest gap between two ticks: %lld ms, progress events: %d\n",
                static_cast<long long>(longestGap), events);
    database->CleanUp();
}
BENCHMARK(BM_SaveWithProgress)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
