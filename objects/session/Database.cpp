/*
 * Gives one database instance its connection data, its child objects and the path its commands
 * take to the administration server. The child getters share one scheme: the first read creates
 * the object in its slot, later reads return the same one until CleanUpObjects empties the slots.
 * Commands run through the session, and a node view (node index 1 or higher) borrows both session
 * and hot standby object from its official database, which it holds only weakly. On clean-up the
 * session goes first, then the children's links back, then the children themselves.
 */
#include "objects/session/Database.h"

#include "common/modDBName.h"
#include "objects/backup/AutoLog.h"
#include "objects/backup/Backup.h"
#include "objects/backup/RestartInfo.h"
#include "objects/catalog/Catalog.h"
#include "objects/catalog/CheckData.h"
#include "objects/catalog/DataArea.h"
#include "objects/catalog/InfoActivity.h"
#include "objects/catalog/InfoCaches.h"
#include "objects/catalog/LogArea.h"
#include "objects/catalog/SQL.h"
#include "objects/catalog/SQLUsers.h"
#include "objects/catalog/Snapshot.h"
#include "objects/catalog/SysInfos.h"
#include "objects/configuration/DBAnalyzer.h"
#include "objects/configuration/Files.h"
#include "objects/configuration/HotStandby.h"
#include "objects/configuration/KernelTrace.h"
#include "objects/configuration/LogMode.h"
#include "objects/configuration/MapcharSets.h"
#include "objects/configuration/ParamHistory.h"
#include "objects/configuration/Parameters.h"
#include "objects/configuration/Sessions.h"
#include "objects/configuration/Shows.h"
#include "objects/configuration/TermcharSets.h"
#include "objects/configuration/Users.h"
#include "objects/configuration/Volumes.h"
#include "objects/session/EnumDatabases.h"
#include "objects/session/Infos.h"
#include "objects/session/LastError.h"
#include "objects/session/SessionErrors_p.h"
#include "objects/session/State.h"
#include "objects/session/Version.h"
#include "objects/session/ZEMInfo.h"
#include "objects/session/ZEMServer.h"
#include "objects/session/modAutorefresh.h"
#include "objects/session/modDBName.h"

#include "platform/basic/Basic.h"

