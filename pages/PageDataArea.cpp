/*
 * Fills the data area page from the Database's DataArea: the volume list, the sizing parameters,
 * the usage and the I/O. FillDetails runs the last three in turn, and usage and I/O are left out
 * when OnlineTab refuses their tab. Versions below zemversion74 get additional rows and
 * parameters. Page counts pass through the inherited Size before they are written, and shares come
 * from modPageFormat.
 */
#include "pages/PageDataArea.h"

#include "objects/catalog/DataArea.h"
#include "objects/configuration/Volume.h"
#include "objects/configuration/Volumes.h"
#include "objects/session/Database.h"
#include "objects/session/Version.h"
#include "pages/Browser.h"
#include "pages/modHTMLPage.h"
#include "pages/modPageFormat.h"

PAGE_PROPERTY(PageDataArea, zemWebBrowserPageDataArea)

namespace zempages {

using platform::html::HtmlElement;
using namespace zemobjects;

bool PageDataArea::RefreshArea()
{
    return m_database->DataArea()->Refresh();
}

void PageDataArea::FillVolumes()
{
    const auto volumes = m_database->DataArea()->Volumes();
    const HtmlElement header = Table(QStringLiteral("tabVolumeHeader"));
    modHTMLPage::SetText(header, QStringLiteral("txtCurrentCount"), QString::number(volumes->UsedDataVolumes()));
    modHTMLPage::SetText(header, QStringLiteral("txtMaxCount"), QString::number(volumes->MaxDataVolumes()));
    modHTMLPage::SetText(header, QStringLiteral("txtCurrentSize"), Size(volumes->DataPages()));
    // Both rows are written and shown for older versions only; for newer ones this code leaves
    // them as the template has them.
    if (VersionNumber() < zemversion74) {
        modHTMLPage::SetText(header, QStringLiteral("txtReservedSize"), Size(volumes->LeftDataPages()));
        modHTMLPage::ShowRow(header, QStringLiteral("rowReservedSize"));
        modHTMLPage::SetText(header, QStringLiteral("txtTotalSize"), Size(volumes->MaxDataPages()));
        modHTMLPage::ShowRow(header, QStringLiteral("rowTotalSize"));
    }
    FillVolumeRows(*volumes, zemVolumeClassData);
}

void PageDataArea::FillDetails()
{
    FillSettings();
    FillUsage();
    FillIO();
}

void PageDataArea::FillSettings()
{
    // Two version limits apply here. Below zemVersion75 the volume count goes by its older
    // parameter name, and below zemversion74 three more parameters are listed, so a version from
    // 74 up to 75 asks for MAXDATADEVSPACES alone.
    QStringList names{VersionNumber() < zemVersion75 ? QStringLiteral("MAXDATADEVSPACES")
                                                     : QStringLiteral("MAXDATAVOLUMES")};
    if (VersionNumber() < zemversion74)
        names << QStringLiteral("MAXDATAPAGES") << QStringLiteral("RESERVED_REDO_SIZE")
              << QStringLiteral("_MIRRORED_DATA");
    FillParameterRows(Table(QStringLiteral("tabSettings")), names);
}

void PageDataArea::FillUsage()
{
    // Tabs 2 and 3, tested here and in FillIO, are the ones TabsDisabledWhenFull lists; the
    // numbers must stay in step.
    if (!OnlineTab(2))
        return;
    const auto area = m_database->DataArea();
    const auto volumes = area->Volumes();
    const HtmlElement header = Table(QStringLiteral("tabUsageHeader"));
    const QString current = QStringLiteral("txtCurrentSize");
    modHTMLPage::SetText(header, current, Size(volumes->DataPages()));
    // This row is the reference for the others, so its share is a fixed 100 and not computed. The
    // shares below are taken of total.
    modHTMLPage::SetText(header, current + QStringLiteral("Pct"), modPageFormat::PercentValueText(100));
    const double total = double(area->Value(zemDAVTotal));
    if (VersionNumber() < zemversion74) {
        const double usable = double(area->Value(zemDAVPermUsable));
        modHTMLPage::SetText(header, QStringLiteral("txtPermUsable"), Size(usable));
        modHTMLPage::SetText(header, QStringLiteral("txtPermUsablePct"),
                             modPageFormat::RoundedPercentText(total, usable));
        modHTMLPage::ShowRow(header, QStringLiteral("rowPermUsable"));
        const double redo = double(area->Value(zemDAVReservedRedo));
        modHTMLPage::SetText(header, QStringLiteral("txtReservedRedo"), Size(redo));
        modHTMLPage::SetText(header, QStringLiteral("txtReservedRedoPct"),
                             modPageFormat::RoundedPercentText(total, redo));
        modHTMLPage::ShowRow(header, QStringLiteral("rowReservedRedo"));
    }
    const double used = volumes->UsedDataPages();
    // The free pages are only known with the area's total.
    const double free = total < 0 || used < 0 ? -1.0 : total - used;
    // With a total of 1000 pages and 400 used, 600 are free and the shares are 40 and 60 percent.
    // With an unknown total of -1, free becomes -1 as well, and RoundedPercentText gives an empty
    // text for a negative figure.
    modHTMLPage::SetText(header, QStringLiteral("txtUsed"), Size(used));
    modHTMLPage::SetText(header, QStringLiteral("txtUsedPct"), modPageFormat::RoundedPercentText(total, used));
    modHTMLPage::SetText(header, QStringLiteral("txtFree"), Size(free));
    modHTMLPage::SetText(header, QStringLiteral("txtFreePct"), modPageFormat::RoundedPercentText(total, free));

    const HtmlElement section = Section(Table(QStringLiteral("tabUsage")));
    // The second row is the model for the volume rows; a table with fewer than two rows passes a
    // null element instead.
    const HtmlElement model = section.Rows().size() > 1 ? section.Rows().at(1) : HtmlElement();
    int number = 0;
    for (const auto &volume : VolumesOf(*volumes, zemVolumeClassData)) {
        const HtmlElement row = AddRow(section, model);
        // The number is the position in this list, starting at 1, and not a property of the
        // volume.
        SetCell(row.Cell(0), QString::number(++number));
        SetCell(row.Cell(1), volume->Name());
        SetCell(row.Cell(2), Size(volume->SizePages()));
        SetCell(row.Cell(3), Size(volume->UsedPages()));
        SetCell(row.Cell(4), Size(volume->FreePages()));
        // The whole comes first, the part second. PercentText keeps the fraction, so 333 used of
        // 1000 pages read 33.30%, while the header above uses whole percents.
        SetCell(row.Cell(5), modPageFormat::PercentText(volume->SizePages(), volume->UsedPages()));
    }
}

void PageDataArea::FillIO()
{
    if (!OnlineTab(3))
        return;
    FillIORows(*m_database->DataArea()->Volumes(), zemVolumeClassData);
}

} // namespace zempages
