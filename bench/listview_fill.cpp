// Filling the list view with 100,000 keyed rows of 16 columns with small icons, next to a bare
// QTreeWidget filled with the same data and keeping the same case-insensitive key index, the
// two filled in turn in one loop so that both meet the same machine; and sorting 100,000 rows
// by a column. Prints rows per second of both fills and their ratio. Offscreen platform.

#include "platform/controls/ImageList.h"
#include "platform/controls/ListView.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QImage>
#include <QTreeWidget>

#include <cstdio>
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
        auto *item = new QTreeWidgetItem(tree.get());
        item->setIcon(0, Icons()[size_t(row.icon - 1)]);
        item->setData(0, Qt::UserRole, row.key);
        byKey.insert(row.key.toCaseFolded(), item);
        for (int column = 0; column < ColumnCount; ++column)
            item->setText(column, row.texts[column]);
    }
    tree->setUpdatesEnabled(true);
    return tree;
}

// One iteration fills both, in turn; each side's time is its own counter.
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

void BM_ListViewSort(benchmark::State &state)
{
    ListView list;
    list.SetSmallIcons(&Images());
    FillListView(list);
    int order = platform::controls::lvwAscending;
    for (auto _ : state) {
        list.SetSort(int(state.range(0)), order);
        order = order == platform::controls::lvwAscending ? platform::controls::lvwDescending
                                                          : platform::controls::lvwAscending;
        benchmark::DoNotOptimize(list.ListItems().Item(1).Text());
    }
    state.counters["rows/s"] =
        benchmark::Counter(RowCount, benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(BM_FillInTurn)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ListViewSort)->Arg(0)->Arg(5)->Unit(benchmark::kMillisecond);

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
