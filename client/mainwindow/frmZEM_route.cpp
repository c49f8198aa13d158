// The keys of the connect, entry, file, wizard and system-table commands.

#include "client/mainwindow/frmZEM.h"

namespace zemclient {

// Turns numeric command keys into calls of the window's methods through two switches.
// RunEntryCommand decides by the key alone, while RunDirectEntryCommand first reads focus and
// selection from m_cmdObject, because keys 9 and 11 act on whatever is selected. In both, true
// means that the key was recognised and its method called, not that the action succeeded; false
// leaves the key to the caller. The two key sets do not overlap, so a new key belongs in one of
// them.
bool frmZEM::RunEntryCommand(qint32 key)
{
    switch (key) {
    case 32:
        DatabaseConnectCurrent();
        return true;
    case 33:
        DatabaseDisconnectAsk();
        return true;
    case 73:
        DatabaseLoadSysTab();
        return true;
    case 74:
        DatabaseLoadTutorial();
        return true;
    case 87:
        DatabaseDrop();
        return true;
    case 97:
        DatabaseShowState();
        return true;
    case 98:
        DatabaseRefresh();
        return true;
    default:
        return false;
    }
}

bool frmZEM::RunDirectEntryCommand(qint32 key)
{
    const qint32 focus = m_cmdObject.FocusType();
    const qint32 nodeType = m_cmdObject.NodeType();
    const bool serverRow = focus == 4 && m_cmdObject.ItemType() == 3;
    const bool serverNode = (focus == 1 || focus == 2) && nodeType == 4;
    // With focus on a server row the name comes from that row, since the tree node may stand for
    // something else. In the other cases the node's name is taken, and it is used only when
    // serverNode holds.
    const QString serverName = serverRow ? m_cmdObject.ItemName() : m_cmdObject.NodeName();
    bool cancel = false;
    switch (key) {
    case 1:
        DocumentNew();
        return true;
    case 2:
        DocumentOpen();
        return true;
    case 3:
        DocumentDefault();
        return true;
    case 4:
        DocumentSave(cancel);
        return true;
    case 5:
        DocumentSaveAs(cancel);
        return true;
    case 9:
        // A server is tested before an instance. Focus 1 with node type 4 deletes the server named
        // by the node, focus 3 deletes the instance, and focus 4 with an item type other than 3
        // returns false, so the key counts as not handled.
        if (serverRow || serverNode)
            ServerDelete(serverName);
        else if (focus == 3 || ((focus == 1 || focus == 2) && nodeType == 6))
            DatabaseDelete();
        else
            return false;
        return true;
    case 11:
        if (serverRow || serverNode)
            ServerProperties(serverName);
        else if (focus == 3 || ((focus == 1 || focus == 2) && nodeType == 6))
            DatabaseProperties();
        else
            return false;
        return true;
    case 28:
        OptionsShow();
        return true;
    case 30:
        WizardInstallation(QStringLiteral("CREATE"));
        return true;
    case 31:
        DatabaseAdd();
        return true;
    case 35:
        WizardBackup();
        return true;
    case 36:
        WizardRecovery(QString());
        return true;
    case 37:
        WizardRecovery(QStringLiteral("INIT"));
        return true;
    case 57:
        WizardRecovery(QStringLiteral("CHECK"));
        return true;
    case 58:
        WizardMaintenance(QStringLiteral("CHECKDATA"));
        return true;
    case 63:
        WizardConfiguration(QString());
        return true;
    case 67:
        WizardConfiguration(QStringLiteral("LOG"));
        return true;
    case 68:
        WizardConfiguration(QStringLiteral("HSS"));
        return true;
    case 69:
        WizardConfiguration(QStringLiteral("SQLUSER"));
        return true;
    case 70:
        WizardConfiguration(QStringLiteral("ZEMUSER"));
        return true;
    // These four keys must stay consecutive, because the argument is the distance from 77: key 77
    // passes 0 and key 80 passes 3.
    case 77:
    case 78:
    case 79:
    case 80:
        DatabaseSnapshot(key - 77);
        return true;
    case 81:
        DatabaseAutoLog();
        return true;
    case 82:
        DatabaseAutoExtend();
        return true;
    case 83:
        DatabaseAutoUpdStat();
        return true;
    case 84:
        ConsoleShow();
        return true;
    case 85:
        WizardInstallation(QStringLiteral("INIT"));
        return true;
    // Unlike key 9, this key reaches DatabaseDelete whatever has the focus.
    case 86:
        DatabaseDelete();
        return true;
    case 91:
        QuerdeskStart();
        return true;
    case 93:
        HelpContents();
        return true;
    case 94:
        HelpIndex();
        return true;
    case 95:
        HelpSearch();
        return true;
    default:
        return false;
    }
}

} // namespace zemclient
