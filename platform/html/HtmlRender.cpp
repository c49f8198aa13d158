/*
 * Writes the body of a document as the simpler HTML that Qt's rich text can lay out, and records
 * which table, row, cell or anchor a node became. RenderHtml, RenderRows and RenderLink each fill
 * a RenderedHtml through a Writer, whose Element and Children call each other down the tree and
 * keep a stack of the open tables. A long table of plain rows is split into tables of ChunkRows
 * rows, and may be written only in part when RowWindows asks for it. Links carry their place in
 * the anchors list as address, so that list must grow in the order of writing.
 */
#include "platform/html/HtmlView.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace platform::html {

namespace {

bool Is(const char *name, const char *tag)
{
    return qstricmp(name, tag) == 0;
}

// These are closed in their own tag, and their children are not written.
bool IsVoid(const char *name)
{
    return Is(name, "br") || Is(name, "img") || Is(name, "hr") || Is(name, "input");
}

// What lies in these is not page text, so they are left out with all their content.
bool Skipped(const char *name)
{
    return Is(name, "script") || Is(name, "style") || Is(name, "head") || Is(name, "title")
           || Is(name, "meta") || Is(name, "link") || Is(name, "noscript");
}

// A length of a template beyond what a page can show (cellspacing="2147483647") would keep the
// rich text laying out for minutes: lengths are held to this many pixels, spans to this many
// cells, percentages to 100.
constexpr double MaxLength = 10000;
constexpr int MaxSpan = 1000;

bool IsLengthAttribute(const char *key)
{
    for (const char *name : {"cellspacing", "cellpadding", "border", "width", "height", "hspace",
                             "vspace", "colspan", "rowspan"})
        if (Is(key, name))
            return true;
    return false;
}

// A number (with "%", "px" or "*" after it) held to the range its attribute can show; other
// values as written.
QString SaneLength(const char *key, const QString &value)
{
    // Takes the number and its unit apart. A value with anything else in it does not match and is
    // left alone.
    static const QRegularExpression Number(
        QStringLiteral("^\\s*([+-]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][+-]?\\d+)?)\\s*(%|px|\\*)?\\s*$"));
    const QRegularExpressionMatch match = Number.match(value);
    if (!match.hasMatch())
        return value;
    const QString unit = match.captured(2);
    const bool span = Is(key, "colspan") || Is(key, "rowspan");
    const double high = span ? MaxSpan : unit == u'%' ? 100 : MaxLength;
    const double number = match.captured(1).toDouble();
    // A number too large for a double counts as the upper limit. So cellspacing 2147483647 becomes
    // 10000, width 150% becomes 100%, and colspan 0 becomes 1, since a cell covers at least one
    // column.
    const double sane = std::clamp(std::isfinite(number) ? number : high, span ? 1.0 : 0.0, high);
    // Spans are whole numbers: 2.7 becomes 2.
    return QString::number(span ? std::floor(sane) : sane, 'g', 10) + unit;
}

// Numbers in a style value held to the same range (colours such as #123456 stay as written).
QString SaneStyleValue(const QString &value)
{
    // A number may not follow a letter, digit, point or #, which leaves names such as h1 and
    // colours whole.
    static const QRegularExpression Number(
        QStringLiteral("(?<![#\\w.])[+-]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][+-]?\\d+)?"));
    QString sane;
    qsizetype at = 0;
    for (const QRegularExpressionMatch &match : Number.globalMatch(value)) {
        const double number = match.captured().toDouble();
        sane += value.mid(at, match.capturedStart() - at);
        // A number within the range keeps its spelling. One beyond it is cut on its own side:
        // 99999px becomes 10000px and -99999px becomes -10000px.
        sane += std::abs(number) <= MaxLength
                    ? match.captured()
                    : QString::number(std::isfinite(number) && number < 0 ? -MaxLength : MaxLength);
        at = match.capturedEnd();
    }
    // What follows the last number; with no number at all this is the whole value.
    return sane + value.mid(at);
}

// The help address "mk:@MSITStore:<file>::/<topic>" names the topic file in the help folder.
QString FramePath(const QString &source)
{
    // With the prefix gone, "C:\help\a.chm::/x.htm" becomes "C:\help\a.chm/x.htm": the file name
    // serves as a folder.
    static const QString Store = QStringLiteral("mk:@MSITStore:");
    if (source.startsWith(Store, Qt::CaseInsensitive)) {
        const QString rest = source.mid(Store.size());
        const qsizetype split = rest.indexOf(QStringLiteral("::/"));
        if (split >= 0)
            return rest.left(split) + u'/' + rest.mid(split + 3);
    }
    if (source.startsWith(QStringLiteral("file://")))
        return source.mid(7);
    // Any other source with a colon that does not begin with a slash is taken for an address and
    // gives an empty path, which Frame does not load.
    return source.contains(u':') && !source.startsWith(u'/') ? QString() : source;
}

// Walks a tree once and appends to one RenderedHtml. The table stack, the frame depth and the
// current group tell each element where it stands, so they must be put back on the way out.
class Writer
{
public:
    explicit Writer(RenderedHtml &out, const RowWindows *windows = nullptr)
        : m_out(out)
        , m_windows(windows)
    {}

