// Connecting, refreshing and disconnecting instances; the instance dialogs, the system tables,
// the tutorial and Stop; the sessions of hot standby members.

#include "client/mainwindow/frmZEM.h"

#include "assets/Resource.h"
#include "client/app/Application.h"
#include "client/app/frmAutoExtend.h"
#include "client/app/frmAutoLog.h"
#include "client/app/frmAutoUpdStat.h"
#include "client/app/frmConnect.h"
#include "client/app/frmLoadSysTabs.h"
#include "client/app/frmSnapshot.h"
#include "common/clsHourglass.h"
#include "common/modDBName.h"
#include "common/modMsgBox.h"
#include "client/mainwindow/modCmdInit.h"
#include "client/mainwindow/modCmdSet.h"
#include "commands/CommandList.h"
#include "objects/configuration/HotStandby.h"
#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "objects/session/State.h"
#include "objects/session/Version.h"
#include "objects/session/ZEMServer.h"
#include "pages/Browser.h"
#include "platform/basic/Basic.h"
#include "platform/codec/PasswordCodec.h"
#include "platform/win/MsgBox.h"
#include "platform/win/Win.h"
#include "settings/Authorization.h"
#include "settings/Authorizations.h"
#include "settings/Configuration.h"
#include "settings/Database.h"
#include "settings/Databases.h"
#include "settings/Server.h"
#include "settings/Servers.h"
#include "settings/Settings.h"
#include "views/core/modZEMError.h"
#include "views/diagnosis/ZEMDocResult.h"

#include <QApplication>
#include <QTreeWidgetItem>

#include <algorithm>

