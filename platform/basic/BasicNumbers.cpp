/*
 * Reads numbers from text and rounds and formats them by VB's rules. Two readers exist side by
 * side: Val takes whatever number starts the text and ignores the locale, while ParseLocaleNumber
 * accepts a text only as a whole and with the separators of the default locale. Both copy what
 * they recognise into a plain ASCII string that ParseAscii converts. The conversions to integers
 * and FormatZeroPadded share RoundHalfEven, so halves are treated alike in them.
 */
#include "platform/basic/Basic.h"

#include <QLocale>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace platform::basic {

namespace {

bool IsAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Serves octal numbers too: the caller compares the result with its radix, so an 8 ends an octal
// number. -1 marks a character that is no digit.
int HexDigitValue(QChar c)
{
    if (IsAsciiDigit(c))
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

// Val passes over these anywhere in the number.
bool IsValBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n';
}

// Narrower than the blanks of Val: a line feed makes a text not numeric.
bool IsNumericBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

// from_chars does not depend on the C locale, which QCoreApplication sets from the user's.
std::optional<double> ParseAscii(const std::string &number)
{
    double value = 0;
    const char *end = number.data() + number.size();
    // from_chars takes no leading plus sign, which is why the callers drop it. The whole string
    // has to be used up, and a value too large for a double, such as 1e400, is reported as an
    // error and gives no number.
    const auto [ptr, error] = std::from_chars(number.data(), end, value);
    if (error != std::errc() || ptr != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// "&H..." and "&O..." (or "&..."): 16-bit values read as signed 16-bit numbers, 32-bit
// values as signed 32-bit numbers, longer ones as no number.
double ValOfRadixNumber(QStringView text, qsizetype pos)
{
    int radix = 8;
    if (pos < text.size() && (text[pos] == u'H' || text[pos] == u'h')) {
        radix = 16;
        ++pos;
    } else if (pos < text.size() && (text[pos] == u'O' || text[pos] == u'o')) {
        ++pos;
    }
    // The limit is checked after each digit, so 64 bits cannot overflow before the loop is left.
    quint64 value = 0;
    for (; pos < text.size(); ++pos) {
        const QChar c = text[pos];
        if (IsValBlank(c))
            continue;
        const int digit = HexDigitValue(c);
        if (digit < 0 || digit >= radix)
            break;
        value = value * radix + digit;
        if (value > 0xFFFFFFFFull)
            return 0;
    }
    // The size of the value decides the width, not the number of digits written: &HFFFF is -1,
    // &H10000 is 65536 and &HFFFFFFFF is -1 again.
    if (value <= 0xFFFF)
        return static_cast<qint16>(static_cast<quint16>(value));
    return static_cast<qint32>(static_cast<quint32>(value));
}

// The number at the start of a text under the current locale, as IsNumeric accepts it.
std::optional<double> ParseLocaleNumber(QStringView text)
{
    // Constructed on each call, so a change of the default locale takes effect at once.
    const QLocale locale;
    const QString decimal = locale.decimalPoint();
    const QString group = locale.groupSeparator();
    const qsizetype size = text.size();
    qsizetype pos = 0;
    const auto skipBlanks = [&] {
        while (pos < size && IsNumericBlank(text[pos]))
            ++pos;
    };
    // Moves past the given text only when it stands at the current position. An empty separator or
    // sign never matches, which also keeps the digit loop from standing still.
    const auto takes = [&](QStringView what) {
        if (what.isEmpty() || !text.sliced(pos).startsWith(what))
            return false;
        pos += what.size();
        return true;
    };

    std::string number;
    skipBlanks();
    // The ASCII signs count in every locale, next to the locale's own. A plus is passed over
    // without being copied.
    if (takes(u"-") || takes(locale.negativeSign()))
        number += '-';
    else if (!takes(u"+"))
        takes(locale.positiveSign());
    skipBlanks();

    bool anyDigit = false;
    // Group separators are accepted only after a first digit, so ",5" fails in an English locale.
    // Their spacing is not checked: "1,2" reads as 12 there.
    while (pos < size) {
        if (IsAsciiDigit(text[pos])) {
            number += char(text[pos++].unicode());
            anyDigit = true;
        } else if (!anyDigit || !takes(group)) {
            break;
        }
    }
    if (takes(decimal)) {
        number += '.';
        for (; pos < size && IsAsciiDigit(text[pos]); ++pos) {
            number += char(text[pos].unicode());
            anyDigit = true;
        }
    }
    if (!anyDigit)
        return std::nullopt;
    // Both exponent letters become "e", the only one that from_chars knows: "1D3" is 1000.
    if (pos < size && QStringLiteral("eEdD").contains(text[pos])) {
        number += 'e';
        ++pos;
        if (pos < size && (text[pos] == u'-' || text[pos] == u'+'))
            number += char(text[pos++].unicode());
        const qsizetype digitsStart = pos;
        for (; pos < size && IsAsciiDigit(text[pos]); ++pos)
            number += char(text[pos].unicode());
        // An exponent without digits makes the whole text not numeric, whereas Val keeps the
        // number before it.
        if (pos == digitsStart)
            return std::nullopt;
    }
    skipBlanks();
    // Anything left over rejects the text, for instance the ".3" of "1.2.3" or the "34" of "12
    // 34".
    if (pos != size)
        return std::nullopt;
    return ParseAscii(number);
}

} // namespace

// Collects the characters that belong to the number and stops at the first that cannot, so "12
// apples 3" gives 12 and "1 2 3" gives 123. The decimal symbol is the point whatever the locale.
double Val(QStringView text)
{
    const qsizetype size = text.size();
    qsizetype pos = 0;
    const auto skipBlanks = [&] {
        while (pos < size && IsValBlank(text[pos]))
            ++pos;
    };
    skipBlanks();
    if (pos < size && text[pos] == u'&')
        return ValOfRadixNumber(text, pos + 1);

    std::string number;
    if (pos < size && (text[pos] == u'-' || text[pos] == u'+')) {
        if (text[pos] == u'-')
            number += '-';
        ++pos;
    }
    bool anyDigit = false;
    bool seenPoint = false;
    // A second point ends the number: "2.5.3" gives 2.5.
    for (; pos < size; ++pos) {
        const QChar c = text[pos];
        if (IsAsciiDigit(c)) {
            number += char(c.unicode());
            anyDigit = true;
        } else if (c == u'.' && !seenPoint) {
            number += '.';
            seenPoint = true;
        } else if (!IsValBlank(c)) {
            break;
        }
    }
    if (!anyDigit)
        return 0;
    if (pos < size && QStringLiteral("eEdD").contains(text[pos])) {
        // Built apart from the number and appended only once it has a digit, so "1e" and "1e+"
        // still give 1.
        std::string exponent = "e";
        ++pos;
        skipBlanks();
        if (pos < size && (text[pos] == u'-' || text[pos] == u'+'))
            exponent += char(text[pos++].unicode());
        bool anyExponentDigit = false;
        for (; pos < size; ++pos) {
            if (IsAsciiDigit(text[pos])) {
                exponent += char(text[pos].unicode());
                anyExponentDigit = true;
            } else if (!IsValBlank(text[pos])) {
                break;
            }
        }
        if (anyExponentDigit)
            number += exponent;
    }
    return ParseAscii(number).value_or(0);
}

// std::round takes halves away from zero, so an exact half is rounded again at half its size and
// doubled: 2.5 becomes 2 * round(1.25) = 2, and 3.5 becomes 2 * round(1.75) = 4. NaN and
// infinities come back unchanged for the callers to handle.
double RoundHalfEven(double value)
{
    if (!std::isfinite(value))
        return value;
    const double rounded = std::round(value);
    if (std::fabs(rounded - value) == 0.5)
        return 2.0 * std::round(value / 2.0);
    return rounded;
}

qint32 CLng(double value)
{
    const double rounded = RoundHalfEven(value);
    // Stated as "not inside the range" so that NaN, for which every comparison is false, also
    // gives 0. The test comes after rounding, since 2147483647.5 rounds to 2147483648 and no
    // longer fits; casting such a value would be undefined.
    if (!(rounded >= std::numeric_limits<qint32>::min()
          && rounded <= std::numeric_limits<qint32>::max()))
        return 0;
    return static_cast<qint32>(rounded);
}

qint32 CLng(QStringView text)
{
    bool ok = false;
    const double value = CDbl(text, &ok);
    return ok ? CLng(value) : 0;
}

qint64 CLngLong(double value)
{
    const double rounded = RoundHalfEven(value);
    // 2^63 is exact as a double; qint64's maximum is not.
    if (!(rounded >= -9223372036854775808.0 && rounded < 9223372036854775808.0))
        return 0;
    return static_cast<qint64>(rounded);
}

qint16 CInt(double value)
{
    const double rounded = RoundHalfEven(value);
    if (!(rounded >= std::numeric_limits<qint16>::min()
          && rounded <= std::numeric_limits<qint16>::max()))
        return 0;
    return static_cast<qint16>(rounded);
}

bool IsNumeric(QStringView text)
{
    return ParseLocaleNumber(text).has_value();
}

bool IsNumeric(const QVariant &value)
{
    // Only the type matters for numbers, so a Bool counts as numeric. Byte arrays are judged as
    // text, and types not listed, such as dates or an empty variant, are not numeric.
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    case QMetaType::QString:
        return IsNumeric(QStringView(value.toString()));
    case QMetaType::QByteArray:
        return IsNumeric(QStringView(value.toString()));
    default:
        return false;
    }
}

bool IsNumeric(const QString &text)
{
    return IsNumeric(QStringView(text));
}

bool IsNumeric(const char16_t *text)
{
    return IsNumeric(QStringView(text));
}

double CDbl(QStringView text, bool *ok)
{
    const std::optional<double> number = ParseLocaleNumber(text);
    if (ok)
        *ok = number.has_value();
    return number.value_or(0);
}

QString FormatZeroPadded(double value, int width)
{
    const double rounded = RoundHalfEven(value);
    // NaN and infinities have no digits to pad and come out as zeros, at least one.
    if (!std::isfinite(rounded))
        return QString(qMax(width, 1), u'0');
    // The padding is applied to the absolute value and the sign put in front: -5 at width 3 is
    // "-005". Longer numbers are not cut. -0.4 rounds to negative zero, which is not below 0 and
    // so gets no sign.
    const QString digits = QString::number(std::fabs(rounded), 'f', 0).rightJustified(width, u'0');
    return rounded < 0 ? u'-' + digits : digits;
}

QString FormatNumber(double value, int decimalPlaces, bool grouping)
{
    QLocale locale;
    QLocale::NumberOptions options = locale.numberOptions();
    // Changes only this copy of the locale, not the default one.
    options.setFlag(QLocale::OmitGroupSeparator, !grouping);
    locale.setNumberOptions(options);
    // Formatted without the sign, which is added below once it is known whether a digit other than
    // zero is shown.
    const QString digits = locale.toString(std::fabs(value), 'f', qBound(0, decimalPlaces, 15));
    // No "-0.00" for a negative number that rounds to zero.
    const bool showsNonZero = std::any_of(
        digits.begin(), digits.end(), [](QChar c) { return c.isDigit() && c.digitValue() > 0; });
    return value < 0 && showsNonZero ? u'-' + digits : digits;
}

namespace {
// One reader for UTF-16 and byte text. Nine digits give at most 999,999,999, which fits qint32, so
// the loop needs no overflow check; a tenth digit is refused even where the value would fit.
template <class Char> std::optional<qint32> DigitsOf(const Char *at, const Char *end)
{
    const bool negative = at != end && *at == Char('-');
    if (at != end && (negative || *at == Char('+')))
        ++at;
    if (at == end || end - at > 9)
        return std::nullopt;
    qint32 value = 0;
    for (; at != end; ++at) {
        // Also turns away a second sign, as in "--1".
        if (*at < Char('0') || *at > Char('9'))
            return std::nullopt;
        value = value * 10 + qint32(*at - Char('0'));
    }
    return negative ? -value : value;
}
} // namespace

std::optional<qint32> PlainDigits(QStringView text)
{
    return DigitsOf(text.utf16(), text.utf16() + text.size());
}

std::optional<qint32> PlainDigits(std::string_view text)
{
    return DigitsOf(text.data(), text.data() + text.size());
}

} // namespace platform::basic
