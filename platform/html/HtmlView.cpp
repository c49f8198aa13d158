#include "platform/html/HtmlView.h"

#include <QAbstractTextDocumentLayout>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMimeData>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextTable>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace platform::html {

HtmlView::HtmlView(QWidget *parent)
    : QTextBrowser(parent)
    , m_document(HtmlDocument::Blank())
{
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setUndoRedoEnabled(false);
    m_url = QString::fromLatin1(BlankUrl);
    connect(this, &QTextBrowser::anchorClicked, this, &HtmlView::OnAnchorClicked);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &HtmlView::FollowScroll);
    // The room of rows appended below a window changes the layout of its last chunk: a few
    // times a second is enough for the scroll bar.
    m_spacing = new QTimer(this);
    m_spacing->setSingleShot(true);
    m_spacing->setInterval(150);
    connect(m_spacing, &QTimer::timeout, this, [this] {
        for (Group &group : m_groups) {
            if (group.windowed)
                SpaceBelow(group, true);
        }
        FollowScroll(); // when the rows' room came into sight
    });
    // Passes run from a timer, never from the posted events that a wait delivers after the
    // events of an event-loop turn: one pass a turn, and the repaint it asks for after it.
    m_pass = new QTimer(this);
    m_pass->setSingleShot(true);
    m_pass->setInterval(0);
    connect(m_pass, &QTimer::timeout, this, &HtmlView::RenderIfChanged);
    Hook();
}

HtmlView::~HtmlView() = default;

void HtmlView::Navigate(const QString &url)
{
    const quint64 navigation = ++m_navigation;
    emit BeforeNavigate2(url);
    QTimer::singleShot(0, this, [this, url, navigation] { Complete(url, navigation); });
}

void HtmlView::Complete(const QString &url, quint64 navigation)
{
    if (navigation != m_navigation)
        return; // a later navigation replaced this one
    m_document = url == QLatin1String(BlankUrl) ? HtmlDocument::Blank()
                                                : HtmlDocument::Load(url, m_locale);
    m_url = url;
    m_windows.tables.clear(); // of the document before
    m_periods.clear();
    m_widths.clear();
    Hook();
    verticalScrollBar()->setValue(0);
    emit NavigateComplete2(url);
    if (navigation != m_navigation)
        return;
    Render();
    emit DocumentComplete(url);
    if (navigation == m_navigation)
        RenderIfChanged();
}

void HtmlView::Hook()
{
    m_renderedRevision = ~quint64(0);
    m_document->SetChangeHook([this] {
        if (m_renderQueued)
            return;
        m_renderQueued = true;
        m_pass->start();
    });
    m_document->SetClickHandler([this] { emit DocumentClick(); });
}

void HtmlView::RenderIfChanged()
{
    m_renderQueued = false;
    m_pass->stop();
    if (m_document->Revision() == m_renderedRevision && m_document->AppendedRows().empty())
        return;
    if (!UpdateInPlace() || !AppendRows()) {
        Render();
        return;
    }
    Rendered();
    if (!m_document->AppendedRows().empty()) {
        // The rest after the events that wait.
        m_renderQueued = true;
        m_pass->start();
    }
}

namespace {
// The width of the left edge of a cell as written, that SeparateBorders took away or that
// collapsed borders gave the first column twice: measured widths count it as before.
constexpr int CollapsedLeftBorder = QTextFormat::UserProperty + 1;
// Collapsed borders lay a table out half a pixel lower when its top or bottom edge is of an odd
// width, and what follows it a whole pixel lower: the bottom margin of a table that ends its
// group holds that pixel.
constexpr int CollapsedBottom = QTextFormat::UserProperty + 2;
constexpr qreal CollapsedBottomMargin = 1;

// The tables of a frame and of its frames, in document order.
void CollectTables(QTextFrame *frame, std::vector<QPointer<QTextTable>> &tables)
{
    for (QTextFrame *child : frame->childFrames()) {
        if (auto *table = qobject_cast<QTextTable *>(child))
            tables.emplace_back(table);
        CollectTables(child, tables);
    }
}

// Collapsed borders take the rich text several times as long to lay out and draw as separate
// ones, so a collapsed table is shown with separate borders and no spacing, looking the same:
// each cell draws the edge it shares with the cell to its right and the one below (the wider
// of the two, its own when alike), the first column its left edge too and the first row, when
// top, its top edge. A table that ends its group keeps the room below it that it had.
void SeparateBorders(QTextTable *table, bool top, bool bottom)
{
    QTextTableFormat tableFormat = table->format();
    if (!tableFormat.borderCollapse())
        return;
    struct Edge
    {
        QTextFormat::Property width, style, brush;
    };
    static constexpr Edge Left{QTextFormat::TableCellLeftBorder, QTextFormat::TableCellLeftBorderStyle,
                               QTextFormat::TableCellLeftBorderBrush};
    static constexpr Edge Right{QTextFormat::TableCellRightBorder, QTextFormat::TableCellRightBorderStyle,
                                QTextFormat::TableCellRightBorderBrush};
    static constexpr Edge Top{QTextFormat::TableCellTopBorder, QTextFormat::TableCellTopBorderStyle,
                              QTextFormat::TableCellTopBorderBrush};
    static constexpr Edge Bottom{QTextFormat::TableCellBottomBorder, QTextFormat::TableCellBottomBorderStyle,
                                 QTextFormat::TableCellBottomBorderBrush};
    const auto width = [](const QTextFormat &format, const Edge &edge) {
        return format.intProperty(edge.style) == QTextFrameFormat::BorderStyle_None
                   ? 0.0
                   : format.doubleProperty(edge.width);
    };
    const int rows = table->rows(), columns = table->columns();
    // The formats as written, read before any changes; cells only where they start.
    std::vector<QTextTableCell> cells(size_t(rows) * size_t(columns));
    std::vector<QTextCharFormat> formats(cells.size());
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const QTextTableCell cell = table->cellAt(row, column);
            if (cell.isValid() && cell.row() == row && cell.column() == column) {
                cells[size_t(row * columns + column)] = cell;
                formats[size_t(row * columns + column)] = cell.format();
            }
        }
    }
    const auto at = [&](int row, int column) -> const QTextCharFormat * {
        if (row >= rows || column >= columns)
            return nullptr;
        const QTextTableCell cell = table->cellAt(row, column);
        return cell.isValid() ? &formats[size_t(cell.row() * columns + cell.column())] : nullptr;
    };
    const auto take = [&](QTextCharFormat &to, const QTextCharFormat &own, const Edge &edge,
                          const QTextCharFormat *other, const Edge &facing, bool shown) {
        const bool theirs = other && width(*other, facing) > width(own, edge);
        const QTextCharFormat &from = theirs ? *other : own;
        const Edge &side = theirs ? facing : edge;
        if (!shown || width(from, side) <= 0) {
            to.clearProperty(edge.width);
            to.clearProperty(edge.style);
            to.clearProperty(edge.brush);
            return;
        }
        to.setProperty(edge.width, from.property(side.width));
        to.setProperty(edge.style, from.property(side.style));
        to.setProperty(edge.brush, from.property(side.brush));
    };
    bool oddEdge = false; // an outer edge above or below of an odd width
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            QTextTableCell &cell = cells[size_t(row * columns + column)];
            if (!cell.isValid())
                continue;
            const QTextCharFormat &own = formats[size_t(row * columns + column)];
            if (row == 0)
                oddEdge = oddEdge || std::fmod(width(own, Top), 2) != 0;
            if (row + cell.rowSpan() >= rows)
                oddEdge = oddEdge || std::fmod(width(own, Bottom), 2) != 0;
            QTextCharFormat format = own;
            take(format, own, Right, at(row, column + cell.columnSpan()), Left, true);
            take(format, own, Bottom, at(row + cell.rowSpan(), column), Top, true);
            take(format, own, Left, nullptr, Left, column == 0);
            if (width(own, Left) > 0)
                format.setProperty(CollapsedLeftBorder, width(own, Left));
            take(format, own, Top, nullptr, Top, row == 0 && top);
            if (format != own)
                cell.setFormat(format);
        }
    }
    tableFormat.setBorderCollapse(false);
    tableFormat.setCellSpacing(0);
    if (bottom && oddEdge) {
        tableFormat.setBottomMargin(tableFormat.bottomMargin() + CollapsedBottomMargin);
        tableFormat.setProperty(CollapsedBottom, true);
    }
    table->setFormat(tableFormat);
}

