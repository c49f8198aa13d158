/*
 * Builds, checks and versions the parameter file of a simulated instance. A static table of
 * definitions supplies default values and limits; SetUpFile lays the profile's figures over those
 * defaults and makes the result both the stored and the running content. The file is kept in a
 * slot of the instance, the parameter sessions in a slot of the client session. The checks change
 * nothing and return the first failure as a reply, while SetValue writes without checking. A
 * version is a copy of the current content, so it has to be stored before the change it is meant
 * to precede.
 */
#include "simulator/commands/ParameterFile.h"

#include "simulator/SimSession.h"
#include "simulator/SimText.h"
#include "simulator/commands/InstanceModel.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <utility>

namespace zemsim::params {

namespace {

using model::Release;

// Version 1 is the newest, so a tenth stored version pushes out the oldest.
constexpr size_t MaxVersions = 9;

// Where the volumes of a new file of the instance go were it named name.
std::string VolumeFolder(const SimInstance &instance, const std::string &name)
{
    // The trailing separator belongs to the result: SetUpFile appends file names directly, and
    // RenameFile uses the folder as a prefix that must not match a longer instance name.
    return EqualsNoCase(instance.os, "WIN32") ? "C:\\zem\\data\\" + name + "\\"
                                              : "/var/opt/zem/data/" + name + "/";
}

// Kept in a list instead of a map, because DefinedNames hands out the names in the order of this
// table.
struct NamedDefinition
{
    const char *name;
    Definition definition;
};

// Leaves displayName, explain and the three flags at their defaults; Definitions derives the flags
// and explain afterwards for the whole table.
Definition Def(std::string type, std::string defaultValue, std::string group, std::string change,
               std::string min = {}, std::string max = {}, std::string valueSet = {},
               std::string help = {})
{
    Definition definition;
    definition.type = std::move(type);
    definition.defaultValue = std::move(defaultValue);
    definition.group = std::move(group);
    definition.change = std::move(change);
    definition.min = std::move(min);
    definition.max = std::move(max);
    definition.valueSet = std::move(valueSet);
    definition.help = std::move(help);
    return definition;
}

// Built once on the first call and not changed later, so the pointers that DefinitionOf returns
// into it stay valid.
const std::vector<NamedDefinition> &Definitions()
{
    static const std::vector<NamedDefinition> definitions = [] {
        std::vector<NamedDefinition> list = {
            {"_PAGE_SIZE",
             Def("int4", "8192", "GENERAL", "NO", "4096", "65536", {}, "Size of a page in bytes.")},
            {"INSTANCE_TYPE", Def("c8", "OLTP", "GENERAL", "NO", {}, {},
                                  "\"OLTP\" \"AMB\" \"ARCHIVE\"", "Kind of instance.")},
            {"RUNDIRECTORY", Def("c64", "", "GENERAL", "OFFLINE", {}, {}, {},
                                 "Folder of the instance's run files.")},
            {"__PARAM_CHANGED___", Def("int2", "0", "INFO", "NO", "0", "1")},
            {"LOG_MODE", Def("c8", "SINGLE", "GENERAL", "OFFLINE", {}, {},
                             "\"SINGLE\" \"DUAL\" \"DEMO\"", "Mirroring of the log volumes.")},
            {"LOG_MIRRORED", Def("c8", "NO", "GENERAL", "OFFLINE", {}, {}, "\"YES\" \"NO\"",
                                 "Whether the log volumes are mirrored.")},
            {"DATA_CACHE", Def("int4", "10000", "GENERAL", "OFFLINE", "100", "2147483647", {},
                               "Size of the data cache in pages.")},
            {"CACHE_SIZE", Def("int4", "1000", "GENERAL", "OFFLINE", "10", "2147483647", {},
                               "Size of the I/O buffer cache in pages; at least twice the "
                               "number of user tasks.")},
            {"MAXUSERTASKS", Def("int4", "50", "GENERAL", "OFFLINE", "1", "32767", {},
                                 "Number of sessions that may be open at once.")},
            {"LOG_SEGMENT_SIZE", Def("int4", "1000", "EXTENDED", "YES", "0", "2147483647")},
            {"MAXCPU", Def("int2", "1", "EXTENDED", "RUNNING", "1", "64", {},
                           "Number of processors the kernel uses.")},
            {"DATE_TIME_FORMAT", Def("c8", "INTERNAL", "EXTENDED", "YES", {}, {},
                                     "\"INTERNAL\" \"ISO\" \"USA\" \"EUR\" \"JIS\"")},
            {"KERNELTRACESIZE", Def("int4", "0", "SUPPORT", "YES", "0", "2147483647")},
            {"_MAXGARBAGE_COLL", Def("int2", "0", "SUPPORT", "YES", "0", "32767")},
            {"MAXDATAVOLUMES", Def("int4", "8", "GENERAL", "OFFLINE", "1", "4096")},
            {"MAXLOGVOLUMES", Def("int4", "2", "GENERAL", "OFFLINE", "1", "32")},
            {"MAXDATADEVSPACES", Def("int4", "8", "GENERAL", "OFFLINE", "1", "4096")},
            {"MAXARCHIVELOGS", Def("int4", "2", "GENERAL", "OFFLINE", "1", "64")},
            {"MAXDATAPAGES", Def("int4", "256000", "GENERAL", "OFFLINE", "0", "2147483647")},
            {"RESERVED_REDO_SIZE", Def("int4", "50", "GENERAL", "OFFLINE", "0", "2147483647")},
            {"MIRRORED_DATA", Def("c8", "NO", "GENERAL", "OFFLINE", {}, {}, "\"YES\" \"NO\"")},
            {"_MIRRORED_DATA", Def("c8", "NO", "GENERAL", "OFFLINE", {}, {}, "\"YES\" \"NO\"")},
            {"MAXBACKUPDEVS", Def("int4", "2", "GENERAL", "OFFLINE", "1", "32", {},
                                  "Number of devices a parallel backup may use.")},
            {"BACKUP_BLOCK_CNT", Def("int4", "8", "EXTENDED", "OFFLINE", "1", "64", {},
                                     "Pages of one block of a backup.")},
            {"LOG_BACKUP_TO_PIPE", Def("c8", "NO", "EXTENDED", "OFFLINE", {}, {},
                                       "\"YES\" \"NO\"", "Whether log backups may go to pipes.")},
            // Set by a new instance's installation; not in a file until put.
            {"_UNICODE", Def("c8", "NO", "GENERAL", "OFFLINE", {}, {}, "\"YES\" \"NO\"",
                             "Whether identifiers are stored in Unicode.")},
            {"SESSION_TIMEOUT", Def("int4", "900", "EXTENDED", "OFFLINE", "0", "2147483647")},
            {"_SERVERDB_FOR_VARN", Def("c8", "NO", "GENERAL", "OFFLINE", {}, {},
                                       "\"YES\" \"NO\"")},
            {"XP_MAXPAGER", Def("int2", "1", "EXTENDED", "OFFLINE", "1", "64")},
            {"RESTART_SHUTDOWN", Def("c8", "MANUAL", "EXTENDED", "OFFLINE", {}, {},
                                     "\"AUTO\" \"MANUAL\"")},
        };
        for (NamedDefinition &entry : list) {
            const std::string name = entry.name;
            // The flags follow from name and change mode, so a new entry needs no extra arguments:
            // _UNICODE becomes intern through its underscore, MAXCPU dynamic through RUNNING. A
            // new mandatory parameter has to be added to the comparison here.
            entry.definition.intern = name.front() == '_';
            entry.definition.mandatory = name == "RUNDIRECTORY" || name == "_PAGE_SIZE";
            entry.definition.dynamic = entry.definition.change == "RUNNING";
            // Only entries with a help text get an explanation; the others keep both empty.
            if (entry.definition.explain.empty() && !entry.definition.help.empty())
                entry.definition.explain = "Changes take effect as the change mode says.";
        }
        return list;
    }();
    return definitions;
}

// The longest value in characters: 5 and 10 are the digits of the largest int2 and int4 values, c8
// gives 8. A type without a number after the c, such as crypt, falls back to 64.
size_t TypeLength(const std::string &type)
{
    if (type == "int2")
        return 5;
    if (type == "int4")
        return 10;
    if (type.size() > 1 && type[0] == 'c' && ParseInteger(type.substr(1)))
        return size_t(*ParseInteger(type.substr(1)));
    return 64;
}

// An empty result means that the definition does not restrict the value to a set; CheckValue
// relies on that.
std::vector<std::string> ValueSetEntries(const std::string &valueSet)
{
    std::vector<std::string> entries;
    for (std::string entry : SplitArguments(valueSet)) {
        if (!entry.empty())
            entries.push_back(std::move(entry));
    }
    return entries;
}

// Formats the local time. The buffer holds 31 characters and the terminator, so the format must
// not expand to more. localtime_r fills the caller's structure instead of a shared static one.
std::string Now(const char *format)
{
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char text[32] = {};
    std::strftime(text, sizeof text, format, &local);
    return text;
}

// The three data lines are the name with the kind of failure after a tab, the value asked for, and
// the value the server would take instead. The kinds used here are MANDATORY, REQUEST, UNKNOWN and
// CONSTRAINT.
Reply CheckError(const std::string &name, const char *kind, const std::string &userValue,
                 const std::string &computedValue)
{
    return Reply::Error(ErrCheck, "ERR_XPCHECK", "check of the parameters failed",
                        {name + "\t" + kind, userValue, computedValue});
}

// A missing name reads as empty, so callers can't tell it from a parameter set to nothing.
std::string ValueIn(const FileContent &content, const std::string &name)
{
    const auto found = content.values.find(name);
    return found == content.values.end() ? std::string() : found->second;
}

// The check of one value against its definition.
std::optional<Reply> CheckValue(const std::string &name, const std::string &value,
                                const Definition &definition)
{
    // Comes first so that an empty mandatory value is reported as MANDATORY and not as a malformed
    // number or an unlisted word.
    if (definition.mandatory && value.empty())
        return CheckError(name, "MANDATORY", value, definition.defaultValue);
    // The computed value is the given one cut to length: 12345678901 for the int4 DATA_CACHE has
    // 11 characters and is answered with 1234567890.
    if (value.size() > TypeLength(definition.type))
        return CheckError(name, "REQUEST", value, value.substr(0, TypeLength(definition.type)));
    if (definition.type == "int2" || definition.type == "int4") {
        const auto number = ParseInteger(value);
        if (!number)
            return CheckError(name, "REQUEST", value, definition.defaultValue);
        // A bound that does not parse as a number sets no limit. Both bounds are inclusive, and
        // the one that was crossed is the computed value: MAXCPU accepts 64, while 65 is refused
        // with 64.
        const auto min = ParseInteger(definition.min);
        const auto max = ParseInteger(definition.max);
        if (min && *number < *min)
            return CheckError(name, "REQUEST", value, definition.min);
        if (max && *number > *max)
            return CheckError(name, "REQUEST", value, definition.max);
    }
    const auto entries = ValueSetEntries(definition.valueSet);
    // Case does not matter here, so a value may pass in lower case; code that compares stored
    // values has to allow for that.
    if (!entries.empty()) {
        bool found = false;
        for (const std::string &entry : entries)
            found = found || EqualsNoCase(entry, value);
        if (!found)
            return CheckError(name, "REQUEST", value, definition.defaultValue);
    }
    return std::nullopt;
}

} // namespace

const Definition *DefinitionOf(const std::string &name)
{
    // The lookup ignores case, but the value maps of a FileContent do not. Names used as keys
    // there must already be in upper case.
    for (const NamedDefinition &entry : Definitions()) {
        if (EqualsNoCase(entry.name, name))
            return &entry.definition;
    }
    return nullptr;
}

const std::vector<std::string> &DefinedNames()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        for (const NamedDefinition &entry : Definitions())
            list.emplace_back(entry.name);
        return list;
    }();
    return names;
}

