#pragma once

#include <QDateTime>
#include <QString>

namespace zemviews {

// The one form in which the views show a date and time: the general date of the user's
// locale (the short date, then the time with seconds and without a zone; the date alone at
// midnight). An invalid date and the zero date of an entry without one give an empty text.
QString DateTimeText(const QDateTime &dateTime);

} // namespace zemviews
