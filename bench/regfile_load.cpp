// Load of registry exports in the UTF-16 form Windows writes: 10,000 and 100,000 keys, side by
// side under one key (flat) or ten to a parent (nested), each with a string, a dword, a
// binary and a multi-string value; 10,000 and 100,000 values under one key; and one key with
// a 50 MB binary value. Reports MB/s, the peak memory the load takes beyond what the process
// held before, against the file size, and the time ratios 100,000 / 10,000 (about 10 = linear
// in the file size).

#include "platform/registry/FileHiveStore.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <map>
#include <optional>
#include <string>

#include <malloc.h>

namespace {

namespace pr = platform::registry;

constexpr qsizetype MB = 1024 * 1024;

// Resident memory of the process in bytes: now, or the peak since the last reset.
qsizetype Resident(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return 0;
}

// Gives the heap's free memory back first, so that the peak counts what the load takes.
void ResetPeak()
{
    malloc_trim(0);
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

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

QString Hex(const QByteArray &bytes)
{
    QString text;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (i)
            text += u',';
        text += QStringLiteral("%1").arg(static_cast<uchar>(bytes[i]), 2, 16, QChar(u'0'));
    }
    return text;
}

QString Values(int key)
{
    const QString path = QStringLiteral("C:\\Program Files\\plx\\instance%1").arg(key);
    QByteArray blob;
    for (int i = 0; i < 16; ++i)
        blob.append(static_cast<char>(key * 31 + i));
    QByteArray multi;
    for (const QString &item : {QStringLiteral("db%1").arg(key), QStringLiteral("backup")}) {
        for (QChar c : item)
            multi.append(static_cast<char>(c.unicode())).append('\0');
        multi.append(2, '\0');
    }
    multi.append(2, '\0');
    return QStringLiteral("\"Path\"=\"%1\"\r\n\"Port\"=dword:%2\r\n\"Blob\"=hex:%3\r\n"
                          "\"Names\"=hex(7):%4\r\n\r\n")
        .arg(QString(path).replace(u'\\', QLatin1StringView("\\\\")))
        .arg(7210 + key % 100, 8, 16, QChar(u'0'))
        .arg(Hex(blob), Hex(multi));
}

// Keys side by side under one key, or in a tree of ten subkeys to a key.
QByteArray KeysExport(int keys, bool nested)
{
    QString text = QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n");
    std::vector<QString> paths(static_cast<size_t>(keys));
    const QString top = QStringLiteral("HKEY_CURRENT_USER\\Software\\plx\\Bench");
    for (int key = 0; key < keys; ++key) {
        const QString name = QStringLiteral("Key%1").arg(key, 6, 10, QChar(u'0'));
        paths[size_t(key)] = nested && key > 0 ? paths[size_t((key - 1) / 10)] + u'\\' + name
                                               : top + u'\\' + name;
        text += u'[' + paths[size_t(key)] + QLatin1StringView("]\r\n") + Values(key);
    }
    return Utf16(text);
}

// Values side by side under one key.
QByteArray ValuesExport(int values)
{
    QString text = QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n"
                                  "[HKEY_CURRENT_USER\\Software\\plx\\Bench]\r\n");
    for (int value = 0; value < values; ++value)
        text += QStringLiteral("\"Value%1\"=\"text of value %1\"\r\n").arg(value, 6, 10, QChar(u'0'));
    return Utf16(text);
}

// One value of the given size, continued over lines as Windows writes it.
QByteArray LargeBinaryExport(qsizetype bytes)
{
    QByteArray text = "Windows Registry Editor Version 5.00\r\n\r\n"
                      "[HKEY_CURRENT_USER\\Software\\plx\\Bench]\r\n\"Large\"=hex:";
    text.reserve(bytes * 3 + bytes / 25 * 5 + 200);
    constexpr char Digits[] = "0123456789abcdef";
    qsizetype column = 14;
    for (qsizetype i = 0; i < bytes; ++i) {
        const auto byte = static_cast<uchar>(i * 7);
        text += Digits[byte >> 4];
        text += Digits[byte & 0xF];
        column += 2;
        if (i + 1 < bytes) {
            text += ',';
            if (++column > 76) {
                text += "\\\r\n  ";
                column = 2;
            }
        }
    }
    text += "\r\n\r\n";
    QByteArray wide("\xFF\xFE", 2);
    wide.reserve(text.size() * 2 + 2);
    for (const char c : text)
        wide.append(c).append('\0');
    return wide;
}

QTemporaryDir &Folder()
{
    static QTemporaryDir folder;
    return folder;
}

// The export of that kind and size, written once per run.
QString FileOf(const std::string &kind, int64_t size)
{
    static std::map<std::pair<std::string, int64_t>, QString> files;
    const auto found = files.find({kind, size});
    if (found != files.end())
        return found->second;
    const QString path = Folder().path()
                         + QStringLiteral("/%1-%2.reg").arg(QString::fromStdString(kind)).arg(size);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(kind == "large"    ? LargeBinaryExport(size * MB)
                   : kind == "values" ? ValuesExport(static_cast<int>(size))
                                      : KeysExport(static_cast<int>(size), kind == "nested"));
    }
    return files.emplace(std::make_pair(kind, size), path).first->second;
}

void Load(benchmark::State &state, const std::string &kind)
{
    const QString path = FileOf(kind, state.range(0));
    const qsizetype fileSize = QFile(path).size();
    ResetPeak();
    const qsizetype before = Resident("VmRSS:");
    std::optional<pr::FileHiveStore> store;
    for (auto _ : state) {
        // Each load starts as a program's first one does, its memory fresh from the system;
        // freeing the last one is not timed.
        state.PauseTiming();
        store.reset();
        malloc_trim(0);
        state.ResumeTiming();
        store.emplace(path);
        QString error;
        if (!store->Load(error) || !store->Warnings().empty()) {
            state.SkipWithError("the export did not load cleanly");
            break;
        }
        benchmark::DoNotOptimize(store->Roots());
    }
    const qsizetype peak = Resident("VmHWM:") - before;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * fileSize);
    state.counters["file_MB"] = double(fileSize) / MB;
    state.counters["peak_MB"] = double(peak) / MB;
    state.counters["peak/file"] = fileSize ? double(peak) / double(fileSize) : 0.0;
}

void BM_LoadFlat(benchmark::State &state)
{
    Load(state, "flat");
}

void BM_LoadNested(benchmark::State &state)
{
    Load(state, "nested");
}

void BM_LoadManyValues(benchmark::State &state)
{
    Load(state, "values");
}

void BM_LoadLargeBinary(benchmark::State &state)
{
    Load(state, "large");
}

BENCHMARK(BM_LoadFlat)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadNested)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadManyValues)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadLargeBinary)->Arg(50)->Unit(benchmark::kMillisecond);

// Collects the times of the runs and prints the ratios at the end.
class SummaryReporter final : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            const std::string name = run.benchmark_name();
            const auto slash = name.find('/');
            m_times[name.substr(0, slash)][std::stoll(name.substr(slash + 1))]
                = run.GetAdjustedRealTime();
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const char *kind : {"BM_LoadFlat", "BM_LoadNested", "BM_LoadManyValues"}) {
            const double small = m_times[kind][10000];
            const double large = m_times[kind][100000];
            std::printf("%-16s 100,000 / 10,000: %.2f (about 10 = linear)\n", kind + 3,
                        small > 0 ? large / small : 0.0);
        }
    }

private:
    std::map<std::string, std::map<long long, double>> m_times;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
