/*
 * Lists parameters by group and shows their changes, either beneath a parameter or under day
 * headings. A click arrives in HandleOnClick, which stores the name and row it concerns and passes
 * a command number to Command; that wraps the work in the owner's begin and complete events. Rows
 * are made by cloning template rows of the page's tables, whose current section and templates are
 * kept in members, so ShowGroup must run before FillGroup and ToggleHistory. Groups and the day
 * list are read on first display and kept until Fill resets the read flags.
 */
#include "pages/PageParameters.h"

#include "objects/configuration/ParamHistory.h"
#include "objects/configuration/Parameter.h"
#include "objects/configuration/Parameters.h"
#include "objects/session/Database.h"
#include "objects/session/ReplyParts.h"
#include "objects/session/modCheckCommands.h"
#include "pages/Browser.h"
#include "pages/PageParameter.h"
#include "pages/modPageFormat.h"
#include "platform/com/AutomationError.h"

PAGE_PROPERTY(PageParameters, zemWebBrowserPageParameters)

namespace zempages {

using platform::html::HtmlElement;

namespace {
// These prefixes turn a parameter name into an element id in FillGroup and FillHistoryChunk, and
// HandleOnClick cuts them off again. Both sides must use the same text.
const QString ParamPrefix = QStringLiteral("PARAM");
const QString HistPrefix = QStringLiteral("PHIST");
// ToggleHistory recognises the history rows beneath a parameter by this id, so the history
// template row has to carry it for its clones to be found.
const QString HistoryRowId = QStringLiteral("rowItem");

[[noreturn]] void NotSet()
{
    throw platform::com::AutomationError(platform::com::ErrObjectNotSet,
                                         QStringLiteral("Object variable not set"));
}

// Turns a table with too few rows into an automation error instead of an access past the end;
// index 2, for instance, needs at least three rows.
HtmlElement RowOf(const std::vector<HtmlElement> &rows, size_t index)
{
    if (index >= rows.size())
        NotSet();
    return rows[index];
}

QString GroupCellClass(int group)
{
    switch (group) {
    case zemobjects::zemPGGeneral:
        return QStringLiteral("zemTblCellParGen");
    case zemobjects::zemPGExtended:
        return QStringLiteral("zemTblCellParExt");
    case zemobjects::zemPGSupport:
        return QStringLiteral("zemTblCellParSup");
    case zemobjects::zemPGInfo:
        return QStringLiteral("zemTblCellParInf");
    default:
        return QStringLiteral("zemTblCellParNon");
    }
}
} // namespace

void PageParameters::Fill()
{
    // Clearing the flags makes ShowGroup and ShowHistory read from the database again instead of
    // keeping what an earlier fill showed.
    m_groupRead = {};
    m_historyRead = false;
    ShowGroup(0);
}

void PageParameters::Command(qint32 lCommand)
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
    // Unknown numbers leave before the begin event is raised, so the owner gets no action for
    // them.
    if (lCommand < cmdTabGeneralClick || lCommand > cmdItemHistClick)
        return;
    if (Owner())
        Owner()->RaiseActionBegin();
    try {
        switch (lCommand) {
        case cmdTabGeneralClick:
        case cmdTabExtendedClick:
        case cmdTabSupportClick:
            // The tab commands are consecutive, so the difference is the group number:
            // cmdTabExtendedClick is 3, and 3 - 2 gives group 1.
            ShowGroup(lCommand - cmdTabGeneralClick);
            break;
        case cmdTabHistoryClick:
            ShowHistory();
            break;
        case cmdItemClick:
            OpenParameter();
            break;
        case cmdItemHistClick:
            ToggleHistory();
            break;
        }
    } catch (...) {
        // ShowGroup and ShowHistory disable the tab strip while they work, and an exception skips
        // their own enabling. It is done here instead, and the begun action is completed before
        // the exception goes on to the caller.
        m_tabs.SetEnabled(true);
        if (Owner())
            Owner()->RaiseActionComplete(false);
        throw;
    }
    if (Owner())
        Owner()->RaiseActionComplete(false);
}

