// Database.Command of a short command with the session's trace off, on with the console
// program running, and on after the console program ended, in one run. The simulator runs in
// this process; the console program is started on a private session bus from build/bin, as
// CreateObject starts it for a session.

#include "bench/BenchSimulator.h"
#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "objects/session/Result.h"
#include "platform/com/testing/AutomationTesting.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

const QString Ping = QStringLiteral("sim_echo ping");
const QString ConsoleProgID = QStringLiteral("zemconsole.Application");

std::shared_ptr<zemobjects::Database> OpenDatabase(bool console)
{
    auto database = std::make_shared<zemobjects::Database>();
    const int port = bench::SimulatorThread::Instance().Port();
    database->SetName(QStringLiteral("127.0.0.1:%1:DEMO").arg(port));
    database->SetUserName(QStringLiteral("dbm,dbm"));
    database->SetConsole(console);
    if (!database->OpenSession(false)) {
        std::fprintf(stderr, "cannot open the session: %s\n",
                     database->LastError()->Text().toLocal8Bit().constData());
        std::exit(1);
    }
    return database;
}

void RunCommands(benchmark::State &state, zemobjects::Database &database)
{
    zemobjects::Result result;
    for (auto _ : state) {
        if (!database.Command(Ping, &result)) {
            state.SkipWithError("command failed");
            break;
        }
    }
}

void BM_TraceOff(benchmark::State &state)
{
    const auto database = OpenDatabase(false);
    RunCommands(state, *database);
    database->CleanUp();
}
BENCHMARK(BM_TraceOff)->UseRealTime();

void BM_TraceOnConsoleRunning(benchmark::State &state)
{
    const auto database = OpenDatabase(true);
    if (platform::ipc::testing::PrivateBus::OwnerPid(ConsoleProgID) == 0)
        state.SkipWithError("the console program did not start");
    RunCommands(state, *database);
    database->CleanUp();
}
BENCHMARK(BM_TraceOnConsoleRunning)->UseRealTime();

void BM_TraceOnConsoleGone(benchmark::State &state)
{
    const auto database = OpenDatabase(true);
    platform::ipc::testing::PrivateBus::EndAutomationPrograms();
    RunCommands(state, *database);
    database->CleanUp();
}
BENCHMARK(BM_TraceOnConsoleGone)->UseRealTime();

// Off again, now that the process is on the bus, as the other two are.
void BM_TraceOffOnTheBus(benchmark::State &state)
{
    BM_TraceOff(state);
}
BENCHMARK(BM_TraceOffOnTheBus)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::com::testing::RegisteredProgram console;
    if (!console.Install(ConsoleProgID, QStringLiteral("{6A3E2C71-0C9B-4E4B-9F40-5C1E0D2B7A21}"),
                         QCoreApplication::applicationDirPath() + QStringLiteral("/zemconsole"))) {
        std::fprintf(stderr, "no private session bus\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    console.End();
    return 0;
}
