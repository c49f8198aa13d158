#pragma once

#include "simulator/Fault.h"
#include "simulator/SlotStore.h"
#include "simulator/SimInstance.h"
#include "simulator/SimOperator.h"

#include <any>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zemsim {

// One simulated database server: its own installation data, its instances and the
// operating-system users that a server-level logon is checked against. Plain data, read and
// changed under the model lock.
class SimServer final : public SlotStore
{
public:
    struct LogonResult
    {
        int code = 0; // 0, or a client-library code (-1 unknown user, -2 wrong password, -100)
        std::string message;
        std::shared_ptr<SimInstance> instance; // nullptr: server-level session
        std::string user;                      // operator (or system user) logged on; "": none
    };

    // Instances are shared so that a session keeps its instance even when it is removed.
    std::shared_ptr<SimInstance> FindInstance(std::string_view instanceName);
    SimOperator *FindSystemUser(std::string_view userName);
    // Checks a logon: instance "" is a server-level session; logon is "", "user" or
    // "user,password" (split at the first comma).
    LogonResult Logon(std::string_view instanceName, std::string_view logon);


    std::string name = "localhost";
    std::string release = "7.6.00.12";
    std::string build;
    std::string os = "UNIX";
    std::string sysname = "Linux";
    std::string instroot;
    int packetSize = 32768;  // largest reply in UTF-16 characters
    int port = 0;            // listening port of a second or later server; 0: any free port
    std::vector<SimOperator> systemUsers;
    std::vector<std::shared_ptr<SimInstance>> instances;
    std::vector<Fault> faults; // for every session of this server
    std::map<std::string, std::string> values;
    int activeSessions = 0; // sessions logged on now

};

} // namespace zemsim
