/*
 * Keeps the main window's focus context and answers questions about it. A node's or item's type is
 * worked out from its key once, when it is set, while names and keys are read from the node or
 * item on each call. The session is looked up anew each time: from the current entry itself, or
 * for a hot standby node through the official instance's entry.
 */
#include "client/mainwindow/CmdObject.h"

#include "objects/configuration/HotStandby.h"
#include "objects/session/Database.h"
#include "platform/controls/ListView.h"
#include "settings/Configuration.h"
#include "settings/Database.h"

#include <QTreeWidgetItem>

namespace zemclient {

QString NodeKeyOf(const QTreeWidgetItem *node)
{
    return node ? node->data(0, Qt::UserRole).toString() : QString();
}

void CmdObject::SetLibDB(std::shared_ptr<zemobjects::Database> database)
{
    // The session goes into the current entry; with no entry the call does nothing.
    if (m_xmlDB)
        m_xmlDB->SetObject(std::move(database));
}

QString CmdObject::NodeName() const
{
    return m_node ? m_node->text(0) : QString();
}

QString CmdObject::NodeKey() const
{
    return NodeKeyOf(m_node);
}

void CmdObject::SetNode(QTreeWidgetItem *oNode)
{
    m_node = oNode;
    // A key changed later does not change the type until the node is set again.
    m_nodeType = oNode ? GetNodeType(NodeKeyOf(oNode)) : 0;
}

QString CmdObject::ItemName() const
{
    return m_item ? m_item->Text() : QString();
}

QString CmdObject::DBG() const
{
    const zemsettings::Database *entry = XmlDB();
    return QStringLiteral("FocusType=%1 Node=\"%2\" NodeKey=\"%3\" NodeType=%4 NodeListType=%5 "
                          "Item=\"%6\" ItemKey=\"%7\" ItemType=%8 XmlDB=\"%9\" LibDB=%10")
        .arg(FocusType())
        .arg(NodeName(), NodeKey())
        .arg(NodeType())
        .arg(NodeListType())
        .arg(ItemName(), ItemKey())
        .arg(ItemType())
        .arg(entry ? entry->Name() : QString(), LibDB() ? QStringLiteral("connected")
                                                        : QStringLiteral("none"));
}

QString CmdObject::ItemKey() const
{
    return m_item ? m_item->Key() : QString();
}

void CmdObject::SetItem(platform::controls::ListItem *oItem)
{
    m_item = oItem;
    m_itemType = oItem ? GetItemType(oItem->Key()) : 0;
}

std::shared_ptr<zemobjects::Database> CmdObject::GetLibDB(const zemsettings::Database *oXmlDB) const
{
    if (!oXmlDB)
        return nullptr;
    const qint32 nodeType = oXmlDB->HSSNodeType();
    // A node of type 2 or 3 with an official takes its session from that official's hot standby
    // object, found under the entry's own name. Each missing link, from the configuration to the
    // name, gives nullptr; the entry's own Object is not tried instead.
    if (!oXmlDB->HSSOfficial().isEmpty() && (nodeType == 2 || nodeType == 3)) {
        if (!m_configuration)
            return nullptr;
        const auto official = m_configuration->GetDatabase(oXmlDB->HSSOfficial());
        if (!official || !official->Object())
            return nullptr;
        const auto hotStandby = official->Object()->HotStandby();
        if (!hotStandby)
            return nullptr;
        const qint32 index = hotStandby->GetNodeByName(oXmlDB->Name());
        return index >= 0 ? hotStandby->NodeDatabase(index) : nullptr;
    }
    return oXmlDB->Object();
}

void CmdObject::Clear()
{
    m_node = nullptr;
    m_nodeType = 0;
    m_focusType = 0;
    m_xmlDB.reset();
}

qint32 CmdObject::GetNodeType(const QString &key)
{
    if (key == u"/*")
        return 1;
    if (key.startsWith(u"/*"))
        return 2;
    if (key == u"SER")
        return 3;
    if (key == u"HSS")
        return 5;
    if (key == u"ALL")
        return 7;
    if (key.startsWith(u"SRV"))
        return 4;
    if (key.startsWith(u"HS"))
        return 6;
    return 0;
}

qint32 CmdObject::GetItemType(const QString &key)
{
    if (key.startsWith(u"DB"))
        return 1;
    if (key.startsWith(u"HS"))
        return 2;
    if (key.startsWith(u"SRV"))
        return 3;
    return 0;
}

} // namespace zemclient
