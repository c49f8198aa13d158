#pragma once

#include "pages/InstancePage.h"
#include "pages/clsTabStrip.h"

#include <QStringList>

#include <functional>
#include <memory>

namespace zemobjects {
class Parameter;
class Volume;
class Volumes;
} // namespace zemobjects

namespace zempages {

// What the data and log area pages share: a work-pane page with a tab strip named as the
// page, no commands, the full-area warning with its command link, parameter names that open
// the parameter page, and the formatting of sizes, shares and counts.
class AreaPage : public InstancePage
{
    Q_OBJECT

public:
    enum Commands { cmdRefresh = 0, cmdClose = 1, cmdItemClick = 2 };

    ZEMWebBrowserConstants WebBrowser() const override { return zemWebBrowserWork; }
    zemcommands::CommandList *Commandlist() const override { return nullptr; }

    void Show(std::shared_ptr<zemobjects::Database> oDatabase);
    void Command(qint32 lCommand) override;
    bool HandleOnClick(const QString &sID) override;

    const clsTabStrip &TabStrip() const { return m_tabs; }
    QString SelectedParameter() const { return m_selected; }

protected:
    AreaPage() = default;

    void InitDocument() override;
    void ReleaseObjects() override;
    void Fill() override;

    // The tabs that a full area can no longer select.
    virtual QList<int> TabsDisabledWhenFull() const = 0;
    // Reads the area; false leaves the error in LastError.
    virtual bool RefreshArea() = 0;
    virtual void FillVolumes() = 0;
    // Everything after the volumes, when the area was read.
    virtual void FillDetails() = 0;

    // A table of the document; one that is missing ends the fill as a run-time failure.
    platform::html::HtmlElement Table(const QString &id);
    // The first body section of a table.
    static platform::html::HtmlElement Section(platform::html::HtmlElement table);
    // A shown copy of the model row, appended to the section.
    static platform::html::HtmlElement AddRow(platform::html::HtmlElement section,
                                              platform::html::HtmlElement model);
    static void SetParameterCell(platform::html::HtmlElement cell, const zemobjects::Parameter &parameter);
    // One row per parameter, read in full; the first failure shows its error and ends the rows.
    void FillParameterRows(platform::html::HtmlElement table, const QStringList &names);
    // The existing volumes of a class, in slot order.
    std::vector<std::shared_ptr<zemobjects::Volume>> VolumesOf(const zemobjects::Volumes &volumes,
                                                               int deviceClass) const;
    // One row of the table tabVolumes per volume of the class: number, name, size, device
    // type and location.
    void FillVolumeRows(const zemobjects::Volumes &volumes, int deviceClass);
    // One row of the table tabIO per volume of the class: number, name, reads, pages read,
    // writes and pages written.
    void FillIORows(const zemobjects::Volumes &volumes, int deviceClass);
    // One row of a table per volume of the class, numbered and named; fill writes the rest.
    void FillRowsPerVolume(const QString &table, const zemobjects::Volumes &volumes, int deviceClass,
                           const std::function<void(platform::html::HtmlElement, const zemobjects::Volume &)> &fill);
    // The label of a tab whose figures only an online instance gives: marked unselectable
    // when the instance is not online; true when it is online.
    bool OnlineTab(int tab);

    QString Size(double pages) const;
    static void SetCell(platform::html::HtmlElement cell, const QString &text);
    qint32 VersionNumber() const;
    qint32 VersionNumberRevision() const;

private:
    clsTabStrip m_tabs;
    QString m_selected;
    qint32 m_pageBytes = 8192;
};

} // namespace zempages
