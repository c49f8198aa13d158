/*
 * Writes numbers, dates, times and variants as text in the form of a locale. System takes the
 * signs and the date formats from Qt's default locale, and ValueText chooses the method for a
 * value by its type.
 */
#include "platform/html/Html.h"

#include <QRegularExpression>

#include <cmath>

namespace platform::html {

HtmlLocale HtmlLocale::System()
{
    const QLocale locale;
    HtmlLocale figures;
    figures.decimalSymbol = locale.decimalPoint();
    figures.groupingSymbol = locale.groupSeparator();
    figures.decimalPlaces = 2; // the fractional digits a locale gives numbers by default
    figures.dates = locale;
    return figures;
}

// Formats the absolute value with a point, then puts in the locale's signs. Places below 0 mean
// the default. With comma and point as signs, -1234567.891 to two places gives "1234567.89", is
// grouped to "1,234,567" and ends as "-1,234,567.89".
QString HtmlLocale::Number(double value, int places, bool grouping) const
{
    if (!std::isfinite(value))
        return QString::number(value);
    if (places < 0)
        places = decimalPlaces;
    const QString digits = QString::number(std::fabs(value), 'f', places);
    const qsizetype point = digits.indexOf(u'.');
    QString whole = point < 0 ? digits : digits.left(point);
    const QString fraction = point < 0 ? QString() : digits.mid(point + 1);
    if (grouping && !groupingSymbol.isEmpty()) {
        // Goes from the right, so that a sign put in does not shift the places still to come.
        for (qsizetype at = whole.size() - 3; at > 0; at -= 3)
            whole.insert(at, groupingSymbol);
    }
    static const QRegularExpression nonZero(QStringLiteral("[1-9]"));
    // A value rounded to zero loses its minus: -0.001 to two places is "0.00".
    const bool negative = value < 0 && digits.contains(nonZero);
    return (negative ? QStringLiteral("-") : QString()) + whole
           + (fraction.isEmpty() ? QString() : decimalSymbol + fraction);
}

QString HtmlLocale::ShortDate(const QDate &date) const
{
    return date.isValid() ? dates.toString(date, QLocale::ShortFormat) : QString();
}

QString HtmlLocale::LongTime(const QTime &time) const
{
    if (!time.isValid())
        return {};
    // The long form with its seconds, without a time zone; worked out once a locale, since
    // a list page writes a time in each of its rows.
    thread_local QLocale formatLocale(QLocale::c());
    thread_local QString format;
    // The kept format serves while the same locale asks; another locale replaces it.
    if (format.isEmpty() || formatLocale != dates) {
        static const QRegularExpression zoneAfter(QStringLiteral("\\s*t+\\s*$"));
        static const QRegularExpression zoneBefore(QStringLiteral("^t+\\s*"));
        format = dates.timeFormat(QLocale::LongFormat);
        format.remove(zoneAfter);
        format.remove(zoneBefore);
        formatLocale = dates;
    }
    return dates.toString(time, format);
}

QString HtmlLocale::GeneralDate(const QDateTime &dateTime) const
{
    if (!dateTime.isValid())
        return {};
    // Midnight stands for a date without a time, so only the date is written.
    if (dateTime.time() == QTime(0, 0))
        return ShortDate(dateTime.date());
    return ShortDate(dateTime.date()) + u' ' + LongTime(dateTime.time());
}

QString HtmlLocale::ValueText(const QVariant &value) const
{
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return GeneralDate(value.toDateTime());
    case QMetaType::QDate:
        return ShortDate(value.toDate());
    case QMetaType::QTime:
        return LongTime(value.toTime());
    case QMetaType::Bool:
        // The words are the same in every locale.
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return value.toString();
    case QMetaType::Double:
    case QMetaType::Float: {
        // Fifteen digits hide the rounding of binary fractions: 0.1 + 0.2 gives 0.3. Nothing is
        // grouped.
        QString text = QString::number(value.toDouble(), 'g', 15);
        text.replace(u'.', decimalSymbol);
        return text;
    }
    default:
        return value.toString();
    }
}

} // namespace platform::html
