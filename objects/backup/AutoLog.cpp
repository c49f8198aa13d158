/*
 * Sends the autosave commands through the database's utility session and keeps the last known
 * state in step with the outcome. Each public method gives Run a command and a callback that runs
 * only on success, so a failed command leaves m_state as it was.
 */
#include "objects/backup/AutoLog.h"

#include "objects/session/Database.h"
#include "objects/session/Result.h"
#include "objects/session/SessionErrors_p.h"
#include "objects/session/State.h"

namespace zemobjects {

bool AutoLog::Run(const QString &command, const std::function<void(Result &)> &onSuccess)
{
    zemobjects::Database *database = m_parent;
    if (!database)
        return false;
    // A utility session that is open already (a running save's) is used as it is and stays.
    const bool opened = !database->ConnectedUtil();
    if (opened && !database->UtilConnect())
        return false;
    Result result;
    // The callback reads the result before any release of the session.
    const bool ok = database->Command(command, &result);
    if (ok)
        onSuccess(result);
    else
        detail::CopySessionError(*database);
    if (opened) {
        // The release would overwrite the error of a failed command; keep that one.
        const detail::LastErrorSnapshot error = detail::LastErrorSnapshot::Take(*database);
        database->UtilRelease();
        if (!ok)
            error.Restore(*database);
    }
    return ok;
}

bool AutoLog::AutoLogShow()
{
    return Run(QStringLiteral("autosave_show"), [this](Result &result) {
        // Any other answer leaves m_state unchanged, yet the call still returns true.
        const QString line = result.GetLine();
        if (line == u"AUTOSAVE IS ON")
            m_state = zemAutoLogOn;
        else if (line == u"AUTOSAVE IS OFF")
            m_state = zemAutoLogOff;
    });
}

bool AutoLog::AutoLogOn(const QString &MediumName)
{
    return Run(u"autosave_on \"" + MediumName + u'"', [this](Result &) {
        m_state = zemAutoLogOn;
        // The database's state object is updated too, so both views agree without another query.
        if (m_parent)
            m_parent->State()->SetAutoLog(true);
    });
}

bool AutoLog::AutoLogOff()
{
    return Run(QStringLiteral("autosave_off"), [this](Result &) {
        m_state = zemAutoLogOff;
        if (m_parent)
            m_parent->State()->SetAutoLog(false);
    });
}

bool AutoLog::AutoLogCancel()
{
    return Run(QStringLiteral("autosave_cancel"), [](Result &) {});
}

} // namespace zemobjects
