#pragma once

#include <QString>

namespace zemobjects {

class ZEMServer;

// The error of the last failed call of a Database or Server. Its fields are plain values that
// anyone may set; a success does not clear them. Held by std::shared_ptr.
class LastError final
{
public:
    qint32 Number() const { return m_number; }
    void SetNumber(qint32 number) { m_number = number; }
    QString Text() const { return m_text; }
    void SetText(const QString &text) { m_text = text; }
    QString Value() const { return m_value; }
    void SetValue(const QString &value) { m_value = value; }
    qint32 SQLNumber() const { return m_sqlNumber; }
    void SetSQLNumber(qint32 sqlNumber) { m_sqlNumber = sqlNumber; }
    QString SQLText() const { return m_sqlText; }
    void SetSQLText(const QString &sqlText) { m_sqlText = sqlText; }
    QString Data() const { return m_data; }
    void SetData(const QString &data) { m_data = data; }
    bool Canceled() const { return m_canceled; }
    void SetCanceled(bool canceled) { m_canceled = canceled; }

    void Clear();
    // Clears and gives true when sqlNumber is the recorded SQL error; else false, no change.
    bool ClearIfSQLError(qint32 sqlNumber);
    // An SQL failure: -24988 "ERR_SQL" with the number and text; Canceled is kept.
    void SetSQLError(qint32 sqlNumber, const QString &sqlText);

    // Copies the error fields of the session after its failed call.
    void SetServerError(const ZEMServer &session);
    // A failure found by the library itself: -24100 "ERR_ZEMLIB".
    void SetLibraryError(const QString &text);

private:
    qint32 m_number = 0;
    QString m_text;
    QString m_value;
    qint32 m_sqlNumber = 0;
    QString m_sqlText;
    QString m_data;
    bool m_canceled = false;
};

} // namespace zemobjects