    // Writes one element with its content. Links, buttons and frames are dealt with first and
    // leave early; the rest get a table place, a tag, their content and an end tag. rowColour is
    // the colour of the row around a cell and is empty for others.
    void Element(pugi::xml_node node, const QString &rowColour = {})
    {
        // From here the opening tag of a table can be copied for its further chunks.
        const qsizetype tagStart = m_out.html.size();
        const char *name = node.name();
        if (Skipped(name) || Is(name, "zem-limbo"))
            return;
        // display and visibility only decide whether the element shows, and width becomes an
        // attribute of the tag. The other declarations are kept in their order.
        QString display, visibility, width, background;
        QStringList style;
        for (const QString &part : QString::fromUtf8(node.attribute("style").value()).split(u';')) {
            const qsizetype colon = part.indexOf(u':');
            if (colon <= 0)
                continue;
            const QString key = part.left(colon).trimmed().toLower();
            const QString value = SaneStyleValue(part.mid(colon + 1).trimmed());
            if (key == u"display")
                display = value.toLower();
            else if (key == u"visibility")
                visibility = value.toLower();
            else if (key == u"width")
                width = value;
            else {
                if (key == u"background-color")
                    background = value;
                style << key + u':' + value;
            }
        }
        // Leaves before anything is written or counted, so that a hidden row takes no row number.
        if (display == u"none" || visibility == u"hidden")
            return;

        const bool isRow = Is(name, "tr");
        const bool isCell = Is(name, "td") || Is(name, "th");
        const bool isLink = Is(name, "a") && node.attribute("href");
        const bool isButton = Is(name, "button")
                              || (Is(name, "input") && (Is(node.attribute("type").value(), "button")
                                                        || Is(node.attribute("type").value(), "submit")));
        // Other elements with a tabindex get an anchor around their content further down, so that
        // they can be reached like links.
        const bool focusable = !isLink && !isButton && node.attribute("tabindex");

        if (isLink || isButton) {
            // The number is the place the node takes in the anchors list on the next line. The
            // fourth anchor has the address zem:3.
            m_out.html += QStringLiteral("<a href=\"zem:%1\"").arg(m_out.anchors.size());
            m_out.anchors.push_back(node);
            QString classes = QString::fromUtf8(node.attribute("class").value());
            if (isButton)
                classes = QString(QStringLiteral("zemButton ") + classes).trimmed();
            if (!classes.isEmpty())
                m_out.html += u" class=\"" + classes.toHtmlEscaped() + u'"';
            if (!style.isEmpty())
                m_out.html += u" style=\"" + style.join(u';').toHtmlEscaped() + u'"';
            m_out.html += u'>';
            // Buttons keep a blank on each side inside their face.
            if (isButton)
                m_out.html += QStringLiteral("&#160;");
            // An input has no content; its caption is in the value attribute.
            if (Is(name, "input"))
                m_out.html += QString::fromUtf8(node.attribute("value").value()).toHtmlEscaped();
            else
                Children(node, {});
            if (isButton)
                m_out.html += QStringLiteral("&#160;");
            m_out.html += QStringLiteral("</a>");
            return;
        }

        if (Is(name, "iframe")) {
            Frame(QString::fromUtf8(node.attribute("src").value()));
            return;
        }

        const bool isTable = Is(name, "table");
        // Only tables outside tables and frames go into chunks.
        const bool grouped = isTable && m_tables.empty() && m_depth == 0;
        if (isTable) {
            m_tables.push_back({int(m_out.tables.size())});
            m_out.tables.emplace_back();
            // Tables of a frame are not regular from the start. Others lose the mark when they
            // have a footer, a caption, a cell spanning rows or a row without cells.
            m_out.tables.back().regular = m_depth == 0;
            if (grouped)
                m_out.groups.push_back({node, {m_tables.back().index}, {}, false, {}, 0, 0, {}, {}});
        } else if (!m_tables.empty() && (Is(name, "tfoot") || Is(name, "caption"))) {
            m_out.tables[size_t(m_tables.back().index)].regular = false;
        }
        // The innermost open table. Both pointers lead into vectors that grow with nested tables,
        // so they hold only until the children are written.
        TablePlace *place = m_tables.empty() ? nullptr : &m_tables.back();
        RenderedTable *table = place ? &m_out.tables[size_t(place->index)] : nullptr;
        if (isRow && place) {
            // Rows are numbered from 0 in the order of writing, and the columns start again.
            place->row = table->rows++;
            place->column = 0;
            // Frames are left out, as their nodes end with the frame's document.
            if (m_depth == 0)
                m_out.rows[node.internal_object()] = {place->index, place->row, rowColourOf(node, background)};
            // With one table open this is a row of the outer table itself, not of one nested in a
            // cell.
            if (m_tables.size() == 1 && m_group >= 0)
                m_out.groups[size_t(m_group)].lastRow = node;
        } else if (isCell && place && place->row >= 0) {
            // The column moves on by the span: a cell at column 1 with colspan 3 puts the next one
            // at column 4.
            const int span = std::clamp(node.attribute("colspan").as_int(1), 1, MaxSpan);
            if (node.attribute("rowspan").as_int(1) > 1)
                table->regular = false;
            if (m_depth == 0) {
                // A cell is plain when it holds text and no elements. It is recorded as such only
                // if some text is left after collapsing the blanks, along with whether it has no
                // colour of its own.
                bool plain = true;
                QString text;
                for (pugi::xml_node child : node.children()) {
                    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
                        text += QString::fromUtf8(child.value());
                    else if (child.type() == pugi::node_element)
                        plain = false;
                }
                m_out.cells[node.internal_object()]
                    = {place->index, place->row, place->column, plain && !CollapsedText(text).isEmpty(),
                       !node.attribute("bgcolor") && background.isEmpty()};
            }
            place->column += span;
        }

        m_out.html += u'<' + QString::fromUtf8(name);
        bool hasWidth = false, hasColour = false;
        for (pugi::xml_attribute attribute : node.attributes()) {
            const char *key = attribute.name();
            // Ids and names stay out: the rich text would make each an anchor name, a char
            // format of its own that its format store cannot tell apart quickly (quadratic).
            if (Is(key, "style") || Is(key, "tabindex") || Is(key, "id") || Is(key, "name")
                || std::strncmp(key, "on", 2) == 0)
                continue;
            hasWidth = hasWidth || Is(key, "width");
            hasColour = hasColour || Is(key, "bgcolor");
            QString value = QString::fromUtf8(attribute.value());
            if (IsLengthAttribute(key))
                value = SaneLength(key, value);
            // The parser has resolved the entities, so quotes and other signs must be escaped
            // again.
            m_out.html += u' ' + QString::fromUtf8(key) + u"=\"" + value.toHtmlEscaped() + u'"';
        }
        // A width attribute of the page wins over the one from its style.
        if (!width.isEmpty() && !hasWidth)
            m_out.html += u" width=\"" + width.toHtmlEscaped() + u'"';
        // Rows pass their colour to their cells, which is where the rich text draws it.
        const QString colour = isRow ? (background.isEmpty()
                                            ? QString::fromUtf8(node.attribute("bgcolor").value())
                                            : background)
                                     : QString();
        // The colour of the row is passed one level down, to cells that have none of their own.
        if (isCell && !hasColour && background.isEmpty() && !rowColour.isEmpty())
            m_out.html += u" bgcolor=\"" + rowColour.toHtmlEscaped() + u'"';
        if (!style.isEmpty())
            m_out.html += u" style=\"" + style.join(u';').toHtmlEscaped() + u'"';
        if (IsVoid(name)) {
            m_out.html += QStringLiteral(" />");
            return;
        }
        m_out.html += u'>';
        if (focusable) {
            m_out.html += QStringLiteral("<a href=\"zem:%1\">").arg(m_out.anchors.size());
            m_out.anchors.push_back(node);
        }
        std::vector<pugi::xml_node> plainRows;
        if (grouped) {
            // A window moved over a table unchanged since: its rows are those known.
            const RowWindow *window = nullptr;
            if (m_windows) {
                const auto given = m_windows->tables.find(node.internal_object());
                window = given != m_windows->tables.end() ? &given->second : nullptr;
            }
            // Copies the known rows instead of walking the table again.
            if (window && window->rows) {
                plainRows = *window->rows;
            } else if (m_windows && m_windows->threshold > 0 && !m_windows->walkAll) {
                // A long table's rows down to the end of its window, enough to tell it long;
                // the view walks the rest between events.
                RowWalk walk{node.first_child(), {}};
                // One row more than the threshold proves the table long. The window also needs its
                // rows, and a further chunk lets its end be cut at the rows really there.
                const size_t limit = std::max(m_windows->threshold + 1, window ? window->first + window->count + ChunkRows : 0);
                // Hidden rows count as visits but are not collected, so one call may bring fewer
                // rows than asked for.
                while (!walk.Done() && walk.plain && plainRows.size() < limit)
                    WalkRows(walk, plainRows, limit - plainRows.size());
                // A table that turns out not to be plain is written whole, so the rows found so
                // far are dropped. Otherwise an unfinished walk is kept in the group, to be taken
                // up where it stopped.
                if (!walk.plain)
                    plainRows.clear();
                else if (!walk.Done())
                    m_out.groups.back().walk = walk;
            } else {
                plainRows = PlainRows(node);
            }
        }
        // One chunk or less is written as an ordinary table, with its sections.
        if (plainRows.size() > size_t(ChunkRows)) {
            const int outer = m_group;
            m_group = int(m_out.groups.size()) - 1;
            // Passes all that was written since the tag began, so that later chunks open in the
            // same way.
            ChunkedRows(node, plainRows, m_out.html.mid(tagStart));
            m_group = outer;
        } else if (grouped) {
            const int outer = m_group;
            m_group = int(m_out.groups.size()) - 1;
            Children(node, colour);
            m_group = outer;
        } else {
            Children(node, colour);
        }
        if (focusable)
            m_out.html += QStringLiteral("</a>");
        m_out.html += QStringLiteral("</") + QString::fromUtf8(name) + u'>';
        if (isRow && place) {
            // Nested tables may have moved both lists.
            place = &m_tables.back();
            table = &m_out.tables[size_t(place->index)];
            if (place->column == 0)
                table->regular = false; // the rich text may drop a row without cells
            // The widest row gives the number of columns.
            table->columns = std::max(table->columns, place->column);
            // No row is open now; a cell met outside a row is not recorded.
            place->row = -1;
        }
        if (isTable)
            m_tables.pop_back();
    }

