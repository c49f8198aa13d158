// Load, change test and save of settings documents of 1 MB and 10 MB, shaped like the files
// the main program writes (settings, many servers with instances, a folder tree), and the load
// of a 1 MB damaged file whose elements nest tens of thousands of levels deep. Prints the time
// ratio 10 MB / 1 MB (about 10 = linear in the file size).

#include "platform/win/MsgBox.h"
#include "settings/Document.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <map>
#include <string>

namespace {

constexpr qsizetype MB = 1024 * 1024;

// The damaged file must load; a refusal would not show up as a slow load.
class CountingDialogs final : public platform::win::DialogService
{
public:
    // Answering at once keeps an unattended run from waiting for a user, and the count lets Load
    // see that a box came up.
    int MsgBox(const QString &, int, const QString &) override
    {
        ++boxes;
        return platform::win::vbOK;
    }
    // Never reset, so a reader has to compare the values before and after its own work.
    int boxes = 0;
};

CountingDialogs &Dialogs()
{
    // One shared object: main registers its address as the dialog service, and Load reads the
    // count from the same instance.
    static CountingDialogs dialogs;
    return dialogs;
}

QByteArray Number(int value, int width)
{
    // Pads with zeros on the left, so Number(7, 6) gives "000007". A number wider than the width
    // is kept whole, not cut.
    return QByteArray::number(value).rightJustified(width, '0');
}

QByteArray SettingsPart()
{
    QByteArray text = "<Settings>"
                      "<Window Left=\"102\" Top=\"77\" Width=\"819\" Height=\"614\" State=\"2\"/>"
                      "<SplitterSize Value=\"4\"/><ViewToolbar Value=\"1\"/>"
                      "<ServerListView><View>1</View><ColumnWidth>120,80,80</ColumnWidth>"
                      "</ServerListView><PreferredUnit Value=\"1\"/>"
                      "<Authorizations SaveUserPwd=\"1\">"
                      "<Authorization Username=\"control\" Password=\"zpc1:c3RvcmVk\" "
                      "Enabled=\"1\"/></Authorizations><CommandHistory MaxItems=\"256\">";
    // Fills the history exactly to the MaxItems of 256 given above.
    for (int command = 0; command < 256; ++command)
        text += "<Command>info state " + QByteArray::number(command) + "</Command>";
    return text + "</CommandHistory><TemplatePath Value=\"/home/u/templates\"/></Settings>";
}

QByteArray ServerPart(int server)
{
    // FolderPart builds the same host name, and its items join host, port and instance, as in
    // "dbhost000012:7210:DB1". Name, port and the count of three instances have to stay equal in
    // both functions for the tree to refer to servers that exist.
    const QByteArray host = "dbhost" + Number(server, 6);
    QByteArray text = "<Server Name=\"" + host + "\" Port=\"7210\" AutoConnect=\"1\" "
                      "OSName=\"Linux\" Comment=\"rack " + QByteArray::number(server % 40)
                      + "\"><Databases>";
    for (int instance = 0; instance < 3; ++instance) {
        text += "<Database Server=\"" + host + "\" Port=\"7210\" Databasename=\"DB"
                + QByteArray::number(instance) + "\" Username=\"control\" Password=\"zpc1:c3Rv\">"
                "<Version Value=\"7.6.00.12\"/><Build Value=\"012-123-456\"/>"
                "<Path Value=\"/opt/db/7.6\"/><OperatingSystem Value=\"UNIX\"/>"
                "<Kernel Value=\"1\"/><InstanceType Value=\"0\"/>"
                "<AutoRefresh Value=\"1\" Interval=\"10000\"/></Database>";
    }
    return text + "</Databases></Server>";
}

// Folders of ten servers each, in groups of twenty folders under the root.
QByteArray FolderPart(int firstServer, int servers)
{
    // The folder is named after its first server: "Rack 000010" holds servers 10 to 19.
    QByteArray text = "<Node Name=\"Rack " + Number(firstServer, 6) + "\" Type=\"0\">";
    for (int server = firstServer; server < firstServer + servers; ++server) {
        for (int instance = 0; instance < 3; ++instance)
            text += "<Item Name=\"dbhost" + Number(server, 6) + ":7210:DB"
                    + QByteArray::number(instance) + "\" Type=\"0\"/>";
    }
    return text + "</Node>";
}

QByteArray RealisticDocument(qsizetype bytes)
{
    const QByteArray settings = SettingsPart();
    // One server with its folder entries takes about 1.3 KB.
    const qsizetype perServer = ServerPart(0).size() + FolderPart(0, 1).size() - 40;
    // The settings part has a fixed size, so it is taken off first and the servers fill the rest,
    // roughly 800 of them for 1 MB. The division rounds down, and the result comes close to the
    // requested size without matching it exactly.
    const int servers = int((bytes - settings.size()) / perServer);
    QByteArray text = "<?xml version='1.0'?><ZEM ConfigID=\"4\"><Configuration>" + settings
                      + "<Servers Expanded=\"1\">";
    for (int server = 0; server < servers; ++server)
        text += ServerPart(server);
    text += "</Servers><Tree><Node Name=\"My Folders\" Type=\"0\" Expanded=\"1\">";
    // A group spans 200 servers, that is twenty folders of ten. With 450 servers there are three
    // groups, and the last one covers 400 to 449 in five folders.
    for (int group = 0; group * 200 < servers; ++group) {
        text += "<Node Name=\"Site " + Number(group, 4) + "\" Type=\"0\" Expanded=\"1\">";
        // Both qMin calls trim the end of the range. With 455 servers the last folder starts at
        // 450 and gets 5 servers instead of 10, so no item names a server that was not written.
        for (int folder = group * 200; folder < qMin(servers, (group + 1) * 200); folder += 10)
            text += FolderPart(folder, qMin(10, servers - folder));
        text += "</Node>";
    }
    return text + "</Node></Tree><HotStandbys Expanded=\"1\"/></Configuration></ZEM>";
}

// Unknown elements nested as deep as the size allows, after a sound settings part.
QByteArray DeeplyNestedDocument(qsizetype bytes)
{
    const QByteArray open = "<Damaged>";
    const QByteArray close = "</Damaged>";
    // One level costs 19 bytes, 9 to open and 10 to close, and the 200 leaves room for the fixed
    // text around the nest. For 1 MB this is (1048576 - 200) / 19 = 55,177 levels.
    const qsizetype depth = (bytes - 200) / (open.size() + close.size());
    QByteArray text = "<?xml version='1.0'?><ZEM ConfigID=\"4\"><Configuration>"
                      "<Settings><PreferredUnit Value=\"1\"/></Settings>";
    text.reserve(bytes + 200);
    // All elements are opened before the first is closed, which makes a single chain instead of
    // siblings. The tags still balance, so the text stays well-formed XML and depth is what
    // strains the reader.
    for (qsizetype level = 0; level < depth; ++level)
        text += open;
    for (qsizetype level = 0; level < depth; ++level)
        text += close;
    return text + "</Configuration></ZEM>";
}

QTemporaryDir &Folder()
{
    // The directory and its contents are removed when this static is destroyed at program exit, so
    // the paths from FileOf are good for the length of the run.
    static QTemporaryDir folder;
    return folder;
}

// The document file of that kind and size, written once per run.
QString FileOf(const std::string &kind, qsizetype megabytes)
{
    // The library may call a benchmark function several times while it settles the iteration
    // count, and three benchmarks share the realistic files. The cache keeps each file from being
    // generated again.
    static std::map<std::pair<std::string, qsizetype>, QString> files;
    auto found = files.find({kind, megabytes});
    if (found != files.end())
        return found->second;
    const QString path = Folder().path() + QStringLiteral("/%1-%2.zem")
                                               .arg(QString::fromStdString(kind))
                                               .arg(megabytes);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        // Any kind other than "deep" gets the realistic document.
        file.write(kind == "deep" ? DeeplyNestedDocument(megabytes * MB)
                                  : RealisticDocument(megabytes * MB));
    }
    return files.emplace(std::make_pair(kind, megabytes), path).first->second;
}

