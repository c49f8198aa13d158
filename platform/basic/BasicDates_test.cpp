/*
 * Checks the date conversions and the roll-over rules with tables of inputs and expected results.
 * Each table row runs under a trace that names its input, so a failure shows which row broke. The
 * cases concentrate on the edges: times before the epoch, times that round up to midnight, and
 * both ends of the date range.
 */
#include "platform/basic/Basic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace platform::basic {
namespace {

QDateTime At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second));
}

TEST(OleDateTest, WholeDaysCountFromTheEpochAndTheFractionIsTheTime)
{
    const struct
    {
        double ole;
        QDateTime expected;
        double back; // -0.x and 0.x name the same time; the positive form comes back
    } cases[] = {
        {0, At(1899, 12, 30), 0},
        {1.5, At(1899, 12, 31, 12), 1.5},
        {-1.25, At(1899, 12, 29, 6), -1.25},
        {-0.5, At(1899, 12, 30, 12), 0.5},
        {45292.75, At(2024, 1, 1, 18), 45292.75},
        {2.0 + 1.0 / 86400, At(1900, 1, 1, 0, 0, 1), 2.0 + 1.0 / 86400},
        {-657434, At(100, 1, 1), -657434},
        {2958465 + 0.5, At(9999, 12, 31, 12), 2958465 + 0.5},
    };
    for (const auto &[ole, expected, back] : cases) {
        SCOPED_TRACE(ole);
        EXPECT_EQ(FromOleDate(ole), expected);
        // The tolerance is in days: 1e-9 is under a tenth of a millisecond, finer than the times
        // themselves.
        EXPECT_NEAR(ToOleDate(expected), back, 1e-9);
    }
}

TEST(OleDateTest, TimesRoundedToMidnightMoveToTheNextDayAwayFromTheEpoch)
{
    // The value is about nine microseconds short of midnight, so it rounds to a full day of
    // milliseconds.
    EXPECT_EQ(FromOleDate(0.9999999999), At(1899, 12, 31));
    // Truncation gives day -1, and the carry goes on to -2, not back to 0.
    EXPECT_EQ(FromOleDate(-1.9999999999), At(1899, 12, 28));
}

TEST(OleDateTest, ValuesOutsideTheDateRangeGiveAnInvalidDate)
{
    // The first two values lie one day before the first valid day and exactly at the first one
    // after the range.
    for (const double ole : {-657435.0, 2958466.0, 1e300, std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(ole);
        EXPECT_FALSE(FromOleDate(ole).isValid());
    }
    EXPECT_EQ(ToOleDate(QDateTime()), 0);
}

TEST(DateSerialTest, MonthsAndDaysRollOver)
{
    // Month 0 is December of the year before, so month -11 of 2024 is January 2023. The last three
    // rows leave the range by year, by day upwards and by day downwards.
    const struct
    {
        int year, month, day;
        QDate expected;
    } cases[] = {
        {2024, 13, 0, QDate(2024, 12, 31)},
        {2024, 2, 30, QDate(2024, 3, 1)},
        {2023, 0, 1, QDate(2022, 12, 1)},
        {2024, -11, 1, QDate(2023, 1, 1)},
        {2024, 3, 0, QDate(2024, 2, 29)},
        {2023, 3, 0, QDate(2023, 2, 28)},
        {2024, 1, -1, QDate(2023, 12, 30)},
        {2024, 1, 366, QDate(2024, 12, 31)},
        {24, 1, 1, QDate(2024, 1, 1)},
        {99, 12, 31, QDate(1999, 12, 31)},
        {100, 1, 1, QDate(100, 1, 1)},
        {10000, 1, 1, QDate()},
        {9999, 12, 32, QDate()},
        {100, 1, 0, QDate()},
    };
    for (const auto &[year, month, day, expected] : cases) {
        SCOPED_TRACE(std::to_string(year) + "-" + std::to_string(month) + "-"
                     + std::to_string(day));
        EXPECT_EQ(DateSerial(year, month, day), expected);
    }
}

TEST(DateSerialTest, TimesRollOverIntoTheDay)
{
    EXPECT_EQ(TimeSerial(25, 0, 0), QTime(1, 0));
    EXPECT_EQ(TimeSerial(0, -1, 0), QTime(23, 59));
    EXPECT_EQ(TimeSerial(12, 90, 30), QTime(13, 30, 30));
    // 23:59:61 is 86401 seconds, one day and one second.
    EXPECT_EQ(DateTimeSerial(2024, 12, 31, 23, 59, 61), At(2025, 1, 1, 0, 0, 1));
    EXPECT_EQ(DateTimeSerial(2024, 1, 1, 0, 0, -1), At(2023, 12, 31, 23, 59, 59));
    // The date part rolls over first, to 2024-12-31, and the 48 hours then add two days.
    EXPECT_EQ(DateTimeSerial(2024, 13, 0, 48, 0, 0), At(2025, 1, 2));
    EXPECT_FALSE(DateTimeSerial(9999, 12, 31, 24, 0, 0).isValid());
}

} // namespace
} // namespace platform::basic
