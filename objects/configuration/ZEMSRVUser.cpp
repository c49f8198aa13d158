/*
 * Reads operators and their rights from the server into User objects and sends changes back as
 * user_ commands. GetAllUsers runs each listed name through GetUser, which ends with
 * GetUserRights, so an operator costs two commands and a failure in either makes the whole call
 * false. Functions that store, create or delete check the texts first and send nothing when a
 * check fails. CheckPut and PutUser both ask IsBelow74, and their conditions must stay in step, so
 * that the clauses that are sent are the ones that were checked.
 */
#include "objects/configuration/ZEMSRVUser.h"

#include "objects/configuration/CommandText_p.h"
#include "objects/configuration/User.h"
#include "objects/configuration/UserRight.h"
#include "objects/configuration/UserRights.h"
#include "objects/configuration/Users.h"
#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "objects/session/Result.h"
#include "objects/session/Version.h"

#include "platform/basic/Basic.h"

namespace zemobjects::ZEMSRVUser {

using namespace Qt::StringLiterals;

namespace {

// GetUser puts these two texts in place of the server's comment for the two special operators.
const QString FirstOperatorComment = u"First Zemwork Operator"_s;
const QString SysdbaComment = u"Database System Administrator (SYSDBA)"_s;

QString YesNo(bool value)
{
    return value ? u"YES"_s : u"NO"_s;
}

bool IsYes(const QString &value)
{
    return value.toUpper() == u"YES";
}

// A missing version counts as old, so the clauses for servers before 7.4 are then checked and
// sent.
bool IsBelow74(zemobjects::Database &database)
{
    const auto version = database.Version();
    return !version || version->Number() < zemversion74;
}

// The first line of a configuration value; "" when the command fails.
QString ConfigValue(zemobjects::Database &database, const QString &name)
{
    Result result;
    // A failure is not passed on. GetAllUsers compares the result with names that are not empty,
    // so "" simply matches no operator.
    if (!database.Command(u"zem_configget "_s + name, &result))
        return QString();
    return platform::basic::Trim(result.GetLine());
}

// A value of a user_put clause; in double quotes when a blank would split it.
QString Value(const QString &value)
{
    return detail::CommandValue(value, false);
}

// The clause is passed with its equals sign, and the value follows without a blank, as in
// "user_put OP PASSWORD=abc".
bool Put(zemobjects::Database &database, zemobjects::User &user, const QString &clause,
         const QString &value)
{
    if (!CheckName(database, user.Name()) || !CheckPassword(database, value))
        return false;
    return database.Command(u"user_put "_s + user.Name() + u' ' + clause + Value(value));
}

} // namespace

bool CheckName(zemobjects::Database &database, const QString &name)
{
    // A comma or an equals sign would split the logon of user_create or a clause of user_put.
    const bool ok = detail::IsCommandWord(name) && !name.contains(u',') && !name.contains(u'=');
    if (!ok)
        database.LastError()->SetLibraryError(
            u"The operator name \"%1\" cannot be sent to the server: it must be one word "
            u"without commas, equals signs, double quotes or line breaks."_s.arg(name));
    return ok;
}

// The second check concerns values that would need quotes, such as a password with a blank; the
// first looks at the text itself.
bool CheckPassword(zemobjects::Database &database, const QString &password)
{
    return detail::CheckCommandTexts(database, {{u"password", password}})
           && detail::CheckQuotableValues(database, {{u"password", password}});
}

bool CheckPut(zemobjects::Database &database, zemobjects::User &user, bool SecondPwd,
              bool SystemPwd)
{
    // The system name and password go only to servers before 7.4.
    const QString systemName = IsBelow74(database) ? user.Systemname() : QString();
    const QString systemPassword = IsBelow74(database) && SystemPwd ? user.SystemPwd() : QString();
    const QString secondPassword = SecondPwd ? user.SecondPwd() : QString();
    // The name comes first, so its error is the one reported when several texts are bad. The
    // comment is missing from the last check because PutUser puts it in quotes on each release.
    return CheckName(database, user.Name())
           && detail::CheckCommandTexts(
               database, {{u"system name", user.Systemname()},
                          {u"system password", SystemPwd ? user.SystemPwd() : QString()},
                          {u"comment", detail::CommentText(user.Comment())},
                          {u"second password", secondPassword}})
           && detail::CheckQuotableValues(database, {{u"system name", systemName},
                                                     {u"system password", systemPassword},
                                                     {u"second password", secondPassword}});
}

// The list is not emptied here, so a name already in it is reported as listed twice. After a
// failure, the operators added before it stay in the list.
bool GetAllUsers(zemobjects::Database &database, zemobjects::Users &users)
{
    // Both names are fetched before the list and compared in upper case, so the spelling on the
    // server does not matter. An operator that matches both ends up as zemUTDBA, since that test
    // comes second.
    const QString firstOperator = ConfigValue(database, u"pelox12"_s).toUpper();
    const QString sysdba = ConfigValue(database, u"pelox5"_s).toUpper();
    Result result;
    if (!database.Command(u"user_getall"_s, &result))
        return false;
    while (!result.EndOfData()) {
        const QString name = platform::basic::Trim(result.GetLine());
        if (name.isEmpty())
            continue;
        auto user = users.NewItem();
        user->SetName(name);
        // The type has to be set before GetUser, which chooses the fixed comment by it.
        if (name.toUpper() == firstOperator)
            user->SetUserType(zemUTZEM);
        if (name.toUpper() == sysdba)
            user->SetUserType(zemUTDBA);
        if (!GetUser(database, *user)) {
            // The object has not been added to the list at this point, so it is cleaned up here
            // before it is dropped.
            user->CleanUp();
            return false;
        }
        if (users.Exists(Users::Key(name))) {
            user->CleanUp();
            database.LastError()->SetLibraryError(
                u"The server lists the operator \"%1\" twice."_s.arg(name));
            return false;
        }
        users.Add(user);
    }
    return true;
}

bool GetUser(zemobjects::Database &database, zemobjects::User &user)
{
    Result result;
    if (!database.Command(u"user_get "_s + user.Name(), &result))
        return false;
    while (!result.EndOfData()) {
        QString value;
        // Each line of the reply is one property; keys that are not handled below are ignored.
        const QString key = result.GetProp(value);
        if (key == u"SECONDPASSWORD")
            user.SetSecondPwdEnabled(IsYes(value));
        else if (key == u"ZEMUSER")
            user.SetZEMUser(IsYes(value));
        else if (key == u"SQLUSER")
            user.SetSQLUser(IsYes(value));
        else if (key == u"DISABLED")
            user.SetDisabled(IsYes(value));
        else if (key == u"SQLUSERMODE")
            user.SetSQLUserModeString(value);
        else if (key == u"SYSTEMNAME")
            user.SetSystemname(value);
        else if (key == u"COMMENT")
            user.SetComment(value);
        else if (key == u"USERTYPE")
            user.SetUserTypeStr(value);
        // Tested after each property, because the order of COMMENT and USERTYPE is not known. If
        // COMMENT comes first, a later USERTYPE line replaces it; if it comes last, it is replaced
        // in the same round.
        if (user.UserType() == zemUTZEM)
            user.SetComment(FirstOperatorComment);
        else if (user.UserType() == zemUTDBA)
            user.SetComment(SysdbaComment);
    }
    return GetUserRights(database, user);
}

bool GetUserRights(zemobjects::Database &database, zemobjects::User &user)
{
    Result result;
    if (!database.Command(u"user_getrights "_s + user.Name() + u" SERVERRIGHTS"_s, &result))
        return false;
    const auto rights = user.ServerRights();
    // Reading the same user again would otherwise report its first right as listed twice.
    rights->Clear();
    while (!result.EndOfData()) {
        const QString name = platform::basic::Trim(result.GetField1(u"\t"_s));
        const QString state = platform::basic::Trim(result.GetField1(u"\t"_s));
        const QString description = platform::basic::Trim(result.GetField1(u"\t"_s));
        // Must stay before the test for an empty name: the continue would otherwise come back to
        // the same line.
        result.NextLine();
        if (name.isEmpty())
            continue;
        if (rights->Exists(name)) {
            database.LastError()->SetLibraryError(
                u"The server lists the right \"%1\" twice."_s.arg(name));
            return false;
        }
        auto right = std::make_shared<UserRight>();
        right->SetName(name);
        // A line "NAME\t+\ttext" grants the right; any other state, also an empty one, counts as
        // not granted.
        right->SetValue(state == u"+");
        right->SetDescription(description);
        rights->AddItem(right, name);
    }
    return true;
}

// Stops at the first failure; operators stored before it stay changed on the server. Neither the
// second password nor the system password is sent.
bool PutAllUsers(zemobjects::Database &database, zemobjects::Users &users)
{
    for (const auto &user : users) {
        if (!PutUser(database, *user, false, false))
            return false;
    }
    return true;
}

bool PutUser(zemobjects::Database &database, zemobjects::User &user, bool SecondPwd, bool SystemPwd)
{
    if (!CheckPut(database, user, SecondPwd, SystemPwd))
        return false;
    // For a server from 7.4 on, with no rights to send and no second password, the result is like:
    // user_put OP DISABLED=NO COMMENT="text".
    QString command = u"user_put "_s + user.Name();
    const QString serverRights = user.ServerRightsString();
    // Without rights the clause is left out entirely, rather than sent with an empty value. The
    // same holds for GUIRIGHTS.
    if (!serverRights.isEmpty())
        command += u" SERVERRIGHTS="_s + serverRights;
    const QString guiRights = user.GUIRightsString();
    if (!guiRights.isEmpty())
        command += u" GUIRIGHTS="_s + guiRights;
    command += u" DISABLED="_s + YesNo(user.Disabled());
    // From 7.4 on these clauses are skipped, and with them a system password that the caller asked
    // for.
    if (IsBelow74(database)) {
        command += u" SYSTEMNAME="_s + Value(user.Systemname());
        if (SystemPwd)
            command += u" SYSTEMPASSWORD="_s + Value(user.SystemPwd());
        command += u" SQLUSER="_s + YesNo(user.SQLUser());
        command += u" SQLUSERMODE="_s + user.SQLUserModeString();
        command += u" ZEMUSER="_s + YesNo(user.ZEMUser());
    }
    // Sent even when empty, as COMMENT="", so a comment that was removed from the object reaches
    // the server too.
    command += u" COMMENT=\""_s + detail::CommentText(user.Comment()) + u'"';
    if (SecondPwd)
        command += u" SECONDPASSWORD="_s + Value(user.SecondPwd());
    return database.Command(command);
}

bool PutPassword(zemobjects::Database &database, zemobjects::User &user)
{
    return Put(database, user, u"PASSWORD="_s, user.Password());
}

bool PutSecondPassword(zemobjects::Database &database, zemobjects::User &user)
{
    return Put(database, user, u"SECONDPASSWORD="_s, user.SecondPwd());
}

bool PutSystemPassword(zemobjects::Database &database, zemobjects::User &user)
{
    return Put(database, user, u"SYSTEMPASSWORD="_s, user.SystemPwd());
}

// Sends just the name and the password, as in "user_create OP,abc"; the other settings of the
// object need a PutUser afterwards.
bool CreateUser(zemobjects::Database &database, zemobjects::User &user)
{
    if (!CheckName(database, user.Name()) || !CheckPassword(database, user.Password()))
        return false;
    return database.Command(u"user_create "_s + user.Name() + u',' + Value(user.Password()));
}

// Removes the operator on the server only; the User object and a list that holds it are left to
// the caller.
bool DeleteUser(zemobjects::Database &database, zemobjects::User &user)
{
    if (!CheckName(database, user.Name()))
        return false;
    return database.Command(u"user_delete "_s + user.Name());
}

} // namespace zemobjects::ZEMSRVUser
