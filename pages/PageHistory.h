#pragma once

#include "pages/InstancePage.h"

#include <QElapsedTimer>

namespace zemobjects {
class History;
class HistoryItem;
} // namespace zemobjects

namespace zempages {

// The backup history of the instance in the work pane, newest first: in blocks of 32 rows of
// a history read whole, or part by part as the server hands it out newest first. A row opens
// its entry in the detail pane; Read More and Read All add further rows.
class PageHistory final : public InstancePage
{
    Q_OBJECT

public:
    enum PageHistoryCommands {
        cmdRefresh = 0,
        cmdClose = 1,
        cmdReadMore = 2,
        cmdReadAll = 3,
        cmdRefreshExtSep = 4,
        cmdRefreshExt = 5,
        cmdItemClick = 6,
    };

    QString Name() const override { return QStringLiteral("History"); }
    ZEMWebBrowserPageConstants PageType() const override { return zemWebBrowserPageHistory; }
    ZEMWebBrowserConstants WebBrowser() const override { return zemWebBrowserWork; }

    // lHistoryFor: zemHFView or zemHFViewExt; kept for the next refresh.
    void Show(std::shared_ptr<zemobjects::Database> oDatabase, qint32 lHistoryFor);
    void Command(qint32 lCommand) override;
    bool HandleOnClick(const QString &sID) override;
    bool HandleOnKeyDown(qint32 &lKeyCode, platform::html::HtmlElement oElement) override;

    qint32 HistoryFor() const { return m_historyFor; }
    qint32 LastRow() const { return m_lastRow; }

protected:
    void BuildCommands() override;
    void Fill() override;
    bool HasFooter() const override { return true; }
    bool ListsItems() const override { return true; }

private:
    std::shared_ptr<zemobjects::History> History() const;
    bool InParts() const;
    void ShowNextBlock();
    void ShowAll();
    // One part of a history read in parts; false when it failed.
    bool ReadPart();
    void AddRows(qint32 lastRow);
    void EnableCommands(bool busy);
    void EmphasizeButtons(bool more);
    void OpenItem();
    void ShowError();

    qint32 m_historyFor = 0;
    platform::html::HtmlElement m_footer;
    platform::html::HtmlElement m_body;
    platform::html::HtmlElement m_templateRow;
    // Found before the rows come, which a search by id would walk through.
    platform::html::HtmlElement m_readMore;
    platform::html::HtmlElement m_readAll;
    qint32 m_nextRow = 1;
    qint32 m_lastRow = 0;
    qint32 m_selectedIndex = 0;
    QElapsedTimer m_slice; // valid while Read All lets events through
    bool m_inParts = false;
    bool m_busy = false;
};

} // namespace zempages
