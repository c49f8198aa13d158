/*
 * Returns the wizard's shared state to nothing chosen and drops its reference to the medium.
 */
#include "wizards/backup/WizardData.h"

#include "objects/backup/Medium.h"
#include "objects/session/Database.h"

namespace zembackup {

WizardData::WizardData() = default;

WizardData::~WizardData() = default;

void WizardData::Reset()
{
    BackupType = 3;
    BackupTypeText.clear();
    AutoLog = false;
    BackupForPage = false;
    BackupFor = 0;
    BackupCommand = bacCmdNone;
    // Makes the media page fill its list again.
    InitMedia = false;
    Medium.reset();
}

} // namespace zembackup
