// Read All of a backup history of 10,000 and of 100,000 entries from the simulator into the
// history page, in the parts the server hands out newest first: entries per second of both,
// the growth of its time over the growth of the size (about 1 when the fill is linear) and the
// longest gap of the event loop while the page reads, from the command until the pane shows
// every row. Opening the page, which reads the first part, is timed apart, with its longest
// gap from the click that opens it until the pane shows the part. The simulator runs in this
// process on 127.0.0.1; the page is shown in a Browser on the offscreen platform.
// HISTORY_PAGE_SIZES="1000,10000" picks other sizes, HISTORY_PAGE_ROUNDS=5 more rounds (3),
// HISTORY_PAGE_HEIGHT=3000 a taller window (600 pixels), which shows the end of the first part.

#include "bench/BenchSimulator.h"
#include "objects/session/Database.h"
#include "pages/Browser.h"
#include "pages/PageHistory.h"
#include "platform/html/HtmlView.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<int> Sizes()
{
    std::vector<int> sizes;
    const QString text = qEnvironmentVariable("HISTORY_PAGE_SIZES", QStringLiteral("10000,100000"));
    for (const QString &part : text.split(u','))
        if (const int size = part.trimmed().toInt(); size > 0)
            sizes.push_back(size);
    return sizes;
}

std::string Entries(int count)
{
    std::string text;
    char entry[400];
    for (int n = 1; n <= count; ++n) {
        const char *kind = n % 10 == 1 ? "DAT" : n % 2 == 0 ? "LOG" : "PAG";
        std::snprintf(entry, sizeof entry,
                      "<entry key=\"%012X\" label=\"%s_%09d\" action=\"SAVE WARM\""
                      " stamp1=\"2024-01-%02d %02d:%02d:00\" page=\"%d\" topage=\"%d\""
                      " medium=\"DATA%d\" size=\"%d\"/>\n",
                      0x10000 + n, kind, n, 1 + n % 28, n % 24, n % 60, n * 10, n * 10 + 9,
                      n % 7, n * 3);
        text += entry;
    }
    return text;
}

std::string ProfileText()
{
    std::string text = "<zemsim><server name=\"localhost\" release=\"7.6.00.12\">";
    for (const int count : Sizes()) {
        text += "<instance name=\"H" + std::to_string(count) + "\" state=\"ONLINE\">"
                "<operator name=\"dbm\" password=\"dbm\"/><history>"
                + Entries(count) + "</history></instance>";
    }
    return text + "</server></zemsim>";
}

bench::SimulatorThread &Simulator()
{
    static bench::SimulatorThread simulator(ProfileText());
    return simulator;
}

// The shipped templates, beside the program as HTML3.
QString TemplatePath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/HTML3");
}

std::map<int, double> g_longestGapMs;
std::map<int, double> g_openMs;
std::map<int, double> g_openGapMs;

