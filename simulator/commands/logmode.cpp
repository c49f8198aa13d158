// The log settings of a running instance and the statements that change them, answered inside
// util_execute (UtilityStatements.h): SET LOG AUTO OVERWRITE ON|OFF (from 7.4), SET LOG MODE
// DEMO (below 7.4), SET LOG WRITER ON|OFF (from 7.4.03), SET LOG DEVSPACE ON|OFF (below
// 7.4.03), GET BAD LOG VOLUME and RESTORE LOG VOLUME '<volume>' (from 7.4), and the online
// additions ADD LOG|DATA DEVSPACE '<location>'[ '<mirror>'] PAGES <n> (below 7.2.05); also
// the command backup_restore_devspace <mirror location> (below 7.4, inside util_connect).
//
// The settings are the instance values logOverwrite and logWriter, which the LOG info section
// and GET RESTART VERSION report. A log mirror added to the parameter file is bad until it is
// restored (GET BAD LOG VOLUME names one as VOLUME=<location>, SQL error 100 when none is
// left). The statements need the instance in ADMIN or ONLINE.

#include "simulator/CommandRegistry.h"
#include "simulator/SimSession.h"
#include "simulator/SimText.h"
#include "simulator/commands/CatalogModel.h"
#include "simulator/commands/InstanceModel.h"
#include "simulator/commands/ParameterFile.h"
#include "simulator/commands/UtilityStatements.h"

#include <optional>
#include <string>
#include <vector>

