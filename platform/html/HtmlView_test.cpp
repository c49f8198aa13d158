#include "platform/html/HtmlView.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextTable>

#include <algorithm>
#include <cstring>
#include <functional>
#include <numeric>
#include <vector>

#include <gtest/gtest.h>

namespace platform::html {
namespace {

const char Page[] = R"(<html><head><style>.zemBtnEmph { font-weight: bold; color: HighlightText; }</style></head>
<body>
  <div id="divFrmWait" style="display: none">Please wait</div>
  <p>Start <a href="" id="AddInstance">Add an instance</a> or <a href="">nothing</a>.</p>
  <button id="btnReadMore" class="zemBtnEmph">Read more</button>
  <table id="tbl"><tr style="background-color: #FB9191"><td tabindex="0" id="ITEM7">seven</td></tr></table>
  <div id="divLong"></div>
</body></html>)";

class HtmlViewTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(WritePage(Page)); }
    QString PagePath() const { return m_folder.filePath(QStringLiteral("Page.htm")); }
    void WritePage(const QByteArray &page)
    {
        QFile file(PagePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(page);
    }
    // Loaded, with the rows that the first slice left out added from the event loop and the
    // rows of long tables walked.
    void Load(HtmlView &view)
    {
        QSignalSpy complete(&view, &HtmlView::DocumentComplete);
        view.Navigate(PagePath());
        ASSERT_TRUE(complete.wait(5000));
        for (int rounds = 0; rounds < 1000 && view.Pending(); ++rounds)
            QTest::qWait(1);
        ASSERT_TRUE(view.Document()->AppendedRows().empty());
        ASSERT_FALSE(view.Pending());
    }
    // Shown at the given size, with the page loaded.
    void Show(HtmlView &view, QSize size)
    {
        view.resize(size);
        view.show();
        Load(view);
    }

    QTemporaryDir m_folder;
};

TEST_F(HtmlViewTest, RendersTheVisibleTreeWithLinksForClickableElements)
{
    auto document = HtmlDocument::FromString(QString::fromUtf8(Page));
    QPalette palette;
    palette.setColor(QPalette::HighlightedText, QColor(0x12, 0x34, 0x56));
    const RenderedHtml rendered = RenderHtml(*document, palette);
    EXPECT_FALSE(rendered.html.contains(QStringLiteral("Please wait")));
    EXPECT_TRUE(rendered.html.contains(QStringLiteral("color: #123456")));
    EXPECT_TRUE(rendered.html.contains(QStringLiteral("bgcolor=\"#FB9191\"")));
    // Both links, the button and the cell with a tab index are clickable, in document order.
    ASSERT_EQ(rendered.anchors.size(), 4u);
    EXPECT_STREQ(rendered.anchors[0].attribute("id").value(), "AddInstance");
    EXPECT_STREQ(rendered.anchors[2].attribute("id").value(), "btnReadMore");
    EXPECT_STREQ(rendered.anchors[3].attribute("id").value(), "ITEM7");
    EXPECT_TRUE(rendered.html.contains(QStringLiteral("<a href=\"zem:2\" class=\"zemButton zemBtnEmph\">&#160;Read more&#160;</a>")));
}

TEST_F(HtmlViewTest, NavigationReadsTheFileAfreshAndCompletesInOrder)
{
    HtmlView view;
    QStringList events;
    QObject::connect(&view, &HtmlView::BeforeNavigate2, [&](const QString &) { events << "before"; });
    QObject::connect(&view, &HtmlView::NavigateComplete2, [&](const QString &) { events << "navigated"; });
    QObject::connect(&view, &HtmlView::DocumentComplete, [&](const QString &url) {
        events << "complete";
        EXPECT_EQ(url, view.LocationURL());
    });
    Load(view);
    EXPECT_EQ(events, (QStringList{"before", "navigated", "complete"}));
    EXPECT_TRUE(view.toPlainText().contains(QStringLiteral("Add an instance")));

    ASSERT_NO_FATAL_FAILURE(WritePage("<html><body><p id=\"x\">Edited</p></body></html>"));
    Load(view);
    EXPECT_EQ(view.Document()->Item(QStringLiteral("x")).InnerText(), QStringLiteral("Edited"));
    EXPECT_TRUE(view.toPlainText().contains(QStringLiteral("Edited")));

    QSignalSpy blank(&view, &HtmlView::DocumentComplete);
    view.Navigate(QString::fromLatin1(HtmlView::BlankUrl));
    ASSERT_TRUE(blank.wait(5000));
    EXPECT_TRUE(view.toPlainText().trimmed().isEmpty());
}