// The number is not padded, so in the ordered map "DATA 10" comes before "DATA 2". A mirror's key
// is the same text with M in front.
std::string VolumeKey(const std::string &classWord, long long number)
{
    return ToUpper(classWord) + " " + std::to_string(number);
}

File &FileOf(SimInstance &instance)
{
    return instance.Slot<File>("parameterFile");
}

Session &SessionOf(CommandContext &context)
{
    // The first access for a node creates its session, closed and without puts. References stay
    // valid when other nodes are added, because a map does not move its entries.
    return context.Session().Slot<std::map<int, Session>>("parameterSessions")[context.Node()];
}

FileContent DefaultContent(const SimInstance &instance, const std::string &type)
{
    const uint32_t release = instance.ReleaseNumber();
    const bool from72 = release >= Release(7, 2, 0);
    const bool from74 = release >= Release(7, 4, 0);
    FileContent content;
    auto &values = content.values;
    // The result of DefinitionOf is dereferenced unchecked, so each name listed here must have an
    // entry in Definitions.
    for (const char *name :
         {"_PAGE_SIZE", "RUNDIRECTORY", "__PARAM_CHANGED___", "LOG_MODE", "LOG_MIRRORED",
          "DATA_CACHE", "CACHE_SIZE", "MAXUSERTASKS", "LOG_SEGMENT_SIZE", "MAXCPU",
          "DATE_TIME_FORMAT", "KERNELTRACESIZE", "_MAXGARBAGE_COLL", "MAXBACKUPDEVS",
          "BACKUP_BLOCK_CNT", "LOG_BACKUP_TO_PIPE"})
        values[name] = DefinitionOf(name)->defaultValue;
    // The instance's own figures replace the defaults that the loop has just written, so they have
    // to come after it.
    values["INSTANCE_TYPE"] = type;
    values["_PAGE_SIZE"] = std::to_string(instance.pageSize);
    values["RUNDIRECTORY"] = RunDirectory(instance, instance.name);
    if (from74) {
        values["MAXDATAVOLUMES"] = std::to_string(model::Number(instance, "maxDataVolumes", 8));
        values["MAXLOGVOLUMES"] = std::to_string(model::Number(instance, "maxLogVolumes", 2));
        // The names before 7.4 stay known for a while: MAXDATADEVSPACES up to 7.5 and
        // MAXARCHIVELOGS up to 7.4.04.
        if (release < Release(7, 5, 0))
            values["MAXDATADEVSPACES"] = values["MAXDATAVOLUMES"];
        if (release < Release(7, 4, 4))
            values["MAXARCHIVELOGS"] = values["MAXLOGVOLUMES"];
    } else {
        values["MAXDATADEVSPACES"] = std::to_string(model::Number(instance, "maxDataVolumes", 8));
        values["MAXARCHIVELOGS"] = std::to_string(model::Number(instance, "maxLogVolumes", 2));
        values["MAXDATAPAGES"] = std::to_string(model::Number(instance, "maxDataPages", 256000));
        values["RESERVED_REDO_SIZE"] = std::to_string(model::Number(instance, "reservedRedoPages", 50));
        // Just one of the two spellings enters the file: a 7.3 instance gets _MIRRORED_DATA, a 7.1
        // instance MIRRORED_DATA.
        values[from72 ? "_MIRRORED_DATA" : "MIRRORED_DATA"] = "NO";
    }
    return content;
}

