// The page view and its routing: navigation, copying, clicks and keys back to the document.

#include "platform/html/HtmlView.h"

#include "platform/win/Keys.h"
#include "platform/win/Win.h"

#include <QAbstractTextDocumentLayout>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QProxyStyle>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextTable>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform::html {

namespace {
constexpr double StaleWidthsMs = 4; // of a pass, for chunks that take widened columns
constexpr double WalkMs = 8;        // of a pass, for the rows of long tables not walked yet
constexpr size_t WalkStep = 256;    // rows walked between looks at the clock
constexpr qreal ThumbMargin = 2;
constexpr qreal ThumbRadius = 3;

// The style of the pane's scroll bars. The platform style draws the thumb in a lighter shade
// than the groove: on a page only a little taller than the pane the thumb fills nearly the
// whole groove and the small rest of the groove reads as the thumb, at the wrong end. The
// thumb is drawn over in the palette's dark shade, so that it shows where the page is.
class ThumbStyle final : public QProxyStyle
{
public:
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                            QPainter *painter, const QWidget *widget) const override
    {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
        if (control != CC_ScrollBar || !bar || bar->maximum <= bar->minimum)
            return;
        const QRectF thumb = QRectF(subControlRect(control, option, SC_ScrollBarSlider, widget))
                                 .adjusted(ThumbMargin, ThumbMargin, -ThumbMargin, -ThumbMargin);
        if (thumb.width() <= 0 || thumb.height() <= 0)
            return;
        const bool active = (bar->state & State_Sunken) && bar->activeSubControls == SC_ScrollBarSlider;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(option->palette.color(active ? QPalette::Dark : QPalette::Mid));
        painter->drawRoundedRect(thumb, ThumbRadius, ThumbRadius);
        painter->restore();
    }
};
} // namespace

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
    auto *thumbs = new ThumbStyle;
    thumbs->setParent(this);
    verticalScrollBar()->setStyle(thumbs);
    horizontalScrollBar()->setStyle(thumbs);
    // The room of rows appended below a window changes the layout of its last chunk: a few
    // times a second is enough for the scroll bar.
    m_spacing = new QTimer(this);
    m_spacing->setSingleShot(true);
    m_spacing->setInterval(150);
    connect(m_spacing, &QTimer::timeout, this, [this] {
        for (Group &group : m_groups) {
            if (!group.windowed)
                continue;
            // A window placed by the height of chunks known is measured now that it is laid out.
            const qreal measured = MeasurePeriod(group, 1);
            if (qreal &period = m_periods[group.table.internal_object()]; measured > 0 && measured != period) {
                period = measured;
                PlaceWindow(group);
            } else {
                SpaceBelow(group, true);
            }
        }
        FollowScroll(); // when the rows' room came into sight
    });
    // Rows added below what the pane shows change only the scroll bar, which takes as long to
    // draw as a screen of rows: a few times a second is enough for it.
    m_sizing = new QTimer(this);
    m_sizing->setSingleShot(true);
    m_sizing->setInterval(150);
    connect(m_sizing, &QTimer::timeout, this, &HtmlView::SizeChanged);
    m_drawMoved = new QTimer(this);
    m_drawMoved->setSingleShot(true);
    connect(m_drawMoved, &QTimer::timeout, this, [this] {
        viewport()->setUpdatesEnabled(true);
        viewport()->update();
    });
    // Passes run from a timer, never from the posted events that a wait delivers after the
    // events of an event-loop turn: one pass a turn, and the repaint it asks for after it.
    m_pass = new QTimer(this);
    m_pass->setSingleShot(true);
    m_pass->setInterval(0);
    connect(m_pass, &QTimer::timeout, this, &HtmlView::RenderPass);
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
    // The document before goes first: a long one leaves many blocks to the allocator.
    m_document.reset();
    platform::win::SettleFreedMemory();
    m_document = url == QLatin1String(BlankUrl) ? HtmlDocument::Blank()
                                                : HtmlDocument::Load(url, m_locale);
    m_url = url;
    m_sinceRender.invalidate();
    m_windows.tables.clear(); // of the document before
    m_periods.clear();
    m_widths.clear();
    Hook();
    verticalScrollBar()->setValue(0);
    emit NavigateComplete2(url);
    if (navigation != m_navigation)
        return;
    Render();
    // What the handlers change renders from the event loop, in a turn of its own.
    emit DocumentComplete(url);
}

void HtmlView::Hook()
{
    m_renderedRevision = ~quint64(0);
    m_document->SetChangeHook([this] {
        if (m_renderQueued)
            return;
        m_renderQueued = true;
        m_pass->start(0);
    });
    m_document->SetClickHandler([this] { emit DocumentClick(); });
}