// Lengths no page can show are held to a range the rich text lays out at once; other values,
// colours and relative sizes stay as written.
TEST_F(HtmlViewTest, LengthsBeyondAnyPageAreClampedAndTheTemplateShowsAtOnce)
{
    const struct {
        const char *attributes;
        const char *written;
    } cases[] = {
        {R"(cellspacing="2147483647")", R"(cellspacing="10000")"},
        {R"(cellpadding="99999999999")", R"(cellpadding="10000")"},
        {R"(cellspacing="-2147483649")", R"(cellspacing="0")"},
        {R"(border="1e300")", R"(border="10000")"},
        {R"(width="250%")", R"(width="100%")"},
        {R"(width="640")", R"(width="640")"},
        {R"(cellpadding="2px")", R"(cellpadding="2px")"},
        {R"(style="padding: 2147483647px; color: #123456")", R"(padding:10000px;color:#123456)"},
        {R"(cellspacing="wide")", R"(cellspacing="wide")"},
    };
    for (const auto &c : cases) {
        const QByteArray page = QByteArray("<html><body><table ") + c.attributes
                                + "><tr><td colspan=\"2147483647\">cell</td><td>next</td></tr>"
                                  "</table></body></html>";
        auto document = HtmlDocument::FromString(QString::fromUtf8(page));
        ASSERT_TRUE(document) << c.attributes;
        const RenderedHtml rendered = RenderHtml(*document, QPalette());
        EXPECT_TRUE(rendered.html.contains(QString::fromUtf8(c.written))) << rendered.html.toStdString();
        EXPECT_TRUE(rendered.html.contains(QStringLiteral("colspan=\"1000\"")));
    }
    ASSERT_NO_FATAL_FAILURE(WritePage(R"(<html><body><table cellspacing="2147483647" cellpadding="2147483647">
<tr><td>one</td><td>two</td></tr><tr><td>three</td><td>four</td></tr></table></body></html>)"));
    HtmlView view;
    QElapsedTimer timer;
    timer.start();
    ASSERT_NO_FATAL_FAILURE(Show(view, QSize(600, 400)));
    EXPECT_LT(timer.elapsed(), 1000);
    EXPECT_TRUE(view.toPlainText().contains(QStringLiteral("four")));
}

TEST_F(HtmlViewTest, ClicksReportTheElementAndKeysCanBeCancelled)
{
    HtmlView view;
    ASSERT_NO_FATAL_FAILURE(Show(view, QSize(400, 300)));
    QStringList clicked;
    QObject::connect(&view, &HtmlView::DocumentClick,
                     [&] { clicked << view.Document()->ActiveElement().Id(); });
    emit view.anchorClicked(QUrl(QStringLiteral("zem:0")));
    emit view.anchorClicked(QUrl(QStringLiteral("zem:3")));
    emit view.anchorClicked(QUrl(QStringLiteral("zem:99")));
    emit view.anchorClicked(QUrl(QStringLiteral("https://example.invalid/")));
    EXPECT_EQ(clicked, (QStringList{"AddInstance", "ITEM7"}));

    std::vector<qint32> keys;
    QObject::connect(&view, &HtmlView::DocumentKeyDown, [&](qint32 &keyCode, bool &cancel) {
        keys.push_back(keyCode);
        cancel = keyCode == 116;
    });
    QTest::keyClick(&view, Qt::Key_F5);
    QTest::keyClick(&view, Qt::Key_Escape);
    QTest::keyClick(&view, Qt::Key_Shift); // no key code: not reported
    EXPECT_EQ(keys, (std::vector<qint32>{116, 27}));
}

TEST_F(HtmlViewTest, ARenderAfterAChangeKeepsTheScrollPosition)
{
    HtmlView view;
    ASSERT_NO_FATAL_FAILURE(Show(view, QSize(300, 200)));
    QString lines;
    for (int i = 0; i < 200; ++i)
        lines += QStringLiteral("<p>line %1</p>").arg(i);
    view.Document()->Item(QStringLiteral("divLong")).SetInnerHTML(lines);
    view.RenderIfChanged();
    ASSERT_GT(view.verticalScrollBar()->maximum(), 500);
    view.verticalScrollBar()->setValue(400);
    view.Document()->Item(QStringLiteral("AddInstance")).SetInnerText(QStringLiteral("Add one"));
    QTRY_VERIFY_WITH_TIMEOUT(view.toPlainText().contains(QStringLiteral("Add one")), 5000);
    EXPECT_EQ(view.verticalScrollBar()->value(), 400);
}

// The brightness of each pixel down the middle of a vertical scroll bar, as it shows.
std::vector<int> BarColumn(QScrollBar &bar)
{
    const QImage image = bar.grab().toImage();
    std::vector<int> column;
    for (int y = 0; y < image.height(); ++y)
        column.push_back(qGray(image.pixel(image.width() / 2, y)));
    return column;
}

// On a page only a little taller than the pane the thumb fills nearly the whole groove: it
// stands out from the small rest of the groove, at the end of the page that shows.
TEST_F(HtmlViewTest, TheScrollBarsThumbStandsOutAtTheEndOfThePageThatShows)
{
    HtmlView view;
    ASSERT_NO_FATAL_FAILURE(Show(view, QSize(300, 240)));
    QString lines;
    int rows = 0;
    do {
        lines += QStringLiteral("<p>line %1</p>").arg(rows++);
        view.Document()->Item(QStringLiteral("divLong")).SetInnerHTML(lines);
        view.RenderIfChanged();
    } while (view.verticalScrollBar()->maximum() < 60 && rows < 100);
    QScrollBar &bar = *view.verticalScrollBar();
    ASSERT_GE(bar.maximum(), 60);
    ASSERT_LT(bar.maximum(), bar.pageStep() / 2);
    EXPECT_EQ(bar.value(), 0);

    const auto shade = [&bar](double from, double to) {
        const std::vector<int> column = BarColumn(bar);
        const auto first = column.begin() + static_cast<int>(from * column.size());
        const auto last = column.begin() + static_cast<int>(to * column.size());
        return std::accumulate(first, last, 0) / static_cast<int>(last - first);
    };
    // The thumb from the top to below the middle, the rest of the groove near the bottom.
    const int thumb = shade(0.2, 0.6);
    const int rest = shade(0.85, 0.9);
    EXPECT_GT(std::abs(thumb - rest), 20) << thumb << " " << rest;
    bar.setValue(bar.maximum());
    EXPECT_EQ(shade(0.4, 0.8), thumb);
    EXPECT_EQ(shade(0.1, 0.15), rest);
    // The thumb is the darker: a lighter one reads as the rest of the groove, at the other end.
    EXPECT_LT(thumb, rest);
}

const char TablePage[] = R"(<html><head><style>table.zemTbl th { background-color: #D0D0D0; font-weight: bold; }
td.zemParamName { font-weight: bold; }</style></head>
<body>
  <p id="intro">Rows</p>
  <table id="tbl" class="zemTbl">
    <thead><tr><th>Name</th><th>Value</th></tr></thead>
    <tbody>
      <tr style="display: none"><td tabindex="0"></td><td></td></tr>
      <tr id="row1" style="background-color: #FB9191"><td tabindex="0" id="ITEM1">one</td><td class="zemParamName" align="right">1</td></tr>
      <tr id="row2"><td tabindex="0" id="ITEM2">two</td><td><a href="" id="lnk2">link</a></td></tr>
    </tbody>
  </table>
</body></html>)";

// The view's rich text as a fresh render of the same document gives it.
QString Fresh(HtmlDocument &document)
{
    HtmlView view;
    view.setHtml(RenderHtml(document, view.palette()).html);
    return view.document()->toHtml();
}

QTextTable *FirstTable(HtmlView &view)
{
    const QList<QTextFrame *> frames = view.document()->rootFrame()->childFrames();
    return frames.isEmpty() ? nullptr : qobject_cast<QTextTable *>(frames.first());
}

TEST_F(HtmlViewTest, TextsAndColoursOfTableCellsChangeInPlaceAsAFreshRenderShowsThem)
{
    ASSERT_NO_FATAL_FAILURE(WritePage(TablePage));
    HtmlView view;
    Load(view);
    HtmlDocument &document = *view.Document();
    const QPointer<QTextTable> table = FirstTable(view);
    ASSERT_TRUE(table);

    document.Item(QStringLiteral("ITEM1")).SetInnerText(QStringLiteral("  first\n row  "));
    document.Item(QStringLiteral("row1")).Cell(1).SetInnerValue(1234.5);
    document.Item(QStringLiteral("row1")).SetStyleBackgroundColor(QStringLiteral("#CCDAF6"));
    document.Item(QStringLiteral("row2")).SetStyleBackgroundColor(QStringLiteral("#90AEEE"));
    document.Item(QStringLiteral("ITEM2")).SetStyleBackgroundColor(QStringLiteral("#FFFB8C"));
    document.Item(QStringLiteral("tbl")).Rows().at(1).Cell(0).SetInnerText(QStringLiteral("hidden")); // not shown
    view.RenderIfChanged();
    EXPECT_TRUE(table) << "rendered again instead of in place";
    EXPECT_EQ(view.document()->toHtml().toStdString(), Fresh(document).toStdString());
    EXPECT_TRUE(view.toPlainText().contains(QStringLiteral("first row")));
    EXPECT_FALSE(view.toPlainText().contains(QStringLiteral("hidden")));

    // The changed cell still reports its element.
    const qsizetype at = view.toPlainText().indexOf(QStringLiteral("first row"));
    QTextCursor probe(view.document());
    probe.setPosition(int(at) + 1);
    EXPECT_EQ(view.AnchorElement(probe.charFormat().anchorHref()).Id(), QStringLiteral("ITEM1"));
}

TEST_F(HtmlViewTest, AButtonOutsideTablesTakesItsClassInPlace)
{
    ASSERT_NO_FATAL_FAILURE(WritePage(R"(<html><head><style>a.zemBtnEmph { font-weight: bold; color: #C00000; }</style></head>
<body><table><tr><td>cell</td></tr></table>
<p>Then <button id="btnReadAll" class="zemBtnEmph">Read All</button> <a href="" id="lnk">link</a></p></body></html>)"));
    HtmlView view;
    Load(view);
    HtmlDocument &document = *view.Document();
    const QPointer<QTextTable> table = FirstTable(view);
    for (const char *name : {"zemButton", "zemBtnEmph"}) {
        SCOPED_TRACE(name);
        document.Item(QStringLiteral("btnReadAll")).SetClassName(QString::fromLatin1(name));
        document.Item(QStringLiteral("lnk")).SetClassName(QString::fromLatin1(name));
        view.RenderIfChanged();
        EXPECT_TRUE(table) << "rendered again instead of in place";
        EXPECT_EQ(view.document()->toHtml().toStdString(), Fresh(document).toStdString());
        EXPECT_EQ(view.document()->toHtml().contains(QStringLiteral("font-weight:700")),
                  std::strcmp(name, "zemBtnEmph") == 0);
    }
}

TEST_F(HtmlViewTest, ACellBesideNestedTablesChangesInPlace)
{
    QString page = QStringLiteral("<html><body><table id=\"outer\">");
    for (int row = 1; row <= 6; ++row)
        page += QStringLiteral("<tr><td><table><tr><td>a%1</td><td>b%1</td></tr></table></td>"
                               "<td id=\"OUT%1\">value %1</td></tr>")
                    .arg(row);
    page += QStringLiteral("</table></body></html>");
    ASSERT_NO_FATAL_FAILURE(WritePage(page.toUtf8()));
    HtmlView view;
    Load(view);
    const QPointer<QTextTable> table = FirstTable(view);
    ASSERT_TRUE(table);

    view.Document()->Item(QStringLiteral("OUT6")).SetInnerText(QStringLiteral("changed"));
    view.RenderIfChanged();
    EXPECT_TRUE(table) << "rendered again instead of in place";
    EXPECT_EQ(view.document()->toHtml().toStdString(), Fresh(*view.Document()).toStdString());
    EXPECT_TRUE(view.toPlainText().contains(QStringLiteral("changed")));
}

TEST_F(HtmlViewTest, OtherChangesRenderTheWholeDocument)
{
    ASSERT_NO_FATAL_FAILURE(WritePage(TablePage));
    const std::vector<std::pair<const char *, std::function<void(HtmlDocument &)>>> cases = {
        {"text of a cell with a link", [](HtmlDocument &d) { d.Item(QStringLiteral("row2")).Cell(1).SetInnerText(QStringLiteral("plain")); }},
        {"a cell emptied", [](HtmlDocument &d) { d.Item(QStringLiteral("ITEM1")).SetInnerText(QString()); }},
        {"text outside tables", [](HtmlDocument &d) { d.Item(QStringLiteral("intro")).SetInnerText(QStringLiteral("Lines")); }},
        {"a row hidden", [](HtmlDocument &d) { d.Item(QStringLiteral("row1")).SetStyleDisplay(QStringLiteral("none")); }},
        {"a colour removed", [](HtmlDocument &d) { d.Item(QStringLiteral("row1")).SetStyleBackgroundColor(QString()); }},
        {"a class changed", [](HtmlDocument &d) { d.Item(QStringLiteral("ITEM1")).SetClassName(QStringLiteral("zemParamName")); }},
        {"a row inserted before another", [](HtmlDocument &d) {
             HtmlElement row = d.Item(QStringLiteral("row1"));
             row.ParentElement().InsertBefore(row.CloneNode(true), row);
         }},
        {"a shown row moved to the end", [](HtmlDocument &d) {
             HtmlElement row = d.Item(QStringLiteral("row1"));
             row.ParentElement().AppendChild(row);
         }},
    };
    for (const auto &[name, change] : cases) {
        SCOPED_TRACE(name);
        HtmlView view;
        Load(view);
        const QPointer<QTextTable> table = FirstTable(view);
        change(*view.Document());
        view.RenderIfChanged();
        EXPECT_FALSE(table);
        EXPECT_EQ(view.document()->toHtml().toStdString(), Fresh(*view.Document()).toStdString());
    }
}

// The x positions of the texts in the columns of a rich-text table, from its last row.
std::vector<qreal> Columns(HtmlView &view, QTextTable *table)
{
    std::vector<qreal> columns;
    view.document()->documentLayout()->documentSize(); // laid out whole
    for (int column = 0; column < table->columns(); ++column) {
        const QTextBlock block = table->cellAt(table->rows() - 1, column).firstCursorPosition().block();
        columns.push_back(view.document()->documentLayout()->blockBoundingRect(block).x());
    }
    return columns;
}

// Settled as the passes from the event loop leave it.
void Settle(HtmlView &view)
{
    for (int rounds = 0; rounds < 1000 && view.Pending(); ++rounds)
        view.RenderIfChanged();
    ASSERT_FALSE(view.Pending());
}

// The tables outside tables, in document order.
void CollectTables(QTextFrame *parent, std::vector<QPointer<QTextTable>> &tables)
{
    for (QTextFrame *frame : parent->childFrames()) {
        if (auto *table = qobject_cast<QTextTable *>(frame))
            tables.emplace_back(table);
        else
            CollectTables(frame, tables);
    }
}

std::vector<QPointer<QTextTable>> Tables(HtmlView &view)
{
    std::vector<QPointer<QTextTable>> tables;
    CollectTables(view.document()->rootFrame(), tables);
    return tables;
}

QByteArray LongTablePage(int rows)
{
    QString page = QStringLiteral(
        "<html><head><style>table.zemTbl td { padding: 2px 8px; }</style></head><body><p>List</p>"
        "<table id=\"tbl\" class=\"zemTbl\" width=\"100%\"><tbody>"
        "<tr><th>Label</th><th>Size</th></tr>"
        "<tr style=\"display: none\"><td><a href=\"\">-</a></td><td align=\"right\"></td></tr>");
    for (int row = 1; row <= rows; ++row)
        page += QStringLiteral("<tr><td id=\"ITEM%1\">%2</td><td align=\"right\">%3</td></tr>")
                    .arg(row).arg(QString(1 + row % 13, u'w')).arg(row * 1000);
    page += QStringLiteral("</tbody></table><p>End</p></body></html>");
    return page.toUtf8();
}

TEST_F(HtmlViewTest, ALongTableShowsAsChunksThatLookLikeOneTable)
{
    const int rows = 2 * ChunkRows + 5;
    ASSERT_NO_FATAL_FAILURE(WritePage(LongTablePage(rows)));
    HtmlView view;
    ASSERT_NO_FATAL_FAILURE(Show(view, QSize(700, 500)));
    std::vector<QPointer<QTextTable>> tables = Tables(view);
    ASSERT_EQ(tables.size(), 3u); // the header row and the rows, in chunks
    const std::vector<qreal> columns = Columns(view, tables[0]);
    for (const auto &table : tables) {
        EXPECT_EQ(Columns(view, table), columns);
        EXPECT_EQ(view.document()->documentLayout()->frameBoundingRect(table).width(),
                  view.document()->documentLayout()->frameBoundingRect(tables[0]).width());
    }
    const QString text = view.toPlainText();
    const QString last = QString::number(rows * 1000);
    EXPECT_LT(text.indexOf(QStringLiteral("Label")), text.indexOf(last));
    EXPECT_LT(text.indexOf(last), text.indexOf(QStringLiteral("End")));

    // A change of a cell stays in its chunk; a wider text widens its column in every chunk.
    view.Document()->Item(QStringLiteral("ITEM%1").arg(rows - 2)).SetInnerText(QString(40, u'W'));
    view.RenderIfChanged();
    ASSERT_TRUE(tables[0] && tables[2]) << "rendered again instead of in place";
    EXPECT_TRUE(view.toPlainText().contains(QString(40, u'W')));
    EXPECT_GT(Columns(view, tables[0])[1], columns[1]);
    EXPECT_EQ(Columns(view, tables[2]), Columns(view, tables[0]));
}

// Runs of a colour along a line of an image: where each begins and how long it is.
std::vector<std::pair<int, int>> Runs(const QImage &image, QRgb colour, QPoint from, QPoint step, int steps)
{
    std::vector<std::pair<int, int>> runs;
    for (int i = 0; i < steps; ++i) {
        const QPoint at = from + i * step;
        if (!image.rect().contains(at) || image.pixel(at) != colour)
            continue;
        if (!runs.empty() && runs.back().first + runs.back().second == i)
            ++runs.back().second;
        else
            runs.emplace_back(i, 1);
    }
    return runs;
}

TEST_F(HtmlViewTest, CollapsedBordersDrawAsOnePixelLinesWhereTheRichTextPutsThem)
{
    // A short table and a long one in chunks, each with a header of another border colour.
    QString page = QStringLiteral(
        "<html><head><style>table.g { border-collapse: collapse; }"
        "table.g th { padding: 3px 8px; border: 1px solid #FF0000; }"
        "table.g td { padding: 2px 8px; border: 1px solid #00A000; }</style></head><body>"
        "<table class=\"g\"><tr><th>Name</th><th>Size</th></tr>"
        "<tr><td>DATA0001</td><td align=\"right\">1,001</td></tr></table><p>After</p>"
        "<table class=\"g\"><tr><th>Label</th><th>Size</th></tr>");
    const int rows = 2 * ChunkRows + 3;
    for (int row = 1; row <= rows; ++row)
        page += QStringLiteral("<tr><td>entry %1</td><td align=\"right\">%2</td></tr>").arg(row).arg(row * 1000);
    page += QStringLiteral("</table><p>End</p></body></html>");
    ASSERT_NO_FATAL_FAILURE(WritePage(page.toUtf8()));
    HtmlView view;
    ASSERT_NO_FATAL_FAILURE(Show(view, QSize(500, 900)));
    const std::vector<QPointer<QTextTable>> tables = Tables(view);
    ASSERT_EQ(tables.size(), 4u);
    QAbstractTextDocumentLayout *layout = view.document()->documentLayout();
    layout->documentSize();

    // What follows the short table and its columns are where collapsed borders put them.
    QTextDocument collapsed;
    collapsed.setDefaultFont(view.document()->defaultFont());
    collapsed.setDocumentMargin(view.document()->documentMargin());
    collapsed.setTextWidth(view.document()->textWidth());
    collapsed.setHtml(RenderHtml(*view.Document(), view.palette()).html);
    const auto blockTop = [](QTextDocument *document, const QString &text) {
        return document->documentLayout()->blockBoundingRect(document->find(text).block()).top();
    };
    EXPECT_EQ(blockTop(view.document(), QStringLiteral("After")), blockTop(&collapsed, QStringLiteral("After")));
    const auto *reference = qobject_cast<QTextTable *>(collapsed.rootFrame()->childFrames().at(0));
    ASSERT_TRUE(reference);
    for (int column = 0; column < 2; ++column) {
        const auto x = [column](QTextTable *table) {
            const QTextBlock block = table->cellAt(1, column).firstCursorPosition().block();
            return table->document()->documentLayout()->blockBoundingRect(block).x();
        };
        EXPECT_NEAR(x(tables[0]), x(const_cast<QTextTable *>(reference)), 0.5) << "column " << column;
    }

    // As drawn: one pixel between cells, around the table and across the chunks of the long one.
    const QImage drawn = view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(drawn.devicePixelRatio(), 1.0);
    const QRectF cell = layout->blockBoundingRect(tables[1]->cellAt(0, 0).firstCursorPosition().block());
    const QPoint down(int(cell.left()) - 3, int(cell.top()) - 10);
    const auto header = Runs(drawn, qRgb(0xFF, 0, 0), down, {0, 1}, drawn.height());
    const auto body = Runs(drawn, qRgb(0, 0xA0, 0), down, {0, 1}, drawn.height());
    ASSERT_EQ(header.size(), 2u); // above and below the header
    ASSERT_EQ(body.size(), size_t(rows));
    for (const auto &run : header)
        EXPECT_EQ(run.second, 1) << "at " << run.first;
    int gap = 0;
    for (size_t k = 0; k < body.size(); ++k) {
        EXPECT_EQ(body[k].second, 1) << "line " << k;
        const int next = body[k].first - (k > 0 ? body[k - 1].first : header.back().first);
        if (k > 0) {
            EXPECT_EQ(next, gap) << "line " << k; // the rows of all chunks alike
        }
        gap = next;
    }
    const QPoint across(0, int(layout->blockBoundingRect(tables[2]->cellAt(0, 0).firstCursorPosition().block()).center().y()));
    const auto columns = Runs(drawn, qRgb(0, 0xA0, 0), across, {1, 0}, drawn.width());
    ASSERT_EQ(columns.size(), 3u);
    for (const auto &run : columns)
        EXPECT_EQ(run.second, 1) << "at " << run.first;
    EXPECT_LT(columns[0].first, cell.left());
}

TEST_F(HtmlViewTest, RowsAppendedToATableAreAddedAsChunksOfIt)
{
    ASSERT_NO_FATAL_FAILURE(WritePage(LongTablePage(3)));
    HtmlView view;
    ASSERT_NO_FATAL_FAILURE(Show(view, QSize(700, 500)));
    const QPointer<QTextTable> first = Tables(view).at(0);
    HtmlDocument &document = *view.Document();
    HtmlElement section = document.Item(QStringLiteral("tbl")).TBodies().at(0);
    const HtmlElement model = section.Rows().at(1);
    document.Item(QStringLiteral("ITEM1")).SetInnerText(QStringLiteral("uno"));
    // More than a frame of chunks takes.
    const int lastRow = 150;
    for (int row = 4; row <= lastRow; ++row) {
        HtmlElement added = section.AppendChild(model.CloneNode(true));
        added.Cell(0).SetId(QStringLiteral("ITEM%1").arg(row));
        added.Cell(0).Child(0).SetInnerText(QStringLiteral("entry %1").arg(row));
        added.Cell(1).SetInnerValue(row * 1000);
        added.SetStyleBackgroundColor(QStringLiteral("#CCDAF6"));
        added.SetStyleDisplay(QString());
        if (row == 30)
            section.AppendChild(model.CloneNode(true)); // hidden, so not shown
    }
    ASSERT_NO_FATAL_FAILURE(Settle(view));
    ASSERT_TRUE(first) << "rendered again instead of added";
    const std::vector<QPointer<QTextTable>> tables = Tables(view);
    ASSERT_GE(tables.size(), 3u);
    QAbstractTextDocumentLayout *layout = view.document()->documentLayout();
    // The scroll bar reaches the end of the last rows added, out of sight.
    EXPECT_NEAR(view.verticalScrollBar()->maximum(),
                layout->documentSize().height() - view.viewport()->height(), 1.0);
    for (size_t k = 0; k < tables.size(); ++k) {
        EXPECT_EQ(Columns(view, tables[k]), Columns(view, first));
        // Each chunk begins where the one before ends, with no line between them.
        if (k > 0) {
            EXPECT_NEAR(layout->frameBoundingRect(tables[k]).top(),
                        layout->frameBoundingRect(tables[k - 1]).bottom(), 1.0);
        }
    }
    const QString text = view.toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("uno")));
    EXPECT_LT(text.indexOf(QStringLiteral("3000")), text.indexOf(QStringLiteral("entry 4")));
    EXPECT_LT(text.indexOf(QStringLiteral("entry 59")), text.indexOf(QStringLiteral("entry 60")));
    EXPECT_LT(text.indexOf(QStringLiteral("entry 60")), text.indexOf(QStringLiteral("End")));
    EXPECT_EQ(text.count(QStringLiteral("entry")), lastRow - 3);

    // An added row reports its link and changes in place like the others.
    const qsizetype at = text.indexOf(QStringLiteral("entry 42"));
    QTextCursor probe(view.document());
    probe.setPosition(int(at) + 1);
    EXPECT_EQ(view.AnchorElement(probe.charFormat().anchorHref()).ParentElement().Id(),
              QStringLiteral("ITEM42"));
    EXPECT_EQ(probe.currentTable()->cellAt(probe).format().background().color(),
              QColor(QStringLiteral("#CCDAF6")));
    const QPointer<QTextTable> last = tables.back();
    document.Item(QStringLiteral("ITEM60")).ParentElement().Cell(1).SetInnerText(QStringLiteral("changed"));
    view.RenderIfChanged();
    EXPECT_TRUE(first && last) << "rendered again instead of in place";
    EXPECT_TRUE(view.toPlainText().contains(QStringLiteral("changed")));
}

