#pragma once

// A pane that shows one document of the model: the visible tree is written into Qt's rich
// text and shown in a QTextBrowser. Links, buttons and elements with a tab index become the
// document's clickable elements; a click makes the element the active element and runs the
// document's click handling (DocumentClick), a key reports its key code and can be cancelled
// (DocumentKeyDown). Navigation reads the file afresh every time and completes from the event
// loop, in the order BeforeNavigate2 (at once), NavigateComplete2, DocumentComplete. A change
// of the document renders again from the event loop, keeping the scroll position; a render
// writes a table's rows down to the bottom of what the pane shows and leaves the rest to be
// added like appended rows, so that the first screenful shows after a short slice; texts and
// colours of table cells change in place, rows appended to a table are added as further
// chunks of it between events, as many as fit a slice of time. The chunks of a table share
// their column widths, so that they look like one table. A table of more than WindowThreshold
// rows holds only its first chunk and the chunks around what the pane shows in the rich text,
// the rows above and below stood in for by margins of their height; scrolling moves the window,
// and a copy of a selection across those rows takes their text from the document. No links are
// followed, no context menu opens. GUI thread only.

#include "platform/html/Html.h"

#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QPalette>
#include <QPointer>
#include <QTextBrowser>
#include <QTextLength>

#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

class QTextCharFormat;
class QTextFrame;
class QTextTable;
class QMimeData;
class QTimer;
class QTextTableFormat;

namespace platform::html {

// Where a cell of a visible table is in the rich text's tables (in document order).
struct RenderedCell
{
    int table = 0;
    int row = 0;
    int column = 0;
    bool plain = false;     // only text, and some that shows
    bool rowColour = false; // has no colour of its own: shows its row's
};
struct RenderedRow
{
    int table = 0;
    int row = 0;
    QString colour; // as rendered
};
struct RenderedTable
{
    int rows = 0;
    int columns = 0;
    bool regular = true; // rows and columns as written (no row spans, footers, empty rows)
};

// Where a walk over the rows of a table, in the order TableRows gives them, goes on.
struct RowWalk
{
    pugi::xml_node child; // of the table, looked at next; null when the walk is done
    pugi::xml_node row;   // of the section child, looked at next; null before its first
    bool plain = true;    // false once the table showed other content; the walk stops there
    bool Done() const { return !child; }
};
// Takes the rows of the next visits rows at most; false when the table turns out to have
// other content than rows.
bool WalkRows(RowWalk &walk, std::vector<pugi::xml_node> &rows, size_t visits);

// A table of the document outside other tables, written as one rich-text table or, when
// long, as consecutive tables of at most ChunkRows rows each (the header only in the first),
// so that a change of a cell lays out just its chunk again.
struct RenderedGroup
{
    pugi::xml_node table;
    std::vector<int> tables; // its rich-text tables, in order
    pugi::xml_node lastRow;  // the last row written, or of the table when windowed
    bool windowed = false;
    std::vector<pugi::xml_node> rows; // of the table, when windowed
    size_t first = 0;                 // the rows written after the first chunk, when windowed
    size_t count = 0;
    std::vector<pugi::xml_node> later; // rows left for the view to add, after lastRow
    RowWalk walk; // of a windowed table whose rows were not all walked yet
};
inline constexpr int ChunkRows = 12;

// Tables of more rows than the threshold are written in part: their first chunk (with the
// header) and the rows of a window, in whole chunks, the rest left to the view to stand in for.
struct RowWindow
{
    size_t first = ChunkRows; // a multiple of ChunkRows
    size_t count = 0;
    // The table's rows as TableRows gives them, when known to be unchanged; else null.
    const std::vector<pugi::xml_node> *rows = nullptr;
};
struct RowWindows
{
    size_t threshold = 0;
    size_t count = 0; // of a window not given
    // The rows a table writes at most, in whole chunks, the rest left for later (0: all);
    // a window not given holds no more either.
    size_t shown = 0;
    // A long table's rows are walked down to the end of its window, the rest left to the view;
    // all when set.
    bool walkAll = false;
    std::unordered_map<pugi::xml_node_struct *, RowWindow> tables;
};
inline constexpr size_t WindowThreshold = 256;
// The rows of a table a render writes at most, unless scrolled: the rest follows between events.
inline constexpr size_t FirstRows = ChunkRows;

// The visible tree as Qt rich text; anchors[n] is the element behind the link "zem:n".
struct RenderedHtml
{
    QString html;
    std::vector<pugi::xml_node> anchors;
    std::vector<RenderedTable> tables;
    std::unordered_map<pugi::xml_node_struct *, RenderedCell> cells;
    std::unordered_map<pugi::xml_node_struct *, RenderedRow> rows;
    std::vector<RenderedGroup> groups;
};
// All rows of every table, or long tables in part when windows are given.
RenderedHtml RenderHtml(HtmlDocument &document, const QPalette &palette, const RowWindows *windows = nullptr);
// Rows appended to the table of a group, as further chunks of it: html is a fragment, with
// the style sheet when styled; tables, cells and rows count from firstTable and firstAnchor.
RenderedHtml RenderRows(HtmlDocument &document, const QPalette &palette, pugi::xml_node table,
                        const std::vector<pugi::xml_node> &rows, int firstTable, int firstAnchor,
                        bool styled = true);
// The rows of a table that a long table is written in chunks of; empty when it has other content.
std::vector<pugi::xml_node> TableRows(pugi::xml_node table);
// Whether the element's own style hides it (display "none" or visibility "hidden").
bool StyleHides(pugi::xml_node node);
// The document's style sheet with the system colours of the palette.
QString PageStyle(HtmlDocument &document, const QPalette &palette);
// A link or button alone, as the link "zem:anchor", as a fragment with the style sheet.
QString RenderLink(HtmlDocument &document, const QPalette &palette, pugi::xml_node link, int anchor);
// Text as the rich text shows it: runs of blanks as one, none at the start.
QString CollapsedText(const QString &text);
// CSS system colour names (ButtonFace, Highlight, Window, ...) as the palette's colours.
QString SystemColours(const QString &styleSheet, const QPalette &palette);

class HtmlView final : public QTextBrowser
{
    Q_OBJECT

public:
    static constexpr char BlankUrl[] = "about:blank";