// The rich text shapes the texts of a block again each time it lays it out or draws it, unless
// its layout keeps the glyphs: the blocks from the one given to the position given keep them,
// so that a click that changes a cell lays out and draws the texts around it without shaping.
void KeepGlyphs(QTextBlock block, int end)
{
    for (; block.isValid() && block.position() < end; block = block.next())
        block.layout()->setCacheEnabled(true);
}

// Takes the room below a table away when chunks are added to it.
void DropCollapsedBottom(QTextTable *table)
{
    QTextTableFormat format = table->format();
    if (!format.boolProperty(CollapsedBottom))
        return;
    format.setBottomMargin(format.bottomMargin() - CollapsedBottomMargin);
    format.clearProperty(CollapsedBottom);
    table->setFormat(format);
}

// Whether the element itself is hidden: by its style, or by being out of the page.
bool Hides(pugi::xml_node node)
{
    return qstricmp(node.name(), "zem-limbo") == 0 || StyleHides(node);
}

// Whether the element shows: in the body, and neither it nor a parent hidden.
bool Shown(pugi::xml_node node)
{
    bool body = false;
    for (; node && !body; node = node.parent()) {
        if (Hides(node))
            return false;
        body = qstricmp(node.name(), "body") == 0;
    }
    return body;
}
} // namespace

