// Filling the list view with 100,000 keyed rows of 16 columns with small icons, next to a bare
// QTreeWidget filled with the same data and keeping the same case-insensitive key index, the
// two filled in turn in one loop so that both meet the same machine; and sorting 100,000 rows
// by a header click, beside the bare QTreeWidget's own sort. Prints rows per second of both
// fills and their ratio, and the longest event-loop gap of both sorts. Offscreen platform.

#include "platform/controls/ImageList.h"
#include "platform/controls/ListView.h"

#include "TickGap.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QTest>
#include <QHash>
#include <QImage>
#include <QTreeWidget>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace {

using platform::controls::ImageList;
using platform::controls::ListView;

constexpr int RowCount = 100000;
constexpr int ColumnCount = 16;
constexpr int IconCount = 8;

struct Row {
    QString key;
    QStringList texts;
    int icon = 0;
};

const std::vector<Row> &Rows()
{
    static const std::vector<Row> rows = [] {
        std::vector<Row> made;
        made.reserve(RowCount);
        for (int i = 0; i < RowCount; ++i) {
            Row row;
            row.key = QStringLiteral("K%1").arg(i);
            // A scrambled name so that a sort has work to do.
            const int scrambled = int((quint64(i) * 7919u) % RowCount);
            row.texts << QStringLiteral("DATA%1").arg(scrambled, 6, 10, QLatin1Char('0'));
            for (int column = 1; column < ColumnCount; ++column)
                row.texts << QStringLiteral("%1 MB").arg((scrambled * (column + 3)) % 100003);
            row.icon = 1 + i % IconCount;
            made.push_back(std::move(row));
        }
        return made;
    }();
    return rows;
}

ImageList &Images()
{
    static ImageList images;
    if (images.Images().Count() == 0) {
        for (int i = 0; i < IconCount; ++i) {
            QImage image(16, 16, QImage::Format_ARGB32);
            image.fill(QColor::fromHsv(i * 40, 200, 200));
            images.Images().Add(image);
        }
    }
    return images;
}

std::vector<QIcon> &Icons()
{
    static std::vector<QIcon> icons = [] {
        std::vector<QIcon> made;
        for (int i = 1; i <= IconCount; ++i)
            made.emplace_back(Images().Images().Item(i).ExtractIcon());
        return made;
    }();
    return icons;
}

void FillListView(ListView &list)
{
    ListView::RedrawLock lock(&list);
    for (int column = 0; column < ColumnCount; ++column)
        list.ColumnHeaders().Add(QStringLiteral("Column %1").arg(column + 1));
    for (const Row &row : Rows()) {
        auto &item = list.ListItems().Add(row.key, row.texts[0], row.icon);
        for (int column = 1; column < ColumnCount; ++column)
            item.SetSubItems(column, row.texts[column]);
    }
}

// The list view keeps its items by key, case-insensitively: the bare side keeps the same index.
// Each item is made the usual way, with its texts, icon and key before it goes into the tree,
// and then added.
std::unique_ptr<QTreeWidget> FillBareTree(QHash<QString, QTreeWidgetItem *> &byKey)
{
    auto tree = std::make_unique<QTreeWidget>();
    tree->setRootIsDecorated(false);
    tree->setUniformRowHeights(true);
    tree->setUpdatesEnabled(false);
    tree->setColumnCount(ColumnCount);
    QStringList headers;
    for (int column = 0; column < ColumnCount; ++column)
        headers << QStringLiteral("Column %1").arg(column + 1);
    tree->setHeaderLabels(headers);
    for (const Row &row : Rows()) {
        auto *item = new QTreeWidgetItem(row.texts);
        item->setIcon(0, Icons()[size_t(row.icon - 1)]);
        item->setData(0, Qt::UserRole, row.key);
        byKey.insert(row.key.toCaseFolded(), item);
        tree->addTopLevelItem(item);
    }
    tree->setUpdatesEnabled(true);
    return tree;
}

