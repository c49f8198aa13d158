/*
 * Gives the backup views their resource pointer, the message box for a database error and the wait
 * cursor, whose four calls go on to zemcommon::Hourglass().
 */
#include "views/backup/ViewSupport_p.h"

#include "client/common/clsHourglass.h"
#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "platform/win/MsgBox.h"

namespace zemviews::backupviews {

// TEMPORARY until the view core lands.
zemassets::Resource *g_resource = nullptr;

zemassets::Resource *ViewResource()
{
    return g_resource;
}

void RelayBusy(bool)
{
}

void ShowDatabaseError(zemobjects::Database &database, const QString &title)
{
    // Fetched once, so that the number and the text shown come from the same error object.
    const auto error = database.LastError();
    platform::win::MsgBox(QString::number(error->Number()) + u' ' + error->Text(),
                          platform::win::vbExclamation, title);
}

void HourglassShow() { zemcommon::Hourglass().Show(); }
void HourglassHide() { zemcommon::Hourglass().Hide(); }
void HourglassBreak() { zemcommon::Hourglass().Break(); }
void HourglassContinue() { zemcommon::Hourglass().Continue(); }

} // namespace zemviews::backupviews
