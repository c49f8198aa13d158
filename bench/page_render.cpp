// Rendering a history-like page through the document model and its view, beside a bare
// QTextBrowser::setHtml of the same rich text, in the same run and in turn. At 50, 100 and
// 250 rows both sides lay out every row: the view's render of the filled document with the
// passes that add its rows between events, against setHtml; prints both times and their
// ratio. At 240, 350, 1,000, 10,000 and 50,000 rows: the time until the first screenful is
// drawn and the longest gap of the event loop until the view holds what it shows (for a long
// table: its window), beside setHtml, whose first screenful and gap are its whole time. The
// longest gap when the window of a 50,000-row page moves as it is scrolled. And a click on an
// element of a 10,000-row page. Offscreen.

#include "platform/html/Html.h"
#include "platform/html/HtmlView.h"

#include <benchmark/benchmark.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <map>

namespace {

using platform::html::HtmlDocument;
using platform::html::HtmlElement;
using platform::html::HtmlView;

const char Template[] = R"(<?xml version="1.0" encoding="utf-8"?>
<html xmlns="http://www.w3.org/1999/xhtml"><head><title>History</title>
<style>
table.zemTbl { border-collapse: collapse; }
table.zemTbl th { background-color: ButtonFace; text-align: left; padding: 2px 6px; }
table.zemTbl td { padding: 2px 6px; border: 1px solid ThreeDLightShadow; }
</style></head>
<body>
  <div id="divFrmWait">Reading the history ...</div>
  <div id="divFrmCnt" style="display: none">
    <table id="tblHistory" class="zemTbl">
      <thead><tr><th>Label</th><th>Action</th><th>Start</th><th>Stop</th><th>Medium</th><th>Pages</th><th>Volumes</th><th>Result</th></tr></thead>
      <tbody><tr style="display: none"><td tabindex="0"></td><td></td><td></td><td></td><td></td><td align="right"></td><td align="right"></td><td align="right"></td></tr></tbody>
    </table>
  </div>
</body></html>)";

const QString &TemplatePath()
{
    static QTemporaryDir folder;
    static const QString path = [] {
        const QString file = folder.filePath(QStringLiteral("History.htm"));
        QFile out(file);
        if (out.open(QIODevice::WriteOnly))
            out.write(Template);
        return file;
    }();
    return path;
}

const char *const Colours[] = {"#90AEEE", "#AEC4F2", "#CCDAF6", "#FFFB8C", "#FB9191"};

// What a list page does when it fills: clone the model row, write the cells, show the row.
void Fill(HtmlDocument &document, int rows)
{
    HtmlElement section = document.Item(QStringLiteral("tblHistory")).TBodies().at(0);
    const HtmlElement model = section.Rows().at(0);
    const platform::html::HtmlLocale &locale = document.Locale();
    for (int i = 0; i < rows; ++i) {
        HtmlElement row = section.AppendChild(model.CloneNode(true));
        const std::vector<HtmlElement> cells = row.Cells();
        cells[0].SetInnerText(QStringLiteral("DAT_%1").arg(i, 9, 10, QLatin1Char('0')));
        cells[0].SetId(QStringLiteral("ITEM%1").arg(i));
        cells[1].SetInnerText(i % 3 ? QStringLiteral("SAVE WARM") : QStringLiteral("RESTORE"));
        cells[2].SetInnerText(QStringLiteral("2026-12-%1 10:%2:00").arg(1 + i % 28).arg(i % 60, 2, 10, QLatin1Char('0')));
        cells[3].SetInnerText(QStringLiteral("2026-12-%1 10:%2:30").arg(1 + i % 28).arg(i % 60, 2, 10, QLatin1Char('0')));
        cells[4].SetInnerText(QStringLiteral("DATA_MEDIUM"));
        cells[5].SetInnerText(locale.Number(double(i) * 137.0, 0));
        cells[6].SetInnerText(QString::number(1 + i % 4));
        cells[7].SetInnerText(QStringLiteral("0"));
        row.SetStyleBackgroundColor(QString::fromLatin1(Colours[i % 5]));
        row.SetStyleDisplay(QString());
    }
    document.Item(QStringLiteral("divFrmWait")).SetStyleDisplay(QStringLiteral("none"));
    document.Item(QStringLiteral("divFrmCnt")).SetStyleDisplay(QString());
}

// Lays the whole document out, as showing it to its end does.
void LayOut(QTextDocument *document)
{
    benchmark::DoNotOptimize(document->documentLayout()->blockBoundingRect(document->lastBlock()));
}

// Until the view has added every row it left for later and walked the rows of long tables.
void Settle(HtmlView &view)
{
    while (view.Pending())
        QApplication::processEvents(QEventLoop::AllEvents);
}

