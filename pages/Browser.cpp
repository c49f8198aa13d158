/*
 * Shows HTML pages in stacked panes and keeps callers waiting until a page is ready. Show stores
 * the page and its address in a pane, starts the view's navigation and runs nested event loops
 * until the view's signals and the page's own report have set the pane's two flags. The handlers
 * that change what a wait depends on call Wake, which makes the waiting loops check again. Clicks
 * and keys travel the other way, from the view to the pane's page, and m_routing lets just one of
 * them through at a time.
 */
#include "pages/Browser.h"

#include "pages/PageDefault.h"
#include "pages/frmMessage.h"
#include "pages/modGlobal.h"
#include "platform/com/AutomationError.h"
#include "platform/html/HtmlView.h"
#include "platform/win/Keys.h"
#include "platform/win/MsgBox.h"

#include <QEventLoop>
#include <QKeyEvent>

#include <algorithm>

namespace zempages {

using platform::html::HtmlView;

Browser::Browser(QWidget *parent)
    : QWidget(parent)
    , m_locale(platform::html::HtmlLocale::System())
{
    for (qint32 n = 0; n < PaneCount; ++n) {
        Pane &pane = m_panes[size_t(n)];
        // The views are children of the control, so Qt deletes them with it. The lambdas capture
        // the pane number because the views share one set of handlers.
        pane.view = new HtmlView(this);
        pane.view->setObjectName(QStringLiteral("WBR%1").arg(n));
        pane.view->SetLocale(m_locale);
        pane.view->hide();
        connect(pane.view, &HtmlView::BeforeNavigate2, this, [this, n] { OnBeforeNavigate(n); });
        connect(pane.view, &HtmlView::NavigateComplete2, this, [this, n] { OnNavigateComplete(n); });
        connect(pane.view, &HtmlView::DocumentComplete, this, [this, n] { OnDocumentComplete(n); });
        connect(pane.view, &HtmlView::DocumentClick, this, [this, n] { OnDocumentClick(n); });
        // Both arguments go through by reference, so what the handler writes gets back to the
        // view.
        connect(pane.view, &HtmlView::DocumentKeyDown, this,
                [this, n](qint32 &keyCode, bool &cancel) { OnDocumentKeyDown(n, keyCode, cancel); });
    }
}

Browser::~Browser()
{
    for (Pane &pane : m_panes)
        pane.page = nullptr;
    Wake();
}

zemassets::Resource *Browser::Resource() const
{
    return modGlobal::Resource();
}

void Browser::SetResource(zemassets::Resource *resource)
{
    modGlobal::SetResource(resource);
}

// Looks up the slot of the active type. A page that was not made by PageOf can set that type too,
// and then the result is whatever the slot holds, possibly nullptr.
Page *Browser::ActPageObj() const
{
    if (m_actPage <= zemWebBrowserPageNone || m_actPage >= PageTypeCount)
        return nullptr;
    return m_pages[size_t(m_actPage)].get();
}

// Methods that act on a pane come through here and throw for a bad number, while the getters below
// answer nullptr or an empty string.
Browser::Pane &Browser::PaneAt(qint32 lWebBrowser)
{
    if (lWebBrowser < 0 || lWebBrowser >= PaneCount)
        throw platform::com::AutomationError::SubscriptOutOfRange();
    return m_panes[size_t(lWebBrowser)];
}

HtmlView *Browser::WBR(qint32 lWebBrowser) const
{
    return lWebBrowser >= 0 && lWebBrowser < PaneCount ? m_panes[size_t(lWebBrowser)].view : nullptr;
}

Page *Browser::PanePage(qint32 lWebBrowser) const
{
    return lWebBrowser >= 0 && lWebBrowser < PaneCount ? m_panes[size_t(lWebBrowser)].page : nullptr;
}

QString Browser::PaneAddress(qint32 lWebBrowser) const
{
    return lWebBrowser >= 0 && lWebBrowser < PaneCount ? m_panes[size_t(lWebBrowser)].address
                                                       : QString();
}

void Browser::CleanUp()
{
    // Clearing the panes comes first because it calls Hide on the pages shown, which needs them
    // alive.
    for (qint32 n = 0; n < PaneCount; ++n)
        Clear(n);
    for (size_t type = zemWebBrowserPageDefault; type < m_pages.size(); ++type) {
        if (m_pages[type])
            m_pages[type]->CleanUp();
    }
    // A separate loop, so that no page is destroyed before the others have had their CleanUp.
    for (std::unique_ptr<Page> &page : m_pages)
        page.reset();
    m_actPage = zemWebBrowserPageNone;
}

qint32 Browser::Show(Page *oPage, qint32 lWebBrowser)
{
    Pane &pane = PaneAt(lWebBrowser);
    if (!oPage)
        throw platform::com::AutomationError::ObjectNotSet();
    // The names are compared as well as the pointers: a second object of the same name replaces
    // the first without a Hide.
    if (pane.page && pane.page != oPage && pane.page->Name() != oPage->Name())
        pane.page->Hide();
    pane.page = oPage;
    pane.address = m_htmlPath + u'/' + oPage->Name() + QStringLiteral(".htm");
    // Per pane, so that another pane's navigation cannot end this wait.
    pane.navigationComplete = false;
    // Cleared before Navigate, so that a completion left from an earlier load cannot end the waits
    // below.
    pane.pageComplete = false;
    pane.view->Navigate(pane.address);
    // The second condition ends the wait when the pane was given to another page, or cleared,
    // while the event loop ran. Show then returns without bringing the pane to the front.
    WaitUntil([&pane, oPage] { return pane.navigationComplete || pane.page.data() != oPage; });
    if (pane.page != oPage)
        return lWebBrowser;
    // Only now does the pane come forward, so the former one stays visible while the template
    // loads.
    ActivatePane(lWebBrowser);
    // A page may report later than its document completes, so this is a wait of its own. If the
    // report is already in, no loop is started.
    WaitUntil([&pane, oPage] { return pane.pageComplete || pane.page.data() != oPage; });
    return lWebBrowser;
}

void Browser::ShowOnTop(qint32 lWebBrowser)
{
    Pane &pane = PaneAt(lWebBrowser);
    ActivatePane(lWebBrowser);
    if (!pane.page)
        throw platform::com::AutomationError::ObjectNotSet();
    // Nothing is loaded again; this report is what makes ActPage name the pane's page.
    RaisePageComplete(pane.page);
}

qint32 Browser::Navigate(const QString &sURL, qint32 lWebBrowser)
{
    Pane &pane = PaneAt(lWebBrowser);
    if (pane.page) {
        Page *old = pane.page;
        // The page is detached before its Hide runs, so calls back into the browser no longer find
        // it in the pane. Wake then releases a Show that still waits for it.
        pane.page = nullptr;
        old->Hide();
        Wake();
    }
    pane.address = sURL;
    pane.view->Navigate(sURL);
    return 0;
}

// The page stays attached, so it is filled again when the document completes. A pane that was
// never navigated loads the blank page.
void Browser::Refresh(qint32 lWebBrowser)
{
    Pane &pane = PaneAt(lWebBrowser);
    pane.view->Navigate(pane.address.isEmpty() ? QString::fromLatin1(HtmlView::BlankUrl) : pane.address);
}

void Browser::Clear(qint32 lWebBrowser)
{
    Navigate(QString::fromLatin1(HtmlView::BlankUrl), lWebBrowser);
}

void Browser::ShowMessageHelpID(const QString &sHelpID)
{
    frmMessage message(this);
    message.SetHTMLPath(m_htmlPath);
    message.SetCHMPath(m_chmPath);
    message.ShowMessageHelpID(sHelpID);
}

void Browser::RaisePageComplete(Page *oPage)
{
    if (!oPage)
        return;
    m_actPage = oPage->PageType();
    for (Pane &pane : m_panes) {
        if (pane.page == oPage)
            pane.pageComplete = true;
    }
    // Quitting only marks the loops to end, so the host's PageComplete handlers run before a
    // waiting Show returns.
    Wake();
    emit PageComplete(oPage);
}

void Browser::ActivatePane(qint32 n)
{
    if (m_visiblePane >= 0 && m_visiblePane != n)
        m_panes[size_t(m_visiblePane)].view->hide();
    HtmlView *view = m_panes[size_t(n)].view;
    view->setGeometry(rect());
    view->show();
    view->raise();
    m_visiblePane = n;
}

void Browser::WaitUntil(const std::function<bool()> &done)
{
    // Wake quits all loops, whichever pane changed, so the condition is checked again after each
    // one. Waits nest on the stack: an outer one goes on only after the inner ones have returned.
    while (!done()) {
        QEventLoop loop;
        m_waits.push_back(&loop);
        loop.exec();
        m_waits.erase(std::find(m_waits.begin(), m_waits.end(), &loop));
    }
}

void Browser::Wake()
{
    for (QEventLoop *loop : m_waits)
        loop->quit();
}

void Browser::OnBeforeNavigate(qint32 n)
{
    // Keeps the page from acting on events while its document is replaced; OnDocumentComplete
    // lifts this again.
    if (Page *page = m_panes[size_t(n)].page)
        page->SetNoEvents(true);
}

void Browser::OnNavigateComplete(qint32 n)
{
    Pane &pane = m_panes[size_t(n)];
    pane.navigationComplete = true;
    ReportTemplate(pane);
    Wake();
}

// A template that could not be read gives one box that names the file, not one per element its
// page then misses.
void Browser::ReportTemplate(const Pane &pane)
{
    const QString url = pane.view->LocationURL();
    const QString error = pane.view->Document()->LoadError();
    if (pane.page)
        modGlobal::SetTemplateDamaged(pane.page->Name(), !error.isEmpty());
    if (error.isEmpty()) {
        // Forgetting the address after a good load lets a later failure of the same file show its
        // box again.
        m_damagedTemplates.remove(url);
        return;
    }
    if (m_damagedTemplates.contains(url))
        return;
    // Noted before the box opens, so that another failed load meanwhile does not open a second
    // one.
    m_damagedTemplates.insert(url);
    platform::win::MsgBox(error, platform::win::vbOKOnly | platform::win::vbExclamation,
                          QStringLiteral("Page Template"));
}

void Browser::OnDocumentComplete(qint32 n)
{
    Pane &pane = m_panes[size_t(n)];
    Page *page = pane.page;
    if (!page)
        return;
    try {
        page->DocumentComplete(pane.view->Document());
    } catch (...) {
        // The pages handle their own fill errors; nothing may escape into the event loop.
    }
    // Also reached when the fill threw, so a failed page does not stay closed to events.
    page->SetNoEvents(false);
}

void Browser::OnDocumentClick(qint32 n)
{
    if (n != m_visiblePane || m_routing)
        return;
    Pane &pane = m_panes[size_t(n)];
    const platform::html::HtmlElement active = pane.view->Document()->ActiveElement();
    if (active.IsNull())
        return;
    // Shared with the key handler: while a page handles a click, further clicks and keys are
    // dropped, not queued. Exceptions are caught below, so the reset is always reached.
    m_routing = true;
    try {
        const QString id = active.Id();
        if (!id.isEmpty() && pane.page)
            pane.page->HandleOnClick(id);
    } catch (...) {
        // Routing errors never reach the host.
    }
    m_routing = false;
}

void Browser::OnDocumentKeyDown(qint32 n, qint32 &keyCode, bool &cancel)
{
    if (n != m_visiblePane || m_routing)
        return;
    Pane &pane = m_panes[size_t(n)];
    m_routing = true;
    try {
        if (pane.page && pane.page->HandleOnKeyDown(keyCode, pane.view->Document()->ActiveElement())) {
            // A handled key is zeroed and cancelled, so F5 on the start page leaves 0 and true. An
            // unhandled Escape stays 27 and false.
            keyCode = 0;
            cancel = true;
        }
    } catch (...) {
    }
    m_routing = false;
}

void Browser::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    for (Pane &pane : m_panes)
        pane.view->setGeometry(rect());
}

void Browser::keyPressEvent(QKeyEvent *event)
{
    qint16 keyCode = qint16(HtmlView::VirtualKey(event->key()));
    qint16 shift = qint16(platform::win::ShiftMaskFromQt(event->modifiers()));
    emit KeyDown(keyCode, shift);
    // Keys without text, such as F5, raise KeyDown alone. So do characters above 255: "ä" (228)
    // raises KeyPress, the euro sign (8364) does not.
    if (!event->text().isEmpty() && event->text().at(0).unicode() < 256) {
        qint16 ascii = qint16(event->text().at(0).unicode());
        emit KeyPress(ascii);
    }
    QWidget::keyPressEvent(event);
}

void Browser::keyReleaseEvent(QKeyEvent *event)
{
    qint16 keyCode = qint16(HtmlView::VirtualKey(event->key()));
    qint16 shift = qint16(platform::win::ShiftMaskFromQt(event->modifiers()));
    emit KeyUp(keyCode, shift);
    QWidget::keyReleaseEvent(event);
}

} // namespace zempages
