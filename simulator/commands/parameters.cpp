// The parameter session and single parameter values, as far as opening a session and the state
// refresh read them: param_startsession, param_abortsession, param_getvalue.
//
// Values: _PAGE_SIZE (the instance's page size), INSTANCE_TYPE (its type), RUNDIRECTORY,
// __PARAM_CHANGED___ ("0"), LOG_MODE (SINGLE), LOG_MIRRORED (NO), DATA_CACHE, MAXUSERTASKS,
// LOG_SEGMENT_SIZE; a profile attribute "param.<NAME>" of <instance> sets or adds one.
// A parameter session belongs to one client session and one hot standby node.

#include "simulator/CommandRegistry.h"
#include "simulator/SimSession.h"
#include "simulator/SimText.h"
#include "simulator/commands/InstanceModel.h"

#include <map>
#include <set>
#include <string>

namespace zemsim {

namespace {

using Parameters = std::map<std::string, std::string>;

Parameters &ParametersOf(SimInstance &instance)
{
    return instance.Slot<Parameters>("parameters");
}

// Nodes of the session that have a parameter session open.
std::set<int> &OpenSessions(CommandContext &context)
{
    return context.Session().Slot<std::set<int>>("parameterSessions");
}

void SetUp(SimInstance &instance)
{
    Parameters &parameters = ParametersOf(instance);
    const long long pageSize = instance.pageSize;
    const long long dataCacheKb = model::Number(instance, "dataCacheKB", 80000);
    parameters["_PAGE_SIZE"] = std::to_string(pageSize);
    parameters["INSTANCE_TYPE"] = instance.type;
    parameters["RUNDIRECTORY"]
        = model::Value(instance, "runDirectory", "/var/opt/zem/wrk/" + instance.name);
    parameters["__PARAM_CHANGED___"] = "0";
    parameters["LOG_MODE"] = "SINGLE";
    parameters["LOG_MIRRORED"] = "NO";
    parameters["DATA_CACHE"] = std::to_string(dataCacheKb * 1024 / pageSize);
    parameters["MAXUSERTASKS"] = std::to_string(model::Number(instance, "maxUserTasks", 50));
    parameters["LOG_SEGMENT_SIZE"]
        = std::to_string(model::Number(instance, "logSegmentSize", 1000));
    for (const auto &[key, value] : instance.values) {
        if (key.rfind("param.", 0) == 0)
            parameters[ToUpper(key.substr(6))] = value;
    }
}

Reply StartSession(CommandContext &context)
{
    if (!context.Instance())
        return model::NoInstance(context);
    if (!OpenSessions(context).insert(context.Node()).second)
        return Reply::Error(ErrParam, "ERR_PARAM", "a parameter session is open already");
    return Reply::Ok();
}

Reply AbortSession(CommandContext &context)
{
    if (!context.Instance())
        return model::NoInstance(context);
    OpenSessions(context).erase(context.Node());
    return Reply::Ok();
}

Reply GetValue(CommandContext &context)
{
    SimInstance *instance = context.Instance();
    if (!instance)
        return model::NoInstance(context);
    const std::string name = ToUpper(Trim(context.Arguments()));
    const Parameters &parameters = ParametersOf(*instance);
    const auto found = parameters.find(name);
    if (found == parameters.end())
        return Reply::Error(ErrParam, "ERR_PARAM", "unknown parameter \"" + name + "\"");
    return Reply::OkLines({found->second});
}

} // namespace

ZEMSIM_AREA(parameters)
{
    registry.AddInstanceSetup(&SetUp);
    registry.Add("param_startsession", &StartSession);
    registry.Add("param_abortsession", &AbortSession);
    registry.Add("param_getvalue", &GetValue);
}

} // namespace zemsim
