/*
 * Reads the snapshot row of an instance and sends the statements that act on snapshots. Refresh
 * clears the old values before anything else, so a failed or skipped read leaves Exists false
 * instead of showing an earlier snapshot. Execute only sends its statement and leaves the values
 * as they were.
 */
#include "objects/catalog/Snapshot.h"

#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "objects/session/Result.h"
#include "objects/session/SessionErrors_p.h"
#include "objects/session/State.h"
#include "objects/session/Version.h"
#include "platform/basic/Basic.h"

namespace zemobjects {

namespace basic = platform::basic;

namespace {
// Positions count from 1: start 5 and length 2 of 20071231235959 give "12", the month.
int Part(const QString &digits, qsizetype start, qsizetype length)
{
    return int(basic::Val(basic::Mid(digits, start, length)));
}
} // namespace

QDateTime Snapshot::CreationTime(const QString &digits)
{
    const QDateTime zero = basic::FromOleDate(0);
    if (digits.isEmpty())
        return zero;
    const QDateTime time
        = basic::DateTimeSerial(Part(digits, 1, 4), Part(digits, 5, 2), Part(digits, 7, 2),
                                Part(digits, 9, 2), Part(digits, 11, 2), Part(digits, 13, 2));
    return time.isValid() ? time : zero;
}

void Snapshot::Clear()
{
    m_id.clear();
    m_created = CreationTime(QString());
    m_usedSize = 0;
}

bool Snapshot::Refresh()
{
    Clear();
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
    // The release can replace the last error, which the test for 100 below and the caller still
    // need, so it is saved around the call. A session the caller had open is left open.
    if (ownSession) {
        const detail::LastErrorSnapshot error = detail::LastErrorSnapshot::Take(*database);
        database->DBRelease();
        error.Restore(*database);
    }
    // SQL number 100 means there is no snapshot: the error is cleared and the refresh succeeds.
    // Other errors stay and give false.
    if (!read)
        return database->LastError()->ClearIfSQLError(100);
    // Each GetField2 call moves on to the next field, so these calls must keep the order of the
    // SELECT.
    m_id = result.GetField2();
    m_created = CreationTime(result.GetField2());
    m_usedSize = basic::CLng(basic::Val(result.GetField2()));
    return true;
}

bool Snapshot::Execute(const QString &statement)
{
    zemobjects::Database *database = m_parent;
    if (!database)
        return false;
    Result result;
    return database->DBExecute(statement, &result);
}

} // namespace zemobjects
