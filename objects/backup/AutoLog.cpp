#include "objects/backup/AutoLog.h"

#include "objects/session/Database.h"
#include "objects/session/Result.h"
#include "objects/session/SessionErrors_p.h"

namespace zemobjects {

bool AutoLog::Refresh()
{
    zemobjects::Database *database = m_parent;
    if (!database || !database->UtilConnect())
        return false;
    Result result;
    const bool ok = database->Command(QStringLiteral("autosave_show"), &result);
    if (ok) {
        const QString line = result.GetLine();
        if (line == u"AUTOSAVE IS ON")
            m_state = zemAutoLogOn;
        else if (line == u"AUTOSAVE IS OFF")
            m_state = zemAutoLogOff;
    } else {
        detail::CopySessionError(*database);
    }
    // The release would overwrite the error of a failed command; keep that one.
    const detail::LastErrorSnapshot error = detail::LastErrorSnapshot::Take(*database);
    database->UtilRelease();
    if (!ok)
        error.Restore(*database);
    return ok;
}

} // namespace zemobjects
