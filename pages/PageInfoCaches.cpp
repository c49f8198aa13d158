/*
 * Shows an instance's cache sizes, hit rates, cache parameters and, for one instance type, the
 * usage of the data cache. Fill refreshes the InfoCaches figures once, and the four methods it
 * then calls read them without refreshing, so they depend on that step having succeeded. A figure
 * of -1 means not reported and ends up as an empty cell. Parameter names are clickable:
 * SetParameterCell writes the name into the cell's id, HandleOnClick takes it out again, and
 * OpenParameter looks it up and shows its page.
 */
#include "pages/PageInfoCaches.h"

#include "objects/catalog/InfoCaches.h"
#include "objects/configuration/Parameter.h"
#include "objects/configuration/Parameters.h"
#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "objects/session/Version.h"
#include "pages/Browser.h"
#include "pages/PageParameter.h"
#include "platform/com/AutomationError.h"
#include "views/core/modZEMError.h"

#include <cmath>

PAGE_PROPERTY(PageInfoCaches, zemWebBrowserPageInfoCaches)

namespace zempages {

namespace {

using namespace zemobjects;
using platform::html::HtmlElement;

constexpr qint32 Release74 = 117702656;
const QString Indent = QStringLiteral("    ");

// Being noreturn, it lets callers go on after a failed check without a return of their own.
[[noreturn]] void Missing(const QString &what)
{
    throw platform::com::AutomationError(platform::com::ErrObjectNotSet,
                                         QStringLiteral("Object variable not set (%1)").arg(what));
}

// Tests for exactly -1, whereas the checks that drop optional rows treat any negative figure as
// absent.
bool Reported(double value)
{
    return value != -1;
}

} // namespace

void PageInfoCaches::Show(std::shared_ptr<zemobjects::Database> oDatabase)
{
    // The page size has to be read before the pointer is moved away in the call below, and set
    // before the page formats any sizes. Without a database the previous page size stays in place.
    if (oDatabase)
        m_size.SetPageBytes(oDatabase->PageSize());
    ShowPage(std::move(oDatabase));
}

QString PageInfoCaches::Percentage(const platform::html::HtmlLocale &locale, double total, double part)
{
    if (!Reported(total) || !Reported(part))
        return QString();
    const float t = float(total);
    const float p = float(part);
    // A total of 200 with a part of 150 gives 75 percent. A total of zero or less, or one that is
    // not a number, gives 100 instead of a division by zero, so a cache without accesses shows a
    // full rate.
    const float result = (t <= 0 || std::isnan(t)) ? 100.0F : p * 100.0F / t;
    return locale.Number(result, 2, false) + u'%';
}

QString PageInfoCaches::FormatSize(double value)
{
    // A size the server did not report, or one made from such a size, stays empty.
    if (!Reported(value))
        return QString();
    // The unit passed on is the owner's preferred unit plus one; without an owner it is 1.
    return m_size.NumberStr(value, 1, (Owner() ? Owner()->PreferredUnit() : 0) + 1, true).toString();
}

QString PageInfoCaches::FormatCount(double value) const
{
    if (!Reported(value))
        return QString();
    return m_document->Locale().Number(value, 0, true);
}

// Turns a cell into a link-like entry for a parameter, with a style class chosen by its group. A
// null parameter throws, which also ends the Fill in progress.
void PageInfoCaches::SetParameterCell(HtmlElement cell, const std::shared_ptr<Parameter> &parameter)
{
    if (!parameter)
        Missing(QStringLiteral("Parameter"));
    QString className;
    switch (parameter->Group()) {
    case zemPGGeneral:
        className = QStringLiteral("zemTblCellParGen");
        break;
    case zemPGExtended:
        className = QStringLiteral("zemTblCellParExt");
        break;
    case zemPGSupport:
        className = QStringLiteral("zemTblCellParSup");
        break;
    case zemPGInfo:
        className = QStringLiteral("zemTblCellParInf");
        break;
    default:
        className = QStringLiteral("zemTblCellParNon");
        break;
    }
    const QString name = parameter->Name().trimmed();
    cell.SetClassName(className);
    cell.SetInnerText(name);
    // HandleOnClick recognises these five leading characters and cuts them off, so both places
    // must change together. The name is trimmed first because the rest of the id serves as the
    // lookup key.
    cell.SetId(QStringLiteral("PARAM") + name);
}

namespace {

// Appends a copy of the first body row and returns it for filling. Since each call clones that
// first row again, it must stay in place and unfilled; a table without one throws with its id in
// the message.
HtmlElement AddRow(platform::html::HtmlDocument *document, const QString &tableId)
{
    const HtmlElement table = document->Item(tableId);
    const std::vector<HtmlElement> bodies = table.TBodies();
    if (bodies.empty() || bodies.front().Rows().empty())
        Missing(tableId);
    HtmlElement section = bodies.front();
    HtmlElement row = section.AppendChild(section.Rows().front().CloneNode(true));
    row.SetId(QString());
    row.SetStyleDisplay(QString());
    return row;
}

} // namespace

void PageInfoCaches::Fill()
{
    if (!m_database)
        Missing(QStringLiteral("Database"));
    if (!m_database->InfoCaches()->Refresh()) {
        zemviews::modZEMError::ShowLastError(m_database->LastError().get(), QStringLiteral("Error"));
        return;
    }
    platform::html::HtmlDocument *document = m_document;
    // Without an owner these three elements keep the text the document came with; with one, each
    // of them must exist or the fill stops.
    if (Browser *owner = Owner()) {
        auto set = [document](const QString &id, const QString &text) {
            const HtmlElement element = document->Item(id);
            if (element.IsNull())
                Missing(id);
            SetInnerText(element, text);
        };
        set(QStringLiteral("LocaleDecimalSymbole"), owner->LocaleDecimalSymbole());
        set(QStringLiteral("LocaleDecimalPlaces"), QString::number(owner->LocaleDecimalPlaces()));
        set(QStringLiteral("LocaleThousendGroupingSymbole"), owner->LocaleThousendGroupingSymbole());
    }
    // Each call fills a table of its own, so their order does not affect the result, but an
    // exception in one leaves the later tables unfilled.
    FillSizes();
    FillHitRates();
    FillParameters();
    FillUsage();
}

void PageInfoCaches::FillSizes()
{
    const auto caches = m_database->InfoCaches();
    const bool from74 = m_database->Version()->Number() >= Release74;
    const bool mem = caches->UseMemEnhance();
    auto row = [this](const QString &label, double value) {
        HtmlElement added = AddRow(m_document, QStringLiteral("tabCacheSizes"));
        SetInnerText(added.Cell(0), label);
        SetInnerText(added.Cell(1), FormatSize(value));
    };
    // A sum or difference of sizes of which one was not reported is not reported either.
    auto sum = [](std::initializer_list<double> terms, std::initializer_list<double> subtracted) {
        // The terms are checked one by one because -1 would otherwise enter the arithmetic: 1000
        // plus an unreported size would come out as 999. With all reported, 1000 less 600 and 150
        // gives 250, while 1000 less 700 and 400 falls below zero and becomes -1.
        double result = 0;
        for (double term : terms) {
            if (!Reported(term))
                return -1.0;
            result += term;
        }
        for (double term : subtracted) {
            if (!Reported(term))
                return -1.0;
            result -= term;
        }
        // The parts outgrow the whole when the server counts them apart: no size to show.
        return result < 0 ? -1.0 : result;
    };
    if (from74)
        row(QStringLiteral("I/O Buffer Cache"),
            mem ? sum({caches->CacheSize(), caches->AWEUnmappedSize()}, {}) : caches->CacheSize());
    row(from74 ? Indent + QStringLiteral("Data Cache") : QStringLiteral("Data Cache"), caches->DataCache());
    if (from74 && mem) {
        row(Indent + QStringLiteral("AWE mapped"), caches->AWEMappedSize());
        row(Indent + QStringLiteral("AWE unmapped"), caches->AWEUnmappedSize());
    }
    if (!from74)
        row(QStringLiteral("Converter Cache"), caches->Converter());
    // From this release on, the converter is listed as an indented part of the I/O buffer cache,
    // and Misc. is the remainder. Without memory enhancement, a cache of 1000 with 800 data and 50
    // converter leaves 150; with it, the AWE mapped size is subtracted in place of the data cache.
    if (from74) {
        row(Indent + QStringLiteral("Converter"), caches->Converter());
        row(Indent + QStringLiteral("Misc."),
            mem ? sum({caches->CacheSize()}, {caches->AWEMappedSize(), caches->Converter()})
                : sum({caches->CacheSize()}, {caches->DataCache(), caches->Converter()}));
    }
    row(QStringLiteral("Catalog Cache"), caches->CatalogCache());
    // Here a negative size drops the whole row, while the catalog cache above keeps its row with
    // an empty value.
    if (caches->RollbackCache() >= 0)
        row(QStringLiteral("Rollback Cache"), caches->RollbackCache());
    if (caches->SequenceCache() >= 0)
        row(QStringLiteral("Sequence Cache"), caches->SequenceCache());
}

void PageInfoCaches::FillHitRates()
{
    const auto caches = m_database->InfoCaches();
    const bool before74 = m_database->Version()->Number() < Release74;
    const platform::html::HtmlLocale &locale = m_document->Locale();
    using Access = double (InfoCaches::*)(double) const;
    // The accessor is a member function called with 0, 1 and 2 for the three count columns. Figure
    // 0 is the total and figure 1 the part for the rate in the last cell, so 400 and 380 give 95
    // percent; figure 2 is only displayed. Optional rows are left out when their total is
    // negative.
    auto row = [&](bool always, const QString &label, Access access) {
        const InfoCaches &figures = *caches;
        if (!always && (figures.*access)(0) < 0)
            return;
        HtmlElement added = AddRow(m_document, QStringLiteral("tabCacheAccesses"));
        SetInnerText(added.Cell(0), label);
        for (int i = 0; i < 3; ++i)
            SetInnerText(added.Cell(i + 1), FormatCount((figures.*access)(i)));
        SetInnerText(added.Cell(4), Percentage(locale, (figures.*access)(0), (figures.*access)(1)));
    };
    row(true,
        m_database->InstanceType() == zemInstanceTypeAMB ? QStringLiteral("Entire Data Cache")
                                                          : QStringLiteral("Data Cache"),
        &InfoCaches::DataCacheAccess);
    row(false, Indent + QStringLiteral("SQL Data"), &InfoCaches::SQLDataAccess);
    row(false, Indent + QStringLiteral("OMS Data"), &InfoCaches::DataCacheOMSAccess);
    row(false, Indent + QStringLiteral("History/Undo"), &InfoCaches::HistoryUndoAccess);
    row(false, Indent + QStringLiteral("OMS History"), &InfoCaches::DataOMSHistoryAccess);
    if (before74) {
        row(false, QStringLiteral("Rollback Cache"), &InfoCaches::RollbackCacheAccess);
        row(false, QStringLiteral("Converter Cache"), &InfoCaches::ConverterCacheAccess);
    }
    row(false, QStringLiteral("Catalog Cache"), &InfoCaches::CatalogCacheAccess);
    row(false, QStringLiteral("Sequence Cache"), &InfoCaches::SequenceCacheAccess);
}

void PageInfoCaches::FillParameters()
{
    const auto caches = m_database->InfoCaches();
    const bool from74 = m_database->Version()->Number() >= Release74;
    auto row = [this](const std::shared_ptr<Parameter> &parameter, const QString &value) {
        HtmlElement added = AddRow(m_document, QStringLiteral("tabCacheParams"));
        SetParameterCell(added.Cell(0), parameter);
        SetInnerText(added.Cell(1), value);
    };
    // The older releases show separate data and rollback cache parameters, the newer ones a single
    // cache size. Asking for the wrong set could meet a null parameter, which SetParameterCell
    // answers with an exception.
    if (!from74) {
        row(caches->ParamDataCache(), FormatSize(caches->DataCache()));
        row(caches->ParamRollbackCache(), FormatSize(caches->RollbackCache()));
    } else {
        row(caches->ParamCacheSize(), FormatSize(caches->CacheSize()));
    }
    row(caches->ParamCatalogCache(), FormatSize(caches->CatalogCache()));
    if (m_database->OS() == zemOSWin32) {
        row(caches->ParamUseMemEnhance(), caches->UseMemEnhance() ? QStringLiteral("YES") : QStringLiteral("NO"));
        row(caches->ParamMemEnhanceLimit(), FormatSize(caches->MemEnhanceLimit()));
    }
}

void PageInfoCaches::FillUsage()
{
    const HtmlElement table = m_document->Item(QStringLiteral("tabCacheUsage"));
    if (table.IsNull())
        Missing(QStringLiteral("tabCacheUsage"));
    // The table is hidden rather than left empty for other instance types. The setter is called on
    // a copy of the handle because table itself is const.
    if (m_database->InstanceType() != zemInstanceTypeAMB) {
        HtmlElement(table).SetStyleDisplay(QStringLiteral("none"));
        return;
    }
    const auto caches = m_database->InfoCaches();
    const platform::html::HtmlLocale &locale = m_document->Locale();
    // The share is always measured against DataCache(), even in the first row, whose own figure is
    // DataCacheNo(). A value of 300 against 1200 shows 25 percent.
    auto row = [&](bool always, const QString &label, double value) {
        if (!always && value < 0)
            return;
        HtmlElement added = AddRow(m_document, QStringLiteral("tabCacheUsage"));
        SetInnerText(added.Cell(0), label);
        SetInnerText(added.Cell(1), FormatSize(value));
        SetInnerText(added.Cell(2), Percentage(locale, caches->DataCache(), value));
    };
    row(true, QStringLiteral("Entire Data Cache"), caches->DataCacheNo());
    row(false, Indent + QStringLiteral("SQL Data"), caches->DataCacheNoOfSQLData());
    row(false, Indent + QStringLiteral("OMS Data"), caches->DataCacheNoOfOMSData());
    row(false, Indent + QStringLiteral("History/Undo"), caches->DataCacheNoHistoryUndo());
    row(false, Indent + QStringLiteral("OMS History"), caches->DataCacheNoOMSHistory());
}

// Refresh and close return early, without the begin and complete notifications. Any other command
// is enclosed by them, even one that does nothing.
void PageInfoCaches::Command(qint32 lCommand)
{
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
    if (lCommand == cmdItemClick)
        OpenParameter();
    if (Owner())
        Owner()->RaiseActionComplete(false);
}

// Relies on HandleOnClick having stored the clicked name beforehand. The parameter found is kept
// in a member, and if the lookup yields null no page is opened.
void PageInfoCaches::OpenParameter()
{
    if (!m_database)
        return;
    m_openedParameter = m_database->Parameters()->Item(m_clickedParameter);
    if (Owner() && m_openedParameter)
        Owner()->PageParameter()->Show(m_database, m_openedParameter);
}

// An id of PARAMCACHE_SIZE leaves CACHE_SIZE as the parameter name, which must be stored before
// the command runs. Other ids are ignored, and the result is false in every case.
bool PageInfoCaches::HandleOnClick(const QString &sID)
{
    if (sID == u"btnFormClose") {
        Command(cmdClose);
    } else if (sID.left(5) == u"PARAM") {
        m_clickedParameter = sID.mid(5);
        Command(cmdItemClick);
    }
    return false;
}

} // namespace zempages
