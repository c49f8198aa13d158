// Database: the sub-sessions inside the administration session, and server defaults.
#include "objects/session/Database.h"

#include "objects/session/Result.h"
#include "objects/session/SessionErrors_p.h"
#include "objects/session/Version.h"

namespace zemobjects {

// Credentials are sent only as a complete pair: "u" and "p" give "util_connect u,p", while "u"
// with an empty password gives the bare word, and the user name is dropped.
QString Database::ConnectCommand(const QString &word, const QString &user,
                                 const QString &password) const
{
    if (user.isEmpty() || password.isEmpty())
        return word;
    return word + u' ' + user + u',' + password;
}

bool Database::UtilConnect(const QString &sUsername, const QString &sPassword)
{
    // The flag follows the latest attempt, so a refused second connect also clears the flag of an
    // earlier one.
    m_connectedUtil = Send(ConnectCommand(QStringLiteral("util_connect"), sUsername, sPassword));
    return m_connectedUtil;
}

bool Database::UtilExecute(const QString &sCommand, Result *oResult)
{
    return Send(QStringLiteral("util_execute ") + sCommand, oResult);
}

bool Database::UtilRelease()
{
    const bool ok = Send(QStringLiteral("util_release"));
    // Cleared even if the release fails, so that InitConfig, for one, connects anew instead of
    // relying on this session.
    m_connectedUtil = false;
    return ok;
}

bool Database::SQLConnect(const QString &sUsername, const QString &sPassword)
{
    // Forgotten before the attempt, so that a refused connect does not leave the credentials of an
    // earlier session behind.
    m_usernameSql.clear();
    m_passwordSql.clear();
    m_connectedSql = Send(ConnectCommand(QStringLiteral("sql_connect"), sUsername, sPassword));
    if (m_connectedSql) {
        m_usernameSql = sUsername;
        m_passwordSql = sPassword;
    }
    return m_connectedSql;
}

// bContinue is written only if the command succeeds and oResult is given; otherwise the caller's
// variable keeps its value.
bool Database::SQLExecute(const QString &sCommand, Result *oResult, bool *bContinue)
{
    const bool ok = Send(QStringLiteral("sql_execute ") + sCommand, oResult);
    if (ok && oResult) {
        // Read also without bContinue: the rows start behind the paging line.
        const bool more = oResult->GetContinue();
        if (bContinue)
            *bContinue = more;
    }
    return ok;
}

bool Database::SQLInfo(const QString &sCommand, Result &oResult)
{
    return Send(QStringLiteral("sql_info ") + sCommand, &oResult);
}

bool Database::SQLFetch(Result &oResult, bool *bContinue)
{
    const bool ok = Send(QStringLiteral("sql_fetch"), &oResult);
    if (ok) {
        // Read even if nobody asks for the flag, because this also moves the result past the
        // paging line to the first row.
        const bool more = oResult.GetContinue();
        if (bContinue)
            *bContinue = more;
    }
    return ok;
}

bool Database::SQLRelease()
{
    const bool ok = Send(QStringLiteral("sql_release"));
    m_connectedSql = false;
    return ok;
}

bool Database::DBConnect(const QString &sUsername, const QString &sPassword)
{
    // Below 7.5 the SQL session stands in for the database session. ConnectedSQL then becomes true
    // and ConnectedDB stays as it was. The execute, fetch and release calls use the same gate and
    // must keep doing so, or they would address a session that was not opened.
    if (Version()->Number() < zemVersion75)
        return SQLConnect(sUsername, sPassword);
    m_connectedDb = Send(ConnectCommand(QStringLiteral("db_connect"), sUsername, sPassword));
    return m_connectedDb;
}

bool Database::DBExecute(const QString &sCommand, Result *oResult, bool bNice, bool *bContinue)
{
    // The SQL form has no nice variant, so bNice has no effect below 7.5.
    if (Version()->Number() < zemVersion75)
        return SQLExecute(sCommand, oResult, bContinue);
    const bool ok = Send((bNice ? QStringLiteral("db_executenice ") : QStringLiteral("db_execute "))
                             + sCommand,
                         oResult);
    if (ok && oResult) {
        const bool more = oResult->GetContinue();
        if (bContinue)
            *bContinue = more;
    }
    return ok;
}

bool Database::DBFetch(Result &oResult, bool bNice, bool *bContinue)
{
    if (Version()->Number() < zemVersion75)
        return SQLFetch(oResult, bContinue);
    const bool ok
        = Send(bNice ? QStringLiteral("db_fetchnice") : QStringLiteral("db_fetch"), &oResult);
    if (ok) {
        const bool more = oResult.GetContinue();
        if (bContinue)
            *bContinue = more;
    }
    return ok;
}

bool Database::DBRelease()
{
    // Must match the gate of DBConnect, so that the session released is the one that was opened.
    if (Version()->Number() < zemVersion75)
        return SQLRelease();
    const bool ok = Send(QStringLiteral("db_release"));
    m_connectedDb = false;
    return ok;
}

bool Database::ServiceConnect()
{
    m_connectedService = Send(QStringLiteral("service_connect"));
    return m_connectedService;
}

bool Database::ServiceRelease()
{
    const bool ok = Send(QStringLiteral("service_release"));
    m_connectedService = false;
    return ok;
}

bool Database::GetDefault(const QString &sName, QString &sValue)
{
    // Emptied first: after a failure the caller finds an empty value and not the one from before
    // the call.
    sValue.clear();
    Result result;
    if (!Send(QStringLiteral("get_default ") + sName, &result))
        return false;
    sValue = result.GetLine();
    return true;
}

} // namespace zemobjects