void HtmlView::Render()
{
    // The scroll bar moves while the document is replaced: no window follows it.
    const QScopedValueRollback moving(m_moving, true);
    const int vertical = verticalScrollBar()->value();
    const int horizontal = horizontalScrollBar()->value();
    // A window holds a few screens of rows.
    m_windows.threshold = WindowThreshold;
    const qreal screenRows = std::max(viewport()->height(), 200) / std::max(1, fontMetrics().lineSpacing());
    m_windows.count = size_t(std::ceil(3 * screenRows / ChunkRows) + 1) * ChunkRows;
    m_rendered = RenderHtml(*m_document, palette(), &m_windows);
    m_document->ClearAppendedRows();
    m_metrics.clear(); // the formats are numbered anew
    m_scratch.reset(); // its style sheet may have changed
    m_anchors = std::move(m_rendered.anchors);
    // Built apart and shown when complete, so that it is laid out once, with its widths.
    QTextDocument *const shown = document();
    auto *next = new QTextDocument(this);
    next->setDefaultFont(shown->defaultFont());
    next->setDefaultStyleSheet(shown->defaultStyleSheet());
    next->setDefaultTextOption(shown->defaultTextOption());
    next->setDocumentMargin(shown->documentMargin());
    next->setUndoRedoEnabled(false);
    next->setHtml(m_rendered.html);
    m_rendered.html.clear();
    m_rendered.html.squeeze();
    m_tables.clear();
    m_groups.clear();
    m_groupOfTable.clear();
    CollectTables(next->rootFrame(), m_tables);
    if (m_tables.size() == m_rendered.tables.size()) {
        // Chunks after a group's first lie on the bottom edge of the one before.
        std::vector<bool> follows(m_tables.size()), followed(m_tables.size());
        for (const RenderedGroup &rendered : m_rendered.groups) {
            for (size_t k = 1; k < rendered.tables.size(); ++k) {
                follows[size_t(rendered.tables[k])] = true;
                followed[size_t(rendered.tables[k - 1])] = true;
            }
        }
        for (size_t i = 0; i < m_tables.size(); ++i)
            SeparateBorders(m_tables[i], !follows[i], !followed[i]);
        for (size_t i = 0; i < m_tables.size(); ++i) {
            RenderedTable &table = m_rendered.tables[i];
            table.regular = table.regular && m_tables[i]->rows() == table.rows
                            && m_tables[i]->columns() == table.columns;
        }
        m_tableGroups.assign(m_tables.size(), -1);
        for (RenderedGroup &rendered : m_rendered.groups) {
            Group group{rendered.table, std::move(rendered.tables), rendered.lastRow, {}, {}, {}, 0,
                        rendered.windowed, std::move(rendered.rows), rendered.first, rendered.count, 0};
            if (group.windowed)
                m_windows.tables[group.table.internal_object()] = {group.first, group.count};
            const bool regular = std::all_of(group.tables.begin(), group.tables.end(), [this](int table) {
                return m_rendered.tables[size_t(table)].regular;
            });
            if (!regular)
                continue;
            for (const int table : group.tables)
                m_tableGroups[size_t(table)] = int(m_groups.size());
            m_groupOfTable[group.table.internal_object()] = m_groups.size();
            m_groups.push_back(std::move(group));
            if (m_groups.back().tables.size() > 1) {
                // A window keeps the widths of the rows shown before, so that columns stay put.
                Group &added = m_groups.back();
                if (added.windowed)
                    added.widths = m_widths[added.table.internal_object()];
                Measure(added, 0);
                ApplyWidths(added, 0);
            }
        }
    } else {
        m_tables.clear(); // the rich text made tables of its own: no change in place
    }
    m_rendered.groups.clear();
    // The first document belongs to the text control, which deletes it itself.
    const bool ours = shown->parent() == this;
    m_shownRows = m_rendered.rows.size();
    for (const Group &group : m_groups)
        m_shownRows += group.windowed ? group.rows.size() - group.count - ChunkRows : 0;
    m_appendRows = ChunkRows; // the costs of another page
    m_rowMs = m_scanMsPerRow = 0;
    KeepScrollBar();
    KeepGlyphs(next->begin(), next->characterCount());
    setDocument(next);
    if (ours)
        delete shown;
    for (Group &group : m_groups) {
        if (group.windowed)
            Space(group);
    }

    verticalScrollBar()->setValue(vertical);
    horizontalScrollBar()->setValue(horizontal);
    Rendered();
}

namespace {
// Where the first cell of a table begins, in the document.
qreal CellTop(QTextTable *table)
{
    const QTextBlock block = table->cellAt(0, 0).firstCursorPosition().block();
    return table->document()->documentLayout()->blockBoundingRect(block).top();
}
} // namespace

void HtmlView::Space(Group &group)
{
    if (group.tables.size() < 2)
        return;
    const auto table = [this, &group](size_t k) { return m_tables[size_t(group.tables[k])].data(); };
    // The window's rows tell the height of a chunk, kept for windows of one chunk.
    qreal &period = m_periods[group.table.internal_object()];
    if (const qreal measured = MeasurePeriod(group, 1); measured > 0)
        period = measured;
    else if (period <= 0 && table(1))
        period = document()->documentLayout()->frameBoundingRect(table(1)).height();
    group.above = qreal((group.first - ChunkRows) / ChunkRows) * period;
    if (QTextTable *start = table(1)) {
        QTextTableFormat format = start->format();
        format.setTopMargin(group.above - format.cellSpacing());
        start->setFormat(format);
    }
    SpaceBelow(group);
}

qreal HtmlView::MeasurePeriod(const Group &group, size_t fromTable)
{
    if (group.tables.size() < fromTable + 2)
        return 0;
    QTextTable *first = m_tables[size_t(group.tables[fromTable])].data();
    QTextTable *last = m_tables[size_t(group.tables.back())].data();
    size_t rows = 0;
    for (size_t k = fromTable; k + 1 < group.tables.size(); ++k)
        rows += size_t(m_rendered.tables[size_t(group.tables[k])].rows);
    if (!first || !last || rows == 0)
        return 0;
    return (CellTop(last) - CellTop(first)) * ChunkRows / qreal(rows);
}

bool HtmlView::WindowInPlace(Group &group)
{
    std::vector<pugi::xml_node> rows = TableRows(group.table);
    const auto last = std::find(rows.begin(), rows.end(), group.lastRow);
    const qreal period = MeasurePeriod(group, 1);
    if (last == rows.end() || period <= 0)
        return false;
    rows.erase(last + 1, rows.end());
    group.windowed = true;
    group.first = size_t(m_rendered.tables[size_t(group.tables.front())].rows);
    group.count = rows.size() - group.first;
    group.rows = std::move(rows);
    group.above = 0;
    m_periods[group.table.internal_object()] = period;
    m_widths[group.table.internal_object()] = group.widths;
    m_windows.tables[group.table.internal_object()] = {group.first, group.count};
    return true;
}

void HtmlView::SpaceBelow(Group &group, bool quiet)
{
    QTextTable *last = m_tables[size_t(group.tables.back())].data();
    if (!last)
        return;
    const size_t below = group.rows.size() - group.first - group.count;
    QTextTableFormat format = last->format();
    const qreal margin = qreal(below) * m_periods[group.table.internal_object()] / ChunkRows;
    const qreal before = format.bottomMargin();
    if (before == margin)
        return;
    format.setBottomMargin(margin);
    QAbstractTextDocumentLayout *layout = document()->documentLayout();
    const qreal shownBottom = verticalScrollBar()->value() + viewport()->height();
    if (!quiet || layout->frameBoundingRect(last).bottom() - before <= shownBottom) {
        last->setFormat(format);
        return;
    }
    {
        const QSignalBlocker blocker(layout);
        last->setFormat(format);
    }
    emit layout->documentSizeChanged(layout->documentSize());
}

void HtmlView::FollowScroll()
{
    if (m_moving)
        return;
    // A window rendered measures its chunks afresh: once more when the height of a chunk
    // was not what the window was placed by.
    for (int pass = 0; pass < 3 && MoveWindows(); ++pass)
        Render();
}

