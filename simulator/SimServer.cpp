/*
 * Looks up instances and system users by name, ignoring ASCII case, and checks logons against
 * them. Logon settles the instance first, because that decides whether the user is sought among
 * its operators or among the server's system users.
 */
#include "simulator/SimServer.h"

#include "simulator/SimText.h"

namespace zemsim {

std::shared_ptr<SimInstance> SimServer::FindInstance(std::string_view instanceName)
{
    for (auto &instance : instances) {
        if (EqualsNoCase(instance->name, instanceName))
            return instance;
    }
    return nullptr;
}

SimOperator *SimServer::FindSystemUser(std::string_view userName)
{
    for (auto &user : systemUsers) {
        if (EqualsNoCase(user.name, userName))
            return &user;
    }
    return nullptr;
}

SimServer::LogonResult SimServer::Logon(std::string_view instanceName, std::string_view logon)
{
    LogonResult result;
    if (!instanceName.empty()) {
        result.instance = FindInstance(instanceName);
        if (!result.instance) {
            result.code = -100;
            result.message = "unknown database instance \"" + std::string(instanceName) + "\"";
            return result;
        }
    }
    // A missing logon succeeds with code 0 and leaves the user empty.
    if (logon.empty())
        return result;
    const size_t comma = logon.find(',');
    const std::string user = Trim(logon.substr(0, comma));
    // Only the user part is trimmed: "dba, x" means user "dba" and password " x". Without a comma
    // the password is empty and matches only an empty stored one.
    const std::string password =
        comma == std::string_view::npos ? std::string() : std::string(logon.substr(comma + 1));
    const SimOperator *found =
        result.instance ? result.instance->FindOperator(user) : FindSystemUser(user);
    if (!found) {
        result.code = -1;
        result.message = "user not exist";
    } else if (found->password != password) {
        result.code = -2;
        result.message = "wrong username password combination";
    } else {
        // Keeps the stored spelling, not the one typed, since the lookup ignores case.
        result.user = found->name;
    }
    return result;
}

} // namespace zemsim
