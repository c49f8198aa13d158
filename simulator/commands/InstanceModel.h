#pragma once

// What the command areas share of the instance model: the figures an instance reports
// (profile attributes with defaults), its hot standby cluster, the state that a command
// addresses (the instance's, or that of one node of its cluster), the usual refusals and
// statements on the instance's SQL catalog.

#include "simulator/CommandContext.h"
#include "simulator/CommandRegistry.h"
#include "simulator/Reply.h"
#include "simulator/SimInstance.h"

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace zemsim::model {

constexpr uint32_t Release(uint32_t major, uint32_t minor, uint32_t revision, uint32_t patch = 0)
{
    return major << 24 | minor << 16 | revision << 8 | patch;
}

// Codes the simulated server answers with when a command does not fit the instance.
constexpr int ErrNoInstance = -24950; // a server-level session asks for an instance
constexpr int ErrDbState = -24951;    // the instance is not in a state for the command
constexpr int ErrUserFail = -24952;   // an operating-system logon was refused
constexpr int ErrNoSubSession = -24953; // a sub-session command without its sub-session

struct HotStandbyNode
{
    int number = 0;
    std::string name;
    int delay = 0;
    InstanceState state = InstanceState::Standby;
};

// The cluster of an instance, from its <hotstandby> profile element.
struct HotStandby
{
    bool enabled = false;
    std::string official;
    std::string current;
    std::string storageDll;
    std::vector<HotStandbyNode> nodes;

    HotStandbyNode *Node(int number);
};

HotStandby &HotStandbyOf(SimInstance &instance);
// The state a node reports: the master node is the instance itself, so it reports the
// instance's state; a standby node keeps its own.
InstanceState &NodeState(SimInstance &instance, HotStandbyNode &node);

// The profile attribute (or a value set by a command) under key, else fallback.
std::string Value(const SimInstance &instance, const std::string &key, const std::string &fallback);
long long Number(const SimInstance &instance, const std::string &key, long long fallback);
bool Flag(const SimInstance &instance, const std::string &key, bool fallback);
bool Reaches(const SimInstance &instance, uint32_t release);
// Values and locations in double quotes are taken from 7.6, and on 7.5 from patch 12.
bool TakesQuotes(const SimInstance &instance);
// The refusal of a command whose argument at one of the positions is quoted on a release that
// takes no quotes; nullopt when there is none.
std::optional<Reply> RefusalOfQuotes(CommandContext &context, std::initializer_list<size_t> positions);

// The instance of a command that the server knows from release on; nullptr and the refusal
// (no instance, unknown command) otherwise.
SimInstance *InstanceFrom(CommandContext &context, uint32_t release, Reply &refusal);

// The state a command addresses: node 0 is the instance itself, a node above 0 one node of
// its cluster. nullptr for a server-level session or an unknown node.
InstanceState *StateOf(CommandContext &context);

Reply UnknownCommand(CommandContext &context);
// ERR_PARAM with the message: bad or missing arguments.
Reply ParamError(const std::string &message);
Reply NoInstance(CommandContext &context);
Reply NotInState(CommandContext &context, const std::string &wanted);
// The refusal of a command that needs the addressed state ONLINE; nullopt when it is.
std::optional<Reply> RefusalUnlessOnline(CommandContext &context);

// The sub-sessions that a client opens inside its session (util_connect, sql_connect,
// db_connect, service_connect) and ends with the matching release.
enum class SubSession { Util, Sql, Db, Service };

bool IsOpen(const CommandContext &context, SubSession kind);
void Open(CommandContext &context, SubSession kind);
void Close(CommandContext &context, SubSession kind);
// The refusal of a command that runs only inside the sub-session; nullopt when it is open.
std::optional<Reply> RefusalWithout(CommandContext &context, SubSession kind);
// The handler, refused unless the sub-session is open.
CommandHandler Inside(SubSession kind, CommandHandler handler);

// Runs one statement on an instance's SQL catalog; false when SQLite refuses it.
bool Exec(sqlite3 *db, const std::string &statement);

} // namespace zemsim::model
