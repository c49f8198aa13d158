#pragma once

#include "pages/InstancePage.h"

namespace zemobjects {
class SQLTable;
}

namespace zempages {

// The rows of one SQL table in the detail pane, read in the server's chunks: the first at
// once, the next with Read More, all the others with Read All.
class PageSQLTable final : public InstancePage
{
    Q_OBJECT

public:
    enum PageSQLTableCommands { cmdRefresh = 0, cmdClose = 1, cmdReadMore = 2, cmdReadAll = 3 };

    QString Name() const override { return QStringLiteral("SQLTable"); }
    ZEMWebBrowserPageConstants PageType() const override { return zemWebBrowserPageSQLTable; }
    ZEMWebBrowserConstants WebBrowser() const override { return zemWebBrowserDetail; }
    std::shared_ptr<zemobjects::SQLTable> SQLTable() const { return m_table; }

    void Show(std::shared_ptr<zemobjects::Database> oDatabase,
              std::shared_ptr<zemobjects::SQLTable> oSQLTable, bool bNewBrwCtl = false);
    void Command(qint32 lCommand) override;
    bool HandleOnClick(const QString &sID) override;
    bool HandleOnKeyDown(qint32 &lKeyCode, platform::html::HtmlElement oElement) override;

protected:
    void BuildCommands() override;
    void Fill() override;
    bool HasFooter() const override { return true; }
    void ReleaseObjects() override { m_table.reset(); }

private:
    void BuildColumns();
    void ReadRows();
    void ReadMoreRows();
    void ReadAllRows();
    void SetBusy(bool busy);
    void ShowError();

    std::shared_ptr<zemobjects::SQLTable> m_table;
    platform::html::HtmlElement m_footer;
    platform::html::HtmlElement m_body;
    platform::html::HtmlElement m_modelRow;
    bool m_busy = false;
};

} // namespace zempages