    // Text is escaped again as the parser resolved its entities. Comments and other nodes are
    // dropped.
    void Children(pugi::xml_node node, const QString &rowColour)
    {
        for (pugi::xml_node child : node.children()) {
            switch (child.type()) {
            case pugi::node_pcdata:
            case pugi::node_cdata:
                m_out.html += QString::fromUtf8(child.value()).toHtmlEscaped();
                break;
            case pugi::node_element:
                Element(child, rowColour);
                break;
            default:
                break;
            }
        }
    }

    // Rows of a table as further chunks of it, each opened like the table.
    void AppendedRows(pugi::xml_node table, const std::vector<pugi::xml_node> &rows)
    {
        m_out.groups.push_back({table, {}, {}, false, {}, 0, 0, {}, {}});
        // The group just added must be the first of the output, so this is called on a fresh
        // RenderedHtml.
        m_group = 0;
        const QString open = OpenTag(table);
        for (size_t start = 0; start < rows.size(); start += ChunkRows) {
            m_out.html += open;
            // With one table on the stack the rows are recorded as rows of an outer table, as in a
            // full render.
            StartChunk();
            for (size_t i = start; i < std::min(rows.size(), start + ChunkRows); ++i)
                Element(rows[i]);
            m_out.html += QStringLiteral("</table>");
            m_tables.pop_back();
        }
    }

private:
    // The opening tag of a table as Element writes it.
    QString OpenTag(pugi::xml_node table)
    {
        // Lets a second writer write a copy of the table that has the attributes and no rows, cuts
        // that text out again and takes back the table it counted. So the tag follows the same
        // rules as in Element without repeating them.
        Writer probe(m_out);
        const qsizetype start = m_out.html.size();
        const size_t tables = m_out.tables.size(), groups = m_out.groups.size();
        pugi::xml_document empty;
        pugi::xml_node copy = empty.append_child(table.name());
        for (pugi::xml_attribute attribute : table.attributes())
            copy.append_copy(attribute);
        probe.m_depth = 1; // no group, no anchors kept
        probe.Element(copy);
        QString tag = m_out.html.mid(start);
        m_out.html.truncate(start);
        m_out.tables.resize(tables);
        m_out.groups.resize(groups);
        // Without rows the text ends in the closing tag, which is cut off to leave the opening
        // one.
        tag.chop(QStringLiteral("</table>").size());
        return tag;
    }