bool HtmlView::MoveWindows()
{
    const qreal top = verticalScrollBar()->value();
    const qreal bottom = top + viewport()->height();
    bool moved = false;
    for (Group &group : m_groups) {
        if (!group.windowed || group.tables.size() < 2)
            continue;
        QTextTable *start = m_tables[size_t(group.tables[1])].data();
        const qreal period = m_periods[group.table.internal_object()];
        if (!start || period <= 0)
            continue;
        // Chunks counted from the table's first, which the window always has.
        const qreal origin = CellTop(start) - group.above;
        const qint64 chunks = qint64((group.rows.size() + ChunkRows - 1) / ChunkRows);
        const auto chunkAt = [&](qreal y) {
            return std::clamp<qint64>(1 + qint64(std::floor((y - origin) / period)), 1, chunks - 1);
        };
        const qint64 from = chunkAt(top), to = chunkAt(bottom);
        const qint64 first = qint64(group.first / ChunkRows);
        const qint64 end = qint64((group.first + group.count + ChunkRows - 1) / ChunkRows);
        if (from >= first && to < end)
            continue;
        // A screen's rows more on either side, a window's rows at least.
        const qint64 screen = to - from + 1;
        const qint64 next = std::max<qint64>(1, from - screen);
        const size_t count = std::max(m_windows.count, size_t(to + screen + 1 - next) * ChunkRows);
        m_windows.tables[group.table.internal_object()] = {size_t(next) * ChunkRows, count};
        moved = true;
    }
    return moved;
}

QString HtmlView::RowsText(const Group &group, size_t from, size_t to) const
{
    QString text;
    for (size_t i = from; i < to && i < group.rows.size(); ++i) {
        for (pugi::xml_node cell : group.rows[i].children()) {
            if (qstricmp(cell.name(), "td") == 0 || qstricmp(cell.name(), "th") == 0)
                text += CollapsedText(HtmlElement(m_document.get(), cell).InnerText()).trimmed() + u'\n';
        }
    }
    return text;
}

bool HtmlView::OutOfWindow(pugi::xml_node node)
{
    for (; node; node = node.parent()) {
        if (qstricmp(node.name(), "tr") == 0) {
            const Group *group = GroupOf(node);
            return group && group->windowed && !m_rendered.rows.count(node.internal_object());
        }
    }
    return false;
}

