/*
 * Asks the user before cancelling; Yes returns true even when there is no database to pass the
 * cancel to.
 */
#include "wizards/common/WizardTask.h"

#include "objects/session/Database.h"
#include "platform/win/MsgBox.h"

namespace zemwizcommon {

bool ConfirmCancel(zemobjects::Database *database, const QString &text, const QString &title)
{
    using namespace platform::win;
    if (MsgBox(text, vbExclamation | vbYesNo, title) != vbYes)
        return false;
    if (database)
        database->Cancel();
    return true;
}

} // namespace zemwizcommon
