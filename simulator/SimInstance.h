#pragma once

#include "simulator/Fault.h"
#include "simulator/SlotStore.h"
#include "simulator/SimOperator.h"

#include <any>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace zemsim {

class SimServer;

enum class InstanceState { Offline, Admin, Online, Standby, StoppedIncorrectly };

// The model of one simulated database instance. Plain data that command handlers read and
// change while they hold the model lock (every handler does; see CommandContext). Areas keep
// their own data in Slot<T>() or `values`, and SQL data in Sql().
class SimInstance final : public SlotStore
{
public:
    SimInstance() = default;
    ~SimInstance();
    SimInstance(const SimInstance &) = delete;
    SimInstance &operator=(const SimInstance &) = delete;

    // Release "7.6.00.12" as major·2^24 + minor·2^16 + revision·2^8 + patch; 0 when unreadable.
    uint32_t ReleaseNumber() const { return ReleaseNumberOf(release); }
    static uint32_t ReleaseNumberOf(std::string_view release);
    static bool IsRelease(std::string_view release);
    // "OFFLINE", "ADMIN", "ONLINE", "STANDBY", "STOPPED INCORRECTLY".
    std::string StateWord() const { return StateWordOf(state); }
    static std::string StateWordOf(InstanceState state);
    // Also takes the older words COLD (= ADMIN) and WARM (= ONLINE), in any case.
    static std::optional<InstanceState> StateFromWord(std::string_view word);

    SimOperator *FindOperator(std::string_view operatorName);


    // SQLite database of the instance: opened in memory on first use, owned by the instance;
    // nullptr when SQLite cannot open one.
    sqlite3 *Sql();

    std::string name;
    std::string release = "7.6.00.12";
    std::string build;              // e.g. "Build 012-121-000-000"
    int pageSize = 8192;            // bytes
    std::string type = "OLTP";      // OLTP, AMB, ARCHIVE, ...
    std::string os = "UNIX";        // UNIX or WIN32
    std::string sysname = "Linux";
    std::string instroot;
    std::string kernel = "FAST";
    InstanceState state = InstanceState::Online;
    std::vector<SimOperator> operators;
    std::vector<Fault> faults;      // for every session of this instance
    std::map<std::string, std::string> values; // generic store; also unknown profile attributes
    SimServer *server = nullptr;    // not owned

private:
    sqlite3 *m_sql = nullptr;
};

} // namespace zemsim