// A document that changes on every turn of the event loop (a read that lets the events through
// between its parts) would be rendered whole on each: after a change rendered the whole document,
// the next pass waits four times as long as that took.
void HtmlView::RenderPass()
{
    constexpr qint64 GapPerRenderTime = 4;
    // Rows that the rendering left for later, with nothing changed since, are added at once.
    const bool adding = (m_adding || StaleWidths() || Walking()) && m_document->Revision() == m_renderedRevision;
    if (m_sinceRender.isValid() && !adding) {
        const qint64 waitMs = (GapPerRenderTime * m_renderNs - m_sinceRender.nsecsElapsed()) / 1000000;
        if (waitMs > 0) {
            m_pass->start(int(std::min<qint64>(waitMs, 1000)));
            return;
        }
    }
    RenderIfChanged();
}

bool HtmlView::StaleWidths() const
{
    return std::any_of(m_groups.begin(), m_groups.end(), [](const Group &group) { return !group.stale.empty(); });
}

bool HtmlView::Pending() const
{
    return !m_document->AppendedRows().empty() || StaleWidths() || Walking() || m_drawMoved->isActive()
           || m_sizing->isActive();
}

void HtmlView::RenderTimed(bool whole)
{
    m_renderWhole = whole;
    QElapsedTimer took;
    took.start();
    Render();
    m_renderNs = took.nsecsElapsed();
    m_sinceRender.start();
}

bool HtmlView::Walking() const
{
    return std::any_of(m_groups.begin(), m_groups.end(), [](const Group &group) { return !group.walk.Done(); });
}

bool HtmlView::WalkGroup(Group &group, size_t visits)
{
    const size_t before = group.rows.size();
    const bool plain = WalkRows(group.walk, group.rows, visits);
    m_shownRows += group.rows.size() - before;
    if (group.rows.size() > before)
        group.lastRow = group.rows.back();
    return plain;
}

void HtmlView::WalkAll()
{
    for (Group &group : m_groups) {
        if (group.walk.Done())
            continue;
        if (WalkGroup(group, std::numeric_limits<size_t>::max())) {
            SpaceBelow(group, true);
        } else {
            m_renderQueued = true;
            m_pass->start(0);
        }
    }
}

bool HtmlView::WalkOn(double budgetMs)
{
    QElapsedTimer slice;
    slice.start();
    for (Group &group : m_groups) {
        if (group.walk.Done())
            continue;
        while (!group.walk.Done() && double(slice.nsecsElapsed()) / 1e6 < budgetMs) {
            if (!WalkGroup(group, WalkStep))
                return false;
        }
        // The rows walked take their room below the window: at once when all are known.
        if (group.walk.Done())
            SpaceBelow(group, true);
        else if (!m_spacing->isActive())
            m_spacing->start();
    }
    return true;
}

void HtmlView::RenderIfChanged()
{
    m_renderQueued = false;
    m_pass->stop();
    // Chunks far from sight take widened columns a few a pass.
    if (ApplyStaleWidths(StaleWidthsMs)) {
        m_renderQueued = true;
        m_pass->start(0);
    }
    const bool unchanged = m_document->Revision() == m_renderedRevision && m_document->AppendedRows().empty();
    if (Walking()) {
        // Long tables walked on while the document stays; a change renders it afresh, and a
        // table that turned out to have more than rows is rendered with its rows walked whole.
        if (unchanged && WalkOn(WalkMs)) {
            if (Walking()) {
                m_renderQueued = true;
                m_pass->start(0);
            }
            return;
        }
        RenderTimed(unchanged);
        return;
    }
    if (unchanged)
        return;
    const bool inPlace = UpdateInPlace();
    if (!inPlace || !AppendRows()) {
        // Rows left out of the last rendering that cannot be added: this one writes them all.
        RenderTimed(inPlace && m_adding);
        return;
    }
    Rendered();
    if (m_adding && m_document->AppendedRows().empty()) {
        // The page is whole: rows appended to it start with a chunk again.
        m_adding = false;
        m_appendRows = ChunkRows;
    }
    if (!m_document->AppendedRows().empty()) {
        // The rest after the events that wait.
        m_renderQueued = true;
        m_pass->start(0);
    }
}

QMimeData *HtmlView::createMimeDataFromSelection() const
{
    const QTextCursor selection = textCursor();
    const int start = selection.selectionStart(), end = selection.selectionEnd();
    // The rows of long tables are needed whole.
    const_cast<HtmlView *>(this)->WalkAll();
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
    // The document hears no key of its own for Shift, Ctrl and Alt.
    const int code = platform::win::VirtualKeyFromQt(qtKey);
    return code >= 16 && code <= 18 ? 0 : code;
}

} // namespace platform::html
