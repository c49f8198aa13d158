#include "platform/html/HtmlView.h"

#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBlock>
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
    if (m_document->Revision() != m_renderedRevision)
        Render();
}

void HtmlView::Render()
{
    const int vertical = verticalScrollBar()->value();
    const int horizontal = horizontalScrollBar()->value();
    RenderedHtml rendered = RenderHtml(*m_document, palette());
    m_anchors = std::move(rendered.anchors);
    setHtml(rendered.html);
    verticalScrollBar()->setValue(vertical);
    horizontalScrollBar()->setValue(horizontal);
    m_renderedRevision = m_document->Revision();
    m_document->ClearChangePending();
    m_renderQueued = false;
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
