#pragma once

#include <QString>

#include <memory>
#include <vector>

namespace zemobjects {

class Database;

enum ZEMHotStandbyNodeTypeConstants {
    zemHSNTNone = 0,
    zemHSNTOfficial = 1,
    zemHSNTMaster = 2,
    zemHSNTStandby = 3,
};

// The hot standby cluster an instance belongs to: official node, storage library, current
// (master) node and the nodes by number, each with the node view Database that looks at it
// through this database's session. Node indexes run from 1 to NodeCount; an index outside
// throws AutomationError. The Database is not owned; CleanUp clears it and the node list.
class HotStandby final
{
public:
    HotStandby();

    zemobjects::Database *Parent() const { return m_parent; }
    zemobjects::Database *Database() const { return m_parent; }
    // OfficialNode:<database name> on the official node, else "".
    QString Name() const;
    QString OfficialNode() const { return m_officialNode; }
    QString StorageDLL() const { return m_storageDll; }
    QString CurrentNode() const { return m_currentNode; }
    // Null until RefreshNode opened the view.
    std::shared_ptr<zemobjects::Database> NodeDatabase(qint32 Index) const;
    QString NodeName(qint32 Index) const;
    QString NodeDatabaseName(qint32 Index) const;
    // Index 0: the type of this database's own node.
    ZEMHotStandbyNodeTypeConstants NodeType(qint32 Index = 0) const;
    qint32 NodeIndex() const { return 0; }
    qint32 NodeDelay(qint32 Index) const;
    QString NodeState(qint32 Index) const;
    qint32 NodeCount() const { return qint32(m_nodes.size()); }
    bool Enabled() const { return !m_officialNode.isEmpty(); }
    // Rebuilds the node list from "hss_getnodes" (servers from 7.4.04); drops the node views.
    bool Refresh();
    // First node whose name equals the server part of sName (no case), or -1.
    qint32 GetNodeByName(const QString &sName) const;
    // The changes of the cluster; after a success each reads the cluster and its node views
    // again. Names and values that cannot go into the command are refused with a library
    // error before anything is sent.
    bool Enable(const QString &sOfficialNode = QString(), const QString &sStorageDLL = QString());
    bool Disable();
    bool AddNode(const QString &sNode, const QString &sUser, const QString &sPassword,
                 const QString &sInstPath = QString(), qint32 lDelay = 0, bool bSaveUser = false);
    bool RemoveNode(const QString &sNode);
    // The message AddNode refuses these arguments with before sending, empty when they can go.
    static QString AddNodeRefusal(const QString &sNode, const QString &sUser,
                                  const QString &sPassword, const QString &sInstPath);
    // Refreshes every node view in number order, then the node states of an online cluster.
    bool RefreshNodes();
    // Opens the node view of node lNode, or refreshes its state when it is open.
    bool RefreshNode(qint32 lNode);
    bool NodeExists(const QString &sNode) const;
    bool OfflineStandbyNode(const QString &sNode);
    bool StandbyStandbyNode(const QString &sNode);
    void CleanUp();

    void SetParent(zemobjects::Database *parent) { m_parent = parent; }

private:
    struct Node
    {
        QString name;
        ZEMHotStandbyNodeTypeConstants nodeType = zemHSNTNone;
        qint32 delay = 0;
        bool vacant = true;
        QString state;
        std::shared_ptr<zemobjects::Database> database;
    };

    void Reset();
    const Node &At(qint32 index) const;
    void ReadNodeLine(const QString &name, const QString &value);
    // Sends a change command; on success reads the cluster and refreshes the node views.
    bool Change(const QString &command);

    zemobjects::Database *m_parent = nullptr;
    ZEMHotStandbyNodeTypeConstants m_nodeType = zemHSNTNone;
    QString m_officialNode;
    QString m_storageDll;
    QString m_currentNode;
    std::vector<Node> m_nodes;
};

} // namespace zemobjects
