// What the other programs of the suite announce: installed, registered, refreshed instances
// and new operator passwords. The announcements arrive on the window's thread.

#include "client/mainwindow/frmZEM.h"

#include "assets/Resource.h"
#include "client/app/Application.h"
#include "common/modDBName.h"
#include "client/mainwindow/frmZEM_p.h"
#include "client/mainwindow/modTreeViewUtil.h"
#include "commands/MenuBar.h"
#include "objects/configuration/HotStandby.h"
#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "objects/session/ZEMServer.h"
#include "pages/Browser.h"
#include "platform/codec/PasswordCodec.h"
#include "platform/controls/ListView.h"
#include "platform/ipc/InstanceReceiver.h"
#include "settings/Authorizations.h"
#include "settings/Configuration.h"
#include "settings/Database.h"
#include "settings/Databases.h"
#include "settings/Server.h"
#include "settings/Servers.h"
#include "settings/Settings.h"
#include "views/core/modZEMError.h"

#include <QTimer>
#include <QTreeWidget>

namespace zemclient {

namespace {

const QString ErrorTitle = QStringLiteral("Error");
const QString NoAnnouncementsStatus
    = QStringLiteral("The wizards' announcements cannot be received: %1. An instance is "
                     "refreshed when a wizard started here ends.");
constexpr int ImageServer = 18;
// How long an announcement waits before it looks again at a busy session.
constexpr int BusyRetryMs = 20;

// True while a call on the instance's session waits for its reply (a page reading, a command
// running): an announcement handled then would be refused as busy.
bool SessionBusy(const zemsettings::Database &entry)
{
    const auto database = entry.Object();
    const auto session = database ? database->GetZEMServer() : nullptr;
    return session && session->Busy();
}

} // namespace

void frmZEM::AnnouncementsStart()
{
    if (m_ipc)
        return;
    m_ipc = new platform::ipc::InstanceReceiver(this);
    connect(m_ipc, &platform::ipc::InstanceReceiver::DBInstalled, this,
            [this](const QString &name, const QString &user, const QString &password) {
                DBInstalled(name, user, password);
            });
    connect(m_ipc, &platform::ipc::InstanceReceiver::DBRefresh, this,
            [this](const QString &name) { DBRefresh(name); });
    connect(m_ipc, &platform::ipc::InstanceReceiver::DBRegister, this,
            [this](const QString &name, const QString &user, const QString &password) {
                DBRegister(name, user, password);
            });
    connect(m_ipc, &platform::ipc::InstanceReceiver::DBPwdChanged, this,
            [this](const QString &name, const QString &user, const QString &password) {
                DBPwdChanged(name, user, password);
            });
    connect(m_ipc, &platform::ipc::InstanceReceiver::DBRefreshed, this,
            [this](const QString &name) { DBRefreshed(name); });
    connect(m_ipc, &platform::ipc::InstanceReceiver::WizardClose, this,
            [this](qint32 wizard) { WizardClose(wizard); });
    // Without a bus, or with another main program holding the name, this window goes without
    // announcements: it says so, and refreshes an instance when a wizard it started ends.
    if (!m_ipc->Start())
        StatusSetText(NoAnnouncementsStatus.arg(m_ipc->Problem()));
}

bool frmZEM::AnnouncementsHeard() const
{
    return m_ipc && m_ipc->Listening();
}

void frmZEM::AnnouncementsStop()
{
    if (!m_ipc)
        return;
    m_ipc->Stop();
    m_ipc->deleteLater();
    m_ipc = nullptr;
}

namespace {

// The server entry and its tree node, added when missing.
std::shared_ptr<zemsettings::Server> ServerEntry(zemsettings::Servers &servers,
                                                 const QString &serverName, QTreeWidget *tree,
                                                 const QIcon &icon)
{
    auto server = servers.ItemByName(serverName);
    if (server)
        return server;
    server = servers.Add(serverName);
    if (!server)
        return nullptr;
    QTreeWidgetItem *parent = modTreeViewUtil::FindNode(tree, QStringLiteral("SER"));
    const QString key = QStringLiteral("SRV") + server->Name().toUpper();
    if (parent && !modTreeViewUtil::FindNode(tree, key)) {
        auto *node = new QTreeWidgetItem(QStringList{server->Name()});
        node->setData(0, Qt::UserRole, key);
        node->setData(0, frmZEMPrivate::ServerTagRole, 0);
        node->setIcon(0, icon);
        parent->addChild(node);
    }
    return server;
}

// The instance's entry on the server, the server's and the instance's added when missing.
std::shared_ptr<zemsettings::Database> InstanceEntry(zemsettings::Servers &servers,
                                                     const QString &serverName,
                                                     const QString &instance, const QString &name,
                                                     QTreeWidget *tree, const QIcon &icon)
{
    auto server = ServerEntry(servers, serverName, tree, icon);
    if (!server)
        return nullptr;
    auto entry = server->Databases()->ItemByName(name);
    if (!entry)
        entry = server->Databases()->Add(serverName, instance, QString(), QString());
    return entry;
}

// The password is kept only where the user keeps logons; none announced is none kept.
void KeepPassword(zemsettings::Database &entry,
                  const std::shared_ptr<zemsettings::Settings> &settings, const QString &password)
{
    if (!password.isEmpty() && settings && settings->Authorizations()->SaveUserPwd())
        entry.SetPassword(platform::codec::PasswordCodec().Encode(password));
}

// A new password replaces the stored one also where logons are no longer kept: the old one
// would be refused at the next connect.
void ReplacePassword(zemsettings::Database &entry,
                     const std::shared_ptr<zemsettings::Settings> &settings,
                     const QString &password)
{
    if (!entry.Password().isEmpty() && !password.isEmpty())
        entry.SetPassword(platform::codec::PasswordCodec().Encode(password));
    else
        KeepPassword(entry, settings, password);
}

} // namespace

void frmZEM::DBInstalled(const QString &name, const QString &user, const QString &password)
{
    auto configuration = m_application.Configuration();
    if (!configuration || m_cleanedUp)
        return;
    auto entry = configuration->GetDatabase(name);
    if (entry && SessionBusy(*entry)) {
        QTimer::singleShot(BusyRetryMs, this,
                           [this, name, user, password] { DBInstalled(name, user, password); });
        return;
    }
    const WaitScope waiting(*this);
    const bool added = !entry;
    if (added) {
        QString host, instance;
        qint32 port = 0;
        zemcommon::modDBName::SplitDBNameWithPort(name, host, port, instance);
        const QString serverName = zemcommon::modDBName::MakeServerNameByPort(host, port);
        entry = InstanceEntry(*configuration->Servers(), serverName, instance, name, m_tvwFolders,
                              m_resource->InstanceImageListIcon(1, ImageServer));
        if (!entry)
            return;
        entry->SetUsername(user);
        KeepPassword(*entry, CurrentSettings(), password);
        Tree2Combo();
    }
    const QString serverKey =
        QStringLiteral("SRV")
        + zemcommon::modDBName::MakeServerNameByPort(entry->ServerName(), entry->Port()).toUpper();
    QTreeWidgetItem *node = modTreeViewUtil::FindNode(m_tvwFolders, serverKey);
    if (!node)
        return;
    m_tvwFolders->scrollToItem(node);
    m_tvwFolders->setCurrentItem(node);
    m_nodeShown = nullptr;
    NodeClick(node);
    if (m_cleanedUp)
        return;
    platform::controls::ListItem *item =
        m_lvwDatabases->ListItems().Find(zemcommon::modDBName::DatabaseItemKey(entry->Name()));
    if (!item)
        return;
    m_lvwDatabases->SetSelectedItem(item);
    m_cmdObject.SetItem(item);
    DatabaseSelect(entry);
    UpdateCommands();
    if (!added) {
        DBListItemRefreshState(entry.get());
        return;
    }
    if (m_cmdObject.GetLibDB(entry.get()))
        return;
    // An announced password is the logon the instance was installed with, never one of the
    // default logons meant for other instances. Without one, the instance connects as any
    // other: stored logons first, then the connect dialog.
    if (password.isEmpty()) {
        Command(32);
        return;
    }
    bool authorizationError = false;
    if (m_application.DatabaseConnect(entry.get(), user, password, entry->Encryption(),
                                      authorizationError, true, true)
        && !m_cleanedUp) {
        DatabaseSetItem(entry.get());
        DatabaseSelect(entry);
        UpdateCommands();
    }
}

void frmZEM::DBRegister(const QString &name, const QString &user, const QString &password)
{
    auto configuration = m_application.Configuration();
    if (!configuration || m_cleanedUp || configuration->GetDatabase(name))
        return;
    QString serverPart, instance;
    zemcommon::modDBName::SplitDBName(name, serverPart, instance);
    auto entry = InstanceEntry(*configuration->Servers(), serverPart, instance, name,
                               m_tvwFolders, m_resource->InstanceImageListIcon(1, ImageServer));
    if (!entry)
        return;
    entry->SetUsername(user);
    KeepPassword(*entry, CurrentSettings(), password);
    Tree2Combo();
    DBListFollowRegistration(entry.get());
}

void frmZEM::DBPwdChanged(const QString &name, const QString &user, const QString &password)
{
    auto configuration = m_application.Configuration();
    auto entry = configuration && !m_cleanedUp ? configuration->GetDatabase(name) : nullptr;
    if (!entry || user.toUpper() != entry->Username().toUpper())
        return;
    ReplacePassword(*entry, CurrentSettings(), password);
    if (auto database = entry->Object())
        database->SetPassword(password);
}

void frmZEM::DBRefresh(const QString &name)
{
    auto configuration = m_application.Configuration();
    auto entry = configuration && !m_cleanedUp ? configuration->GetDatabase(name) : nullptr;
    if (!entry)
        return;
    if (SessionBusy(*entry)) {
        QTimer::singleShot(BusyRetryMs, this, [this, name] { DBRefresh(name); });
        return;
    }
    const StopScope stop(*this);
    if (auto database = entry->Object()) {
        auto hotStandby = database->HotStandby();
        if (hotStandby && hotStandby->NodeType(0) == zemobjects::zemHSNTOfficial
            && !hotStandby->Refresh()) {
            if (!m_cleanedUp)
                zemviews::modZEMError::ShowInstanceError(*database, ErrorTitle);
            return;
        }
    }
    if (m_cleanedUp)
        return;
    DBListItemRefreshState(entry.get());
    if (m_cleanedUp)
        return;
    // The members of a system shown follow what the system now holds.
    if (m_cmdObject.NodeType() == 6
        && m_cmdObject.NodeKey() == QStringLiteral("HS") + entry->Name().toUpper())
        DBListAddHotStandbyNodes(entry.get());
    AnnouncedPageReload(entry.get());
}

void frmZEM::DBRefreshed(const QString &name)
{
    auto configuration = m_application.Configuration();
    auto entry = configuration && !m_cleanedUp ? configuration->GetDatabase(name) : nullptr;
    if (!entry)
        return;
    if (SessionBusy(*entry)) {
        QTimer::singleShot(BusyRetryMs, this, [this, name] { DBRefreshed(name); });
        return;
    }
    const StopScope stop(*this);
    DatabaseSetItem(entry.get());
    if (m_cleanedUp)
        return;
    AnnouncedPageReload(entry.get());
}

void frmZEM::WizardClose(qint32 wizard)
{
    Q_UNUSED(wizard);
    if (!m_cleanedUp)
        ListSelectionKeep();
}

void frmZEM::ListSelectionKeep()
{
    // The item the commands act on is the one the list shows selected and current.
    platform::controls::ListItem *item = m_cmdObject.Item();
    platform::controls::ListView *list = m_cmdObject.NodeType() == 3 ? m_lvwServers
                                                                      : m_lvwDatabases;
    if (!item || item->treeWidget() != list)
        return;
    if (list->currentItem() != item || !item->isSelected())
        list->SetSelectedItem(item);
}

void frmZEM::AnnouncedPageReload(zemsettings::Database *oXmlDB)
{
    if (m_actView || !m_cmdObject.GetLibDB(oXmlDB) || !m_cmdObject.XmlDB())
        return;
    if (m_cmdObject.XmlDB()->Name() == oXmlDB->Name() && m_wbr->ActPage() == 2)
        m_wbr->Refresh(0);
}

} // namespace zemclient