    // Each chunk is a table of its own for the rich text, with its own number; the group lists the
    // numbers that belong to one table of the page.
    void StartChunk()
    {
        m_tables.push_back({int(m_out.tables.size())});
        m_out.tables.emplace_back();
        m_out.groups[size_t(m_group)].tables.push_back(m_tables.back().index);
    }


public:
    // The rows of a table, in order, when it has only rows (in sections or not), none spanning
    // rows; empty when it has anything else.
    static std::vector<pugi::xml_node> PlainRows(pugi::xml_node table)
    {
        std::vector<pugi::xml_node> rows;
        RowWalk walk{table.first_child(), {}};
        // Rows found before the walk met something else are not given, since a part of a table
        // would look like a whole one.
        return WalkRows(walk, rows, std::numeric_limits<size_t>::max()) ? rows : std::vector<pugi::xml_node>();
    }

private:
    // Writes the rows in chunks. The first chunk begins at row 0; after it come all rows, a window
    // of them, or a first part with the others left for later. The first tag is already open and
    // Element closes the last table. There must be more than ChunkRows rows.
    void ChunkedRows(pugi::xml_node table, const std::vector<pugi::xml_node> &rows, const QString &open)
    {
        size_t first = ChunkRows, end = rows.size();
        bool windowed = false;
        if (m_windows && m_windows->threshold > 0 && rows.size() > m_windows->threshold) {
            const auto given = m_windows->tables.find(table.internal_object());
            const size_t count = m_windows->shown > 0 ? std::min(m_windows->count, m_windows->shown) : m_windows->count;
            const RowWindow window = given != m_windows->tables.end() ? given->second
                                                                      : RowWindow{size_t(ChunkRows), count};
            // The window begins on a chunk border after the first chunk and no later than the last
            // border. With chunks of 100 and 1000 rows, a first row of 250 gives 200, and one of
            // 5000 gives 900.
            first = std::clamp(window.first / ChunkRows * ChunkRows, size_t(ChunkRows),
                               (rows.size() - 1) / ChunkRows * ChunkRows);
            // At least one chunk is shown, cut at the end of the table. From row 200 a count of
            // 300 ends before row 500.
            end = std::min(rows.size(), first + std::max(window.count, size_t(ChunkRows)));
            windowed = true;
            RenderedGroup &group = m_out.groups[size_t(m_group)];
            group.windowed = true;
            // Kept so that a later render with a moved window need not walk the table.
            group.rows = rows;
            group.first = first;
            group.count = end - first;
        } else if (m_windows && m_windows->shown > 0 && rows.size() > m_windows->shown) {
            // The rows after the first ones follow each other in one section, so that the
            // view adds them as rows appended.
            const size_t shown = std::max(size_t(ChunkRows), (m_windows->shown + ChunkRows - 1) / ChunkRows * ChunkRows);
            // The number shown was rounded up to whole chunks: with chunks of 100, 250 becomes
            // 300.
            const pugi::xml_node section = rows.back().parent();
            // The test begins at the last row shown, so the rows left over continue the section it
            // stands in. Rows in different sections are all written now.
            const bool together = shown < rows.size() && std::all_of(rows.begin() + std::ptrdiff_t(shown - 1), rows.end(),
                                                                     [section](pugi::xml_node row) { return row.parent() == section; });
            if (together) {
                end = shown;
                m_out.groups[size_t(m_group)].later.assign(rows.begin() + std::ptrdiff_t(shown), rows.end());
            }
        }
        int written = 0;
        for (size_t i = 0; i < end; ++i) {
            // After the first chunk the loop jumps to the window. Without one, first is ChunkRows
            // and nothing is skipped.
            if (i == size_t(ChunkRows))
                i = first;
            // Closes the full chunk only when another row follows, so no empty table is left at
            // the end.
            if (written == ChunkRows) {
                m_out.html += QStringLiteral("</table>") + open;
                m_tables.pop_back();
                StartChunk();
                written = 0;
            }
            Element(rows[i]);
            ++written;
        }
        // Element noted the last row it wrote, which is the end of the window; the group needs the
        // end of the table.
        if (windowed)
            m_out.groups[size_t(m_group)].lastRow = rows.back();
    }

