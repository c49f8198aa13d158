// Saves and restores of an instance and their progress: one backup engine per instance.
//
// backup_save "<medium>" DATA|PAGES|LOG RECOVERY|MIGRATION runs in the utility session for
// the engine's duration (profile attribute backupMs, default 3000, or sim_backup_duration
// <ms>) over backupPages pages (default 4000). When the pages written to one medium reach its
// size, the command answers the block of a full medium (Returncode -8020, Location) and waits
// for backup_save_replace "<name>" "<location>", backup_save_ignore or backup_save_cancel. A
// canceled command leaves the save waiting for backup_save_cancel. A finished save goes into
// the history and labels file 1 of its medium.
//
// backup_restore "<medium>" <TYPE>[ EBID "<ids>" | <nnn>][ UNTIL <YYYYMMDD> <HHMMSS>] (utility
// session, instance ADMIN), db_activate RECOVER ... (the same from 7.5, instance OFFLINE or
// ADMIN) and backup_restore_check ... (service session) restore the file of the medium's label
// table; UNTIL only for LOG. The follow-ups are backup_restore_replace "<name>"[ EBID "<id>"]
// "<location>"[ <nnn>], backup_restore_ignore and backup_restore_cancel.
//
// A log restore plays the server's log recovery: each restored log answers next volume
// (Returncode -8020 with Location and Label) and waits for the next log, named by
// backup_restore_replace (its medium and file), or for backup_restore_ignore, which ends the
// recovery with OK. A log whose last log page the instance already holds is skipped
// (Returncode -7075) and the server is ready for the next backup_restore. A finished data
// restore and the end of a log recovery make the instance restartable from the restored log
// pages (db_restartinfo). A save records the log pages it covers in the history.
//
// backup_restore_config <medium> (service session) restores the configuration from a medium
// that holds a save.
//
// Any session of the instance asks for the progress with backup_save_state,
// backup_restore_state or backup_restore_state_check while the command runs.

#include "simulator/commands/BackupEngine.h"

#include "simulator/CommandRegistry.h"
#include "simulator/SimServer.h"
#include "simulator/SimSession.h"
#include "simulator/SimText.h"
#include "simulator/commands/HistoryModel.h"
#include "simulator/commands/InstanceModel.h"
#include "simulator/commands/MediaModel.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace zemsim {