// Later steps override earlier ones: defaults of the release, then the profile's figures, then its
// log mode, and last the explicit param. attributes.
void SetUpFile(SimInstance &instance)
{
    File &file = FileOf(instance);
    FileContent content = DefaultContent(instance, instance.type);
    auto &values = content.values;
    const long long pageSize = instance.pageSize > 0 ? instance.pageSize : 8192;
    // The profile gives kilobytes, the file counts pages: 80000 * 1024 / 8192 = 10000. Multiplying
    // first keeps the integer division exact here, and the fallback page size above prevents a
    // division by zero.
    values["DATA_CACHE"]
        = std::to_string(model::Number(instance, "dataCacheKB", 80000) * 1024 / pageSize);
    values["MAXUSERTASKS"] = std::to_string(model::Number(instance, "maxUserTasks", 50));
    values["LOG_SEGMENT_SIZE"] = std::to_string(model::Number(instance, "logSegmentSize", 1000));
    // Only the beginning is compared, so further text after DUAL in the profile does not matter.
    // The two linked parameters are set together.
    if (ToUpper(model::Value(instance, "logModeInfo", "SINGLE")).rfind("DUAL", 0) == 0) {
        values["LOG_MODE"] = "DUAL";
        values["LOG_MIRRORED"] = "YES";
    }
    for (const auto &[key, value] : instance.values) {
        // The six characters of the prefix are cut off and the rest is raised to upper case:
        // param.maxcpu sets MAXCPU. The value is taken without a check, and a name without a
        // definition enters the file too.
        if (key.rfind("param.", 0) == 0)
            SetValue(instance, content, ToUpper(key.substr(6)), value);
    }
    // Volumes of <volume> elements were read into the file before.
    content.volumes = std::move(file.current.volumes);
    // Default volumes are added only when the profile gave none at all; a profile with just a data
    // volume gets no log volume here. The sizes are pages, and only releases below 7.4 have a SYS
    // volume.
    if (content.volumes.empty()) {
        const std::string folder = VolumeFolder(instance, instance.name);
        content.volumes[VolumeKey("DATA", 1)] = {folder + "DISKD0001", "F", 12800};
        content.volumes[VolumeKey("LOG", 1)] = {folder + "DISKL001", "F", 4000};
        if (instance.ReleaseNumber() < Release(7, 4, 0))
            content.volumes[VolumeKey("SYS", 1)] = {folder + "DISKS001", "F", 0};
    }
    // The volumes were moved out of file.current before, so replacing it loses nothing. Copying
    // the values to active makes the instance start with no difference between file and running
    // kernel.
    file.current = std::move(content);
    file.active = file.current.values;
}

