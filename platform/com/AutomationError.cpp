/*
 * Builds the errors that automation calls throw. Each factory pairs a VB error number with its
 * standard text, so that throwing code and code that only needs the wording get the same one.
 */
#include "platform/com/AutomationError.h"

namespace platform::com {

// The combined text, such as "9: Subscript out of range", is made once and kept as UTF-8, so that
// what() can return a pointer that stays valid as long as the error and needs no allocation.
AutomationError::AutomationError(int number, const QString &description)
    : m_number(number), m_description(description),
      m_what(QString(QString::number(number) + u": " + description).toUtf8())
{}

AutomationError AutomationError::InvalidProcedureCall()
{
    return AutomationError(ErrInvalidProcedureCall,
                           QStringLiteral("Invalid procedure call or argument"));
}

AutomationError AutomationError::SubscriptOutOfRange()
{
    return AutomationError(ErrSubscriptOutOfRange, QStringLiteral("Subscript out of range"));
}

AutomationError AutomationError::DuplicateKey()
{
    return AutomationError(
        ErrDuplicateKey,
        QStringLiteral("This key is already associated with an element of this collection"));
}

AutomationError AutomationError::Overflow()
{
    return AutomationError(ErrOverflow, QStringLiteral("Overflow"));
}

AutomationError AutomationError::ObjectNotSet()
{
    return AutomationError(ErrObjectNotSet,
                           QStringLiteral("Object variable or With block variable not set"));
}

AutomationError AutomationError::ObjectRequired()
{
    return AutomationError(ErrObjectRequired, QStringLiteral("Object required"));
}

} // namespace platform::com
