/*
 * Writes one backup history entry into an HTML page and steps to its neighbours. FillEntry walks
 * the document, WriteElement decides by an element's id which text, colour or visibility it gets,
 * and FillMediaTable builds the table of media. Step looks up the place of m_item in its parent
 * history, replaces m_item and calls FillEntry on the same document. For that reason rows are both
 * shown and hidden explicitly, and table rows left from the entry before are removed. Command
 * allows one step at a time and brackets it with the action events.
 */
#include "pages/PageHistoryItem.h"

#include "common/clsSize.h"
#include "commands/CommandItem.h"
#include "commands/CommandItems.h"
#include "commands/CommandList.h"
#include "objects/backup/BackupConstants.h"
#include "objects/backup/History.h"
#include "objects/backup/HistoryItem.h"
#include "objects/backup/HistoryItems.h"
#include "objects/backup/HistoryMedia.h"
#include "objects/backup/Medium.h"
#include "objects/session/Database.h"
#include "pages/Browser.h"
#include "pages/modGlobal.h"
#include "platform/basic/Basic.h"
#include "platform/com/AutomationError.h"
#include "views/core/modZEMError.h"

#include <QCoreApplication>

PAGE_PROPERTY(PageHistoryItem, zemWebBrowserPageHistoryItem)

namespace zempages {

namespace {

constexpr qint32 UnitPages = 4;

// Replaces an empty text, or one equal to noValue, by a single blank: with noValue "0" the text
// "0" becomes a blank while "10" is kept.
QString Blank(const QString &text, const QString &noValue = QString())
{
    return text.isEmpty() || text == noValue ? QStringLiteral(" ") : text;
}

// An invalid date and day zero of OLE dates, 30 December 1899, both count as no date.
bool IsZeroDate(const QDateTime &date)
{
    return !date.isValid() || date == platform::basic::FromOleDate(0);
}

void Display(const platform::html::HtmlElement &row, bool shown)
{
    // An empty value removes the inline style, so the row falls back to the display its style
    // sheet gives it.
    row.SetStyleDisplay(shown ? QString() : QStringLiteral("none"));
}

} // namespace

PageHistoryItem::PageHistoryItem() = default;
// Defined here, where clsSize is a complete type. The header merely declares it, and
// std::unique_ptr cannot delete an incomplete type.
PageHistoryItem::~PageHistoryItem() = default;

void PageHistoryItem::Show(std::shared_ptr<zemobjects::Database> oDatabase,
                           std::shared_ptr<zemobjects::HistoryItem> oHistoryItem)
{
    // Set before ShowPage, since FillEntry throws when there is no entry.
    m_item = std::move(oHistoryItem);
    ShowPage(std::move(oDatabase));
}

void PageHistoryItem::BuildCommands()
{
    AddCommand(cmdClose, QStringLiteral("&Close"), 12);
    AddCommand(cmdNext, QStringLiteral("&Next"), 168);
    AddCommand(cmdPrevious, QStringLiteral("&Previous"), 169);
}

void PageHistoryItem::Fill()
{
    FillEntry();
}

void PageHistoryItem::FillEntry()
{
    if (!m_item)
        throw platform::com::AutomationError(platform::com::ErrObjectNotSet,
                                             QStringLiteral("Object variable or With block variable not set"));
    // The elements are gathered before the first one is written, because setting a text can
    // replace an element's children and would disturb the walk. Children go onto the stack in
    // reverse, so they come off it in document order.
    std::vector<platform::html::HtmlElement> elements;
    std::vector<platform::html::HtmlElement> pending = {Document()->Body()};
    while (!pending.empty()) {
        const platform::html::HtmlElement element = pending.back();
        pending.pop_back();
        const std::vector<platform::html::HtmlElement> children = element.Children();
        for (auto child = children.rbegin(); child != children.rend(); ++child)
            pending.push_back(*child);
        if (!element.Id().isEmpty())
            elements.push_back(element);
    }
    for (const platform::html::HtmlElement &element : elements)
        WriteElement(element, element.Id());
    FillMediaTable();
    EnableCommands(false);
}

// An id that matches no branch leaves its element untouched. A log save shows the rows for its
// page range and commits; other saves show those for the required log, the next log page and the
// last savepoint. A lost mark is treated like the other saves here, with blanks for values such as
// action, medium and size.
void PageHistoryItem::WriteElement(const platform::html::HtmlElement &element, const QString &id)
{
    const zemobjects::HistoryItem &item = *m_item;
    const bool lost = item.ActionType() == zemobjects::zemBAHistLost;
    const bool log = item.BackupType() == zemobjects::zemBackupTypeLog;
    const QString blank = QStringLiteral(" ");
    if (id == u"Label.Row") {
        element.SetStyleBackgroundColor(modGlobal::HistoryRowColor(item));
    } else if (id == u"Label") {
        element.SetInnerText(lost ? QStringLiteral("HISTLOST") : Blank(item.Label()));
    } else if (id == u"Action") {
        element.SetInnerText(lost ? blank : Blank(item.Action()));
    } else if (id == u"Beginning") {
        element.SetInnerValue(item.StartDate());
    } else if (id == u"Ending") {
        if (lost)
            element.SetInnerText(blank);
        else
            element.SetInnerValue(item.StopDate());
    } else if (id == u"Result.Row") {
        Display(element, item.ReturnCode() == 0);
    } else if (id == u"Result" || id == u"ResultError") {
        // Both result texts are written for every entry; the return code merely picks which of the
        // two rows is visible.
        element.SetInnerText(Blank(item.Result()));
    } else if (id == u"ResultError.Row") {
        Display(element, item.ReturnCode() != 0);
    } else if (id == u"Medium") {
        element.SetInnerText(lost ? blank : Blank(item.MediaName()));
    } else if (id == u"Volumes") {
        element.SetInnerText(lost ? blank : Blank(QString::number(item.Volumes()), QStringLiteral("0")));
    } else if (id == u"LogRequired.Row" || id == u"NextLogPage.Row" || id == u"LastSavepoint.Row") {
        Display(element, lost || !log);
    } else if (id == u"LogRequired") {
        element.SetInnerText(lost ? blank : Blank(item.LogRequired()));
    } else if (id == u"Size") {
        element.SetInnerText(lost ? blank : Blank(SizeText()));
    } else if (id == u"NextLogPage") {
        if (lost)
            element.SetInnerText(blank);
        else
            element.SetInnerValue(item.LogPage());
    } else if (id == u"FromPage.Row" || id == u"ToPage.Row" || id == u"FirstCommit.Row"
               || id == u"LastCommit.Row") {
        Display(element, !lost && log);
    } else if (id == u"FromPage" || id == u"ToPage") {
        const QVariant page = id == u"FromPage" ? item.FromPage() : item.ToPage();
        // A page of -1 means none and becomes a blank, as it does in the list.
        element.SetInnerText(lost ? blank : Blank(page.toString(), QStringLiteral("-1")));
    } else if (id == u"LastSavepoint") {
        if (lost)
            element.SetInnerText(blank);
        else
            element.SetInnerValue(item.LastSavePoint());
    } else if (id == u"FirstCommit") {
        // Whether there is a commit to show is judged by the stamp, while the value written comes
        // from FirstCommit. The last commit works the same way with DBStamp2.
        if (lost || IsZeroDate(item.DBStamp1()))
            element.SetInnerText(blank);
        else
            element.SetInnerValue(item.FirstCommit());
    } else if (id == u"LastCommit") {
        if (lost || IsZeroDate(item.DBStamp2()))
            element.SetInnerText(blank);
        else
            element.SetInnerValue(item.LastCommit());
    } else if (id == u"SysKey") {
        element.SetInnerText(lost ? blank : Blank(item.SysKey()));
    }
}

// Gives the pages followed by the same size in a second unit: 262,144 pages of 8 KB become
// "262,144 Pages (2,097,152 KB)". Zero gives an empty text, which the caller turns into a blank,
// and a negative count is returned as the bare number.
QString PageHistoryItem::SizeText()
{
    const qint32 pages = m_item->SizePages();
    if (pages < 1)
        return pages == 0 ? QString() : QString::number(pages);
    // Made for the first size that needs converting and kept for the entries after it.
    if (!m_size)
        m_size = std::make_unique<zemcommon::clsSize>();
    // The page size is passed on when the database knows it; otherwise the converter goes on with
    // the one it has.
    if (m_database && m_database->PageSize() > 0)
        m_size->SetPageBytes(m_database->PageSize());
    m_size->SetValue(UnitPages, pages);
    const qint32 unit = Owner() ? Owner()->PreferredUnit() + 1 : 3;
    return m_size->ValueStr(UnitPages, true) + QStringLiteral(" (") + m_size->ValueStr(unit, true)
           + u')';
}

// Writes one row for each parallel location of a medium, then one for each replacement. Rows
// already in the table are used first, missing ones are cloned, and surplus ones are deleted at
// the end.
void PageHistoryItem::FillMediaTable()
{
    const platform::html::HtmlElement body
        = Document()->Item(QStringLiteral("Datails.Tab")).TBodies().at(0);
    // Taken before any row is appended, so it marks where reuse ends and cloning begins. Row 0 is
    // left alone; the media start at row 1.
    const int n = int(body.Rows().size());
    platform::html::HtmlElement prev = body.Rows().at(1);
    int r = 1;
    const auto nextRow = [&]() {
        // With n = 2 the first call returns row 1 and the second, at r = 2, appends a copy of it.
        // Callers overwrite the four cells, since a reused or cloned row still holds older text.
        platform::html::HtmlElement row = r < n ? body.Rows().at(size_t(r))
                                                : body.AppendChild(prev.CloneNode(true));
        prev = row;
        ++r;
        return row;
    };
    const std::shared_ptr<zemobjects::HistoryMedia> media = m_item->HistoryMedia();
    const bool log = m_item->BackupType() == zemobjects::zemBackupTypeLog;
    // Without media one blank row is written. It also keeps row 1 in the table, which the next
    // fill needs as its starting row.
    if (media->Count() == 0) {
        const platform::html::HtmlElement row = nextRow();
        for (int cell = 0; cell < 4; ++cell)
            row.Cell(cell).SetInnerText(QStringLiteral(" "));
    }
    // Media are counted from 1, the locations inside a medium from 0.
    for (qint32 m = 1; m <= media->Count(); ++m) {
        const std::shared_ptr<zemobjects::Medium> medium = media->Item(m);
        for (qint32 i = 0; i < medium->ParallelCount(); ++i) {
            const platform::html::HtmlElement row = nextRow();
            QString location = medium->Location(i);
            // A log save to a file gets its file number as a suffix of at least three digits:
            // "/backup/log" with number 2 becomes "/backup/log.002", and 1234 would give ".1234".
            if ((log || medium->BackupType(i) == zemobjects::zemBackupTypeLog)
                && medium->DeviceType(i) == zemobjects::zemDTFile)
                location += u'.' + QStringLiteral("%1").arg(medium->FileNumber(), 3, 10, QLatin1Char('0'));
            row.Cell(0).SetInnerText(location);
            row.Cell(1).SetInnerText(medium->DeviceTypeText(i));
            const bool id = medium->ExtIDState(i) != zemobjects::zemExtIDStateNone;
            row.Cell(2).SetInnerText(id ? Blank(medium->ExtID(i)) : QStringLiteral(" "));
            row.Cell(3).SetInnerText(id ? Blank(medium->ExtIDStateText(i)) : QStringLiteral(" "));
        }
        for (qint32 j = 0; j < medium->ReplaceCount(); ++j) {
            const platform::html::HtmlElement row = nextRow();
            row.Cell(0).SetInnerText(medium->ReplaceLocation(j));
            row.Cell(1).SetInnerText(medium->ReplaceDeviceTypeText(j));
            const bool id = medium->ReplaceExtIDState(j) != zemobjects::zemExtIDStateNone;
            row.Cell(2).SetInnerText(id ? Blank(medium->ReplaceExtID(j)) : QStringLiteral(" "));
            row.Cell(3).SetInnerText(id ? Blank(medium->ReplaceExtIDStateText(j)) : QStringLiteral(" "));
        }
    }
    // Deletes at the same index each time, because the rows behind move up. With n = 4 and one row
    // used, r is 2 and two deletions at 2 leave rows 0 and 1.
    for (int left = r; left < n; ++left)
        body.DeleteRow(r);
}

qint32 PageHistoryItem::Count() const
{
    zemobjects::History *history = m_item ? m_item->Parent() : nullptr;
    return history ? history->HistoryItems()->Count() : 0;
}

qint32 PageHistoryItem::Position() const
{
    zemobjects::History *history = m_item ? m_item->Parent() : nullptr;
    if (!history)
        return 0;
    const std::shared_ptr<zemobjects::HistoryItems> items = history->HistoryItems();
    const qint32 index = m_item->Index();
    // The index counts just when the entry at that place is this very object; otherwise the list
    // is searched by identity below.
    if (index >= 1 && index <= items->Count() && items->Item(index) == m_item)
        return index;
    // Entries of a read that failed part-way may lack their position.
    qint32 position = 0;
    for (const auto &entry : *items) {
        ++position;
        if (entry == m_item)
            return position;
    }
    return 0;
}

void PageHistoryItem::EnableCommands(bool busy)
{
    zemcommands::CommandList *list = Commandlist();
    if (!list)
        return;
    // Busy is treated as position 0, which fails both tests below. At 70 of 70 Next is off and
    // Previous on; at 1 of 70 it is the other way round.
    const qint32 position = busy ? 0 : Position();
    zemcommands::CommandItems *items = list->CommandItems();
    items->Item(cmdClose)->SetEnabled(!busy);
    items->Item(cmdNext)->SetEnabled(position >= 1 && position < Count());
    items->Item(cmdPrevious)->SetEnabled(position > 1);
}

// The arrow keys come here without a look at the enabled state, so the limits are checked again
// and a step past either end leaves the page as it is. The list is newest first: +1 leads to the
// older entry.
void PageHistoryItem::Step(qint32 delta)
{
    const qint32 position = Position();
    if (position < 1 || position + delta < 1 || position + delta > Count())
        return;
    m_item = m_item->Parent()->HistoryItems()->Item(position + delta);
    // A lost mark is not refreshed. When the refresh of another entry fails, the error is shown
    // and the page still moves on to that entry.
    if (m_item->ActionType() != zemobjects::zemBAHistLost && !m_item->Refresh(true, true)
        && m_database)
        zemviews::modZEMError::ShowLastError(m_database->LastError().get(), QStringLiteral("Error"));
    FillEntry();
}

void PageHistoryItem::Command(qint32 lCommand)
{
    switch (lCommand) {
    case cmdClose:
        ShowWorkPane();
        return;
    case cmdRefresh:
        Refresh();
        return;
    case cmdNext:
    case cmdPrevious:
        break;
    // An unknown command ends here, before any action event is raised.
    default:
        return;
    }
    if (!Owner() || m_busy)
        return;
    m_busy = true;
    Owner()->RaiseActionBegin();
    try {
        EnableCommands(true);
        // Lets the disabled commands be painted first. The events handled here may change the
        // page, so document and entry are checked afterwards.
        QCoreApplication::processEvents();
        if (Document() && m_item)
            Step(lCommand == cmdNext ? 1 : -1);
        EnableCommands(false);
    } catch (const platform::com::AutomationError &error) {
        modGlobal::ShowInternalError(Name(), error.Number(), error.Description());
    } catch (const std::exception &error) {
        modGlobal::ShowInternalError(Name(), 440, QString::fromLocal8Bit(error.what()));
    }
    // Cleared before the completion is raised, so whoever listens to it can start the next command
    // at once.
    m_busy = false;
    if (Owner())
        Owner()->RaiseActionComplete(false);
}

bool PageHistoryItem::HandleOnClick(const QString &sID)
{
    if (sID == u"btnFormClose" || sID == u"btnClose")
        Command(cmdClose);
    else if (sID == u"btnNext")
        Command(cmdNext);
    else if (sID == u"btnPrev")
        Command(cmdPrevious);
    return false;
}

bool PageHistoryItem::HandleOnKeyDown(qint32 &lKeyCode, platform::html::HtmlElement)
{
    // Up and Down count as handled even at the ends of the list, where Step does nothing.
    if (lKeyCode != KeyUp && lKeyCode != KeyDown)
        return KeyCommand(lKeyCode, cmdClose, cmdRefresh);
    Command(lKeyCode == KeyUp ? cmdPrevious : cmdNext);
    return true;
}

} // namespace zempages