TEST_F(HtmlViewTest, ChunksOutOfSightTakeTheColumnsThatRowsAddedWidenedAlsoWhenNarrowerRowsFollow)
{
    ASSERT_NO_FATAL_FAILURE(WritePage(LongTablePage(200)));
    HtmlView view;
    ASSERT_NO_FATAL_FAILURE(Show(view, QSize(700, 300)));
    ASSERT_NO_FATAL_FAILURE(Settle(view));
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
    ASSERT_NO_FATAL_FAILURE(Settle(view));
    HtmlDocument &document = *view.Document();
    HtmlElement section = document.Item(QStringLiteral("tbl")).TBodies().at(0);
    const HtmlElement model = section.Rows().at(1);
    for (int row = 201; row <= 240; ++row) {
        HtmlElement added = section.AppendChild(model.CloneNode(true));
        added.Cell(0).SetInnerText(row == 201 ? QString(40, u'W') : QStringLiteral("w"));
        added.Cell(1).SetInnerValue(row);
        added.SetStyleDisplay(QString());
    }
    ASSERT_NO_FATAL_FAILURE(Settle(view));
    const std::vector<QPointer<QTextTable>> tables = Tables(view);
    ASSERT_GE(tables.size(), 17u);
    const std::vector<qreal> columns = Columns(view, tables.back());
    for (size_t k = 0; k < tables.size(); ++k)
        EXPECT_EQ(Columns(view, tables[k]), columns) << "chunk " << k;
}

