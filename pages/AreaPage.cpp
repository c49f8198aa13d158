/*
 * Builds the shared parts of an area page by cloning hidden or model rows of an HTML document and
 * writing volume and parameter figures into the copies. Show notes the page size and hands the
 * database on; Fill then reads the area and calls the derived page's hooks for volumes and
 * details. Clicks go to the tab strip first and are then turned into commands by element id.
 * Parameter cells carry their name in that id, which is how a click finds its way back to the
 * parameter. Missing document elements raise an automation error.
 */
#include "pages/AreaPage.h"

#include "objects/configuration/Parameter.h"
#include "objects/configuration/Parameters.h"
#include "objects/configuration/Volume.h"
#include "objects/configuration/Volumes.h"
#include "objects/session/Database.h"
#include "objects/session/State.h"
#include "objects/session/Version.h"
#include "pages/Browser.h"
#include "pages/PageParameter.h"
#include "pages/modGlobal.h"
#include "pages/modHTMLPage.h"
#include "pages/modPageFormat.h"
#include "platform/com/AutomationError.h"

namespace zempages {

using platform::html::HtmlElement;

namespace {
const QString ParamPrefix = QStringLiteral("PARAM");
} // namespace

void AreaPage::Show(std::shared_ptr<zemobjects::Database> oDatabase)
{
    // Must come before the move below, which empties the pointer. A null database leaves the
    // previous page size in place.
    if (oDatabase)
        m_pageBytes = oDatabase->PageSize();
    ShowPage(std::move(oDatabase));
}

void AreaPage::InitDocument()
{
    // The strip gets the page's name, which is also the ending of the tab label ids that OnlineTab
    // builds.
    m_tabs.Init(Document(), Name());
}

void AreaPage::ReleaseObjects()
{
    m_tabs.CleanUp();
}

void AreaPage::Command(qint32 lCommand)
{
    // Refresh and close return early and raise no action events here; other commands run between a
    // begin and a complete event.
    switch (lCommand) {
    case cmdRefresh:
        Refresh();
        return;
    case cmdClose:
        Close();
        return;
    default:
        break;
    }
    if (Owner())
        Owner()->RaiseActionBegin();
    if (lCommand == cmdItemClick && m_database && Owner()) {
        // Relies on m_selected, which HandleOnClick sets just before it issues this command.
        const auto parameter = m_database->Parameters()->Item(m_selected);
        Owner()->PageParameter()->Show(m_database, parameter);
    }
    if (Owner())
        Owner()->RaiseActionComplete(false);
}

bool AreaPage::HandleOnClick(const QString &sID)
{
    m_tabs.HandleOnClick(sID);
    if (sID == u"btnFormClose") {
        Command(cmdClose);
    } else if (sID.startsWith(ParamPrefix)) {
        // The rest of the id is the parameter name: PARAMCACHE_SIZE selects CACHE_SIZE.
        m_selected = sID.mid(ParamPrefix.size());
        Command(cmdItemClick);
    } else {
        RaiseGuiCommand(sID);
    }
    return false;
}

void AreaPage::Fill()
{
    zemobjects::Database *database = m_database.get();
    if (!database)
        throw platform::com::AutomationError(platform::com::ErrObjectNotSet,
                                             QStringLiteral("Object variable not set"));
    // The tab strip is disabled during the fill, and the handler enables it again before passing
    // an exception on, so a failed fill does not leave the tabs dead.
    try {
        modGlobal::ShowFullWarning(database, Frame());
        if (database->State()->IsFull()) {
            for (int tab : TabsDisabledWhenFull())
                m_tabs.Disable(tab);
        }
        m_tabs.SetEnabled(false);
        if (RefreshArea()) {
            platform::html::HtmlDocument *document = Document();
            // Writes one value into an element of the document; a missing element ends the fill
            // with an error.
            auto locale = [&](const char *id, const QString &text) {
                HtmlElement element = document->Item(QString::fromLatin1(id));
                if (element.IsNull())
                    throw platform::com::AutomationError(platform::com::ErrObjectNotSet,
                                                         QStringLiteral("Object variable not set"));
                element.SetInnerText(text);
            };
            // Without an owning browser the values fall back to a point, 2 decimal places and a
            // comma.
            const Browser *owner = Owner();
            locale("LocaleDecimalSymbole", owner ? owner->LocaleDecimalSymbole() : QStringLiteral("."));
            locale("LocaleDecimalPlaces", QString::number(owner ? owner->LocaleDecimalPlaces() : 2));
            locale("LocaleThousendGroupingSymbole",
                   owner ? owner->LocaleThousendGroupingSymbole() : QStringLiteral(","));
            FillVolumes();
            FillDetails();
        } else {
            // After a failed read the error is shown and the volumes are still listed, but the
            // details are left out.
            modPageFormat::ShowLastError(database);
            FillVolumes();
        }
    } catch (...) {
        m_tabs.SetEnabled(true);
        throw;
    }
    m_tabs.SetEnabled(true);
}

HtmlElement AreaPage::Table(const QString &id)
{
    HtmlElement table = Document() ? Document()->Item(id) : HtmlElement();
    if (table.IsNull())
        throw platform::com::AutomationError(platform::com::ErrObjectNotSet,
                                             QStringLiteral("Object variable not set"));
    return table;
}

HtmlElement AreaPage::Section(HtmlElement table)
{
    const auto bodies = table.TBodies();
    if (bodies.empty())
        throw platform::com::AutomationError(platform::com::ErrObjectNotSet,
                                             QStringLiteral("Object variable not set"));
    return bodies.front();
}

HtmlElement AreaPage::AddRow(HtmlElement section, HtmlElement model)
{
    if (model.IsNull())
        throw platform::com::AutomationError(platform::com::ErrObjectNotSet,
                                             QStringLiteral("Object variable not set"));
    // The clone is deep, so the cells come along. Clearing the inline display value lets the copy
    // of a hidden model show.
    HtmlElement row = section.AppendChild(model.CloneNode(true));
    row.SetStyleDisplay(QString());
    return row;
}

void AreaPage::SetParameterCell(HtmlElement cell, const zemobjects::Parameter &parameter)
{
    switch (parameter.Group()) {
    case zemobjects::zemPGGeneral:
        cell.SetClassName(QStringLiteral("zemTblCellParGen"));
        break;
    case zemobjects::zemPGExtended:
        cell.SetClassName(QStringLiteral("zemTblCellParExt"));
        break;
    case zemobjects::zemPGSupport:
        cell.SetClassName(QStringLiteral("zemTblCellParSup"));
        break;
    case zemobjects::zemPGInfo:
        cell.SetClassName(QStringLiteral("zemTblCellParInf"));
        break;
    default:
        cell.SetClassName(QStringLiteral("zemTblCellParNon"));
        break;
    }
    // The trimmed name serves as both text and id, because HandleOnClick cuts the parameter name
    // out of that id.
    const QString name = parameter.Name().trimmed();
    cell.SetInnerText(name);
    cell.SetId(ParamPrefix + name);
}

void AreaPage::FillParameterRows(HtmlElement table, const QStringList &names)
{
    const HtmlElement section = Section(table);
    const HtmlElement model = table.Item(QStringLiteral("rowParameter"));
    const auto parameters = m_database->Parameters();
    for (const QString &name : names) {
        const auto parameter = parameters->Item(name);
        // Rows already added stay in the table when a read fails; the remaining names are not
        // tried.
        if (!parameter->Refresh(false, false)) {
            modPageFormat::ShowLastError(m_database.get());
            return;
        }
        HtmlElement row = AddRow(section, model);
        // The clone brings the id rowParameter with it; clearing it leaves that id to the model
        // alone.
        row.SetId(QString());
        SetParameterCell(row.Cell(0), *parameter);
        SetCell(row.Cell(1), parameter->Value());
        SetCell(row.Cell(2), parameter->Help());
    }
}

std::vector<std::shared_ptr<zemobjects::Volume>>
AreaPage::VolumesOf(const zemobjects::Volumes &volumes, int deviceClass) const
{
    std::vector<std::shared_ptr<zemobjects::Volume>> list;
    // Slots count from 1. Empty slots, other device classes and volumes that do not exist are
    // passed over.
    for (qint32 i = 1; i <= volumes.Count(); ++i) {
        auto volume = volumes.Item(i);
        if (volume && volume->DeviceClass() == deviceClass && volume->Exists())
            list.push_back(std::move(volume));
    }
    return list;
}

void AreaPage::FillRowsPerVolume(const QString &table, const zemobjects::Volumes &volumes, int deviceClass,
                                 const std::function<void(HtmlElement, const zemobjects::Volume &)> &fill)
{
    const HtmlElement section = Section(Table(table));
    // The second row of the section is the model. If it is missing, AddRow raises an error, but
    // only once there is a volume to show; with no volumes the table stays as it is.
    const HtmlElement model = section.Rows().size() > 1 ? section.Rows().at(1) : HtmlElement();
    int number = 0;
    for (const auto &volume : VolumesOf(volumes, deviceClass)) {
        const HtmlElement row = AddRow(section, model);
        // A running number and not the slot: volumes in slots 1 and 3 are shown as 1 and 2.
        SetCell(row.Cell(0), QString::number(++number));
        SetCell(row.Cell(1), volume->Name());
        fill(row, *volume);
    }
}

void AreaPage::FillVolumeRows(const zemobjects::Volumes &volumes, int deviceClass)
{
    FillRowsPerVolume(QStringLiteral("tabVolumes"), volumes, deviceClass,
                      [this](HtmlElement row, const zemobjects::Volume &volume) {
                          // Cells 0 and 1 already hold the number and name, so the callback starts
                          // at cell 2.
                          SetCell(row.Cell(2), Size(volume.SizePages()));
                          SetCell(row.Cell(3), volume.DeviceTypeName());
                          SetCell(row.Cell(4), volume.Location());
                      });
}

void AreaPage::FillIORows(const zemobjects::Volumes &volumes, int deviceClass)
{
    FillRowsPerVolume(QStringLiteral("tabIO"), volumes, deviceClass,
                      [](HtmlElement row, const zemobjects::Volume &volume) {
                          SetCell(row.Cell(2), modPageFormat::FormatCount(volume.Reads()));
                          SetCell(row.Cell(3), modPageFormat::FormatCount(volume.ReadPages()));
                          SetCell(row.Cell(4), modPageFormat::FormatCount(volume.Writes()));
                          SetCell(row.Cell(5), modPageFormat::FormatCount(volume.WritePages()));
                      });
}

bool AreaPage::OnlineTab(int tab)
{
    if (m_database->State()->Value() == zemobjects::zemDBStateOnline)
        return true;
    // For tab 3 the id is tbsTab3 followed by the page name. Only the label's class changes here;
    // the caller uses the result to decide whether to fill the tab.
    Document()
        ->Item(QStringLiteral("tbsTab") + QString::number(tab) + Name())
        .SetClassName(QStringLiteral("zemTbsLabelOffDsbl"));
    return false;
}

QString AreaPage::Size(double pages) const
{
    // Converts with the page size noted in Show, and with unit 0 when there is no owner.
    return modPageFormat::SizeText(pages, m_pageBytes, Owner() ? Owner()->PreferredUnit() : 0);
}

void AreaPage::SetCell(HtmlElement cell, const QString &text)
{
    modHTMLPage::SetCell(cell, text, QString());
}

qint32 AreaPage::VersionNumber() const
{
    // Needs a current database with a version, as neither pointer is checked here.
    return m_database->Version()->Number();
}

qint32 AreaPage::VersionNumberRevision() const
{
    return m_database->Version()->NumberRevision();
}

} // namespace zempages