namespace zemclient {

namespace {

const QString ErrorTitle = QStringLiteral("Error");
const QString DirectTitle = QStringLiteral("Connect Directly");
// %1 is the instance, %2 its role and %3 the virtual server name. The role text brings its own
// trailing space, as in "MASTER ", because %2 runs straight into "instance".
const QString DirectPrompt = QStringLiteral(
    "The database instance '%1' is a %2instance from a Hot Standby System with the virtual "
    "server name '%3'.\r\n\r\nIt is strongly recommended to connect with the virtual server "
    "name.\r\n\r\nDo you really want to connect directly to this instance?");
const QString CloseDirectPrompt = QStringLiteral(
    "There is a direct connection to the Hot Standby database instance '%1'. To open the "
    "connection with the virtual server name this connection must be closed.\n\nAre you sure "
    "you want to close this direct connection?");
const QString DisconnectPrompt
    = QStringLiteral("Do you want to disconnect from the database instance '%1'?");
const QString DisconnectTitle = QStringLiteral("Disconnect");
const QString SysTabCaption = QStringLiteral("Configuration - Upgrade System Tables");
const QString SysTabWait
    = QStringLiteral("Loading system tables for database instance '%1'. Please wait...");
const QString TutorialCaption = QStringLiteral("Configuration - Load Tutorial");
const QString TutorialWait
    = QStringLiteral("Loading tutorial for database instance '%1'. Please wait...");
const QString TutorialTitle = QStringLiteral("Confirm Load Tutorial");
const QString TutorialPrompt = QStringLiteral("Are you sure you want to load the tutorial?");
constexpr int ImageSysTables = 75;
// After these two error numbers DatabaseLoadSysTab asks for a logon and tries again. Other numbers
// are just reported.
constexpr qint32 DBAUnknown = -24909;
constexpr qint32 DomainWrong = -24904;
// The view number under which the system table and tutorial commands show their text.
constexpr qint32 ResultView = 16;
// Pages that a refresh shows again.
constexpr qint32 RefreshPages[] = {1, 2, 3, 5, 7, 9, 10, 11, 12, 13, 15, 16};

void ShowError(zemobjects::Database &database)
{
    zemviews::modZEMError::ShowInstanceError(database, ErrorTitle);
}

// Keeps a session among those that Stop cancels while it is refreshed.
class Refreshing final
{
public:
    // The list keeps weak pointers, so an entry here does not hold a session alive. The list must
    // outlive this object, which keeps a reference to it.
    Refreshing(std::vector<std::weak_ptr<zemobjects::Database>> &list,
               const std::shared_ptr<zemobjects::Database> &database)
        : m_list(list)
    {
        m_list.push_back(database);
    }
    // Removes the last entry, which is its own as long as these objects are destroyed in reverse
    // order of their creation. Keep them as local variables.
    ~Refreshing() { m_list.pop_back(); }
    Refreshing(const Refreshing &) = delete;
    Refreshing &operator=(const Refreshing &) = delete;

private:
    std::vector<std::weak_ptr<zemobjects::Database>> &m_list;
};

} // namespace

// The busy bracket for work that may start inside or outside Command. It takes ownership only when
// no command is running and the window is still in use. Within a running command it changes
// nothing, and Command does the enabling.
frmZEM::StopScope::StopScope(frmZEM &window)
    : waiting(window), owner(!window.m_busy && !window.m_cleanedUp)
{
    if (!owner)
        return;
    window.m_busy = true;
    window.CommandsBusy();
}

// Enables the commands again if this scope disabled them. After a cleanup there is nothing left to
// enable, so it leaves m_busy as it is.
frmZEM::StopScope::~StopScope()
{
    frmZEM &window = waiting.window;
    if (!owner || window.m_cleanedUp)
        return;
    window.UpdateCommands();
    window.m_busy = false;
}

// One attempt to connect the entry with the given logon. authorizationError tells the caller
// whether the logon itself was refused, which decides whether trying another one makes sense.
bool frmZEM::LogonAttempt(zemsettings::Database *oXmlDB, const QString &user,
                          const QString &password, bool encryption, bool &authorizationError,
                          bool showAuthorizationError)
{
    return m_application.DatabaseConnect(oXmlDB, user, password, encryption, authorizationError,
                                         showAuthorizationError, false);
}

// The connect dialog until a logon connects (true) or the user cancels (false).
bool frmZEM::LogonDialog(zemsettings::Database *oXmlDB, QString &user, QString &password,
                         bool &encryption, bool &storeLogon)
{
    for (;;) {
        // The address is read afresh from the entry in each round, and LogonAttempt goes by the
        // entry too. User, password and the options carry over, so after a refusal the dialog
        // opens with what was entered before.
        QString server = oXmlDB->ServerName();
        qint32 port = oXmlDB->Port();
        QString database = oXmlDB->DatabaseName();
        // The hourglass is off while the dialog is open and back on afterwards, which keeps the
        // caller's Show and Hide in balance.
        zemcommon::Hourglass().Hide();
        const bool ok = frmConnect::Options(server, port, database, user, password, encryption,
                                            storeLogon, true, true, false, false, false, this);
        zemcommon::Hourglass().Show();
        if (!ok)
            return false;
        bool authorizationError = false;
        if (LogonAttempt(oXmlDB, user, password, encryption, authorizationError, true))
            return true;
        // Without this check, a Stop during the attempt would bring the dialog up again.
        if (m_stopped)
            return false;
    }
}

// Opens a session for an entry. The logon stored with the entry is tried first, or else the common
// logons of the settings, and then the dialog. After that come the hot standby checks and the
// first refresh. Does nothing without an entry or when a session exists.
void frmZEM::DatabaseLogon(zemsettings::Database *oXmlDB)
{
    if (!oXmlDB || m_cmdObject.GetLibDB(oXmlDB))
        return;
    zemcommon::Hourglass().Show();
    // A Stop given during earlier work must not end this logon.
    m_stopped = false;
    bool storeLogon = false;
    bool connected = false;
    QString user;
    QString password;
    bool encryption = false;
    platform::codec::PasswordCodec codec;
    if (!oXmlDB->Username().isEmpty() && !oXmlDB->Password().isEmpty()) {
        user = oXmlDB->Username();
        password = platform::basic::Trim(codec.Decode(oXmlDB->Password()));
        encryption = oXmlDB->Encryption();
        bool authorizationError = false;
        connected = LogonAttempt(oXmlDB, user, password, encryption, authorizationError, true);
        // The dialog starts with the stored logon that has just failed, so the user can correct
        // it. After a Stop it does not open.
        if (!connected && !m_stopped)
            connected = LogonDialog(oXmlDB, user, password, encryption, storeLogon);
    } else {
        auto configuration = m_application.Configuration();
        auto settings = configuration ? configuration->Settings() : nullptr;
        auto logons = settings ? settings->Authorizations() : nullptr;
        // The list counts from 1. Disabled and incomplete logons are passed over, and refused ones
        // are not reported. If the first is disabled, the second refused and the third accepted,
        // user and password end up as those of the third.
        for (qint32 i = 1; logons && i <= logons->Count() && !connected; ++i) {
            auto logon = logons->Item(i);
            if (!logon->Enabled() || logon->Username().isEmpty() || logon->Password().isEmpty())
                continue;
            const QString logonPassword = codec.Decode(logon->Password());
            bool authorizationError = false;
            if (LogonAttempt(oXmlDB, logon->Username(), logonPassword, false, authorizationError,
                             false)) {
                connected = true;
                user = logon->Username();
                password = logonPassword;
                // The settings decide whether a common logon that worked is written into the entry
                // below.
                storeLogon = logons->SaveUserPwd();
            } else if (!authorizationError || m_stopped) {
                // When the failure was not about the logon, or Stop was given, another user name
                // would not help, so the remaining logons are skipped.
                break;
            }
        }
        if (!connected && !m_stopped) {
            // The dialog offers the entry's own user name with an empty password, not the last
            // common logon tried.
            user = oXmlDB->Username();
            password.clear();
            encryption = false;
            storeLogon = false;
            connected = LogonDialog(oXmlDB, user, password, encryption, storeLogon);
        }
    }
    // Closed while the logon waited: a session it opened goes with the others.
    if (m_cleanedUp && connected && oXmlDB->Object())
        oXmlDB->Object()->CleanUp();
    // Each early return from here on hides the hourglass shown at the start.
    if (!connected || m_cleanedUp) {
        zemcommon::Hourglass().Hide();
        return;
    }
    // Reached after a successful logon only, so a refused password is not stored. The password
    // goes in encoded, as the reading code above expects.
    if (storeLogon) {
        oXmlDB->SetUsername(user);
        oXmlDB->SetPassword(codec.Encode(password));
        oXmlDB->SetEncryption(encryption);
    }
    if (auto database = oXmlDB->Object()) {
        // A master or standby role means that the entry leads to a single member instead of the
        // virtual server, which the user has to confirm.
        const qint32 role = database->HotStandby()->NodeType(0);
        if (role == zemobjects::zemHSNTMaster || role == zemobjects::zemHSNTStandby) {
            const QString prompt
                = DirectPrompt.arg(database->Name(),
                                   role == zemobjects::zemHSNTMaster ? QStringLiteral("MASTER ")
                                                                     : QStringLiteral("STANDBY "),
                                   oXmlDB->HSSOfficial());
            if (zemcommon::modMsgBox::MsgBoxBreak(
                    prompt, platform::win::vbYesNo | platform::win::vbExclamation, DirectTitle)
                == platform::win::vbYes) {
                // A Yes drops the tie to the virtual server name, after the prompt has used it.
                // Any other answer closes the session and detaches it from the entry.
                oXmlDB->SetHSSOfficial(QString());
            } else {
                database->CleanUp();
                oXmlDB->SetObject(nullptr);
            }
        }
    }
    if (auto database = m_cmdObject.GetLibDB(oXmlDB)) {
        // Puts the session on the list that DatabaseCancel goes through, so that Stop can end this
        // first refresh.
        const Refreshing refreshing(m_refreshing, database);
        const bool refreshed = database->State()->Refresh(true);
        // Closed while the first refresh waited: the session went with the window.
        if (m_cleanedUp) {
            zemcommon::Hourglass().Hide();
            return;
        }
        if (refreshed) {
            // The entry was opened by its virtual name. Direct sessions to its members must be
            // closed first, and if the user refuses, the new session is given up instead. The
            // members are registered before the tree shows them.
            if (database->HotStandby()->NodeType(0) == zemobjects::zemHSNTOfficial) {
                if (!HotStandbyCloseDirect(oXmlDB)) {
                    database->CleanUp();
                    oXmlDB->SetObject(nullptr);
                } else {
                    HotStandbyRegisterNodes(oXmlDB);
                    TreeAddHotStandby(oXmlDB);
                }
            }
        } else {
            // A failed refresh is reported, but the session stays attached to the entry.
            ShowError(*database);
        }
    }
    // Also runs when the session was given up or the refresh failed, so that the entry is drawn in
    // its present state.
    DatabaseSetItem(oXmlDB);
    zemcommon::Hourglass().Hide();
}

// Connects the selected entry if it has no session, and shows page 2 when that succeeds.
void frmZEM::DatabaseConnectCurrent()
{
    zemsettings::Database *entry = m_cmdObject.XmlDB();
    if (!entry)
        return;
    zemcommon::Hourglass().Show();
    // The state command is off while the logon runs, because DatabaseShowState would otherwise
    // start a second connect for the same entry.
    modCmdSet::EnableStateCommand(*m_cmlMain->CommandItems(), false);
    if (!m_cmdObject.LibDB()) {
        DatabaseLogon(entry);
        if (m_cmdObject.LibDB())
            PageShow(2);
    }
    // The lists of a node of type 6 are filled again after the attempt, as DatabaseDisconnect also
    // does after closing a session.
    if (m_nodeShown && CmdObject::GetNodeType(NodeKeyOf(m_nodeShown)) == 6)
        NodeFillLists();
    modCmdSet::EnableStateCommand(*m_cmlMain->CommandItems(), true);
    zemcommon::Hourglass().Hide();
}

// An entry without a session is connected first, and DatabaseConnectCurrent then shows page 2
// itself if that works.
void frmZEM::DatabaseShowState()
{
    if (!m_cmdObject.XmlDB())
        return;
    if (!m_cmdObject.LibDB())
        DatabaseConnectCurrent();
    else
        PageShow(2);
}

// Refreshes the selected instance, then its entry and whatever view or page is open. The window
// may be closed during each wait for a reply, so m_cleanedUp is checked again before the window is
// touched.
void frmZEM::DatabaseRefresh()
{
    auto database = m_cmdObject.LibDB();
    if (!database || m_stopped)
        return;
    const StopScope stop(*this);
    // The earlier wait state is kept and put back at the end, so a mark set by the caller
    // survives.
    const bool wait = CurrentSetWait(true);
    // The state before the refresh is handed to RefreshSameInstanceOnChange, which needs it to
    // tell whether the state has changed.
    const qint32 before = StateOf(m_cmdObject.XmlDB());
    {
        const Refreshing refreshing(m_refreshing, database);
        // An error does not end the method. The entry and the view are still brought up to date.
        if (!database->State()->Refresh(true))
            ShowError(*database);
    }
    if (m_cleanedUp)
        return;
    DatabaseSetItem(m_cmdObject.XmlDB());
    // An open view refreshes itself. Otherwise the current page is shown again if it is in
    // RefreshPages: page 2 is, page 4 is not and stays as it was.
    if (m_actView) {
        m_actView->Refresh();
    } else {
        const qint32 page = m_wbr->ActPage();
        for (qint32 shown : RefreshPages)
            if (shown == page)
                PageShow(page);
    }
    if (m_cleanedUp)
        return;
    CurrentSetWait(wait);
    RefreshSameInstanceOnChange(m_cmdObject.XmlDB(), before);
}

// The same refresh for a given entry, which need not be the selected one. It leaves the open view
// and page alone.
void frmZEM::DatabaseRefreshItem(zemsettings::Database *oXmlDB)
{
    auto database = m_cmdObject.GetLibDB(oXmlDB);
    if (!database || m_stopped)
        return;
    const StopScope stop(*this);
    const bool wait = DatabaseSetWait(oXmlDB, true);
    const qint32 before = StateOf(oXmlDB);
    {
        const Refreshing refreshing(m_refreshing, database);
        if (!database->State()->Refresh(true))
            ShowError(*database);
    }
    if (m_cleanedUp)
        return;
    DatabaseSetItem(oXmlDB);
    DatabaseSetWait(oXmlDB, wait);
    RefreshSameInstanceOnChange(oXmlDB, before);
}

// Asks before disconnecting. DatabaseDisconnect itself asks nothing, so a command from the user
// should come through here.
void frmZEM::DatabaseDisconnectAsk()
{
    auto database = m_cmdObject.LibDB();
    if (!database)
        return;
    // Named as the list names it: without the port.
    const auto entry = m_cmdObject.XmlDB();
    const QString name = entry ? entry->Name2() : database->Name2();
    const int answer = zemcommon::modMsgBox::MsgBoxBreak(
        DisconnectPrompt.arg(name), platform::win::vbYesNo | platform::win::vbQuestion,
        DisconnectTitle);
    if (answer == platform::win::vbYes)
        DatabaseDisconnect();
}

void frmZEM::DatabaseDisconnect()
{
    // This shared pointer keeps the session alive after the entry has let go of it, until CleanUp
    // has run.
    auto database = m_cmdObject.LibDB();
    if (database) {
        // The entry is drawn unconnected before the session goes.
        m_cmdObject.SetLibDB(nullptr);
        DatabaseSetItem(m_cmdObject.XmlDB());
        DatabaseSelect(m_cmdObject.XmlDBShared());
        database->CleanUp();
    }
    if (m_nodeShown && CmdObject::GetNodeType(NodeKeyOf(m_nodeShown)) == 6)
        NodeFillLists();
}

// The refresh follows only if the dialog returns true. It goes through Command, so it is subject
// to the same enabling check as a click. The three methods below work the same way.
void frmZEM::DatabaseSnapshot(qint32 lAction)
{
    if (auto database = m_cmdObject.LibDB();
        database && frmSnapshot::Snapshot(database.get(), lAction, this))
        Command(modCmdInit::KeyRefreshCurrent);
}

void frmZEM::DatabaseAutoLog()
{
    // Without a configuration or settings the dialog gets 0 as its preferred unit.
    auto settings
        = m_application.Configuration() ? m_application.Configuration()->Settings() : nullptr;
    if (auto database = m_cmdObject.LibDB();
        database && frmAutoLog::AutoLog(database, settings ? settings->PreferredUnit() : 0, this))
        Command(modCmdInit::KeyRefreshCurrent);
}

void frmZEM::DatabaseAutoExtend()
{
    if (auto database = m_cmdObject.LibDB();
        database && frmAutoExtend::AutoExtend(database.get(), this))
        Command(modCmdInit::KeyRefreshCurrent);
}

void frmZEM::DatabaseAutoUpdStat()
{
    if (auto database = m_cmdObject.LibDB();
        database && frmAutoUpdStat::AutoUpdStat(database.get(), this))
        Command(modCmdInit::KeyRefreshCurrent);
}

// Loads the system tables and shows the server's reply in the result view. The first attempt
// passes empty logon fields. If it fails with DBAUnknown or DomainWrong, the user is asked for a
// logon and the load is tried once more.
void frmZEM::DatabaseLoadSysTab()
{
    auto database = m_cmdObject.LibDB();
    if (!database)
        return;
    // The cast is unchecked and relies on view 16 being a ZEMDocResult.
    auto *result = static_cast<zemviews::ZEMDocResult *>(ViewGet(ResultView));
    // Clears the text of an earlier run before the dialog opens, so that it cannot be taken for
    // the new result.
    result->SetText(QString());
    if (!frmLoadSysTabs::LoadSysTabs(database.get(), this))
        return;
    result->SetPicture(m_resource->Image16(ImageSysTables));
    result->SetCaption(SysTabCaption);
    ViewShow(ResultView, true);
    // Set before the call, so that the view can say what is going on while the load waits for its
    // reply.
    result->SetText(SysTabWait.arg(database->Name()));
    // The logon lives only for this command.
    QString dbaUser;
    QString dbaPassword;
    QString domainPassword;
    QString reply;
    if (!database->LoadSysTab(dbaUser, dbaPassword, domainPassword, &reply)) {
        ShowError(*database);
        const qint32 number = database->LastError()->Number();
        if (number == DBAUnknown || number == DomainWrong) {
            if (!frmLoadSysTabs::LoadSysTabsWithAuthorization(database.get(), dbaUser, dbaPassword,
                                                              domainPassword, this))
                return;
            // One more attempt with the entered logon, never a third.
            if (!database->LoadSysTab(dbaUser, dbaPassword, domainPassword, &reply)) {
                result->SetText(QString());
                ShowError(*database);
                return;
            }
        }
    }
    result->SetText(reply);
    // Loading may have changed the instance, so its state is read again.
    DatabaseRefresh();
}

// Follows the same course as DatabaseLoadSysTab, but after a plain question and with no second
// attempt. An error clears the waiting text, and the refresh follows in both cases.
void frmZEM::DatabaseLoadTutorial()
{
    auto database = m_cmdObject.LibDB();
    if (!database)
        return;
    auto *result = static_cast<zemviews::ZEMDocResult *>(ViewGet(ResultView));
    result->SetText(QString());
    if (zemcommon::modMsgBox::MsgBoxBreak(TutorialPrompt, platform::win::vbYesNo, TutorialTitle)
        != platform::win::vbYes)
        return;
    result->SetPicture(m_resource->Image16(ImageSysTables));
    result->SetCaption(TutorialCaption);
    ViewShow(ResultView, true);
    result->SetText(TutorialWait.arg(database->Name()));
    QString reply;
    if (!database->LoadTutorial(&reply)) {
        result->SetText(QString());
        ShowError(*database);
    } else {
        result->SetText(reply);
    }
    DatabaseRefresh();
}

// Cancels the command of the selected instance's session, those of the sessions being opened
// or refreshed, and of every other session that waits for a reply, so that a reply that never
// comes holds nothing: whichever instance the road waits on, Stop ends the wait.
void frmZEM::DatabaseCancel()
{
    // Set before the sessions are canceled, so that a logon resuming after its canceled attempt
    // sees it and does not go on to the next logon or the dialog.
    m_stopped = true;
    // Either of these may be null, and so may a session from m_refreshing that has since gone. The
    // loop at the end skips them.
    std::vector<std::shared_ptr<zemobjects::Database>> sessions{m_cmdObject.LibDB(),
                                                                m_application.OpeningDatabase()};
    for (const std::weak_ptr<zemobjects::Database> &refreshing : m_refreshing)
        sessions.push_back(refreshing.lock());
    if (auto servers = m_application.Servers()) {
        for (qint32 s = 1; s <= servers->Count(); ++s) {
            auto databases = servers->Item(s)->Databases();
            for (qint32 d = 1; databases && d <= databases->Count(); ++d) {
                // Members reached through their system share its session.
                auto live = databases->Item(d)->Object();
                auto session = live ? live->GetZEMServer() : nullptr;
                // Sessions found through the configuration are added only while they wait for a
                // reply. The selected, opening and refreshing ones above are canceled without this
                // test.
                if (session && session->Busy())
                    sessions.push_back(live);
            }
        }
    }
    // One session can be listed several times. If the selected instance is being refreshed and is
    // busy, it stands in the list three times and is canceled once. The plain pointers stay valid
    // because sessions holds the shared ones.
    std::vector<zemobjects::Database *> canceled;
    for (const auto &database : sessions) {
        if (!database || std::find(canceled.begin(), canceled.end(), database.get()) != canceled.end())
            continue;
        database->Cancel();
        canceled.push_back(database.get());
    }
    // Lets pending events run, so that the canceled waits can come to their end.
    if (!canceled.empty())
        platform::win::DoEvents();
}

// Closes the direct sessions to the members of a hot standby system, asking for each. The first
// refusal returns false, and members closed before it stay closed. With Yes for one member and No
// for the next, the first is disconnected and DatabaseLogon also gives up the new session.
bool frmZEM::HotStandbyCloseDirect(zemsettings::Database *oXmlDB)
{
    auto official = m_cmdObject.GetLibDB(oXmlDB);
    auto configuration = m_application.Configuration();
    if (!official || !configuration)
        return true;
    auto hotStandby = official->HotStandby();
    const qint32 count = hotStandby->NodeCount();
    // Members count from 1. Index 0 is what DatabaseLogon passes to NodeType to ask about the
    // connected instance itself.
    for (qint32 index = 1; index <= count; ++index) {
        auto member = hotStandby->NodeDatabase(index);
        // A member whose view is not open yet is known by its node and instance name.
        const QString name = member ? member->Name() : hotStandby->NodeDatabaseName(index);
        auto entry = configuration->GetDatabase(name);
        // A member that is not in the configuration, or has no session of its own, needs no
        // question.
        if (!entry || !entry->Object())
            continue;
        const int answer = zemcommon::modMsgBox::MsgBoxBreak(
            CloseDirectPrompt.arg(entry->Name()),
            platform::win::vbYesNo | platform::win::vbExclamation, QStringLiteral("zemclient"));
        if (answer != platform::win::vbYes)
            return false;
        entry->Object()->CleanUp();
        entry->SetObject(nullptr);
    }
    return true;
}

// Makes sure that the members of a hot standby system have a server and an entry in the
// configuration, tied to the virtual name. Existing ones are found by name and reused, so
// connecting again adds no duplicates.
void frmZEM::HotStandbyRegisterNodes(zemsettings::Database *oXmlDB)
{
    auto official = m_cmdObject.GetLibDB(oXmlDB);
    auto configuration = m_application.Configuration();
    if (!official || !configuration)
        return;
    auto hotStandby = official->HotStandby();
    const qint32 count = hotStandby->NodeCount();
    bool serverAdded = false;
    for (qint32 index = 1; index <= count; ++index) {
        auto member = hotStandby->NodeDatabase(index);
        // An open member gives its server name and port. Otherwise the node name from the system
        // is used, and the instance name is taken from the official session.
        const QString serverName
            = member
                  ? zemcommon::modDBName::MakeServerNameByPort(member->Servername(), member->Port())
                  : hotStandby->NodeName(index);
        const QString instance = member ? member->DatabaseName() : official->DatabaseName();
        // Without both names no entry can be formed, so the member is left out.
        if (serverName.isEmpty() || instance.isEmpty())
            continue;
        auto servers = configuration->Servers();
        auto server = servers->ItemByName(serverName);
        if (!server) {
            server = servers->Add(serverName);
            ServerAdd(server.get());
            serverAdded = true;
        }
        // The port is passed as 0 because serverName has already been made from server and port
        // above.
        const QString name = zemcommon::modDBName::MakeDBNameByPort(serverName, 0, instance);
        auto entry = server->Databases()->ItemByName(name);
        if (!entry)
            entry = server->Databases()->Add(serverName, instance, QString(), QString());
        if (!entry)
            continue;
        // Type 0 means that no role is known yet. Standby serves as a start value, and a role
        // found earlier is kept.
        if (entry->HSSNodeType() == 0)
            entry->SetHSSNodeType(zemobjects::zemHSNTStandby);
        // DatabaseLogon reads this name for its warning when the member is later opened directly.
        entry->SetHSSOfficial(oXmlDB->Name());
        // With a session at hand the entry takes over what the instance reports. That includes its
        // real role, which replaces the start value set above.
        if (auto live = m_cmdObject.GetLibDB(entry.get())) {
            entry->SetOperatingSystem(live->OSString());
            entry->SetVersion(live->Version()->Text());
            entry->SetBuild(live->Version()->Build());
            entry->SetKernel(live->Kernel());
            entry->SetInstanceType(live->InstanceType());
            entry->SetPath(live->RunDirectory());
            entry->SetHSSNodeType(hotStandby->NodeType(live->HSNodeIndex()));
        }
    }
    // The combo box is rebuilt once after the loop, and not at all if the servers were already
    // known.
    if (serverAdded)
        Tree2Combo();
}

} // namespace zemclient
