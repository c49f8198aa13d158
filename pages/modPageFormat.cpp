/*
 * Turns sizes, counts and ratios into the texts the pages show, and reports a database's last
 * error in a box. Known is the shared gate: a negative, infinite or NaN input yields an empty text
 * instead of a number.
 */
#include "pages/modPageFormat.h"

#include "common/clsSize.h"
#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "objects/session/ZEMServer.h"
#include "platform/basic/Basic.h"
#include "platform/win/MsgBox.h"

#include <cmath>

namespace zempages::modPageFormat {

namespace {
constexpr qint32 UnitPages = 4;

bool Known(double value)
{
    // NaN already fails the comparison; isfinite is there for infinity.
    return value >= 0 && std::isfinite(value);
}
} // namespace

float Percent(double total, double part)
{
    // Avoids dividing by zero; an empty total counts as full, so a total of 0 gives 100.
    if (total <= 0)
        return 100.0f;
    return float(part * 100.0 / total);
}

QString PercentValueText(double percent)
{
    return platform::basic::FormatNumber(percent, 2, false) + u'%';
}

QString PercentText(double total, double part)
{
    if (!Known(total) || !Known(part))
        return QString();
    return PercentValueText(Percent(total, part));
}

QString RoundedPercentText(double total, double part)
{
    if (!Known(total) || !Known(part))
        return QString();
    // In the default rounding mode halves go to the even neighbour: 12.5 becomes 12, 13.5 becomes
    // 14.
    return PercentValueText(std::nearbyint(double(Percent(total, part))));
}

QString FormatCount(double count)
{
    if (!Known(count))
        return QString();
    return platform::basic::FormatNumber(count, 0, true);
}

QString SizeText(double pages, qint32 pageBytes, qint32 preferredUnit)
{
    if (!Known(pages))
        return QString();
    zemcommon::clsSize size;
    size.SetPageBytes(pageBytes > 0 ? pageBytes : 8192);
    return size.NumberStr(pages, UnitPages, preferredUnit + 1, true).toString();
}

void ShowLastError(zemobjects::Database *database, const QString &action)
{
    if (!database)
        return;
    const auto error = database->LastError();
    if (!error)
        return;
    QString text = QString::number(error->Number()) + u' ' + error->Text();
    // Number 0 names no cause, so the text is rebuilt from the session: action "Backup" with
    // return code -1 gives "Backup failed: -1 " and the session's error text. The box appears even
    // for number 0, so call this only after a failure.
    if (error->Number() == 0) {
        const auto session = database->GetZEMServer();
        const QString reason = session && session->ReturnCode() != 0
                                   ? QString::number(session->ReturnCode()) + u' ' + session->ErrorText()
                                   : QStringLiteral("no reason was given");
        text = (action.isEmpty() ? QStringLiteral("The command") : action)
               + QStringLiteral(" failed: ") + reason;
    }
    platform::win::MsgBox(text, platform::win::vbOKOnly | platform::win::vbExclamation,
                          QStringLiteral("Error"));
}

} // namespace zempages::modPageFormat
