#pragma once

#include <QString>

namespace zemobjects {

class Database;
class User;
class Users;

// The operator commands of the administration server ("user_..."). Each procedure is true
// when the server answered with success and leaves LastError to its caller. The procedures
// that write refuse an operator field that cannot go into a command (a name that is not one
// word, a double quote or a line break in a field) without sending and with a library error in
// LastError; callers that copy the session's error after a failure run the checks first.
namespace ZEMSRVUser {

bool GetAllUsers(zemobjects::Database &database, zemobjects::Users &users);
bool GetUser(zemobjects::Database &database, zemobjects::User &user);
bool GetUserRights(zemobjects::Database &database, zemobjects::User &user);
bool PutAllUsers(zemobjects::Database &database, zemobjects::Users &users);
bool PutUser(zemobjects::Database &database, zemobjects::User &user, bool SecondPwd,
             bool SystemPwd);
bool PutPassword(zemobjects::Database &database, zemobjects::User &user);
bool PutSecondPassword(zemobjects::Database &database, zemobjects::User &user);
bool PutSystemPassword(zemobjects::Database &database, zemobjects::User &user);
bool CreateUser(zemobjects::Database &database, zemobjects::User &user);
bool DeleteUser(zemobjects::Database &database, zemobjects::User &user);

// True when the texts of the command can be sent; else LastError holds a library error.
bool CheckName(zemobjects::Database &database, const QString &name);
// A password with a blank goes only to a release that takes values in double quotes.
bool CheckPassword(zemobjects::Database &database, const QString &password);
bool CheckPut(zemobjects::Database &database, zemobjects::User &user, bool SecondPwd,
              bool SystemPwd);

} // namespace ZEMSRVUser
} // namespace zemobjects
