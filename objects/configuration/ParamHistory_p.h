#pragma once

// The header of a history reply in fixed columns: the position and width of each word of its
// first line, as the rows below it are cut.

#include "objects/session/Result.h"

#include "platform/basic/Basic.h"

#include <algorithm>
#include <cmath>

#include <QString>

namespace zemobjects::detail {

struct HistoryColumn
{
    qint32 position = 0; // 1-based in the line; 0: no header placed it
    qint32 width = 0;    // -1: up to the end of the row
};

// Reads up to maxColumns words of the reply's first line into columns and leaves the reply at
// the start of its second line. Only words of that line count, so a header without trailing
// blanks does not take the first row for a column; the last word of the line opens a column
// that runs to the end of each row, so a long comment is not cut at the header's width.
// Returns the number of words read.
inline int ReadHistoryHeader(Result &reply, HistoryColumn *columns, int maxColumns)
{
    reply.SetPos(1);
    Result header;
    header.SetData(reply.GetLineNoTrim() + u'\n');
    int count = 0;
    while (count < maxColumns) {
        qint32 position = 0;
        qint32 width = 0;
        if (header.GetColumn(position, width).isEmpty())
            break;
        columns[count++] = {position, width};
    }
    qint32 position = 0;
    qint32 width = 0;
    if (count > 0 && header.GetColumn(position, width).isEmpty())
        columns[count - 1].width = -1;
    return count;
}

// The text of a column in a row line; "" for a column that no header placed.
inline QString HistoryColumnText(const QString &line, const HistoryColumn &column)
{
    if (column.position < 1)
        return QString();
    return platform::basic::Mid(line, column.position, column.width);
}

// The date of a row: YYYYMMDD, and the time with the hours in its first four characters.
inline QDateTime HistoryDateTime(const QString &date, const QString &time)
{
    using platform::basic::Mid;
    // A field such as "2e20" is a number far beyond int: such a date is simply invalid.
    const auto field = [](const QString &text, int start, int length) {
        const double value = platform::basic::Val(Mid(text, start, length));
        return std::isfinite(value) ? int(std::clamp(value, -1.0e6, 1.0e6)) : 0;
    };
    return platform::basic::DateTimeSerial(field(date, 1, 4), field(date, 5, 2), field(date, 7, 2),
                                           field(time, 1, 4), field(time, 5, 2), field(time, 7, 2));
}

} // namespace zemobjects::detail