void Load(benchmark::State &state, const std::string &kind)
{
    const QString path = FileOf(kind, state.range(0));
    // Taken before the loop because earlier benchmarks may already have raised boxes; the check
    // after it then concerns this run alone.
    const int boxesBefore = Dialogs().boxes;
    for (auto _ : state) {
        // A new document per iteration keeps one load from building on the last; constructing,
        // clearing and destroying it are therefore timed too.
        zemsettings::Document document;
        document.Clear();
        benchmark::DoNotOptimize(document.Load(path));
    }
    // A box shown during the loop is what marks the run as failed. The return value of Load serves
    // just to keep the call from being optimized away.
    if (Dialogs().boxes != boxesBefore)
        state.SkipWithError("the document did not load");
}

void BM_Load(benchmark::State &state)
{
    Load(state, "realistic");
}

void BM_LoadDeeplyNested(benchmark::State &state)
{
    Load(state, "deep");
}

void BM_IsDirty(benchmark::State &state)
{
    zemsettings::Document document;
    document.Clear();
    if (!document.Load(FileOf("realistic", state.range(0))))
        state.SkipWithError("the document did not load");
    // Makes the document differ from the file it was loaded from. The change is made once, outside
    // the timing, so the loop measures the test and not the setter.
    document.Configuration()->Settings()->SetHTMLPath(QStringLiteral("/changed"));
    for (auto _ : state)
        benchmark::DoNotOptimize(document.IsDirty());
}

