#pragma once

#include "objects/session/DatabaseLink.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <memory>

namespace zemobjects {

class AutoLog;
class Backup;
class Catalog;
class CheckData;
class DataArea;
class DBAnalyzer;
class EnumDatabases;
class Files;
class HotStandby;
class InfoActivity;
class InfoCaches;
class Infos;
class KernelTrace;
class LogArea;
class LogMode;
class MapcharSets;
class Parameters;
class ParamHistory;
class RestartInfo;
class Sessions;
class Shows;
class Snapshot;
class SQL;
class SQLUsers;
class State;
class SysInfos;
class TermcharSets;
class Users;
class Volumes;
class ZEMInfo;

enum ZEMDatabaseKernelConstants : int {
    zemKernelNone = 0,
    zemKernelFast = 1,
    zemKernelQuick = 2,
    zemKernelSlow = 3,
    zemKernelTest = 4,
};
enum ZEMDatabaseInstanceTypeConstants : int {
    zemInstanceTypeOLTP = 0,
    zemInstanceTypeAMB = 1,
    zemInstanceTypeArchive = 2,
};
enum ZEMOSConstants { zemOSUnknown = 0, zemOSWin32 = 1, zemOSUnix = 2 };
enum ZEMBackupStateActionConstants { zemBSStart = 0, zemBSRefresh = 1, zemBSStop = 2 };

// The root object of one database instance: connection data, the session with the
// administration server, the child objects (created on first read, kept until CleanUpObjects
// or CleanUp), state changes and sub-sessions. Held by std::shared_ptr; children and the
// session point back to it without owning it, and CleanUp (or the destructor) clears those
// links. A node view looks at one node of a hot standby cluster through the session of its
// official database.
class Database final : public QObject,
                       public DatabaseLink,
                       public std::enable_shared_from_this<Database>
{
    Q_OBJECT

public:
    Database();
    ~Database() override;

    // The client's own object; not used by the library.
    std::shared_ptr<void> Parent() const { return m_parent; }
    void SetParent(std::shared_ptr<void> parent) { m_parent = std::move(parent); }
    zemobjects::Database *Database_() { return this; }

    std::shared_ptr<zemobjects::RestartInfo> RestartInfo();
    std::shared_ptr<zemobjects::State> State();
    std::shared_ptr<zemobjects::Backup> Backup();
    std::shared_ptr<zemobjects::Parameters> Parameters();
    std::shared_ptr<zemobjects::LogMode> LogMode();
    std::shared_ptr<zemobjects::Volumes> Volumes();
    std::shared_ptr<zemobjects::Users> Users();
    std::shared_ptr<zemobjects::ParamHistory> ParamHistory();
    std::shared_ptr<zemobjects::TermcharSets> TermcharSets();
    std::shared_ptr<zemobjects::MapcharSets> MapcharSets();
    std::shared_ptr<zemobjects::KernelTrace> KernelTrace();
    // The top of the server's file tree (level 0).
    std::shared_ptr<zemobjects::Files> Files();
    std::shared_ptr<zemobjects::Shows> Shows();
    std::shared_ptr<zemobjects::Sessions> Sessions();
    std::shared_ptr<zemobjects::Infos> Infos();
    std::shared_ptr<zemobjects::SysInfos> SysInfos();
    std::shared_ptr<zemobjects::InfoCaches> InfoCaches();
    std::shared_ptr<zemobjects::InfoActivity> InfoActivity();
    std::shared_ptr<zemobjects::DBAnalyzer> DBAnalyzer();
    std::shared_ptr<zemobjects::SQL> SQL();
    std::shared_ptr<zemobjects::DataArea> DataArea();
    std::shared_ptr<zemobjects::LogArea> LogArea();
    std::shared_ptr<zemobjects::AutoLog> AutoLog();
    std::shared_ptr<zemobjects::Catalog> Catalog();
    std::shared_ptr<zemobjects::SQLUsers> SQLUsers();
    // A node view returns its official database's object; without one (never set, gone or
    // cleaned up) null, with a library error.
    std::shared_ptr<zemobjects::HotStandby> HotStandby();
    std::shared_ptr<zemobjects::Snapshot> Snapshot();
    std::shared_ptr<zemobjects::CheckData> CheckData();
    std::shared_ptr<zemobjects::EnumDatabases> EnumDatabases();
    std::shared_ptr<zemobjects::LastError> LastError() override;
    std::shared_ptr<zemobjects::ZEMInfo> ZEMInfo();

    // <server>[:<port>]:<database>, or the database name alone without server and port.
    QString Name() const;
    void SetName(const QString &name);
    QString Name2() const;
    QString Servername() const { return m_servername; }
    void SetServername(const QString &servername);
    QString Servername2() const;
    qint32 Port() const { return m_port; }
    void SetPort(qint32 port) { m_port = port; }
    QString DatabaseName() const { return m_databaseName; }
    // Stored trimmed and upper-cased.
    void SetDatabaseName(const QString &databaseName);
    QString UserName() const { return m_userName; }
    // "<user>,<password>" sets both, trimmed.
    void SetUserName(const QString &userName);
    QString Password() const { return m_password; }
    void SetPassword(const QString &password) { m_password = password; }
    bool Encryption() const { return m_encryption; }
    void SetEncryption(bool encryption) { m_encryption = encryption; }
    QString Systemname() const { return m_systemname; }
    void SetSystemname(const QString &systemname) { m_systemname = systemname; }
    QString ComputerName() const { return m_computerName; }
    std::shared_ptr<zemobjects::Version> Version() override;
    QString InstRoot();
    void SetInstRoot(const QString &instRoot);
    QString OSType();
    void SetOSType(const QString &osType);
    QString OSName();
    void SetOSName(const QString &osName);
    QString OSString();
    bool UNICODE();
    void SetUNICODE(bool unicode);
    bool IsLocal() const;
    ZEMDatabaseKernelConstants Kernel() const { return m_kernel; }
    void SetKernel(ZEMDatabaseKernelConstants kernel) { m_kernel = kernel; }
    ZEMDatabaseKernelConstants KernelWanted() const { return m_kernelWanted; }
    // 0 stores zemKernelFast.
    void SetKernelWanted(ZEMDatabaseKernelConstants kernel);
    QString KernelWantedString() const;
    void SetKernelWantedString(const QString &kernel);
    ZEMDatabaseInstanceTypeConstants InstanceType() const { return m_instanceType; }
    void SetInstanceType(ZEMDatabaseInstanceTypeConstants type) { m_instanceType = type; }
    QString InstanceTypeStr() const;
    void SetInstanceTypeStr(const QString &type);
    ZEMOSConstants OS() const { return m_os; }
    void SetOS(ZEMOSConstants os) { m_os = os; }
    // False for a node view whose official database is gone.
    bool Connected() const;
    QString UsernameSQL() const { return m_usernameSql; }
    QString PasswordSQL() const { return m_passwordSql; }
    bool ConnectedSQL() const { return m_connectedSql; }
    bool ConnectedUtil() const { return m_connectedUtil; }
    bool ConnectedService() const { return m_connectedService; }
    bool ConnectedDB() const { return m_connectedDb; }
    // Bytes; 0 until read.
    qint32 PageSize() const { return m_pageSize; }
    void SetPageSize(qint32 pageSize) { m_pageSize = pageSize; }
    QString RunDirectory() const { return m_runDirectory; }
    void SetRunDirectory(const QString &runDirectory) { m_runDirectory = runDirectory; }
    qint32 HSNodeType();
    qint32 HSNodeIndex() const { return m_nodeIndex; }
    bool HSDirect();
    // Milliseconds; 1 to 9,999 are stored as 10,000, 0 or less switch it off.
    qint32 Autorefresh() const { return m_autorefresh; }
    void SetAutorefresh(qint32 interval);
    bool Console() const;
    void SetConsole(bool console);
    qint32 ConsoleLevel() const;
    void SetConsoleLevel(qint32 level);

    bool OpenSession(bool bRefresh = false);
    bool CloseSession();
    bool OpenHotstandbyNode(zemobjects::Database *oOfficial, qint32 lNode, bool bRefresh = false);
    bool CloseHotstandbyNode() { return false; }
    bool EnumerateDatabases();

    bool OfflineDB(bool bImmediate = false);
    bool ColdDB(bool bImmediate = false) { return AdminDB(bImmediate); }
    bool AdminDB(bool bImmediate = false);
    bool OnlineDB(bool bUntilDate = false, const QDateTime &dUntilDate = QDateTime());
    bool RestartDB(bool bImmediate = false, bool bUntilDate = false,
                   const QDateTime &dUntilDate = QDateTime());
    bool Clear();
    bool LoadSysTab(const QString &sDBA = QString(), const QString &sDBAPwd = QString(),
                    const QString &sDOMPwd = QString(), QString *sResult = nullptr);
    bool LoadTutorial(QString *sResult = nullptr);
    bool InitConfig();
    bool Activate(const QString &sDBA = QString(), const QString &sDBAPwd = QString());
    bool Drop(bool bWithoutFiles = false);
    bool Register(ZEMDatabaseKernelConstants lRegKernel = zemKernelNone);
    bool Unregister(ZEMDatabaseKernelConstants lRegKernel);

    // The one entry of every administration command; a node view's commands travel as
    // "hss_execute <node> <command>". Does not touch LastError; false without a session.
    bool Command(const QString &sCommand, Result *oResult = nullptr) override;
    void Cancel();

    bool UtilConnect(const QString &sUsername = QString(), const QString &sPassword = QString());
    bool UtilExecute(const QString &sCommand, Result *oResult = nullptr);
    bool UtilRelease();
    bool SQLConnect(const QString &sUsername = QString(), const QString &sPassword = QString());
    // bContinue is written only when oResult is given.
    bool SQLExecute(const QString &sCommand, Result *oResult = nullptr, bool *bContinue = nullptr);
    bool SQLInfo(const QString &sCommand, Result &oResult);
    bool SQLFetch(Result &oResult, bool *bContinue = nullptr);
    bool SQLRelease();
    bool DBConnect(const QString &sUsername = QString(), const QString &sPassword = QString());
    bool DBExecute(const QString &sCommand, Result *oResult = nullptr, bool bNice = false,
                   bool *bContinue = nullptr);
    bool DBFetch(Result &oResult, bool bNice = false, bool *bContinue = nullptr);
    bool DBRelease();
    bool ServiceConnect();
    bool ServiceRelease();
    bool GetDefault(const QString &sName, QString &sValue);

    void CleanUpObjects();
    void CleanUp();

    // Library-internal.
    // Null for a node view whose official database is gone.
    std::shared_ptr<ZEMServer> GetZEMServer() override;
    void RaiseStateRefreshed() { emit StateRefreshed(); }
    void RaiseBackupState(ZEMBackupStateActionConstants action) { emit BackupState(action); }
    bool ReadServerInfo();
    bool ReadBaseParameters();
    // "-f", "-q", "-s", "-t" for the kernels 1 to 4, else "".
    static QString KernelSwitch(ZEMDatabaseKernelConstants kernel);
    ZEMDatabaseStateConstants StateValue() override;
    void SetDatabaseFull() override;
    void SetLogFull() override;

signals:
    void StateRefreshed();
    void BackupState(zemobjects::ZEMBackupStateActionConstants action);

private:
    // Release order of CleanUpObjects; slots of children built later stay empty until then.
    enum class ChildSlot {
        RestartInfo,
        State,
        Backup,
        Infos,
        SysInfos,
        ParamHistory,
        InfoCaches,
        InfoActivity,
        DBAnalyzer,
        SQL,
        DataArea,
        LogArea,
        Parameters,
        Volumes,
        TermcharSets,
        MapcharSets,
        Users,
        LogMode,
        KernelTrace,
        Files,
        Shows,
        AutoLog,
        Catalog,
        Sessions,
        SQLUsers,
        HotStandby,
        ZEMInfo,
        Snapshot,
        CheckData,
        EnumDatabases,
        Count
    };
    struct ChildEntry
    {
        std::shared_ptr<void> object;
        std::function<void()> cleanUp;
    };

    // The child in the slot, created on first read and handed to init (by default its
    // parent is set).
    template <class T> std::shared_ptr<T> Child(ChildSlot slot);
    template <class T, class Init> std::shared_ptr<T> Child(ChildSlot slot, Init init);
    enum class SessionRead { Done, Failed, StateFailed };
    // Steps 7 to 12 of an open: parameter session, server information, base parameters, hot
    // standby (not for a node view), state; a failed step aborts the parameter session.
    // StateFailed: everything but the state refresh was read.
    SessionRead ReadSessionData(bool bRefresh, bool withHotStandby);
    // Checks the state reached after a state change command.
    bool CheckState(ZEMDatabaseStateConstants wanted);
    // A node view's official database; null with a library error when it is gone.
    std::shared_ptr<zemobjects::Database> Official();
    bool OfficialGone() const { return m_nodeIndex >= 1 && m_official.expired(); }
    bool ChangeStateBelow72(ZEMDatabaseStateConstants wanted, bool bImmediate, bool bUntilDate,
                            const QDateTime &dUntilDate);
    bool RunUtilityStatement(const QString &statement, bool *connectFailed = nullptr);
    // Sends and, on failure, copies the session's error into LastError.
    bool Send(const QString &command, Result *result = nullptr);
    QString ConnectCommand(const QString &word, const QString &user, const QString &password) const;
    void ReleaseSession();

    std::shared_ptr<void> m_parent;
    std::shared_ptr<ZEMServer> m_session;
    std::array<ChildEntry, size_t(ChildSlot::Count)> m_children;
    std::shared_ptr<zemobjects::LastError> m_lastError;
    QString m_servername;
    QString m_databaseName;
    QString m_userName;
    QString m_password;
    bool m_encryption = false;
    qint32 m_port = 0;
    QString m_systemname;
    QString m_computerName;
    ZEMDatabaseKernelConstants m_kernel = zemKernelNone;
    ZEMDatabaseKernelConstants m_kernelWanted = zemKernelFast;
    ZEMDatabaseInstanceTypeConstants m_instanceType = zemInstanceTypeOLTP;
    ZEMOSConstants m_os = zemOSUnknown;
    bool m_console = false;
    qint32 m_consoleLevel = 0;
    qint32 m_autorefresh = 0;
    bool m_connected = false;
    qint32 m_pageSize = 0;
    QString m_runDirectory;
    QString m_usernameSql;
    QString m_passwordSql;
    bool m_connectedSql = false;
    bool m_connectedUtil = false;
    bool m_connectedService = false;
    bool m_connectedDb = false;
    // Node view only: the official database, without keeping it alive; dropped by
    // CleanUpObjects and by the official database's clean-up.
    std::weak_ptr<zemobjects::Database> m_official;
    qint32 m_nodeIndex = 0;
};

template <class T, class Init> std::shared_ptr<T> Database::Child(ChildSlot slot, Init init)
{
    ChildEntry &entry = m_children[size_t(slot)];
    if (!entry.object) {
        auto child = std::make_shared<T>();
        entry.object = child;
        entry.cleanUp = [raw = child.get()] { raw->CleanUp(); };
        init(*child);
    }
    return std::static_pointer_cast<T>(entry.object);
}

template <class T> std::shared_ptr<T> Database::Child(ChildSlot slot)
{
    return Child<T>(slot, [this](T &child) { child.SetParent(this); });
}

} // namespace zemobjects
