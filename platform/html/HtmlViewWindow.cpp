// The page view's windowing of long tables: rows added as they come into sight, widths kept.

#include "platform/html/HtmlView.h"
#include "platform/html/HtmlView_p.h"

#include <QAbstractTextDocumentLayout>
#include <QElapsedTimer>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextTable>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace platform::html {

using detail::CollapsedLeftBorder;
using detail::CollectTables;
using detail::DropCollapsedBottom;
using detail::Hides;
using detail::KeepGlyphs;
using detail::SeparateBorders;
using detail::Shown;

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
    PlaceWindow(group);
}

void HtmlView::PlaceWindow(Group &group)
{
    if (group.tables.size() < 2)
        return;
    group.above = qreal((group.first - ChunkRows) / ChunkRows) * m_periods[group.table.internal_object()];
    if (QTextTable *start = m_tables[size_t(group.tables[1])].data()) {
        QTextTableFormat format = start->format();
        if (format.topMargin() != group.above - format.cellSpacing()) {
            format.setTopMargin(group.above - format.cellSpacing());
            start->setFormat(format);
        }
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

void HtmlView::scrollContentsBy(int dx, int dy)
{
    // A scroll that moves a window draws nothing before the window is rendered (FollowScroll,
    // which follows), and then in a turn of the event loop of its own.
    if (!m_moving && !m_drawMoved->isActive() && MoveWindows()) {
        viewport()->setUpdatesEnabled(false);
        m_drawMoved->start(0);
    }
    QTextBrowser::scrollContentsBy(dx, dy);
}

void HtmlView::FollowScroll()
{
    if (m_moving)
        return;
    // A window rendered measures its chunks afresh: once more when the height of a chunk
    // was not what the window was placed by.
    for (int pass = 0; pass < 3 && MoveWindows(); ++pass) {
        // Drawn in the next turn of the event loop, so that the turn of a move holds its
        // rendering alone.
        if (pass == 0 && !m_drawMoved->isActive()) {
            viewport()->setUpdatesEnabled(false);
            m_drawMoved->start(0);
        }
        const QScopedValueRollback following(m_following, true);
        Render();
    }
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
        // The chunks in sight: a move renders in one turn, so that it takes no more rows than
        // the pane shows.
        const qint64 next = from;
        const size_t count = size_t(to + 1 - next) * ChunkRows;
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
// A pass and the repaint after it fit well inside a frame.
constexpr double AppendSliceMs = 12;
constexpr double AppendSightMs = 8; // rows added in sight: their repaint follows the pass
constexpr double AppendLayoutMs = 12; // at most, whatever the scan takes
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
    if (m_document->AppendedRows().empty() && m_sizing->isActive())
        SizeChanged(); // the last rows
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
    // Measured before they are inserted, so that they are laid out once, with the widths
    // they widen the columns to; the chunks there take those widths first, in sight at once.
    if (group.widths.empty())
        Measure(group, 0); // a table that was one chunk takes fixed widths from now on too
    MetricsByFormat scratchMetrics;
    for (const QPointer<QTextTable> &chunk : chunks) {
        SeparateBorders(chunk, false, false);
        Measure(group, chunk, scratchMetrics);
    }
    ApplyWidths(group, group.tables.size());
    for (const QPointer<QTextTable> &chunk : chunks) {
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
    QAbstractTextDocumentLayout *layout = document()->documentLayout();
    // Rows added below what the pane shows need no drawing: only the scroll bar changes. The
    // rich text would draw the pane again for the frames around them that it lays out anew.
    const bool unseen = layout->frameBoundingRect(last).bottom() > verticalScrollBar()->value() + viewport()->height();
    QSignalBlocker quiet(layout);
    quiet.unblock();
    if (unseen)
        quiet.reblock();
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
        const QSignalBlocker inserting(layout);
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
        const qreal gap = layout->frameBoundingRect(added.front()).top() - layout->frameBoundingRect(last).bottom();
        if (std::abs(gap) >= 0.5) {
            QTextFrameFormat format = parent->frameFormat();
            format.setTopMargin(format.topMargin() - gap);
            const QSignalBlocker quiet(layout);
            parent->setFrameFormat(format);
        }
    }
    group.frameChunks += int(added.size());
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
    quiet.unblock();
    Added(added.front());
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
    const qreal shownBottom = verticalScrollBar()->value() + viewport()->height();
    if (layout->frameBoundingRect(first).top() <= shownBottom) {
        SizeChanged();
        viewport()->update();
    } else if (!m_sizing->isActive()) {
        m_sizing->start();
    }
}

void HtmlView::SizeChanged()
{
    m_sizing->stop();
    QAbstractTextDocumentLayout *layout = document()->documentLayout();
    emit layout->documentSizeChanged(layout->documentSize());
}

qreal HtmlView::TextWidth(MetricsByFormat &metrics, int formatIndex, const QTextCharFormat &format,
                          QStringView text)
{
    auto found = metrics.find(formatIndex);
    if (found == metrics.end()) {
        Metrics measured{QFontMetricsF(format.font()), {}};
        measured.latin.fill(-1);
        found = metrics.emplace(formatIndex, std::move(measured)).first;
    }
    Metrics &font = found->second;
    // The sum of the advances: kerning and ligatures only narrow a text.
    qreal width = 0;
    for (const QChar c : text) {
        if (c.unicode() < font.latin.size()) {
            qreal &advance = font.latin[c.unicode()];
            if (advance < 0)
                advance = font.font.horizontalAdvance(c);
            width += advance;
        } else {
            width += font.font.horizontalAdvance(c);
        }
    }
    return width;
}

qreal HtmlView::CellWidth(QTextTable *table, const QTextTableFormat &tableFormat, int row, int column,
                          MetricsByFormat &metrics)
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
                width += TextWidth(metrics, fragment.charFormatIndex(), charFormat, fragment.text());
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
        if (QTextTable *table = m_tables[size_t(group.tables[k])].data())
            wider = Measure(group, table, m_metrics) || wider;
    }
    return wider && !first;
}