// Rows added in sight are drawn; many added at once all show, in order.
TEST_F(HtmlViewTest, AppendedRowsInSightAreDrawnAndManyGoInWhole)
{
    ASSERT_NO_FATAL_FAILURE(WritePage(LongTablePage(40)));
    HtmlView view;
    ASSERT_NO_FATAL_FAILURE(Show(view, QSize(600, 400)));
    // At the end, so that the added rows show where the text after the table was.
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
    QTest::qWait(20);
    const QPointer<QTextTable> first = Tables(view).at(0);
    HtmlDocument &document = *view.Document();
    HtmlElement section = document.Item(QStringLiteral("tbl")).TBodies().at(0);
    const HtmlElement model = section.Rows().at(1);
    const int added = 16 * ChunkRows;
    static_assert(40 + 16 * ChunkRows < WindowThreshold, "the table stays below the windowing threshold");
    for (int row = 41; row < 41 + added; ++row) {
        HtmlElement line = section.AppendChild(model.CloneNode(true));
        line.Cell(0).Child(0).SetInnerText(QStringLiteral("entry %1").arg(row));
        line.Cell(1).SetInnerValue(row);
        line.SetStyleBackgroundColor(QStringLiteral("#FFFB8C"));
        line.SetStyleDisplay(QString());
    }
    for (int rounds = 0; rounds < 1000 && !document.AppendedRows().empty(); ++rounds)
        QTest::qWait(1);
    ASSERT_TRUE(document.AppendedRows().empty());
    ASSERT_TRUE(first) << "rendered again instead of added";
    const QString text = view.toPlainText();
    EXPECT_EQ(text.count(QStringLiteral("entry")), added);
    EXPECT_LT(text.indexOf(QStringLiteral("entry 41\n")), text.indexOf(QStringLiteral("entry 42\n")));
    EXPECT_LT(text.indexOf(QStringLiteral("entry %1").arg(added + 40)), text.indexOf(QStringLiteral("End")));

    // The pane as it is on the screen shows the first added row in its colour.
    QTextCursor probe(view.document());
    probe.setPosition(int(text.indexOf(QStringLiteral("entry 41"))) + 1);
    const QRectF cell = view.document()->documentLayout()->blockBoundingRect(probe.block());
    const QPoint spot(int(cell.right()) + 2, int(cell.center().y()) - view.verticalScrollBar()->value());
    ASSERT_TRUE(view.viewport()->rect().contains(spot));
    QTest::qWait(20);
    const QPoint onScreen = view.viewport()->mapTo(&view, spot);
    const QImage shown = view.screen()->grabWindow(view.winId()).toImage();
    EXPECT_EQ(QColor(shown.pixel(onScreen * shown.devicePixelRatio())), QColor(QStringLiteral("#FFFB8C")));
}

