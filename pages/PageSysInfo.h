#pragma once

#include "pages/InstancePage.h"

namespace zemobjects {
class SysInfo;
}

namespace zempages {

// The rows of one system information table in the detail pane, with its columns as headers;
// a result of a single row is turned on its side, one row per column. Read More and Read All
// add the further parts of the result.
class PageSysInfo final : public InstancePage
{
    Q_OBJECT

public:
    enum PageSysInfoCommands { cmdRefresh = 0, cmdClose = 1, cmdReadMore = 2, cmdReadAll = 3 };

    QString Name() const override { return QStringLiteral("SysInfo"); }
    ZEMWebBrowserPageConstants PageType() const override { return zemWebBrowserPageSysInfo; }
    ZEMWebBrowserConstants WebBrowser() const override { return zemWebBrowserDetail; }
    std::shared_ptr<zemobjects::SysInfo> SysInfo() const { return m_sysInfo; }

    void Show(std::shared_ptr<zemobjects::Database> oDatabase,
              std::shared_ptr<zemobjects::SysInfo> oSysInfo, bool bNewBrwCtl = false);
    void Command(qint32 lCommand) override;
    bool HandleOnClick(const QString &sID) override;
    bool HandleOnKeyDown(qint32 &lKeyCode, platform::html::HtmlElement oElement) override;

protected:
    void BuildCommands() override;
    void Fill() override;
    bool HasFooter() const override { return true; }
    void ReleaseObjects() override { m_sysInfo.reset(); }

private:
    void BuildHeader();
    void AddRows();
    void EnableCommands(bool busy);
    void ShowError();

    std::shared_ptr<zemobjects::SysInfo> m_sysInfo;
    platform::html::HtmlElement m_footer;
    platform::html::HtmlElement m_body;
    platform::html::HtmlElement m_templateRow;
    bool m_busy = false;
};

} // namespace zempages
