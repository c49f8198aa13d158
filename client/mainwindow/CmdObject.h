#pragma once

#include <QString>

#include <memory>

class QTreeWidgetItem;

namespace platform::controls {
class ListItem;
}
namespace zemobjects {
class Database;
}
namespace zemsettings {
class Configuration;
class Database;
} // namespace zemsettings

namespace zemclient {

// The key of a tree node of the main window (kept in the node's user data).
QString NodeKeyOf(const QTreeWidgetItem *node);

// The focus context of the main window: the focused control, the node the lists show, the
// selected list item and the current instance entry. Nodes and items are not owned; the window
// clears them before it deletes them. The session lives in the entry, never here.
class CmdObject final
{
public:
    qint32 FocusType() const { return m_focusType; }
    void SetFocusType(qint32 value) { m_focusType = value; }

    zemsettings::Database *XmlDB() const { return m_xmlDB.get(); }
    std::shared_ptr<zemsettings::Database> XmlDBShared() const { return m_xmlDB; }
    void SetXmlDB(std::shared_ptr<zemsettings::Database> oXmlDB) { m_xmlDB = std::move(oXmlDB); }
    std::shared_ptr<zemobjects::Database> LibDB() const { return GetLibDB(m_xmlDB.get()); }
    void SetLibDB(std::shared_ptr<zemobjects::Database> database);

    QTreeWidgetItem *Node() const { return m_node; }
    QString NodeName() const;
    QString NodeKey() const;
    qint32 NodeType() const { return m_nodeType; }
    qint32 NodeListType() const { return m_nodeType == 3 ? 1 : 0; }
    void SetNode(QTreeWidgetItem *oNode);

    platform::controls::ListItem *Item() const { return m_item; }
    QString ItemName() const;
    QString ItemKey() const;
    qint32 ItemType() const { return m_itemType; }
    void SetItem(platform::controls::ListItem *oItem);

    // The settings whose GetDatabase resolves hot standby officials; not owned.
    void SetConfiguration(std::shared_ptr<zemsettings::Configuration> configuration)
    {
        m_configuration = std::move(configuration);
    }
    std::shared_ptr<zemobjects::Database> GetLibDB(const zemsettings::Database *oXmlDB) const;

    void Clear();
    // A debugging aid: every property in one line of text; changes nothing.
    QString DBG() const;

    static qint32 GetNodeType(const QString &key);
    static qint32 GetItemType(const QString &key);

private:
    qint32 m_focusType = 0;
    QTreeWidgetItem *m_node = nullptr;
    qint32 m_nodeType = 0;
    platform::controls::ListItem *m_item = nullptr;
    qint32 m_itemType = 0;
    std::shared_ptr<zemsettings::Database> m_xmlDB;
    std::shared_ptr<zemsettings::Configuration> m_configuration;
};

} // namespace zemclient