bool PageParameters::HandleOnClick(const QString &sID)
{
    m_tabs.HandleOnClick(sID);
    if (sID == u"btnFormClose") {
        Command(cmdClose);
    } else if (sID == u"tbsTab0Parameters") {
        Command(cmdTabGeneralClick);
    } else if (sID == u"tbsTab1Parameters") {
        Command(cmdTabExtendedClick);
    } else if (sID == u"tbsTab2Parameters") {
        Command(cmdTabSupportClick);
    } else if (sID == u"tbsTab3Parameters") {
        Command(cmdTabHistoryClick);
    } else if (sID.startsWith(ParamPrefix)) {
        // Command takes just a number, so the name must be stored before the call. An id of
        // PARAMABC leaves ABC here.
        m_name = sID.mid(ParamPrefix.size());
        Command(cmdItemClick);
    } else if (sID.startsWith(HistPrefix)) {
        m_name = sID.mid(HistPrefix.size());
        // The row to expand is taken as the parent of the active element, which is expected to be
        // the clicked expander cell. Without a document it is a null element, and ToggleHistory
        // then does nothing.
        m_row = Document() ? Document()->ActiveElement().ParentElement() : HtmlElement();
        Command(cmdItemHistClick);
    }
    return false;
}

void PageParameters::ShowGroup(int group)
{
    static const char *const Tables[] = {"tabGeneral", "tabExtended", "tabSupport"};
    if (group < 0 || group > 2)
        return;
    m_tabs.SetEnabled(false);
    const HtmlElement table = Document()->Item(QString::fromLatin1(Tables[group]));
    const auto bodies = table.TBodies();
    if (bodies.empty())
        NotSet();
    // The section and both templates are set again on each successful switch, even for a group
    // already read, because ToggleHistory inserts its rows into the section of the tab now shown.
    m_groupSection = bodies.front();
    const auto rows = m_groupSection.Rows();
    m_paramModel = RowOf(rows, 1);
    m_histModel = RowOf(rows, 2);
    if (!m_groupRead[size_t(group)]) {
        const auto parameters = m_database->Parameters();
        if (parameters->OpenParams(zemobjects::zemPGNone)) {
            if (parameters->RefreshParams(group)) {
                // Set only after a successful refresh, so a group that failed to load is tried
                // again at the next click on its tab.
                m_groupRead[size_t(group)] = true;
                FillGroup(group);
            } else {
                modPageFormat::ShowLastError(m_database.get());
            }
            parameters->CloseParams();
        } else {
            modPageFormat::ShowLastError(m_database.get());
        }
    }
    m_tabs.SetEnabled(true);
}

void PageParameters::FillGroup(int group)
{
    const auto parameters = m_database->Parameters();
    const bool active = zemobjects::modCheckCommands::IsOnlineVersion760012(m_database.get());
    // Item counts from 1, so the last valid index is Count itself. Entries that are null or belong
    // to another group are passed over.
    for (qint32 i = 1; i <= parameters->Count(); ++i) {
        const auto parameter = parameters->Item(i);
        if (!parameter || parameter->Group() != group)
            continue;
        const QString name = parameter->Name().trimmed();
        HtmlElement row = m_groupSection.AppendChild(m_paramModel.CloneNode(true));
        // The clone must not keep the template's id: ToggleHistory walks the following rows until
        // the id changes, and a parameter row has to end that walk.
        row.SetId(QString());
        row.Cell(0).SetId(HistPrefix + name);
        const HtmlElement cell = row.Cell(1);
        const HtmlElement child = cell.Child(0);
        child.SetInnerText(name);
        // The cell and the element inside it get the same id, so a click on either one leads to
        // the same parameter.
        cell.SetId(ParamPrefix + name);
        child.SetId(ParamPrefix + name);
        SetCellText(row.Cell(2), active ? parameter->ActiveValue() : parameter->LastValue());
        SetCellText(row.Cell(3), parameter->Help());
        row.SetStyleDisplay(QString());
    }
}

