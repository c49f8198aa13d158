// The registry layer at size: the settings update tool migrating exports of older settings with
// 1,000, 3,000 and 10,000 registered instances (each with its logon values, ten to a folder of the
// tree; and below the still older "Control", which is moved first), read from the export as the
// tool reads it, to the settings document on disk; 500 and 5,000 values written into one hive file
// through the registry classes, the file written when the registry ends; and chains of 500 and
// 5,000 keys, each nested in the one before, written and read back the same way. Reports the time
// per instance, value or key and the growth from the small to the large size (time ratio over size
// ratio, 1 being linear), in real and in CPU time (the second less moved by other work).

#include "platform/win/MsgBox.h"
#include "registry/Key.h"
#include "registry/Keys.h"
#include "registry/Registry.h"
#include "registry/Values.h"
#include "tools/migrate/modSHFolder.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>

namespace {

const QString Applications = QStringLiteral("HKEY_CURRENT_USER\\Software\\Varn\\Varn Quillon\\Applications");

QByteArray Utf16(const QString &text)
{
    QByteArray bytes("\xFF\xFE", 2);
    bytes.reserve(text.size() * 2 + 2);
    for (QChar c : text) {
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
        bytes.append(static_cast<char>(c.unicode() >> 8));
    }
    return bytes;
}

// An export of the older branch as Windows writes it: settings, the instances (each lacking
// "Interval", which the readers fill in with its default) and folders of ten instances.
QByteArray OlderBranchExport(int instances, const QString &branch)
{
    QString text = QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n[")
                   + branch + QStringLiteral("\\Settings]\r\n\"WindowLeft\"=dword:00000014\r\n"
                                             "\"WindowWidth\"=dword:00000320\r\n\"Server1\"=\"dbhost\"\r\n\r\n");
    for (int instance = 0; instance < instances; ++instance) {
        text += QStringLiteral("[%1\\Databases\\Inst%2]\r\n\"Name\"=\"DB%2\"\r\n\"Server\"=\"host%3\"\r\n"
                               "\"Username\"=\"dbm\"\r\n\"Password\"=\"secret%2\"\r\n\"Version\"=\"7.6.00.12\"\r\n"
                               "\"Kernel\"=dword:00000001\r\n\"Autorefresh\"=dword:00000000\r\n"
                               "\"Events\"=dword:00000000\r\n\"InstanceType\"=dword:00000000\r\n"
                               "\"NoExternalBackup\"=dword:00000000\r\n\r\n")
                    .arg(branch)
                    .arg(instance, 5, 10, QChar(u'0'))
                    .arg(instance % 50);
    }
    text += u'[' + branch + QStringLiteral("\\Tree]\r\n\"Expanded\"=dword:ffffffff\r\n\r\n");
    for (int folder = 0; folder * 10 < instances; ++folder) {
        text += QStringLiteral("[%1\\Tree\\Folder%2]\r\n\"Expanded\"=dword:ffffffff\r\n").arg(branch).arg(folder);
        for (int entry = 0; entry < 10 && folder * 10 + entry < instances; ++entry)
            text += QStringLiteral("\"DB%1\"=\"Inst%2\"\r\n").arg(entry + 1).arg(folder * 10 + entry, 5, 10, QChar(u'0'));
        text += QStringLiteral("\r\n");
    }
    return Utf16(text);
}

QTemporaryDir &Folder()
{
    static QTemporaryDir folder;
    return folder;
}

// branch: "Zemwork", or the still older "Control" that the tool moves first.
QString ExportOf(int instances, const QString &branch)
{
    static std::map<std::pair<int, QString>, QString> files;
    if (const auto found = files.find({instances, branch}); found != files.end())
        return found->second;
    const QString path = Folder().filePath(QStringLiteral("%1-%2.reg").arg(branch).arg(instances));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(OlderBranchExport(instances, Applications + u'\\' + branch));
    return files.emplace(std::make_pair(instances, branch), path).first->second;
}

void Migrate(benchmark::State &state, const QString &branch)
{
    const auto instances = static_cast<int>(state.range(0));
    const QString exported = ExportOf(instances, branch);
    const QString target = Folder().filePath(QStringLiteral("Default.zem"));
    qputenv("ZEM_REGISTRY_EXPORT", QFile::encodeName(exported));
    double savedSeconds = 0;
    for (auto _ : state) {
        platform::win::ScriptedDialogs dialogs; // a good export asks nothing (but the move)
        QFile::remove(target);
        const auto start = std::chrono::steady_clock::now();
        bool saved = false;
        const bool done = zemmigrate::modSHFolder::ExportRegistry(target, nullptr, [&] {
            saved = true;
            savedSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        });
        if (!done || !saved || dialogs.Calls().size() != (branch == u"Control" ? 1u : 0u)) {
            state.SkipWithError("the export did not migrate cleanly");
            break;
        }
    }
    qunsetenv("ZEM_REGISTRY_EXPORT");
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * instances);
    state.counters["to_report_s"] = state.iterations() ? savedSeconds / double(state.iterations()) : 0.0;
}

void BM_MigrateInstances(benchmark::State &state)
{
    Migrate(state, QStringLiteral("Zemwork"));
}

// The same below "Control": the branch is moved to "Zemwork" first (one message says so).
void BM_MigrateFromControl(benchmark::State &state)
{
    Migrate(state, QStringLiteral("Control"));
}

void BM_WriteValues(benchmark::State &state)
{
    const auto values = static_cast<int>(state.range(0));
    const QString hive = Folder().filePath(QStringLiteral("config/plx/registry/user.reg"));
    for (auto _ : state) {
        QFile::remove(hive);
        zemhive::Registry registry; // the user's hive file, written when the registry ends
        registry.SetShowErrors(false);
        const auto key = registry.Keys()->Add(zemhive::HKEY_CURRENT_USER, QStringLiteral("Software\\plx\\Bench"));
        for (int value = 0; value < values; ++value)
            key->Values()->Add(QStringLiteral("Value%1").arg(value), QStringLiteral("text of value %1").arg(value),
                               zemhive::REG_SZ);
        if (!key->Create(false, true)) {
            state.SkipWithError("the values were not written");
            break;
        }
    }
    if (QFile(hive).size() < values * 20)
        state.SkipWithError("the hive file does not hold the values");
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * values);
}

