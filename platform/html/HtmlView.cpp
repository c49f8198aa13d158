#include "platform/html/HtmlView.h"

#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextTable>
#include <QTimer>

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
        QMetaObject::invokeMethod(this, &HtmlView::RenderIfChanged, Qt::QueuedConnection);
    });
    m_document->SetClickHandler([this] { emit DocumentClick(); });
}

void HtmlView::RenderIfChanged()
{
    m_renderQueued = false;
    if (m_document->Revision() == m_renderedRevision)
        return;
    if (UpdateInPlace())
        Rendered();
    else
        Render();
}

namespace {
// The tables of a frame and of its frames, in document order.
void CollectTables(QTextFrame *frame, std::vector<QPointer<QTextTable>> &tables)
{
    for (QTextFrame *child : frame->childFrames()) {
        if (auto *table = qobject_cast<QTextTable *>(child))
            tables.emplace_back(table);
        CollectTables(child, tables);
    }
}

// Whether the element shows: in the body, and neither it nor a parent hidden.
bool Shown(HtmlDocument *document, pugi::xml_node node)
{
    bool body = false;
    for (; node && !body; node = node.parent()) {
        const HtmlElement element(document, node);
        if (qstricmp(node.name(), "zem-limbo") == 0 || element.StyleDisplay().compare(u"none", Qt::CaseInsensitive) == 0
            || element.StyleVisibility().compare(u"hidden", Qt::CaseInsensitive) == 0)
            return false;
        body = qstricmp(node.name(), "body") == 0;
    }
    return body;
}
} // namespace

void HtmlView::Render()
{
    const int vertical = verticalScrollBar()->value();
    const int horizontal = horizontalScrollBar()->value();
    m_rendered = RenderHtml(*m_document, palette());
    m_anchors = std::move(m_rendered.anchors);
    setHtml(m_rendered.html);
    m_rendered.html.clear();
    m_rendered.html.squeeze();
    m_tables.clear();
    CollectTables(document()->rootFrame(), m_tables);
    if (m_tables.size() == m_rendered.tables.size()) {
        for (size_t i = 0; i < m_tables.size(); ++i) {
            RenderedTable &table = m_rendered.tables[i];
            table.regular = table.regular && m_tables[i]->rows() == table.rows
                            && m_tables[i]->columns() == table.columns;
        }
    } else {
        m_tables.clear(); // the rich text made tables of its own: no change in place
    }
    verticalScrollBar()->setValue(vertical);
    horizontalScrollBar()->setValue(horizontal);
    Rendered();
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
    };
    std::vector<Edit> edits;
    for (const HtmlDocument::Change &change : m_document->Changes()) {
        pugi::xml_node node = change.node;
        if (!Shown(m_document.get(), node))
            continue; // a clone, a removed or a hidden element
        if (const auto cell = m_rendered.cells.find(node.internal_object()); cell != m_rendered.cells.end()) {
            QTextTable *table = tableOf(cell->second.table);
            if (!table)
                return false;
            const HtmlElement element(m_document.get(), node);
            if (change.text) {
                const QString text = CollapsedText(element.InnerText());
                if (!cell->second.plain || text.isEmpty())
                    return false;
                edits.push_back({table, cell->second.row, cell->second.column, text, {}, {}, false});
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
    cursor.endEditBlock();
    return true;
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
