#include "objects/session/modDateTime.h"

#include "platform/basic/Basic.h"

namespace zemobjects::modDateTime {

namespace basic = platform::basic;

namespace {
int Number(const QString &text, qsizetype start, qsizetype length)
{
    return int(basic::Val(basic::Mid(text, start, length)));
}
} // namespace

QDateTime ParseDate(const QString &text)
{
    if (text.size() != 8)
        return basic::FromOleDate(0);
    const QDate date = basic::DateSerial(Number(text, 1, 4), Number(text, 5, 2), Number(text, 7, 2));
    // Through the OLE form, so that every date of the module has the same time spec.
    return basic::FromOleDate(basic::ToOleDate(QDateTime(date, QTime(0, 0))));
}

QDateTime ParseTime(const QString &text)
{
    if (text.size() != 8)
        return basic::FromOleDate(0);
    const int seconds = Number(text, 3, 2) * 3600 + Number(text, 5, 2) * 60 + Number(text, 7, 2);
    return basic::FromOleDate(seconds / 86400.0);
}

} // namespace zemobjects::modDateTime