namespace {

using model::Release;

constexpr int ErrNoMedium = -24985;
constexpr int ErrNoBackup = -24962; // no save or restore of that kind is running or waiting
constexpr int ErrBackupBusy = -24961;
constexpr int SqlHostFileError = -903;
constexpr int NextVolume = -8020;
constexpr int Skipped = -7075;
constexpr int SqlWrongLog = -8003;
constexpr long long LogPagesBetweenSaves = 100;
constexpr int StepMs = 20;

enum class Kind { None, Save, Restore, Check };
enum class Phase { Idle, Running, Full, Interrupted };

struct Engine
{
    Kind kind = Kind::None;
    Phase phase = Phase::Idle;
    long long durationMs = -1; // -1: from the profile
    std::string medium;
    std::string location;
    std::string backupType; // DATA, PAGES, LOG
    std::string label;
    long long totalPages = 0;
    long long transferred = 0;
    long long onMedium = 0; // pages on the current medium
    long long capacity = 0; // 0: no limit
    long long volumes = 1;
    std::string started;
    long long lastLogPage = -1; // of a log restore; -1: no log
    bool logWaits = false;      // a restored log waits for the next log or the end
};

Engine &EngineOf(SimInstance &instance)
{
    return instance.Slot<Engine>("backup");
}

std::string Now()
{
    return history::DateText(std::time(nullptr));
}

std::string Line(const std::string &key, const std::string &value)
{
    return key + "\t" + value;
}

bool InUtility(CommandContext &context)
{
    return context.Session().values.count("util") != 0;
}

bool InService(CommandContext &context)
{
    return context.Session().values.count("service") != 0;
}

Reply NeedsSession(CommandContext &context, const char *connect)
{
    return model::ParamError(context.Word() + " needs " + connect);
}

Reply NoBackup(CommandContext &context)
{
    return Reply::Error(ErrNoBackup, "ERR_NOBACKUP", "no backup for " + context.Word());
}

Reply Usage(const std::string &usage)
{
    return model::ParamError("usage: " + usage);
}

std::string Prefix(const Engine &engine)
{
    return engine.backupType == "LOG" ? "LOG" : engine.backupType == "PAGES" ? "PAG" : "DAT";
}

// Saves of every type count on: the next number follows the highest a label of the history
// holds, and never falls behind the number of entries.
std::string NextLabel(SimInstance &instance, const std::string &prefix)
{
    const history::History &history = history::HistoryOf(instance);
    unsigned long long highest = history.entries.size();
    for (const history::Entry &entry : history.entries) {
        const size_t underscore = entry.label.find('_');
        if (underscore == std::string::npos)
            continue;
        const std::string digits = entry.label.substr(underscore + 1);
        if (digits.empty() || digits.size() > 18
            || digits.find_first_not_of("0123456789") != std::string::npos)
            continue;
        highest = std::max(highest, std::stoull(digits));
    }
    char label[32];
    std::snprintf(label, sizeof label, "%s_%09llu", prefix.c_str(), highest + 1);
    return label;
}

// The date and time lines of a stamp ("YYYY-MM-DD HH:MM:SS") as the block writes them.
std::string DatePart(const std::string &stamp)
{
    return stamp.size() < 19 ? std::string()
                             : stamp.substr(0, 4) + stamp.substr(5, 2) + stamp.substr(8, 2);
}

std::string TimePart(const std::string &stamp)
{
    return stamp.size() < 19
               ? std::string()
               : "00" + stamp.substr(11, 2) + stamp.substr(14, 2) + stamp.substr(17, 2);
}

// The lines of a step's reply or of a progress query.
std::vector<std::string> BlockLines(SimInstance &instance, const Engine &engine, int returnCode,
                                    bool withLocation)
{
    std::vector<std::string> lines = {
        Line("Returncode", std::to_string(returnCode)),
        Line("Date", Now().substr(0, 4) + Now().substr(5, 2) + Now().substr(8, 2)),
        Line("Server", instance.server ? instance.server->name : "localhost"),
        Line("Database", instance.name),
        Line("Kernel Version", "Kernel    " + instance.release),
        Line("Pages Transferred", std::to_string(engine.transferred)),
        Line("Pages Left", std::to_string(engine.totalPages - engine.transferred)),
        Line("Volumes", std::to_string(engine.volumes)),
        Line("Medianame", engine.medium),
        Line("Label", engine.label),
        Line("Page Count", std::to_string(engine.totalPages)),
        Line("Devices Used", "1"),
    };
    if (withLocation)
        lines.push_back(Line("Location", engine.location));
    if (engine.kind == Kind::Restore || engine.kind == Kind::Check) {
        lines.push_back(Line("Redo Transactions Read", std::to_string(engine.transferred / 10)));
        lines.push_back(Line("Redo Transactions Done", std::to_string(engine.transferred / 20)));
    }
    return lines;
}

Reply Block(SimInstance &instance, const Engine &engine, int returnCode, bool withLocation)
{
    return Reply::OkLines(BlockLines(instance, engine, returnCode, withLocation));
}

// What the reply of a finished save tells of the backup the history now holds.
void AddSavedLines(std::vector<std::string> &lines, const history::Entry &saved)
{
    const bool log = saved.label.rfind("LOG", 0) == 0;
    const bool consistent = saved.action == "SAVE COLD";
    lines.push_back(Line("Time", TimePart(saved.stop)));
    lines.push_back(Line("Is Consistent", consistent ? "TRUE" : "FALSE"));
    lines.push_back(Line("First LOG Page", saved.page));
    lines.push_back(Line("Last LOG Page", log ? saved.toPage : saved.page));
    lines.push_back(Line("DB Stamp 1 Date", DatePart(saved.stamp1)));
    lines.push_back(Line("DB Stamp 1 Time", TimePart(saved.stamp1)));
    lines.push_back(Line("DB Stamp 2 Date", DatePart(saved.stamp2)));
    lines.push_back(Line("DB Stamp 2 Time", TimePart(saved.stamp2)));
}

// The history entry of a save label; null when the history holds none.
const history::Entry *SaveEntry(SimInstance &instance, const std::string &label)
{
    for (const history::Entry &entry : history::HistoryOf(instance).entries) {
        if (entry.label == label && entry.action.rfind("SAVE", 0) == 0)
            return &entry;
    }
    return nullptr;
}

long long PageOf(const std::string &text)
{
    return ParseInteger(Trim(text)).value_or(-1);
}

// The log pages the instance holds after a restored step, as db_restartinfo reports them.
void Restored(SimInstance &instance, const Engine &engine)
{
    const history::Entry *entry = SaveEntry(instance, engine.label);
    if (engine.backupType == "LOG") {
        if (engine.lastLogPage >= 0) {
            instance.values["restartUsedLogPage"] = std::to_string(engine.lastLogPage);
            instance.values["restoredLogPage"] = std::to_string(engine.lastLogPage);
        }
    } else if (entry && PageOf(entry->page) >= 0) {
        instance.values["restartFirstLogPage"] = Trim(entry->page);
        instance.values["restartUsedLogPage"] = Trim(entry->page);
        instance.values["restoredLogPage"] = Trim(entry->page);
    }
    instance.values["restartable"] = "YES";
}

// The log pages a save covers: a data save its log page, a log save the pages written since
// the last log save. The log then holds only what the instance writes afterwards.
void SaveLogPages(SimInstance &instance, const Engine &engine, history::Entry &entry)
{
    const long long used = model::Number(instance, "restartUsedLogPage", 1500);
    if (engine.backupType == "LOG") {
        const long long first = model::Number(instance, "savedLogPage",
                                              model::Number(instance, "restartFirstLogPage", 1000));
        entry.page = std::to_string(first);
        entry.toPage = std::to_string(used);
        instance.values["savedLogPage"] = std::to_string(used + 1);
        instance.values["restartFirstLogPage"] = std::to_string(used + 1);
    } else {
        entry.page = std::to_string(used);
    }
    instance.values["restartUsedLogPage"] = std::to_string(used + LogPagesBetweenSaves);
}

// Ends the engine's command; a save is added to the history, and its entry returned.
std::optional<history::Entry> Finish(SimInstance &instance, Engine &engine)
{
    std::optional<history::Entry> saved;
    if (engine.kind == Kind::Restore)
        Restored(instance, engine);
    if (engine.kind == Kind::Save) {
        history::Entry entry;
        entry.label = engine.label;
        entry.action = instance.state == InstanceState::Online ? "SAVE WARM" : "SAVE COLD";
        entry.stamp1 = entry.stamp2 = entry.start = engine.started;
        entry.stop = Now();
        entry.medium = engine.medium;
        entry.sizePages = engine.totalPages;
        entry.volumes = engine.volumes;
        SaveLogPages(instance, engine, entry);
        saved = entry;
        history::Attached medium;
        medium.medium.name = engine.medium;
        medium.medium.location = engine.location;
        entry.attached.push_back(medium);
        history::Append(instance, std::move(entry));
        if (media::Definition *definition = media::MediaOf(instance).Find(engine.medium)) {
            const std::string date = Now();
            media::Label label;
            label.label = engine.label;
            label.pages = engine.totalPages;
            label.date = date.substr(0, 4) + date.substr(5, 2) + date.substr(8, 2);
            label.time = "00" + date.substr(11, 2) + date.substr(14, 2) + date.substr(17, 2);
            definition->labels[1] = label;
        }
    }
    engine.phase = Phase::Idle;
    engine.kind = Kind::None;
    return saved;
}

// Moves the engine on until it is done, its medium is full or the command is canceled.
Reply Run(CommandContext &context, SimInstance &instance)
{
    Engine &engine = EngineOf(instance);
    engine.phase = Phase::Running;
    const long long duration = engine.durationMs >= 0
                                   ? engine.durationMs
                                   : model::Number(instance, "backupMs", 3000);
    const long long perStep
        = std::max(1LL, engine.totalPages * StepMs / std::max(1LL, duration));
    while (engine.transferred < engine.totalPages) {
        if (engine.capacity > 0 && engine.onMedium >= engine.capacity) {
            engine.phase = Phase::Full;
            return Block(instance, engine, NextVolume, true);
        }
        if (duration > 0 && !context.Sleep(StepMs)) {
            engine.phase = Phase::Interrupted;
            return Reply::Error(ErrCanceled, "ERR_CANCELED", "command canceled");
        }
        long long step = std::min(perStep, engine.totalPages - engine.transferred);
        if (engine.capacity > 0)
            step = std::min(step, engine.capacity - engine.onMedium);
        engine.transferred += step;
        engine.onMedium += step;
    }
    if (engine.kind != Kind::Save && engine.backupType == "LOG") {
        if (engine.kind == Kind::Restore)
            Restored(instance, engine);
        engine.phase = Phase::Full;
        engine.logWaits = true;
        return Block(instance, engine, NextVolume, true);
    }
    std::vector<std::string> lines = BlockLines(instance, engine, 0, false);
    if (const std::optional<history::Entry> saved = Finish(instance, engine))
        AddSavedLines(lines, *saved);
    return Reply::OkLines(lines);
}

SimInstance *Ready(CommandContext &context, Reply &refusal)
{
    SimInstance *instance = context.Instance();
    if (!instance)
        refusal = model::NoInstance(context);
    return instance;
}

Reply Save(CommandContext &context)
{
    Reply refusal;
    SimInstance *instance = Ready(context, refusal);
    if (!instance)
        return refusal;
    if (!InUtility(context))
        return NeedsSession(context, "util_connect");
    const auto tokens = Tokens(context.Arguments());
    if (!tokens || tokens->size() != 3 || !(*tokens)[0].quoted || (*tokens)[1].quoted
        || (*tokens)[2].quoted)
        return Usage("backup_save \"<medium>\" DATA|PAGES|LOG RECOVERY|MIGRATION");
    const std::string type = (*tokens)[1].text;
    const std::string purpose = (*tokens)[2].text;
    if ((type != "DATA" && type != "PAGES" && type != "LOG")
        || (purpose != "RECOVERY" && purpose != "MIGRATION"))
        return Usage("backup_save \"<medium>\" DATA|PAGES|LOG RECOVERY|MIGRATION");
    if (instance->state != InstanceState::Admin && instance->state != InstanceState::Online)
        return model::NotInState(context, "ADMIN or ONLINE");
    if (type == "LOG" && instance->state != InstanceState::Online)
        return model::NotInState(context, "ONLINE");
    const media::Definition *definition = media::MediaOf(*instance).Find((*tokens)[0].text);
    if (!definition)
        return Reply::Error(ErrNoMedium, "ERR_MENOTFOUND",
                            "medium \"" + (*tokens)[0].text + "\" not found");
    Engine &engine = EngineOf(*instance);
    if (engine.phase != Phase::Idle)
        return Reply::Error(ErrBackupBusy, "ERR_BACKUPBUSY", "a backup is running");
    const long long duration = engine.durationMs;
    engine = Engine{};
    engine.durationMs = duration;
    engine.kind = Kind::Save;
    engine.medium = definition->name;
    engine.location = definition->location;
    engine.backupType = type;
    engine.label = NextLabel(*instance, Prefix(engine));
    engine.totalPages = model::Number(*instance, "backupPages", 4000);
    engine.capacity = definition->sizePages;
    engine.started = Now();
    return Run(context, *instance);
}

Reply StartRestore(CommandContext &context, SimInstance &instance, Kind kind,
                   const media::Definition &definition, long long file, const std::string &type);

// The engine waiting for the follow-up of a step of that kind.
Engine *Waiting(CommandContext &context, Kind kind, Reply &refusal)
{
    SimInstance *instance = Ready(context, refusal);
    if (!instance)
        return nullptr;
    const bool check = kind == Kind::Check;
    if (check ? !InService(context) : !InUtility(context)) {
        refusal = NeedsSession(context, check ? "service_connect" : "util_connect");
        return nullptr;
    }
    Engine &engine = EngineOf(*instance);
    if (engine.kind != kind || (engine.phase != Phase::Full && engine.phase != Phase::Interrupted)) {
        refusal = NoBackup(context);
        return nullptr;
    }
    return &engine;
}

Kind RestoreKindOf(CommandContext &context)
{
    SimInstance *instance = context.Instance();
    return instance && EngineOf(*instance).kind == Kind::Check ? Kind::Check : Kind::Restore;
}

Reply Replace(CommandContext &context, Kind kind)
{
    Reply refusal;
    Engine *engine = Waiting(context, kind, refusal);
    if (!engine)
        return refusal;
    const auto tokens = Tokens(context.Arguments());
    std::optional<std::string> location;
    if (tokens && kind == Kind::Save && tokens->size() == 2 && (*tokens)[0].quoted
        && (*tokens)[1].quoted)
        location = (*tokens)[1].text;
    if (tokens && kind != Kind::Save && !tokens->empty() && (*tokens)[0].quoted) {
        size_t at = 1;
        if (at + 1 < tokens->size() && !(*tokens)[at].quoted && (*tokens)[at].text == "EBID"
            && (*tokens)[at + 1].quoted)
            at += 2;
        if (at < tokens->size() && (*tokens)[at].quoted) {
            const bool number = at + 1 < tokens->size();
            if (!number
                || (at == 1 && at + 2 == tokens->size() && !(*tokens)[at + 1].quoted
                    && (*tokens)[at + 1].text.size() >= 3
                    && AllDigits((*tokens)[at + 1].text, (*tokens)[at + 1].text.size())))
                location = (*tokens)[at].text;
        }
    }
    if (!location || location->empty())
        return Usage(context.Word()
                     + (kind == Kind::Save ? " \"<name>\" \"<location>\""
                                           : " \"<name>\"[ EBID \"<id>\"] \"<location>\"[ <nnn>]"));
    if (engine->logWaits) {
        // The next log of the recovery: the named medium's file.
        const media::Definition *definition
            = media::MediaOf(*context.Instance()).Find((*tokens)[0].text);
        if (!definition)
            return Reply::Error(ErrNoMedium, "ERR_MENOTFOUND",
                                "medium \"" + (*tokens)[0].text + "\" not found");
        const std::string &last = tokens->back().text;
        const long long file = !tokens->back().quoted ? *ParseInteger(last) : 1;
        const long long volumes = engine->volumes + 1;
        Reply reply = StartRestore(context, *context.Instance(), kind, *definition, file, "LOG");
        engine->volumes = volumes;
        return reply;
    }
    engine->location = *location;
    engine->onMedium = 0;
    ++engine->volumes;
    return Run(context, *context.Instance());
}

Reply Ignore(CommandContext &context, Kind kind)
{
    Reply refusal;
    Engine *engine = Waiting(context, kind, refusal);
    if (!engine)
        return refusal;
    if (!Trim(context.Arguments()).empty())
        return Usage(context.Word());
    if (engine->logWaits) {
        // No further log: the log recovery ends.
        Reply reply = Block(*context.Instance(), *engine, 0, false);
        Finish(*context.Instance(), *engine);
        return reply;
    }
    engine->onMedium = 0;
    return Run(context, *context.Instance());
}

Reply Cancel(CommandContext &context, Kind kind)
{
    Reply refusal;
    Engine *engine = Waiting(context, kind, refusal);
    if (!engine)
        return refusal;
    if (!Trim(context.Arguments()).empty())
        return Usage(context.Word());
    Reply reply = Block(*context.Instance(), *engine, 0, false);
    engine->phase = Phase::Idle;
    engine->kind = Kind::None;
    return reply;
}

// Starts the restore of one file of a medium: a log the instance already holds is skipped.
Reply StartRestore(CommandContext &context, SimInstance &instance, Kind kind,
                   const media::Definition &definition, long long file, const std::string &type)
{
    const auto label = definition.labels.find(int(file));
    if (label == definition.labels.end())
        return Reply::SqlError(SqlHostFileError, "Host file I/O error");
    const std::string prefix = type == "LOG" ? "LOG_" : type == "PAGES" ? "PAG_" : "DAT_";
    if (label->second.label.rfind(prefix, 0) != 0)
        return Reply::SqlError(SqlWrongLog, "Log and data must be compatible");
    Engine &engine = EngineOf(instance);
    const long long duration = engine.durationMs;
    engine = Engine{};
    engine.durationMs = duration;
    engine.kind = kind;
    engine.medium = definition.name;
    engine.location = definition.location;
    engine.backupType = type;
    engine.label = label->second.label;
    engine.totalPages = std::max(1LL, std::min(label->second.pages, 1LL << 27));
    engine.capacity = definition.sizePages;
    engine.started = Now();
    if (type == "LOG") {
        const history::Entry *entry = SaveEntry(instance, engine.label);
        engine.lastLogPage = entry ? PageOf(entry->toPage) : -1;
        const long long held = model::Number(instance, "restoredLogPage", -1);
        if (held >= 0 && engine.lastLogPage >= 0 && engine.lastLogPage <= held) {
            Reply reply = Block(instance, engine, Skipped, true);
            engine.phase = Phase::Idle;
            return reply;
        }
    }
    return Run(context, instance);
}

// backup_restore, db_activate RECOVER and backup_restore_check.
Reply Restore(CommandContext &context, Kind kind, bool activate)
{
    Reply refusal;
    SimInstance *instance = Ready(context, refusal);
    if (!instance)
        return refusal;
    if (kind == Kind::Check ? !InService(context) : !InUtility(context))
        return NeedsSession(context, kind == Kind::Check ? "service_connect" : "util_connect");
    auto tokens = Tokens(context.Arguments());
    const std::string usage = context.Word() + (activate ? " RECOVER" : "")
                              + " \"<medium>\" <TYPE>[ EBID \"<ids>\" | <nnn>][ UNTIL "
                                "<YYYYMMDD> <HHMMSS>]";
    if (activate) {
        if (!tokens || tokens->empty() || (*tokens)[0].quoted || (*tokens)[0].text != "RECOVER")
            return Usage(usage);
        tokens->erase(tokens->begin());
    }
    if (!tokens || tokens->size() < 2 || !(*tokens)[0].quoted || (*tokens)[1].quoted)
        return Usage(usage);
    const std::string type = (*tokens)[1].text;
    if (type != "DATA" && type != "PAGES" && type != "LOG")
        return Usage(usage);
    size_t at = 2;
    long long file = 1;
    if (at + 1 < tokens->size() + 1 && at < tokens->size() && (*tokens)[at].text == "EBID"
        && !(*tokens)[at].quoted) {
        if (at + 1 >= tokens->size() || !(*tokens)[at + 1].quoted)
            return Usage(usage);
        at += 2;
    } else if (at < tokens->size() && !(*tokens)[at].quoted && (*tokens)[at].text != "UNTIL") {
        const std::string &number = (*tokens)[at].text;
        if (number.size() < 3 || !AllDigits(number, number.size()))
            return Usage(usage);
        file = *ParseInteger(number);
        ++at;
    }
    if (at < tokens->size()) {
        if (at + 3 != tokens->size() || (*tokens)[at].text != "UNTIL" || type != "LOG"
            || !AllDigits((*tokens)[at + 1].text, 8) || !AllDigits((*tokens)[at + 2].text, 6))
            return Usage(usage);
    }
    const bool offlineOk = activate;
    if (kind == Kind::Check) {
        if (instance->state != InstanceState::Admin && instance->state != InstanceState::Online)
            return model::NotInState(context, "ADMIN or ONLINE");
    } else if (instance->state != InstanceState::Admin
               && !(offlineOk && instance->state == InstanceState::Offline)) {
        return model::NotInState(context, offlineOk ? "OFFLINE or ADMIN" : "ADMIN");
    }
    const media::Definition *definition = media::MediaOf(*instance).Find((*tokens)[0].text);
    if (!definition)
        return Reply::Error(ErrNoMedium, "ERR_MENOTFOUND",
                            "medium \"" + (*tokens)[0].text + "\" not found");
    Engine &engine = EngineOf(*instance);
    if (engine.phase != Phase::Idle)
        return Reply::Error(ErrBackupBusy, "ERR_BACKUPBUSY", "a backup is running");
    Reply reply = StartRestore(context, *instance, kind, *definition, file, type);
    if (activate && kind == Kind::Restore && engine.phase == Phase::Idle
        && engine.backupType != "LOG")
        instance->state = InstanceState::Admin;
    return reply;
}

// The progress of the running step of that kind, asked on any session of the instance.
Reply State(CommandContext &context, Kind kind)
{
    Reply refusal;
    SimInstance *instance = Ready(context, refusal);
    if (!instance)
        return refusal;
    if (!Trim(context.Arguments()).empty())
        return Usage(context.Word());
    const Engine &engine = EngineOf(*instance);
    if (engine.kind != kind || engine.phase == Phase::Idle)
        return NoBackup(context);
    return Block(*instance, engine, 0, false);
}

// backup_restore_config <medium>: the medium name unquoted, in the service session.
Reply RestoreConfig(CommandContext &context)
{
    Reply refusal;
    SimInstance *instance = Ready(context, refusal);
    if (!instance)
        return refusal;
    if (!InService(context))
        return NeedsSession(context, "service_connect");
    const std::string name = Trim(context.Arguments());
    if (name.empty() || name.find('"') != std::string::npos)
        return Usage("backup_restore_config <medium>");
    const media::Definition *definition = media::MediaOf(*instance).Find(name);
    if (!definition)
        return Reply::Error(ErrNoMedium, "ERR_MENOTFOUND", "medium \"" + name + "\" not found");
    if (definition->labels.empty())
        return Reply::SqlError(SqlHostFileError, "Host file I/O error");
    instance->values["configRestored"] = definition->name;
    return Reply::Ok();
}

// sim_backup_duration <ms>: how long the next steps of the instance take.
Reply Duration(CommandContext &context)
{
    Reply refusal;
    SimInstance *instance = Ready(context, refusal);
    if (!instance)
        return refusal;
    const auto ms = ParseInteger(Trim(context.Arguments()));
    if (!ms || *ms < 0 || *ms > 3600000)
        return Usage("sim_backup_duration <milliseconds>");
    EngineOf(*instance).durationMs = *ms;
    return Reply::Ok();
}

} // namespace