// Navigates the view to the template, fills it at DocumentComplete and returns after the
// filled page was rendered and laid out.
void LoadFilled(HtmlView &view, int rows)
{
    QEventLoop loop;
    const auto connection = QObject::connect(&view, &HtmlView::DocumentComplete, [&] {
        Fill(*view.Document(), rows);
        loop.quit();
    });
    view.Navigate(TemplatePath());
    loop.exec();
    QObject::disconnect(connection);
    view.RenderIfChanged();
    Settle(view);
    LayOut(view.document());
}

// Shown at 800 by 600 pixels, filled and settled.
void ShowFilled(HtmlView &view, int rows)
{
    view.resize(800, 600);
    view.show();
    LoadFilled(view, rows);
}

std::map<std::string, double> g_ms;

// Both sides in turn, on the same rich text: the view's time is the iteration's, setHtml's a
// counter. Each lays the whole page out.
void BM_LayOutEveryRow(benchmark::State &state)
{
    const int rows = int(state.range(0));
    HtmlView view;
    ShowFilled(view, rows);
    const QString html = platform::html::RenderHtml(*view.Document(), view.palette()).html;
    QTextBrowser browser;
    browser.resize(800, 600);
    browser.show();
    QElapsedTimer clock;
    qint64 ours = 0, bare = 0;
    for (auto _ : state) {
        // Each side starts with no events waiting, so that neither pays for the other's repaint.
        QApplication::processEvents();
        clock.start();
        view.Render();
        Settle(view);
        LayOut(view.document());
        const qint64 oursNs = clock.nsecsElapsed();
        QApplication::processEvents();
        clock.start();
        browser.setHtml(html);
        LayOut(browser.document());
        const qint64 bareNs = clock.nsecsElapsed();
        ours += oursNs;
        bare += bareNs;
        state.SetIterationTime(double(oursNs) / 1e9);
    }
    const double iterations = double(state.iterations());
    g_ms["ours/" + std::to_string(rows)] = double(ours) / 1e6 / iterations;
    g_ms["bare/" + std::to_string(rows)] = double(bare) / 1e6 / iterations;
    state.counters["setHtml_ms"] = double(bare) / 1e6 / iterations;
}

// The longest time the event loop stays away, by a timer of 1 ms, while work runs.
class GapProbe
{
public:
    GapProbe()
    {
        m_tick.setInterval(1);
        QObject::connect(&m_tick, &QTimer::timeout, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            m_longest = std::max(m_longest, now - m_last);
            m_last = now;
        });
    }
    void Start()
    {
        m_clock.start();
        m_last = 0;
        m_longest = 0;
        m_tick.start();
    }
    double Stop()
    {
        m_longest = std::max(m_longest, m_clock.nsecsElapsed() - m_last);
        m_tick.stop();
        return double(m_longest) / 1e6;
    }
    double ElapsedMs() const { return double(m_clock.nsecsElapsed()) / 1e6; }

private:
    QElapsedTimer m_clock;
    QTimer m_tick;
    qint64 m_last = 0, m_longest = 0;
};

