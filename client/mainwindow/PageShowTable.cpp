/*
 * Maps a page number to one of the browser's page objects, has that page show the database and
 * hands the same page back, so that the caller knows what is on display.
 */
#include "client/mainwindow/PageShowTable.h"

#include "pages/Browser.h"
#include "pages/PageDBAnalyzer.h"
#include "pages/PageDataArea.h"
#include "pages/PageHistory.h"
#include "pages/PageInfoActivity.h"
#include "pages/PageInfoCaches.h"
#include "pages/PageLogArea.h"
#include "pages/PageMain.h"
#include "pages/PageParameters.h"
#include "pages/PageSessions.h"
#include "pages/PageSysDD.h"
#include "pages/PageSysInfos.h"

namespace zemclient {

namespace {

// A template, so that the Show of the concrete page type is called; the result converts to the
// common Page pointer.
template <typename PageT>
zempages::Page *ShowWith(PageT *page, const std::shared_ptr<zemobjects::Database> &database)
{
    page->Show(database);
    return page;
}

} // namespace

zempages::Page *PageShowTable(zempages::Browser &browser, qint32 lPage,
                              const std::shared_ptr<zemobjects::Database> &database)
{
    // Checked before the switch, so that without a database no page of the browser is touched.
    if (!database)
        return nullptr;
    switch (lPage) {
    case zempages::zemWebBrowserPageMain:
        return ShowWith(browser.PageMain(), database);
    case zempages::zemWebBrowserPageHistory:
        // The history page's Show takes a second argument, so it cannot go through ShowWith.
        browser.PageHistory()->Show(database, 0);
        return browser.PageHistory();
    case zempages::zemWebBrowserPageSysInfos:
        return ShowWith(browser.PageSysInfos(), database);
    case zempages::zemWebBrowserPageSysDD:
        return ShowWith(browser.PageSysDD(), database);
    case zempages::zemWebBrowserPageSessions:
        return ShowWith(browser.PageSessions(), database);
    case zempages::zemWebBrowserPageParameters:
        return ShowWith(browser.PageParameters(), database);
    case zempages::zemWebBrowserPageInfoCaches:
        return ShowWith(browser.PageInfoCaches(), database);
    case zempages::zemWebBrowserPageInfoActivity:
        return ShowWith(browser.PageInfoActivity(), database);
    case zempages::zemWebBrowserPageDataArea:
        return ShowWith(browser.PageDataArea(), database);
    case zempages::zemWebBrowserPageLogArea:
        return ShowWith(browser.PageLogArea(), database);
    case zempages::zemWebBrowserPageDBAnalyzer:
        return ShowWith(browser.PageDBAnalyzer(), database);
    // A number without a case leaves the browser as it was, and the caller gets nullptr.
    default:
        return nullptr;
    }
}

} // namespace zemclient
