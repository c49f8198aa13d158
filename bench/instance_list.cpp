// The instance list of the main window: 1,000 instances with state, the three bar columns,
// hit rate and auto log filled and repainted, with the bar drawing hooked and without it, in
// the same run (printed with their ratio). Then the main window live on 100 instances of a
// simulator, all connected, refreshed with the refresh command while a 1 ms timer measures the
// longest gap of the event loop; printed with the time per instance. Offscreen platform.

#include "client/mainwindow/DBListView.h"
#include "client/mainwindow/MainWindowTesting_p.h"
#include "client/mainwindow/modDBColumns.h"
#include "platform/controls/ListView.h"

#include "BenchSimulator.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <map>

namespace {

// Times list painting and a live refresh, then prints a summary of its own below the benchmark
// report. FillAndPaint serves both list benchmarks, and BM_RefreshLiveWindow drives a window
// against a simulator thread. Each times its iterations itself and leaves averages in the map
// behind Means(). main reads that map after the run, so a benchmark that was filtered out or
// skipped leaves no key and its line is not printed.
constexpr int ListCount = 1000;
constexpr int RefreshCount = 100;

// "bars", "plain" and "refresh" hold mean seconds per iteration; "gap" holds milliseconds and is a
// maximum, not a mean.
std::map<std::string, double> &Means()
{
    static std::map<std::string, double> means;
    return means;
}

// The leading number stays within 0 to 100, padded to three digits: value 20 at step 3 gives 143 %
// 101 = 42, so "042". A new step changes every cell's text between repaints.
QString Bar(int value, int step)
{
    return QStringLiteral("%1070080090").arg((value * 7 + step) % 101, 3, 10, QChar(u'0'));
}

void FillAndPaint(benchmark::State &state, bool bars)
{
    using namespace zemclient;
    platform::controls::ListView list;
    list.resize(1200, 800);
    modDBColumns::SetColumnConfig(&list, {}, {}, {}, {});
    DBListView *hook = nullptr;
    // Both variants fill the same columns with the same texts, so the hook and its bar columns are
    // the only difference between the two means.
    if (bars) {
        hook = DBListView::Hook(&list);
        hook->SetBarColumn(0, modDBColumns::GetSubItemIndex(modDBColumns::colData), 2);
        hook->SetBarColumn(1, modDBColumns::GetSubItemIndex(modDBColumns::colLog), 2);
        hook->SetBarColumn(2, modDBColumns::GetSubItemIndex(modDBColumns::colSessions), 2);
    }
    list.show();
    QImage image(list.size(), QImage::Format_ARGB32_Premultiplied);
    double total = 0;
    int step = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        // Clearing is inside the timed part: from the second iteration on it removes the 1,000
        // rows of the one before.
        list.ListItems().Clear();
        {
            // The inner block ends the lock before render() is called, so the painting happens
            // with the lock released.
            platform::controls::ListView::RedrawLock lock(&list);
            for (int i = 0; i < ListCount; ++i) {
                auto &item = list.ListItems().Add(QStringLiteral("DBhost%1:DB%2").arg(i % 5).arg(i),
                                                  QStringLiteral("host%1:DB%2").arg(i % 5).arg(i));
                modDBColumns::SetSubItem(&item, modDBColumns::colState, QStringLiteral("Online"));
                modDBColumns::SetSubItem(&item, modDBColumns::colData, Bar(i, step));
                // The offsets 31 and 57 give the three bars of a row different values: row 20 at
                // step 3 gets 42, 57 and 37.
                modDBColumns::SetSubItem(&item, modDBColumns::colLog, Bar(i + 31, step));
                modDBColumns::SetSubItem(&item, modDBColumns::colSessions, Bar(i + 57, step));
                modDBColumns::SetSubItem(&item, modDBColumns::colHitRate, QStringLiteral("99.87 %"));
                modDBColumns::SetSubItem(&item, modDBColumns::colAutoLog, QStringLiteral("ON"));
            }
        }
        // render() paints into the image before it returns, so the timer catches the painting
        // without a turn of the event loop.
        list.render(&image);
        const double seconds = timer.nsecsElapsed() / 1e9;
        state.SetIterationTime(seconds);
        total += seconds;
        ++step;
    }
    Means()[bars ? "bars" : "plain"] = total / double(state.iterations());
}

void BM_InstanceListWithBars(benchmark::State &state)
{
    FillAndPaint(state, true);
}

void BM_InstanceListWithoutBars(benchmark::State &state)
{
    FillAndPaint(state, false);
}

