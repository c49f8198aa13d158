/*
 * Carries out one of three kinds of Hot Standby change, chosen by Setting: switching the system on
 * or off, adding and deleting standby instances, or setting their states. TextStart describes the
 * planned work, Run performs it through the database's HotStandby object, and TextFinish reports
 * the outcome and the settings then in force. The last two kinds work through the list that
 * AddStandby fills, in the order of its calls. Errors travel through the database's LastError,
 * which Run's helpers show and TextFinish reads again.
 */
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
const QString StartDisable = QStringLiteral("Choose 'Start' to disable the Hot Standby System ");
const QString StartEnable = QStringLiteral("Choose 'Start' to enable the Hot Standby System ");
const QString ForInstance = QStringLiteral("for database instance <b>");
const QString VirtualName = QStringLiteral("Virtual Server Name = ");
const QString StorageName = QStringLiteral("Storage DLL = ");
const QString DefaultMark = QStringLiteral(" (default)");
const QString UseDefault = QStringLiteral("(use default)");
const QString StartList = QStringLiteral("Choose 'Start' to ...<br><br><xm 16><li>");
const QString Enabling = QStringLiteral("Please wait while enabling the Hot Standby System ...");
const QString Disabling = QStringLiteral("Please wait while disabling the Hot Standby System ...");
const QString FailedSubtitle
    = QStringLiteral("An error occurred while changing Hot Standby settings.");
const QString DoneSubtitle = QStringLiteral("Changes for the Hot Standby successfully finished.");
const QString ActiveText = QStringLiteral(
    "The following settings for the Hot Standby System are now active:<br><br><xm 12><li>");
const QString EnabledText = QStringLiteral("Hot Standby System is enabled.");
const QString DisabledText = QStringLiteral("Hot Standby System is disabled.");
const QString BackText = QStringLiteral(
    "<br><br><xp 0><li>To continue configuring the database instance, choose 'Back'.");

// Gives a word only for the two actions that RunNodes carries out; the others yield an empty
// string.
QString NodeVerb(CGWHotStandbyActionConstants action)
{
    switch (action) {
    case cgwHotStandbyActionAdd:
        return QStringLiteral("add");
    case cgwHotStandbyActionDelete:
        return QStringLiteral("delete");
    default:
        return QString();
    }
}

QString StateWord(CGWHotStandbyActionConstants action)
{
    switch (action) {
    case cgwHotStandbyActionOffline:
        return QStringLiteral("OFFLINE");
    case cgwHotStandbyActionStandby:
        return QStringLiteral("STANDBY");
    default:
        return QString();
    }
}

} // namespace

QString HotStandbyTask::DelayFixedText()
{
    return QStringLiteral("The delay time of a configured standby instance cannot be changed.");
}

// Queues an action without contacting the server. A change action is refused, with the reason left
// in the database's last error; without a database the caller gets only the false. Whether the
// action suits the current Setting is not checked here: the Run helpers pass over those that do
// not.
bool HotStandbyTask::AddStandby(CGWHotStandbyActionConstants lAction, const QString &sNode,
                                const QString &sUser, const QString &sPassword,
                                const QString &sInstPath, qint32 lDelay, bool bSaveUser)
{
    if (lAction == cgwHotStandbyActionChange) {
        if (m_database)
            m_database->LastError()->SetLibraryError(DelayFixedText());
        return false;
    }
    m_actions.push_back({lAction, sNode, sUser, sPassword, sInstPath, lDelay, bSaveUser});
    return true;
}

// The index counts from 0. With two queued actions, 0 and 1 succeed, while -1 and 2 return false
// and leave action untouched. The negative check must come before the cast to size_t, which would
// turn -1 into a huge index.
bool HotStandbyTask::GetStandby(qint32 lIndex, StandbyAction &action) const
{
    if (lIndex < 0 || lIndex >= StandbyCount())
        return false;
    action = m_actions[size_t(lIndex)];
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
    // Reached only when Setting holds none of the three values; the switch has no default branch.
    return QString();
}

