/*
 * Records one failure at a time from three sources: an SQL error, a failed call of a server
 * session, or the library itself. Each of the three writers sets the number, value, texts and data
 * together, so nothing of an earlier error stays beside them.
 */
#include "objects/session/LastError.h"

#include "objects/session/ZEMServer.h"
#include "objects/session/ZEMServerConstants.h"

namespace zemobjects {

void LastError::Clear()
{
    m_number = 0;
    m_text.clear();
    m_value.clear();
    m_sqlNumber = 0;
    m_sqlText.clear();
    m_data.clear();
    m_canceled = false;
}

bool LastError::ClearIfSQLError(qint32 sqlNumber)
{
    // A record without an SQL error holds 0 here, so passing 0 clears it too, even when it holds a
    // library error.
    if (sqlNumber != m_sqlNumber)
        return false;
    Clear();
    return true;
}

void LastError::SetSQLError(qint32 sqlNumber, const QString &sqlText)
{
    m_number = SqlErrorNumber;
    // For example, -4004 and "Unknown table name" give "-4004,Unknown table name".
    m_data = QString::number(sqlNumber) + u',' + sqlText;
    m_text = QStringLiteral("sql error;") + m_data;
    m_value = SqlErrorValue;
    m_sqlNumber = sqlNumber;
    m_sqlText = sqlText;
}

void LastError::SetServerError(const ZEMServer &session)
{
    m_number = session.ReturnCode();
    m_value = session.ErrorValue();
    m_text = session.ErrorText();
    m_sqlNumber = session.SQLErrorNumber();
    m_sqlText = session.SQLErrorText();
    m_data = session.ErrorData();
    m_canceled = session.Canceled();
}

void LastError::SetLibraryError(const QString &text)
{
    m_number = LibraryErrorNumber;
    m_value = LibraryErrorValue;
    m_text = text;
    m_sqlNumber = 0;
    m_sqlText.clear();
    m_data.clear();
    m_canceled = false;
}

} // namespace zemobjects