// A wait that lets the events through, as a read from the server does (the events of a turn,
// then those posted meanwhile), adds one pass of rows, so that the next turn comes soon.
TEST_F(HtmlViewTest, AWaitThatLetsEventsThroughAddsOnePassOfRows)
{
    ASSERT_NO_FATAL_FAILURE(WritePage(LongTablePage(40)));
    HtmlView view;
    ASSERT_NO_FATAL_FAILURE(Show(view, QSize(600, 400)));
    HtmlDocument &document = *view.Document();
    HtmlElement section = document.Item(QStringLiteral("tbl")).TBodies().at(0);
    const HtmlElement model = section.Rows().at(1);
    const int added = 10 * ChunkRows;
    for (int row = 41; row < 41 + added; ++row) {
        HtmlElement line = section.AppendChild(model.CloneNode(true));
        line.Cell(0).Child(0).SetInnerText(QStringLiteral("entry %1").arg(row));
        line.SetStyleDisplay(QString());
    }
    QApplication::processEvents();
    QApplication::sendPostedEvents();
    // The first pass on a page takes a chunk.
    EXPECT_EQ(document.AppendedRows().size(), size_t(added - ChunkRows));
    for (int rounds = 0; rounds < 1000 && !document.AppendedRows().empty(); ++rounds)
        QTest::qWait(1);
    EXPECT_EQ(view.toPlainText().count(QStringLiteral("entry")), added);
}

