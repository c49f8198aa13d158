#pragma once

#include <QtGlobal>

namespace zempages {

// The three panes of the Browser.
enum ZEMWebBrowserConstants { zemWebBrowserMain = 0, zemWebBrowserWork = 1, zemWebBrowserDetail = 2 };
constexpr int PaneCount = 3;

// The page types; also the slots of the Browser's page table.
enum ZEMWebBrowserPageConstants {
    zemWebBrowserPageNone = 0,
    zemWebBrowserPageDefault = 1,
    zemWebBrowserPageMain = 2,
    zemWebBrowserPageHistory = 3,
    zemWebBrowserPageHistoryItem = 4,
    zemWebBrowserPageSysInfos = 5,
    zemWebBrowserPageSysInfo = 6,
    zemWebBrowserPageParameters = 7,
    zemWebBrowserPageParameter = 8,
    zemWebBrowserPageInfoCaches = 9,
    zemWebBrowserPageInfoActivity = 10,
    zemWebBrowserPageDataArea = 11,
    zemWebBrowserPageLogArea = 12,
    zemWebBrowserPageSysDD = 13,
    zemWebBrowserPageSQLTable = 14,
    zemWebBrowserPageSessions = 15,
    zemWebBrowserPageDBAnalyzer = 16,
};
constexpr int PageTypeCount = 17; // None and the sixteen pages

// Key codes the pages answer.
constexpr qint32 KeyEnter = 13;
constexpr qint32 KeyEscape = 27;
constexpr qint32 KeyUp = 38;
constexpr qint32 KeyDown = 40;
constexpr qint32 KeyF5 = 116;

} // namespace zempages
