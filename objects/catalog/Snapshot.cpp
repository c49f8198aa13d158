#include "objects/catalog/Snapshot.h"

#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "objects/session/Result.h"
#include "objects/session/SessionErrors_p.h"
#include "objects/session/State.h"
#include "objects/session/Version.h"

namespace zemobjects {

bool Snapshot::Refresh()
{
    m_id.clear();
    m_createDate = QDateTime();
    m_usedSize.clear();
    zemobjects::Database *database = m_parent;
    if (!database)
        return false;
    if (database->Version()->Number() < zemVersion75
        || database->State()->Value() != zemDBStateOnline)
        return true;
    // db_execute runs only inside a database session; the refresh holds an SQL session.
    const bool ownSession = !database->ConnectedDB();
    if (ownSession && !database->DBConnect())
        return false;
    Result result;
    const bool read = database->DBExecute(
        QStringLiteral("SELECT ID,CREATEDATE,USEDSIZE FROM SYSINFO.SNAPSHOTS"), &result);
    if (ownSession) {
        const detail::LastErrorSnapshot error = detail::LastErrorSnapshot::Take(*database);
        database->DBRelease();
        error.Restore(*database);
    }
    if (!read)
        return database->LastError()->ClearIfSQLError(100);
    m_id = result.GetField2();
    const QString created = result.GetField2();
    m_createDate = QDateTime::fromString(created, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    if (!m_createDate.isValid())
        m_createDate = QDateTime::fromString(created, Qt::ISODate);
    m_usedSize = result.GetField2();
    return true;
}

} // namespace zemobjects
