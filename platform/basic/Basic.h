#pragma once

// VB run-time semantics that the libraries and programs rely on.
// Pure functions of their arguments (apart from the locale functions, which read the
// default QLocale); they never throw and never fail: text that is no number gives 0.
// Any thread.

#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QVariant>

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform::basic {

// Leading number of a text, as VB's Val: leading blanks, tabs and line feeds skipped, an
// optional sign, digits with one decimal point, an optional exponent (E/D), also "&H"/"&O"
// prefixes; blanks inside the number are passed over; 0 when there is none.
double Val(QStringView text);

// Round to nearest, halves to the even number (VB's CLng/CInt/banker's rounding).
double RoundHalfEven(double value);
// CLng of a number or of a numeric text (the text rules of IsNumeric); 0 for what is no number
// or out of range. Never throws.
qint32 CLng(double value);
qint32 CLng(QStringView text);
qint64 CLngLong(double value); // the same rounding into 64 bits
qint16 CInt(double value);

// VB's IsNumeric on a text: optional blanks around, a sign, digits with group separators and
// one decimal separator of the current locale, an optional exponent; "" is not numeric.
bool IsNumeric(QStringView text);
// IsNumeric on a variant: numbers are numeric, texts as above, empty/null not.
bool IsNumeric(const QVariant &value);
// Texts and literals would be ambiguous between the two above.
bool IsNumeric(const QString &text);
bool IsNumeric(const char16_t *text);
// One to nine ASCII digits after an optional sign, as a number; nullopt for any other text,
// blanks included. The form of nearly every number the suite reads, told without the rules of
// IsNumeric.
std::optional<qint32> PlainDigits(QStringView text);
std::optional<qint32> PlainDigits(std::string_view text);
// CDbl of a text under the rules of IsNumeric; 0 (and *ok false) for what is no number.
double CDbl(QStringView text, bool *ok = nullptr);

// Removes blanks (U+0020 only) at both ends, as VB's Trim; LTrim and RTrim at one end.
QString Trim(QStringView text);
QString LTrim(QStringView text);
QString RTrim(QStringView text);

// VB's Left/Right/Mid with 1-based positions; out-of-range arguments are clamped.
QString Left(QStringView text, qsizetype length);
QString Right(QStringView text, qsizetype length);
QString Mid(QStringView text, qsizetype start, qsizetype length = -1);
// 1-based position of needle in text from start, 0 when absent (VB's InStr, binary compare).
qsizetype InStr(QStringView text, QStringView needle, qsizetype start = 1,
                Qt::CaseSensitivity cs = Qt::CaseSensitive);
qsizetype InStrRev(QStringView text, QStringView needle, qsizetype start = -1);

// Format(value, "00"), "000", "0000": whole number, zero-padded to the width of the pattern
// (rounded half to even first; the minus sign comes before the padding).
QString FormatZeroPadded(double value, int width);

// Format(value, "#,##0.00")-like: digit grouping and decimal separator of the current locale,
// a leading zero, the given places after the separator, negative numbers with "-".
QString FormatNumber(double value, int decimalPlaces, bool grouping = true);

// OLE automation dates: days since 1899-12-30, the fraction is the time of day.
// Negative values count the date backwards but the time forwards, as OLE does.
// Dates are wall-clock values: FromOleDate gives local time, ToOleDate reads the date and
// time of its argument as they stand. Outside 100-01-01 .. 9999-12-31: an invalid QDateTime
// (and 0 for an invalid argument of ToOleDate).
QDateTime FromOleDate(double oleDate);
double ToOleDate(const QDateTime &dateTime);
// DateSerial/TimeSerial with roll-over: month 13 is January of the next year, day 0 the last
// day of the previous month, and so on. Years 0-29 are 2000-2029 and 30-99 are 1930-1999.
// A result outside 100-01-01 .. 9999-12-31 gives an invalid QDate/QDateTime.
QDate DateSerial(int year, int month, int day);
QTime TimeSerial(int hour, int minute, int second);
QDateTime DateTimeSerial(int year, int month, int day, int hour, int minute, int second);

// Quoting helpers for text that goes into commands and SQL.
// SQL literal: 'text' with each embedded single quote doubled.
QString SqlStringLiteral(QStringView text);
// SQL identifier: "text" with each embedded double quote doubled.
QString SqlQuotedIdentifier(QStringView text);
// True when the text holds a double quote, CR, LF or NUL (cannot go into a command word).
bool HasCommandBreakers(QStringView text);
// True when the text holds a control character (line breaks, tab, NUL ...), which no
// statement or command carries, quoted or not.
bool HasControlCharacters(QStringView text);
// True for a word that SQL and the commands take bare: not empty, and only letters and digits
// of any script, "_", "#", "@" and "$".
bool IsPlainWord(QStringView text);
// A word (a password) for an SQL statement: a plain word as it is, else as an SQL identifier.
// A text with control characters cannot go at all: check it first.
QString SqlWord(QStringView text);
// The value of a command option (key=value): as it is without blanks and tabs, else between
// double quotes. A text with command breakers cannot go at all: check it first.
QString CommandOptionValue(QStringView text);

} // namespace platform::basic