// A chain of keys, each the only subkey of the one above and holding one value, written
// through the registry classes (the file written when the registry ends) and read back whole
// by a second registry. Each key's section in the file names its full path, so the file, and
// the work of writing and reading it, grows with the square of the depth; the counter
// file_mb shows it.
void BM_NestedKeys(benchmark::State &state)
{
    const auto depth = static_cast<int>(state.range(0));
    const QString hive = Folder().filePath(QStringLiteral("config/plx/registry/user.reg"));
    const QString top = QStringLiteral("Software\\plx\\Nested");
    double writeSeconds = 0;
    double readSeconds = 0;
    for (auto _ : state) {
        QFile::remove(hive);
        auto start = std::chrono::steady_clock::now();
        {
            zemhive::Registry registry;
            registry.SetShowErrors(false);
            const auto first = registry.Keys()->Add(zemhive::HKEY_CURRENT_USER, top);
            auto key = first;
            for (int level = 0; level < depth; ++level) {
                key->Values()->Add(QStringLiteral("Level"), level, zemhive::REG_DWORD);
                if (level + 1 < depth)
                    key = key->Keys()->Add(zemhive::HKEY_CURRENT_USER, QStringLiteral("Key%1").arg(level));
            }
            if (!first->Create(true, true)) {
                state.SkipWithError("the nested keys were not written");
                break;
            }
        }
        auto now = std::chrono::steady_clock::now();
        writeSeconds += std::chrono::duration<double>(now - start).count();
        start = now;
        zemhive::Registry registry;
        registry.SetShowErrors(false);
        auto key = registry.Keys()->Add(zemhive::HKEY_CURRENT_USER, top);
        if (!key->EnumKeys(true, true)) {
            state.SkipWithError("the nested keys were not read");
            break;
        }
        int levels = 1;
        while (key->Keys()->Count() == 1) {
            key = key->Keys()->Item(1);
            ++levels;
        }
        readSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (levels != depth || key->Values()->Item(QStringLiteral("Level"))->Value_().toInt() != depth - 1) {
            state.SkipWithError("the nested keys did not read back whole");
            break;
        }
    }
    const double iterations = state.iterations() ? double(state.iterations()) : 1.0;
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * depth);
    state.counters["write_s"] = writeSeconds / iterations;
    state.counters["read_s"] = readSeconds / iterations;
    state.counters["file_mb"] = double(QFile(hive).size()) / 1e6;
}

BENCHMARK(BM_MigrateInstances)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_MigrateFromControl)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_WriteValues)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_NestedKeys)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(1);

// Collects the times of the runs and prints the growth at the end.
class SummaryReporter final : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            // With repetitions, the mean stands for the size.
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "mean")
                continue;
            const std::string name = run.benchmark_name();
            const auto slash = name.find('/');
            const auto size = std::stoll(name.substr(slash + 1));
            m_times[name.substr(0, slash)][size] = run.GetAdjustedRealTime();
            m_cpu[name.substr(0, slash)][size] = run.GetAdjustedCPUTime();
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const auto growth = [&](const char *kind, long long small, long long large) {
            const double sizes = double(large) / double(small);
            const auto ratio = [&](auto &times) {
                return times[kind][small] > 0 ? times[kind][large] / times[kind][small] / sizes : 0.0;
            };
            std::printf("%-18s %lld -> %lld: growth %.2f in real time, %.2f in CPU time (at most 1.15)\n",
                        kind + 3, small, large, ratio(m_times), ratio(m_cpu));
        };
        growth("BM_MigrateInstances", 1000, 3000);
        growth("BM_MigrateInstances", 1000, 10000);
        growth("BM_MigrateFromControl", 1000, 10000);
        growth("BM_WriteValues", 500, 5000);
        const auto nested = [&](auto &times) {
            auto &sizes = times["BM_NestedKeys"];
            return sizes[500] > 0 ? sizes[5000] / sizes[500] / 10.0 : 0.0;
        };
        std::printf("%-18s 500 -> 5000: growth %.2f in real time, %.2f in CPU time (the file grows with the "
                    "square)\n",
                    "NestedKeys", nested(m_times), nested(m_cpu));
        std::printf("10,000 instances migrate in %.2f s (under 10 s)\n",
                    m_times["BM_MigrateInstances"][10000] / 1000.0);
    }

private:
    std::map<std::string, std::map<long long, double>> m_times;
    std::map<std::string, std::map<long long, double>> m_cpu;
};

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The tool's own folders and the user's hive live in the bench's folder.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(Folder().filePath(QStringLiteral("config"))));
    qputenv("HOME", QFile::encodeName(Folder().path()));
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
