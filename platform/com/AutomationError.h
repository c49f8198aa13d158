#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace platform::com {

// VB's run-time error numbers that the collections and controls raise.
constexpr int ErrInvalidProcedureCall = 5;
constexpr int ErrOverflow = 6;
constexpr int ErrSubscriptOutOfRange = 9;
constexpr int ErrObjectNotSet = 91;
constexpr int ErrObjectRequired = 424;
constexpr int ErrDuplicateKey = 457;

// An automation error raised to a caller: an error number and its text, as VB's Err object
// carries them. Thrown only where a control or collection raises an error to its host.
class AutomationError final : public std::exception
{
public:
    AutomationError(int number, const QString &description);

    int Number() const noexcept { return m_number; }
    QString Description() const { return m_description; }
    const char *what() const noexcept override { return m_what.constData(); }

    // The errors of VB's own run time, with their standard texts.
    static AutomationError InvalidProcedureCall();
    static AutomationError SubscriptOutOfRange();
    static AutomationError DuplicateKey();
    static AutomationError Overflow();
    static AutomationError ObjectNotSet();
    static AutomationError ObjectRequired();

private:
    int m_number = 0;
    QString m_description;
    QByteArray m_what;
};

} // namespace platform::com
