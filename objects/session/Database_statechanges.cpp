// Database: state changes, registration and the commands that set an instance up.
#include "objects/session/Database.h"

#include "objects/session/LastError.h"
#include "objects/session/Result.h"
#include "objects/session/SessionErrors_p.h"
#include "objects/session/State.h"
#include "objects/session/Version.h"

namespace zemobjects {

namespace {

// The leading blank lets the result be appended straight to a command. 5 March 2007, 09:04:02
// becomes " -u 20070305 090402", with date and time as two words.
QString UntilArguments(const QDateTime &until)
{
    return QStringLiteral(" -u ") + until.toString(QStringLiteral("yyyyMMdd")) + u' '
           + until.toString(QStringLiteral("HHmmss"));
}

// Utility statement that takes a database below 7.2 from admin to online. The same moment as above
// gives RESTART UNTIL '20070305' '090402', quoted here because it is a statement and not a command
// option. Without bUntilDate the date is not read, so an invalid one does no harm.
QString RestartStatement(bool bUntilDate, const QDateTime &until)
{
    if (!bUntilDate)
        return QStringLiteral("RESTART");
    return QStringLiteral("RESTART UNTIL '") + until.toString(QStringLiteral("yyyyMMdd"))
           + QStringLiteral("' '") + until.toString(QStringLiteral("HHmmss")) + u'\'';
}

// Words for the error text of CheckState. A value other than offline or admin is named Online, so
// pass one of these three target states.
QString StateName(ZEMDatabaseStateConstants state)
{
    switch (state) {
    case zemDBStateOffline:
        return QStringLiteral("Offline");
    case zemDBStateAdmin:
        return QStringLiteral("Admin");
    default:
        return QStringLiteral("Online");
    }
}

} // namespace

// Decides whether a state change worked by asking the server again, not by trusting the reply to
// the command that started it. It returns true only if the refresh succeeds and the state read is
// the wanted one.
bool Database::CheckState(ZEMDatabaseStateConstants wanted)
{
    const auto state = State();
    if (!state->Refresh(true)) {
        // The refresh may have ended in a step that left the session without an error.
        if (LastError()->Number() == 0)
            detail::CopySessionError(*this);
        return false;
    }
    // Example: db_start was answered with OK but the server still reports OFFLINE. With Admin
    // wanted, the text becomes "Could not set DB state to 'Admin'."
    if (state->Value() != wanted) {
        LastError()->SetLibraryError(QStringLiteral("Could not set DB state to '")
                                     + StateName(wanted) + QStringLiteral("'."));
        return false;
    }
    return true;
}

// Runs one statement in a utility session of its own, which is released again whether or not the
// statement worked. connectFailed may be null; it tells a refused connect from a statement that
// failed, since both return false.
bool Database::RunUtilityStatement(const QString &statement, bool *connectFailed)
{
    if (connectFailed)
        *connectFailed = false;
    if (!UtilConnect()) {
        if (connectFailed)
            *connectFailed = true;
        return false;
    }
    const bool ok = UtilExecute(statement);
    // The release is a command too and may replace LastError, so the statement's error is put
    // aside first. It is put back only after a failure.
    const detail::LastErrorSnapshot error = detail::LastErrorSnapshot::Take(*this);
    UtilRelease();
    if (!ok)
        error.Restore(*this);
    return ok;
}

// Reaches the wanted state by the single steps these releases need, starting from the last known
// state, which is not refreshed first. From online to offline, for example, it runs SHUTDOWN and
// then db_stop. bImmediate matters only when leaving online, the date only when going online.
bool Database::ChangeStateBelow72(ZEMDatabaseStateConstants wanted, bool bImmediate,
                                  bool bUntilDate, const QDateTime &dUntilDate)
{
    const QString start = QStringLiteral("db_start ") + KernelSwitch(m_kernelWanted);
    const QString shutdown
        = bImmediate ? QStringLiteral("SHUTDOWN QUICK") : QStringLiteral("SHUTDOWN");
    switch (State()->Value()) {
    case zemDBStateUnknown:
        LastError()->SetLibraryError(QStringLiteral("Sorry, DB has an unknown state."));
        return false;
    case zemDBStateStoppedIncorrectly:
        LastError()->SetLibraryError(
            QStringLiteral("Sorry, DB is in state 'Stopped Incorrectly'."));
        return false;
    case zemDBStateOffline:
        if (wanted == zemDBStateOffline)
            return CheckState(wanted);
        // An offline instance first has to be started, which leads to admin; online needs the
        // RESTART on top of it. If the start fails, no state check follows and its error stays.
        if (!Send(start))
            return false;
        if (wanted == zemDBStateOnline)
            RunUtilityStatement(RestartStatement(bUntilDate, dUntilDate)); // the check decides
        return CheckState(wanted);
    case zemDBStateAdmin:
        // With admin wanted neither branch applies: nothing is changed and only the check runs.
        if (wanted == zemDBStateOffline) {
            if (!Send(QStringLiteral("db_stop")))
                return false;
        } else if (wanted == zemDBStateOnline) {
            if (!RunUtilityStatement(RestartStatement(bUntilDate, dUntilDate)))
                return false;
        }
        return CheckState(wanted);
    case zemDBStateOnline:
        if (wanted == zemDBStateOffline) {
            if (!RunUtilityStatement(shutdown))
                return false;
            Send(QStringLiteral("db_stop")); // a failure stays in LastError; the check decides
        } else if (wanted == zemDBStateAdmin) {
            if (!RunUtilityStatement(shutdown))
                return false;
        }
        return CheckState(wanted);
    // Other states, standby among them, have no step defined here: nothing is sent and no error
    // text is set.
    default:
        return false;
    }
}

bool Database::OfflineDB(bool bImmediate)
{
    // Below 7.2 the way depends on the current state; from 7.2 on one command does the whole
    // change. The empty date is never read, because bUntilDate is false.
    if (Version()->Number() < zemVersion72)
        return ChangeStateBelow72(zemDBStateOffline, bImmediate, false, {});
    QString command = QStringLiteral("db_offline");
    if (bImmediate)
        command += QStringLiteral(" -immediate");
    // The state is checked only after an accepted command, so the error of a refused one is not
    // replaced by that of the check.
    return Send(command) && CheckState(zemDBStateOffline);
}

bool Database::AdminDB(bool bImmediate)
{
    const qint32 version = Version()->Number();
    if (version < zemVersion72)
        return ChangeStateBelow72(zemDBStateAdmin, bImmediate, false, {});
    // The command words changed with 7.4.03: release 7.4.02 gets "db_cold -immediate -f", 7.6 gets
    // "db_admin -immediate -f" for the same call.
    QString command
        = version < zemVersion7403 ? QStringLiteral("db_cold") : QStringLiteral("db_admin");
    if (bImmediate)
        command += QStringLiteral(" -immediate");
    command += u' ' + KernelSwitch(m_kernelWanted);
    return Send(command) && CheckState(zemDBStateAdmin);
}

bool Database::OnlineDB(bool bUntilDate, const QDateTime &dUntilDate)
{
    const qint32 version = Version()->Number();
    if (version < zemVersion72) {
        const bool ok = ChangeStateBelow72(zemDBStateOnline, false, bUntilDate, dUntilDate);
        if (ok) {
            // Turning the monitor on is an extra after the change. Its outcome is not looked at:
            // the return value tells only whether the database came online.
            if (SQLConnect()) {
                SQLExecute(QStringLiteral("MONITOR ON"));
                SQLRelease();
            }
        }
        return ok;
    }
    QString command
        = version < zemVersion7403 ? QStringLiteral("db_warm") : QStringLiteral("db_online");
    command += u' ' + KernelSwitch(m_kernelWanted);
    if (bUntilDate)
        command += UntilArguments(dUntilDate);
    return Send(command) && CheckState(zemDBStateOnline);
}

bool Database::RestartDB(bool bImmediate, bool bUntilDate, const QDateTime &dUntilDate)
{
    // No release gate here, unlike the other state changes. The immediate switch is the short -i,
    // and the order is kernel, -i, date, as in "db_restart -f -i -u 20070305 090402".
    QString command = QStringLiteral("db_restart ") + KernelSwitch(m_kernelWanted);
    if (bImmediate)
        command += QStringLiteral(" -i");
    if (bUntilDate)
        command += UntilArguments(dUntilDate);
    return Send(command) && CheckState(zemDBStateOnline);
}

bool Database::Clear()
{
    if (!Send(QStringLiteral("db_clear")))
        return false;
    // Only brings the cached state up to date. The instance is cleared by now, so a failing
    // refresh does not turn the result into false.
    State()->Refresh(true);
    return true;
}

bool Database::LoadSysTab(const QString &sDBA, const QString &sDBAPwd, const QString &sDOMPwd,
                          QString *sResult)
{
    QString command = QStringLiteral("load_systab");
    // User and password go together: without a user both are left out, while a user with an empty
    // password still sends the comma, as in "-u dba,".
    if (!sDBA.isEmpty())
        command += QStringLiteral(" -u ") + sDBA + u',' + sDBAPwd;
    // The domain password is passed below 7.6 only; later releases get the command without it,
    // even if the caller supplies one.
    if (Version()->Number() < zemVersion76 && !sDOMPwd.isEmpty())
        command += QStringLiteral(" -ud ") + sDOMPwd;
    Result result;
    const bool ok = Send(command, &result);
    // Filled on failure as well, so that the caller can show what the server wrote.
    if (sResult)
        *sResult = result.Data();
    return ok;
}

bool Database::LoadTutorial(QString *sResult)
{
    Result result;
    const bool ok = Send(QStringLiteral("load_tutorial"), &result);
    if (sResult)
        *sResult = result.Data();
    return ok;
}

bool Database::InitConfig()
{
    // From 7.4.04 on there is nothing to send, and the call counts as done.
    if (Version()->Number() >= zemVersion7404)
        return true;
    bool opened = false;
    // A utility session that is already open is used and left open. Only one opened here is
    // released below, so a caller's own session survives the call.
    if (!m_connectedUtil)
        opened = UtilConnect();
    bool ok = false;
    // UtilConnect sets this flag, so one test covers both the session found and the one just
    // opened.
    if (m_connectedUtil)
        ok = UtilExecute(QStringLiteral("INIT CONFIG"));
    if (opened) {
        const detail::LastErrorSnapshot error = detail::LastErrorSnapshot::Take(*this);
        UtilRelease();
        if (!ok)
            error.Restore(*this);
    }
    return ok;
}

bool Database::Activate(const QString &sDBA, const QString &sDBAPwd)
{
    bool ok = false;
    if (Version()->Number() >= zemVersion7404) {
        ok = Send(QStringLiteral("db_activate ") + sDBA + u',' + sDBAPwd);
    } else {
        // Before 7.4.04 activation runs inside a utility session, which has to be released before
        // the state is read.
        if (!UtilConnect())
            return false;
        ok = Send(QStringLiteral("util_activate ") + sDBA + u',' + sDBAPwd);
        const detail::LastErrorSnapshot error = detail::LastErrorSnapshot::Take(*this);
        UtilRelease();
        if (!ok)
            error.Restore(*this);
    }
    // Activation counts as successful only if the state can be read afterwards.
    return ok && State()->Refresh(false);
}

bool Database::Drop(bool bWithoutFiles)
{
    return Send(bWithoutFiles ? QStringLiteral("db_drop WITHOUTFILES") : QStringLiteral("db_drop"));
}

bool Database::Register(ZEMDatabaseKernelConstants lRegKernel)
{
    // From 7.4.04 on registration takes no kernel, and lRegKernel is ignored.
    if (Version()->Number() >= zemVersion7404)
        return Send(QStringLiteral("db_register"));
    return Send(QStringLiteral("db_register ") + KernelSwitch(lRegKernel));
}

bool Database::Unregister(ZEMDatabaseKernelConstants lRegKernel)
{
    // The switch is appended for every release. A kernel without a switch, such as zemKernelNone,
    // leaves "db_unregister " with its trailing blank.
    return Send(QStringLiteral("db_unregister ") + KernelSwitch(lRegKernel));
}

} // namespace zemobjects