QString HotStandbyTask::TextStartEnable() const
{
    const QString name = m_database ? m_database->Name2() : QString();
    // Disabling takes neither a server name nor a storage DLL, so the text ends after the instance
    // name.
    if (!Enable)
        return StartDisable + ForInstance + name + QStringLiteral("</b>.");
    const QString computer = m_database ? m_database->ComputerName() : QString();
    // Empty fields are shown as defaults: with no OfficialNode on computer HOST1 the line reads
    // "Virtual Server Name = HOST1 (default)", and an empty StorageDLL reads "(use default)".
    return StartEnable + ForInstance + name + QStringLiteral("</b>.") + QStringLiteral("<br><br>")
           + VirtualName + (OfficialNode.isEmpty() ? computer + DefaultMark : OfficialNode)
           + QStringLiteral("<br>") + StorageName + (StorageDLL.isEmpty() ? UseDefault : StorageDLL)
           + QStringLiteral("<br>");
}

QString HotStandbyTask::TextStartNodes() const
{
    QString text = StartList;
    for (const StandbyAction &action : m_actions)
        text += QStringLiteral("... ") + NodeVerb(action.lAction)
                + QStringLiteral(" standby instance on <b>") + action.sNode
                + QStringLiteral("</b><br>");
    return text;
}

QString HotStandbyTask::TextStartStates() const
{
    QString text = StartList;
    for (const StandbyAction &action : m_actions)
        text += QStringLiteral("... set the standby instance on <b>") + action.sNode
                + QStringLiteral("</b> to <b>") + StateWord(action.lAction)
                + QStringLiteral("</b> state<br>");
    return text;
}

bool HotStandbyTask::Run()
{
    // The helpers below, Failed included, use m_database without a check of their own and rely on
    // this one. No message is shown in this case.
    if (!m_database)
        return false;
    switch (Setting) {
    case cgwHotStandbySetting1:
        return RunEnable();
    case cgwHotStandbySetting2:
        return RunNodes();
    case cgwHotStandbySetting3:
        return RunStates();
    }
    return false;
}

// The callback is optional; without one the work runs with no progress text.
void HotStandbyTask::ShowRunning(const QString &text) const
{
    if (m_runningText)
        m_runningText(text);
}

// Shows the database's last error and always returns false, so that a caller can report and leave
// in one statement. Call it straight after the failed operation, before another call can replace
// the error.
bool HotStandbyTask::Failed() const
{
    zemviews::modZEMError::ShowLastError(m_database->LastError().get(), ErrorTitle);
    return false;
}

bool HotStandbyTask::RunEnable()
{
    const auto cluster = m_database->HotStandby();
    if (!Enable) {
        ShowRunning(Disabling);
        // Failed runs only when Disable returns false, so the result is true exactly when
        // disabling worked.
        return cluster->Disable() || Failed();
    }
    ShowRunning(Enabling);
    if (!cluster->Enable(OfficialNode, StorageDLL))
        return Failed();
    // The name the server reports after enabling, so that an empty virtual
    // server name does not register ":" and the database name.
    const QString official = cluster->OfficialNode();
    // With official name VNODE and database DB1 the announced name is "VNODE:DB1". A missing
    // notifier or an empty name skips the announcement, and enabling still counts as successful.
    if (m_notifier && !official.isEmpty())
        m_notifier->AnnounceRegister(official + u':' + m_database->DatabaseName(),
                                     m_database->UserName(), m_database->Password());
    return true;
}

// Stops at the first failure and undoes nothing: if the second of three actions fails, the first
// stays in effect and the third is not tried. The list is not shortened either, so another Run
// starts again with the first action.
bool HotStandbyTask::RunNodes()
{
    const auto cluster = m_database->HotStandby();
    for (const StandbyAction &action : m_actions) {
        const QString node = QStringLiteral("<b>") + action.sNode + QStringLiteral("</b> ...");
        switch (action.lAction) {
        case cgwHotStandbyActionAdd:
            ShowRunning(QStringLiteral("Please wait while adding the standby instance on ") + node);
            if (!cluster->AddNode(action.sNode, action.sUser, action.sPassword, action.sInstPath,
                                  action.lDelay, action.bSaveUser))
                return Failed();
            break;
        case cgwHotStandbyActionDelete:
            ShowRunning(QStringLiteral("Please wait while deleting the standby instance on ")
                        + node);
            if (!cluster->RemoveNode(action.sNode))
                return Failed();
            break;
        // Actions that set a state belong to RunStates and are passed over here without an error.
        default:
            break;
        }
    }
    return true;
}

