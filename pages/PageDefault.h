#pragma once

#include "pages/Page.h"

namespace zempages {

// The start page of the work pane: links for the first steps, which it reports by their id
// through Click for the host to act on. No commands, no Database, no fill.
class PageDefault final : public Page
{
    Q_OBJECT

public:
    QString Name() const override { return QStringLiteral("Default"); }
    ZEMWebBrowserPageConstants PageType() const override { return zemWebBrowserPageDefault; }
    ZEMWebBrowserConstants WebBrowser() const override { return zemWebBrowserWork; }

    void Show();
    void DocumentComplete(platform::html::HtmlDocument *oDocument) override;
    bool HandleOnClick(const QString &sID) override;
    // F5 reloads the page; nothing else is handled.
    bool HandleOnKeyDown(qint32 &lKeyCode, platform::html::HtmlElement oElement) override;

signals:
    void Click(QString &sID);
};

} // namespace zempages