BENCHMARK(BM_InstanceListWithBars)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_InstanceListWithoutBars)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// The names run from DB1000 to DB1099 and must match those BM_RefreshLiveWindow puts in its
// entries, or the instances would not be found.
std::string RefreshProfile()
{
    std::string xml = "<zemsim>\n  <server name=\"localhost\" release=\"7.6.00.12\" "
                      "instroot=\"/opt/zem/7.6.00\">\n";
    for (int i = 0; i < RefreshCount; ++i)
        xml += "    <instance name=\"DB" + std::to_string(1000 + i)
            + "\" state=\"ONLINE\"><operator name=\"dbm\" password=\"dbm\"/></instance>\n";
    xml += "  </server>\n</zemsim>\n";
    return xml;
}

void BM_RefreshLiveWindow(benchmark::State &state)
{
    // Static, so a repeated call of the benchmark reuses the running simulator and its address.
    static bench::SimulatorThread simulator(RefreshProfile());
    // Declared before the application, so the folder is removed only after the application is
    // destroyed. The variables are set before the application is constructed.
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toLocal8Bit());
    std::vector<zemclient::testing::LandscapeEntry> entries;
    for (int i = 0; i < RefreshCount; ++i)
        entries.push_back({simulator.Address() + QStringLiteral(":DB%1").arg(1000 + i),
                           QStringLiteral("Bench"), QStringLiteral("7.6.00.12"), 0, true});
    const QString file = home.path() + QStringLiteral("/Bench.zem");
    zemclient::testing::WriteLandscape(file, entries);
    zemclient::Application application;
    zemclient::frmZEM *window = zemclient::testing::StartMainWindow(application, file);
    if (!window) {
        state.SkipWithError("no main window");
        return;
    }
    QTreeWidgetItem *folder = window->Tree()->topLevelItem(0)->child(0);
    window->Tree()->setCurrentItem(folder);
    // setCurrentItem() does not produce a click, so the click handler is called directly.
    window->NodeClick(folder);
    window->DBListConnectAll();
    // One missing connection skips the benchmark, because the summary divides by RefreshCount.
    int connected = 0;
    for (const auto &entry : entries)
        connected += application.Configuration()->GetDatabase(entry.name)->Object() ? 1 : 0;
    if (connected != RefreshCount) {
        state.SkipWithError("not every instance connected");
        application.HideForm();
        return;
    }
    double total = 0;
    qint64 longestGap = 0;
    for (auto _ : state) {
        window->FocusSetType(2);
        QElapsedTimer clock;
        clock.start();
        qint64 last = 0;
        qint64 gap = 0;
        QTimer ticker;
        ticker.setInterval(1);
        // A blocked loop delivers its tick late: ticks at 10, 11 and 48 ms make a gap of 37.
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            const qint64 now = clock.elapsed();
            gap = qMax(gap, now - last);
            last = now;
        });
        ticker.start();
        QElapsedTimer timer;
        timer.start();
        // The refresh runs from the event loop as the user's command would.
        bool done = false;
        // done is set once Command() returns, which ends the timed part.
        QTimer::singleShot(0, window, [&] {
            window->Command(21);
            done = true;
        });
        while (!done)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        const double seconds = timer.nsecsElapsed() / 1e9;
        QCoreApplication::processEvents();
        // Counts the stretch since the last tick too, which no later tick would record.
        gap = qMax(gap, clock.elapsed() - last);
        ticker.stop();
        state.SetIterationTime(seconds);
        total += seconds;
        longestGap = qMax(longestGap, gap);
    }
    Means()["refresh"] = total / double(state.iterations());
    Means()["gap"] = double(longestGap);
    application.HideForm();
}

BENCHMARK(BM_RefreshLiveWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    // Must come before QApplication, whose constructor loads the platform plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    auto &means = Means();
    // Both keys are checked first, since operator[] would insert a zero for a missing one and the
    // ratio would divide by it.
    if (means.count("bars") && means.count("plain"))
        std::printf("%d instances: with bars %.2f ms, without %.2f ms, ratio %.2f\n", ListCount,
                    means["bars"] * 1e3, means["plain"] * 1e3, means["bars"] / means["plain"]);
    // "gap" is stored together with "refresh", so one check covers both. A mean of 0.25 s prints
    // as 250.00 ms and 2.500 ms per instance.
    if (means.count("refresh"))
        std::printf("refresh of %d instances: %.2f ms, %.3f ms per instance, longest event-loop "
                    "gap %.0f ms\n",
                    RefreshCount, means["refresh"] * 1e3, means["refresh"] * 1e3 / RefreshCount,
                    means["gap"]);
    return 0;
}