// Works like RunNodes, with the same stop at the first failure, but handles only the offline and
// standby actions.
bool HotStandbyTask::RunStates()
{
    const auto cluster = m_database->HotStandby();
    for (const StandbyAction &action : m_actions) {
        // Holds the start of the whole progress message, not just the node name; each case appends
        // its target state.
        const QString node = QStringLiteral("Please wait while setting the standby instance on <b>")
                             + action.sNode + QStringLiteral("</b> to ");
        switch (action.lAction) {
        case cgwHotStandbyActionOffline:
            ShowRunning(node + QStringLiteral("OFFLINE state ..."));
            if (!cluster->OfflineStandbyNode(action.sNode))
                return Failed();
            break;
        case cgwHotStandbyActionStandby:
            ShowRunning(node + QStringLiteral("STANDBY state ..."));
            if (!cluster->StandbyStandbyNode(action.sNode))
                return Failed();
            break;
        default:
            break;
        }
    }
    return true;
}

// Returns the page text and sets subtitle. The outcome is judged by the database's last error, not
// by the result of Run, so an error number other than 0 gives the failure subtitle. The settings
// follow in both cases, since part of the work may have been done before the failure.
QString HotStandbyTask::TextFinish(QString &subtitle) const
{
    QString text;
    const auto error = m_database ? m_database->LastError() : nullptr;
    if (error && error->Number() != 0) {
        subtitle = FailedSubtitle;
        text = QStringLiteral("<img 1><xm 12><ym 4><li><b>") + QString::number(error->Number())
               + u' ' + error->Text() + QStringLiteral("</b><br><br><xp 0><li>");
    } else {
        subtitle = DoneSubtitle;
    }
    text += ActiveText;
    // The settings are read from the cluster object, not from this task's own fields, so they show
    // what is in force rather than what was asked for.
    const auto cluster = m_database ? m_database->HotStandby() : nullptr;
    if (cluster && cluster->Enabled()) {
        text += EnabledText + QStringLiteral("<br><br>") + VirtualName + cluster->OfficialNode()
                + QStringLiteral("<br>") + StorageName
                + (cluster->StorageDLL().isEmpty() ? UseDefault : cluster->StorageDLL())
                + QStringLiteral("<br>");
        // Nodes are numbered from 1 and the count is included. Unnamed entries are skipped without
        // renumbering: if only 1 and 3 have names, the lines say "Node #1" and "Node #3".
        for (qint32 i = 1; i <= cluster->NodeCount(); ++i) {
            if (cluster->NodeName(i).isEmpty())
                continue;
            // Stays empty for a node that is neither master nor standby, so its line shows just
            // the name and the state.
            QString role;
            if (cluster->NodeType(i) == zemobjects::zemHSNTMaster)
                role = QStringLiteral(" Master");
            else if (cluster->NodeType(i) == zemobjects::zemHSNTStandby)
                role = QStringLiteral(" Standby");
            // May be null; the state is then left blank and the line reads "Node #2 = HOSTB
            // Standby - ".
            const auto node = cluster->NodeDatabase(i);
            text += QStringLiteral("Node #") + QString::number(i) + QStringLiteral(" = ")
                    + cluster->NodeName(i) + role + QStringLiteral(" - ")
                    + (node ? node->State()->Text() : QString()) + QStringLiteral("<br>");
        }
    } else {
        text += DisabledText;
    }
    return text + BackText;
}

void HotStandbyTask::ClearFillFlags()
{
    Init1 = false;
    Init2 = false;
    Init3 = false;
}

} // namespace zemconfigurator
