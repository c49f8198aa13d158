/*
 * Sets up a date field with a calendar popup in the locale's short format.
 */
#include "platform/controls/DateInput.h"

#include <QLocale>

namespace platform::controls {

DateInput::DateInput(QWidget *parent)
    : QDateEdit(parent)
{
    setCalendarPopup(true);
    setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
    connect(this, &QDateEdit::dateChanged, this, &DateInput::Change);
}

void DateInput::SetValue(const QDate &value)
{
    // An invalid date is ignored and the shown day stays.
    if (value.isValid())
        setDate(value);
}

} // namespace platform::controls
