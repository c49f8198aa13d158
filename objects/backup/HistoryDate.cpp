/*
 * Converts history dates between their fixed 19-character text and QDateTime. Parse and ColumnText
 * share one strict check, Fields, and both fall back to the zero date when it fails. Text builds
 * the same form digit by digit, without a locale or a format string.
 */
#include "objects/backup/HistoryDate.h"

#include "platform/basic/Basic.h"

namespace zemobjects::HistoryDate {

namespace {

// Digits of text[from, from + count) as a number; -1 when one is no digit.
int Digits(QStringView text, qsizetype from, qsizetype count)
{
    int value = 0;
    for (qsizetype at = from; at < from + count; ++at) {
        const char16_t digit = text[at].unicode();
        if (digit < u'0' || digit > u'9')
            return -1;
        value = value * 10 + (digit - u'0');
    }
    return value;
}

// Strips spaces only, not tabs or line breaks. A text of nothing but blanks gives an empty view.
QStringView TrimBlanks(QStringView text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && text[from] == u' ')
        ++from;
    while (to > from && text[to - 1] == u' ')
        --to;
    return text.sliced(from, to - from);
}

const QDateTime &ZeroDate()
{
    static const QDateTime zero = platform::basic::FromOleDate(0);
    return zero;
}

// The date and time of a text in the form; false for any other text or a day that does not
// exist.
bool Fields(QStringView trimmed, QDate &date, QTime &time)
{
    if (trimmed.size() != 19 || trimmed[4] != u'-' || trimmed[7] != u'-' || trimmed[10] != u' '
        || trimmed[13] != u':' || trimmed[16] != u':')
        return false;
    // A part with a non-digit comes back as -1, which fails the year limit or makes the QDate or
    // QTime invalid, so no separate test is needed. Hour 24 and second 60 are refused as well.
    const int year = Digits(trimmed, 0, 4);
    date = QDate(year, Digits(trimmed, 5, 2), Digits(trimmed, 8, 2));
    time = QTime(Digits(trimmed, 11, 2), Digits(trimmed, 14, 2), Digits(trimmed, 17, 2));
    return year >= 100 && date.isValid() && time.isValid();
}

} // namespace

QDateTime Parse(QStringView text)
{
    QDate date;
    QTime time;
    if (!Fields(TrimBlanks(text), date, time))
        return ZeroDate();
    return QDateTime(date, time);
}

QString ColumnText(QStringView text)
{
    const QStringView trimmed = TrimBlanks(text);
    QDate date;
    QTime time;
    if (!Fields(trimmed, date, time))
        return Text(ZeroDate());
    // Fields has proved the digits and separators, so the trimmed text already equals what Text
    // would write.
    return trimmed.toString();
}

QString Text(const QDateTime &date)
{
    if (!date.isValid())
        return QString();
    const QDate day = date.date();
    const QTime time = date.time();
    QString text(19, u'0');
    // Fills from the last digit back: month 7 with two digits puts 7 at position 6, then 0 at
    // position 5, giving "07".
    const auto put = [&text](qsizetype at, int value, int digits) {
        for (qsizetype position = at + digits - 1; position >= at; --position, value /= 10)
            text[position] = QChar(u'0' + value % 10);
    };
    put(0, day.year(), 4);
    text[4] = u'-';
    put(5, day.month(), 2);
    text[7] = u'-';
    put(8, day.day(), 2);
    text[10] = u' ';
    put(11, time.hour(), 2);
    text[13] = u':';
    put(14, time.minute(), 2);
    text[16] = u':';
    put(17, time.second(), 2);
    return text;
}

} // namespace zemobjects::HistoryDate