// Opens or closes the history beneath the row stored by HandleOnClick. The state lives in two
// attributes of the row itself: "expanded" tells whether the history is showing, and "readed"
// whether its rows were already inserted. Closing just hides the rows, so opening again needs no
// database access.
void PageParameters::ToggleHistory()
{
    const HtmlElement row = m_row;
    if (row.IsNull())
        return;
    const HtmlElement expander = row.Cell(0);
    if (row.GetAttribute(QStringLiteral("expanded")) == u"0") {
        int count = 0;
        if (row.GetAttribute(QStringLiteral("readed")) == u"0") {
            const auto parameter = m_database->Parameters()->Item(m_name);
            if (!parameter->Refresh(false, true)) {
                modPageFormat::ShowLastError(m_database.get());
            } else {
                // Marked only after a successful refresh. After a failure the attribute stays "0",
                // and the next click asks the database again.
                row.SetAttribute(QStringLiteral("readed"), QStringLiteral("1"));
                const platform::html::HtmlLocale &locale = Document()->Locale();
                HtmlElement last = row;
                for (qint32 i = 0; i < parameter->HistoryCount(); ++i) {
                    const HtmlElement copy = m_histModel.CloneNode(true);
                    // Each entry goes directly after the one before it, which keeps the history
                    // order. For rows P1 and P2 and two entries of P1 the result is P1, entry 0,
                    // entry 1, P2; below the last row there is no sibling, so the entry is
                    // appended.
                    const HtmlElement next = last.NextSibling();
                    HtmlElement inserted = next.IsNull() ? m_groupSection.AppendChild(copy)
                                                         : m_groupSection.InsertBefore(copy, next);
                    SetCellText(inserted.Cell(1), locale.GeneralDate(parameter->HistoryDate(i)));
                    SetCellText(inserted.Cell(2), parameter->HistoryValue(i));
                    SetCellText(inserted.Cell(3), parameter->HistoryComment(i));
                    inserted.SetStyleDisplay(QString());
                    last = inserted;
                }
                count = parameter->HistoryCount();
            }
        } else {
            // The rows are already there, so they are made visible and counted; the walk stops at
            // the first row with another id, normally the next parameter.
            for (HtmlElement next = row.NextSibling(); !next.IsNull() && next.Id() == HistoryRowId;
                 next = next.NextSibling()) {
                next.SetStyleDisplay(QString());
                ++count;
            }
        }
        // Zero entries, whether from an empty history or a failed refresh, show the disabled
        // expander, and "expanded" stays "0".
        if (count > 0) {
            row.SetAttribute(QStringLiteral("expanded"), QStringLiteral("1"));
            expander.SetClassName(QStringLiteral("zemTblCellExpOpen"));
            expander.SetInnerText(QStringLiteral("\u2212"));
        } else {
            expander.SetClassName(QStringLiteral("zemTblCellExpDsbl"));
            expander.SetInnerText(QStringLiteral(" "));
        }
    } else {
        for (HtmlElement next = row.NextSibling(); !next.IsNull() && next.Id() == HistoryRowId;
             next = next.NextSibling())
            next.SetStyleDisplay(QStringLiteral("none"));
        row.SetAttribute(QStringLiteral("expanded"), QStringLiteral("0"));
        expander.SetClassName(QStringLiteral("zemTblCellExpClosed"));
        expander.SetInnerText(QStringLiteral("+"));
    }
}

