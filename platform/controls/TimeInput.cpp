/*
 * Sets up a time editor that shows seconds in 12 or 24 hour form by the default locale and passes
 * on each time change as Change.
 */
#include "platform/controls/TimeInput.h"

#include <QLocale>

namespace platform::controls {

TimeInput::TimeInput(QWidget *parent)
    : QTimeEdit(parent)
{
    setDisplayFormat(QLocale().timeFormat(QLocale::LongFormat).contains(QLatin1Char('A'),
                                                                        Qt::CaseInsensitive)
                         ? QStringLiteral("h:mm:ss AP")
                         : QStringLiteral("HH:mm:ss"));
    connect(this, &QTimeEdit::timeChanged, this, &TimeInput::Change);
}

void TimeInput::SetValue(const QTime &value)
{
    // An invalid time leaves the current one in place.
    if (value.isValid())
        setTime(value);
}

} // namespace platform::controls
