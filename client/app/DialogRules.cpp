/*
 * Turns dialog texts into bounded numbers and decides what happens to a stored logon. The number
 * rules share one order: test for numeric text, round as a double, check the range, and narrow to
 * the integer type last, so that a huge value cannot overflow the cast.
 */
#include "client/app/DialogRules.h"

#include "platform/basic/Basic.h"

#include <limits>

namespace zemclient::DialogRules {

namespace basic = platform::basic;

namespace {
constexpr qint32 DefaultPercentage = 90;
constexpr qint32 LowestInterval = 10000;
constexpr qint16 DefaultFontSize = 10;
} // namespace

qint32 AutoExtendPercentage(const QString &text)
{
    if (!basic::IsNumeric(text))
        return DefaultPercentage;
    const double rounded = basic::RoundHalfEven(basic::Val(text));
    if (rounded <= 0)
        return 1;
    if (rounded > 100)
        return 100;
    return qint32(rounded);
}

QString IntervalSecondsText(qint32 intervalMs)
{
    return QString::number(intervalMs / 1000);
}

std::optional<qint32> IntervalMilliseconds(const QString &text)
{
    if (!basic::IsNumeric(text))
        return std::nullopt;
    // Scaled before rounding, so "25.5" keeps its half second and gives 25500.
    const double milliseconds = basic::RoundHalfEven(basic::Val(text) * 1000.0);
    if (milliseconds > double(std::numeric_limits<qint32>::max()))
        return std::nullopt;
    // Small, zero and negative values are raised: "5" gives 5000 and becomes 10000.
    return milliseconds < LowestInterval ? LowestInterval : qint32(milliseconds);
}

qint16 FontSizeFromDialog(double pointSize)
{
    const double rounded = basic::RoundHalfEven(pointSize);
    // Checked after rounding: 0.5 rounds to 0 and therefore becomes 10.
    if (rounded < 1 || rounded > std::numeric_limits<qint16>::max())
        return DefaultFontSize;
    return qint16(rounded);
}

qint16 FontSizeFromSetting(const QString &text)
{
    if (!basic::IsNumeric(text))
        return DefaultFontSize;
    return FontSizeFromDialog(basic::Val(text));
}

LogonChange DefaultLogonChange(const QString &username, const QString &password)
{
    const bool hasUser = !basic::Trim(username).isEmpty();
    const bool hasPassword = !basic::Trim(password).isEmpty();
    if (hasUser && hasPassword)
        return LogonChange::Store;
    return hasUser || hasPassword ? LogonChange::Keep : LogonChange::Delete;
}

} // namespace zemclient::DialogRules