    // Writes the body of another page in place of the frame. A page that cannot be read shows its
    // error text instead.
    void Frame(const QString &source)
    {
        const QString path = FramePath(source);
        // Frames within a frame are not followed, so pages that frame each other cannot go round
        // for ever.
        if (path.isEmpty() || m_depth > 0)
            return;
        const std::unique_ptr<HtmlDocument> topic = HtmlDocument::Load(path);
        // The raised depth keeps the rows and cells of the topic out of the records, as its nodes
        // last only until this method ends.
        ++m_depth;
        m_out.html += QStringLiteral("<div class=\"zemFrame\">");
        Children(topic->Body().Node(), {});
        m_out.html += QStringLiteral("</div>");
        --m_depth;
    }

    static QString rowColourOf(pugi::xml_node row, const QString &background)
    {
        return background.isEmpty() ? QString::fromUtf8(row.attribute("bgcolor").value()) : background;
    }

    // Where the writer stands in one open table: its number in the output and the next column of
    // the row being written.
    struct TablePlace
    {
        int index = 0;
        int row = -1; // the row being written
        int column = 0;
    };

    RenderedHtml &m_out;
    const RowWindows *m_windows = nullptr;
    std::vector<TablePlace> m_tables; // the tables being written, innermost last
    int m_depth = 0;
    int m_group = -1; // the group being written
};

} // namespace

