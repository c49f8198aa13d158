// Filling and rendering a page of 1,000, 10,000 and 50,000 table rows through the document
// model and its view (as a history page's Read All does), next to a bare QTextBrowser::setHtml
// of the same rich text in the same run; and a click on an element of a 10,000-row page.
// Prints both times, their ratio, the 50,000/10,000 ratio and the click times. Offscreen.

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
    LayOut(view.document());
}

void BM_FillAndRender(benchmark::State &state)
{
    HtmlView view;
    view.resize(800, 600);
    view.show();
    for (auto _ : state)
        LoadFilled(view, int(state.range(0)));
}

void BM_BareSetHtml(benchmark::State &state)
{
    HtmlView view; // only to build the same rich text once
    LoadFilled(view, int(state.range(0)));
    const QString html = platform::html::RenderHtml(*view.Document(), view.palette()).html;
    QTextBrowser browser;
    browser.resize(800, 600);
    browser.show();
    for (auto _ : state) {
        browser.setHtml(html);
        LayOut(browser.document());
    }
}

// A click on a cell of a 10,000-row page: routed to the handler (0); routed with a change of
// the cell's text that the view makes in place, with the view drawn again (1); the view only
// drawn again, for reference (2); routed with the change made in place, not drawn (3).
void BM_Click(benchmark::State &state)
{
    const int mode = int(state.range(0));
    HtmlView view;
    view.resize(800, 600);
    view.show();
    LoadFilled(view, 10000);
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

// The large pages take seconds each: one iteration tells enough there.
BENCHMARK(BM_FillAndRender)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BareSetHtml)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FillAndRender)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BareSetHtml)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(1);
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
        std::printf("\n%8s %14s %14s %8s\n", "rows", "ours ms", "setHtml ms", "ratio");
        for (const char *rows : {"1000", "10000", "50000"}) {
            const double ours = m_ms[std::string("BM_FillAndRender/") + rows];
            const double bare = m_ms[std::string("BM_BareSetHtml/") + rows];
            std::printf("%8s %14.1f %14.1f %8.2f\n", rows, ours, bare, bare > 0 ? ours / bare : 0.0);
        }
        const double ours10 = m_ms["BM_FillAndRender/10000"];
        std::printf("50,000/10,000: ours %.2f, setHtml %.2f\n",
                    ours10 > 0 ? m_ms["BM_FillAndRender/50000"] / ours10 : 0.0,
                    m_ms["BM_BareSetHtml/10000"] > 0
                        ? m_ms["BM_BareSetHtml/50000"] / m_ms["BM_BareSetHtml/10000"]
                        : 0.0);
        std::printf("click on a 10,000-row page: routed %.3f ms, routed with a cell changed in place "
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
