#pragma once

#include "pages/InstancePage.h"
#include "pages/clsTabStrip.h"

#include <array>

namespace zempages {

// The kernel parameters in the work pane: a tab per group with every parameter's value and
// description, each row expandable to its change history, and a tab with the changes of all
// parameters by day. A parameter name opens the parameter page.
class PageParameters final : public InstancePage
{
    Q_OBJECT

public:
    enum Commands {
        cmdRefresh = 0,
        cmdClose = 1,
        cmdTabGeneralClick = 2,
        cmdTabExtendedClick = 3,
        cmdTabSupportClick = 4,
        cmdTabHistoryClick = 5,
        cmdItemClick = 6,
        cmdItemHistClick = 7,
    };

    QString Name() const override { return QStringLiteral("Parameters"); }
    ZEMWebBrowserPageConstants PageType() const override { return zemWebBrowserPageParameters; }
    ZEMWebBrowserConstants WebBrowser() const override { return zemWebBrowserWork; }
    zemcommands::CommandList *Commandlist() const override { return nullptr; }

    void Show(std::shared_ptr<zemobjects::Database> oDatabase) { ShowPage(std::move(oDatabase)); }
    void Command(qint32 lCommand) override;
    bool HandleOnClick(const QString &sID) override;

    const clsTabStrip &TabStrip() const { return m_tabs; }

protected:
    void InitDocument() override { m_tabs.Init(Document(), Name()); }
    void ReleaseObjects() override { m_tabs.CleanUp(); }
    void Fill() override;
    bool ListsItems() const override { return true; }

private:
    void ShowGroup(int group);
    void FillGroup(int group);
    void ToggleHistory();
    void ShowHistory();
    bool FillHistoryChunk(); // whether the part had a row
    void OpenParameter();

    clsTabStrip m_tabs;
    std::array<bool, 4> m_groupRead{};
    bool m_historyRead = false;
    platform::html::HtmlElement m_groupSection;
    platform::html::HtmlElement m_paramModel;
    platform::html::HtmlElement m_histModel;
    platform::html::HtmlElement m_dateSection;
    platform::html::HtmlElement m_dateModel;
    platform::html::HtmlElement m_entryModel;
    QString m_lastDay;
    QString m_name;
    platform::html::HtmlElement m_row;
};

} // namespace zempages
