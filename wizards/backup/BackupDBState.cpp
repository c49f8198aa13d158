#include "wizards/backup/BackupDBState.h"

#include "objects/session/Database.h"
#include "objects/session/State.h"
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

QString BackupDBState::HeaderTitle() const
{
    return modResource::LoadResString(2100);
}

QString BackupDBState::HeaderSubtitle() const
{
    return modResource::LoadResString(2101);
}

std::shared_ptr<zemobjects::Database> BackupDBState::Database()
{
    return m_data->Database();
}

QString BackupDBState::InfoText()
{
    const auto database = m_data->Database();
    return (NextEnabled() ? RunningText : StoppedText).arg(database->Name2());
}

bool BackupDBState::NextEnabled()
{
    const qint32 state = m_data->Database()->State()->Value();
    return state == zemobjects::zemDBStateOnline || state == zemobjects::zemDBStateAdmin;
}

void BackupDBState::RefreshInstanceInfo()
{
    if (m_refresh)
        m_refresh();
}

} // namespace zembackup
