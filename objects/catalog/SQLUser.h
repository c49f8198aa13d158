#pragma once

#include "platform/basic/Basic.h"

#include <QDateTime>
#include <QString>

#include <initializer_list>

namespace zemobjects {

class Database;
class SQLUsers;

enum ZEMSQLUserModeConstants {
    zemSQLUserModeSysDBA = 0,
    zemSQLUserModeZEM = 1,
    zemSQLUserModeDBA = 2,
    zemSQLUserModeResource = 3,
    zemSQLUserModeStandard = 4,
};
enum ZEMSQLUserConnectConstants {
    zemSQLUserConnectSingle = 0,
    zemSQLUserConnectMultiple = 1,
    zemSQLUserConnectDisabled = 2,
};
enum ZEMSQLUserDefaultCodeConstants {
    zemSQLUserDefaultCodeDefault = 0,
    zemSQLUserDefaultCodeAscii = 1,
    zemSQLUserDefaultCodeUnicode = 2,
};
enum ZEMSQLUserItemTypeConstants {
    zemSQLUserItemTypeUser = 0,
    zemSQLUserItemTypeGroup = 1,
    zemSQLuserItemTypeUserInGroup = 2,
};

// One SQL user, user group or user of a group, with the statements that create, alter, copy,
// drop and rename it on the SQL session its list holds open. A name or password that a
// statement cannot carry safely is refused with a library error before anything is sent.
// The list is not owned; CleanUp clears it.
class SQLUser final
{
public:
    zemobjects::SQLUsers *Parent() const { return m_parent; }
    zemobjects::Database *Database() const;
    qint32 Index() const { return m_index; }
    QString Name() const;
    QString Groupname() const { return m_groupname; }
    void SetGroupname(const QString &groupname) { m_groupname = groupname; }
    QString UserName() const { return m_userName; }
    void SetUserName(const QString &userName) { m_userName = userName; }
    ZEMSQLUserItemTypeConstants ItemType() const;
    bool IsDBAUser() const;
    bool IsSystemUser() const;
    QString Password() const { return m_password; }
    void SetPassword(const QString &password) { m_password = password; }
    ZEMSQLUserModeConstants UserMode() const { return m_userMode; }
    void SetUserMode(ZEMSQLUserModeConstants mode) { m_userMode = mode; }
    QString UserModeString() const;
    // Any text that names no mode leaves the mode as it is.
    void SetUserModeString(const QString &mode);
    ZEMSQLUserConnectConstants UserConnect() const { return m_userConnect; }
    void SetUserConnect(ZEMSQLUserConnectConstants connect) { m_userConnect = connect; }
    // bExclusive: the wording EXCLUSIVE / NOT EXCLUSIVE; DISABLED in both wordings.
    QString UserConnectString(bool bExclusive = false) const;
    void SetUserConnectString(const QString &connect, bool bExclusive = false);
    qint32 PermLimit() const { return m_permLimit; }
    void SetPermLimit(qint32 limit) { m_permLimit = limit; }
    qint32 TempLimit() const { return m_tempLimit; }
    void SetTempLimit(qint32 limit) { m_tempLimit = limit; }
    qint32 MaxTimeout() const { return m_maxTimeout; }
    void SetMaxTimeout(qint32 timeout) { m_maxTimeout = timeout; }
    qint32 CostWarning() const { return m_costWarning; }
    void SetCostWarning(qint32 cost) { m_costWarning = cost; }
    qint32 CostLimit() const { return m_costLimit; }
    void SetCostLimit(qint32 cost) { m_costLimit = cost; }
    ZEMSQLUserDefaultCodeConstants DefaultCode() const { return m_defaultCode; }
    void SetDefaultCode(ZEMSQLUserDefaultCodeConstants code) { m_defaultCode = code; }
    QString DefaultCodeString() const;
    void SetDefaultCodeString(const QString &code);
    QDateTime CreateDate() const { return m_createDate; }
    void SetCreateDate(const QDateTime &date) { m_createDate = date; }
    QDateTime AlterDate() const { return m_alterDate; }
    void SetAlterDate(const QDateTime &date) { m_alterDate = date; }
    QDateTime PwdCreateDate() const { return m_pwdCreateDate; }
    void SetPwdCreateDate(const QDateTime &date) { m_pwdCreateDate = date; }
    bool IsReplicationUser() const { return m_isReplicationUser; }
    void SetIsReplicationUser(bool replication) { m_isReplicationUser = replication; }
    QString Comment() const { return m_comment; }
    void SetComment(const QString &comment) { m_comment = comment; }

    // For a user of a group, oSQLUser is the group whose settings the entry takes over.
    bool Create(zemobjects::SQLUser *oSQLUser = nullptr);
    // Alters the settings (then COMMIT) and, with sPassword, changes the password.
    bool Alter(const QString &sPassword = QString());
    // A new user with the settings of oSQLUser; only for users.
    bool Copy(zemobjects::SQLUser *oSQLUser);
    bool Delete(bool bRestrict = false);
    bool Rename(const QString &sNewName);
    void CleanUp() { m_parent = nullptr; }
    QString GetAlterUserPasswordCmd(const QString &sPassword) const;
    QString GetCopyUserCmd(const QString &sUsername) const;

    void SetParent(zemobjects::SQLUsers *parent) { m_parent = parent; }
    void SetIndex(qint32 index) { m_index = index; }
    // The default code the server holds for the entry, as last read or sent; an alter cannot
    // take it back to DEFAULT.
    void SetServerDefaultCode(ZEMSQLUserDefaultCodeConstants code) { m_serverDefaultCode = code; }
    QString CreateOptions() const;
    QString AlterOptions() const;

private:
    bool Refuse(const QString &text) const;
    bool CheckNames(std::initializer_list<QString> names) const;
    bool CheckPassword(const QString &password) const;
    bool Execute(const QString &statement) const;
    void CopySettings(const SQLUser &source, bool withReplication);
    void SetDatesNow();

    zemobjects::SQLUsers *m_parent = nullptr;
    qint32 m_index = 0;
    QString m_groupname;
    QString m_userName;
    QString m_password;
    ZEMSQLUserModeConstants m_userMode = zemSQLUserModeSysDBA;
    ZEMSQLUserConnectConstants m_userConnect = zemSQLUserConnectSingle;
    qint32 m_permLimit = 0;
    qint32 m_tempLimit = 0;
    qint32 m_maxTimeout = 0;
    qint32 m_costWarning = 0;
    qint32 m_costLimit = 0;
    ZEMSQLUserDefaultCodeConstants m_defaultCode = zemSQLUserDefaultCodeDefault;
    QDateTime m_createDate = platform::basic::FromOleDate(0);
    QDateTime m_alterDate = platform::basic::FromOleDate(0);
    QDateTime m_pwdCreateDate = platform::basic::FromOleDate(0);
    bool m_isReplicationUser = false;
    QString m_comment;
    ZEMSQLUserDefaultCodeConstants m_serverDefaultCode = zemSQLUserDefaultCodeDefault;
};

} // namespace zemobjects
