// Filling the list view with 100,000 keyed rows of 16 columns with small icons, next to a bare
// QTreeWidget filled with the same data in the same run, and sorting 100,000 rows by a column.
// Prints rows per second of both fills and their ratio. Runs on the offscreen platform.

#include "platform/controls/ImageList.h"
#include "platform/controls/ListView.h"

#include <benchmark/benchmark.h>

#include <QApplication>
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

void BM_ListViewFill(benchmark::State &state)
{
    Rows();
    for (auto _ : state) {
        auto list = std::make_unique<ListView>();
        list->SetSmallIcons(&Images());
        FillListView(*list);
        benchmark::DoNotOptimize(list->ListItems().Count());
        state.PauseTiming();
        list.reset();
        state.ResumeTiming();
    }
    state.counters["rows/s"] =
        benchmark::Counter(RowCount, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_BareTreeWidgetFill(benchmark::State &state)
{
    Rows();
    Icons();
    for (auto _ : state) {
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
            for (int column = 0; column < ColumnCount; ++column)
                item->setText(column, row.texts[column]);
        }
        tree->setUpdatesEnabled(true);
        benchmark::DoNotOptimize(tree->topLevelItemCount());
        state.PauseTiming();
        tree.reset();
        state.ResumeTiming();
    }
    state.counters["rows/s"] =
        benchmark::Counter(RowCount, benchmark::Counter::kIsIterationInvariantRate);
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

BENCHMARK(BM_ListViewFill)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_BareTreeWidgetFill)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ListViewSort)->Arg(0)->Arg(5)->Unit(benchmark::kMillisecond);

class SummaryReporter final : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            const auto rate = run.counters.find("rows/s");
            if (rate != run.counters.end())
                m_rates[run.benchmark_name()] = rate->second.value;
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const double list = m_rates["BM_ListViewFill/min_time:2.000"];
        const double bare = m_rates["BM_BareTreeWidgetFill/min_time:2.000"];
        std::printf("\nfill rows/s: ListView %.0f, bare QTreeWidget %.0f, ratio %.2f\n", list, bare,
                    bare > 0 ? list / bare : 0.0);
    }

private:
    std::map<std::string, double> m_rates;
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
