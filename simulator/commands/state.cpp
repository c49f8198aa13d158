// Operational state of an instance: db_state, the state changes of every release, the kernel
// variant, the automatic switches, activation, registration and the system tables.
//
// Release paths: db_offline from 7.2; db_cold/db_warm from 7.2 below 7.4.03, db_admin/db_online
// from 7.4.03; db_start/db_stop and db_restart always; db_state -v from 7.6.00.03;
// auto_extend and auto_update_statistics from 7.6.00.10; db_activate from 7.4.04.
// Profile attributes of <instance> read here: logFull, dataFull (YES|NO), autoExtend ("ON 80"
// or "OFF"), autoUpdateStatistics (ON|OFF), autosave (ON|OFF).
// A kernel start (from OFFLINE, or db_restart) makes the parameter file's values the running
// ones.

#include "simulator/CommandRegistry.h"
#include "simulator/SimServer.h"
#include "simulator/SimText.h"
#include "simulator/commands/BackupEngine.h"
#include "simulator/commands/InstanceModel.h"
#include "simulator/commands/ParameterFile.h"

#include <optional>
#include <string>

namespace zemsim {

namespace {

using model::Release;

// These numbers are compared with < and >=, so a later release must give a larger number. Where
// one of them serves as an upper bound it is exclusive.
constexpr uint32_t Release72 = Release(7, 2, 0);
constexpr uint32_t Release7403 = Release(7, 4, 3);
constexpr uint32_t Release7404 = Release(7, 4, 4);
constexpr uint32_t Release76 = Release(7, 6, 0);
constexpr uint32_t Release760003 = Release(7, 6, 0, 3);
constexpr uint32_t Release760010 = Release(7, 6, 0, 10);

Reply BadOption(const std::string &option)
{
    return Reply::Error(ErrParam, "ERR_PARAM", "unknown option \"" + option + "\"");
}

std::string YesNo(bool value)
{
    return value ? "YES" : "NO";
}

// The options of a start command: a kernel switch, -immediate/-i, -u <date> <time>.
struct StartOptions
{
    // Empty when no kernel switch was given; callers then leave the stored variant or the kernel
    // list alone.
    std::optional<std::string> kernel;
    bool immediate = false;
    bool until = false;
};

// Walks the arguments once and stops at the first one it doesn't know: error is then filled and
// nullopt returned. On success error stays untouched, so callers test the optional and not the
// reply. Of several kernel switches the last one wins, so "-f -s" gives SLOW.
std::optional<StartOptions> ReadStartOptions(CommandContext &context, Reply &error)
{
    StartOptions options;
    const auto arguments = context.SplitArguments();
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string &argument = arguments[i];
        if (argument == "-f")
            options.kernel = "FAST";
        else if (argument == "-q")
            options.kernel = "QUICK";
        else if (argument == "-s")
            options.kernel = "SLOW";
        else if (argument == "-t")
            options.kernel = "TEST";
        else if (argument == "-immediate" || argument == "-i")
            options.immediate = true;
        else if (argument == "-u" && i + 2 < arguments.size() && AllDigits(arguments[i + 1], 8)
                 && AllDigits(arguments[i + 2], 6)) {
            // The bound i + 2 < size guarantees that both values exist. With three arguments and i
            // at 0, i becomes 2 here and the loop's own increment ends the walk. A -u with a
            // missing or malformed value drops to the else branch and is refused as an unknown
            // option.
            options.until = true;
            i += 2;
        } else {
            error = BadOption(argument);
            return std::nullopt;
        }
    }
    return options;
}

// Moves the addressed instance or node into target; restart: the kernel restarts on the way.
Reply Switch(CommandContext &context, InstanceState target, bool restart = false)
{
    // Points at the state that is tested below and finally overwritten.
    InstanceState *state = model::StateOf(context);
    if (!state)
        return model::NoInstance(context);
    // Options are read before anything is modified, so a bad option leaves state, kernel and
    // parameters as they were.
    Reply error;
    const auto options = ReadStartOptions(context, error);
    if (!options)
        return error;
    // After an incorrect stop the only way on is OFFLINE; even a restart is refused until that
    // step was made.
    if (*state == InstanceState::StoppedIncorrectly && target != InstanceState::Offline)
        return model::NotInState(context, "OFFLINE");
    // The kernel variant is stored once per instance, so a switch given while a single node is
    // addressed is accepted but doesn't alter it.
    if (options->kernel && context.Node() <= 0)
        context.Instance()->kernel = *options->kernel;
    // Must run before the state is overwritten, because the old state decides whether this is a
    // kernel start. ADMIN to ONLINE is none, so changed parameters stay pending there, while a
    // restart from ADMIN takes them over. Going to OFFLINE never counts, nor does a change that
    // addresses a single node.
    if ((restart || *state == InstanceState::Offline) && target != InstanceState::Offline
        && context.Node() <= 0)
        params::KernelStarted(params::FileOf(*context.Instance()));
    *state = target;
    return Reply::Ok();
}

// A command that the release of the instance knows only from `from` and below `below`.
Reply InReleases(CommandContext &context, uint32_t from, uint32_t below, InstanceState target)
{
    const SimInstance *instance = context.Instance();
    if (!instance)
        return model::NoInstance(context);
    // The range is half open: with below at 7.4.03, release 7.4.02 still passes and 7.4.03 is
    // refused. The test comes before Switch, so a release outside the range answers "unknown
    // command" whatever its state or options.
    const uint32_t release = instance->ReleaseNumber();
    if (release < from || release >= below)
        return model::UnknownCommand(context);
    return Switch(context, target);
}

Reply DbState(CommandContext &context)
{
    InstanceState *state = model::StateOf(context);
    if (!state)
        return model::NoInstance(context);
    const SimInstance &instance = *context.Instance();
    // The whole argument text is compared, not single words, so "-v -v" is refused as one unknown
    // option.
    const std::string arguments = Trim(context.Arguments());
    const bool verbose = arguments == "-v";
    if (!arguments.empty() && !verbose)
        return BadOption(arguments);
    // A release without the verbose form gives the same reply as for any other unknown option.
    if (verbose && !model::Reaches(instance, Release760003))
        return BadOption(arguments);
    std::vector<std::string> lines{"STATE", SimInstance::StateWordOf(*state)};
    if (verbose) {
        // An attribute that the profile doesn't set is reported as NO through the false fallback.
        lines.push_back("LOG FULL=" + YesNo(model::Flag(instance, "logFull", false)));
        lines.push_back("DATABASE FULL=" + YesNo(model::Flag(instance, "dataFull", false)));
    }
    return Reply::OkLines(lines);
}

// Stricter than db_admin: any state but OFFLINE is refused, an incorrect stop included, so Switch
// always sees a kernel start here. A null state falls through on purpose, as Switch gives the
// reply for a missing instance.
Reply DbStart(CommandContext &context)
{
    const InstanceState *state = model::StateOf(context);
    if (state && *state != InstanceState::Offline)
        return model::NotInState(context, "OFFLINE");
    return Switch(context, InstanceState::Admin);
}

// Accepts only ADMIN, so an ONLINE instance has to be brought to ADMIN first; db_offline has no
// such condition. As in DbStart, Switch answers for a missing instance.
Reply DbStop(CommandContext &context)
{
    const InstanceState *state = model::StateOf(context);
    if (state && *state != InstanceState::Admin)
        return model::NotInState(context, "ADMIN");
    return Switch(context, InstanceState::Offline);
}

// Reports the variant that Switch stored last, for example QUICK after "db_start -q". The state
// tested is that of the addressed instance or node, but the variant comes from the instance.
Reply DbSpeed(CommandContext &context)
{
    const InstanceState *state = model::StateOf(context);
    if (!state)
        return model::NoInstance(context);
    if (*state != InstanceState::Online && *state != InstanceState::Admin)
        return model::NotInState(context, "ADMIN or ONLINE");
    return Reply::OkLines({"SPEED", context.Instance()->kernel});
}

// auto_extend show | on <percent> | off
Reply AutoExtend(CommandContext &context)
{
    SimInstance *instance = context.Instance();
    if (!instance)
        return model::NoInstance(context);
    if (!model::Reaches(*instance, Release760010))
        return model::UnknownCommand(context);
    const auto arguments = context.SplitArguments();
    // Without arguments the action is empty, matches none of the cases and ends in the usage
    // reply.
    const std::string action = arguments.empty() ? std::string() : ToLower(arguments[0]);
    if (action == "show")
        return Reply::OkLines({model::Value(*instance, "autoExtend", "OFF")});
    if (action == "off" && arguments.size() == 1) {
        instance->values["autoExtend"] = "OFF";
        return Reply::Ok();
    }
    if (action == "on" && arguments.size() == 2) {
        const auto percent = ParseInteger(arguments[1]);
        // Accepts 1 to 100 inclusive: "on 80" is stored as "ON 80", the form that show returns
        // unchanged. For 0, 101 or text that is no number nothing is stored and control falls
        // through to the usage reply.
        if (percent && *percent >= 1 && *percent <= 100) {
            instance->values["autoExtend"] = "ON " + std::to_string(*percent);
            return Reply::Ok();
        }
    }
    return Reply::Error(ErrParam, "ERR_PARAM", "usage: auto_extend show | on <percent> | off");
}

// auto_update_statistics show | on | off
Reply AutoUpdateStatistics(CommandContext &context)
{
    SimInstance *instance = context.Instance();
    if (!instance)
        return model::NoInstance(context);
    if (!model::Reaches(*instance, Release760010))
        return model::UnknownCommand(context);
    // The argument text is matched as a whole, so "on" with a further word matches no case and
    // gives the usage reply.
    const std::string action = ToLower(Trim(context.Arguments()));
    if (action == "show")
        return Reply::OkLines({model::Value(*instance, "autoUpdateStatistics", "OFF")});
    if (action == "on" || action == "off") {
        // Stored in upper case, because show hands the value back as it stands.
        instance->values["autoUpdateStatistics"] = ToUpper(action);
        return Reply::Ok();
    }
    return Reply::Error(ErrParam, "ERR_PARAM", "usage: auto_update_statistics show | on | off");
}

// Doesn't check for the utility session itself; the registration wraps it in model::Inside for
// that.
Reply AutosaveShow(CommandContext &context)
{
    const SimInstance *instance = context.Instance();
    if (!instance)
        return model::NoInstance(context);
    const bool on = model::Flag(*instance, "autosave", false);
    return Reply::OkLines({on ? "AUTOSAVE IS ON" : "AUTOSAVE IS OFF"});
}

Reply DbClear(CommandContext &context)
{
    if (!context.Instance())
        return model::NoInstance(context);
    return Reply::Ok();
}

// load_systab [-u <dba>,<password>] [-ud <domain password>]; -ud only below 7.6.
Reply LoadSysTab(CommandContext &context)
{
    // The state is checked before the options, so an instance that isn't ONLINE gets the state
    // refusal even when its options are wrong.
    if (auto refusal = model::RefusalUnlessOnline(context))
        return *refusal;
    const auto arguments = context.SplitArguments();
    for (size_t i = 0; i < arguments.size(); ++i) {
        // The value must contain a comma to count as a logon; otherwise -u itself is reported as
        // the unknown option. Each accepted option skips its value, so that the value isn't read
        // as an option in the next round.
        if (arguments[i] == "-u" && i + 1 < arguments.size()
            && arguments[i + 1].find(',') != std::string::npos) {
            ++i;
        } else if (arguments[i] == "-ud" && i + 1 < arguments.size()
                   && !model::Reaches(*context.Instance(), Release76)) {
            ++i;
        } else {
            return BadOption(arguments[i]);
        }
    }
    return Reply::OkLines({"Loading system tables ...", "System tables loaded."});
}

Reply LoadTutorial(CommandContext &context)
{
    if (auto refusal = model::RefusalUnlessOnline(context))
        return *refusal;
    return Reply::OkLines({"Loading tutorial data ...", "Tutorial data loaded."});
}

// db_activate <dba>,<password> (from 7.4.04) and util_activate (older releases): an ADMIN
// instance gets its database administrator and goes ONLINE.
Reply Activate(CommandContext &context, bool newCommand)
{
    SimInstance *instance = context.Instance();
    if (!instance)
        return model::NoInstance(context);
    // Exactly one of the two commands exists in each release. On 7.4.03 db_activate compares true
    // with false and is unknown, while util_activate compares false with false and goes on.
    if (newCommand != model::Reaches(*instance, Release7404))
        return model::UnknownCommand(context);
    // Handed over before the ADMIN and logon checks below, which therefore don't apply to this
    // form. The trailing blank is part of the match: a bare RECOVER stays here and fails the logon
    // check for want of a comma.
    if (newCommand && StartsWithNoCase(Trim(context.Arguments()), "RECOVER "))
        return backup::ActivateRecover(context);
    // Checked here and not by model::Inside at registration, so that a newer release answers
    // "unknown command" before the session matters.
    if (!newCommand) {
        if (auto refusal = model::RefusalWithout(context, model::SubSession::Util))
            return *refusal;
    }
    if (instance->state != InstanceState::Admin)
        return model::NotInState(context, "ADMIN");
    const std::string logon = Trim(context.Arguments());
    // The comma test must come first: it also catches an empty logon, for which front() would be
    // undefined. A logon that starts with a comma has no user name and is refused too.
    if (logon.find(',') == std::string::npos || logon.front() == ',')
        return Reply::Error(ErrParam, "ERR_PARAM",
                            "usage: " + context.Word() + " <dba>,<password>");
    // The state is set directly instead of through Switch; the instance is in ADMIN here, so no
    // kernel start is due.
    instance->values["activated"] = "YES";
    instance->state = InstanceState::Online;
    return Reply::Ok();
}

// The kernel variants db_enum lists: a variant named at register is added, at unregister
// removed.
void UpdateKernels(SimInstance &instance, const std::string &kernel, bool registered)
{
    std::vector<std::string> kernels;
    // Until a list has been stored, the current kernel variant counts as its only entry.
    std::string listed = instance.values.count("kernels") ? instance.values["kernels"]
                                                          : instance.kernel;
    // Splits at commas, with the end of the text standing in for the last comma. For "FAST,SLOW"
    // start runs 0, 5, 10: the two names come from 0 and 5, and 10 exceeds the length 9 and ends
    // the loop.
    for (size_t start = 0; start <= listed.size();) {
        const size_t comma = std::min(listed.find(',', start), listed.size());
        const std::string name = listed.substr(start, comma - start);
        // The named variant is dropped in both directions. Registering then appends it once, so
        // there are no duplicates but it moves to the end: FAST added to "FAST,SLOW" gives
        // "SLOW,FAST".
        if (!name.empty() && name != kernel)
            kernels.push_back(name);
        start = comma + 1;
    }
    if (registered)
        kernels.push_back(kernel);
    std::string joined;
    for (const std::string &name : kernels)
        joined += (joined.empty() ? "" : ",") + name;
    // Removing the last variant stores an empty text. The key still exists then, so the next call
    // starts from an empty list and not from the current kernel.
    instance.values["kernels"] = joined;
}

Reply DbRegister(CommandContext &context)
{
    SimInstance *instance = context.Instance();
    if (!instance)
        return model::NoInstance(context);
    Reply error;
    // Shares the parser of the start commands, so their other options are accepted as well. A bad
    // option returns before the registration is recorded.
    const auto options = ReadStartOptions(context, error);
    if (!options)
        return error;
    instance->values["registered"] = "YES";
    if (options->kernel)
        UpdateKernels(*instance, *options->kernel, true);
    return Reply::Ok();
}

Reply DbUnregister(CommandContext &context)
{
    SimInstance *instance = context.Instance();
    if (!instance)
        return model::NoInstance(context);
    Reply error;
    const auto options = ReadStartOptions(context, error);
    if (!options)
        return error;
    instance->values["registered"] = "NO";
    if (options->kernel)
        UpdateKernels(*instance, *options->kernel, false);
    return Reply::Ok();
}

} // namespace