void BM_HistoryPageReadAll(benchmark::State &state)
{
    const int count = int(state.range(0));
    auto database = std::make_shared<zemobjects::Database>();
    database->SetName(Simulator().Address() + u":H" + QString::number(count));
    database->SetUserName(QStringLiteral("dbm,dbm"));
    if (!database->OpenSession(true)) {
        state.SkipWithError("cannot open the session");
        return;
    }
    zempages::Browser browser;
    browser.SetHTMLPath(TemplatePath());
    const int height = qEnvironmentVariableIntValue("HISTORY_PAGE_HEIGHT");
    browser.resize(900, height > 0 ? height : 600);
    browser.show();
    zempages::PageHistory *page = browser.PageHistory();

    // A timer of 1 ms measures how long the event loop stays away.
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;
    bool measuring = false;
    QTimer tick;
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        if (measuring)
            longest = std::max(longest, now - last);
        last = now;
    });
    clock.start();
    tick.start();
    platform::html::HtmlView *pane = browser.WBR(zempages::zemWebBrowserWork);
    // Until the pane shows every row read.
    const auto settle = [pane] {
        QApplication::processEvents();
        while (pane->Pending())
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        pane->RenderIfChanged();
    };
    qint64 openNs = 0, openGap = 0, readAllGap = 0;
    qint64 entriesRead = 0;
    for (auto _ : state) {
        // Opening the page, as a click on it does, reads its first part and shows it: its
        // gaps are counted from the click until the pane shows the part.
        const qint64 opening = clock.nsecsElapsed();
        last = opening;
        longest = 0;
        measuring = true;
        page->Show(database, 0);
        settle();
        longest = std::max(longest, clock.nsecsElapsed() - last);
        const qint64 started = clock.nsecsElapsed();
        openNs = started - opening;
        openGap = std::max(openGap, longest);
        // Read All, its gaps apart.
        last = started;
        longest = 0;
        const int shown = page->LastRow();
        page->Command(zempages::PageHistory::cmdReadAll);
        settle();
        longest = std::max(longest, clock.nsecsElapsed() - last);
        readAllGap = std::max(readAllGap, longest);
        measuring = false;
        state.SetIterationTime(double(clock.nsecsElapsed() - started) / 1e9);
        entriesRead += count - shown;
        if (page->LastRow() != count) {
            state.SkipWithError("the history was not read whole");
            break;
        }
    }
    tick.stop();
    // The worst of the rounds.
    g_longestGapMs[count] = std::max(g_longestGapMs[count], double(readAllGap) / 1e6);
    g_openMs[count] = std::max(g_openMs[count], double(openNs) / 1e6);
    g_openGapMs[count] = std::max(g_openGapMs[count], double(openGap) / 1e6);
    state.counters["open_gap_ms"] = double(openGap) / 1e6;
    state.counters["longest_gap_ms"] = double(readAllGap) / 1e6;
    state.counters["open_ms"] = double(openNs) / 1e6;
    state.SetItemsProcessed(entriesRead);
    browser.CleanUp();
    database->CleanUp();
}

// Prints the usual table, then the median entries per second of each size over the rounds,
// their ratio and the worst gaps.
class RateReporter final : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const auto &run : runs) {
            const auto items = run.counters.find("items_per_second");
            if (run.run_type == Run::RT_Iteration && items != run.counters.end())
                m_rates[std::stoi(run.run_name.args)].push_back(items->second);
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::vector<double> medians;
        for (const int size : Sizes()) {
            std::vector<double> &rates = m_rates[size];
            if (rates.empty())
                continue;
            std::sort(rates.begin(), rates.end());
            const size_t middle = rates.size() / 2;
            const double median = rates.size() % 2 ? rates[middle] : (rates[middle - 1] + rates[middle]) / 2;
            medians.push_back(median);
            std::printf("%d entries: Read All %.0f entries per second (median of %zu rounds), longest"
                        " event-loop gap %.1f ms; opening the page %.0f ms, longest gap %.1f ms\n",
                        size, median, rates.size(), g_longestGapMs[size], g_openMs[size],
                        g_openGapMs[size]);
        }
        if (medians.size() >= 2 && medians.back() > 0)
            std::printf("growth of Read All, time ratio over size ratio (smallest to largest; goal at most"
                        " 1.15): %.2f\n", medians.front() / medians.back());
    }

private:
    std::map<int, std::vector<double>> m_rates;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    // The sizes take turns over a few rounds, so that a change in the machine's pace falls on
    // all of them; several runs of each steady the rates.
    const int rounds = qEnvironmentVariableIsSet("HISTORY_PAGE_ROUNDS")
                           ? std::max(1, qEnvironmentVariableIntValue("HISTORY_PAGE_ROUNDS"))
                           : 3;
    for (int round = 0; round < rounds; ++round) {
        for (const int size : Sizes()) {
            benchmark::RegisterBenchmark("BM_HistoryPageReadAll", BM_HistoryPageReadAll)
                ->Arg(size)->Iterations(size <= 20000 ? 10 : 3)->UseManualTime()->Unit(benchmark::kMillisecond);
        }
    }
    RateReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
