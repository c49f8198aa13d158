#pragma once

#include "pages/InstancePage.h"

#include <memory>

namespace zemobjects {
class Parameter;
}

namespace zempages {

// One kernel parameter in the detail pane: its name marked by its group, the value in force,
// the value of the next restart when it differs, its explanation and its change history.
class PageParameter final : public InstancePage
{
    Q_OBJECT

public:
    enum Commands { cmdClose = 0, cmdRefresh = 1 };

    QString Name() const override { return QStringLiteral("Parameter"); }
    ZEMWebBrowserPageConstants PageType() const override { return zemWebBrowserPageParameter; }
    ZEMWebBrowserConstants WebBrowser() const override { return zemWebBrowserDetail; }

    void Show(std::shared_ptr<zemobjects::Database> oDatabase,
              std::shared_ptr<zemobjects::Parameter> oParameter);
    std::shared_ptr<zemobjects::Parameter> Parameter() const { return m_parameter; }
    void Command(qint32 lCommand) override;

protected:
    void BuildCommands() override;
    void Fill() override;
    void ReleaseObjects() override { m_parameter.reset(); }

private:
    std::shared_ptr<zemobjects::Parameter> m_parameter;
};

} // namespace zempages
