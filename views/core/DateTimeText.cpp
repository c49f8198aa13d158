/*
 * Builds the display text from the short date and the long time of the default locale, cutting the
 * zone letters out of the time format first.
 */
#include "views/core/DateTimeText.h"

#include "platform/basic/Basic.h"

#include <QLocale>
#include <QRegularExpression>

namespace zemviews {

QString DateTimeText(const QDateTime &dateTime)
{
    static const QDateTime zero = platform::basic::FromOleDate(0);
    if (!dateTime.isValid() || dateTime == zero)
        return {};
    const QLocale locale;
    const QString date = locale.toString(dateTime.date(), QLocale::ShortFormat);
    if (dateTime.time() == QTime(0, 0))
        return date;
    // The long time form has the seconds; the zone is left out.
    static const QRegularExpression trailingZone(QStringLiteral("\\s*t+\\s*$"));
    // The zone can also stand in front, so both ends are cleaned: a format of t h:mm:ss becomes
    // h:mm:ss.
    static const QRegularExpression leadingZone(QStringLiteral("^t+\\s*"));
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    timeFormat.remove(trailingZone);
    timeFormat.remove(leadingZone);
    return date + u' ' + locale.toString(dateTime.time(), timeFormat);
}

} // namespace zemviews
