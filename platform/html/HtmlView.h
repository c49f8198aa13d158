#pragma once

// A pane that shows one document of the model: the visible tree is written into Qt's rich
// text and shown in a QTextBrowser. Links, buttons and elements with a tab index become the
// document's clickable elements; a click makes the element the active element and runs the
// document's click handling (DocumentClick), a key reports its key code and can be cancelled
// (DocumentKeyDown). Navigation reads the file afresh every time and completes from the event
// loop, in the order BeforeNavigate2 (at once), NavigateComplete2, DocumentComplete. A change
// of the document renders again from the event loop, keeping the scroll position. No links
// are followed, no context menu opens. GUI thread only.

#include "platform/html/Html.h"

#include <QPalette>
#include <QTextBrowser>

#include <memory>
#include <vector>

namespace platform::html {

// The visible tree as Qt rich text; anchors[n] is the element behind the link "zem:n".
struct RenderedHtml
{
    QString html;
    std::vector<pugi::xml_node> anchors;
};
RenderedHtml RenderHtml(HtmlDocument &document, const QPalette &palette);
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
    // Renders now when the document changed since the last rendering.
    void RenderIfChanged();
    void Render();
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
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void Complete(const QString &url, quint64 navigation);
    void Hook();
    void OnAnchorClicked(const QUrl &link);

    std::unique_ptr<HtmlDocument> m_document;
    std::vector<pugi::xml_node> m_anchors;
    QString m_url;
    HtmlLocale m_locale = HtmlLocale::System();
    quint64 m_navigation = 0;
    quint64 m_renderedRevision = ~quint64(0);
    bool m_renderQueued = false;
};

} // namespace platform::html
