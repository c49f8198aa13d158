// The page view's rendering: the document into rich text, and changes applied in place.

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

namespace {

// Collapsed borders lay a table out half a pixel lower when its top or bottom edge is of an odd
// width, and what follows it a whole pixel lower: the bottom margin of a table that ends its
// group holds that pixel.
constexpr int CollapsedBottom = QTextFormat::UserProperty + 2;
constexpr qreal CollapsedBottomMargin = 1;
} // namespace

namespace detail {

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
} // namespace detail

using detail::CollectTables;
using detail::KeepGlyphs;
using detail::SeparateBorders;
using detail::Shown;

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
    // A table writes the rows of a short slice now, the rest is added between events, as rows
    // appended are: the rows of FirstRows, enough to fill most of a pane, or, scrolled, those
    // down to the bottom of what the pane shows (rows are a line high at least), so that the
    // place is kept.
    const qreal shownRows = (vertical + std::max(viewport()->height(), 200)) / std::max(1, fontMetrics().lineSpacing());
    const size_t toBottom = size_t(std::ceil(shownRows / ChunkRows)) * ChunkRows;
    m_windows.shown = m_renderWhole ? 0 : vertical > 0 ? toBottom : std::min(toBottom, FirstRows);
    m_windows.walkAll = m_renderWhole;
    m_renderWhole = false;
    std::vector<pugi::xml_node> later;
    bool whole = false; // rows were left out of a table that the view cannot add them to
    // Unchanged since the last rendering (a window moves): the rows of windowed tables are
    // those the view holds, so that a long table is not walked again.
    const bool unchanged = m_document->Revision() == m_renderedRevision && m_document->AppendedRows().empty();
    for (const Group &group : m_groups) {
        if (unchanged && group.windowed && group.walk.Done()) {
            if (const auto window = m_windows.tables.find(group.table.internal_object()); window != m_windows.tables.end())
                window->second.rows = &group.rows;
        }
    }
    m_rendered = RenderHtml(*m_document, palette(), &m_windows);
    for (auto &[table, window] : m_windows.tables)
        window.rows = nullptr;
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
                        rendered.windowed, std::move(rendered.rows), rendered.first, rendered.count, 0, {},
                        rendered.walk};
            if (group.windowed)
                m_windows.tables[group.table.internal_object()] = {group.first, group.count};
            const bool regular = std::all_of(group.tables.begin(), group.tables.end(), [this](int table) {
                return m_rendered.tables[size_t(table)].regular;
            });
            if (!regular) {
                whole = whole || !rendered.later.empty() || !rendered.walk.Done();
                continue;
            }
            later.insert(later.end(), rendered.later.begin(), rendered.later.end());
            for (const int table : group.tables)
                m_tableGroups[size_t(table)] = int(m_groups.size());
            m_groupOfTable[group.table.internal_object()] = m_groups.size();
            m_groups.push_back(std::move(group));
            if (m_groups.back().tables.size() > 1 || !rendered.later.empty()) {
                // A table that grows by chunks takes its widths before the first layout, so
                // that the rows added do not lay out the first chunk again. A window keeps
                // the widths of the rows shown before, so that columns stay put.
                Group &added = m_groups.back();
                if (added.windowed)
                    added.widths = m_widths[added.table.internal_object()];
                Measure(added, 0);
                ApplyWidths(added, 0);
            }
        }
    } else {
        m_tables.clear(); // the rich text made tables of its own: no change in place
        whole = std::any_of(m_rendered.groups.begin(), m_rendered.groups.end(), [](const RenderedGroup &group) {
            return !group.later.empty() || !group.walk.Done();
        });
    }
    m_rendered.groups.clear();
    // The first document belongs to the text control, which deletes it itself.
    const bool ours = shown->parent() == this;
    m_shownRows = m_rendered.rows.size() + later.size();
    for (const Group &group : m_groups)
        m_shownRows += group.windowed ? group.rows.size() - group.count - ChunkRows : 0;
    m_appendRows = ChunkRows; // the costs of another page
    m_rowMs = m_scanMsPerRow = 0;
    KeepScrollBar();
    KeepGlyphs(next->begin(), next->characterCount());
    // Windows of a known height of chunks take their room before the first layout, which then
    // lays out what the pane shows first and the rest from the event loop; they are measured
    // again a little later.
    bool placed = false;
    for (Group &group : m_groups) {
        if (group.windowed && m_periods[group.table.internal_object()] > 0) {
            PlaceWindow(group);
            placed = true;
        }
    }
    setDocument(next);
    m_sizing->stop(); // the scroll bar takes the new document's size
    // A window that moves can do so from a signal of the document's layout (a scroll range
    // that shrinks), which goes on with its document after the render: that one goes later.
    if (ours && m_following)
        shown->deleteLater();
    else if (ours)
        delete shown;
    for (Group &group : m_groups) {
        if (group.windowed && m_periods[group.table.internal_object()] <= 0)
            Space(group);
    }
    if (placed)
        m_spacing->start();

    verticalScrollBar()->setValue(vertical);
    horizontalScrollBar()->setValue(horizontal);
    Rendered();
    if (whole) {
        m_renderWhole = true;
        Render();
        return;
    }
    m_adding = !later.empty();
    if (m_adding)
        m_document->AppendLater(later);
    if (m_adding || Walking()) {
        m_renderQueued = true;
        m_pass->start(0);
    }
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
        const qreal width = CellWidth(edit.table, edit.table->format(), edit.row, edit.column, m_metrics);
        if (Widen(owner, edit.column, width))
            ApplyWidths(owner, owner.tables.size());
    }
    return true;
}

} // namespace platform::html