void PageParameters::ShowHistory()
{
    m_tabs.SetEnabled(false);
    m_lastDay.clear();
    if (!m_historyRead) {
        const auto history = m_database->ParamHistory();
        if (!history->OpenParamHistory()) {
            modPageFormat::ShowLastError(m_database.get());
        } else {
            // Set as soon as the history is open, so a later click on the tab does not append the
            // same rows a second time, even if reading further parts stops early.
            m_historyRead = true;
            if (!history->EndOfRows()) {
                const HtmlElement table = Document()->Item(QStringLiteral("tabHistoryDate"));
                const auto bodies = table.TBodies();
                if (bodies.empty())
                    NotSet();
                m_dateSection = bodies.front();
                const auto rows = m_dateSection.Rows();
                m_dateModel = RowOf(rows, 1);
                m_entryModel = RowOf(rows, 2);
                // Up to what a page shows of one read: a server that keeps saying CONTINUE
                // ends it.
                for (int parts = 1;; ++parts) {
                    // Counting starts at 1 because the rows from OpenParamHistory are the first
                    // part. Whether this part had a row is passed on to the check for the next
                    // one.
                    const bool hadRows = FillHistoryChunk();
                    if (!zemobjects::MayReadNextPart(*m_database, parts, hadRows,
                                                     zemobjects::MaxShownParts)
                        || !history->ReadMore()) {
                        modPageFormat::ShowLastError(m_database.get());
                        break;
                    }
                    if (history->EndOfRows())
                        break;
                }
            }
        }
    }
    m_tabs.SetEnabled(true);
}

bool PageParameters::FillHistoryChunk()
{
    bool added = false;
    const auto history = m_database->ParamHistory();
    const platform::html::HtmlLocale &locale = Document()->Locale();
    const auto allRows = Document()->Item(QStringLiteral("tabHistoryDate")).Rows();
    // Taken before rows are appended, since those would become the last row themselves. An empty
    // display value means the last row is visible, and the entries of this part are then shown as
    // well.
    const bool lastShown = !allRows.empty() && allRows.back().StyleDisplay().isEmpty();
    HtmlElement firstDate;
    while (!history->EndOfRows()) {
        QDateTime date;
        QString name, oldValue, newValue;
        zemobjects::ZEMParamHistoryParamActionConstants action{};
        zemobjects::ZEMParameterGroupsConstants group{};
        QVariant comment;
        if (!history->GetRow(date, name, oldValue, newValue, action, group, comment))
            continue;
        const QString day = locale.ShortDate(date.date());
        // The last day is a member and so survives from one part to the next: a day whose changes
        // are split over two parts gets a single heading.
        if (day != m_lastDay) {
            HtmlElement dateRow = m_dateSection.AppendChild(m_dateModel.CloneNode(true));
            SetCellText(dateRow.Cell(1), day);
            m_lastDay = day;
            dateRow.SetStyleDisplay(QString());
            if (firstDate.IsNull())
                firstDate = dateRow;
        }
        HtmlElement entry = m_dateSection.AppendChild(m_entryModel.CloneNode(true));
        added = true;
        SetCellText(entry.Cell(1), locale.LongTime(date.time()));
        const HtmlElement cell = entry.Cell(2);
        const HtmlElement child = cell.Child(0);
        const QString trimmed = name.trimmed();
        cell.SetClassName(GroupCellClass(group));
        child.SetInnerText(trimmed);
        cell.SetId(ParamPrefix + trimmed);
        child.SetId(ParamPrefix + trimmed);
        SetCellText(entry.Cell(3), newValue);
        SetCellText(entry.Cell(4), oldValue);
        SetCellText(entry.Cell(5), comment.toString());
        if (lastShown)
            entry.SetStyleDisplay(QString());
    }
    // Only the first new day heading of the part is clicked. A part that merely continues the day
    // of the part before it has no new heading and clicks nothing.
    if (!firstDate.IsNull())
        firstDate.Cell(0).Click();
    return added;
}

void PageParameters::OpenParameter()
{
    if (!Owner() || !m_database)
        return;
    // Looks the parameter up by the name HandleOnClick stored and hands the same database object
    // on to the detail page.
    Owner()->PageParameter()->Show(m_database, m_database->Parameters()->Item(m_name));
}

} // namespace zempages
