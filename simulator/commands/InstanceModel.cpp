/*
 * Gives command handlers their common checks and refusals. A handler finds its instance through
 * InstanceFrom, its state through StateOf and its sub-session through RefusalWithout; each failed
 * check yields a ready error reply. State is read and changed in place, either that of the
 * instance or that of a hot-standby node, while open sub-sessions are marked in the values of the
 * session. Settings of the instance are read as text, number or flag with a fallback.
 */
#include "simulator/commands/InstanceModel.h"

#include "simulator/SimSession.h"
#include "simulator/SimText.h"

#include <sqlite3.h>

namespace zemsim::model {

// Returns a pointer into the node list, not a copy, so changes through it reach the group; nullptr
// for an unknown number.
HotStandbyNode *HotStandby::Node(int number)
{
    for (HotStandbyNode &node : nodes) {
        if (node.number == number)
            return &node;
    }
    return nullptr;
}

HotStandby &HotStandbyOf(SimInstance &instance)
{
    return instance.Slot<HotStandby>("hotstandby");
}

// The current node has no state of its own that counts: its name, compared without case, leads to
// the state of the instance, so both always agree.
InstanceState &NodeState(SimInstance &instance, HotStandbyNode &node)
{
    return EqualsNoCase(node.name, HotStandbyOf(instance).current) ? instance.state : node.state;
}

std::string Value(const SimInstance &instance, const std::string &key, const std::string &fallback)
{
    const auto found = instance.values.find(key);
    return found == instance.values.end() ? fallback : found->second;
}

long long Number(const SimInstance &instance, const std::string &key, long long fallback)
{
    const auto found = instance.values.find(key);
    if (found == instance.values.end())
        return fallback;
    // Text that is not a number counts like a missing key and gives the fallback.
    return ParseInteger(Trim(found->second)).value_or(fallback);
}

// The fallback serves a missing key only. A key that is present with any other word, or empty, is
// false even when the fallback is true.
bool Flag(const SimInstance &instance, const std::string &key, bool fallback)
{
    const auto found = instance.values.find(key);
    if (found == instance.values.end())
        return fallback;
    const std::string value = ToUpper(Trim(found->second));
    return value == "YES" || value == "ON" || value == "TRUE" || value == "1";
}

bool Reaches(const SimInstance &instance, uint32_t release)
{
    return instance.ReleaseNumber() >= release;
}

bool TakesQuotes(const SimInstance &instance)
{
    // From 7.6.0 on quotes are always taken; from 7.5.0 up to there only when the low byte of the
    // release number is at least 12.
    return Reaches(instance, Release(7, 6, 0))
           || (Reaches(instance, Release(7, 5, 0)) && (instance.ReleaseNumber() & 0xFF) >= 12);
}

std::optional<Reply> RefusalOfQuotes(CommandContext &context, std::initializer_list<size_t> positions)
{
    const SimInstance *instance = context.Instance();
    if (!instance || TakesQuotes(*instance))
        return std::nullopt;
    for (const size_t position : positions) {
        if (IsQuotedArgument(context.Arguments(), position))
            return ParamError("release " + instance->release + " takes no quoted values: \""
                              + context.Arguments() + "\"");
    }
    return std::nullopt;
}

// On nullptr the refusal holds the reply to send; otherwise it is left untouched. A release too
// old for the command answers as if the command did not exist.
SimInstance *InstanceFrom(CommandContext &context, uint32_t release, Reply &refusal)
{
    SimInstance *instance = context.Instance();
    if (!instance) {
        refusal = NoInstance(context);
        return nullptr;
    }
    if (!Reaches(*instance, release)) {
        refusal = UnknownCommand(context);
        return nullptr;
    }
    return instance;
}

InstanceState *StateOf(CommandContext &context)
{
    SimInstance *instance = context.Instance();
    if (!instance)
        return nullptr;
    // Zero or less means that the command is meant for the instance itself, not for a node.
    if (context.Node() <= 0)
        return &instance->state;
    HotStandbyNode *node = HotStandbyOf(*instance).Node(context.Node());
    return node ? &NodeState(*instance, *node) : nullptr;
}

Reply UnknownCommand(CommandContext &context)
{
    return Reply::Error(ErrCommand, "ERR_COMMAND", "unknown command \"" + context.Word() + "\"");
}

Reply ParamError(const std::string &message)
{
    return Reply::Error(ErrParam, "ERR_PARAM", message);
}

Reply NoInstance(CommandContext &context)
{
    return Reply::Error(ErrNoInstance, "ERR_NODATABASE",
                        "command \"" + context.Word() + "\" needs a database instance");
}

Reply NotInState(CommandContext &context, const std::string &wanted)
{
    const InstanceState *state = StateOf(context);
    const std::string now = state ? SimInstance::StateWordOf(*state) : std::string("UNKNOWN");
    return Reply::Error(ErrDbState, "ERR_DBSTATE",
                        "database instance is " + now + ", \"" + context.Word() + "\" needs "
                            + wanted);
}

// Judges by StateOf, so a command directed at a node is checked against the state of that node.
std::optional<Reply> RefusalUnlessOnline(CommandContext &context)
{
    const InstanceState *state = StateOf(context);
    if (!state)
        return NoInstance(context);
    if (*state != InstanceState::Online)
        return NotInState(context, "ONLINE");
    return std::nullopt;
}

namespace {

struct SubSessionName
{
    const char *key;     // under which the session keeps it open
    const char *connect; // the command that opens it
};

SubSessionName NameOf(SubSession kind)
{
    switch (kind) {
    case SubSession::Util:
        return {"util", "util_connect"};
    case SubSession::Sql:
        return {"sql", "sql_connect"};
    case SubSession::Db:
        return {"db", "db_connect"};
    case SubSession::Service:
        // Service leaves the switch and gets the return below, which also gives the function a
        // value on every path.
        break;
    }
    return {"service", "service_connect"};
}

} // namespace

bool IsOpen(const CommandContext &context, SubSession kind)
{
    // Only the presence of the key counts, not its text, so Close has to erase the key rather than
    // blank it.
    return context.Session().values.count(NameOf(kind).key) != 0;
}

void Open(CommandContext &context, SubSession kind)
{
    context.Session().values[NameOf(kind).key] = "open";
}

void Close(CommandContext &context, SubSession kind)
{
    context.Session().values.erase(NameOf(kind).key);
}

std::optional<Reply> RefusalWithout(CommandContext &context, SubSession kind)
{
    if (IsOpen(context, kind))
        return std::nullopt;
    return Reply::Error(ErrNoSubSession, "ERR_NOSESSION",
                        "\"" + context.Word() + "\" needs a session opened with \""
                            + NameOf(kind).connect + "\"");
}

// Wraps a handler so that it runs only with an instance and an open sub-session, checked in that
// order. The returned function owns the handler. Without util_connect, a handler wrapped for Util
// is not called and the reply is ERR_NOSESSION naming that command.
CommandHandler Inside(SubSession kind, CommandHandler handler)
{
    return [kind, handler = std::move(handler)](CommandContext &context) {
        if (!context.Instance())
            return NoInstance(context);
        if (auto refusal = RefusalWithout(context, kind))
            return *refusal;
        return handler(context);
    };
}

// Reports success only: rows and the error text are not passed on.
bool Exec(sqlite3 *db, const std::string &statement)
{
    return sqlite3_exec(db, statement.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

} // namespace zemsim::model
