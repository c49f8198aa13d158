#pragma once

#include "pages/InstancePage.h"

#include "common/clsSize.h"

namespace zemobjects {
class Parameter;
}

namespace zempages {

// The caches of an instance in the work pane: sizes, accesses with hit rates, the usage of
// the data cache (in-memory edition) and the cache parameters, read anew at every load. A
// click on a parameter name opens that parameter. No command list.
class PageInfoCaches final : public InstancePage
{
    Q_OBJECT

public:
    enum PageInfoCachesCommands { cmdRefresh = 0, cmdClose = 1, cmdItemClick = 2 };

    QString Name() const override { return QStringLiteral("InfoCaches"); }
    ZEMWebBrowserPageConstants PageType() const override { return zemWebBrowserPageInfoCaches; }
    ZEMWebBrowserConstants WebBrowser() const override { return zemWebBrowserWork; }
    zemcommands::CommandList *Commandlist() const override { return nullptr; }

    void Show(std::shared_ptr<zemobjects::Database> oDatabase);
    void Command(qint32 lCommand) override;
    bool HandleOnClick(const QString &sID) override;

    // The name of the parameter clicked last.
    QString ClickedParameter() const { return m_clickedParameter; }
    // The parameter that the last cmdItemClick opened.
    std::shared_ptr<zemobjects::Parameter> OpenedParameter() const { return m_openedParameter; }

    // The hit rate or share of part in total, "0.00%" with the locale's decimal symbol: 100%
    // for a total of 0 or less, empty when either figure was not reported (-1).
    static QString Percentage(const platform::html::HtmlLocale &locale, double total, double part);

protected:
    void Fill() override;
    void ReleaseObjects() override { m_openedParameter.reset(); }

private:
    QString FormatSize(double value);
    QString FormatCount(double value) const;
    void SetParameterCell(platform::html::HtmlElement cell, const std::shared_ptr<zemobjects::Parameter> &parameter);
    void FillSizes();
    void FillHitRates();
    void FillParameters();
    void FillUsage();
    void OpenParameter();

    zemcommon::clsSize m_size;
    QString m_clickedParameter;
    std::shared_ptr<zemobjects::Parameter> m_openedParameter;
};

} // namespace zempages