// Collects the visible rows of a plain table and can stop after a number of visits, leaving in
// walk the place to go on from. True means that nothing has spoken against the table so far, not
// that the end is reached; the caller asks Done for that. After false, rows may hold a part.
bool WalkRows(RowWalk &walk, std::vector<pugi::xml_node> &rows, size_t visits)
{
    const auto take = [&rows](pugi::xml_node row) {
        for (pugi::xml_node cell : row.children()) {
            // A cell over several rows would be torn apart at a chunk border. Hidden rows are
            // tested too.
            if (cell.attribute("rowspan").as_int(1) > 1)
                return false;
        }
        // A hidden row is passed over, as Element would write nothing for it.
        if (!StyleHides(row))
            rows.push_back(row);
        return true;
    };
    for (size_t visited = 0; walk.child && walk.plain && visited < visits;) {
        const pugi::xml_node child = walk.child;
        // Two levels are walked with two pointers: child stands on a section of the table while
        // row goes through it.
        if (walk.row) {
            // Within a section.
            const pugi::xml_node row = walk.row;
            if (row.type() == pugi::node_element) {
                ++visited;
                if (!Is(row.name(), "tr") || !take(row)) {
                    walk.plain = false;
                    break;
                }
            }
            walk.row = row.next_sibling();
            // At the end of the section the walk returns to the level of the table.
            if (!walk.row)
                walk.child = child.next_sibling();
            continue;
        }
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            // Blanks between the rows are only the layout of the source; any other text would be
            // lost in chunks.
            if (!CollapsedText(QString::fromUtf8(child.value())).trimmed().isEmpty()) {
                walk.plain = false;
                break;
            }
        } else if (child.type() == pugi::node_element) {
            if (Is(child.name(), "tr")) {
                ++visited;
                walk.plain = take(child);
                if (!walk.plain)
                    break;
            } else if (Is(child.name(), "thead") || Is(child.name(), "tbody")) {
                // A hidden or empty section is stepped over as a whole by the line after the
                // branches.
                if (!StyleHides(child) && child.first_child()) {
                    walk.row = child.first_child();
                    continue;
                }
            } else {
                // Captions, footers, column groups and the like have no place in a chunk, so such
                // a table is written whole.
                walk.plain = false;
                break;
            }
        }
        walk.child = child.next_sibling();
    }
    return walk.plain;
}

