/*
 * Converts between OLE day numbers and Qt dates, and builds dates and times from parts that may
 * lie outside their usual ranges. Dates pass through Julian day numbers, so shifting by days is
 * plain integer arithmetic. Results are checked against the VB date range at the end, because
 * rounding or roll-over can carry a valid input past either limit. Apart from the epoch, computed
 * once, no state is kept.
 */
#include "platform/basic/Basic.h"

#include <cmath>

namespace platform::basic {

namespace {

constexpr qint64 MsecsPerDay = 86'400'000;
constexpr qint64 SecondsPerDay = 86'400;

// The range of VB dates: 100-01-01 .. 9999-12-31.
constexpr double FirstOleDay = -657434.0;
constexpr double LastOleDay = 2958465.0;

qint64 OleEpochJulianDay()
{
    static const qint64 day = QDate(1899, 12, 30).toJulianDay();
    return day;
}

bool InDateRange(QDate date)
{
    return date.isValid() && date >= QDate(100, 1, 1) && date <= QDate(9999, 12, 31);
}

// C++ division truncates toward zero; rounding down instead keeps the remainder in 0 .. divisor-1.
// For -1 second, -1 / 86400 gives 0, corrected to -1, which leaves second 86399 of the day before.
qint64 FloorDiv(qint64 value, qint64 divisor)
{
    qint64 quotient = value / divisor;
    if ((value % divisor != 0) && ((value < 0) != (divisor < 0)))
        --quotient;
    return quotient;
}

} // namespace

QDateTime FromOleDate(double oleDate)
{
    // The upper limit is exclusive at the following day, so times during the last day still pass.
    if (!std::isfinite(oleDate) || oleDate < FirstOleDay || oleDate >= LastOleDay + 1.0)
        return QDateTime();
    qint64 days = static_cast<qint64>(std::trunc(oleDate));
    // The time counts forwards even before the epoch: -1.25 is day -1 plus 0.25 of a day,
    // 1899-12-29 06:00.
    qint64 msecs = std::llround(std::fabs(oleDate - static_cast<double>(days)) * MsecsPerDay);
    if (msecs >= MsecsPerDay) {
        // The time rounded up to midnight: the next day away from the epoch.
        days += oleDate < 0 ? -1 : 1;
        msecs = 0;
    }
    const QDate date = QDate::fromJulianDay(OleEpochJulianDay() + days);
    if (!InDateRange(date))
        return QDateTime();
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(static_cast<int>(msecs)));
}

double ToOleDate(const QDateTime &dateTime)
{
    if (!dateTime.isValid())
        return 0;
    const double days = static_cast<double>(dateTime.date().toJulianDay() - OleEpochJulianDay());
    const double fraction = dateTime.time().msecsSinceStartOfDay() / double(MsecsPerDay);
    // For day -1 at 06:00 this gives -1 - 0.25 = -1.25, the mirror of FromOleDate.
    return days >= 0 ? days + fraction : days - fraction;
}

QDate DateSerial(int year, int month, int day)
{
    if (year >= 0 && year <= 29)
        year += 2000;
    else if (year >= 30 && year <= 99)
        year += 1900;
    // Counts months from zero: 2024 with month 13 is 24288 + 12 = 24300, which splits into year
    // 2025 and month 1.
    const qint64 months = qint64(year) * 12 + (qint64(month) - 1);
    const qint64 normalYear = FloorDiv(months, 12);
    const int normalMonth = static_cast<int>(months - normalYear * 12) + 1;
    if (normalYear < 100 || normalYear > 9999)
        return QDate();
    // Starting from the first of the month lets day 0 or day 32 roll over through addDays.
    const QDate date = QDate(static_cast<int>(normalYear), normalMonth, 1).addDays(qint64(day) - 1);
    return InDateRange(date) ? date : QDate();
}

QTime TimeSerial(int hour, int minute, int second)
{
    const qint64 seconds = qint64(hour) * 3600 + qint64(minute) * 60 + second;
    const qint64 ofDay = seconds - FloorDiv(seconds, SecondsPerDay) * SecondsPerDay;
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(ofDay * 1000));
}

QDateTime DateTimeSerial(int year, int month, int day, int hour, int minute, int second)
{
    const QDate date = DateSerial(year, month, day);
    if (!date.isValid())
        return QDateTime();
    const qint64 seconds = qint64(hour) * 3600 + qint64(minute) * 60 + second;
    const qint64 dayShift = FloorDiv(seconds, SecondsPerDay);
    const QDate shifted = date.addDays(dayShift);
    if (!InDateRange(shifted))
        return QDateTime();
    return QDateTime(shifted,
                     TimeSerial(0, 0, static_cast<int>(seconds - dayShift * SecondsPerDay)));
}

} // namespace platform::basic
