#pragma once

#include <QDateTime>
#include <QString>
#include <QStringView>

namespace zemobjects::HistoryDate {

// The one text form of dates in the backup history, on the wire and on screen:
// "YYYY-MM-DD HH:MM:SS".
inline constexpr QStringView Form = u"yyyy-MM-dd HH:mm:ss";

// The date of a column text in that form (blanks around it allowed); any other text, or a
// day that does not exist, gives the zero date (30 December 1899, 00:00:00).
QDateTime Parse(QStringView text);
// The text form of a date; the zero date reads "1899-12-30 00:00:00".
QString Text(const QDateTime &date);
// The text form of the date of a column text, as Text(Parse(text)) reads it, without the
// local time that Parse works out (so an hour that the local clock skips still reads).
QString ColumnText(QStringView text);

} // namespace zemobjects::HistoryDate
