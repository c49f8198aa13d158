#pragma once

#include "pages/AreaPage.h"

namespace zempages {

// The log area of an instance: its log volumes, the log settings with the parameters that
// size the log, the filling of the area, the I/O of each volume and the log writer's counters.
class PageLogArea final : public AreaPage
{
    Q_OBJECT

public:
    QString Name() const override { return QStringLiteral("LogArea"); }
    ZEMWebBrowserPageConstants PageType() const override { return zemWebBrowserPageLogArea; }

protected:
    QList<int> TabsDisabledWhenFull() const override { return {2, 3, 4}; }
    bool RefreshArea() override;
    void FillVolumes() override;
    void FillDetails() override;

private:
    void FillSettings();
    void FillUsage();
    void FillIO();
    void FillActivity();
};

} // namespace zempages