void BM_Save(benchmark::State &state)
{
    zemsettings::Document document;
    document.Clear();
    // After SkipWithError the loop below runs no iterations, so a failed load is reported as an
    // error and not as a fast save.
    if (!document.Load(FileOf("realistic", state.range(0))))
        state.SkipWithError("the document did not load");
    // Saving goes to a separate file, because the loaded one is cached by FileOf and read again by
    // other benchmarks.
    const QString target = Folder().path() + QStringLiteral("/saved.zem");
    for (auto _ : state)
        benchmark::DoNotOptimize(document.Save(target));
}

BENCHMARK(BM_Load)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IsDirty)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
// The nested file is measured at 1 MB alone, and Finalize compares it with the realistic load of
// the same size.
BENCHMARK(BM_LoadDeeplyNested)->Arg(1)->Unit(benchmark::kMillisecond);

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
            // "BM_Load/10" is stored under "BM_Load" and 10. The time comes in the unit the
            // benchmark was registered with, so the "ms" in the summary headings relies on
            // kMillisecond at all registrations.
            m_times[name.substr(0, slash)][std::stoll(name.substr(slash + 1))]
                = run.GetAdjustedRealTime();
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\n%-24s %12s %12s %10s\n", "", "1 MB (ms)", "10 MB (ms)", "10/1");
        for (const char *kind : {"BM_Load", "BM_IsDirty", "BM_Save"}) {
            const double one = m_times[kind][1];
            const double ten = m_times[kind][10];
            // kind + 3 skips the "BM_" prefix. A benchmark left out by a filter reads as 0 from
            // the map, and its ratio prints as 0.0; times of 8 ms and 82 ms print 10.25.
            std::printf("%-24s %12.1f %12.1f %10.2f\n", kind + 3, one, ten,
                        one > 0 ? ten / one : 0.0);
        }
        // Both files are about 1 MB, so the quotient of the two loads shows what the nesting costs
        // apart from the size.
        const double deep = m_times["BM_LoadDeeplyNested"][1];
        const double flat = m_times["BM_Load"][1];
        std::printf("%-24s %12.1f %12s %10s\n", "Load deeply nested", deep, "", "");
        std::printf("deeply nested / realistic load at 1 MB: %.2f; 10 MB / 1 MB load: %.2f "
                    "(about 10 = linear)\n",
                    flat > 0 ? deep / flat : 0.0,
                    flat > 0 ? m_times["BM_Load"][10] / flat : 0.0);
    }

private:
    std::map<std::string, std::map<long long, double>> m_times;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    // Has to precede the benchmarks, or boxes raised by a load would not reach the counter that
    // Load checks.
    platform::win::SetDialogService(&Dialogs());
    benchmark::Initialize(&argc, argv);
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