bool StyleHides(pugi::xml_node node)
{
    // Most rows carry a style that cannot hide them: those are told without parsing.
    const char *const text = node.attribute("style").value();
    // Looks for the word without regard to case and without making a string. The words given must
    // begin with a lower-case letter, from which the capital is worked out.
    const auto has = [text](const char *word) {
        const size_t length = std::strlen(word);
        const char lower = word[0], upper = char(lower - 'a' + 'A');
        for (const char *at = text; *at; ++at) {
            if ((*at == lower || *at == upper) && qstrnicmp(at, word, uint(length)) == 0)
                return true;
        }
        return false;
    };
    // Finding a word is only a hint: "text-decoration: none" passes this test and is then told
    // apart by its name below.
    if (!has("none") && !has("hidden"))
        return false;
    for (const QString &part : QString::fromUtf8(text).split(u';')) {
        const qsizetype colon = part.indexOf(u':');
        if (colon <= 0)
            continue;
        const QString key = part.left(colon).trimmed().toLower();
        const QString value = part.mid(colon + 1).trimmed().toLower();
        if ((key == u"display" && value == u"none") || (key == u"visibility" && value == u"hidden"))
            return true;
    }
    return false;
}

std::vector<pugi::xml_node> TableRows(pugi::xml_node table)
{
    return Writer::PlainRows(table);
}

// Makes one blank of each run of blanks, tabs and line breaks and drops those at the start: "  a",
// a line break and "b " give "a b ". Text of blanks only becomes empty. No-break spaces are kept.
QString CollapsedText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    bool blank = false;
    for (const QChar c : text) {
        if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f') {
            // Only noted here; the blank is written when another sign follows or at the end.
            blank = !out.isEmpty();
            continue;
        }
        if (blank)
            out += u' ';
        blank = false;
        out += c;
    }
    if (blank)
        out += u' '; // the rich text keeps one blank at the end
    return out;
}

