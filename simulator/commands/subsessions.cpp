// The utility and service sessions inside the administration session, the utility statements
// that the state changes of older releases and the log mode use, and get_default. A utility
// statement (util_execute) runs only inside the utility session (util_connect).
//
// Utility statements: SHUTDOWN [QUICK] (ONLINE to ADMIN), RESTART [UNTIL '<date>' '<time>']
// (ADMIN to ONLINE), INIT CONFIG, GET RESTART VERSION (property lines), GET BAD LOG VOLUME
// (SQL error 100: none left); any other statement succeeds without data.
// get_default <name>: the profile attribute "default.<name>" of the instance or the server,
// else a built-in default (DATA_PATH, LOG_PATH, RUNDIRECTORY, INSTROOT; from 7.6 the block
// size of a medium definition, "medium_put <block_size>").

#include "simulator/CommandRegistry.h"
#include "simulator/SimServer.h"
#include "simulator/SimSession.h"
#include "simulator/SimText.h"
#include "simulator/commands/InstanceModel.h"
#include "simulator/commands/UtilityStatements.h"

#include <string>

namespace zemsim {

namespace {

constexpr int SqlNoRow = 100;

// RESTART UNTIL '<date>' '<time>'
bool IsRestartUntil(const std::string &statement)
{
    const auto words = SplitArguments(statement);
    if (words.size() != 4 || ToUpper(words[0]) != "RESTART" || ToUpper(words[1]) != "UNTIL")
        return false;
    const auto unquoted = [](const std::string &word) {
        return word.size() >= 2 && word.front() == '\'' && word.back() == '\''
                   ? word.substr(1, word.size() - 2)
                   : std::string();
    };
    return AllDigits(unquoted(words[2]), 8) && AllDigits(unquoted(words[3]), 6);
}

Reply UtilConnect(CommandContext &context)
{
    if (!model::StateOf(context))
        return model::NoInstance(context);
    const std::string logon = Trim(context.Arguments());
    if (!logon.empty() && (logon.find(',') == std::string::npos || logon.front() == ','))
        return Reply::Error(ErrParam, "ERR_PARAM", "usage: util_connect [<user>,<password>]");
    model::Open(context, model::SubSession::Util);
    return Reply::Ok();
}

Reply UtilRelease(CommandContext &context)
{
    if (!context.Instance())
        return model::NoInstance(context);
    model::Close(context, model::SubSession::Util);
    return Reply::Ok();
}

Reply UtilExecute(CommandContext &context)
{
    InstanceState *state = model::StateOf(context);
    if (!state)
        return model::NoInstance(context);
    const std::string statement = Trim(context.Arguments());
    if (auto reply = utility::RunStatement(context, statement))
        return *reply;
    const std::string upper = ToUpper(statement);
    if (upper == "SHUTDOWN" || upper == "SHUTDOWN QUICK") {
        if (*state != InstanceState::Online)
            return model::NotInState(context, "ONLINE");
        *state = InstanceState::Admin;
        return Reply::Ok();
    }
    if (upper == "RESTART" || IsRestartUntil(statement)) {
        if (*state != InstanceState::Admin)
            return model::NotInState(context, "ADMIN");
        *state = InstanceState::Online;
        return Reply::Ok();
    }
    if (upper.rfind("RESTART", 0) == 0)
        return Reply::SqlError(-3005, "Invalid SQL statement");
    if (upper == "GET RESTART VERSION") {
        if (*state != InstanceState::Admin)
            return model::NotInState(context, "ADMIN");
        const SimInstance &instance = *context.Instance();
        return Reply::OkLines(
            {"LOG VOLUME ENABLED="
                 + std::string(model::Flag(instance, "logWriter", true) ? "1" : "0"),
             "LOG AUTO OVERWRITE="
                 + std::string(model::Flag(instance, "logOverwrite", false) ? "1" : "0")});
    }
    if (upper == "GET BAD LOG VOLUME")
        return Reply::SqlError(SqlNoRow, "Row not found");
    if (statement.empty())
        return Reply::SqlError(-3005, "Invalid SQL statement");
    return Reply::Ok();
}

Reply ServiceConnect(CommandContext &context)
{
    model::Open(context, model::SubSession::Service);
    return Reply::Ok();
}

Reply ServiceRelease(CommandContext &context)
{
    model::Close(context, model::SubSession::Service);
    return Reply::Ok();
}

Reply GetDefault(CommandContext &context)
{
    const std::string name = Trim(context.Arguments());
    const std::string key = "default." + name;
    const SimServer &server = context.Server();
    if (const SimInstance *instance = context.Instance()) {
        if (const auto found = instance->values.find(key); found != instance->values.end())
            return Reply::OkLines({found->second});
    }
    if (const auto found = server.values.find(key); found != server.values.end())
        return Reply::OkLines({found->second});
    const bool windows = EqualsNoCase(server.os, "WIN32");
    const std::string upper = ToUpper(name);
    if (upper == "INSTROOT")
        return Reply::OkLines({server.instroot});
    if (upper == "DATA_PATH")
        return Reply::OkLines({windows ? "C:\\zem\\data" : "/var/opt/zem/data"});
    if (upper == "LOG_PATH")
        return Reply::OkLines({windows ? "C:\\zem\\log" : "/var/opt/zem/log"});
    if (upper == "RUNDIRECTORY")
        return Reply::OkLines({windows ? "C:\\zem\\wrk" : "/var/opt/zem/wrk"});
    const uint32_t release = context.Instance() ? context.Instance()->ReleaseNumber()
                                                : SimInstance::ReleaseNumberOf(server.release);
    if (upper == "MEDIUM_PUT <BLOCK_SIZE>" && release >= model::Release(7, 6, 0))
        return Reply::OkLines({"8"});
    return Reply::Error(ErrParam, "ERR_PARAM", "no default \"" + name + "\"");
}

} // namespace

ZEMSIM_AREA(subsessions)
{
    registry.Add("util_connect", &UtilConnect);
    registry.Add("util_execute", model::Inside(model::SubSession::Util, &UtilExecute));
    registry.Add("util_release", &UtilRelease);
    registry.Add("service_connect", &ServiceConnect);
    registry.Add("service_release", &ServiceRelease);
    registry.Add("get_default", &GetDefault);
}

} // namespace zemsim
