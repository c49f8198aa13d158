#pragma once

#include "wizards/common/WizardTask.h"
#include "wizards/configurator/CGWConstants.h"

#include <memory>

namespace zemobjects {
class Database;
}

namespace zemconfigurator {

class HotStandbyTask;
class LogSettings;
class SQLUser;

// The state of one run of the configuration wizard, shared by its window and its pages, and
// the dispatch from the chosen task to its task object. The instance and the task objects are
// made on first use and kept for the life of the object; the task objects share the instance.
class WizardData final : public zemwizcommon::WizardTask
{
public:
    WizardData();
    ~WizardData() override;

    bool ShowConnect = false;
    bool ShowConfigType = false;
    CGWConfigTypeConstants ConfigType = cgwConfigTypeLogSettings;

    std::shared_ptr<zemobjects::Database> Database();
    void SetDatabase(std::shared_ptr<zemobjects::Database> database);
    zemconfigurator::LogSettings *LogSettings();
    zemconfigurator::HotStandbyTask *HotStandby();
    zemconfigurator::SQLUser *SQLUser();

    // Whether the chosen task may start now; may ask the user.
    bool Question() override;
    // The start page's text: the hot standby task's; the log settings task has none.
    QString StartText() const override;
    // Runs the chosen task with Running set; false for a type without a task. The error of an
    // earlier step is cleared first, so that the finish text tells of this run only.
    bool Run() override;
    bool Running() const override { return m_running; }
    // For automation clients, which may set the flag themselves.
    void SetRunning(bool running) { m_running = running; }
    // Asks whether to stop the running action; on Yes cancels the command waiting for the
    // server and gives true.
    bool Cancel() override;
    // True when the task handed its work to another wizard and this one is to close.
    bool CloseWizard() const override;
    // Forgets what every task page read, so that each fills itself again.
    void ClearFillFlags();

private:
    std::shared_ptr<zemobjects::Database> m_database;
    std::unique_ptr<zemconfigurator::LogSettings> m_logSettings;
    std::unique_ptr<zemconfigurator::HotStandbyTask> m_hotStandby;
    std::unique_ptr<zemconfigurator::SQLUser> m_sqlUser;
    bool m_running = false;
};

} // namespace zemconfigurator
