/*
 * Ties the shared required-state rule to the recovery wizard. The constructor hands the base class
 * a database getter, the refresh callback and ADMIN as the required state, and sets the page
 * header. InfoText then asks the base whether that state is reached and fills the instance name
 * into the matching text.
 */
#include "wizards/recovery/RecoveryDBState.h"

#include "objects/session/Database.h"
#include "wizards/recovery/WizardData.h"
#include "wizards/recovery/modResource.h"

namespace zemrecovery {

namespace {
const QString AdminText = QStringLiteral(
    "<img 2><xm 12><ym 4><li><b>The database instance '%1' is in the operational state "
    "ADMIN.</b><br><ym 4>To continue, choose 'Next'.");
const QString OtherText = QStringLiteral(
    "<img 1><xm 12><ym 4><li><b>The database instance '%1' is not in the operational state "
    "ADMIN.</b><br><ym 4>For a recovery, the database instance must be in the operational "
    "state ADMIN.<br>Choose 'Admin' to set the correct operational state for a recovery.");
} // namespace

// The base gets a getter instead of a database, so each call of it reads the database the wizard
// data holds at that moment. The lambda and m_data keep the bare pointer, so data must outlive
// this object.
RecoveryDBState::RecoveryDBState(WizardData *data, std::function<void()> refresh)
    : RequiredStateRule([data] { return data->Database(); }, std::move(refresh),
                        zemwizcommon::RequiredAdmin)
    , m_data(data)
{
    SetHeader(modResource::LoadResString(2100), modResource::LoadResString(2101));
}

QString RecoveryDBState::InfoText()
{
    // Both texts hold a single %1, so the one arg call serves either branch.
    return (InRequiredState() ? AdminText : OtherText).arg(m_data->Database()->Name2());
}

} // namespace zemrecovery
