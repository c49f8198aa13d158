#include "wizards/backup/WizardData.h"

#include "objects/backup/Medium.h"
#include "objects/session/Database.h"

namespace zembackup {

WizardData::WizardData() = default;

WizardData::~WizardData()
{
    Medium.reset();
    if (m_database)
        m_database->CleanUp();
}

std::shared_ptr<zemobjects::Database> WizardData::Database()
{
    if (!m_database)
        m_database = std::make_shared<zemobjects::Database>();
    return m_database;
}

void WizardData::Reset()
{
    BackupType = 3;
    BackupTypeText.clear();
    AutoLog = false;
    BackupForPage = false;
    BackupFor = 0;
    BackupCommand = bacCmdNone;
    InitMedia = false;
    Medium.reset();
}

} // namespace zembackup