namespace zemsim {

namespace {

using model::Release;

constexpr int SqlNoRow = 100;
constexpr int SqlSyntax = -3005;
constexpr int SqlNoVolume = -9407;

bool Running(CommandContext &context)
{
    const InstanceState *state = model::StateOf(context);
    return state && (*state == InstanceState::Admin || *state == InstanceState::Online);
}

// The SQL string literals of a statement in their order ('it''s' is one literal).
std::vector<std::string> Literals(const std::string &statement, std::string &rest)
{
    std::vector<std::string> literals;
    rest.clear();
    for (size_t index = 0; index < statement.size(); ++index) {
        if (statement[index] != '\'') {
            rest += statement[index];
            continue;
        }
        std::string literal;
        for (++index; index < statement.size(); ++index) {
            if (statement[index] == '\'') {
                if (index + 1 < statement.size() && statement[index + 1] == '\'') {
                    literal += '\'';
                    ++index;
                    continue;
                }
                break;
            }
            literal += statement[index];
        }
        literals.push_back(literal);
        rest += "?";
    }
    return literals;
}

std::optional<Reply> OnOff(CommandContext &context, const std::string &value, const char *key)
{
    if (value != "ON" && value != "OFF")
        return Reply::SqlError(SqlSyntax, "Invalid SQL statement");
    if (!Running(context))
        return model::NotInState(context, "ADMIN or ONLINE");
    context.Instance()->values[key] = value == "ON" ? "YES" : "NO";
    return Reply::Ok();
}

std::optional<Reply> AddDevspace(CommandContext &context, const std::string &statement)
{
    std::string rest;
    const auto literals = Literals(statement, rest);
    const std::string shape = ToUpper(rest);
    const bool log = shape.rfind("ADD LOG DEVSPACE ?", 0) == 0;
    const auto words = SplitArguments(rest);
    const auto pages = words.empty() ? std::nullopt : ParseInteger(words.back());
    if (literals.empty() || literals.size() > 2 || !pages || words.size() < 3
        || ToUpper(words[words.size() - 2]) != "PAGES")
        return Reply::SqlError(SqlSyntax, "Invalid SQL statement");
    if (!Running(context))
        return model::NotInState(context, "ADMIN or ONLINE");
    // The statement puts into use what the parameter file defines already.
    const params::File &file = params::FileOf(*context.Instance());
    for (const auto &[key, volume] : file.current.volumes) {
        if (key.rfind(log ? "LOG " : "DATA ", 0) == 0 && volume.location == literals[0])
            return Reply::Ok();
    }
    return Reply::SqlError(SqlNoVolume, "Volume '" + literals[0] + "' is not defined");
}

std::optional<Reply> LogStatement(CommandContext &context, const std::string &statement)
{
    SimInstance *instance = context.Instance();
    if (!instance)
        return std::nullopt;
    const std::string upper = ToUpper(statement);
    const bool from74 = model::Reaches(*instance, Release(7, 4, 0));
    const bool from7403 = model::Reaches(*instance, Release(7, 4, 3));
    const auto after
        = [&upper](const std::string &prefix) { return Trim(upper.substr(prefix.size())); };
    if (from74 && upper.rfind("SET LOG AUTO OVERWRITE ", 0) == 0)
        return OnOff(context, after("SET LOG AUTO OVERWRITE "), "logOverwrite");
    if (!from74 && upper == "SET LOG MODE DEMO") {
        if (!Running(context))
            return model::NotInState(context, "ADMIN or ONLINE");
        params::File &file = params::FileOf(*instance);
        params::SetValue(*instance, file.current, "LOG_MODE", "DEMO");
        return Reply::Ok();
    }
    if (from7403 && upper.rfind("SET LOG WRITER ", 0) == 0)
        return OnOff(context, after("SET LOG WRITER "), "logWriter");
    if (!from7403 && upper.rfind("SET LOG DEVSPACE ", 0) == 0)
        return OnOff(context, after("SET LOG DEVSPACE "), "logWriter");
    if (from74 && upper == "GET BAD LOG VOLUME") {
        const params::File &file = params::FileOf(*instance);
        if (file.badLogVolumes.empty())
            return Reply::SqlError(SqlNoRow, "Row not found");
        return Reply::OkLines({"VOLUME=" + *file.badLogVolumes.begin()});
    }
    if (from74 && upper.rfind("RESTORE LOG VOLUME ", 0) == 0) {
        std::string rest;
        const auto literals = Literals(statement, rest);
        if (literals.size() != 1)
            return Reply::SqlError(SqlSyntax, "Invalid SQL statement");
        const InstanceState *state = model::StateOf(context);
        if (!state || *state != InstanceState::Admin)
            return model::NotInState(context, "ADMIN");
        if (params::FileOf(*instance).badLogVolumes.erase(literals[0]) == 0)
            return Reply::SqlError(SqlNoVolume, "Volume '" + literals[0] + "' is not bad");
        return Reply::Ok();
    }
    if (!model::Reaches(*instance, Release(7, 2, 5))
        && (upper.rfind("ADD LOG DEVSPACE ", 0) == 0 || upper.rfind("ADD DATA DEVSPACE ", 0) == 0))
        return AddDevspace(context, statement);
    return std::nullopt;
}

// backup_restore_devspace <mirror location>
Reply RestoreDevspace(CommandContext &context)
{
    SimInstance *instance = context.Instance();
    if (!instance)
        return model::NoInstance(context);
    if (auto reply = catalog::ReintegrateVolume(context))
        return *reply;
    if (model::Reaches(*instance, Release(7, 4, 0)))
        return model::UnknownCommand(context);
    if (auto refusal = model::RefusalWithout(context, model::SubSession::Util))
        return *refusal;
    if (!Running(context))
        return model::NotInState(context, "ADMIN or ONLINE");
    const auto arguments = context.SplitArguments();
    if (arguments.size() != 1)
        return Reply::Error(ErrParam, "ERR_PARAM", "usage: backup_restore_devspace <location>");
    params::File &file = params::FileOf(*instance);
    if (file.badLogVolumes.erase(arguments[0]) == 0)
        return Reply::Error(ErrParam, "ERR_PARAM", "no mirror \"" + arguments[0] + "\" to restore");
    return Reply::Ok();
}

} // namespace

ZEMSIM_AREA(logmode)
{
    utility::AddStatementHandler(&LogStatement);
    registry.Add("backup_restore_devspace", &RestoreDevspace);
}

} // namespace zemsim