    explicit HtmlView(QWidget *parent = nullptr);
    ~HtmlView() override;

    // Loads a template file, or the empty document for "about:blank"; completes later.
    void Navigate(const QString &url);
    QString LocationURL() const { return m_url; }
    // The document shown (a blank one before the first navigation); owned by the view.
    HtmlDocument *Document() const { return m_document.get(); }
    void SetLocale(const HtmlLocale &locale) { m_locale = locale; }
    // Renders now when the document changed since the last rendering: texts and colours of
    // table cells and rows are changed in place, anything else renders the whole document.
    void RenderIfChanged();
    void Render();
    // Whether passes from the event loop have yet to add rows left out of the last rendering,
    // walk the rows of a long table, give chunks their column widths or draw a moved window.
    bool Pending() const;
    // The element behind the link that has the keyboard focus; null when none has.
    HtmlElement FocusedElement() const;
    // The element behind a rendered link "zem:n"; null for any other address.
    HtmlElement AnchorElement(const QString &href) const;

    // Windows virtual-key code of a Qt key (0 for a key without one).
    static qint32 VirtualKey(int qtKey);

signals:
    void BeforeNavigate2(const QString &url);
    void NavigateComplete2(const QString &url);
    void DocumentComplete(const QString &url);
    void DocumentClick();
    // A handler sets cancel to keep the key from the view.
    void DocumentKeyDown(qint32 &keyCode, bool &cancel);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    QMimeData *createMimeDataFromSelection() const override;

private:
    // A table of the document and its rich-text chunks.
    struct Group
    {
        pugi::xml_node table;
        std::vector<int> tables; // in m_tables
        pugi::xml_node lastRow;
        std::vector<qreal> widths; // of the columns' content on one line, padding included
        QList<QTextLength> applied;
        QPointer<QTextFrame> frame; // that takes the chunks added last
        int frameChunks = 0;
        // Windowed: the table's rows, the window's rows after the first chunk and the height
        // of the rows above the window.
        bool windowed = false;
        std::vector<pugi::xml_node> rows;
        size_t first = 0, count = 0;
        qreal above = 0;
        std::vector<size_t> stale; // chunks yet to take the widths applied
        RowWalk walk; // over the rows below those known, when windowed
    };