// A page of rows with links and colours, longer than a table the view holds whole.
const char *const RowColours[] = {"#FFFB8C", "#CCDAF6", "#FB9191"};
QByteArray LinkedRowsPage(int rows)
{
    QString page = QStringLiteral(
        "<html><head><style>table.zemTbl td { padding: 2px 8px; }</style></head><body><p id=\"top\">List</p>"
        "<table id=\"tbl\" class=\"zemTbl\" width=\"100%\"><tbody>"
        "<tr><th>Label</th><th>Size</th></tr>"
        "<tr style=\"display: none\"><td><a href=\"\">-</a></td><td align=\"right\"></td></tr>");
    for (int row = 1; row <= rows; ++row)
        page += QStringLiteral("<tr style=\"background-color: %4\"><td id=\"ITEM%1\"><a href=\"\" id=\"ITEM%1\">entry %1</a></td>"
                               "<td align=\"right\">%2</td></tr>")
                    .arg(row).arg(row * 10).arg(QLatin1String(RowColours[row % 3]));
    page += QStringLiteral("</tbody></table><p>End</p></body></html>");
    return page.toUtf8();
}

// The numbers of the entries the pane shows, top to bottom, and where each one's cell is.
struct ShownEntry
{
    int number;
    QRect cell; // in the viewport
};
std::vector<ShownEntry> ShownEntries(HtmlView &view)
{
    std::vector<ShownEntry> shown;
    QAbstractTextDocumentLayout *layout = view.document()->documentLayout();
    const int top = view.verticalScrollBar()->value();
    for (QTextBlock block = view.document()->begin(); block.isValid(); block = block.next()) {
        if (!block.text().startsWith(QStringLiteral("entry ")))
            continue;
        const QRect rect = layout->blockBoundingRect(block).toRect().translated(0, -top);
        if (rect.bottom() >= 0 && rect.top() < view.viewport()->height())
            shown.push_back({block.text().mid(6).toInt(), rect});
    }
    return shown;
}

void ExpectConsecutive(const std::vector<ShownEntry> &shown)
{
    ASSERT_GE(shown.size(), 5u);
    for (size_t k = 1; k < shown.size(); ++k)
        EXPECT_EQ(shown[k].number, shown[k - 1].number + 1);
}

// Scrolls as a user drags the scroll bar, with the events of a pass between.
void ScrollTo(HtmlView &view, int value)
{
    view.verticalScrollBar()->setValue(value);
    QApplication::processEvents();
}

// The rows shown at the end of the table, once the scroll bar has taken the room of all
// `rows` of them (a moment after they went in).
std::vector<ShownEntry> ShownAtTheEnd(HtmlView &view, int rows)
{
    std::vector<ShownEntry> shown;
    for (int rounds = 0; rounds < 500; ++rounds) {
        ScrollTo(view, view.verticalScrollBar()->maximum());
        shown = ShownEntries(view);
        if (!shown.empty() && shown.back().number == rows)
            break;
        QTest::qWait(10);
    }
    return shown;
}

// Where the link of an entry is in the rich text.
QTextCursor EntryLink(HtmlView &view, int number)
{
    const QString text = view.toPlainText();
    const qsizetype at = text.indexOf(QStringLiteral("entry %1\n").arg(number));
    QTextCursor cursor(view.document());
    if (at < 0)
        return cursor;
    cursor.setPosition(int(at));
    cursor.setPosition(int(at) + QStringLiteral("entry %1").arg(number).size(), QTextCursor::KeepAnchor);
    return cursor;
}