std::string RunDirectory(const SimInstance &instance, const std::string &name)
{
    return model::Value(instance, "runDirectory", "/var/opt/zem/wrk/" + name);
}

// Call it after instance.name holds the new name. The old and the new texts come from the same
// functions that built the defaults. If the profile fixes runDirectory, both directories are equal
// and that value stays as it is.
void RenameFile(SimInstance &instance, const std::string &from)
{
    const std::string directory = RunDirectory(instance, from);
    const std::string renamedDirectory = RunDirectory(instance, instance.name);
    const std::string folder = VolumeFolder(instance, from);
    const std::string renamedFolder = VolumeFolder(instance, instance.name);
    // Only an exact match is replaced, so a directory that was set by hand survives the renaming.
    const auto renameDirectory = [&](std::map<std::string, std::string> &values) {
        const auto found = values.find("RUNDIRECTORY");
        if (found != values.end() && found->second == directory)
            found->second = renamedDirectory;
    };
    const auto rename = [&](FileContent &content) {
        renameDirectory(content.values);
        for (auto &entry : content.volumes) {
            std::string &location = entry.second.location;
            // Only the leading folder is exchanged: /var/opt/zem/data/A/DISKD0001 becomes
            // /var/opt/zem/data/B/DISKD0001. Volumes placed elsewhere keep their location.
            if (location.compare(0, folder.size(), folder) == 0)
                location.replace(0, folder.size(), renamedFolder);
        }
    };
    File &file = FileOf(instance);
    rename(file.current);
    // Stored versions are renamed as well, otherwise going back to one would bring in the folders
    // of the instance that was copied.
    for (FileContent &version : file.versions)
        rename(version);
    renameDirectory(file.active);
}