namespace zemobjects {

namespace dbname = zemcommon::modDBName;

namespace {

// Stands in for a server name that was not given. SetName and SetServername both fall back to it,
// so the server name is not empty after either of them, and IsLocal recognises a local database by
// this text alone.
const QString LocalServer = QStringLiteral("<Local>");

// Both tables are indexed by the value of ZEMDatabaseKernelConstants, so their order must follow
// the enum: zemKernelSlow is 3 and gives "SLOW" and "-s". Entry 0 only fills the place of
// zemKernelNone.
constexpr const char16_t *KernelWords[] = {u"", u"FAST", u"QUICK", u"SLOW", u"TEST"};
constexpr const char16_t *KernelSwitches[] = {u"", u"-f", u"-q", u"-s", u"-t"};

// Guards the index into the two tables above. A kernel value arrives as an enum but can hold a
// number outside 1 to 4, which would read past the arrays.
bool IsKnownKernel(int kernel)
{
    return kernel >= zemKernelFast && kernel <= zemKernelTest;
}

} // namespace

Database::Database()
{
    // Paired with RemoveInstance at the end of the destructor; each object must make both calls
    // exactly once.
    modAutorefresh::AddInstance();
}

Database::~Database()
{
    // Children and a shared session may outlive this object: their links back must go first.
    modAutorefresh::Forget(this);
    // The session is released before the children because CleanUpObjects resets the session
    // pointer of a node view, and nothing would be left to release after it.
    ReleaseSession();
    CleanUpObjects();
    modAutorefresh::RemoveInstance();
}

// The returned pointer shares ownership, so a caller can keep the object beyond a clean-up. By
// then it has been told to let go of this database, and the next read here creates a new one; read
// it again instead of storing it.
std::shared_ptr<zemobjects::RestartInfo> Database::RestartInfo()
{
    return Child<zemobjects::RestartInfo>(ChildSlot::RestartInfo);
}

std::shared_ptr<zemobjects::State> Database::State()
{
    return Child<zemobjects::State>(ChildSlot::State);
}

std::shared_ptr<zemobjects::Backup> Database::Backup()
{
    return Child<zemobjects::Backup>(ChildSlot::Backup);
}

std::shared_ptr<zemobjects::Parameters> Database::Parameters()
{
    return Child<zemobjects::Parameters>(ChildSlot::Parameters);
}

std::shared_ptr<zemobjects::LogMode> Database::LogMode()
{
    return Child<zemobjects::LogMode>(ChildSlot::LogMode);
}

std::shared_ptr<zemobjects::Volumes> Database::Volumes()
{
    return Child<zemobjects::Volumes>(ChildSlot::Volumes);
}

std::shared_ptr<zemobjects::Users> Database::Users()
{
    return Child<zemobjects::Users>(ChildSlot::Users);
}

std::shared_ptr<zemobjects::ParamHistory> Database::ParamHistory()
{
    return Child<zemobjects::ParamHistory>(ChildSlot::ParamHistory);
}

std::shared_ptr<zemobjects::Infos> Database::Infos()
{
    // Infos gets its own start instead of the default SetParent: the database is set first, so
    // that it is known when CreateInfos fills the object. The slot is already taken at that point,
    // so a read of Infos() from inside returns this same object.
    return Child<zemobjects::Infos>(ChildSlot::Infos, [this](zemobjects::Infos &infos) {
        infos.SetDatabase(this);
        infos.CreateInfos();
    });
}

std::shared_ptr<zemobjects::SysInfos> Database::SysInfos()
{
    return Child<zemobjects::SysInfos>(ChildSlot::SysInfos);
}

std::shared_ptr<zemobjects::InfoCaches> Database::InfoCaches()
{
    return Child<zemobjects::InfoCaches>(ChildSlot::InfoCaches);
}

std::shared_ptr<zemobjects::InfoActivity> Database::InfoActivity()
{
    return Child<zemobjects::InfoActivity>(ChildSlot::InfoActivity);
}

std::shared_ptr<zemobjects::DBAnalyzer> Database::DBAnalyzer()
{
    return Child<zemobjects::DBAnalyzer>(ChildSlot::DBAnalyzer);
}

std::shared_ptr<zemobjects::SQL> Database::SQL()
{
    return Child<zemobjects::SQL>(ChildSlot::SQL);
}

std::shared_ptr<zemobjects::DataArea> Database::DataArea()
{
    return Child<zemobjects::DataArea>(ChildSlot::DataArea);
}

std::shared_ptr<zemobjects::LogArea> Database::LogArea()
{
    return Child<zemobjects::LogArea>(ChildSlot::LogArea);
}

std::shared_ptr<zemobjects::AutoLog> Database::AutoLog()
{
    return Child<zemobjects::AutoLog>(ChildSlot::AutoLog);
}

std::shared_ptr<zemobjects::Catalog> Database::Catalog()
{
    return Child<zemobjects::Catalog>(ChildSlot::Catalog);
}

std::shared_ptr<zemobjects::SQLUsers> Database::SQLUsers()
{
    return Child<zemobjects::SQLUsers>(ChildSlot::SQLUsers);
}

std::shared_ptr<zemobjects::HotStandby> Database::HotStandby()
{
    // A node view never fills its own HotStandby slot; it passes the call on, so that all views of
    // a cluster see the one object of the official database. Callers in a node view must expect
    // null.
    if (m_nodeIndex >= 1) {
        const std::shared_ptr<zemobjects::Database> official = Official();
        return official ? official->HotStandby() : nullptr;
    }
    return Child<zemobjects::HotStandby>(ChildSlot::HotStandby);
}

std::shared_ptr<zemobjects::Database> Database::Official()
{
    // Locking the weak pointer keeps the official database alive for as long as the caller holds
    // the result.
    std::shared_ptr<zemobjects::Database> official = m_official.lock();
    if (!official)
        LastError()->SetLibraryError(
            QStringLiteral("The node view has no official database: it was cleaned up."));
    return official;
}

std::shared_ptr<zemobjects::TermcharSets> Database::TermcharSets()
{
    return Child<zemobjects::TermcharSets>(ChildSlot::TermcharSets);
}

std::shared_ptr<zemobjects::MapcharSets> Database::MapcharSets()
{
    return Child<zemobjects::MapcharSets>(ChildSlot::MapcharSets);
}

std::shared_ptr<zemobjects::KernelTrace> Database::KernelTrace()
{
    return Child<zemobjects::KernelTrace>(ChildSlot::KernelTrace);
}

std::shared_ptr<zemobjects::Files> Database::Files()
{
    return Child<zemobjects::Files>(ChildSlot::Files, [this](zemobjects::Files &files) {
        files.SetParent(this);
        files.SetLevel(0);
    });
}

std::shared_ptr<zemobjects::Shows> Database::Shows()
{
    return Child<zemobjects::Shows>(ChildSlot::Shows);
}

std::shared_ptr<zemobjects::Sessions> Database::Sessions()
{
    return Child<zemobjects::Sessions>(ChildSlot::Sessions);
}

std::shared_ptr<zemobjects::Snapshot> Database::Snapshot()
{
    return Child<zemobjects::Snapshot>(ChildSlot::Snapshot);
}

std::shared_ptr<zemobjects::CheckData> Database::CheckData()
{
    return Child<zemobjects::CheckData>(ChildSlot::CheckData);
}

std::shared_ptr<zemobjects::EnumDatabases> Database::EnumDatabases()
{
    // The empty start function replaces the default one, so no parent is set on this child. Its
    // CleanUp is still registered like that of the others.
    return Child<zemobjects::EnumDatabases>(ChildSlot::EnumDatabases,
                                            [](zemobjects::EnumDatabases &) {});
}

// Kept outside the child slots, so an error stays readable after CleanUpObjects. CleanUp does drop
// it, and the next call then creates an empty one, which is why the result is never null.
std::shared_ptr<zemobjects::LastError> Database::LastError()
{
    if (!m_lastError)
        m_lastError = std::make_shared<zemobjects::LastError>();
    return m_lastError;
}

std::shared_ptr<zemobjects::ZEMInfo> Database::ZEMInfo()
{
    return Child<zemobjects::ZEMInfo>(ChildSlot::ZEMInfo);
}

QString Database::Name() const
{
    // This short form applies only while no server name has been set, since the setters put
    // "<Local>" in place of an empty one.
    if (m_servername.isEmpty() && m_port <= 0)
        return m_databaseName;
    return dbname::MakeDBNameByPort(m_servername, m_port, m_databaseName);
}

void Database::SetName(const QString &name)
{
    QString serverPart;
    QString databaseName;
    dbname::SplitDBName(name, serverPart, databaseName);
    m_databaseName = databaseName;
    // A name without a server part leaves server and port as they were: after "srv:DB1", setting
    // "DB2" changes only the database name and still addresses srv.
    if (!serverPart.isEmpty())
        dbname::SplitServerName(serverPart, m_servername, m_port);
    if (m_servername.isEmpty())
        m_servername = LocalServer;
}

QString Database::Name2() const
{
    // BuildName2 comes from the modDBName of this library, not from the common one behind the
    // alias dbname.
    return IsLocal() ? m_databaseName : modDBName::BuildName2(m_servername, m_databaseName);
}

void Database::SetServername(const QString &servername)
{
    // Without a colon the port becomes 0; "host:abc" is all server name and keeps the port.
    dbname::SplitServerName(servername, m_servername, m_port);
    if (m_servername.isEmpty())
        m_servername = LocalServer;
    // Copied after the split and the fallback, so it carries no port and can be "<Local>".
    m_computerName = m_servername;
}

QString Database::Servername2() const
{
    return IsLocal() ? QString() : m_servername;
}

void Database::SetDatabaseName(const QString &databaseName)
{
    m_databaseName = platform::basic::Trim(databaseName).toUpper();
}

void Database::SetUserName(const QString &userName)
{
    // Only the first comma separates, so a password may contain commas: "adm, a,b" gives the user
    // "adm" and the password "a,b". Without a comma the name is stored untrimmed and the password
    // stays unchanged.
    const qsizetype comma = userName.indexOf(u',');
    if (comma < 0) {
        m_userName = userName;
        return;
    }
    m_userName = platform::basic::Trim(userName.left(comma));
    m_password = platform::basic::Trim(userName.mid(comma + 1));
}

// Version, installation root, operating system and UNICODE live in the ZEMInfo child and not in
// this object. CleanUpObjects drops that child, so values set through these methods go with it.
std::shared_ptr<zemobjects::Version> Database::Version()
{
    return ZEMInfo()->Version();
}

QString Database::InstRoot()
{
    return ZEMInfo()->InstRoot();
}

void Database::SetInstRoot(const QString &instRoot)
{
    ZEMInfo()->SetInstRoot(instRoot);
}

QString Database::OSType()
{
    return ZEMInfo()->OSType();
}

void Database::SetOSType(const QString &osType)
{
    ZEMInfo()->SetOSType(osType);
}

QString Database::OSName()
{
    return ZEMInfo()->OSName();
}

void Database::SetOSName(const QString &osName)
{
    ZEMInfo()->SetOSName(osName);
}

QString Database::OSString()
{
    const QString osType = OSType();
    // The type is added in parentheses only when known: name "A" with type "B" gives "A (B)".
    return osType.isEmpty() ? OSName() : OSName() + QStringLiteral(" (") + osType + u')';
}

bool Database::UNICODE()
{
    return ZEMInfo()->UNICODE();
}

void Database::SetUNICODE(bool unicode)
{
    ZEMInfo()->SetUNICODE(unicode);
}

bool Database::IsLocal() const
{
    // Compares with the placeholder only, ignoring case. The real host name of this computer
    // counts as remote, and so does a server name that is still empty.
    return m_servername.toUpper() == LocalServer.toUpper();
}

void Database::SetKernelWanted(ZEMDatabaseKernelConstants kernel)
{
    m_kernelWanted = kernel == zemKernelNone ? zemKernelFast : kernel;
}

QString Database::KernelWantedString() const
{
    return IsKnownKernel(m_kernelWanted) ? QString::fromUtf16(KernelWords[m_kernelWanted])
                                         : QString();
}

void Database::SetKernelWantedString(const QString &kernel)
{
    const QString word = kernel.toUpper();
    // Set before the search, so an empty or unknown word ends as FAST. Case does not matter:
    // "slow" matches entry 3.
    m_kernelWanted = zemKernelFast;
    for (int value = zemKernelFast; value <= zemKernelTest; ++value) {
        if (word == QStringView(KernelWords[value]))
            m_kernelWanted = ZEMDatabaseKernelConstants(value);
    }
}

QString Database::KernelSwitch(ZEMDatabaseKernelConstants kernel)
{
    return IsKnownKernel(kernel) ? QString::fromUtf16(KernelSwitches[kernel]) : QString();
}

QString Database::InstanceTypeStr() const
{
    switch (m_instanceType) {
    case zemInstanceTypeOLTP:
        return QStringLiteral("OLTP");
    case zemInstanceTypeAMB:
        return QStringLiteral("AMB");
    case zemInstanceTypeArchive:
        return QStringLiteral("ARCHIVE");
    }
    // Reached only for a value outside the enum.
    return {};
}

void Database::SetInstanceTypeStr(const QString &type)
{
    // The comparison is case-sensitive, unlike that of the kernel words: "amb" falls through to
    // OLTP, as does every other unknown text.
    if (type == u"AMB")
        m_instanceType = zemInstanceTypeAMB;
    else if (type == u"ARCHIVE")
        m_instanceType = zemInstanceTypeArchive;
    else
        m_instanceType = zemInstanceTypeOLTP;
}

qint32 Database::HSNodeType()
{
    const auto hotStandby = HotStandby();
    // Null means a node view without its official database. An index beyond the node list, such as
    // 3 with two nodes, also counts as no node type.
    if (!hotStandby || m_nodeIndex > hotStandby->NodeCount())
        return zemHSNTNone;
    return hotStandby->NodeType(m_nodeIndex);
}

bool Database::HSDirect()
{
    if (m_nodeIndex != 0)
        return false;
    // No null check is needed: with index 0 HotStandby() returns this object's own child, created
    // on demand.
    const qint32 nodeType = HotStandby()->NodeType(0);
    return nodeType == zemHSNTMaster || nodeType == zemHSNTStandby;
}

void Database::SetAutorefresh(qint32 interval)
{
    m_autorefresh = interval;
    modAutorefresh::SetAutorefresh(this, m_autorefresh);
}

bool Database::Console() const
{
    // An open session's own setting wins; the member answers only while there is no session. The
    // setter writes both, so the last value set here survives the end of the session. ConsoleLevel
    // works the same way.
    return m_session ? m_session->Console() : m_console;
}

void Database::SetConsole(bool console)
{
    if (m_session)
        m_session->SetConsole(console);
    m_console = console;
}

qint32 Database::ConsoleLevel() const
{
    return m_session ? m_session->ConsoleLevel() : m_consoleLevel;
}

void Database::SetConsoleLevel(qint32 level)
{
    if (m_session)
        m_session->SetConsoleLevel(level);
    m_consoleLevel = level;
}

bool Database::Connected() const
{
    return m_connected && !OfficialGone();
}

std::shared_ptr<ZEMServer> Database::GetZEMServer()
{
    // A node view without its official database must not go on using the shared session:
    // its callers then report the library error of a missing session.
    return OfficialGone() ? nullptr : m_session;
}

bool Database::Command(const QString &sCommand, Result *oResult)
{
    // The session may be dropped by a handler that runs while the command waits.
    const std::shared_ptr<ZEMServer> session = GetZEMServer();
    if (!session)
        return false;
    return session->Command(sCommand, oResult, m_nodeIndex);
}

void Database::Cancel()
{
    // Goes to the session directly, without the check in GetZEMServer. In a node view this is the
    // session shared with the official database.
    if (m_session)
        m_session->Cancel();
}

bool Database::Send(const QString &command, Result *result)
{
    if (Command(command, result))
        return true;
    detail::CopySessionError(*this);
    return false;
}

ZEMDatabaseStateConstants Database::StateValue()
{
    // Reading through State() creates the child when nobody has asked for it yet, so this and the
    // two setters below work at any time.
    return State()->Value();
}

void Database::SetDatabaseFull()
{
    State()->SetDatabaseFull(true);
}

void Database::SetLogFull()
{
    State()->SetLogFull(true);
}

void Database::CleanUpObjects()
{
    // Every child first lets go of this database, then all are dropped, in the same order.
    for (ChildEntry &entry : m_children) {
        // The first pass keeps every object alive while the others clean up, so a child that still
        // refers to another one does not meet a destroyed object.
        if (entry.object && entry.cleanUp)
            entry.cleanUp();
    }
    for (ChildEntry &entry : m_children) {
        entry.object.reset();
        // The function holds a raw pointer to the child and must not outlive it.
        entry.cleanUp = nullptr;
    }
    m_official.reset();
    // A node view lets go of the session it shared with its official database.
    if (m_nodeIndex >= 1) {
        // Only the reference is dropped here; the session itself belongs to the official database.
        // The node index stays, so the object remains a node view without an official database,
        // and GetZEMServer and HotStandby return null.
        m_session.reset();
        m_connected = false;
    }
}

void Database::CleanUp()
{
    // The refresh table may hold the last reference; this object must outlive the call.
    const std::shared_ptr<Database> keepAlive = weak_from_this().lock();
    // Must come before CleanUpObjects, which in a node view drops the session and the official
    // database; from then on no command could be sent.
    CloseSession();
    CleanUpObjects();
    m_lastError.reset();
    m_parent.reset();
    // A cleaned-up database is no longer refreshed on a timer it cannot serve.
    m_autorefresh = 0;
    modAutorefresh::Forget(this);
}

} // namespace zemobjects
