/*
 * Lists the system information tables of a database and opens the chosen one in the detail page.
 * Fill writes each table's index into the ids of its row; HandleOnClick takes it from the id
 * again, and Command uses it to find the table.
 */
#include "pages/PageSysInfos.h"

#include "objects/catalog/SysInfo.h"
#include "objects/catalog/SysInfos.h"
#include "objects/session/Database.h"
#include "pages/Browser.h"
#include "pages/PageSysInfo.h"
#include "pages/modGlobal.h"
#include "platform/com/AutomationError.h"
#include "views/core/modZEMError.h"

PAGE_PROPERTY(PageSysInfos, zemWebBrowserPageSysInfos)

namespace zempages {

void PageSysInfos::Fill()
{
    if (!m_database)
        throw platform::com::AutomationError(platform::com::ErrObjectNotSet,
                                             QStringLiteral("Object variable or With block variable not set"));
    const std::shared_ptr<zemobjects::SysInfos> tables = m_database->SysInfos();
    // A failed read shows the error and adds no rows.
    if (!tables->Refresh()) {
        zemviews::modZEMError::ShowLastError(m_database->LastError().get(), QStringLiteral("Error"));
        return;
    }
    const platform::html::HtmlElement body = Document()->Item(QStringLiteral("tabSysInfos")).TBodies().at(0);
    const platform::html::HtmlElement model = body.Rows().at(1);
    // The collection counts from 1.
    for (qint32 i = 1; i <= tables->Count(); ++i) {
        const std::shared_ptr<zemobjects::SysInfo> table = tables->Item(i);
        const platform::html::HtmlElement row = body.AppendChild(model.CloneNode(true));
        const platform::html::HtmlElement first = row.Cell(0);
        const platform::html::HtmlElement link = first.Child(0);
        link.SetInnerText(table->Name().trimmed());
        // Cell and link get the same id, so a click on either opens the table: index 5 gives
        // ITEM5.
        const QString id = QStringLiteral("ITEM") + QString::number(table->Index());
        first.SetId(id);
        link.SetId(id);
        // Without a comment the cell keeps the template's text.
        if (table->Comment() != u"(null)")
            SetInnerText(row.Cell(1), table->Comment());
        row.SetStyleDisplay(QString());
    }
}

void PageSysInfos::Command(qint32 lCommand)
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
    if (!Owner())
        return;
    Owner()->RaiseActionBegin();
    try {
        if (lCommand == cmdItemClick && m_database) {
            const std::shared_ptr<zemobjects::SysInfos> tables = m_database->SysInfos();
            // The id may hold no number, and toInt then gives 0. Such an index, or one past the
            // end, opens nothing, but begin and complete are still raised as a pair.
            if (m_selectedIndex >= 1 && m_selectedIndex <= tables->Count())
                Owner()->PageSysInfo()->Show(m_database, tables->Item(m_selectedIndex), true);
        }
    } catch (const platform::com::AutomationError &error) {
        modGlobal::ShowInternalError(Name(), error.Number(), error.Description());
    }
    if (Owner())
        Owner()->RaiseActionComplete(false);
}

bool PageSysInfos::HandleOnClick(const QString &sID)
{
    if (sID == u"btnFormClose") {
        Command(cmdClose);
    } else if (sID.startsWith(u"ITEM")) {
        m_selectedIndex = sID.mid(4).toInt();
        Command(cmdItemClick);
    }
    return false;
}

} // namespace zempages