Reply backup::ActivateRecover(CommandContext &context)
{
    SimInstance *instance = context.Instance();
    if (!instance || !model::Reaches(*instance, Release(7, 5, 0)))
        return model::ParamError("usage: db_activate <dba>,<password>");
    return Restore(context, Kind::Restore, true);
}

ZEMSIM_AREA(backup)
{
    registry.Add("backup_save", &Save);
    registry.Add("backup_save_replace", [](CommandContext &c) { return Replace(c, Kind::Save); });
    registry.Add("backup_save_ignore", [](CommandContext &c) { return Ignore(c, Kind::Save); });
    registry.Add("backup_save_cancel", [](CommandContext &c) { return Cancel(c, Kind::Save); });
    registry.Add("backup_save_state", [](CommandContext &c) { return State(c, Kind::Save); });
    registry.Add("backup_restore",
                 [](CommandContext &c) { return Restore(c, Kind::Restore, false); });
    registry.Add("backup_restore_check",
                 [](CommandContext &c) { return Restore(c, Kind::Check, false); });
    registry.Add("backup_restore_replace",
                 [](CommandContext &c) { return Replace(c, RestoreKindOf(c)); });
    registry.Add("backup_restore_ignore",
                 [](CommandContext &c) { return Ignore(c, RestoreKindOf(c)); });
    registry.Add("backup_restore_cancel",
                 [](CommandContext &c) { return Cancel(c, RestoreKindOf(c)); });
    registry.Add("backup_restore_state",
                 [](CommandContext &c) { return State(c, Kind::Restore); });
    registry.Add("backup_restore_state_check",
                 [](CommandContext &c) { return State(c, Kind::Check); });
    registry.Add("backup_restore_config", &RestoreConfig);
    registry.Add("sim_backup_duration", &Duration);
}

} // namespace zemsim