QString SystemColours(const QString &styleSheet, const QPalette &palette)
{
    static const std::pair<const char *, QPalette::ColorRole> Names[] = {
        {"ButtonFace", QPalette::Button},         {"ButtonText", QPalette::ButtonText},
        {"ButtonShadow", QPalette::Mid},          {"ButtonHighlight", QPalette::Light},
        {"ThreeDFace", QPalette::Button},         {"ThreeDShadow", QPalette::Mid},
        {"ThreeDLightShadow", QPalette::Midlight}, {"HighlightText", QPalette::HighlightedText},
        {"Highlight", QPalette::Highlight},       {"WindowText", QPalette::WindowText},
        {"Window", QPalette::Base},               {"InfoBackground", QPalette::ToolTipBase},
        {"InfoText", QPalette::ToolTipText},      {"GrayText", QPalette::PlaceholderText},
        {"AppWorkspace", QPalette::Window},       {"LinkText", QPalette::Link}};
    // The expressions are built once, since each render goes through them.
    static const std::vector<std::pair<QRegularExpression, QPalette::ColorRole>> Words = [] {
        std::vector<std::pair<QRegularExpression, QPalette::ColorRole>> words;
        for (const auto &[name, role] : Names) {
            // The name must stand as a whole word, so Highlight is not found in HighlightText and
            // the order of the table does not matter. After # or a hyphen it is part of another
            // name.
            words.emplace_back(QRegularExpression(QStringLiteral("(?<![-\\w#])%1(?![-\\w])")
                                                      .arg(QLatin1String(name)),
                                                  QRegularExpression::CaseInsensitiveOption),
                               role);
        }
        return words;
    }();
    QString text = styleSheet;
    // Each name becomes the colour of the active palette in the form #rrggbb.
    for (const auto &[word, role] : Words)
        text.replace(word, palette.color(QPalette::Active, role).name());
    return text;
}

namespace {
QString Head(HtmlDocument &document, const QPalette &palette)
{
    // Broken up so that nothing in the style sheet can close the style element early.
    return QStringLiteral("<html><head><style type=\"text/css\">")
           + SystemColours(document.StyleSheet(), palette).replace(QStringLiteral("</"), QStringLiteral("< /"))
           + QStringLiteral("</style></head>");
}
} // namespace

QString PageStyle(HtmlDocument &document, const QPalette &palette)
{
    return SystemColours(document.StyleSheet(), palette);
}

// Renders the body, with its long tables cut to the windows if any are given. Without windows all
// rows are written.
RenderedHtml RenderHtml(HtmlDocument &document, const QPalette &palette, const RowWindows *windows)
{
    RenderedHtml out;
    out.html.reserve(4096);
    out.html += Head(document, palette);
    Writer writer(out, windows);
    writer.Element(document.Body().Node());
    out.html += QStringLiteral("</html>");
    return out;
}

// Renders one link alone under the number it has in the document.
QString RenderLink(HtmlDocument &document, const QPalette &palette, pugi::xml_node link, int anchor)
{
    RenderedHtml out;
    out.html = Head(document, palette) + QStringLiteral("<body>");
    // With seven empty places before it, the link gets the address zem:7, so a click is still
    // matched to the right anchor.
    out.anchors.resize(size_t(anchor));
    Writer writer(out);
    writer.Element(link);
    return out.html + QStringLiteral("</body></html>");
}

// Renders rows added to a table, to be joined to a page already shown. firstTable and firstAnchor
// are the numbers of tables and anchors that page has. Without styled, the style sheet is left out
// of the result.
RenderedHtml RenderRows(HtmlDocument &document, const QPalette &palette, pugi::xml_node table,
                        const std::vector<pugi::xml_node> &rows, int firstTable, int firstAnchor,
                        bool styled)
{
    RenderedHtml out;
    out.html = (styled ? Head(document, palette) : QStringLiteral("<html>")) + QStringLiteral("<body>");
    // Placeholders keep the numbering of the document's tables and links.
    out.tables.resize(size_t(firstTable));
    out.anchors.resize(size_t(firstAnchor));
    Writer writer(out);
    writer.AppendedRows(table, rows);
    out.html += QStringLiteral("</body></html>");
    // The lists return only what is new, while the numbers in the group, the rows, the cells and
    // the addresses go on from the document's. With firstTable 3, the first new table is entry 0
    // here and is called 3 in those records.
    out.tables.erase(out.tables.begin(), out.tables.begin() + firstTable);
    out.anchors.erase(out.anchors.begin(), out.anchors.begin() + firstAnchor);
    return out;
}

} // namespace platform::html
