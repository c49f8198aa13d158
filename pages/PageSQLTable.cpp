/*
 * Shows a table whose columns are known only at run time and lets the user fetch further parts of
 * its rows. Fill opens the table, shapes the header and the template row to the column count, and
 * reads the first part; ReadMoreRows and ReadAllRows then append clones of that template. Command
 * runs these reads under a busy flag, because it processes pending events before reading. A null
 * template row means there is nothing to append to, and Command then skips the reads.
 */
#include "pages/PageSQLTable.h"

#include "commands/CommandItem.h"
#include "commands/CommandItems.h"
#include "commands/CommandList.h"
#include "objects/catalog/SQLTable.h"
#include "objects/session/Database.h"
#include "objects/session/ReplyParts.h"
#include "pages/Browser.h"
#include "pages/modGlobal.h"
#include "platform/com/AutomationError.h"
#include "views/core/modZEMError.h"

#include <QCoreApplication>

PAGE_PROPERTY(PageSQLTable, zemWebBrowserPageSQLTable)

namespace zempages {

void PageSQLTable::Show(std::shared_ptr<zemobjects::Database> oDatabase,
                        std::shared_ptr<zemobjects::SQLTable> oSQLTable, bool)
{
    m_table = std::move(oSQLTable);
    ShowPage(std::move(oDatabase));
}

void PageSQLTable::BuildCommands()
{
    // SetBusy looks these items up by the same ids to enable and disable them, so the two methods
    // must stay in step.
    AddCommand(cmdClose, QStringLiteral("&Close"), 12, true);
    AddCommand(cmdReadMore, QStringLiteral("Read &More"), 166, false);
    AddCommand(cmdReadAll, QStringLiteral("Read &All"), 167, false);
}

void PageSQLTable::Fill()
{
    platform::html::HtmlDocument *document = Document();
    m_footer = document->Item(QStringLiteral("txtFormFooter"));
    // Forgetting the old section and template first means that a failed open or an empty result
    // leaves m_modelRow null, which keeps Command from reading rows.
    m_body = {};
    m_modelRow = {};
    if (!m_table || !m_database)
        throw platform::com::AutomationError(platform::com::ErrObjectNotSet,
                                             QStringLiteral("Object variable or With block variable not set"));
    document->Item(QStringLiteral("txtFormTitle")).SetInnerText(m_table->Owner() + u'.' + m_table->Name());
    if (m_table->OpenTable(QString(), QString(), QString())) {
        m_body = document->Item(QStringLiteral("tabSQLTable")).TBodies().at(0);
        // Must come before ReadRows, whose clones take their number of cells from the template
        // row.
        BuildColumns();
        if (m_table->NoResult()) {
            m_footer.SetInnerText(QStringLiteral("Rows: 0"));
        } else {
            m_modelRow = m_body.Rows().at(1);
            ReadRows();
        }
    } else {
        ShowError();
        m_footer.SetInnerText(QStringLiteral("Rows: 0"));
    }
    SetBusy(false);
}

// Header and template start from one cell each, and the others are cloned from it. With three
// columns, column 0 uses the existing cells, column 1 gets the standard class and column 2 the
// class for the last cell. A single column clones nothing and keeps the classes of the page.
void PageSQLTable::BuildColumns()
{
    const platform::html::HtmlElement header = m_body.Rows().at(0);
    const platform::html::HtmlElement model = m_body.Rows().at(1);
    const qint32 count = m_table->ColumnCount();
    for (qint32 i = 0; i < count; ++i) {
        if (i > 0)
            header.AppendChild(header.Cell(0).CloneNode(true));
        const platform::html::HtmlElement cell = header.Cell(i);
        cell.SetInnerText(m_table->ColumnName(i));
        if (i == 0)
            continue;
        cell.SetClassName(QStringLiteral("zemTblColHdrStd"));
        model.AppendChild(model.Cell(0).CloneNode(true))
            .SetClassName(i == count - 1 ? QStringLiteral("zemTblCellStdLast")
                                         : QStringLiteral("zemTblCellStd"));
    }
}

void PageSQLTable::ReadRows()
{
    QString field;
    while (!m_table->EndOfRows()) {
        if (!m_table->GetRow())
            break;
        const platform::html::HtmlElement row = m_body.AppendChild(m_modelRow.CloneNode(true));
        // Stops at the last column or at the first field that cannot be read; the cells left over
        // keep the template's content, as do those whose field is "(null)".
        for (qint32 i = 0; i < m_table->ColumnCount() && m_table->GetField(field); ++i) {
            if (field != u"(null)")
                SetCellValue(row.Cell(i), field, QString());
        }
        row.SetStyleDisplay(QString());
    }
    m_footer.SetInnerText(QStringLiteral("Rows: ") + QString::number(m_table->Rows()));
}

void PageSQLTable::ReadMoreRows()
{
    if (m_table->ReadMore())
        ReadRows();
    else
        ShowError();
}

void PageSQLTable::ReadAllRows()
{
    // Up to what a page shows of one read: a server that keeps saying CONTINUE ends it.
    bool hadRows = true;
    // EndOfRows ends one part, while EndOfData ends the whole read. hadRows starts as true because
    // no part has been read by this loop yet.
    for (int parts = 0; !m_table->EndOfData(); ++parts) {
        if (!zemobjects::MayReadNextPart(*m_database, parts, hadRows, zemobjects::MaxShownParts)
            || !m_table->ReadMore()) {
            ShowError();
            return;
        }
        const qint32 before = m_table->Rows();
        ReadRows();
        // The row count tells whether the part brought anything: 100 before and 150 after gives
        // true, 150 and 150 gives false, which the next check receives.
        hadRows = m_table->Rows() > before;
    }
}

void PageSQLTable::SetBusy(bool busy)
{
    zemcommands::CommandList *list = Commandlist();
    if (!list)
        return;
    // Reading on is offered only while idle and while the table still has data to fetch.
    const bool more = !busy && m_table && !m_table->EndOfData();
    zemcommands::CommandItems *items = list->CommandItems();
    items->Item(cmdClose)->SetEnabled(!busy);
    items->Item(cmdReadMore)->SetEnabled(more);
    items->Item(cmdReadAll)->SetEnabled(more);
}

void PageSQLTable::ShowError()
{
    if (m_database)
        zemviews::modZEMError::ShowLastError(m_database->LastError().get(), QStringLiteral("Error"));
}

void PageSQLTable::Command(qint32 lCommand)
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
    // Processing events below can deliver another click while a read is under way; the flag turns
    // such a nested read away. Refresh and Close are handled above and are not held back by it.
    if (!Owner() || m_busy)
        return;
    m_busy = true;
    Owner()->RaiseActionBegin();
    try {
        SetBusy(true);
        // Lets the disabled commands appear before a possibly long read. Handlers run here may
        // change the page, which is why the table, template row and document are tested
        // afterwards.
        QCoreApplication::processEvents();
        // Rows go only into a table that was opened.
        if (m_table && !m_modelRow.IsNull() && Document()) {
            if (lCommand == cmdReadMore)
                ReadMoreRows();
            else if (lCommand == cmdReadAll)
                ReadAllRows();
        }
        SetBusy(false);
    } catch (const platform::com::AutomationError &error) {
        modGlobal::ShowInternalError(Name(), error.Number(), error.Description());
    }
    // Also reached after an automation error, which is displayed above and not passed on, so the
    // page accepts commands again.
    m_busy = false;
    if (Owner())
        Owner()->RaiseActionComplete(false);
}

bool PageSQLTable::HandleOnClick(const QString &sID)
{
    if (sID == u"btnFormClose" || sID == u"btnClose")
        Command(cmdClose);
    else
        ReadButtonCommand(sID, cmdReadMore, cmdReadAll);
    return false;
}

bool PageSQLTable::HandleOnKeyDown(qint32 &lKeyCode, platform::html::HtmlElement)
{
    return KeyCommand(lKeyCode, cmdClose, cmdRefresh);
}

} // namespace zempages