bool HtmlView::Measure(Group &group, QTextTable *table, MetricsByFormat &metrics)
{
    bool wider = false;
    if (group.widths.size() < size_t(table->columns()))
        group.widths.resize(size_t(table->columns()));
    const QTextTableFormat format = table->format();
    for (int row = 0; row < table->rows(); ++row) {
        for (int column = 0; column < table->columns(); ++column)
            wider = Widen(group, column, CellWidth(table, format, row, column, metrics)) || wider;
    }
    return wider;
}

bool HtmlView::Widen(Group &group, int column, qreal width)
{
    if (column < 0 || size_t(column) >= group.widths.size() || width <= group.widths[size_t(column)])
        return false;
    group.widths[size_t(column)] = width;
    return true;
}

void HtmlView::ApplyWidths(Group &group, size_t fromTable, bool lazy)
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
    const bool changed = widths != group.applied;
    group.applied = widths;
    if (changed)
        group.stale.clear(); // all are looked at again; else those left still wait
    if (changed && lazy && first->document() == document()) {
        // The chunks before those given take the widths now when in sight, the others in the
        // passes that follow, so that no pass lays out more than a screen of them again.
        QAbstractTextDocumentLayout *layout = document()->documentLayout();
        const qreal top = verticalScrollBar()->value();
        const qreal bottom = verticalScrollBar()->value() + viewport()->height();
        for (size_t k = 0; k < fromTable && k < group.tables.size(); ++k) {
            QTextTable *table = m_tables[size_t(group.tables[k])].data();
            if (!table)
                continue;
            const QRectF place = layout->frameBoundingRect(table);
            if (place.bottom() >= top && place.top() <= bottom)
                SetWidths(group, k);
            else
                group.stale.push_back(k);
        }
    } else if (changed) {
        fromTable = 0;
    }
    for (size_t k = fromTable; k < group.tables.size(); ++k)
        SetWidths(group, k);
    if (!group.stale.empty()) {
        m_renderQueued = true;
        m_pass->start(0);
    }
}

void HtmlView::SetWidths(Group &group, size_t k)
{
    QTextTable *table = m_tables[size_t(group.tables[k])].data();
    if (!table)
        return;
    QTextTableFormat tableFormat = table->format();
    // Each chunk after the first lies on the bottom border of the one before, the space
    // between the two taken away.
    // The first chunk of a window lies below the room of the rows above it.
    const qreal margin = k > 0 ? (k == 1 ? group.above : 0) - tableFormat.cellSpacing() : tableFormat.topMargin();
    if (tableFormat.columnWidthConstraints() == group.applied && tableFormat.topMargin() == margin)
        return;
    tableFormat.setColumnWidthConstraints(group.applied);
    tableFormat.setTopMargin(margin);
    table->setFormat(tableFormat);
}

bool HtmlView::ApplyStaleWidths(double budgetMs)
{
    QElapsedTimer slice;
    slice.start();
    for (Group &group : m_groups) {
        while (!group.stale.empty()) {
            if (double(slice.nsecsElapsed()) / 1e6 >= budgetMs)
                return true;
            SetWidths(group, group.stale.back());
            group.stale.pop_back();
        }
    }
    return false;
}

} // namespace platform::html
