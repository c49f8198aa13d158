#pragma once

#include "wizards/configurator/CGWConstants.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace platform::ipc {
class InstanceNotifier;
}
namespace zemobjects {
class Database;
}

namespace zemconfigurator {

// One step of the standby instances page or of the standby states page.
struct StandbyAction
{
    CGWHotStandbyActionConstants lAction = cgwHotStandbyActionNone;
    QString sNode;
    QString sUser;
    QString sPassword;
    QString sInstPath;
    qint32 lDelay = 0;
    bool bSaveUser = false;
};

// The hot standby task (named so that it does not shadow the object library's
// HotStandby): the chosen job, the fill flags of its pages, the enable choice, the ordered list
// of standby actions, the start text, the run through the instance's HotStandby and the finish
// text. The run stops at the first failure, which it shows once in the error box.
class HotStandbyTask final
{
public:
    std::shared_ptr<zemobjects::Database> Database() const { return m_database; }
    void SetDatabase(std::shared_ptr<zemobjects::Database> database)
    {
        m_database = std::move(database);
    }
    // Where a newly enabled system is announced; may be null (no announcement).
    void SetNotifier(platform::ipc::InstanceNotifier *notifier) { m_notifier = notifier; }
    // Shows the running text before each command (the running page's SetText).
    void SetRunningText(std::function<void(const QString &)> show)
    {
        m_runningText = std::move(show);
    }

    CGWHotStandbySettingConstants Setting = cgwHotStandbySetting1;
    bool Init1 = false;
    bool Init2 = false;
    bool Init3 = false;
    bool Enable = false;
    QString OfficialNode;
    QString StorageDLL;

    void ClearStandbys() { m_actions.clear(); }
    // Appends the action. A change of a configured standby instance is refused (its delay,
    // the one value a change could carry, cannot be changed): false, nothing appended, and
    // the instance's LastError says so with DelayFixedText.
    bool AddStandby(CGWHotStandbyActionConstants lAction, const QString &sNode,
                    const QString &sUser = QString(), const QString &sPassword = QString(),
                    const QString &sInstPath = QString(), qint32 lDelay = 0,
                    bool bSaveUser = false);
    // What the standby sheet and AddStandby say of the delay of a configured standby instance.
    static QString DelayFixedText();
    // The action at lIndex; false and action unchanged outside 0 .. StandbyCount - 1.
    bool GetStandby(qint32 lIndex, StandbyAction &action) const;
    qint32 StandbyCount() const { return qint32(m_actions.size()); }

    QString TextStart() const;
    // The finish page's text in label mark-up; subtitle gets the header's success or failure
    // line. Success or failure is the instance's last error, which WizardData clears before
    // the run.
    QString TextFinish(QString &subtitle) const;
    bool Run();
    void ClearFillFlags();

private:
    QString TextStartEnable() const;
    QString TextStartNodes() const;
    QString TextStartStates() const;
    bool RunEnable();
    bool RunNodes();
    bool RunStates();
    void ShowRunning(const QString &text) const;
    bool Failed() const;

    std::shared_ptr<zemobjects::Database> m_database;
    platform::ipc::InstanceNotifier *m_notifier = nullptr;
    std::function<void(const QString &)> m_runningText;
    std::vector<StandbyAction> m_actions;
};

} // namespace zemconfigurator
