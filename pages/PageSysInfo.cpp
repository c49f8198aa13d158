/*
 * Shows one system information table and reads its further parts on demand. Show keeps the table,
 * Fill opens it, and BuildHeader shapes the header and a model row that AddRows clones for the
 * data, so the header has to come before the rows. Command adds later parts through the same model
 * row, while m_busy turns away a second read. Failed reads go to a message box.
 */
#include "pages/PageSysInfo.h"

#include "commands/CommandItem.h"
#include "commands/CommandItems.h"
#include "commands/CommandList.h"
#include "objects/catalog/SysInfo.h"
#include "objects/session/Database.h"
#include "objects/session/ReplyParts.h"
#include "pages/Browser.h"
#include "pages/modGlobal.h"
#include "platform/com/AutomationError.h"
#include "views/core/modZEMError.h"

#include <QCoreApplication>

PAGE_PROPERTY(PageSysInfo, zemWebBrowserPageSysInfo)

namespace zempages {

namespace {

// The text that stands for a null value or a missing comment; cells and tooltips are left as the
// template has them when it turns up.
const QString Null = QStringLiteral("(null)");
}

void PageSysInfo::Show(std::shared_ptr<zemobjects::Database> oDatabase,
                       std::shared_ptr<zemobjects::SysInfo> oSysInfo, bool)
{
    m_sysInfo = std::move(oSysInfo);
    ShowPage(std::move(oDatabase));
}

void PageSysInfo::BuildCommands()
{
    AddCommand(cmdClose, QStringLiteral("&Close"), 12, true);
    AddCommand(cmdReadMore, QStringLiteral("Read &More"), 166, false);
    AddCommand(cmdReadAll, QStringLiteral("Read &All"), 167, false);
}

void PageSysInfo::Fill()
{
    platform::html::HtmlDocument *document = Document();
    // The elements of an earlier fill are replaced or dropped first. If opening fails or there is
    // no result, the model row stays null, and Command then reads nothing.
    m_footer = document->Item(QStringLiteral("txtFormFooter"));
    m_body = {};
    m_templateRow = {};
    if (!m_sysInfo || !m_database)
        throw platform::com::AutomationError(platform::com::ErrObjectNotSet,
                                             QStringLiteral("Object variable or With block variable not set"));
    const platform::html::HtmlElement title = document->Item(QStringLiteral("txtFormTitle"));
    title.SetInnerText(title.InnerText() + QStringLiteral(" - ") + m_sysInfo->Name());
    if (m_sysInfo->OpenSysInfo()) {
        m_body = document->Item(QStringLiteral("tabSysInfo")).TBodies().at(0);
        // Built before the test for an empty result, so that a table without rows still shows its
        // columns.
        BuildHeader();
        if (m_sysInfo->NoResult()) {
            m_footer.SetInnerText(QStringLiteral("Rows: 0"));
        } else {
            m_templateRow = m_body.Rows().at(1);
            AddRows();
        }
    } else {
        ShowError();
        m_footer.SetInnerText(QStringLiteral("Rows: 0"));
    }
    EnableCommands(false);
}

void PageSysInfo::BuildHeader()
{
    // The template brings a header row and a model row, and further columns are clones of their
    // first cells. Changing the model here changes every row that AddRows clones later.
    const platform::html::HtmlElement header = m_body.Rows().at(0);
    const platform::html::HtmlElement model = m_body.Rows().at(1);
    zemobjects::SysInfo &table = *m_sysInfo;
    if (table.SingleRow()) {
        header.Cell(0).SetInnerText(QStringLiteral("Name"));
        const platform::html::HtmlElement value = header.AppendChild(header.Cell(0).CloneNode(true));
        value.SetInnerText(QStringLiteral("Value"));
        value.SetClassName(QStringLiteral("zemTblColHdrStd"));
        value.SetWidth(QStringLiteral("100%"));
        model.AppendChild(model.Cell(0).CloneNode(true)).SetClassName(QStringLiteral("zemTblCellStd"));
        return;
    }
    const qint32 count = table.ColumnCount();
    for (qint32 i = 0; i < count; ++i) {
        if (i > 0)
            header.AppendChild(header.Cell(0).CloneNode(true));
        const platform::html::HtmlElement cell = header.Cell(i);
        if (table.ColumnComment(i) != Null)
            cell.SetAttribute(QStringLiteral("title"), table.ColumnComment(i));
        cell.SetInnerText(table.ColumnName(i));
        if (i > 0)
            cell.SetClassName(QStringLiteral("zemTblColHdrStd"));
        // The last column takes the rest of the width. With three columns that is i == 2, whose
        // model cell also gets the class for the last cell; a single column keeps the template's
        // classes.
        if (i == count - 1)
            cell.SetWidth(QStringLiteral("100%"));
        if (i > 0)
            model.AppendChild(model.Cell(0).CloneNode(true))
                .SetClassName(i == count - 1 ? QStringLiteral("zemTblCellStdLast")
                                             : QStringLiteral("zemTblCellStd"));
    }
}

void PageSysInfo::AddRows()
{
    zemobjects::SysInfo &table = *m_sysInfo;
    QString field;
    if (!table.SingleRow()) {
        while (!table.EndOfRows()) {
            if (!table.GetRow())
                break;
            const platform::html::HtmlElement row = m_body.AppendChild(m_templateRow.CloneNode(true));
            // GetField takes no index, so it is called once per column, in step with i. A null
            // leaves the cell with the model's content, and a failed call ends the row.
            for (qint32 i = 0; i < table.ColumnCount() && table.GetField(field); ++i) {
                if (field != Null)
                    SetCellValue(row.Cell(i), field, QString());
            }
            // The clone is hidden like its model until its display is cleared.
            row.SetStyleDisplay(QString());
        }
    } else if (table.GetRow()) {
        // One row is read and its columns are written below each other, the name in the first cell
        // and the value in the second.
        for (qint32 i = 0; i < table.ColumnCount(); ++i) {
            const platform::html::HtmlElement row = m_body.AppendChild(m_templateRow.CloneNode(true));
            if (table.ColumnComment(i) != Null)
                row.Cell(0).SetAttribute(QStringLiteral("title"), table.ColumnComment(i));
            SetCellValue(row.Cell(0), table.ColumnName(i), QString());
            if (table.GetField(field) && field != Null)
                SetCellValue(row.Cell(1), field, QString());
            row.SetStyleDisplay(QString());
        }
    }
    // The count is the table's own, not that of the lines shown: a single row with four columns
    // fills four lines and still reads "Rows: 1".
    m_footer.SetInnerText(QStringLiteral("Rows: ") + QString::number(table.Rows()));
}

void PageSysInfo::EnableCommands(bool busy)
{
    zemcommands::CommandList *list = Commandlist();
    if (!list)
        return;
    // While a command runs, Close and both read commands are disabled; afterwards the read
    // commands depend on whether data is left.
    const bool more = !busy && m_sysInfo && !m_sysInfo->EndOfData();
    if (!busy)
        EmphasizeReadButtons(more);
    zemcommands::CommandItems *items = list->CommandItems();
    items->Item(cmdClose)->SetEnabled(!busy);
    items->Item(cmdReadMore)->SetEnabled(more);
    items->Item(cmdReadAll)->SetEnabled(more);
}

void PageSysInfo::ShowError()
{
    if (m_database)
        zemviews::modZEMError::ShowLastError(m_database->LastError().get(), QStringLiteral("Error"));
}

void PageSysInfo::Command(qint32 lCommand)
{
    switch (lCommand) {
    case cmdRefresh:
        Refresh();
        return;
    case cmdClose:
        ShowWorkPane();
        return;
    default:
        break;
    }
    if (!Owner() || m_busy)
        return;
    m_busy = true;
    Owner()->RaiseActionBegin();
    try {
        EnableCommands(true);
        // Pending events run here, before the read blocks. Refresh and Close return above the test
        // of m_busy and may come in now, which is why the table, the model row and the document
        // are tested only afterwards.
        QCoreApplication::processEvents();
        // Rows go only into a table that was opened.
        if (m_sysInfo && !m_templateRow.IsNull() && Document()) {
            if (lCommand == cmdReadMore) {
                if (m_sysInfo->ReadMore())
                    AddRows();
                else
                    ShowError();
            } else if (lCommand == cmdReadAll) {
                // Up to what a page shows of one read: a server that keeps saying CONTINUE
                // ends it.
                bool hadRows = true;
                for (int parts = 0; !m_sysInfo->EndOfData(); ++parts) {
                    // The number of parts read so far and whether the last one brought rows decide
                    // if another may be read. A refusal skips ReadMore, and either failure shows
                    // the database's last error and ends the loop; rows already added stay.
                    if (!zemobjects::MayReadNextPart(*m_database, parts, hadRows,
                                                     zemobjects::MaxShownParts)
                        || !m_sysInfo->ReadMore()) {
                        ShowError();
                        break;
                    }
                    const qint32 before = m_sysInfo->Rows();
                    AddRows();
                    // The table's count grows as AddRows fetches: 20 before and 35 after means the
                    // part had rows, 20 and 20 that it was empty.
                    hadRows = m_sysInfo->Rows() > before;
                }
            }
        }
        EnableCommands(false);
    } catch (const platform::com::AutomationError &error) {
        modGlobal::ShowInternalError(Name(), error.Number(), error.Description());
    }
    // Reset after the handler, so an automation error does not leave the page refusing further
    // reads.
    m_busy = false;
    if (Owner())
        Owner()->RaiseActionComplete(false);
}

bool PageSysInfo::HandleOnClick(const QString &sID)
{
    if (sID == u"btnFormClose" || sID == u"btnClose")
        Command(cmdClose);
    else
        ReadButtonCommand(sID, cmdReadMore, cmdReadAll);
    return false;
}

bool PageSysInfo::HandleOnKeyDown(qint32 &lKeyCode, platform::html::HtmlElement)
{
    return KeyCommand(lKeyCode, cmdClose, cmdRefresh);
}

} // namespace zempages
