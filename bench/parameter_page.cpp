// Opening the parameter page of an instance with about 350 parameters, served by the simulator:
// the time from the call that opens the page, as a click on it does, until the pane shows every
// row of the general parameters, and the longest gap of the event loop in that time. The
// simulator runs in this process on 127.0.0.1; the page is shown in a Browser on the offscreen
// platform. PARAMETER_PAGE_COUNT=1000 picks another number of parameters.

#include "bench/BenchSimulator.h"
#include "bench/TickGap.h"
#include "objects/session/Database.h"
#include "pages/Browser.h"
#include "pages/PageParameters.h"
#include "platform/html/HtmlView.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

int Count()
{
    const int count = qEnvironmentVariableIntValue("PARAMETER_PAGE_COUNT");
    return count > 0 ? count : 350;
}

std::string ProfileText()
{
    // The instance's own parameters and those made up here, of the general group.
    std::string text = "<zemsim><server name=\"localhost\" release=\"7.6.00.12\">"
                       "<instance name=\"PARAMS\" state=\"ONLINE\"";
    char attribute[96];
    for (int n = 1; n <= Count(); ++n) {
        std::snprintf(attribute, sizeof attribute, " param.BENCH_PARAMETER_%04d=\"%d\"", n, n * 37 % 10007);
        text += attribute;
    }
    return text + "><operator name=\"dbm\" password=\"dbm\"/></instance></server></zemsim>";
}

bench::SimulatorThread &Simulator()
{
    static bench::SimulatorThread simulator(ProfileText());
    return simulator;
}

double g_openMs = 0, g_gapMs = 0;
size_t g_rows = 0;

void BM_ParameterPageOpen(benchmark::State &state)
{
    auto database = std::make_shared<zemobjects::Database>();
    database->SetName(Simulator().Address() + u":PARAMS");
    database->SetUserName(QStringLiteral("dbm,dbm"));
    if (!database->OpenSession(true)) {
        state.SkipWithError("cannot open the session");
        return;
    }
    zempages::Browser browser;
    browser.SetHTMLPath(QCoreApplication::applicationDirPath() + QStringLiteral("/HTML3"));
    browser.resize(900, 600);
    browser.show();
    platform::html::HtmlView *pane = browser.WBR(zempages::zemWebBrowserWork);
    zempages::PageParameters *page = browser.PageParameters();
    bool complete = false;
    QObject::connect(pane, &platform::html::HtmlView::DocumentComplete, [&complete] { complete = true; });
    qint64 longest = 0, openMs = 0;
    for (auto _ : state) {
        complete = false;
        bench::TickGap opening(1);
        opening.Start();
        QElapsedTimer clock;
        clock.start();
        page->Show(database);
        // Until the pane shows the filled page, every row laid out.
        const auto settled = [&complete, pane] {
            return complete && !pane->Document()->ChangePending() && !pane->Pending();
        };
        while (!settled())
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        openMs = clock.elapsed();
        opening.Stop();
        longest = std::max(longest, opening.LongestMs());
        state.SetIterationTime(double(openMs) / 1e3);
        const auto sections = pane->Document()->Item(QStringLiteral("tabGeneral")).TBodies();
        g_rows = sections.empty() ? 0 : sections.front().Rows().size();
    }
    g_openMs = double(openMs);
    g_gapMs = double(longest);
    state.counters["longest_gap_ms"] = g_gapMs;
    state.counters["rows"] = double(g_rows);
    browser.CleanUp();
    database->CleanUp();
}

class GapReporter final : public benchmark::ConsoleReporter
{
public:
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("parameter page of %d parameters (%zu rows of the general group's table): opened in %.0f ms,"
                    " longest event-loop gap %.0f ms (goal: under 50 ms)\n",
                    Count(), g_rows, g_openMs, g_gapMs);
    }
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("BM_ParameterPageOpen", BM_ParameterPageOpen)
        ->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
    GapReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
