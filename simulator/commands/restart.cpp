// Restart information and the automatic log backup switch, both in the utility session.
//
// db_restartinfo (from 7.4) and backup_restart_info (below 7.4) answer "First LOG Page",
// "Used LOG Page" and "Restartable" lines from the profile attributes restartFirstLogPage
// (default 1000; "none" for no number), restartUsedLogPage (default 1500) and restartable
// (default YES); restartIOError=YES gives SQL error -902.
// autosave_on "<medium>" (an AUTO medium; "" takes the first one), autosave_off and
// autosave_cancel switch the instance attribute autosave that autosave_show reports.

#include "simulator/CommandRegistry.h"
#include "simulator/SimSession.h"
#include "simulator/SimText.h"
#include "simulator/commands/InstanceModel.h"
#include "simulator/commands/MediaModel.h"

#include <string>

namespace zemsim {

namespace {

using model::Release;

constexpr int ErrNoMedium = -24985;
constexpr int SqlIOError = -902;

// The instance of a utility command that the server knows in [from, below); else the refusal.
SimInstance *UtilityInstance(CommandContext &context, uint32_t from, uint32_t below,
                             Reply &refusal)
{
    SimInstance *instance = model::InstanceFrom(context, from, refusal);
    if (!instance)
        return nullptr;
    if (below != 0 && model::Reaches(*instance, below)) {
        refusal = model::UnknownCommand(context);
        return nullptr;
    }
    if (context.Session().values.count("util") == 0) {
        refusal = model::ParamError(context.Word() + " needs util_connect");
        return nullptr;
    }
    if (!Trim(context.Arguments()).empty() && context.Word() != "autosave_on") {
        refusal = model::ParamError("usage: " + context.Word());
        return nullptr;
    }
    return instance;
}

Reply RestartInfo(CommandContext &context, uint32_t from, uint32_t below)
{
    Reply refusal;
    SimInstance *instance = UtilityInstance(context, from, below, refusal);
    if (!instance)
        return refusal;
    if (model::Flag(*instance, "restartIOError", false))
        return Reply::SqlError(SqlIOError, "I/O error");
    return Reply::OkLines(
        {"First LOG Page\t" + model::Value(*instance, "restartFirstLogPage", "1000"),
         "Used LOG Page\t" + model::Value(*instance, "restartUsedLogPage", "1500"),
         std::string("Restartable\t") + (model::Flag(*instance, "restartable", true) ? "1" : "0")});
}

Reply AutosaveOn(CommandContext &context)
{
    Reply refusal;
    SimInstance *instance = UtilityInstance(context, 0, 0, refusal);
    if (!instance)
        return refusal;
    const auto tokens = Tokens(context.Arguments());
    if (!tokens || tokens->size() != 1 || !(*tokens)[0].quoted)
        return model::ParamError("usage: autosave_on \"<medium>\"");
    const std::string &name = (*tokens)[0].text;
    const media::Definition *found = nullptr;
    for (const media::Definition &definition : media::MediaOf(*instance).definitions) {
        if (EqualsNoCase(definition.backupType, "AUTO")
            && (name.empty() || EqualsNoCase(definition.name, name))) {
            found = &definition;
            break;
        }
    }
    if (!found)
        return Reply::Error(ErrNoMedium, "ERR_MENOTFOUND",
                            "no autosave medium \"" + name + "\"");
    if (instance->state != InstanceState::Online)
        return model::NotInState(context, "ONLINE");
    instance->values["autosave"] = "ON";
    return Reply::Ok();
}

Reply AutosaveOff(CommandContext &context, bool cancel)
{
    Reply refusal;
    SimInstance *instance = UtilityInstance(context, 0, 0, refusal);
    if (!instance)
        return refusal;
    if (!model::Flag(*instance, "autosave", false))
        return Reply::Error(-24960, "ERR_AUTOSAVE", "autosave is off");
    if (!cancel)
        instance->values["autosave"] = "OFF";
    return Reply::Ok();
}

} // namespace

ZEMSIM_AREA(restart)
{
    registry.Add("db_restartinfo",
                 [](CommandContext &c) { return RestartInfo(c, Release(7, 4, 0), 0); });
    registry.Add("backup_restart_info",
                 [](CommandContext &c) { return RestartInfo(c, 0, Release(7, 4, 0)); });
    registry.Add("autosave_on", &AutosaveOn);
    registry.Add("autosave_off", [](CommandContext &c) { return AutosaveOff(c, false); });
    registry.Add("autosave_cancel", [](CommandContext &c) { return AutosaveOff(c, true); });
}

} // namespace zemsim
