/*
 * Ties the wizard's state page to the shared rule: it hands the base a way to reach the current
 * database and the two states a backup accepts. The page text is picked by the same answer that
 * opens Next, so text and button agree.
 */
#include "wizards/backup/BackupDBState.h"

#include "objects/session/Database.h"
#include "wizards/backup/WizardData.h"
#include "wizards/backup/modResource.h"

namespace zembackup {

namespace {
const QString RunningText = QStringLiteral("<img 2><xm 12><ym 4><li><b>Database instance '%1' is "
                                           "running.</b><br><ym 4>To continue, choose 'Next'.");
const QString StoppedText
    = QStringLiteral("<img 1><xm 12><ym 4><li><b>Database instance '%1' is not running.</b><br>"
                     "<ym 4>For backup processes, the database instance must be in ADMIN or "
                     "ONLINE operational state.<br><ym 4>Choose 'ADMIN' or 'ONLINE'.");
} // namespace

// The callback keeps the data pointer, so the wizard's data must outlive this rule.
BackupDBState::BackupDBState(WizardData *data, std::function<void()> refresh)
    : RequiredStateRule([data] { return data->Database(); }, std::move(refresh),
                        zemwizcommon::RequiredAdmin | zemwizcommon::RequiredOnline)
{
    SetHeader(modResource::LoadResString(2100), modResource::LoadResString(2101));
}

QString BackupDBState::InfoText()
{
    const auto database = Database();
    return (NextEnabled() ? RunningText : StoppedText).arg(database->Name2());
}

} // namespace zembackup
