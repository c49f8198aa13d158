// From process start to the first paint of the main window, beside a bare Qt program that
// shows a QMainWindow with a QTreeWidget tree and a QTreeWidget list holding the same entries,
// in the same run: on the demo landscape of the simulator's demo profile (the simulator serves
// it in this process), and on settings files of 100, 1,000 and 10,000 registered instances in 10
// folders on 5 servers (none connected). The warm starts share one home folder, so that their
// pictures come from the cache that the first of them filled; the first start on a machine is
// measured apart, each of its starts with an empty cache folder of its own. The main side is
// mainwindow_start_client, the start of zemclient as it is (it loads the client library and the
// application library after it); the bare side is mainwindow_start_bare, which links Qt alone. Each
// iteration starts both, in turn (which goes first alternates), and each reports its first paint on
// standard output; this program times each from its start. Prints the medians, their ratio and the
// 1,000/100 ratio. Runs on the offscreen platform. `mainwindow_start --shot FOLDER` renders the
// main window on the 1,000 instances to FOLDER/mainwindow-1000.png instead;
// `mainwindow_start --write-landscape N FILE` writes the settings file of N instances (0: the demo
// landscape, whose simulator ends with this program) to FILE and its entries to FILE.txt.

#include "client/mainwindow/MainWindowTesting_p.h"
#include "demo/DemoLandscape.h"

#include "BenchSimulator.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

namespace {

constexpr int FolderCount = 10;
constexpr int ServerCount = 5;
constexpr int DemoCase = 0; // the benchmark's argument for the demo landscape

std::vector<zemclient::testing::LandscapeEntry> Landscape(int count)
{
    std::vector<zemclient::testing::LandscapeEntry> entries;
    for (int i = 0; i < count; ++i)
        entries.push_back(
            {QStringLiteral("host%1:DB%2").arg(i % ServerCount).arg(i, 4, 10, QChar(u'0')),
             QStringLiteral("Folder %1").arg(i % FolderCount), QStringLiteral("7.6.00.12"), 0,
             false});
    return entries;
}

QTemporaryDir &Home()
{
    static QTemporaryDir home;
    return home;
}

// The settings file of the case and the entries file of the bare side beside it.
QString SettingsFile(int count)
{
    const QString path = Home().path() + QStringLiteral("/Landscape%1.zem").arg(count);
    if (QFile::exists(path))
        return path;
    QStringList names;
    if (count == DemoCase) {
        static bench::SimulatorThread simulator;
        std::vector<int> ports;
        for (int server = 0; server < simulator.PortCount(); ++server)
            ports.push_back(simulator.Port(server));
        QString error;
        if (!zemdemo::WriteLandscape(path, ports, error)) {
            std::fprintf(stderr, "cannot write the demo landscape: %s\n", qPrintable(error));
            std::exit(1);
        }
        for (size_t server = 0; server < zemdemo::DemoServers().size() && server < ports.size();
             ++server)
            for (const auto &instance : zemdemo::DemoServers()[server].instances)
                names << QStringLiteral("127.0.0.1:%1:%2").arg(ports[server]).arg(instance.name);
    } else {
        zemclient::testing::WriteLandscape(path, Landscape(count), QStringLiteral("ALL"));
        for (const auto &entry : Landscape(count))
            names << entry.name;
    }
    QFile entries(path + QStringLiteral(".txt"));
    if (entries.open(QIODevice::WriteOnly | QIODevice::Text))
        entries.write(names.join(u'\n').toUtf8());
    return path;
}

QString Program(const char *name)
{
    return QCoreApplication::applicationDirPath() + u'/' + QLatin1StringView(name);
}

QProcessEnvironment ChildEnvironment(const QString &cache
                                     = Home().path() + QStringLiteral("/.cache"))
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("HOME"), Home().path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                       Home().path() + QStringLiteral("/.config"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), cache);
    environment.insert(QStringLiteral("ZEM_CODEC_KEY_DIR"), Home().path() + QStringLiteral("/key"));
    environment.insert(QStringLiteral("ZEM_CODEC_KEYRING"), QStringLiteral("off"));
    return environment;
}

std::map<std::string, double> &Means()
{
    static std::map<std::string, double> means;
    return means;
}

