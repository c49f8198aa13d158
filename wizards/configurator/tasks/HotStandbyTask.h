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

// The hot standby task: the chosen job, the fill flags of its three pages, the enable choice
// and the list of standby actions; the start text, the run through the instance's HotStandby,
// the registration of a newly enabled system with the main program and the finish text.
// The notifier is not owned; without one nothing is announced.
class HotStandbyTask final
{
public:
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

    std::shared_ptr<zemobjects::Database> Database() const { return m_database; }
    void SetDatabase(std::shared_ptr<zemobjects::Database> database)
    {
        m_database = std::move(database);
    }
    void SetNotifier(platform::ipc::InstanceNotifier *notifier) { m_notifier = notifier; }
    // Where the running text goes before each command (the running page).
    void SetRunningText(std::function<void(const QString &)> show) { m_show = std::move(show); }

    CGWHotStandbySettingConstants Setting = cgwHotStandbySetting1;
    bool Init1 = false;
    bool Init2 = false;
    bool Init3 = false;
    bool Enable = false;
    QString OfficialNode;
    QString StorageDLL;

    void ClearStandbys() { m_actions.clear(); }
    void AddStandby(qint32 lAction, const QString &sNode, const QString &sUser,
                    const QString &sPassword, const QString &sInstPath, qint32 lDelay,
                    bool bSaveUser);
    // False for an index outside the list; the arguments are then left as they are.
    bool GetStandby(qint32 lIndex, qint32 &lAction, QString &sNode, QString &sUser,
                    QString &sPassword, QString &sInstPath, qint32 &lDelay,
                    bool &bSaveUser) const;
    qint32 StandbyCount() const { return qint32(m_actions.size()); }

    QString TextStart() const;
    // The finish page's text in label mark-up; subtitle gets the header's success or failure
    // line, by the result of the last run.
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
    void Show(const QString &text) const;
    bool Failed();

    std::shared_ptr<zemobjects::Database> m_database;
    platform::ipc::InstanceNotifier *m_notifier = nullptr;
    std::function<void(const QString &)> m_show;
    std::vector<StandbyAction> m_actions;
    bool m_lastRunFailed = false;
};

} // namespace zemconfigurator
