/*
 * Turns the number and text of a failed call's error into a warning box, so that callers supply
 * only a title and either the error or the instance it came from.
 */
#include "views/core/modZEMError.h"

#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "platform/win/MsgBox.h"

namespace zemviews::modZEMError {

QString LastErrorText(const zemobjects::LastError &oLastError)
{
    return QString::number(oLastError.Number()) + u' ' + oLastError.Text();
}

void ShowLastError(const zemobjects::LastError *oLastError, const QString &sTitle)
{
    if (!oLastError)
        return;
    platform::win::MsgBox(LastErrorText(*oLastError),
                          platform::win::vbOKOnly | platform::win::vbExclamation, sTitle);
}

void ShowInstanceError(zemobjects::Database &oDatabase, const QString &sTitle)
{
    // Fetched once, so the test and the text use the same error. Without one no box appears, not
    // even the instance name.
    const auto error = oDatabase.LastError();
    if (!error)
        return;
    platform::win::MsgBox(LastErrorText(*error) + QStringLiteral("\n\nInstance: ") + oDatabase.Name(),
                          platform::win::vbOKOnly | platform::win::vbExclamation, sTitle);
}

} // namespace zemviews::modZEMError