// Starts the program with the arguments; the seconds to its first paint, or < 0 when it did
// not paint.
double StartChild(const QString &program, const QStringList &arguments,
                  const QProcessEnvironment &environment = ChildEnvironment())
{
    QProcess child;
    child.setProcessEnvironment(environment);
    QElapsedTimer timer;
    timer.start();
    child.start(program, arguments);
    bool painted = false;
    while (child.waitForReadyRead(30000)) {
        if (child.readAll().contains("painted")) {
            painted = true;
            break;
        }
    }
    const double seconds = timer.nsecsElapsed() / 1e9;
    child.waitForFinished(10000);
    return painted ? seconds : -1;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Both windows in turn, the one started first taking turns too, so that a change of the
// machine's load falls on both alike. The iteration time is the main window's. A first start
// gives each start of both sides an empty cache folder of its own.
void StartInTurn(benchmark::State &state, int count, bool first, const std::string &key)
{
    const QString file = SettingsFile(count);
    const QString client = Program("mainwindow_start_client");
    const QString bare = Program("mainwindow_start_bare");
    const QStringList clientArguments{QStringLiteral("-f"), file, QStringLiteral("-nologo")};
    const QStringList bareArguments{file + QStringLiteral(".txt")};
    std::vector<double> mains, bares;
    bool mainFirst = true;
    for (auto _ : state) {
        QTemporaryDir cache;
        const QProcessEnvironment environment
            = first ? ChildEnvironment(cache.path()) : ChildEnvironment();
        const double one = mainFirst ? StartChild(client, clientArguments, environment)
                                     : StartChild(bare, bareArguments, environment);
        const double two = mainFirst ? StartChild(bare, bareArguments, environment)
                                     : StartChild(client, clientArguments, environment);
        if (one < 0 || two < 0) {
            state.SkipWithError("a child did not paint");
            return;
        }
        const double mainSeconds = mainFirst ? one : two;
        mains.push_back(mainSeconds);
        bares.push_back(mainFirst ? two : one);
        state.SetIterationTime(mainSeconds);
        mainFirst = !mainFirst;
    }
    Means()["main" + key] = Median(mains);
    Means()["bare" + key] = Median(bares);
    state.counters["main_median_ms"] = 1000 * Median(mains);
    state.counters["bare_median_ms"] = 1000 * Median(bares);
}

void BM_StartInTurn(benchmark::State &state)
{
    const int count = int(state.range(0));
    StartInTurn(state, count, false, std::to_string(count));
}

// The first start on a machine: no picture of the theme drawn yet.
void BM_FirstStartInTurn(benchmark::State &state)
{
    StartInTurn(state, DemoCase, true, "first");
}

BENCHMARK(BM_StartInTurn)
    ->Arg(DemoCase)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK(BM_FirstStartInTurn)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 4 && std::strcmp(argv[1], "--write-landscape") == 0) {
        // Keeps the settings file of a case (0 for the demo landscape) for a run by hand.
        const QString written = SettingsFile(std::atoi(argv[2]));
        const QString target = QString::fromLocal8Bit(argv[3]);
        QFile::remove(target);
        QFile::remove(target + QStringLiteral(".txt"));
        return QFile::copy(written, target)
                       && QFile::copy(written + QStringLiteral(".txt"),
                                      target + QStringLiteral(".txt"))
                   ? 0
                   : 1;
    }
    if (argc == 3 && std::strcmp(argv[1], "--shot") == 0) {
        QProcess child;
        QProcessEnvironment environment = ChildEnvironment();
        const QString png = QDir(QString::fromLocal8Bit(argv[2]))
                                .absoluteFilePath(QStringLiteral("mainwindow-1000.png"));
        environment.insert(QStringLiteral("MAINWINDOW_START_SHOT"), png);
        child.setProcessEnvironment(environment);
        child.start(Program("mainwindow_start_client"),
                    {QStringLiteral("-f"), SettingsFile(1000), QStringLiteral("-nologo")});
        return child.waitForFinished(60000) && QFile::exists(png) ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    auto &means = Means();
    const auto line = [&](const std::string &key, const QString &name) {
        if (means.count("main" + key) && means.count("bare" + key))
            std::printf("%34s: main window median %.0f ms, bare program median %.0f ms, ratio %.2f "
                        "(goal <= 2)\n",
                        qPrintable(name), 1000 * means["main" + key], 1000 * means["bare" + key],
                        means["main" + key] / means["bare" + key]);
    };
    line("first", QStringLiteral("demo, first start (empty cache)"));
    for (int count : {DemoCase, 100, 1000, 10000})
        line(std::to_string(count), count == DemoCase
                                        ? QStringLiteral("demo, warm")
                                        : QStringLiteral("%L1 instances, warm").arg(count));
    if (means.count("main100") && means.count("main1000"))
        std::printf("main window 1,000/100 ratio %.2f (bare %.2f)\n",
                    means["main1000"] / means["main100"],
                    means.count("bare100") ? means["bare1000"] / means["bare100"] : 0.0);
    return 0;
}
