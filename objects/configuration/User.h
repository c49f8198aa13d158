#pragma once

#include <QString>

#include <memory>

namespace zemobjects {

class Database;
class UserRights;
class Users;

enum ZEMUserTypeConstants { zemUTDefault = 0, zemUTZEM = 1, zemUTDBA = 2 };
enum SQLUserModeConstants { zemSQLUMDBA = 0, zemSQLUMResource = 1, zemSQLUMStandard = 2 };

// One operator of the administration server: its settings as the server reports them, the
// passwords a caller sets for the next change, and its server and GUI rights. The owning list
// is not owned; CleanUp clears it and drops both rights collections.
class User final
{
public:
    zemobjects::Users *Parent() const { return m_parent; }
    zemobjects::Database *Database() const;
    qint32 Index() const { return m_index; }
    QString Name() const { return m_name; }
    void SetName(const QString &name) { m_name = name; }
    void SetPassword(const QString &password) { m_password = password; }
    QString Password() const { return m_password; }
    // Created empty on first read.
    std::shared_ptr<UserRights> ServerRights();
    std::shared_ptr<UserRights> GUIRights();
    bool SecondPwdEnabled() const { return m_secondPwdEnabled; }
    void SetSecondPwdEnabled(bool enabled) { m_secondPwdEnabled = enabled; }
    QString SecondPwd() const { return m_secondPwd; }
    void SetSecondPwd(const QString &password) { m_secondPwd = password; }
    bool ZEMUser() const { return m_zemUser; }
    void SetZEMUser(bool value) { m_zemUser = value; }
    bool SQLUser() const { return m_sqlUser; }
    void SetSQLUser(bool value) { m_sqlUser = value; }
    SQLUserModeConstants SQLUserMode() const { return m_sqlUserMode; }
    void SetSQLUserMode(SQLUserModeConstants mode) { m_sqlUserMode = mode; }
    // "DBA", "RESOURCE", "STANDARD"; the let ignores any other word.
    QString SQLUserModeString() const;
    void SetSQLUserModeString(const QString &mode);
    bool Disabled() const { return m_disabled; }
    void SetDisabled(bool disabled) { m_disabled = disabled; }
    QString Systemname() const { return m_systemname; }
    void SetSystemname(const QString &name) { m_systemname = name; }
    QString SystemPwd() const { return m_systemPwd; }
    void SetSystemPwd(const QString &password) { m_systemPwd = password; }
    QString Comment() const { return m_comment; }
    void SetComment(const QString &comment) { m_comment = comment; }
    ZEMUserTypeConstants UserType() const { return m_userType; }
    void SetUserType(ZEMUserTypeConstants type) { m_userType = type; }
    // "ZEM" type 1, "DBA" type 2, any other text type 0.
    void SetUserTypeStr(const QString &type);

    bool Refresh();
    bool Create();
    bool Save(bool SecondPwd = false, bool SystemPwd = false);
    bool ChangePassword();
    bool ChangeSecondPassword();
    bool ChangeSystemPassword();
    bool Delete();
    // Copies of the other operator's rights; nothing is sent.
    void InitServerRights(zemobjects::User *user);
    void InitGUIRights(zemobjects::User *user);
    void CleanUp();

    // Library-internal.
    void SetParent(zemobjects::Users *parent) { m_parent = parent; }
    void SetIndex(qint32 index) { m_index = index; }
    // "<name>+" or "<name>-" for each right, joined by ","; "" when never created.
    QString ServerRightsString() const;
    QString GUIRightsString() const;

private:
    // Sends a password change and re-reads the operator.
    bool ChangeAndRefresh(bool (*put)(zemobjects::Database &, zemobjects::User &));
    static void CopyRights(UserRights &target, const std::shared_ptr<UserRights> &source);

    zemobjects::Users *m_parent = nullptr;
    qint32 m_index = 0;
    QString m_name;
    QString m_password;
    std::shared_ptr<UserRights> m_serverRights;
    std::shared_ptr<UserRights> m_guiRights;
    bool m_secondPwdEnabled = false;
    QString m_secondPwd;
    bool m_zemUser = false;
    bool m_sqlUser = false;
    SQLUserModeConstants m_sqlUserMode = zemSQLUMDBA;
    bool m_disabled = false;
    QString m_systemname;
    QString m_systemPwd;
    QString m_comment;
    ZEMUserTypeConstants m_userType = zemUTDefault;
};

} // namespace zemobjects
