/*
 * Passes the calls of the wizard's window and pages on to the task that ConfigType selects.
 * Question, StartText, Run and CloseWizard look at ConfigType on each call, so it has to stay the
 * same from the question to the end of the run. The getters build their object at the first call
 * and hand it the instance of that moment.
 */
#include "wizards/configurator/WizardData.h"

#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "wizards/configurator/SQLUser.h"
#include "wizards/configurator/tasks/HotStandbyTask.h"
#include "wizards/configurator/tasks/LogSettings.h"

namespace zemconfigurator {

namespace {
const QString CancelQuestion
    = QStringLiteral("Are you sure you want to cancel the running action?");
const QString CancelTitle = QStringLiteral("Confirm Cancel");
} // namespace

WizardData::WizardData() = default;
WizardData::~WizardData() = default;

std::shared_ptr<zemobjects::Database> WizardData::Database()
{
    if (!m_database)
        m_database = std::make_shared<zemobjects::Database>();
    return m_database;
}

// Replaces the instance for later calls only. A task object that already exists keeps the one it
// was given, so this belongs before the first use of a task.
void WizardData::SetDatabase(std::shared_ptr<zemobjects::Database> database)
{
    m_database = std::move(database);
}

LogSettings *WizardData::LogSettings()
{
    if (!m_logSettings) {
        m_logSettings = std::make_unique<zemconfigurator::LogSettings>();
        m_logSettings->SetDatabase(Database());
    }
    return m_logSettings.get();
}

HotStandbyTask *WizardData::HotStandby()
{
    if (!m_hotStandby) {
        m_hotStandby = std::make_unique<HotStandbyTask>();
        m_hotStandby->SetDatabase(Database());
    }
    return m_hotStandby.get();
}

SQLUser *WizardData::SQLUser()
{
    if (!m_sqlUser) {
        m_sqlUser = std::make_unique<zemconfigurator::SQLUser>();
        m_sqlUser->Database = Database();
    }
    return m_sqlUser.get();
}

bool WizardData::Question()
{
    switch (ConfigType) {
    case cgwConfigTypeLogSettings:
        return LogSettings()->Question();
    case cgwConfigTypeHotStandby:
        return true;
    default:
        return false;
    }
}

QString WizardData::StartText() const
{
    // Being const, this does not create the task: the text is empty until HotStandby was called
    // once.
    return ConfigType == cgwConfigTypeHotStandby && m_hotStandby ? m_hotStandby->TextStart()
                                                                 : QString();
}

bool WizardData::Run()
{
    if (ConfigType != cgwConfigTypeLogSettings && ConfigType != cgwConfigTypeHotStandby)
        return false;
    // The flag lives until the return below has finished the task's run.
    const zemwizcommon::RunningFlag running(m_running);
    Database()->LastError()->Clear();
    return ConfigType == cgwConfigTypeLogSettings ? LogSettings()->Run() : HotStandby()->Run();
}

bool WizardData::Cancel()
{
    return zemwizcommon::ConfirmCancel(Database().get(), CancelQuestion, CancelTitle);
}

bool WizardData::CloseWizard() const
{
    return ConfigType == cgwConfigTypeLogSettings && m_logSettings && m_logSettings->CloseWizard;
}

void WizardData::ClearFillFlags()
{
    // Both getters create their task if it does not exist yet.
    LogSettings()->ClearFillFlags();
    HotStandby()->ClearFillFlags();
}

} // namespace zemconfigurator
