/*
 * Asks the server for its restart information inside a utility session and turns the name and
 * value pairs of the reply into log page numbers and flags. The old values are cleared first, so a
 * failed read leaves the defaults of Clear and not stale numbers.
 */
#include "objects/backup/RestartInfo.h"

#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "objects/session/Result.h"
#include "objects/session/SessionErrors_p.h"
#include "objects/session/Version.h"

#include "platform/basic/Basic.h"

namespace zemobjects {

namespace {

constexpr qint32 Release74 = 0x07040000;
constexpr qint32 SqlIOError = -902;

// Text that is not a number gives the fallback instead of an error.
qint32 NumberOr(const QString &value, qint32 fallback)
{
    return platform::basic::IsNumeric(value) ? platform::basic::CLng(value)
                                             : fallback;
}

} // namespace

bool RestartInfo::Refresh()
{
    Clear();
    zemobjects::Database *database = m_parent;
    if (!database || !database->UtilConnect())
        return false;
    const QString command = database->Version()->Number() >= Release74
                                ? QStringLiteral("db_restartinfo")
                                : QStringLiteral("backup_restart_info");
    Result result;
    bool ok = database->Command(command, &result);
    if (ok) {
        m_known = true;
        while (!result.EndOfData()) {
            QString value;
            const QString name = platform::basic::Trim(result.GetProp(value, QStringLiteral("\t")));
            value = platform::basic::Trim(value);
            if (name == u"First LOG Page") {
                m_firstLogPage = NumberOr(value, NoFirstLogPage);
                // A first log page that is not numeric ends up as NoFirstLogPage and sets the
                // flag.
                if (m_firstLogPage == NoFirstLogPage)
                    m_initConfig = true;
            } else if (name == u"Used LOG Page") {
                m_usedLogPage = NumberOr(value, 0);
            } else if (name == u"Restartable") {
                m_restartable = value == u"1";
            }
        }
    } else {
        detail::CopySessionError(*database);
        // Success here still leaves Known false, because no values were read.
        if (database->LastError()->SQLNumber() == SqlIOError) {
            m_ioError = true;
            ok = true;
        }
    }
    // Taken before UtilRelease and put back after it, so the caller finds the command's error
    // whatever the release does to it.
    const detail::LastErrorSnapshot error = detail::LastErrorSnapshot::Take(*database);
    database->UtilRelease();
    error.Restore(*database);
    return ok;
}

} // namespace zemobjects
