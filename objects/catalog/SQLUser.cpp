/*
 * Turns the fields of one SQL user, user group or user of a group into CREATE, ALTER, DROP and
 * RENAME statements and sends them through the database of the parent list. Which of the two names
 * is filled decides the item type and with it the form of the statement, while the server version
 * decides which options are written. The modifying methods check names, passwords and version
 * limits before anything goes out, and the local fields follow only once the server has accepted
 * the statement. A failed check leaves its text in the database's LastError; without a database
 * the methods just return false.
 */
#include "objects/catalog/SQLUser.h"

#include "objects/catalog/SQLUsers.h"
#include "objects/catalog/modQuote.h"
#include "objects/configuration/CommandText_p.h"
#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "objects/session/SessionErrors_p.h"
#include "objects/session/Version.h"

#include "platform/basic/Basic.h"

#include <QStringView>

using namespace Qt::StringLiterals;

namespace zemobjects {

namespace {

const QString NoListText = u"The SQL user belongs to no open user list."_s;
const QString BadNameText = u"The name \"%1\" cannot be sent in an SQL statement."_s;
const QString BadPasswordText
    = u"The password cannot be sent: it is empty or holds a line break or another control "
      u"character."_s;
const QString BadPlainPasswordText
    = u"The password of \"%1\" cannot be changed: it may not hold a double quote."_s;
const QString BadPlainNameText
    = u"The password of \"%1\" cannot be changed: the name may hold only letters, digits, "
      u"\"_\", \"#\", \"@\" and \"$\"."_s;
const QString DefaultCodeBackText
    = u"The default code of \"%1\" cannot be set back to DEFAULT by an alter."_s;
const QString DisableText = u"This server version cannot disable the connect of \"%1\"."_s;
const QString CopyOnlyUsersText = u"Only a user can be copied."_s;
const QString NoSourceText = u"No user to copy from is given."_s;

// The position in each table is the value of the matching enum, since the code casts between the
// two: "DBA" at 2 is zemSQLUserModeDBA. Reordering the entries would change the modes and codes
// sent.
constexpr QStringView ModeTexts[] = {u"SYSDBA", u"ADMIN", u"DBA", u"RESOURCE", u"STANDARD"};
constexpr QStringView CodeTexts[] = {u"DEFAULT", u"ASCII", u"UNICODE"};
constexpr qint32 Version760004 = zemVersion760003 + 1;

// Gives the position of the text regardless of its case, or -1 when it is not there; "dba" gives 2
// in ModeTexts. Only the text is turned to upper case, so the table entries must be upper case
// already.
template <size_t N> int IndexOf(const QStringView (&texts)[N], const QString &text)
{
    const QString upper = text.toUpper();
    for (size_t at = 0; at < N; ++at) {
        if (upper == texts[at])
            return int(at);
    }
    return -1;
}

// The version-dependent clauses the server takes. All start as false, so an entry without a
// database still gets its options, just without these clauses.
struct Gates
{
    bool upTo73 = false;
    bool from7403 = false;
    bool from760004 = false;
    bool connectOption = false;
};

Gates GatesOf(zemobjects::Database *database)
{
    Gates gates;
    if (!database)
        return gates;
    const auto version = database->Version();
    // This gate compares the main version only, so it covers every build of 7.3, while the next
    // two compare the full number.
    gates.upTo73 = version->NumberMain() <= zemversion73;
    gates.from7403 = version->Number() >= zemVersion7403;
    gates.from760004 = version->Number() >= Version760004;
    gates.connectOption = modQuote::ConnectOptionPossible(database);
    return gates;
}

// " <word> <number>" when the number is above 0, else " <word> NULL" or nothing.
QString Limit(const QString &word, qint32 value, bool nullWhenNone)
{
    // The leading blank lets the parts be joined without separators. A negative value counts as no
    // limit, like 0.
    if (value > 0)
        return u' ' + word + u' ' + QString::number(value);
    return nullWhenNone ? u' ' + word + u" NULL"_s : QString();
}

} // namespace

zemobjects::Database *SQLUser::Database() const
{
    return m_parent ? m_parent->Database() : nullptr;
}

// A user of a group shows as group and user joined by a colon, such as "STAFF:MILLER"; the others
// show their single name.
QString SQLUser::Name() const
{
    switch (ItemType()) {
    case zemSQLUserItemTypeUser:
        return m_userName;
    case zemSQLUserItemTypeGroup:
        return m_groupname;
    case zemSQLuserItemTypeUserInGroup:
        break;
    }
    return m_groupname + u':' + m_userName;
}

// The type is not stored but follows from the names, so setting or clearing one changes which
// statements the entry sends. With both names empty it counts as a user.
ZEMSQLUserItemTypeConstants SQLUser::ItemType() const
{
    if (m_groupname.isEmpty())
        return zemSQLUserItemTypeUser;
    return m_userName.isEmpty() ? zemSQLUserItemTypeGroup : zemSQLuserItemTypeUserInGroup;
}

bool SQLUser::IsDBAUser() const
{
    return m_userMode == zemSQLUserModeSysDBA || m_userMode == zemSQLUserModeDBA;
}

// AlterOptions leaves the user mode out of the statement for these entries.
bool SQLUser::IsSystemUser() const
{
    return m_userName == u"SYS" || m_userName == u"DOMAIN" || m_userName == u"SYSINFO"
           || m_userMode == zemSQLUserModeSysDBA || m_userMode == zemSQLUserModeZEM;
}

QString SQLUser::UserModeString() const
{
    const int mode = int(m_userMode);
    // The range check keeps a value cast from outside the enum from reading past the table; such a
    // value gives an empty text.
    return mode >= 0 && mode < int(std::size(ModeTexts)) ? ModeTexts[mode].toString() : QString();
}

void SQLUser::SetUserModeString(const QString &mode)
{
    const int found = IndexOf(ModeTexts, mode);
    if (found >= 0)
        m_userMode = ZEMSQLUserModeConstants(found);
}

QString SQLUser::UserConnectString(bool bExclusive) const
{
    switch (m_userConnect) {
    case zemSQLUserConnectSingle:
        return bExclusive ? u"EXCLUSIVE"_s : u"SINGLE"_s;
    case zemSQLUserConnectMultiple:
        return bExclusive ? u"NOT EXCLUSIVE"_s : u"MULTIPLE"_s;
    case zemSQLUserConnectDisabled:
        return u"DISABLED"_s;
    }
    return QString();
}

// Words of the other wording are ignored: with bExclusive set, "SINGLE" leaves the connect mode
// unchanged.
void SQLUser::SetUserConnectString(const QString &connect, bool bExclusive)
{
    const QString upper = connect.toUpper();
    if (upper == (bExclusive ? u"EXCLUSIVE"_s : u"SINGLE"_s))
        m_userConnect = zemSQLUserConnectSingle;
    else if (upper == (bExclusive ? u"NOT EXCLUSIVE"_s : u"MULTIPLE"_s))
        m_userConnect = zemSQLUserConnectMultiple;
    else if (!bExclusive && upper == u"DISABLED")
        m_userConnect = zemSQLUserConnectDisabled;
}

QString SQLUser::DefaultCodeString() const
{
    const int code = int(m_defaultCode);
    return code >= 0 && code < int(std::size(CodeTexts)) ? CodeTexts[code].toString() : QString();
}

void SQLUser::SetDefaultCodeString(const QString &code)
{
    const int found = IndexOf(CodeTexts, code);
    if (found >= 0)
        m_defaultCode = ZEMSQLUserDefaultCodeConstants(found);
}

// Writes only what is set. A DBA with a timeout of 30 and multiple connects, with no
// version-dependent clause, gives "DBA TIMEOUT 30 NOT EXCLUSIVE".
QString SQLUser::CreateOptions() const
{
    const Gates gates = GatesOf(Database());
    QString options = UserModeString();
    if (gates.upTo73)
        options += Limit(u"PERMLIMIT"_s, m_permLimit, false)
                   + Limit(u"TEMPLIMIT"_s, m_tempLimit, false);
    options += Limit(u"TIMEOUT"_s, m_maxTimeout, false)
               + Limit(u"COSTWARNING"_s, m_costWarning, false)
               + Limit(u"COSTLIMIT"_s, m_costLimit, false);
    if (m_userConnect == zemSQLUserConnectMultiple)
        options += u" NOT EXCLUSIVE"_s;
    // DEFAULT is expressed by leaving the clause out, here and in AlterOptions.
    if (gates.from7403 && m_defaultCode != zemSQLUserDefaultCodeDefault)
        options += u" DEFAULTCODE "_s + DefaultCodeString();
    if (gates.connectOption && m_userConnect == zemSQLUserConnectDisabled)
        options += u" DISABLE CONNECT"_s;
    if (gates.from760004 && m_isReplicationUser)
        options += u" REPLICATION"_s;
    return options;
}

// Unlike CreateOptions, this states cleared values too, because an omitted clause would not tell
// the server to drop an old limit. A standard user with nothing set and no version-dependent
// clause gives "STANDARD TIMEOUT NULL COSTWARNING NULL COSTLIMIT NULL EXCLUSIVE".
QString SQLUser::AlterOptions() const
{
    const Gates gates = GatesOf(Database());
    QString options = IsSystemUser() ? QString() : UserModeString();
    if (gates.upTo73)
        options
            += Limit(u"PERMLIMIT"_s, m_permLimit, true) + Limit(u"TEMPLIMIT"_s, m_tempLimit, true);
    options += Limit(u"TIMEOUT"_s, m_maxTimeout, true)
               + Limit(u"COSTWARNING"_s, m_costWarning, true)
               + Limit(u"COSTLIMIT"_s, m_costLimit, true);
    // A disabled user is written as EXCLUSIVE as well; the connect clause below carries the
    // disabled state.
    options += m_userConnect == zemSQLUserConnectMultiple ? u" NOT EXCLUSIVE"_s : u" EXCLUSIVE"_s;
    if (gates.from7403 && m_defaultCode != zemSQLUserDefaultCodeDefault)
        options += u" DEFAULTCODE "_s + DefaultCodeString();
    // Both states are written, so that a user disabled earlier can be enabled again.
    if (gates.connectOption)
        options += m_userConnect == zemSQLUserConnectDisabled ? u" DISABLE CONNECT"_s
                                                              : u" ENABLE CONNECT"_s;
    return options;
}

// Checks nothing itself: Alter passes the name and the password through its checks first, and
// other callers have to do the same. The result contains the password.
QString SQLUser::GetAlterUserPasswordCmd(const QString &sPassword) const
{
    return u"ALTER PASSWORD "_s + modQuote::QuoteName(m_userName) + u' '
           + platform::basic::SqlWord(sPassword);
}

// The entry's own name and password are those of the new user; sUsername is the existing user to
// copy from. As above, the checks are left to the caller.
QString SQLUser::GetCopyUserCmd(const QString &sUsername) const
{
    return u"CREATE USER "_s + modQuote::QuoteName(m_userName) + u" PASSWORD "_s
           + platform::basic::SqlWord(m_password) + u" LIKE "_s + modQuote::QuoteName(sUsername);
}

// Always returns false, so that a caller can record the error and leave in one return statement.
bool SQLUser::Refuse(const QString &text) const
{
    if (zemobjects::Database *database = Database())
        database->LastError()->SetLibraryError(text);
    return false;
}

// Stops at the first name that cannot be sent, so the error names that one only.
bool SQLUser::CheckNames(std::initializer_list<QString> names) const
{
    for (const QString &name : names) {
        if (!modQuote::IsNameCarried(name)) {
            // Control characters are replaced in the copy for the message, so a name with a line
            // break in it shows as "A?B" on one line.
            QString shown = name;
            for (QChar &c : shown) {
                if (c.category() == QChar::Other_Control)
                    c = u'?';
            }
            return Refuse(BadNameText.arg(shown));
        }
    }
    return true;
}

bool SQLUser::CheckPassword(const QString &password) const
{
    // Refuse runs only when a check fails, and its false then becomes the result.
    return (!password.isEmpty() && !platform::basic::HasControlCharacters(password))
           || Refuse(BadPasswordText);
}

bool SQLUser::Execute(const QString &statement) const
{
    zemobjects::Database *database = Database();
    return database && database->SQLExecute(statement);
}

// Takes over the settings but not names, password, comment or dates. The server's default code
// comes along, so that a later Alter of this entry can still tell whether a return to DEFAULT is
// being asked for.
void SQLUser::CopySettings(const SQLUser &source, bool withReplication)
{
    m_userMode = source.m_userMode;
    m_userConnect = source.m_userConnect;
    m_permLimit = source.m_permLimit;
    m_tempLimit = source.m_tempLimit;
    m_maxTimeout = source.m_maxTimeout;
    m_costWarning = source.m_costWarning;
    m_costLimit = source.m_costLimit;
    m_defaultCode = source.m_defaultCode;
    m_serverDefaultCode = source.m_serverDefaultCode;
    if (withReplication)
        m_isReplicationUser = source.m_isReplicationUser;
}

void SQLUser::SetDatesNow()
{
    // One reading of the local clock serves all three dates, so they are equal on a new entry.
    const QDateTime now = QDateTime::currentDateTime();
    m_createDate = now;
    m_alterDate = now;
    m_pwdCreateDate = now;
}

// Builds the statement for the item type, sends it and then brings the entry in line with what the
// server now holds. The password must be set beforehand except for a group, which has none.
bool SQLUser::Create(zemobjects::SQLUser *oSQLUser)
{
    zemobjects::Database *database = Database();
    if (!database)
        return false;
    QString statement;
    switch (ItemType()) {
    case zemSQLUserItemTypeUser:
        if (!CheckNames({m_userName}) || !CheckPassword(m_password))
            return false;
        statement = u"CREATE USER "_s + modQuote::QuoteName(m_userName) + u" PASSWORD "_s
                    + platform::basic::SqlWord(m_password) + u' ' + CreateOptions();
        break;
    case zemSQLUserItemTypeGroup:
        if (!CheckNames({m_groupname}))
            return false;
        statement
            = u"CREATE USERGROUP "_s + modQuote::QuoteName(m_groupname) + u' ' + CreateOptions();
        break;
    case zemSQLuserItemTypeUserInGroup:
        if (!CheckNames({m_userName, m_groupname}) || !CheckPassword(m_password))
            return false;
        // No options are sent for a user of a group, as the settings come from the group.
        statement = u"CREATE USER "_s + modQuote::QuoteName(m_userName) + u" PASSWORD "_s
                    + platform::basic::SqlWord(m_password) + u" USERGROUP "_s
                    + modQuote::QuoteName(m_groupname);
        break;
    }
    // Without the connect option a disabled user would be created able to connect.
    if (ItemType() != zemSQLuserItemTypeUserInGroup && m_userConnect == zemSQLUserConnectDisabled
        && !modQuote::ConnectOptionPossible(database))
        return Refuse(DisableText.arg(Name()));
    if (!Execute(statement))
        return false;
    if (ItemType() == zemSQLuserItemTypeUserInGroup) {
        // Without the group object the creation still succeeds, but the entry keeps the settings
        // it had.
        if (oSQLUser)
            CopySettings(*oSQLUser, true);
    } else {
        // Servers before 7.4.03 were sent no DEFAULTCODE clause, so DEFAULT is recorded for them
        // whatever the entry says.
        m_serverDefaultCode
            = GatesOf(database).from7403 ? m_defaultCode : zemSQLUserDefaultCodeDefault;
    }
    SetDatesNow();
    return true;
}

// Sends up to three steps: the ALTER with the settings, a COMMIT and the password change. They are
// separate, so a failing password change leaves the committed settings in place.
bool SQLUser::Alter(const QString &sPassword)
{
    zemobjects::Database *database = Database();
    if (!database)
        return false;
    const ZEMSQLUserItemTypeConstants type = ItemType();
    // For DOMAIN and the SYSDBA mode the password goes out with the USER_PUT command instead of an
    // ALTER PASSWORD statement, which brings stricter rules for the name and password below.
    const bool viaUserPut = m_userName.toUpper() == u"DOMAIN" || m_userMode == zemSQLUserModeSysDBA;
    // Everything is checked before the first statement goes out.
    if (type != zemSQLuserItemTypeUserInGroup) {
        if (!CheckNames({type == zemSQLUserItemTypeGroup ? m_groupname : m_userName}))
            return false;
        // An alter has no clause for DEFAULT. If the server holds ASCII and the entry now says
        // DEFAULT, the clause would be left out and the server would silently keep ASCII.
        if (m_defaultCode == zemSQLUserDefaultCodeDefault
            && m_serverDefaultCode != zemSQLUserDefaultCodeDefault)
            return Refuse(DefaultCodeBackText.arg(Name()));
        // AlterOptions would drop the disable clause on such a server, and the user could go on
        // connecting while the call reported success.
        if (m_userConnect == zemSQLUserConnectDisabled
            && !modQuote::ConnectOptionPossible(database))
            return Refuse(DisableText.arg(Name()));
    }
    if (!sPassword.isEmpty()) {
        // USER_PUT takes the name without quotes, so it must be a plain word.
        if (viaUserPut && !modQuote::IsWordCarried(m_userName))
            return Refuse(BadPlainNameText.arg(m_userName));
        if (!CheckNames({m_userName}) || !CheckPassword(sPassword))
            return false;
        // The command's quoted values end at the next double quote, and older servers read
        // no quoted values at all.
        if (viaUserPut && sPassword.contains(u'"'))
            return Refuse(BadPlainPasswordText.arg(m_userName));
        if (viaUserPut && !detail::CheckQuotableValues(*database, {{u"password", sPassword}}))
            return false;
    }
    // A user of a group has no settings of its own to alter, so for it the call can only change
    // the password.
    if (type != zemSQLuserItemTypeUserInGroup) {
        const QString statement = type == zemSQLUserItemTypeGroup
                                      ? u"ALTER USERGROUP "_s + modQuote::QuoteName(m_groupname)
                                      : u"ALTER USER "_s + modQuote::QuoteName(m_userName);
        if (!Execute(statement + u' ' + AlterOptions()))
            return false;
        m_alterDate = QDateTime::currentDateTime();
        // The same condition as in AlterOptions, so the code is recorded only if the statement
        // really carried it.
        if (GatesOf(database).from7403 && m_defaultCode != zemSQLUserDefaultCodeDefault)
            m_serverDefaultCode = m_defaultCode;
        if (!Execute(u"COMMIT"_s))
            return false;
    }
    if (sPassword.isEmpty())
        return true;
    if (!viaUserPut)
        return Execute(GetAlterUserPasswordCmd(sPassword));
    if (database->Command(u"USER_PUT "_s + m_userName + u" PASSWORD="_s
                          + platform::basic::CommandOptionValue(sPassword)))
        return true;
    // USER_PUT does not run through SQLExecute, so its error has to be taken over from the session
    // for callers that read LastError.
    detail::CopySessionError(*database);
    return false;
}

// This entry must already hold the new user's name and password; oSQLUser is only read.
bool SQLUser::Copy(zemobjects::SQLUser *oSQLUser)
{
    if (!Database())
        return false;
    if (ItemType() != zemSQLUserItemTypeUser)
        return Refuse(CopyOnlyUsersText);
    if (!oSQLUser)
        return Refuse(NoSourceText);
    if (!CheckNames({m_userName, oSQLUser->UserName()}) || !CheckPassword(m_password))
        return false;
    if (!Execute(GetCopyUserCmd(oSQLUser->UserName())))
        return false;
    // The replication flag stays as it is, because the copy statement has no REPLICATION clause.
    CopySettings(*oSQLUser, false);
    SetDatesNow();
    return true;
}

// Removes the user or group on the server only; the entry keeps its fields and its place in the
// list.
bool SQLUser::Delete(bool bRestrict)
{
    if (!Database())
        return false;
    QString statement;
    switch (ItemType()) {
    case zemSQLUserItemTypeUser:
        if (!CheckNames({m_userName}))
            return false;
        statement = u"DROP USER "_s + modQuote::QuoteName(m_userName)
                    + (bRestrict ? u" RESTRICT"_s : QString());
        break;
    case zemSQLUserItemTypeGroup:
        if (!CheckNames({m_groupname}))
            return false;
        statement = u"DROP USERGROUP "_s + modQuote::QuoteName(m_groupname)
                    + (bRestrict ? u" RESTRICT"_s : QString());
        break;
    case zemSQLuserItemTypeUserInGroup:
        if (!CheckNames({m_userName}))
            return false;
        // The user name alone identifies a user of a group, and bRestrict has no effect here.
        statement = u"DROP USER "_s + modQuote::QuoteName(m_userName);
        break;
    }
    return Execute(statement);
}

bool SQLUser::Rename(const QString &sNewName)
{
    if (!Database())
        return false;
    const bool group = ItemType() == zemSQLUserItemTypeGroup;
    // For a user of a group this is the user name, so the group keeps its name. It refers to the
    // member itself, so the statement must be built before the new name is stored.
    const QString &current = group ? m_groupname : m_userName;
    if (!CheckNames({current, sNewName}))
        return false;
    if (!Execute((group ? u"RENAME USERGROUP "_s : u"RENAME USER "_s) + modQuote::QuoteName(current)
                 + u" TO "_s + modQuote::QuoteName(sNewName)))
        return false;
    (group ? m_groupname : m_userName) = sNewName;
    return true;
}

} // namespace zemobjects
