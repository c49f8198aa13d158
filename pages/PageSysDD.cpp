/*
 * Names its template after the release of the server and opens the rows of a clicked catalogue
 * table in the SQL table page. A click runs through HandleOnClick, which keeps only a name that
 * IsIdentifier accepts, to Command, which asks for the table under the owner SYSDD.
 */
#include "pages/PageSysDD.h"

#include "objects/catalog/SQL.h"
#include "objects/catalog/SQLTable.h"
#include "objects/session/Database.h"
#include "objects/session/Version.h"
#include "pages/Browser.h"
#include "pages/PageSQLTable.h"

PAGE_PROPERTY(PageSysDD, zemWebBrowserPageSysDD)

namespace zempages {

void PageSysDD::Show(std::shared_ptr<zemobjects::Database> oDatabase)
{
    // The name is built before the pointer is moved into ShowPage: major 7 and minor 6 give
    // SysDD76.
    if (oDatabase) {
        const std::shared_ptr<zemobjects::Version> version = oDatabase->Version();
        m_name = QStringLiteral("SysDD") + version->Major().toString() + version->Minor().toString();
    }
    ShowPage(std::move(oDatabase));
}

bool PageSysDD::IsIdentifier(const QString &name)
{
    if (name.isEmpty())
        return false;
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        const bool ok = (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9')
                        || u == u'_' || u == u'$' || u == u'#';
        if (!ok)
            return false;
    }
    return true;
}

void PageSysDD::Command(qint32 lCommand)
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
    // Checked again because Command can be called without a click; m_tableName is empty until the
    // first accepted one, and IsIdentifier refuses an empty name.
    if (lCommand == cmdItemClick && m_database && IsIdentifier(m_tableName)) {
        const std::shared_ptr<zemobjects::SQLTable> table = m_database->SQL()->SQLTable();
        table->SetOwner(QStringLiteral("SYSDD"));
        table->SetName(m_tableName);
        table->SetWhere(QString());
        Owner()->PageSQLTable()->Show(m_database, table, true);
    }
    // Asked anew, as the page may have lost its browser during the show.
    if (Owner())
        Owner()->RaiseActionComplete(false);
}

bool PageSysDD::HandleOnClick(const QString &sID)
{
    if (sID == u"btnFormClose") {
        Command(cmdClose);
    } else if (sID.startsWith(u"ITEM_")) {
        // The name goes into a SELECT: anything but an identifier is not a catalogue table.
        const QString name = sID.mid(5);
        if (IsIdentifier(name)) {
            m_tableName = name;
            Command(cmdItemClick);
        }
    }
    return false;
}

} // namespace zempages
