#include "wizards/configurator/tasks/HotStandbyTask.h"

#include "objects/configuration/HotStandby.h"
#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "objects/session/State.h"
#include "platform/ipc/InstanceNotifier.h"
#include "views/core/modZEMError.h"

namespace zemconfigurator {

namespace {

const QString ErrorTitle = QStringLiteral("Error");
const QString FailedSubtitle
    = QStringLiteral("An error occurred while changing Hot Standby settings.");
const QString DoneSubtitle = QStringLiteral("Changes for the Hot Standby successfully finished.");
const QString StartDisable = QStringLiteral("Choose 'Start' to disable the Hot Standby System ");
const QString StartEnable = QStringLiteral("Choose 'Start' to enable the Hot Standby System ");
const QString ForInstance = QStringLiteral("for database instance <b>");
const QString VirtualName = QStringLiteral("Virtual Server Name = ");
const QString StorageName = QStringLiteral("Storage DLL = ");
const QString Default = QStringLiteral(" (default)");
const QString UseDefault = QStringLiteral("(use default)");
const QString StartList = QStringLiteral("Choose 'Start' to ...<br><br><xm 16><li>");
const QString Enabling = QStringLiteral("Please wait while enabling the Hot Standby System ...");
const QString Disabling = QStringLiteral("Please wait while disabling the Hot Standby System ...");
const QString Adding = QStringLiteral("Please wait while adding the standby instance on <b>");
const QString Changing = QStringLiteral("Please wait while changing the standby instance on <b>");
const QString Deleting = QStringLiteral("Please wait while deleting the standby instance on <b>");
const QString SettingNode = QStringLiteral("Please wait while setting the standby instance on <b>");
const QString NoChange = QStringLiteral(
    "The delay time of a configured standby instance cannot be changed.");
const QString ActiveText
    = QStringLiteral("The following settings for the Hot Standby System are now active:"
                     "<br><br><xm 12><li>");
const QString EnabledText = QStringLiteral("Hot Standby System is enabled.");
const QString DisabledText = QStringLiteral("Hot Standby System is disabled.");
const QString BackText
    = QStringLiteral("To continue configuring the database instance, choose 'Back'.");

QString ActionWord(qint32 action)
{
    switch (action) {
    case cgwHotStandbyActionAdd:
        return QStringLiteral("add");
    case cgwHotStandbyActionChange:
        return QStringLiteral("change");
    case cgwHotStandbyActionDelete:
        return QStringLiteral("delete");
    default:
        return QString();
    }
}

} // namespace

void HotStandbyTask::AddStandby(qint32 lAction, const QString &sNode, const QString &sUser,
                                const QString &sPassword, const QString &sInstPath,
                                qint32 lDelay, bool bSaveUser)
{
    m_actions.push_back({CGWHotStandbyActionConstants(lAction), sNode, sUser, sPassword,
                         sInstPath, lDelay, bSaveUser});
}

bool HotStandbyTask::GetStandby(qint32 lIndex, qint32 &lAction, QString &sNode, QString &sUser,
                                QString &sPassword, QString &sInstPath, qint32 &lDelay,
                                bool &bSaveUser) const
{
    if (lIndex < 0 || lIndex >= StandbyCount())
        return false;
    const StandbyAction &action = m_actions[size_t(lIndex)];
    lAction = action.lAction;
    sNode = action.sNode;
    sUser = action.sUser;
    sPassword = action.sPassword;
    sInstPath = action.sInstPath;
    lDelay = action.lDelay;
    bSaveUser = action.bSaveUser;
    return true;
}

QString HotStandbyTask::TextStart() const
{
    switch (Setting) {
    case cgwHotStandbySetting1:
        return TextStartEnable();
    case cgwHotStandbySetting2:
        return TextStartNodes();
    case cgwHotStandbySetting3:
        return TextStartStates();
    }
    return QString();
}

QString HotStandbyTask::TextStartEnable() const
{
    const QString name = m_database ? m_database->Name2() : QString();
    if (!Enable)
        return StartDisable + ForInstance + name + QStringLiteral("</b>.");
    const QString computer = m_database ? m_database->ComputerName() : QString();
    return StartEnable + ForInstance + name + QStringLiteral("</b>.") + QStringLiteral("<br><br>")
           + VirtualName + (OfficialNode.isEmpty() ? computer + Default : OfficialNode)
           + QStringLiteral("<br>") + StorageName
           + (StorageDLL.isEmpty() ? UseDefault : StorageDLL) + QStringLiteral("<br>");
}

QString HotStandbyTask::TextStartNodes() const
{
    QString text = StartList;
    for (const StandbyAction &action : m_actions)
        text += QStringLiteral("... ") + ActionWord(action.lAction)
                + QStringLiteral(" standby instance on <b>") + action.sNode
                + QStringLiteral("</b><br>");
    return text;
}

QString HotStandbyTask::TextStartStates() const
{
    QString text = StartList;
    for (const StandbyAction &action : m_actions)
        text += QStringLiteral("... set the standby instance on <b>") + action.sNode
                + QStringLiteral("</b> to <b>")
                + (action.lAction == cgwHotStandbyActionOffline ? QStringLiteral("OFFLINE")
                                                                : QStringLiteral("STANDBY"))
                + QStringLiteral("</b> state<br>");
    return text;
}

void HotStandbyTask::Show(const QString &text) const
{
    if (m_show)
        m_show(text);
}

bool HotStandbyTask::Failed()
{
    zemviews::modZEMError::ShowLastError(m_database->LastError().get(), ErrorTitle);
    return false;
}

bool HotStandbyTask::Run()
{
    m_lastRunFailed = true;
    if (!m_database)
        return false;
    bool done = false;
    switch (Setting) {
    case cgwHotStandbySetting1:
        done = RunEnable();
        break;
    case cgwHotStandbySetting2:
        done = RunNodes();
        break;
    case cgwHotStandbySetting3:
        done = RunStates();
        break;
    }
    m_lastRunFailed = !done;
    return done;
}

bool HotStandbyTask::RunEnable()
{
    const auto cluster = m_database->HotStandby();
    if (!Enable) {
        Show(Disabling);
        return cluster->Disable() || Failed();
    }
    Show(Enabling);
    if (!cluster->Enable(OfficialNode, StorageDLL))
        return Failed();
    // With an empty name the server chose the virtual server name: register the one it reports.
    QString official = cluster->OfficialNode();
    if (official.isEmpty())
        official = OfficialNode.isEmpty() ? m_database->ComputerName() : OfficialNode;
    if (m_notifier)
        m_notifier->AnnounceRegister(official + u':' + m_database->DatabaseName(),
                                     m_database->UserName(), m_database->Password());
    return true;
}

bool HotStandbyTask::RunNodes()
{
    const auto cluster = m_database->HotStandby();
    for (const StandbyAction &action : m_actions) {
        switch (action.lAction) {
        case cgwHotStandbyActionAdd:
            Show(Adding + action.sNode + QStringLiteral("</b> ..."));
            if (!cluster->AddNode(action.sNode, action.sUser, action.sPassword, action.sInstPath,
                                  action.lDelay, action.bSaveUser))
                return Failed();
            break;
        case cgwHotStandbyActionChange:
            // The server has no command that changes a configured standby instance.
            Show(Changing + action.sNode + QStringLiteral("</b> ..."));
            m_database->LastError()->SetLibraryError(NoChange);
            return Failed();
        case cgwHotStandbyActionDelete:
            Show(Deleting + action.sNode + QStringLiteral("</b> ..."));
            if (!cluster->RemoveNode(action.sNode))
                return Failed();
            break;
        default:
            break;
        }
    }
    return true;
}

bool HotStandbyTask::RunStates()
{
    const auto cluster = m_database->HotStandby();
    for (const StandbyAction &action : m_actions) {
        if (action.lAction == cgwHotStandbyActionOffline) {
            Show(SettingNode + action.sNode + QStringLiteral("</b> to OFFLINE state ..."));
            if (!cluster->OfflineStandbyNode(action.sNode))
                return Failed();
        } else if (action.lAction == cgwHotStandbyActionStandby) {
            Show(SettingNode + action.sNode + QStringLiteral("</b> to STANDBY state ..."));
            if (!cluster->StandbyStandbyNode(action.sNode))
                return Failed();
        }
    }
    return true;
}

QString HotStandbyTask::TextFinish(QString &subtitle) const
{
    QString text;
    const auto lastError = m_database ? m_database->LastError() : nullptr;
    if (m_lastRunFailed && lastError) {
        subtitle = FailedSubtitle;
        text = QStringLiteral("<img 1><xm 12><ym 4><li><b>") + QString::number(lastError->Number())
               + u' ' + lastError->Text() + QStringLiteral("</b><br><br><xp 0><li>");
    } else {
        subtitle = m_lastRunFailed ? FailedSubtitle : DoneSubtitle;
    }
    text += ActiveText;
    const auto cluster = m_database ? m_database->HotStandby() : nullptr;
    if (cluster && cluster->Enabled()) {
        text += EnabledText + QStringLiteral("<br><br>") + VirtualName + cluster->OfficialNode()
                + QStringLiteral("<br>") + StorageName
                + (cluster->StorageDLL().isEmpty() ? UseDefault : cluster->StorageDLL())
                + QStringLiteral("<br>");
        for (qint32 index = 1; index <= cluster->NodeCount(); ++index) {
            const auto type = cluster->NodeType(index);
            if (cluster->NodeName(index).isEmpty())
                continue; // a gap in the server's numbering
            const auto node = cluster->NodeDatabase(index);
            text += QStringLiteral("Node #") + QString::number(index) + QStringLiteral(" = ")
                    + cluster->NodeName(index)
                    + (type == zemobjects::zemHSNTMaster    ? QStringLiteral(" Master")
                       : type == zemobjects::zemHSNTStandby ? QStringLiteral(" Standby")
                                                            : QString())
                    + QStringLiteral(" - ") + (node ? node->State()->Text() : QString())
                    + QStringLiteral("<br>");
        }
    } else {
        text += DisabledText;
    }
    return text + QStringLiteral("<br><br><xp 0><li>") + BackText;
}

void HotStandbyTask::ClearFillFlags()
{
    Init1 = false;
    Init2 = false;
    Init3 = false;
}

} // namespace zemconfigurator