// One iteration fills both, in turn, the one that goes first alternating; each side's time is
// its own counter.
void BM_FillInTurn(benchmark::State &state)
{
    Rows();
    Icons();
    double listMs = 0, bareMs = 0;
    QElapsedTimer clock;
    const auto fillList = [&] {
        clock.start();
        auto list = std::make_unique<ListView>();
        list->SetSmallIcons(&Images());
        FillListView(*list);
        benchmark::DoNotOptimize(list->ListItems().Count());
        listMs += double(clock.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        list.reset();
        state.ResumeTiming();
    };
    const auto fillBare = [&] {
        clock.start();
        QHash<QString, QTreeWidgetItem *> byKey;
        auto tree = FillBareTree(byKey);
        benchmark::DoNotOptimize(tree->topLevelItemCount());
        bareMs += double(clock.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        tree.reset();
        byKey = {};
        state.ResumeTiming();
    };
    bool listFirst = true;
    for (auto _ : state) {
        if (listFirst) {
            fillList();
            fillBare();
        } else {
            fillBare();
            fillList();
        }
        listFirst = !listFirst;
    }
    const double iterations = double(state.iterations());
    state.counters["listview_ms"] = listMs / iterations;
    state.counters["bare_ms"] = bareMs / iterations;
    state.counters["ratio"] = listMs > 0 ? bareMs / listMs : 0.0;
}

// A click on a column header of a shown list of 100,000 rows, sorting by it, while a 1 ms timer
// ticks: the longest gap of the event loop from the click until the rows are in order. The list
// view sorts as the program's lists do on a header click (a second click on the same column
// sorts the other way); the bare side is a QTreeWidget with sorting on, whose header click
// sorts at once. The two take turns, each on a list of its own.
struct SortGaps
{
    qint64 listMs = 0;   // the longest gap of the list view's sorts
    qint64 bareMs = 0;
    double listTotalMs = 0; // from the click until the rows are in order, summed
    double bareTotalMs = 0;
};

SortGaps &Gaps()
{
    static SortGaps gaps;
    return gaps;
}

void ClickHeader(QTreeView &tree, int column)
{
    QHeaderView *header = tree.header();
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                    header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

// The longest gap and the time until done() holds, after the click.
std::pair<qint64, double> TimeClick(QTreeView &tree, int column, const std::function<bool()> &done)
{
    bench::TickGap gap(1);
    QElapsedTimer clock;
    gap.Start();
    clock.start();
    ClickHeader(tree, column);
    while (!done())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    QCoreApplication::processEvents();
    gap.Stop();
    return {gap.LongestMs(), ms};
}

// Both sides give their rows by position from 0.
template <typename Tree>
bool InOrder(const Tree &tree, int column, bool descending)
{
    for (int row = 1; row < tree.topLevelItemCount(); ++row) {
        const QString a = tree.topLevelItem(row - 1)->text(column).toCaseFolded();
        const QString b = tree.topLevelItem(row)->text(column).toCaseFolded();
        if (descending ? b > a : a > b)
            return false;
    }
    return true;
}

void BM_SortByHeaderClick(benchmark::State &state)
{
    const int column = int(state.range(0));
    ListView list;
    list.SetSmallIcons(&Images());
    FillListView(list);
    list.resize(1000, 600);
    QObject::connect(&list, &ListView::ColumnClick, &list, [&list](platform::controls::ColumnHeader *header) {
        const int key = header->SubItemIndex();
        const bool again = list.Sorted() && list.SortKey() == key
                           && list.SortOrder() == platform::controls::lvwAscending;
        list.SetSort(key, again ? platform::controls::lvwDescending : platform::controls::lvwAscending);
    });
    QHash<QString, QTreeWidgetItem *> byKey;
    auto bare = FillBareTree(byKey);
    bare->resize(1000, 600);
    bare->setSortingEnabled(true);
    bare->sortByColumn(ColumnCount - 1, Qt::AscendingOrder);
    list.show();
    bare->show();
    QCoreApplication::processEvents();
    SortGaps &gaps = Gaps();
    double listMs = 0, bareMs = 0;
    bool listFirst = true;
    for (auto _ : state) {
        const auto sortList = [&] {
            const auto [gap, ms] = TimeClick(list, column, [&] { return !list.SortRunning(); });
            gaps.listMs = std::max(gaps.listMs, gap);
            listMs += ms;
            if (!InOrder(list, column, list.SortOrder() == platform::controls::lvwDescending))
                state.SkipWithError("the list view is not in order");
        };
        const auto sortBare = [&] {
            const auto [gap, ms] = TimeClick(*bare, column, [] { return true; });
            gaps.bareMs = std::max(gaps.bareMs, gap);
            bareMs += ms;
        };
        if (listFirst) {
            sortList();
            sortBare();
        } else {
            sortBare();
            sortList();
        }
        listFirst = !listFirst;
    }
    gaps.listTotalMs += listMs;
    gaps.bareTotalMs += bareMs;
    state.counters["listview_ms"] = listMs / double(state.iterations());
    state.counters["bare_ms"] = bareMs / double(state.iterations());
    state.counters["listview_gap_ms"] = double(gaps.listMs);
    state.counters["bare_gap_ms"] = double(gaps.bareMs);
}

BENCHMARK(BM_FillInTurn)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_SortByHeaderClick)->Arg(0)->Arg(5)->Unit(benchmark::kMillisecond)->Iterations(4);

class SummaryReporter final : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.run_name.function_name != "BM_FillInTurn")
                continue;
            m_listMs = run.counters.at("listview_ms").value;
            m_bareMs = run.counters.at("bare_ms").value;
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const auto rate = [](double ms) { return ms > 0 ? RowCount * 1000.0 / ms : 0.0; };
        std::printf("\nfill rows/s: ListView %.0f, bare QTreeWidget with the key index %.0f, "
                    "ratio %.2f (goal >= 0.9)\n",
                    rate(m_listMs), rate(m_bareMs), m_listMs > 0 ? m_bareMs / m_listMs : 0.0);
        const SortGaps &gaps = Gaps();
        std::printf("sort of %d rows by a header click: longest event-loop gap ListView %lld ms, "
                    "bare QTreeWidget %lld ms (goal < 50 ms)\n",
                    RowCount, static_cast<long long>(gaps.listMs), static_cast<long long>(gaps.bareMs));
    }

private:
    double m_listMs = 0;
    double m_bareMs = 0;
};

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