void StoreVersion(File &file)
{
    // Inserting at the front moves every older version up by one number, so a version number or a
    // reference into the list held across this call no longer fits.
    file.versions.insert(file.versions.begin(), file.current);
    if (file.versions.size() > MaxVersions)
        file.versions.resize(MaxVersions);
}

void KernelStarted(File &file)
{
    // Without a file there is nothing to start from, and the running values stay untouched.
    if (!file.exists)
        return;
    // Reset before the copy, so that the running values also report that no change is waiting.
    file.current.values["__PARAM_CHANGED___"] = "0";
    file.active = file.current.values;
}

void StoreVersionForDirectChange(File &file)
{
    // While the flag is set, further direct changes add no version, so version 1 keeps the content
    // from before the first of them. Call this before changing the content.
    if (!file.directChangeStored)
        StoreVersion(file);
    file.directChangeStored = true;
}

void AddHistory(File &file, const std::string &name, const std::string &newValue,
                const std::string &oldValue, char action, const std::string &comment)
{
    const Definition *definition = DefinitionOf(name);
    // Rows are appended, so the oldest comes first. The two zeros bring the time to eight digits:
    // 08:30:15 is written as 00083015. A name without a definition is filed under GENERAL.
    file.history.push_back({Now("%Y%m%d"), "00" + Now("%H%M%S"), name, newValue, oldValue, action,
                            definition ? definition->group : std::string("GENERAL"), comment});
}

