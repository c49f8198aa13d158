/*
 * Lists the database's sessions, one row each, and remembers which one was clicked. Fill refreshes
 * the collection, clones the second row of the table for each session and gives its first cell an
 * id built from the session's index. HandleOnClick reads the index back from that id, stores it
 * and calls Command, which raises the owner's action events for it.
 */
#include "pages/PageSessions.h"

#include "objects/configuration/Session.h"
#include "objects/configuration/Sessions.h"
#include "objects/session/Database.h"
#include "pages/Browser.h"
#include "platform/com/AutomationError.h"
#include "views/core/modZEMError.h"

PAGE_PROPERTY(PageSessions, zemWebBrowserPageSessions)

namespace zempages {

void PageSessions::Fill()
{
    platform::html::HtmlDocument *document = Document();
    const platform::html::HtmlElement footer = document->Item(QStringLiteral("txtFormFooter"));
    if (!m_database)
        throw platform::com::AutomationError(platform::com::ErrObjectNotSet,
                                             QStringLiteral("Object variable or With block variable not set"));
    const std::shared_ptr<zemobjects::Sessions> sessions = m_database->Sessions();
    platform::html::HtmlElement body;
    platform::html::HtmlElement model;
    if (sessions->Refresh()) {
        body = document->Item(QStringLiteral("tabSessions")).TBodies().at(0);
        // Row 1 is the template; it stays in the table, and the session rows are appended after
        // it.
        model = body.Rows().at(1);
    } else {
        zemviews::modZEMError::ShowLastError(m_database->LastError().get(), QStringLiteral("Error"));
    }
    // Item counts from 1, so the loop includes Count.
    for (qint32 i = 1; i <= sessions->Count(); ++i) {
        const std::shared_ptr<zemobjects::Session> session = sessions->Item(i);
        const platform::html::HtmlElement row = body.AppendChild(model.CloneNode(true));
        const platform::html::HtmlElement first = row.Cell(0);
        first.SetInnerText(session->Name().trimmed());
        // The id carries the session's own index, not the loop counter, and HandleOnClick relies
        // on this form.
        first.SetId(QStringLiteral("ITEM") + QString::number(session->Index()));
        SetCellTextExcept(row.Cell(1), session->TerminalID(), QString());
        SetCellTextExcept(row.Cell(2), session->TaskID(), QString());
        SetCellTextExcept(row.Cell(3), session->SessionID(), QString());
        SetCellTextExcept(row.Cell(4), session->Node(), QString());
        SetCellTextExcept(row.Cell(5), session->CatalogCacheSize(), QString());
        row.SetStyleDisplay(QString());
    }
    const QString count = QString::number(sessions->Count());
    // Both figures are the same count, so five sessions give "Rows 5 / 5".
    footer.SetInnerText(QStringLiteral("Rows ") + count + QStringLiteral(" / ") + count);
}

void PageSessions::Command(qint32 lCommand)
{
    switch (lCommand) {
    case cmdRefresh:
        Refresh();
        return;
    case cmdClose:
        Close();
        return;
    default:
        // An item click does no work of its own here; the owner just sees an action begin and
        // complete.
        if (Owner()) {
            Owner()->RaiseActionBegin();
            Owner()->RaiseActionComplete(false);
        }
        return;
    }
}

bool PageSessions::HandleOnClick(const QString &sID)
{
    if (sID == u"btnFormClose") {
        Command(cmdClose);
    } else if (sID.startsWith(u"ITEM")) {
        // The leading digits after the four letters; 0 without any.
        qsizetype end = 4;
        while (end < sID.size() && sID.at(end).isDigit())
            ++end;
        // Stored before Command, so the selection is already current while the events are raised.
        // For ITEM12 the scan ends at position 6 and two digits give 12; a number too large for an
        // int also becomes 0.
        m_selectedIndex = sID.mid(4, end - 4).toInt();
        Command(cmdItemClick);
    }
    return false;
}

} // namespace zempages
