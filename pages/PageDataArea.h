#pragma once

#include "pages/AreaPage.h"

namespace zempages {

// The data area of an instance: its data volumes, the parameters that size the area, the
// filling of the area and of each volume, and the I/O of each volume.
class PageDataArea final : public AreaPage
{
    Q_OBJECT

public:
    QString Name() const override { return QStringLiteral("DataArea"); }
    ZEMWebBrowserPageConstants PageType() const override { return zemWebBrowserPageDataArea; }

protected:
    QList<int> TabsDisabledWhenFull() const override { return {2, 3}; }
    bool RefreshArea() override;
    void FillVolumes() override;
    void FillDetails() override;

private:
    void FillSettings();
    void FillUsage();
    void FillIO();
};

} // namespace zempages
