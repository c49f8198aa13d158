#pragma once

#include "pages/InstancePage.h"

namespace zempages {

// The system information tables of the instance in the work pane, one row per table with its
// comment; a click on a table opens it in the detail pane. No commands.
class PageSysInfos final : public InstancePage
{
    Q_OBJECT

public:
    enum PageSysInfosCommands { cmdRefresh = 0, cmdClose = 1, cmdItemClick = 2 };

    QString Name() const override { return QStringLiteral("SysInfos"); }
    ZEMWebBrowserPageConstants PageType() const override { return zemWebBrowserPageSysInfos; }
    ZEMWebBrowserConstants WebBrowser() const override { return zemWebBrowserWork; }
    zemcommands::CommandList *Commandlist() const override { return nullptr; }

    void Show(std::shared_ptr<zemobjects::Database> oDatabase) { ShowPage(std::move(oDatabase)); }
    void Command(qint32 lCommand) override;
    bool HandleOnClick(const QString &sID) override;

protected:
    void Fill() override;
    bool ListsItems() const override { return true; }

private:
    qint32 m_selectedIndex = 0;
};

} // namespace zempages
