#pragma once

// How a page is added to the library (one of the sixteen page types):
// 1. The template: pages/html/<Name>.htm, well-formed XHTML with the ids the page fills. It
//    links the shared style sheet (<link rel="stylesheet" href="Pages.css"/>); the frame
//    divisions divFrmWait, divFrmCnt, divFrmFtr and divTopWarning are the ones of
//    pages/testdata/PageFrame.htm. Every file of pages/html is copied to bin/HTML3.
// 2. The fill class: pages/Page<X>.h/.cpp, deriving from InstancePage (or from Page for a page
//    without a Database): Name(), PageType(), WebBrowser(), its own Show(...) that keeps the
//    objects and calls ShowPage(), Fill() for the template, BuildCommands() and Command(n)
//    when it has commands, and HandleOnClick/HandleOnKeyDown for its own ids and keys (calling
//    the base for Esc, F5 and btnFormClose).
// 3. The registration: the Browser declares the property Page<X>(); define it in Page<X>.cpp
//    with one line, PAGE_PROPERTY(Page<X>, zemWebBrowserPage<X>), and add the files to
//    pages/CMakeLists.txt. Nothing else names the page.

#include "pages/ZEMWebBrowserConstants.h"
#include "platform/html/Html.h"

#include <QObject>
#include <QString>

namespace zemcommands {
class CommandList;
}

namespace zempages {

class Browser;

// The members every page offers to its Browser. A page is created by its Browser property,
// owned by the Browser and ended by Browser::CleanUp; the document is the pane's (not owned).
class Page : public QObject
{
    Q_OBJECT

public:
    ~Page() override;

    virtual QString Name() const = 0;
    virtual ZEMWebBrowserPageConstants PageType() const = 0;
    virtual ZEMWebBrowserConstants WebBrowser() const = 0;
    // The page's commands; nullptr for a page without.
    virtual zemcommands::CommandList *Commandlist() const { return nullptr; }
    bool NoEvents() const { return m_noEvents; }
    void SetNoEvents(bool noEvents) { m_noEvents = noEvents; }

    // Drops what Show and DocumentComplete kept.
    virtual void Hide();
    // The pane finished loading the template: fill it and report completion.
    virtual void DocumentComplete(platform::html::HtmlDocument *oDocument) = 0;
    virtual void Command(qint32 lCommand);
    virtual void CleanUp();
    // The id of the clicked element; the Browser ignores the answer.
    virtual bool HandleOnClick(const QString &sID);
    // True when the page acted on the key: the Browser then keeps it from the document.
    virtual bool HandleOnKeyDown(qint32 &lKeyCode, platform::html::HtmlElement oElement);

    // Library-internal: the owning Browser, set right after the page is created.
    Browser *Owner() const { return m_owner; }
    void SetBrowser(Browser *owner) { m_owner = owner; }
    platform::html::HtmlDocument *Document() const { return m_document; }

protected:
    Page() = default;

    // The element's text, a single blank for an empty text.
    static void SetInnerText(platform::html::HtmlElement element, const QString &text);
    static void SetCellText(platform::html::HtmlElement cell, const QString &text)
    {
        SetInnerText(cell, text);
    }
    // The cell's text unless it is empty or equals the no-value text; else a single blank.
    static void SetCellValue(platform::html::HtmlElement cell, const QString &text,
                             const QString &noValue);
    static void SetCellTextExcept(platform::html::HtmlElement cell, const QString &text,
                                  const QString &noValue)
    {
        SetCellValue(cell, text, noValue);
    }
    // Brings the work pane, with the list page that opened a detail, on top.
    void ShowWorkPane();

    platform::html::HtmlDocument *m_document = nullptr;
    bool m_refreshPending = false;

private:
    Browser *m_owner = nullptr;
    bool m_noEvents = false;
};

} // namespace zempages
