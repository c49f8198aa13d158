// The state display of instance entries in the list, the tree and the status bar, and the
// server row.

#include "client/mainwindow/frmZEM.h"

#include "assets/Resource.h"
#include "client/app/Application.h"
#include "client/mainwindow/InstanceDisplay.h"
#include "client/mainwindow/SameInstance.h"
#include "client/mainwindow/modDBColumns.h"
#include "client/mainwindow/modTreeViewUtil.h"
#include "commands/Button.h"
#include "commands/CommandList.h"
#include "objects/configuration/HotStandby.h"
#include "objects/session/Database.h"
#include "objects/session/State.h"
#include "platform/controls/ListView.h"
#include "settings/Database.h"
#include "settings/Databases.h"
#include "settings/Server.h"
#include "settings/Servers.h"

#include <QLabel>
#include <QStatusBar>
#include <QTreeWidget>

#include <algorithm>

namespace zemclient {

namespace {

// Draws the state of an instance entry in its list row, its tree node and the status bar, and
// carries a state change over to other entries that reach the same instance. DatabaseSetItem draws
// the node first and then the row; both steps pass on to StatusSetDatabase when the status bar
// shows that instance. The pictures combine the stored entry with its live object from
// m_cmdObject, which may be null. RefreshSameInstanceOnChange compares two states and, if they
// differ, lets RefreshSameInstance refresh the connected twins one after another.
constexpr int ImageNone = 55;
constexpr int ImageWarning = 14;

} // namespace

QTreeWidgetItem *frmZEM::FindTreeNode(const QString &key) const
{
    return modTreeViewUtil::FindNode(m_tvwFolders, key);
}

// Finds the row by its key, "DB" plus the name, so PRODDB is looked up as "DBPRODDB". Without a
// name or a row the call still goes on with a null item, because the tree node has to be drawn
// anyway.
void frmZEM::DatabaseSetItem(zemsettings::Database *oXmlDB)
{
    if (!oXmlDB)
        return;
    platform::controls::ListItem *item = nullptr;
    if (!oXmlDB->Name().isEmpty())
        item = m_lvwDatabases->ListItems().Find(QStringLiteral("DB") + oXmlDB->Name());
    DatabaseSetItem(oXmlDB, item);
}

void frmZEM::DatabaseSetItem(zemsettings::Database *oXmlDB, platform::controls::ListItem *item)
{
    if (!oXmlDB)
        return;
    DatabaseSetNode(oXmlDB);
    if (!item)
        return;
    auto live = m_cmdObject.GetLibDB(oXmlDB);
    // Whether the row is waiting is known only from the icon it shows now, so this must be read
    // before SetSmallIcon replaces it. An entry without a live object never counts as waiting.
    const bool wait
        = live && item->SmallIcon() > 0 && m_resource->InstanceIDWait(item->SmallIcon());
    const InstanceDisplay::Row row = InstanceDisplay::DrawRow(*oXmlDB, live.get());
    const qint32 image
        = m_resource->InstanceID(row.instanceType, row.imageState, wait, row.hotStandby);
    item->SetSmallIcon(image);
    for (int column = 1; column < InstanceDisplay::ColumnCount; ++column) {
        // A cell without a value means "leave as it is": the text already in that column stays,
        // which differs from writing an empty string.
        if (!row.cells[column])
            continue;
        const bool warning = column == InstanceDisplay::ColWarning && row.warningIcon;
        modDBColumns::SetSubItem(item, column, *row.cells[column],
                                 warning ? m_resource->InstanceImageListID(ImageWarning) : 0);
    }
    if (live && live->Name() == m_statusDatabaseName)
        StatusSetDatabase(oXmlDB);
}

void frmZEM::DatabaseSetNode(zemsettings::Database *oXmlDB)
{
    if (!oXmlDB)
        return;
    // An entry without a node ends here, before the status bar is reached; DatabaseSetItem makes
    // the same check again for entries that have a row.
    QTreeWidgetItem *node = FindTreeNode(modTreeViewUtil::HotStandbyKey(oXmlDB->Name()));
    if (!node)
        return;
    auto live = m_cmdObject.GetLibDB(oXmlDB);
    const InstanceDisplay::Image image = InstanceDisplay::NodeImage(*oXmlDB, live.get());
    node->setIcon(0, m_resource->InstanceIcon(1, image.instanceType, image.imageState, false,
                                              image.hotStandby));
    if (live && live->Name() == m_statusDatabaseName)
        StatusSetDatabase(oXmlDB);
}

// Shows the entry in the status bar and on the database button. Null resets both to the neutral
// picture and empty texts, and clears the remembered name, so later redraws no longer match it.
void frmZEM::StatusSetDatabase(zemsettings::Database *oXmlDB)
{
    // The picture label is created at the first call and belongs to the window, so later calls
    // only change its pixmap.
    if (!m_statusPicture) {
        m_statusPicture = new QLabel(this);
        m_statusPicture->setObjectName(QStringLiteral("DBPicture"));
        statusBar()->insertPermanentWidget(1, m_statusPicture);
    }
    QPixmap picture = m_resource->Image16(ImageNone);
    QString name;
    QString shortName;
    if (oXmlDB) {
        auto live = m_cmdObject.GetLibDB(oXmlDB);
        const InstanceDisplay::Image image = InstanceDisplay::StatusImage(*oXmlDB, live.get());
        picture = m_resource->InstanceIcon(1, image.instanceType, image.imageState, false,
                                           image.hotStandby);
        name = live ? live->Name() : oXmlDB->Name();
        shortName = live ? live->Name2() : oXmlDB->Name2();
    }
    m_btnDatabase->SetPicture(picture);
    m_btnDatabase->SetCaption(shortName);
    m_statusPicture->setPixmap(picture);
    m_statusDatabase->setText(shortName);
    // The full name is kept for comparison while the short one is displayed. DatabaseSetItem and
    // DatabaseSetNode compare it with the live object's Name().
    m_statusDatabaseName = name;
}

// Returns -1 when there is no live object or it has no state, which RefreshSameInstanceOnChange
// takes as "nothing to compare".
qint32 frmZEM::StateOf(const zemsettings::Database *oXmlDB) const
{
    auto live = m_cmdObject.GetLibDB(oXmlDB);
    auto state = live ? live->State() : nullptr;
    return state ? qint32(state->Value()) : -1;
}

// The caller must take stateBefore with StateOf before its refresh. Going from 2 to 3 refreshes
// the twins, provided 3 is not the unknown state; a -1 on either side, as before a first connect,
// does nothing.
void frmZEM::RefreshSameInstanceOnChange(zemsettings::Database *oXmlDB, qint32 stateBefore)
{
    const qint32 after = StateOf(oXmlDB);
    // A refresh that failed tells nothing of the instance.
    if (stateBefore >= 0 && after >= 0 && after != stateBefore
        && after != zemobjects::zemDBStateUnknown)
        RefreshSameInstance(oXmlDB);
}

void frmZEM::RefreshSameInstance(zemsettings::Database *oXmlDB)
{
    auto servers = m_application.Servers();
    auto source = m_cmdObject.GetLibDB(oXmlDB);
    // The flag m_refreshingSameInstance keeps rounds from nesting: twins reach one another, so a
    // refresh that led back here would otherwise start the next round.
    if (!oXmlDB || !source || !servers || m_refreshingSameInstance || m_cleanedUp || m_stopped)
        return;
    const InstanceReach reach = ReachOf(*oXmlDB);
    // The twins are collected before any refresh starts. The shared pointers keep the entries
    // alive, and the loop below does not depend on the server lists staying unchanged.
    std::vector<std::shared_ptr<zemsettings::Database>> twins;
    for (qint32 s = 1; s <= servers->Count(); ++s) {
        auto databases = servers->Item(s)->Databases();
        for (qint32 d = 1; databases && d <= databases->Count(); ++d) {
            auto entry = databases->Item(d);
            auto live = m_cmdObject.GetLibDB(entry.get());
            // Entries without a live object are passed over, and so is one that shares the
            // source's live object, since that has its new state already.
            if (live && live != source && ReachSameInstance(reach, ReachOf(*entry)))
                twins.push_back(entry);
        }
    }
    if (twins.empty())
        return;
    // A system's refresh reads the states of its members too: systems go first, and the
    // members of a system refreshed already are only drawn again.
    const auto member = [](const zemsettings::Database &entry) {
        return !entry.HSSOfficial().isEmpty()
               && (entry.HSSNodeType() == zemobjects::zemHSNTMaster
                   || entry.HSSNodeType() == zemobjects::zemHSNTStandby);
    };
    // The sort is stable, so entries keep their registered order within both groups: member M1,
    // system A, member M2, system B becomes A, B, M1, M2.
    std::stable_sort(twins.begin(), twins.end(),
                     [&](const auto &a, const auto &b) { return !member(*a) && member(*b); });
    QStringList refreshedSystems;
    // If the source is itself a system, its name goes in at once, and its members are then only
    // drawn.
    if (oXmlDB->HSSNodeType() == zemobjects::zemHSNTOfficial)
        refreshedSystems << oXmlDB->Name();
    m_refreshingSameInstance = true;
    for (const auto &twin : twins) {
        if (member(*twin) && refreshedSystems.contains(twin->HSSOfficial(), Qt::CaseInsensitive)) {
            DatabaseSetItem(twin.get());
            continue;
        }
        DBListItemRefreshState(twin.get());
        // The window may be closed or stopped during a refresh. Leaving by break and not by return
        // makes sure that the flag is cleared below.
        if (m_cleanedUp || m_stopped)
            break;
        if (twin->HSSNodeType() == zemobjects::zemHSNTOfficial)
            refreshedSystems << twin->Name();
    }
    m_refreshingSameInstance = false;
}

void frmZEM::ServerSetItem(zemsettings::Server *oXmlServer)
{
    if (!oXmlServer)
        return;
    // The key holds the name in upper case, so a server "alpha" is found as "SRVALPHA";
    // ServerSyncSelected builds the same key.
    platform::controls::ListItem *item
        = m_lvwServers->ListItems().Find(QStringLiteral("SRV") + oXmlServer->Name().toUpper());
    if (!item)
        return;
    item->SetSubItems(1, oXmlServer->Comment());
    item->SetSubItems(2, oXmlServer->OSString());
}

} // namespace zemclient
