/*
 * Fills a table with backup history entries by cloning a template row, and carries out the
 * commands that extend, refresh or open it. Fill opens the history and picks one of two ways: a
 * history read whole is shown block by block, while one in parts needs a further ReadHistory call
 * for more rows. Both ways add rows through AddRows, which advances m_nextRow and m_lastRow and
 * writes the footer. Clicks become commands in HandleOnClick, and EnableCommands derives from the
 * reading state what can still be read.
 */
#include "pages/PageHistory.h"

#include "commands/CommandConstants.h"
#include "commands/CommandItem.h"
#include "commands/CommandItems.h"
#include "commands/CommandList.h"
#include "objects/backup/Backup.h"
#include "objects/backup/BackupConstants.h"
#include "objects/backup/History.h"
#include "objects/backup/HistoryColumns.h"
#include "objects/backup/HistoryItem.h"
#include "objects/backup/HistoryItems.h"
#include "objects/session/Database.h"
#include "pages/Browser.h"
#include "pages/PageHistoryItem.h"
#include "pages/modGlobal.h"
#include "platform/com/AutomationError.h"
#include "views/core/modZEMError.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <vector>

PAGE_PROPERTY(PageHistory, zemWebBrowserPageHistory)

namespace zempages {

namespace {

constexpr qint32 BlockRows = 32;
// Work between two turns of the event loop while a read fills the page: with the pane's pass
// and its repaint that follow, a turn comes well within 50 ms.
constexpr qint64 EventSliceMs = 10;

// Cells 1 to 9 of an entry row: the column and its no-value text.
struct CellColumn
{
    qint32 column;
    const char *noValue;
};
// The order is that of the table: entry n fills cell n + 1, as cell 0 holds the label. AddRows
// formats the start date and the size itself and passes their no-value texts directly, so the
// texts given here for those two are not consulted.
constexpr CellColumn Cells[] = {
    {zemobjects::zemBHCAction, ""},     {zemobjects::zemBHCStartDate, ""},
    {zemobjects::zemBHCResult, ""},     {zemobjects::zemBHCMediaName, ""},
    {zemobjects::zemBHCSizePages, "0"}, {zemobjects::zemBHCVolumes, "0"},
    {zemobjects::zemBHCLogPage, ""},    {zemobjects::zemBHCFromPage, "-1"},
    {zemobjects::zemBHCToPage, "-1"},
};

} // namespace

void PageHistory::Show(std::shared_ptr<zemobjects::Database> oDatabase, qint32 lHistoryFor)
{
    // Set before ShowPage, because Fill passes this value to OpenHistory.
    m_historyFor = lHistoryFor;
    ShowPage(std::move(oDatabase));
}

std::shared_ptr<zemobjects::History> PageHistory::History() const
{
    return m_database ? m_database->Backup()->History() : nullptr;
}

bool PageHistory::InParts() const
{
    return m_inParts;
}

void PageHistory::BuildCommands()
{
    AddCommand(cmdReadMore, QStringLiteral("Read &More"), 166, false);
    AddCommand(cmdReadAll, QStringLiteral("Read &All"), 167, false);
    Commandlist()->CommandItems()->Add(zemcommands::cmdTypeSeperator, cmdRefreshExtSep);
    AddCommand(cmdRefreshExt, QStringLiteral("Refresh with &External Backup Info"), 143, true);
}

void PageHistory::Fill()
{
    platform::html::HtmlDocument *document = Document();
    m_footer = document->Item(QStringLiteral("txtFormFooter"));
    m_readMore = document->Item(QStringLiteral("btnReadMore"));
    m_readAll = document->Item(QStringLiteral("btnReadAll"));
    m_body = {};
    m_templateRow = {};
    // Counting starts over with each fill. From here on m_nextRow is one more than m_lastRow
    // whenever AddRows has finished.
    m_nextRow = 1;
    m_lastRow = 0;
    const std::shared_ptr<zemobjects::History> history = History();
    if (!history)
        throw platform::com::AutomationError(platform::com::ErrObjectNotSet,
                                             QStringLiteral("Object variable or With block variable not set"));
    if (history->OpenHistory(m_historyFor)) {
        m_body = document->Item(QStringLiteral("tabHistory")).TBodies().at(0);
        // Row 1 of the body is the pattern for the entry rows. It stays in the table and is cloned
        // for each entry.
        m_templateRow = m_body.Rows().at(1);
        m_inParts = history->InvertedPossible();
        if (!m_inParts) {
            // A failed read is reported, yet the block is shown all the same, so the entries that
            // came before the failure can be used.
            if (!history->EOF_() && !history->ReadHistory())
                ShowError();
            ShowNextBlock();
        } else {
            ReadPart();
        }
    } else {
        m_inParts = false;
        ShowError();
        // Adds no row; the call is made for the footer, which must be written for a history that
        // did not open too. m_inParts is false by now, so the total is a number and not a star.
        AddRows(0);
    }
    // The frame shows the content after the fill; the commands follow the rows read.
    EnableCommands(false);
}

void PageHistory::ShowNextBlock()
{
    const qint32 count = History()->HistoryItems()->Count();
    // With 70 entries the blocks end at 1 + 31 = 32, then at 33 + 31 = 64, then at 70, where the
    // count cuts off 65 + 31 = 96.
    AddRows(std::min(m_nextRow + BlockRows - 1, count));
}

void PageHistory::ShowAll()
{
    AddRows(History()->HistoryItems()->Count());
}

// The end of the history counts as success, so a caller that loops must test EOF_ itself. After a
// failure no rows are added and the footer keeps its text.
bool PageHistory::ReadPart()
{
    const std::shared_ptr<zemobjects::History> history = History();
    if (history->EOF_())
        return true;
    if (!history->ReadHistory()) {
        ShowError();
        return false;
    }
    // The count covers the entries of all parts so far; AddRows starts at m_nextRow, so just the
    // new ones get rows.
    AddRows(history->HistoryItems()->Count());
    return true;
}

// Appends the rows from m_nextRow up to lastRow, then moves the counters and rewrites the footer.
// A lastRow below m_nextRow adds nothing, and std::max keeps m_lastRow from going back.
void PageHistory::AddRows(qint32 lastRow)
{
    const std::shared_ptr<zemobjects::History> history = History();
    const std::shared_ptr<zemobjects::HistoryItems> items = history->HistoryItems();
    for (qint32 i = m_nextRow; i <= lastRow; ++i) {
        // A long part lets the pane's events through too; the rows so far are whole.
        if (m_slice.isValid() && m_slice.elapsed() >= EventSliceMs) {
            // Brought up to date before the events run, so that LastRow() counts the finished rows
            // for code called in this turn. Row i itself does not exist yet.
            m_lastRow = std::max(i - 1, m_lastRow);
            QCoreApplication::processEvents();
            m_slice.restart();
        }
        const std::shared_ptr<zemobjects::HistoryItem> item = items->Item(i);
        const platform::html::HtmlElement row = m_body.AppendChild(m_templateRow.CloneNode(true));
        const std::vector<platform::html::HtmlElement> cells = row.Cells();
        const auto cellAt = [&cells](size_t n) {
            // A row with fewer cells than expected yields an empty element instead of a read past
            // the end of the vector.
            return n < cells.size() ? cells[n] : platform::html::HtmlElement();
        };
        const platform::html::HtmlElement first = cellAt(0);
        const platform::html::HtmlElement link = first.Child(0);
        const bool lost = item->ActionType() == zemobjects::zemBAHistLost;
        const QString label = item->Text(zemobjects::zemBHCLabel).trimmed();
        if (!label.isEmpty())
            link.SetInnerText(label);
        else if (lost)
            link.SetInnerText(QStringLiteral("HISTLOST"));
        // The row's position, not the entry's Index: after a read that failed part-way the
        // entries read may not be numbered yet.
        const QString id = QStringLiteral("ITEM") + QString::number(i);
        // Cell and link carry the same id, so either one names the row to HandleOnClick.
        first.SetId(id);
        link.SetId(id);
        for (int cell = 0; cell < int(std::size(Cells)); ++cell) {
            const CellColumn &column = Cells[cell];
            // A lost-history mark gets an empty action cell; its other columns are filled like
            // those of any entry.
            if (cell == 0 && lost)
                SetCellText(cellAt(1), QString());
            else if (column.column == zemobjects::zemBHCStartDate)
                // In the form of the entry page and of every other date the pages show.
                SetCellValue(cellAt(size_t(cell) + 1),
                             Document()->Locale().ValueText(item->StartDate()), QString());
            else if (column.column == zemobjects::zemBHCSizePages)
                SetCellValue(cellAt(size_t(cell) + 1),
                             Document()->Locale().Number(item->SizePages(), 0, true),
                             QStringLiteral("0"));
            else
                SetCellValue(cellAt(size_t(cell) + 1), item->Text(column.column),
                             QString::fromLatin1(column.noValue));
        }
        row.SetStyleBackgroundColor(modGlobal::HistoryRowColor(*item));
        // Clears the display style that came with the clone, so a hidden template still gives a
        // visible row.
        row.SetStyleDisplay(QString());
    }
    m_lastRow = std::max(lastRow, m_lastRow);
    m_nextRow = m_lastRow + 1;
    if (m_footer.IsNull())
        return;
    // A history read whole knows its total, as in "Rows 32 / 70". In parts the total is open until
    // the end is reached: "Rows 20 / *" first, "Rows 25 / 25" at last.
    QString total;
    if (!m_inParts)
        total = QString::number(items->Count());
    else if (history->EOF_())
        total = QString::number(m_lastRow);
    else
        total = QStringLiteral("*");
    m_footer.SetInnerText(QStringLiteral("Rows %1 / %2").arg(m_lastRow).arg(total));
}

void PageHistory::EnableCommands(bool busy)
{
    zemcommands::CommandList *list = Commandlist();
    if (!list)
        return;
    bool more = false;
    if (!busy) {
        const std::shared_ptr<zemobjects::History> history = History();
        // In parts the end mark of the history decides, since the count covers merely what was
        // read so far. Otherwise the rows shown are compared with the entries: 64 of 70 leaves
        // more, 70 of 70 does not.
        if (history)
            more = m_inParts ? !history->EOF_() : m_lastRow < history->HistoryItems()->Count();
    }
    // While busy the button classes stay as they are; they are set again when the command ends.
    if (!busy)
        EmphasizeButtons(more);
    zemcommands::CommandItems *items = list->CommandItems();
    items->Item(cmdReadMore)->SetEnabled(more);
    items->Item(cmdReadAll)->SetEnabled(more);
    items->Item(cmdRefreshExt)->SetEnabled(!busy);
}

void PageHistory::EmphasizeButtons(bool more)
{
    for (const platform::html::HtmlElement &button : {m_readMore, m_readAll}) {
        // The handles date from the last Fill, so one that belongs to a document other than the
        // current one is skipped.
        if (!button.IsNull() && Document() && button.Document() == Document())
            button.SetClassName(more ? QStringLiteral("zemBtnEmph") : QStringLiteral("zemButton"));
    }
}

void PageHistory::ShowError()
{
    if (m_database)
        zemviews::modZEMError::ShowLastError(m_database->LastError().get(), QStringLiteral("Error"));
}

void PageHistory::Command(qint32 lCommand)
{
    switch (lCommand) {
    case cmdRefresh:
        Refresh();
        return;
    case cmdClose:
        if (Owner())
            Owner()->ShowOnTop(zemWebBrowserMain);
        return;
    default:
        break;
    }
    // A click in the pane while a read lets the events through starts nothing.
    if (!Owner() || m_busy)
        return;
    // From here to the reset below a second command is turned away, although the event loop runs
    // in between. Exceptions are caught inside this span, so the begin event is followed by its
    // completion after an error too.
    m_busy = true;
    Owner()->RaiseActionBegin();
    try {
        EnableCommands(true);
        // Lets the disabled commands be painted before the work holds up the thread. Events
        // handled here may change the page, so history and document are looked up afterwards.
        QCoreApplication::processEvents();
        const std::shared_ptr<zemobjects::History> history = History();
        if (Document() && history) {
            switch (lCommand) {
            case cmdReadMore:
                if (m_inParts)
                    ReadPart();
                else
                    ShowNextBlock();
                break;
            case cmdReadAll:
                if (m_inParts) {
                    // The pane gets its events every few milliseconds, between the parts
                    // and within them; not after every part, to read on quickly.
                    m_slice.start();
                    // EOF_ must be tested here because ReadPart returns true at the end; without
                    // the test the loop would not stop.
                    while (!history->EOF_() && ReadPart()) {
                        if (m_slice.elapsed() >= EventSliceMs) {
                            QCoreApplication::processEvents();
                            m_slice.restart();
                        }
                    }
                    // Makes the timer invalid again, so that AddRows runs without event turns in a
                    // later fill or block. The handlers below do the same when a read throws.
                    m_slice.invalidate();
                } else {
                    ShowAll();
                }
                break;
            case cmdRefreshExt:
                Show(m_database, zemobjects::zemHFViewExt);
                break;
            case cmdItemClick:
                OpenItem();
                break;
            default:
                break;
            }
        }
        EnableCommands(false);
    } catch (const platform::com::AutomationError &error) {
        m_slice.invalidate();
        modGlobal::ShowInternalError(Name(), error.Number(), error.Description());
    } catch (const std::exception &error) {
        m_slice.invalidate();
        modGlobal::ShowInternalError(Name(), 440, QString::fromLocal8Bit(error.what()));
    }
    m_busy = false;
    if (Owner())
        Owner()->RaiseActionComplete(false);
}

void PageHistory::OpenItem()
{
    const std::shared_ptr<zemobjects::HistoryItems> items = History()->HistoryItems();
    // Only the rows shown can be opened.
    if (m_selectedIndex < 1 || m_selectedIndex > std::min(m_lastRow, items->Count()))
        return;
    const std::shared_ptr<zemobjects::HistoryItem> item = items->Item(m_selectedIndex);
    // An entry with return code 0 is refreshed before it opens, and a failure there keeps the
    // detail page from being shown. Failed saves and lost marks open as they are.
    if (item->ReturnCode() == 0 && item->ActionType() != zemobjects::zemBAHistLost
        && !item->Refresh(true, true)) {
        ShowError();
        return;
    }
    Owner()->PageHistoryItem()->Show(m_database, item);
}

bool PageHistory::HandleOnClick(const QString &sID)
{
    if (sID == u"btnFormClose") {
        Command(cmdClose);
    } else if (!ReadButtonCommand(sID, cmdReadMore, cmdReadAll) && sID.startsWith(u"ITEM")) {
        // "ITEM12" gives 12. A tail that is no number gives 0, which OpenItem rejects because
        // positions start at 1.
        m_selectedIndex = qint32(sID.mid(4).toInt());
        Command(cmdItemClick);
    }
    return false;
}

bool PageHistory::HandleOnKeyDown(qint32 &lKeyCode, platform::html::HtmlElement oElement)
{
    return KeyCommand(lKeyCode, cmdClose, cmdRefresh)
           || InstancePage::HandleOnKeyDown(lKeyCode, oElement);
}

} // namespace zempages