QMimeData *HtmlView::createMimeDataFromSelection() const
{
    const QTextCursor selection = textCursor();
    const int start = selection.selectionStart(), end = selection.selectionEnd();
    // The rows that the rich text lacks, at their places, when the selection spans them.
    std::vector<std::pair<int, QString>> gaps;
    for (const Group &group : m_groups) {
        if (!group.windowed || group.tables.size() < 2)
            continue;
        const QTextTable *first = m_tables[size_t(group.tables[1])].data();
        const QTextTable *last = m_tables[size_t(group.tables.back())].data();
        if (!first || !last)
            continue;
        const int above = first->firstPosition() - 1, below = last->lastPosition() + 1;
        if (group.first > size_t(ChunkRows) && start < above && above < end)
            gaps.emplace_back(above, RowsText(group, ChunkRows, group.first));
        const size_t after = group.first + group.count;
        if (after < group.rows.size() && start < below && below < end)
            gaps.emplace_back(below, RowsText(group, after, group.rows.size()));
    }
    if (gaps.empty())
        return QTextBrowser::createMimeDataFromSelection();
    std::sort(gaps.begin(), gaps.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QString text;
    QTextCursor part(document());
    int from = start;
    for (const auto &[at, rows] : gaps) {
        part.setPosition(from);
        part.setPosition(at, QTextCursor::KeepAnchor);
        text += part.selection().toPlainText();
        if (!text.isEmpty() && !text.endsWith(u'\n'))
            text += u'\n';
        text += rows;
        from = at;
    }
    part.setPosition(from);
    part.setPosition(end, QTextCursor::KeepAnchor);
    text += part.selection().toPlainText();
    auto *data = new QMimeData;
    data->setText(text);
    return data;
}

void HtmlView::KeepScrollBar()
{
    // Rows are a line high at least: a page with more than fit shows the vertical scroll bar
    // from the start, so that it is laid out once, at the width it keeps.
    const bool tall = qreal(m_shownRows) * fontMetrics().lineSpacing() > viewport()->height();
    setVerticalScrollBarPolicy(tall ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
}

void HtmlView::Rendered()
{
    m_renderedRevision = m_document->Revision();
    m_document->ClearChangePending();
    m_renderQueued = false;
}

bool HtmlView::UpdateInPlace()
{
    if (m_document->Restructured() || m_tables.empty())
        return false;
    const auto tableOf = [this](int index) -> QTextTable * {
        return m_rendered.tables[size_t(index)].regular ? m_tables[size_t(index)].data() : nullptr;
    };
    // Check every change first, so that a document is either changed in place or rendered.
    struct Edit
    {
        QTextTable *table;
        int row, column;
        QString text; // a text, else a colour
        QColor colour;
        QString renderedColour; // the row's colour as rendered, for row colours
        bool rowColour;
        int index = -1; // of the table
    };
    std::vector<Edit> edits;
    std::vector<size_t> links; // anchors of another class
    for (const HtmlDocument::Change &change : m_document->Changes()) {
        pugi::xml_node node = change.node;
        if (!Shown(node) || OutOfWindow(node))
            continue; // a clone, a removed or a hidden element, or one that the window lacks
        if (change.className) {
            // Links and buttons outside tables take their new look in place.
            const auto anchor = std::find(m_anchors.rbegin(), m_anchors.rend(), node);
            if (anchor == m_anchors.rend())
                return false;
            for (pugi::xml_node parent = node; parent; parent = parent.parent()) {
                if (qstricmp(parent.name(), "td") == 0 || qstricmp(parent.name(), "th") == 0)
                    return false;
            }
            links.push_back(size_t(m_anchors.rend() - anchor) - 1);
            continue;
        }
        if (const auto cell = m_rendered.cells.find(node.internal_object()); cell != m_rendered.cells.end()) {
            QTextTable *table = tableOf(cell->second.table);
            if (!table)
                return false;
            const HtmlElement element(m_document.get(), node);
            if (change.text) {
                const QString text = CollapsedText(element.InnerText());
                if (!cell->second.plain || text.isEmpty())
                    return false;
                edits.push_back({table, cell->second.row, cell->second.column, text, {}, {}, false,
                                 cell->second.table});
            } else {
                const QColor colour(element.StyleBackgroundColor());
                if (!colour.isValid())
                    return false;
                edits.push_back({table, cell->second.row, cell->second.column, {}, colour, {}, false});
            }
            continue;
        }
        if (const auto row = m_rendered.rows.find(node.internal_object());
            !change.text && row != m_rendered.rows.end()) {
            QTextTable *table = tableOf(row->second.table);
            const HtmlElement element(m_document.get(), node);
            const QColor colour(element.StyleBackgroundColor());
            if (!table || !colour.isValid())
                return false;
            for (const HtmlElement &child : element.Cells()) {
                const auto cell = m_rendered.cells.find(child.Node().internal_object());
                if (cell != m_rendered.cells.end() && cell->second.rowColour)
                    edits.push_back({table, cell->second.row, cell->second.column, {}, colour,
                                     row->second.colour, true});
            }
            continue;
        }
        return false;
    }

    QTextCursor cursor(document());
    cursor.beginEditBlock();
    for (const Edit &edit : edits) {
        QTextTableCell cell = edit.table->cellAt(edit.row, edit.column);
        if (!cell.isValid())
            continue;
        if (edit.colour.isValid()) {
            QTextCharFormat format = cell.format();
            // A row's colour shows only where the style sheet gives the cell none.
            const QBrush shown = format.background();
            if (edit.rowColour && shown.style() != Qt::NoBrush && shown.color() != QColor(edit.renderedColour))
                continue;
            // The text carries the cell's colour too where the rich text gave it that.
            QTextCursor probe = cell.firstCursorPosition();
            probe.movePosition(QTextCursor::NextCharacter);
            const QBrush text = probe.charFormat().background();
            if (text.style() != Qt::NoBrush && text.color() == shown.color()) {
                QTextCursor content = cell.firstCursorPosition();
                content.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
                QTextCharFormat coloured;
                coloured.setBackground(edit.colour);
                content.mergeCharFormat(coloured);
            }
            format.setBackground(edit.colour);
            cell.setFormat(format);
            continue;
        }
        QTextCursor probe = cell.firstCursorPosition();
        probe.movePosition(QTextCursor::NextCharacter);
        const QTextCharFormat format = probe.charFormat();
        cursor.setPosition(cell.firstCursorPosition().position());
        cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
        cursor.insertText(edit.text, format);
    }
    for (const size_t link : links) {
        const QString href = QStringLiteral("zem:%1").arg(link);
        int start = 0, end = 0;
        if (!AnchorRange(href, start, end)) {
            cursor.endEditBlock();
            return false;
        }
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        cursor.insertFragment(QTextDocumentFragment::fromHtml(
            RenderLink(*m_document, palette(), m_anchors[link], int(link)), document()));
    }
    cursor.endEditBlock();
    // A text wider than its column widens the column in every chunk of the table.
    for (const Edit &edit : edits) {
        const int group = edit.index < 0 || size_t(edit.index) >= m_tableGroups.size()
                              ? -1
                              : m_tableGroups[size_t(edit.index)];
        if (group < 0 || m_groups[size_t(group)].widths.empty())
            continue;
        Group &owner = m_groups[size_t(group)];
        if (Widen(owner, edit.column, CellWidth(edit.table, edit.table->format(), edit.row, edit.column)))
            ApplyWidths(owner, owner.tables.size());
    }
    return true;
}

bool HtmlView::AnchorRange(const QString &href, int &start, int &end) const
{
    // From both ends: the links and buttons around a long table are found at once.
    const auto find = [&](const QTextBlock &block) {
        bool found = false;
        for (QTextBlock::iterator part = block.begin(); !part.atEnd(); ++part) {
            const QTextFragment fragment = part.fragment();
            if (fragment.charFormat().anchorHref() == href) {
                if (!found)
                    start = fragment.position();
                end = fragment.position() + fragment.length();
                found = true;
            } else if (found) {
                break;
            }
        }
        return found;
    };
    QTextBlock forward = document()->begin();
    QTextBlock backward = document()->lastBlock();
    while (forward.isValid() && backward.isValid()) {
        if (find(forward) || find(backward))
            return true;
        if (forward == backward || forward.next() == backward)
            return find(backward);
        forward = forward.next();
        backward = backward.previous();
    }
    return false;
}

HtmlView::Group *HtmlView::GroupOf(pugi::xml_node row)
{
    pugi::xml_node table = row.parent();
    if (qstricmp(table.name(), "tbody") == 0 || qstricmp(table.name(), "thead") == 0)
        table = table.parent();
    const auto group = m_groupOfTable.find(table.internal_object());
    return group == m_groupOfTable.end() ? nullptr : &m_groups[group->second];
}

namespace {
// Whether row comes next after the row last shown, with nothing shown between them.
bool Follows(pugi::xml_node last, pugi::xml_node row)
{
    if (!last || last.parent() != row.parent())
        return false;
    int steps = 0;
    for (pugi::xml_node next = last.next_sibling(); next; next = next.next_sibling()) {
        if (next == row)
            return true;
        if (next.type() != pugi::node_element)
            continue;
        const QString style = QString::fromUtf8(next.attribute("style").value()).remove(u' ').toLower();
        if (!style.contains(QStringLiteral("display:none")) || ++steps > 1000)
            return false;
    }
    return false;
}

// Each insertion makes the rich text scan all its frames once, which takes longer the
// longer the document is. A pass adds the rows it has in one insertion: as many as fill its
// time, and, once the scan takes half of that, as many as take the scan's time to lay out.
constexpr double AppendSliceMs = 20;
constexpr double AppendSightMs = 10; // rows added in sight: their repaint follows the pass
constexpr double AppendLayoutMs = 20; // at most, whatever the scan takes
constexpr size_t AppendMinRows = ChunkRows;
constexpr size_t AppendMaxRows = 100 * ChunkRows;
constexpr int FrameChunks = 8;
} // namespace

bool HtmlView::AppendRows()
{
    const std::deque<pugi::xml_node> &rows = m_document->AppendedRows();
    if (rows.empty())
        return true;
    if (m_tables.empty())
        return false;
    QElapsedTimer slice;
    slice.start();
    Group *group = nullptr;
    std::vector<pugi::xml_node> batch;
    size_t next = 0;
    size_t written = 0; // rows of the table so far
    // The rows of a pass mostly share their parent: it is looked at once.
    pugi::xml_node parent;
    bool parentShown = false;
    size_t limit = m_appendRows;
    for (; next < rows.size() && batch.size() < limit; ++next) {
        const pugi::xml_node row = rows[next];
        if (row.parent() != parent) {
            parent = row.parent();
            parentShown = Shown(parent);
        }
        if (!parentShown || Hides(row))
            continue; // renders when it shows
        Group *owner = GroupOf(row);
        if (!owner || m_rendered.rows.count(row.internal_object()))
            return false; // another table, or a row moved
        if (group && owner != group)
            break;
        if (!group && !owner->windowed && m_rowMs > 0 && EndInSight(*owner)) {
            const double scan = m_scanMsPerRow * double(m_rendered.rows.size());
            const size_t fit = size_t(std::max(AppendSightMs - scan, 0.0) / m_rowMs);
            limit = std::clamp(fit, AppendMinRows, m_appendRows);
        }
        group = owner;
        if (!Follows(batch.empty() ? group->lastRow : batch.back(), row))
            return false;
        if (!group->windowed) {
            // A table that grows long is windowed from now on, with the rows it shows.
            if (batch.empty()) {
                written = 0;
                for (const int table : group->tables)
                    written += size_t(m_rendered.tables[size_t(table)].rows);
            }
            // At once when the rows waiting make it long and its end is out of sight: rows
            // added there would only be taken out of the rich text again.
            const bool early = batch.empty() && written + rows.size() - next > WindowThreshold && !EndInSight(*group);
            if (early || written + batch.size() + 1 > WindowThreshold) {
                if (!batch.empty())
                    break;
                if (!WindowInPlace(*group) && !early)
                    return false;
            }
        }
        if (group->windowed) {
            // Below the window: only the room for the rows grows.
            group->lastRow = row;
            group->rows.push_back(row);
            ++m_shownRows;
            if (next % 256 == 0 && double(slice.nsecsElapsed()) / 1e6 >= AppendSliceMs) {
                ++next;
                break;
            }
            continue;
        }
        batch.push_back(row);
    }
    if (group && group->windowed) {
        m_document->TakeAppendedRows(next);
        if (!m_spacing->isActive())
            m_spacing->start();
        return true;
    }
    const size_t shown = m_rendered.rows.size();
    if (group && !InsertRows(*group, batch))
        return false;
    m_document->TakeAppendedRows(next);
    if (!batch.empty()) {
        // The time of a pass is the scan, about in proportion to the rows shown, and the
        // rows added; the cheapest row seen tells the second.
        const double ms = double(slice.nsecsElapsed()) / 1e6;
        const double rows = double(batch.size());
        m_rowMs = m_rowMs > 0 ? std::min(m_rowMs, ms / rows) : ms / rows;
        if (shown > 0) {
            const double scanned = std::max(0.0, ms - m_rowMs * rows) / double(shown);
            m_scanMsPerRow = m_scanMsPerRow > 0 ? (3 * m_scanMsPerRow + scanned) / 4 : scanned;
        }
        const double scan = m_scanMsPerRow * double(shown + batch.size());
        const double layout = std::min(std::max(AppendSliceMs - scan, scan), AppendLayoutMs);
        const size_t fit = size_t(layout / std::max(m_rowMs, 1e-3));
        // Grows by half at most, so that one slow guess costs one long pass.
        m_appendRows = std::clamp(std::min(fit, m_appendRows + m_appendRows / 2), AppendMinRows, AppendMaxRows);
    }
    return true;
}

bool HtmlView::InsertRows(Group &group, const std::vector<pugi::xml_node> &rows)
{
    QTextTable *last = m_tables[size_t(group.tables.back())].data();
    if (!last || !last->parentFrame())
        return false;
    RenderedHtml part = RenderRows(*m_document, palette(), group.table, rows, int(m_tables.size()),
                                   int(m_anchors.size()), false);
    // The rows take the widths and places of chunks before they are laid out.
    if (!m_scratch) {
        m_scratch = std::make_unique<QTextDocument>();
        m_scratch->setDefaultStyleSheet(PageStyle(*m_document, palette()));
    }
    m_scratch->setDefaultFont(document()->defaultFont());
    m_scratch->setHtml(part.html);
    std::vector<QPointer<QTextTable>> chunks;
    CollectTables(m_scratch->rootFrame(), chunks);
    for (const QPointer<QTextTable> &chunk : chunks) {
        SeparateBorders(chunk, false, false);
        QTextTableFormat format = chunk->format();
        if (!group.applied.isEmpty() && format.columnWidthConstraints().size() <= group.applied.size())
            format.setColumnWidthConstraints(group.applied);
        format.setTopMargin(-format.cellSpacing());
        chunk->setFormat(format);
    }
    // Added chunks go into frames of their own, a few each: the rich text lays out the frame
    // that takes chunks whole again, and its cost of inserting a frame grows with the frame's
    // neighbours.
    QTextCursor cursor(document());
    const bool framed = group.frame; // chunks were added before, in a frame
    if (!group.frame || group.frameChunks >= FrameChunks) {
        const int after = (group.frame ? group.frame->lastPosition() : last->lastPosition()) + 1;
        cursor.setPosition(after);
        QTextFrameFormat plain;
        plain.setMargin(0);
        plain.setPadding(0);
        plain.setBorder(0);
        group.frame = cursor.insertFrame(plain);
        group.frameChunks = 0;
    }
    QTextFrame *parent = group.frame;
    const int at = group.frameChunks == 0 ? parent->firstPosition() : last->lastPosition() + 1;
    cursor.setPosition(at);
    DropCollapsedBottom(last);
    const int before = document()->characterCount();
    {
        // Rows added below what the pane shows need no drawing: only the scroll bar changes.
        QAbstractTextDocumentLayout *layout = document()->documentLayout();
        const QSignalBlocker quiet(layout);
        cursor.insertFragment(QTextDocumentFragment(m_scratch.get()));
    }
    const int end = at + document()->characterCount() - before;
    KeepGlyphs(document()->findBlock(at), end);
    std::vector<QTextTable *> added;
    for (QTextFrame *frame : parent->childFrames()) {
        if (frame->firstPosition() > at && frame->lastPosition() < end) {
            if (auto *table = qobject_cast<QTextTable *>(frame))
                added.push_back(table);
        }
    }
    if (added.size() != part.tables.size() || added.empty())
        return false;
    if (group.frameChunks == 0 && framed) {
        // The rich text keeps the empty lines after a frame's last chunk and between two
        // frames: a frame after another is moved up by their height, onto the chunk before.
        QAbstractTextDocumentLayout *layout = document()->documentLayout();
        const qreal gap = layout->frameBoundingRect(added.front()).top() - layout->frameBoundingRect(last).bottom();
        if (std::abs(gap) >= 0.5) {
            QTextFrameFormat format = parent->frameFormat();
            format.setTopMargin(format.topMargin() - gap);
            const QSignalBlocker quiet(layout);
            parent->setFrameFormat(format);
        }
    }
    Added(added.front());
    group.frameChunks += int(added.size());
    const size_t from = group.tables.size();
    for (size_t k = 0; k < added.size(); ++k) {
        RenderedTable &table = part.tables[k];
        if (!table.regular || added[k]->rows() != table.rows || added[k]->columns() != table.columns)
            return false;
        group.tables.push_back(int(m_tables.size()));
        m_tableGroups.push_back(int(&group - m_groups.data()));
        m_tables.emplace_back(added[k]);
        m_rendered.tables.push_back(table);
    }
    m_rendered.cells.merge(part.cells);
    m_rendered.rows.merge(part.rows);
    m_anchors.insert(m_anchors.end(), part.anchors.begin(), part.anchors.end());
    group.lastRow = rows.back();
    m_shownRows += rows.size();
    // A table that was one chunk takes fixed widths from now on too.
    const bool first = group.widths.empty();
    const bool wider = Measure(group, first ? 0 : from);
    ApplyWidths(group, first || wider ? 0 : from);
    return true;
}

bool HtmlView::EndInSight(const Group &group) const
{
    const QTextTable *last = m_tables[size_t(group.tables.back())].data();
    return !last
           || document()->documentLayout()->frameBoundingRect(const_cast<QTextTable *>(last)).bottom()
                  <= verticalScrollBar()->value() + viewport()->height();
}

void HtmlView::Added(QTextFrame *first)
{
    QAbstractTextDocumentLayout *layout = document()->documentLayout();
    emit layout->documentSizeChanged(layout->documentSize());
    const qreal shownBottom = verticalScrollBar()->value() + viewport()->height();
    if (layout->frameBoundingRect(first).top() <= shownBottom)
        viewport()->update();
}

qreal HtmlView::TextWidth(int formatIndex, const QTextCharFormat &format, QStringView text)
{
    auto found = m_metrics.find(formatIndex);
    if (found == m_metrics.end()) {
        Metrics metrics{QFontMetricsF(format.font()), {}};
        metrics.latin.fill(-1);
        found = m_metrics.emplace(formatIndex, std::move(metrics)).first;
    }
    Metrics &metrics = found->second;
    // The sum of the advances: kerning and ligatures only narrow a text.
    qreal width = 0;
    for (const QChar c : text) {
        if (c.unicode() < metrics.latin.size()) {
            qreal &advance = metrics.latin[c.unicode()];
            if (advance < 0)
                advance = metrics.font.horizontalAdvance(c);
            width += advance;
        } else {
            width += metrics.font.horizontalAdvance(c);
        }
    }
    return width;
}

qreal HtmlView::CellWidth(QTextTable *table, const QTextTableFormat &tableFormat, int row, int column)
{
    const QTextTableCell cell = table->cellAt(row, column);
    if (!cell.isValid() || cell.columnSpan() > 1)
        return 0;
    const QTextCharFormat format = cell.format();
    const auto padding = [&](QTextFormat::Property property) {
        return format.hasProperty(property) ? format.doubleProperty(property) : tableFormat.cellPadding();
    };
    qreal widest = 0;
    for (QTextFrame::iterator it = cell.begin(); !it.atEnd(); ++it) {
        const QTextBlock block = it.currentBlock();
        if (!block.isValid())
            continue;
        qreal width = 0;
        for (QTextBlock::iterator part = block.begin(); !part.atEnd(); ++part) {
            const QTextFragment fragment = part.fragment();
            const QTextCharFormat charFormat = fragment.charFormat();
            if (charFormat.isImageFormat())
                width += charFormat.toImageFormat().width();
            else
                width += TextWidth(fragment.charFormatIndex(), charFormat, fragment.text());
        }
        const QTextBlockFormat blockFormat = block.blockFormat();
        widest = std::max(widest, width + blockFormat.leftMargin() + blockFormat.rightMargin()
                                      + blockFormat.textIndent());
    }
    return widest + padding(QTextFormat::TableCellLeftPadding) + padding(QTextFormat::TableCellRightPadding)
           + format.doubleProperty(QTextFormat::TableCellLeftBorder) + format.doubleProperty(CollapsedLeftBorder)
           + format.doubleProperty(QTextFormat::TableCellRightBorder);
}

bool HtmlView::Measure(Group &group, size_t fromTable)
{
    bool wider = false;
    const bool first = group.widths.empty();
    for (size_t k = fromTable; k < group.tables.size(); ++k) {
        QTextTable *table = m_tables[size_t(group.tables[k])].data();
        if (!table)
            continue;
        if (group.widths.size() < size_t(table->columns()))
            group.widths.resize(size_t(table->columns()));
        const QTextTableFormat format = table->format();
        for (int row = 0; row < table->rows(); ++row) {
            for (int column = 0; column < table->columns(); ++column)
                wider = Widen(group, column, CellWidth(table, format, row, column)) || wider;
        }
    }
    return wider && !first;
}

bool HtmlView::Widen(Group &group, int column, qreal width)
{
    if (column < 0 || size_t(column) >= group.widths.size() || width <= group.widths[size_t(column)])
        return false;
    group.widths[size_t(column)] = width;
    return true;
}

void HtmlView::ApplyWidths(Group &group, size_t fromTable)
{
    QTextTable *first = m_tables[size_t(group.tables.front())].data();
    if (!first || group.widths.empty())
        return;
    if (group.windowed)
        m_widths[group.table.internal_object()] = group.widths;
    const QTextTableFormat format = first->format();
    const int columns = int(group.widths.size());
    // Whole pixels and some to spare, so that no chunk needs more than its column gets.
    std::vector<qreal> natural;
    qreal naturalSum = 0;
    for (const qreal width : group.widths) {
        natural.push_back(std::ceil(width) + 2);
        naturalSum += natural.back();
    }
    const QTextFrameFormat root = first->document()->rootFrame()->frameFormat();
    qreal room = viewport()->width() - root.leftMargin() - root.rightMargin() - 2 * root.padding()
                 - 2 * root.border() - format.leftMargin() - format.rightMargin();
    if (format.width().type() == QTextLength::PercentageLength)
        room = room * format.width().rawValue() / 100.0;
    room -= (columns + 1) * format.cellSpacing() + 2 * format.border() + 16;
    // A table of a given width shares it out while its content fits; otherwise the columns
    // keep the width of their content and the pane scrolls sideways (columns narrowed to wrap
    // their texts take the rich text several times as long to lay out).
    const bool shares = naturalSum <= room && format.width().type() == QTextLength::PercentageLength;
    QList<QTextLength> widths;
    for (const qreal width : natural) {
        widths << (shares ? QTextLength(QTextLength::PercentageLength, 100.0 * width / naturalSum)
                          : QTextLength(QTextLength::FixedLength, width));
    }
    if (widths != group.applied)
        fromTable = 0;
    group.applied = widths;
    for (size_t k = fromTable; k < group.tables.size(); ++k) {
        QTextTable *table = m_tables[size_t(group.tables[k])].data();
        if (!table)
            continue;
        QTextTableFormat tableFormat = table->format();
        // Each chunk after the first lies on the bottom border of the one before, the space
        // between the two taken away.
        // The first chunk of a window lies below the room of the rows above it.
        const qreal margin = k > 0 ? (k == 1 ? group.above : 0) - tableFormat.cellSpacing() : tableFormat.topMargin();
        if (tableFormat.columnWidthConstraints() == widths && tableFormat.topMargin() == margin)
            continue;
        tableFormat.setColumnWidthConstraints(widths);
        tableFormat.setTopMargin(margin);
        table->setFormat(tableFormat);
    }
}

void HtmlView::resizeEvent(QResizeEvent *event)
{
    QTextBrowser::resizeEvent(event);
    if (verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn)
        KeepScrollBar();
    for (Group &group : m_groups) {
        if (!group.widths.empty())
            ApplyWidths(group, group.tables.size()); // all, when the widths change
    }
    FollowScroll(); // a taller pane shows more rows
}

HtmlElement HtmlView::AnchorElement(const QString &href) const
{
    if (!href.startsWith(QStringLiteral("zem:")))
        return {};
    bool ok = false;
    const qsizetype index = href.mid(4).toLongLong(&ok);
    if (!ok || index < 0 || size_t(index) >= m_anchors.size())
        return {};
    return HtmlElement(m_document.get(), m_anchors[size_t(index)]);
}

HtmlElement HtmlView::FocusedElement() const
{
    const QTextCursor cursor = textCursor();
    if (!cursor.hasSelection())
        return {};
    QTextCursor probe(document());
    probe.setPosition(cursor.selectionStart() + 1);
    return AnchorElement(probe.charFormat().anchorHref());
}

void HtmlView::OnAnchorClicked(const QUrl &link)
{
    const HtmlElement element = AnchorElement(link.toString());
    if (element.IsNull())
        return;
    m_document->SetActiveElement(element);
    m_document->RunClick();
}

void HtmlView::keyPressEvent(QKeyEvent *event)
{
    qint32 keyCode = VirtualKey(event->key());
    if (keyCode != 0) {
        if (const HtmlElement focused = FocusedElement(); !focused.IsNull())
            m_document->SetActiveElement(focused);
        bool cancel = false;
        emit DocumentKeyDown(keyCode, cancel);
        if (cancel) {
            event->accept();
            return;
        }
    }
    QTextBrowser::keyPressEvent(event);
}

void HtmlView::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept();
}

qint32 HtmlView::VirtualKey(int qtKey)
{
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return 65 + (qtKey - Qt::Key_A);
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return 48 + (qtKey - Qt::Key_0);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return 112 + (qtKey - Qt::Key_F1);
    switch (qtKey) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    default: return 0;
    }
}

} // namespace platform::html
