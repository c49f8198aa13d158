#pragma once

#include "pages/InstancePage.h"

namespace zempages {

// The sessions of the instance in the work pane, one row per session, with a footer that
// counts them. No commands; a click on a session changes nothing.
class PageSessions final : public InstancePage
{
    Q_OBJECT

public:
    enum PageSessionsCommands { cmdRefresh = 0, cmdClose = 1, cmdItemClick = 2 };

    QString Name() const override { return QStringLiteral("Sessions"); }
    ZEMWebBrowserPageConstants PageType() const override { return zemWebBrowserPageSessions; }
    ZEMWebBrowserConstants WebBrowser() const override { return zemWebBrowserWork; }
    zemcommands::CommandList *Commandlist() const override { return nullptr; }
    // The index of the session clicked last.
    qint32 SelectedIndex() const { return m_selectedIndex; }

    void Show(std::shared_ptr<zemobjects::Database> oDatabase) { ShowPage(std::move(oDatabase)); }
    void Command(qint32 lCommand) override;
    bool HandleOnClick(const QString &sID) override;

protected:
    void Fill() override;
    bool HasFooter() const override { return true; }

private:
    qint32 m_selectedIndex = 0;
};

} // namespace zempages