// Binds the command words to the handlers above. Lambdas supply what a shared handler can't know:
// the release range, the target state, the restart flag or which activation command was used.
ZEMSIM_AREA(state)
{
    registry.Add("db_state", &DbState);
    // UINT32_MAX as the exclusive upper bound leaves the range open for later releases.
    registry.Add("db_offline", [](CommandContext &context) {
        return InReleases(context, Release72, UINT32_MAX, InstanceState::Offline);
    });
    // db_cold and db_admin lead to the same state, as do db_warm and db_online. Their ranges meet
    // at 7.4.03, so a release from 7.2 on knows exactly one word of each pair.
    registry.Add("db_cold", [](CommandContext &context) {
        return InReleases(context, Release72, Release7403, InstanceState::Admin);
    });
    registry.Add("db_warm", [](CommandContext &context) {
        return InReleases(context, Release72, Release7403, InstanceState::Online);
    });
    registry.Add("db_admin", [](CommandContext &context) {
        return InReleases(context, Release7403, UINT32_MAX, InstanceState::Admin);
    });
    registry.Add("db_online", [](CommandContext &context) {
        return InReleases(context, Release7403, UINT32_MAX, InstanceState::Online);
    });
    // The restart flag makes the parameter file take effect even when the instance is already
    // ADMIN or ONLINE.
    registry.Add("db_restart", [](CommandContext &context) {
        return Switch(context, InstanceState::Online, true);
    });
    registry.Add("db_start", &DbStart);
    registry.Add("db_stop", &DbStop);
    registry.Add("db_speed", &DbSpeed);
    registry.Add("db_clear", &DbClear);
    registry.Add("auto_extend", &AutoExtend);
    registry.Add("auto_update_statistics", &AutoUpdateStatistics);
    registry.Add("autosave_show", model::Inside(model::SubSession::Util, &AutosaveShow));
    registry.Add("load_systab", &LoadSysTab);
    registry.Add("load_tutorial", &LoadTutorial);
    registry.Add("db_activate", [](CommandContext &context) { return Activate(context, true); });
    registry.Add("util_activate", [](CommandContext &context) { return Activate(context, false); });
    registry.Add("db_register", &DbRegister);
    registry.Add("db_unregister", &DbUnregister);
}

} // namespace zemsim