// Expects the name in upper case, since the comparisons below are exact, and checks nothing;
// refusing bad values is up to CheckPut beforehand.
void SetValue(SimInstance &instance, FileContent &content, const std::string &name,
              const std::string &value)
{
    const std::string upper = ToUpper(value);
    content.values[name] = value;
    // The two log mode parameters of older and newer releases say the same.
    if (name == "LOG_MIRRORED") {
        // Every value other than YES counts as not mirrored, so setting NO also turns a LOG_MODE
        // of DEMO into SINGLE.
        content.values["LOG_MODE"] = upper == "YES" ? "DUAL" : "SINGLE";
    } else if (name == "LOG_MODE") {
        // DEMO has no counterpart in LOG_MIRRORED: it is written there as NO and additionally
        // turns on the instance's logOverwrite value.
        content.values["LOG_MIRRORED"] = upper == "DUAL" ? "YES" : "NO";
        if (upper == "DEMO")
            instance.values["logOverwrite"] = "YES";
    } else {
        // Other parameters have no linked partner, and the instance's log mode information must
        // not be touched for them.
        return;
    }
    instance.values["logModeInfo"] = content.values["LOG_MODE"] == "DUAL" ? "DUAL" : "SINGLE";
}

std::optional<Reply> CheckPut(const FileContent &content, const std::string &name,
                              const std::string &value)
{
    const Definition *definition = DefinitionOf(name);
    // A name without a definition passes when the file already holds it, for instance from a
    // param. attribute of the profile; its value is then not checked further.
    if (!definition)
        return content.values.count(name)
                   ? std::nullopt
                   : std::optional<Reply>(CheckError(name, "UNKNOWN", value, {}));
    // Refused even when the new value equals the current one; the computed value is what the file
    // holds now.
    if (definition->change == "NO")
        return CheckError(name, "REQUEST", value, ValueIn(content, name));
    return CheckValue(name, value, *definition);
}

// Checks the pending puts one by one, then the content as a whole, and stops at the first failure.
// Both maps are ordered, so the first failing name in sort order is the one reported. The rules
// between parameters read only the content, so a put counts for them only once its value has been
// written there.
std::optional<Reply> Check(const SimInstance &instance, const FileContent &content,
                           const std::map<std::string, PendingPut> &puts)
{
    (void)instance;
    for (const auto &[name, put] : puts) {
        if (auto error = CheckPut(content, name, put.value))
            return error;
    }
    // Ranges and value sets are not checked again here; a value already in the file only has to be
    // present if it is mandatory.
    for (const auto &[name, value] : content.values) {
        const Definition *definition = DefinitionOf(name);
        if (definition && definition->mandatory && value.empty())
            return CheckError(name, "MANDATORY", value, definition->defaultValue);
    }
    const auto cache = ParseInteger(ValueIn(content, "CACHE_SIZE"));
    const auto tasks = ParseInteger(ValueIn(content, "MAXUSERTASKS"));
    // With MAXUSERTASKS at 600 and CACHE_SIZE at 1000 the check fails and proposes 1200; the
    // defaults of 50 and 1000 pass. A missing or non-numeric value skips the rule.
    if (cache && tasks && *cache < 2 * *tasks)
        return CheckError("CACHE_SIZE", "CONSTRAINT", ValueIn(content, "CACHE_SIZE"),
                          std::to_string(2 * *tasks));
    if (ToUpper(ValueIn(content, "LOG_MIRRORED")) == "YES") {
        for (const auto &[key, volume] : content.volumes) {
            // The space in the prefix limits the test to the log volumes themselves: "LOG 1" is
            // looked at and needs "MLOG 1" beside it. The computed value NO means giving up
            // mirroring.
            if (key.rfind("LOG ", 0) == 0 && content.volumes.count("M" + key) == 0)
                return CheckError("LOG_MIRRORED", "CONSTRAINT", ValueIn(content, "LOG_MIRRORED"),
                                  "NO");
        }
    }
    return std::nullopt;
}

} // namespace zemsim::params
