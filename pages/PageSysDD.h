#pragma once

#include "pages/InstancePage.h"

namespace zempages {

// The catalogue tables of the server's release in the work pane, a static page per release
// (SysDD<major><minor>); a click on a table shows its rows of the owner SYSDD in the detail
// pane. Fills nothing and has no commands.
class PageSysDD final : public InstancePage
{
    Q_OBJECT

public:
    enum PageSysDDCommands { cmdRefresh = 0, cmdClose = 1, cmdItemClick = 2 };

    // Empty before the first Show.
    QString Name() const override { return m_name; }
    ZEMWebBrowserPageConstants PageType() const override { return zemWebBrowserPageSysDD; }
    ZEMWebBrowserConstants WebBrowser() const override { return zemWebBrowserWork; }
    zemcommands::CommandList *Commandlist() const override { return nullptr; }
    // The table of the last click on a catalogue table.
    QString TableName() const { return m_tableName; }

    void Show(std::shared_ptr<zemobjects::Database> oDatabase);
    void Command(qint32 lCommand) override;
    bool HandleOnClick(const QString &sID) override;

    // A name of letters, digits, "_", "$" and "#" only.
    static bool IsIdentifier(const QString &name);

protected:
    void Fill() override {}

private:
    QString m_name;
    QString m_tableName;
};

} // namespace zempages