// The page rendered afresh, as after a change of the document: the time until its first
// screenful is drawn and the longest gap of the event loop until the rows left for later are in.
void BM_FirstScreenful(benchmark::State &state)
{
    const int rows = int(state.range(0));
    HtmlView view;
    ShowFilled(view, rows);
    QImage frame(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    GapProbe probe;
    double first = 0, gap = 0;
    for (auto _ : state) {
        // A change outside the table, so that the document is not the one rendered last.
        view.Document()->Item(QStringLiteral("divFrmWait")).SetInnerText(QString::number(state.iterations()));
        probe.Start();
        view.Render();
        view.viewport()->render(&frame);
        first = probe.ElapsedMs();
        Settle(view);
        view.viewport()->render(&frame);
        gap = std::max(gap, probe.Stop());
        state.SetIterationTime(first / 1e3);
    }
    g_ms["first/" + std::to_string(rows)] = first;
    g_ms["gap/" + std::to_string(rows)] = gap;
    state.counters["longest_gap_ms"] = gap;
}

// A 50,000-row page scrolled by a screen and by a tenth of its length, in turn, from the event
// loop as a drag of the scroll bar does: the longest gap of the event loop from the move until
// the pane has drawn the rows now in sight.
void BM_MoveWindow(benchmark::State &state)
{
    const int rows = int(state.range(0));
    HtmlView view;
    ShowFilled(view, rows);
    QScrollBar *bar = view.verticalScrollBar();
    GapProbe probe;
    double gap = 0;
    int step = 0;
    for (auto _ : state) {
        const int target = step % 2 ? bar->value() + view.viewport()->height()
                                    : (bar->maximum() / 10) * (1 + (step / 2) % 9);
        ++step;
        QApplication::processEvents();
        probe.Start();
        QTimer::singleShot(0, &view, [bar, target] { bar->setValue(target); });
        // The move, then the repaint it asks for.
        QApplication::processEvents();
        QApplication::processEvents();
        Settle(view);
        const double ms = probe.Stop();
        gap = std::max(gap, ms);
        state.SetIterationTime(ms / 1e3);
    }
    g_ms["move/" + std::to_string(rows)] = gap;
    state.counters["longest_gap_ms"] = gap;
}

// setHtml of the same rich text and the first screenful drawn: one gap of the event loop.
void BM_BareFirstScreenful(benchmark::State &state)
{
    const int rows = int(state.range(0));
    HtmlView view; // only to build the same rich text once
    LoadFilled(view, rows);
    const QString html = platform::html::RenderHtml(*view.Document(), view.palette()).html;
    QTextBrowser browser;
    browser.resize(800, 600);
    browser.show();
    QImage frame(browser.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    QElapsedTimer clock;
    double ms = 0;
    for (auto _ : state) {
        clock.start();
        browser.setHtml(html);
        browser.viewport()->render(&frame);
        ms = double(clock.nsecsElapsed()) / 1e6;
        state.SetIterationTime(ms / 1e3);
    }
    g_ms["barefirst/" + std::to_string(rows)] = ms;
}

// A click on a cell of a 10,000-row page: routed to the handler (0); routed with a change of
// the cell's text that the view makes in place, with the view drawn again (1); the view only
// drawn again, for reference (2); routed with the change made in place, not drawn (3).
void BM_Click(benchmark::State &state)
{
    const int mode = int(state.range(0));
    HtmlView view;
    ShowFilled(view, 10000);
    int clicks = 0;
    QObject::connect(&view, &HtmlView::DocumentClick, [&] {
        ++clicks;
        if (mode == 1 || mode == 3)
            view.Document()->ActiveElement().SetInnerText(QStringLiteral("clicked %1").arg(clicks));
    });
    HtmlElement cell = view.Document()->Item(QStringLiteral("ITEM5000"));
    // The clicked row in sight, so that drawing the view lays it out again.
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum() / 2);
    QImage frame(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    view.viewport()->render(&frame);
    for (auto _ : state) {
        if (mode != 2) {
            cell.Click();
            view.RenderIfChanged();
        }
        if (mode == 1 || mode == 2)
            view.viewport()->render(&frame);
    }
    benchmark::DoNotOptimize(clicks);
}

BENCHMARK(BM_LayOutEveryRow)->Arg(50)->Arg(100)->Arg(250)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_FirstScreenful)->Arg(240)->Arg(350)->Arg(1000)->Arg(10000)->Arg(50000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MoveWindow)->Arg(50000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_BareFirstScreenful)->Arg(240)->Arg(350)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
// setHtml of the largest page takes seconds: one iteration tells enough there.
BENCHMARK(BM_BareFirstScreenful)->Arg(50000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Click)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1000);
BENCHMARK(BM_Click)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(20);

class SummaryReporter final : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs)
            m_ms[run.run_name.function_name + '/' + run.run_name.args] = run.GetAdjustedRealTime();
        std::fflush(stdout);
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\nevery row laid out (goal: ours at most 1.33 times setHtml)\n");
        std::printf("%8s %12s %12s %8s\n", "rows", "ours ms", "setHtml ms", "ratio");
        for (const char *rows : {"50", "100", "250"}) {
            const double ours = g_ms[std::string("ours/") + rows];
            const double bare = g_ms[std::string("bare/") + rows];
            std::printf("%8s %12.2f %12.2f %8.2f\n", rows, ours, bare, bare > 0 ? ours / bare : 0.0);
        }
        std::printf("\nfirst screenful and longest event-loop gap (goal: gap under 50 ms)\n");
        std::printf("%8s %12s %12s %16s\n", "rows", "first ms", "gap ms", "setHtml ms");
        for (const char *rows : {"240", "350", "1000", "10000", "50000"})
            std::printf("%8s %12.1f %12.1f %16.1f\n", rows, g_ms[std::string("first/") + rows],
                        g_ms[std::string("gap/") + rows], g_ms[std::string("barefirst/") + rows]);
        std::printf("\nwindow of a 50,000-row page moved by scrolling: longest gap %.1f ms (goal: under 50 ms)\n",
                    g_ms["move/50000"]);
        std::printf("\nclick on a 10,000-row page: routed %.3f ms, routed with a cell changed in place "
                    "%.1f ms, and drawn %.1f ms (drawing alone %.1f ms)\n",
                    m_ms["BM_Click/0"], m_ms["BM_Click/3"], m_ms["BM_Click/1"], m_ms["BM_Click/2"]);
    }

private:
    std::map<std::string, double> m_ms;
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
