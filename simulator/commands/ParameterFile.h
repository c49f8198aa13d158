#pragma once

// The parameter file of a simulated instance, shared by the parameter and volume areas: the
// values, the volume definitions, the stored file versions, the change history and the
// parameter session of each client session. Everything is plain data under the model lock.

#include "simulator/CommandContext.h"
#include "simulator/Reply.h"
#include "simulator/SimInstance.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace zemsim::params {

constexpr int ErrCheck = -24973; // a parameter check failed; the data lines name the parameter

// How the server describes a parameter (param_getfull) and checks its values.
struct Definition
{
    std::string type = "c64"; // int2, int4, c8 ... c64, crypt
    std::string defaultValue;
    std::string group = "GENERAL"; // GENERAL, EXTENDED, SUPPORT, INFO, NO
    std::string change = "YES";    // NO, YES, OFFLINE, RUNNING
    std::string displayName;
    std::string valueSet; // "\"YES\" \"NO\""
    std::string min;
    std::string max;
    bool intern = false;
    bool mandatory = false;
    bool dynamic = false;
    std::string help;
    std::string explain;
};

struct VolumeEntry
{
    std::string location;
    std::string type = "F"; // F, R, L, A
    long long size = 0;     // pages
};

// One version of the file: the values and the volumes by "<CLASS> <number>" (class words
// SYS, LOG, DATA and the mirrors MSYS, MLOG, MDATA).
struct FileContent
{
    std::map<std::string, std::string> values;
    std::map<std::string, VolumeEntry> volumes;
};

struct HistoryRow
{
    std::string date; // YYYYMMDD
    std::string time; // 00HHMMSS
    std::string name;
    std::string newValue;
    std::string oldValue;
    char action = 'C'; // C change, A active, D delete
    std::string group;
    std::string comment;
};

struct PendingPut
{
    std::string value;
    std::string comment;
    bool permanent = true;
    bool running = false;
};

// The parameter session of one client session (and hot standby node).
struct Session
{
    bool open = false;
    std::optional<FileContent> base; // a new file from param_init or param_copy
    std::map<std::string, PendingPut> puts;
};

struct File
{
    bool exists = true;
    FileContent current;
    std::vector<FileContent> versions; // [0] is version 1, the newest stored
    std::map<std::string, std::string> active;
    std::vector<HistoryRow> history;
    std::map<std::string, long long> usedPages; // by "<CLASS> <number>" of a data volume
    std::set<std::string> badLogVolumes;        // locations of log mirrors not yet restored
    bool directChangeStored = false;            // a version was stored for the direct changes since
                                                // the last session start or commit
    bool volumesGiven = false; // by the profile or a volume command, not the default ones
};

File &FileOf(SimInstance &instance);
Session &SessionOf(CommandContext &context);
const Definition *DefinitionOf(const std::string &name);
// All defined names in the order of their definition.
const std::vector<std::string> &DefinedNames();
// The values of a new file for an instance of that release and type.
FileContent DefaultContent(const SimInstance &instance, const std::string &type);
// Sets up the file from the instance's profile (values; volumes read from <volume> elements,
// else one data and one log volume).
void SetUpFile(SimInstance &instance);
// The run directory of the instance were it named name: the profile's runDirectory, else one
// named after it.
std::string RunDirectory(const SimInstance &instance, const std::string &name);
// Once a copy of an instance set up under the name from took its own name: the run directory
// and the volume locations that followed from the name follow the new one.
void RenameFile(SimInstance &instance, const std::string &from);
// "<CLASS> <number>", the key of a volume in FileContent::volumes.
std::string VolumeKey(const std::string &classWord, long long number);

// Stores the current content as version 1 before a change outside a session (once per series
// of such changes).
void StoreVersionForDirectChange(File &file);
void StoreVersion(File &file);
// The kernel started from the file: its values become the running ones and no change waits.
void KernelStarted(File &file);
// Appends a history row stamped now.
void AddHistory(File &file, const std::string &name, const std::string &newValue,
                const std::string &oldValue, char action, const std::string &comment);
// Keeps the linked log mode parameters and the instance's info values in step after a change.
void SetValue(SimInstance &instance, FileContent &content, const std::string &name,
              const std::string &value);
// The check of one value against its definition (a direct put checks no more than this).
std::optional<Reply> CheckPut(const FileContent &content, const std::string &name,
                              const std::string &value);
// The check of a content: nullopt when it passes, else the -24973 reply.
std::optional<Reply> Check(const SimInstance &instance, const FileContent &content,
                           const std::map<std::string, PendingPut> &puts);
// Rebuilds the volume statistics tables of the instance's SQL catalog from the file; called
// after every change of the volumes (defined by the volume area, which also creates the
// tables once the catalog exists).
void UpdateVolumeTables(SimInstance &instance);

} // namespace zemsim::params
