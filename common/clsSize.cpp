/*
 * Converts one stored size between bytes, KB, MB, GB and pages, and formats it as text. The
 * setters store a value with its unit unconverted; Value does the work on each read, first
 * rounding to whole pages if asked, then converting. ValueStr builds on Value, so its choice of
 * unit and its text both reflect that rounding. Typed input passes through CurrencyOf before it is
 * stored.
 */
#include "common/clsSize.h"

#include "platform/basic/Basic.h"

#include <QLocale>

#include <cmath>
#include <optional>

namespace zemcommon {

namespace {

constexpr qint32 UnitBytes = 0;
// The codes 0 to 4 also index Suffixes and m_digits, so a new unit has to be added to all of them.
constexpr qint32 UnitPages = 4;
constexpr qint32 FormatLargest = 5;
// The top of VB's Currency type, a signed 64-bit integer counted in ten-thousandths.
constexpr double CurrencyLimit = 922337203685477.5807;
const QString Suffixes[] = {QStringLiteral(" Bytes"), QStringLiteral(" KB"), QStringLiteral(" MB"),
                            QStringLiteral(" GB"), QStringLiteral(" Pages")};

bool IsUnit(qint32 unit)
{
    return unit >= UnitBytes && unit <= UnitPages;
}

double Divide(double value, double divisor)
{
    return divisor == 0 ? 0.0 : value / divisor;
}

// A user's text as a number under the regional settings, as IsNumeric accepts it.
std::optional<double> NumberOfText(const QString &text)
{
    if (!platform::basic::IsNumeric(QStringView(text)))
        return std::nullopt;
    const QLocale locale;
    QString trimmed = platform::basic::Trim(text);
    bool ok = false;
    double value = locale.toDouble(trimmed, &ok);
    // The text has passed IsNumeric, so a refusal here may come from the grouping alone; the
    // second try goes without separators.
    if (!ok) {
        // Group separators in places the locale's parser refuses.
        trimmed.remove(locale.groupSeparator());
        value = locale.toDouble(trimmed, &ok);
    }
    return ok ? std::optional<double>(value) : std::nullopt;
}

// The value as VB's CCur takes it: a number rounded to four places within the currency range.
std::optional<double> CurrencyOf(const QVariant &value)
{
    std::optional<double> number;
    switch (value.typeId()) {
    case QMetaType::Bool:
        // VB's True converts to -1.
        number = value.toBool() ? -1.0 : 0.0;
        break;
    case QMetaType::QString:
        number = NumberOfText(value.toString());
        break;
    case QMetaType::UnknownType:
        number = 0.0; // Empty
        break;
    default: {
        bool ok = false;
        const double converted = value.toDouble(&ok);
        if (ok)
            number = converted;
        break;
    }
    }
    if (!number || !std::isfinite(*number) || std::fabs(*number) > CurrencyLimit)
        return std::nullopt;
    // Scaling by 10000 keeps four places: 0.03125 becomes 312.5, then 312 by halves to even, then
    // 0.0312.
    return platform::basic::RoundHalfEven(*number * 10000.0) / 10000.0;
}

} // namespace

qint32 clsSize::NumDigitsAfterDecimals(qint32 unit) const
{
    // The range check must come before the cast, which would turn a negative unit into a huge
    // index.
    return IsUnit(unit) ? m_digits[size_t(unit)] : 0;
}

void clsSize::SetNumDigitsAfterDecimals(qint32 unit, qint32 digits)
{
    if (IsUnit(unit))
        m_digits[size_t(unit)] = digits;
}

void clsSize::SetPageBytes(qint32 pageBytes)
{
    m_pageBytes = pageBytes;
    // Rounding to whole KB means 1536 bytes count as 2 KB and 512 bytes as 0, which Divide has to
    // cope with.
    m_pageKB = platform::basic::CLng(pageBytes / 1024.0);
}

double clsSize::Value(qint32 unit) const
{
    if (!IsUnit(unit) || !IsUnit(m_unit))
        return 0;
    double value = m_value;
    // Rounding happens in pages and returns to the stored unit before any conversion. With 8 KB
    // pages and mode 2, 10 KB is 1.25 pages, becomes 2 and continues as 16 KB. A mode other than 0
    // and 1 rounds up.
    if (m_roundToPages != 0) {
        double pages = ToPages(value, m_unit);
        pages = m_roundToPages == 1 ? platform::basic::RoundHalfEven(pages) : std::ceil(pages);
        value = FromPages(pages, m_unit);
    }
    if (unit == m_unit)
        return value;
    if (unit == UnitPages)
        return ToPages(value, m_unit);
    if (m_unit == UnitPages)
        return FromPages(value, unit);
    // Both units are 0 to 3 here, since pages were handled above; from GB to MB the factor is 1024
    // to the power 3 - 2.
    return value * std::pow(1024.0, m_unit - unit);
}

void clsSize::SetValue(qint32 unit, double value)
{
    // The unit is stored unchecked; Value gives 0 for one outside 0-4.
    m_unit = unit;
    m_value = value;
}

void clsSize::SetValueVar(qint32 unit, const QVariant &value)
{
    m_unit = unit;
    m_value = CurrencyOf(value).value_or(0.0);
}

QString clsSize::ValueStr(qint32 format, bool withUnit) const
{
    if (format < UnitBytes || format > FormatLargest)
        return QString();
    if (format == FormatLargest) {
        format = UnitBytes;
        // Tries GB, then MB, then KB. A negative size reaches 1 in none of them and so stays in
        // bytes: -5 KB gives "-5,120 Bytes".
        for (qint32 unit = 3; unit >= 1; --unit) {
            if (Value(unit) >= 1) {
                format = unit;
                break;
            }
        }
    }
    // A negative setting counts as no decimal places.
    const int places = qMax(0, NumDigitsAfterDecimals(format));
    QString text = platform::basic::FormatNumber(Value(format), places);
    if (withUnit)
        text += Suffixes[format];
    return text;
}

QVariant clsSize::NumberStr(double value, qint32 unit, qint32 format, bool withUnit)
{
    SetValue(unit, value);
    return QVariant(ValueStr(format, withUnit));
}

// Pages and KB, MB or GB meet through the whole-KB page size, pages and bytes through the
// byte page size.
double clsSize::ToPages(double value, qint32 unit) const
{
    switch (unit) {
    case UnitBytes:
        return Divide(value, m_pageBytes);
    case UnitPages:
        return value;
    default:
        // The power brings MB and GB down to KB first: 1 MB is 1024 KB, and with 8 KB pages that
        // makes 128 pages.
        return Divide(value * std::pow(1024.0, unit - 1), m_pageKB);
    }
}

double clsSize::FromPages(double pages, qint32 unit) const
{
    switch (unit) {
    case UnitBytes:
        return pages * m_pageBytes;
    case UnitPages:
        return pages;
    default:
        return m_pageKB * pages / std::pow(1024.0, unit - 1);
    }
}

} // namespace zemcommon