// A page of a table below the windowing threshold but longer than the pane shows: its first
// screenful is in the rich text when the navigation completes, the rest follows from the event
// loop, and cells, links, clicks and the Tab order work on every row as on a page written whole.
TEST_F(HtmlViewTest, APageLongerThanThePaneShowsItsFirstScreenfulFirstAndTheRestFromTheEventLoop)
{
    const int rows = 240;
    static_assert(rows < WindowThreshold, "a table the view holds whole");
    ASSERT_NO_FATAL_FAILURE(WritePage(LinkedRowsPage(rows)));
    HtmlView view;
    view.resize(600, 400);
    view.show();
    QString first;
    std::vector<ShownEntry> shownFirst;
    QObject::connect(&view, &HtmlView::DocumentComplete, [&] {
        first = view.toPlainText();
        shownFirst = ShownEntries(view);
    });
    QSignalSpy complete(&view, &HtmlView::DocumentComplete);
    view.Navigate(PagePath());
    ASSERT_TRUE(complete.wait(5000));
    // The first slice: the first rows, and the text after the table.
    ASSERT_NO_FATAL_FAILURE(ExpectConsecutive(shownFirst));
    EXPECT_EQ(shownFirst.front().number, 1);
    EXPECT_FALSE(first.contains(QStringLiteral("entry %1\n").arg(rows)));
    EXPECT_TRUE(first.contains(QStringLiteral("End")));
    const QPointer<QTextTable> table = Tables(view).at(0);
    // The passes that follow fill the pane first, a slice at a time.
    const int pitch = shownFirst[1].cell.top() - shownFirst[0].cell.top();
    const auto full = [&] {
        const std::vector<ShownEntry> shown = ShownEntries(view);
        return !shown.empty() && view.viewport()->height() - shown.back().cell.bottom() < pitch;
    };
    for (int passes = 0; passes < 100 && !full(); ++passes)
        QCoreApplication::processEvents();
    ASSERT_TRUE(full()) << "rows missing below";
    ASSERT_NO_FATAL_FAILURE(ExpectConsecutive(ShownEntries(view)));
    EXPECT_EQ(ShownEntries(view).front().number, 1);
    EXPECT_LT(view.toPlainText().count(QStringLiteral("entry ")), rows / 2);

    // Cells changed before their rows are in show the change, those in sight at once.
    HtmlDocument &document = *view.Document();
    const auto sizeCell = [&](int number) { return document.Item(QStringLiteral("tbl")).Rows().at(size_t(number) + 1).Cell(1); };
    sizeCell(2).SetInnerText(QStringLiteral("changed 2"));
    sizeCell(200).SetInnerText(QStringLiteral("changed 200"));
    for (int rounds = 0; rounds < 1000 && !document.AppendedRows().empty(); ++rounds)
        QTest::qWait(1);
    ASSERT_TRUE(document.AppendedRows().empty());
    ASSERT_TRUE(table) << "rendered again instead of added";
    const QString text = view.toPlainText();
    EXPECT_EQ(text.count(QStringLiteral("entry ")), rows);
    EXPECT_LT(text.indexOf(QStringLiteral("entry %1\n").arg(rows - 1)), text.indexOf(QStringLiteral("entry %1\n").arg(rows)));
    EXPECT_LT(text.indexOf(QStringLiteral("entry %1\n").arg(rows)), text.indexOf(QStringLiteral("End")));
    EXPECT_TRUE(text.contains(QStringLiteral("changed 2\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("changed 200\n")));

    // A click on a row added later reports its element; a change of its cell is made in place.
    QStringList clicked;
    QObject::connect(&view, &HtmlView::DocumentClick, [&] { clicked << document.ActiveElement().Id(); });
    QTextCursor link = EntryLink(view, rows);
    QTextCursor probe(view.document());
    probe.setPosition(link.selectionStart() + 1);
    emit view.anchorClicked(QUrl(probe.charFormat().anchorHref()));
    EXPECT_EQ(clicked, QStringList{QStringLiteral("ITEM%1").arg(rows)});
    sizeCell(rows).SetInnerText(QStringLiteral("changed last"));
    view.RenderIfChanged();
    EXPECT_TRUE(table);
    EXPECT_TRUE(view.toPlainText().contains(QStringLiteral("changed last\n")));

    // Tab goes from a link of the first slice to the next one, and over the rows added later.
    view.setFocus();
    view.setTextCursor(EntryLink(view, 1));
    QTest::keyClick(&view, Qt::Key_Tab);
    EXPECT_EQ(view.FocusedElement().Id(), QStringLiteral("ITEM2"));
    view.setTextCursor(EntryLink(view, rows - 2));
    QTest::keyClick(&view, Qt::Key_Tab);
    EXPECT_EQ(view.FocusedElement().Id(), QStringLiteral("ITEM%1").arg(rows - 1));
    QTest::keyClick(&view, Qt::Key_Tab);
    EXPECT_EQ(view.FocusedElement().Id(), QStringLiteral("ITEM%1").arg(rows));

    // A wider text far below what the pane shows widens its column in every chunk, in place.
    view.verticalScrollBar()->setValue(0);
    sizeCell(rows).SetInnerText(QString(40, u'W'));
    view.RenderIfChanged();
    const auto alike = [&view] {
        const std::vector<QPointer<QTextTable>> tables = Tables(view);
        return std::all_of(tables.begin(), tables.end(), [&](const QPointer<QTextTable> &chunk) {
            return Columns(view, chunk) == Columns(view, tables.front());
        });
    };
    for (int rounds = 0; rounds < 200 && !alike(); ++rounds)
        QTest::qWait(5);
    EXPECT_TRUE(table);
    EXPECT_TRUE(alike());
    const QTextBlock wide = view.document()->findBlock(int(view.toPlainText().indexOf(QString(40, u'W'))));
    view.document()->documentLayout()->documentSize(); // laid out whole
    EXPECT_EQ(wide.layout()->lineCount(), 1); // its column as wide as the text
}

TEST_F(HtmlViewTest, EveryRowOfAVeryLongTableShowsInOrderAndColourWhereItsScrollPlaceIs)
{
    const int rows = 10000;
    ASSERT_NO_FATAL_FAILURE(WritePage(LinkedRowsPage(rows)));
    HtmlView view;
    ASSERT_NO_FATAL_FAILURE(Show(view, QSize(600, 400)));
    QScrollBar *bar = view.verticalScrollBar();
    ExpectConsecutive(ShownEntries(view));
    EXPECT_EQ(ShownEntries(view).front().number, 1);
    EXPECT_LT(view.toPlainText().count(QStringLiteral("entry ")), 1000) << "not windowed";
    const int range = bar->maximum();
    EXPECT_GT(range, rows * view.fontMetrics().height());

    // The middle shows the rows in the middle; the end the last rows, then the text after.
    ScrollTo(view, range / 2);
    std::vector<ShownEntry> shown = ShownEntries(view);
    ExpectConsecutive(shown);
    EXPECT_NEAR(shown.front().number, rows / 2, rows / 50);
    ScrollTo(view, range);
    EXPECT_NEAR(bar->maximum(), range, range / 1000);
    shown = ShownEntries(view);
    ExpectConsecutive(shown);
    ASSERT_EQ(shown.back().number, rows);
    EXPECT_TRUE(view.toPlainText().endsWith(QStringLiteral("End")));

    // On the screen too, once the pane was drawn after the move: a row in its colour.
    ScrollTo(view, range / 4);
    QTRY_VERIFY(!view.Pending());
    const std::vector<ShownEntry> moved = ShownEntries(view);
    ASSERT_FALSE(moved.empty());
    EXPECT_TRUE(view.viewport()->updatesEnabled());
    const ShownEntry &middle = moved[moved.size() / 2];
    const QPoint onScreen = view.viewport()->mapTo(&view, QPoint(middle.cell.right() + 3, middle.cell.center().y()));
    const auto screenColour = [&] {
        const QImage screen = view.screen()->grabWindow(view.winId()).toImage();
        return QColor(screen.pixel(onScreen * screen.devicePixelRatio()));
    };
    QTRY_COMPARE(screenColour(), QColor(QLatin1String(RowColours[middle.number % 3])));
    ScrollTo(view, range);

    // As drawn: each shown row in its colour, beside its text.
    const QImage drawn = view.viewport()->grab().toImage();
    for (const ShownEntry &entry : shown) {
        const QPoint spot(entry.cell.right() + 3, entry.cell.center().y());
        if (!drawn.rect().contains(spot * drawn.devicePixelRatio()))
            continue;
        EXPECT_EQ(QColor(drawn.pixel(spot * drawn.devicePixelRatio())), QColor(QLatin1String(RowColours[entry.number % 3])))
            << "entry " << entry.number;
    }

    // A click on a row far down reports its element.
    QString clicked;
    QObject::connect(&view, &HtmlView::DocumentClick,
                     [&] { clicked = view.Document()->ActiveElement().Id(); });
    const ShownEntry &target = shown[shown.size() / 2];
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(target.cell.left() + 4, target.cell.center().y()));
    EXPECT_EQ(clicked, QStringLiteral("ITEM%1").arg(target.number));

    // A fresh render keeps the place and the rows shown there.
    ScrollTo(view, range / 3);
    const int before = ShownEntries(view).front().number;
    view.Document()->Item(QStringLiteral("top")).SetInnerHTML(QStringLiteral("List <b>of entries</b>"));
    view.RenderIfChanged();
    EXPECT_TRUE(view.toPlainText().startsWith(QStringLiteral("List of entries")));
    EXPECT_EQ(bar->value(), range / 3);
    EXPECT_EQ(ShownEntries(view).front().number, before);

    // A copy of the whole page gives every row, in order.
    view.selectAll();
    view.copy();
    const QString copied = QApplication::clipboard()->text();
    EXPECT_EQ(copied.count(QStringLiteral("entry ")), rows);
    EXPECT_LT(copied.indexOf(QStringLiteral("entry 1\n")), copied.indexOf(QStringLiteral("entry 2\n")));
    EXPECT_LT(copied.indexOf(QStringLiteral("entry 4999\n")), copied.indexOf(QStringLiteral("entry 5000\n")));
    EXPECT_LT(copied.indexOf(QStringLiteral("entry 10000\n")), copied.indexOf(QStringLiteral("End")));
}

// A long table with a cell that spans rows far below its first rows is not one the view can
// window: once that cell is found, the whole table shows, every row in order.
TEST_F(HtmlViewTest, ALongTableWithACellSpanningRowsFarDownShowsWhole)
{
    const int rows = int(WindowThreshold) + 700;
    QString page = QString::fromUtf8(LinkedRowsPage(rows));
    const QString spanned = QStringLiteral("<td align=\"right\">%1</td></tr>").arg((rows - 10) * 10);
    ASSERT_TRUE(page.contains(spanned));
    page.replace(spanned, QStringLiteral("<td align=\"right\" rowspan=\"2\">%1</td></tr>").arg((rows - 10) * 10));
    page.replace(QStringLiteral("<td align=\"right\">%1</td></tr>").arg((rows - 9) * 10), QStringLiteral("</tr>"));
    ASSERT_NO_FATAL_FAILURE(WritePage(page.toUtf8()));
    HtmlView view;
    ASSERT_NO_FATAL_FAILURE(Show(view, QSize(600, 400)));
    const QString text = view.toPlainText();
    EXPECT_EQ(text.count(QStringLiteral("entry ")), rows);
    EXPECT_LT(text.indexOf(QStringLiteral("entry 1\n")), text.indexOf(QStringLiteral("entry %1\n").arg(rows - 10)));
    EXPECT_TRUE(text.endsWith(QStringLiteral("End")));
}

// A long table seen at its end while the pane grows and shrinks: the window follows what
// the pane shows, and the last rows stay in sight.
TEST_F(HtmlViewTest, ALongTableSeenAtItsEndFollowsThePaneAsItsSizeChanges)
{
    const int rows = 10000;
    ASSERT_NO_FATAL_FAILURE(WritePage(LinkedRowsPage(rows)));
    HtmlView view;
    ASSERT_NO_FATAL_FAILURE(Show(view, QSize(600, 400)));
    for (const QSize size : {QSize(600, 900), QSize(900, 300), QSize(400, 700), QSize(600, 400)}) {
        ScrollTo(view, view.verticalScrollBar()->maximum());
        view.resize(size);
        QTRY_VERIFY(!view.Pending());
        ScrollTo(view, view.verticalScrollBar()->maximum());
        QTRY_VERIFY(!view.Pending());
        const std::vector<ShownEntry> shown = ShownEntries(view);
        ASSERT_FALSE(shown.empty());
        ExpectConsecutive(shown);
        EXPECT_EQ(shown.back().number, rows) << size.width() << "x" << size.height();
    }
}

// Rows appended past the threshold: the table is windowed then, and they all show at its end.
TEST_F(HtmlViewTest, RowsAppendedToAVeryLongTableShowAtItsEnd)
{
    ASSERT_NO_FATAL_FAILURE(WritePage(LinkedRowsPage(3)));
    HtmlView view;
    ASSERT_NO_FATAL_FAILURE(Show(view, QSize(600, 400)));
    HtmlDocument &document = *view.Document();
    HtmlElement section = document.Item(QStringLiteral("tbl")).TBodies().at(0);
    const HtmlElement model = section.Rows().at(1);
    const int rows = int(WindowThreshold) + 1000;
    for (int row = 4; row <= rows; ++row) {
        HtmlElement added = section.AppendChild(model.CloneNode(true));
        added.Cell(0).SetId(QStringLiteral("ITEM%1").arg(row));
        added.Cell(0).Child(0).SetInnerText(QStringLiteral("entry %1").arg(row));
        added.Cell(1).SetInnerValue(row * 10);
        added.SetStyleBackgroundColor(QLatin1String(RowColours[row % 3]));
        added.SetStyleDisplay(QString());
        if (row % 500 == 0)
            QApplication::processEvents(); // the view takes what is there so far
    }
    for (int rounds = 0; rounds < 1000 && !document.AppendedRows().empty(); ++rounds)
        QTest::qWait(1);
    ASSERT_TRUE(document.AppendedRows().empty());
    EXPECT_LT(view.toPlainText().count(QStringLiteral("entry ")), 1000) << "not windowed";
    ExpectConsecutive(ShownEntries(view));
    EXPECT_EQ(ShownEntries(view).front().number, 1);
    // The scroll bar takes the rows' room a moment later.
    const std::vector<ShownEntry> shown = ShownAtTheEnd(view, rows);
    ExpectConsecutive(shown);
    EXPECT_EQ(shown.back().number, rows);
    ScrollTo(view, view.verticalScrollBar()->maximum() / 2);
    ExpectConsecutive(ShownEntries(view));
    EXPECT_NEAR(ShownEntries(view).front().number, rows / 2, rows / 50);
    ScrollTo(view, view.verticalScrollBar()->maximum());
    QTextCursor probe(view.document());
    probe.setPosition(int(view.toPlainText().indexOf(QStringLiteral("entry %1").arg(rows))) + 1);
    EXPECT_EQ(probe.currentTable()->cellAt(probe).format().background().color(),
              QColor(QLatin1String(RowColours[rows % 3])));
    // A row out of sight changes without a render; it shows changed when scrolled to.
    const QPointer<QTextTable> last = Tables(view).back();
    document.Item(QStringLiteral("ITEM15")).ParentElement().Cell(1).SetInnerText(QStringLiteral("changed"));
    view.RenderIfChanged();
    EXPECT_TRUE(last) << "rendered again for a row out of sight";
    EXPECT_FALSE(view.toPlainText().contains(QStringLiteral("changed")));
    ScrollTo(view, 0);
    EXPECT_TRUE(view.toPlainText().contains(QStringLiteral("changed")));
}

// Rows appended below the pane to a table that they make long: it is windowed at once, the
// rows are not written into the rich text, and they show when scrolled to.
TEST_F(HtmlViewTest, ATableThatGrowsLongOutOfSightIsWindowedAtOnce)
{
    const int shownRows = int(WindowThreshold) - 50;
    ASSERT_NO_FATAL_FAILURE(WritePage(LinkedRowsPage(shownRows)));
    HtmlView view;
    ASSERT_NO_FATAL_FAILURE(Show(view, QSize(600, 400)));
    HtmlDocument &document = *view.Document();
    HtmlElement section = document.Item(QStringLiteral("tbl")).TBodies().at(0);
    const HtmlElement model = section.Rows().at(1);
    const int rows = shownRows + 300;
    for (int row = shownRows + 1; row <= rows; ++row) {
        HtmlElement added = section.AppendChild(model.CloneNode(true));
        added.Cell(0).Child(0).SetInnerText(QStringLiteral("entry %1").arg(row));
        added.SetStyleDisplay(QString());
    }
    for (int rounds = 0; rounds < 100 && !document.AppendedRows().empty(); ++rounds)
        view.RenderIfChanged();
    ASSERT_TRUE(document.AppendedRows().empty());
    EXPECT_FALSE(view.toPlainText().contains(QStringLiteral("entry %1\n").arg(shownRows + 1)));
    EXPECT_EQ(ShownEntries(view).front().number, 1);
    const std::vector<ShownEntry> shown = ShownAtTheEnd(view, rows);
    ExpectConsecutive(shown);
    EXPECT_EQ(shown.back().number, rows);
}

} // namespace
} // namespace platform::html
