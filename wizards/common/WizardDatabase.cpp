/*
 * Makes the instance only when it is first asked for, so a state that never needed one ends
 * without any CleanUp.
 */
#include "wizards/common/WizardDatabase.h"

#include "objects/session/Database.h"

namespace zemwizcommon {

WizardDatabase::WizardDatabase() = default;

WizardDatabase::~WizardDatabase()
{
    if (m_database)
        m_database->CleanUp();
}

std::shared_ptr<zemobjects::Database> WizardDatabase::Database()
{
    if (!m_database)
        m_database = std::make_shared<zemobjects::Database>();
    return m_database;
}

} // namespace zemwizcommon
