#pragma once

#include "pages/InstancePage.h"

namespace zempages {

// The activity counters of an instance in the work pane: SQL commands, page input and
// output, locks, log writing, scans and sorts, read anew at every load. No command list.
class PageInfoActivity final : public InstancePage
{
    Q_OBJECT

public:
    enum PageInfoActivityCommands { cmdRefresh = 0, cmdClose = 1 };

    QString Name() const override { return QStringLiteral("InfoActivity"); }
    ZEMWebBrowserPageConstants PageType() const override { return zemWebBrowserPageInfoActivity; }
    ZEMWebBrowserConstants WebBrowser() const override { return zemWebBrowserWork; }
    zemcommands::CommandList *Commandlist() const override { return nullptr; }

    void Show(std::shared_ptr<zemobjects::Database> oDatabase) { ShowPage(std::move(oDatabase)); }
    void Command(qint32 lCommand) override;

    // A counter as the page shows it: empty for a counter not reported (-1), else whole
    // grouped digits.
    static QString FormatCounter(const platform::html::HtmlLocale &locale, double value);

protected:
    void Fill() override;
};

} // namespace zempages
