// The database analyzer as the state refresh reads it: dban_state (from 7.4).
// Profile attribute of <instance>: analyzer="RUNNING|STOPPED" (default STOPPED).

#include "simulator/CommandRegistry.h"
#include "simulator/SimText.h"
#include "simulator/commands/InstanceModel.h"

namespace zemsim {

namespace {

constexpr uint32_t Release74 = model::Release(7, 4, 0);

// The release is checked before the state, so an instance older than 7.4 answers as if the command
// did not exist, whatever its analyzer value.
Reply DbanState(CommandContext &context)
{
    const SimInstance *instance = context.Instance();
    if (!instance)
        return model::NoInstance(context);
    if (!model::Reaches(*instance, Release74))
        return model::UnknownCommand(context);
    // Any value other than RUNNING, in upper or lower case, counts as stopped.
    if (!EqualsNoCase(model::Value(*instance, "analyzer", "STOPPED"), "RUNNING"))
        return Reply::OkLines({"INFO 20 Database analyzer not active"});
    // Only the protocol directory depends on the instance; the interval and the other figures are
    // fixed and do not follow the options of dban_start.
    return Reply::OkLines({"INFO 13 Database analyzer active", "CONFIGFILE = dbanalyzer.cfg",
                           "PROTOCOLDIRECTORY = " + instance->instroot + "/analyzer",
                           "INTERVAL = 900", "RECONNECT = NO", "PROCESSID = 4711", "SESSIONID = 17",
                           "STARTED = 2024-01-15 08:30:15"});
}

} // namespace

ZEMSIM_AREA(analyzer)
{
    registry.Add("dban_state", &DbanState);
}

} // namespace zemsim
