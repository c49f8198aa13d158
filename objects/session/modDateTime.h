#pragma once

#include <QDateTime>
#include <QString>

namespace zemobjects::modDateTime {

// The server's date text YYYYMMDD; months and days out of range roll over. Any other length
// gives the empty date (30 December 1899, 00:00:00).
QDateTime ParseDate(const QString &text);
// The server's time text 00HHMMSS as a time of day on the empty date; any other length gives
// the empty date.
QDateTime ParseTime(const QString &text);

} // namespace zemobjects::modDateTime