    void Complete(const QString &url, quint64 navigation);
    void Hook();
    void RenderPass();
    // Renders the whole document, every row of its tables when whole, timed for RenderPass.
    void RenderTimed(bool whole);
    void OnAnchorClicked(const QUrl &link);
    bool UpdateInPlace();
    // Adds the appended rows for a while; false when they need the whole document rendered.
    bool AppendRows();
    bool InsertRows(Group &group, const std::vector<pugi::xml_node> &rows);
    // Whether the pane shows the end of the group's last chunk.
    bool EndInSight(const Group &group) const;
    // Tells the pane of rows inserted unheard from the first of their tables on: at once when
    // in sight, else with those that follow, before long.
    void Added(QTextFrame *first);
    void SizeChanged();
    // Where the text of the link "zem:n" is.
    bool AnchorRange(const QString &href, int &start, int &end) const;
    Group *GroupOf(pugi::xml_node row);
    struct Metrics
    {
        QFontMetricsF font;
        std::array<qreal, 256> latin; // advances, < 0 until measured
    };
    using MetricsByFormat = std::unordered_map<int, Metrics>; // of one rich text's char formats
    // Widens the group's columns to the content of its tables from the first given on; true
    // when a column grew.
    bool Measure(Group &group, size_t fromTable);
    // Widens them to the content of a table of the rich text the metrics belong to.
    static bool Measure(Group &group, QTextTable *table, MetricsByFormat &metrics);
    static bool Widen(Group &group, int column, qreal width);
    static qreal CellWidth(QTextTable *table, const QTextTableFormat &tableFormat, int row, int column,
                           MetricsByFormat &metrics);
    static qreal TextWidth(MetricsByFormat &metrics, int formatIndex, const QTextCharFormat &format,
                           QStringView text);
    // Sets the column widths on the chunks from the given one on, or on all when they changed:
    // lazily, those far from sight are left to the passes that follow.
    void ApplyWidths(Group &group, size_t fromTable, bool lazy = true);
    void SetWidths(Group &group, size_t chunk);
    // Gives chunks left behind the widths for a while; true when some are left still.
    bool ApplyStaleWidths(double budgetMs);
    bool StaleWidths() const;
    // Walks on over the rows of windowed tables for a while; false when a table turned out to
    // have other content (to be rendered again, walked whole).
    bool WalkOn(double budgetMs);
    bool Walking() const;
    // The rest at once, for a copy; a table with more than rows renders in the next pass.
    void WalkAll();
    // Takes rows of a windowed table's walk; false when the table has more than rows.
    bool WalkGroup(Group &group, size_t visits);
    void Rendered();
    // Windowed tables: measures a chunk's height and gives the rows outside the window their
    // room; moves windows that do not cover what the pane shows (rendering again).
    void Space(Group &group);
    // Gives the rows outside the window the room of the height of chunks known.
    void PlaceWindow(Group &group);
    // Quietly, when the rows below changed unseen: only the scroll bar follows then.
    void SpaceBelow(Group &group, bool quiet = false);
    void FollowScroll();
    bool MoveWindows(); // true when one moved, to be rendered
    // Windows a table that grew long, with the rows it shows as the window.
    bool WindowInPlace(Group &group);
    // The height of ChunkRows rows, from the chunks of the group from the one given on.
    qreal MeasurePeriod(const Group &group, size_t fromTable);
    // Rows [from, to) of a windowed table as plain text, a line a cell.
    QString RowsText(const Group &group, size_t from, size_t to) const;
    // Whether the element is in a row of a windowed table that the rich text does not hold.
    bool OutOfWindow(pugi::xml_node node);
    // The vertical scroll bar always on for a page too long for the pane, else as needed.
    void KeepScrollBar();

    std::unique_ptr<HtmlDocument> m_document;
    std::vector<pugi::xml_node> m_anchors;
    RenderedHtml m_rendered; // its tables, cells and rows (the text is dropped)
    std::vector<QPointer<QTextTable>> m_tables;
    std::vector<int> m_tableGroups; // the group of each table, -1 for none
    std::vector<Group> m_groups;
    std::unordered_map<pugi::xml_node_struct *, size_t> m_groupOfTable;
    MetricsByFormat m_metrics;
    std::unique_ptr<QTextDocument> m_scratch;    // appended rows before they are inserted
    RowWindows m_windows; // of the long tables, kept while the document is
    std::unordered_map<pugi::xml_node_struct *, qreal> m_periods; // heights of their chunks
    std::unordered_map<pugi::xml_node_struct *, std::vector<qreal>> m_widths; // of their columns, so far
    bool m_moving = false; // a window moves
    bool m_following = false; // a window renders where the scroll bar moved
    QTimer *m_pass = nullptr;    // the next render or pass of appended rows
    // The last whole rendering: when it ended and how long it took.
    QElapsedTimer m_sinceRender;
    qint64 m_renderNs = 0;
    QTimer *m_spacing = nullptr; // gives the rows appended below windows their room, now and then
    QTimer *m_drawMoved = nullptr; // draws the pane after a window moved
    QTimer *m_sizing = nullptr;    // tells the scroll bar of rows added out of sight

    QString m_url;
    HtmlLocale m_locale = HtmlLocale::System();
    quint64 m_navigation = 0;
    quint64 m_renderedRevision = ~quint64(0);
    bool m_renderQueued = false;
    // Rows left out of the last rendering are being added; when that fails, the next
    // rendering writes every row.
    bool m_adding = false;
    bool m_renderWhole = false;
    // Rows a pass adds, by the cost of the last ones: of a row, and of the scan per row shown.
    size_t m_appendRows = ChunkRows;
    size_t m_shownRows = 0; // of the tables outside tables
    double m_rowMs = 0;
    double m_scanMsPerRow = 0;
};

} // namespace platform::html
