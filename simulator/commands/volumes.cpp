// The volumes of an instance, as the parameter file defines them and as the running instance
// uses them: param_getvolume/param_getdevspace, param_addvolume/param_adddevspace,
// param_delvolume/param_deldevspace, param_getdevsall, db_adddevice, db_deletevolume, and
// the statistics tables SYSDD.DEVSPACESTATISTICS, SYSDD.VOLUMESTATISTICS,
// SYSINFO.DATAVOLUMES and SYSMON_IOACCESS.
//
// Release paths: the volume words from 7.4.04 and the devspace words below it (each release
// answers one set only); param_getdevsall from 7.2; db_adddevice from
// 7.2.05; a system volume (class SYS) only below 7.4. Classes SYS, LOG, DATA and the mirrors
// MSYS, MLOG, MDATA; types F, R, L, A. The limits are the parameters MAXDATAVOLUMES and
// MAXLOGVOLUMES (below 7.4 MAXDATADEVSPACES and MAXARCHIVELOGS). A location in double quotes
// is taken only where the release takes quotes (TakesQuotes).
// Profile element of <instance>: <volume class="DATA" number="1" location="..." type="F"
// size="12800" used="3000" mirror="..." mirrorType="F"/>, one per volume; without any, the
// instance has one data volume and one log volume (and the system volume below 7.4).

#include "simulator/CommandRegistry.h"
#include "simulator/SimText.h"
#include "simulator/commands/InstanceModel.h"
#include "simulator/commands/ParameterFile.h"
#include "simulator/commands/PreparedStatement.h"

#include <sqlite3.h>

#include <charconv>
#include <string>
#include <system_error>
#include <vector>

namespace zemsim {

namespace {

using namespace params;
using model::Exec;
using model::ParamError;
using model::Release;

// Each threshold is compared through model::Reaches, as an inclusive lower bound or an exclusive
// upper bound.
constexpr uint32_t Release72 = Release(7, 2, 0);
constexpr uint32_t Release7205 = Release(7, 2, 5);
constexpr uint32_t Release74 = Release(7, 4, 0);
constexpr uint32_t Release7404 = Release(7, 4, 4);

// Pads with zeros on the left and never cuts: 7 with 3 digits gives "007", while 12345 with 4
// digits stays "12345".
std::string Padded(long long number, size_t digits)
{
    std::string text = std::to_string(number);
    return text.size() < digits ? std::string(digits - text.size(), '0') + text : text;
}

bool IsMainClass(const std::string &word)
{
    return word == "SYS" || word == "LOG" || word == "DATA";
}

// The size test comes first so that an empty word is turned down before its first character is
// looked at. The comparison is case-sensitive, so callers pass the word through ToUpper
// beforehand.
bool IsClass(const std::string &word)
{
    return IsMainClass(word) || (word.size() > 1 && word[0] == 'M' && IsMainClass(word.substr(1)));
}

// Turns MLOG into LOG and returns DATA, or a word that is no class at all, unchanged. Comparing
// the result with the input is how the callers tell a mirror from an original.
std::string MainClass(const std::string &word)
{
    return word[0] == 'M' && IsMainClass(word.substr(1)) ? word.substr(1) : word;
}

bool IsType(const std::string &word)
{
    return word == "F" || word == "R" || word == "L" || word == "A";
}

// Expects a main class: a mirror word such as MLOG would fall into the data branch. A parameter
// that is missing or not a number gives 0, so every volume number counts as above the limit and
// the add commands refuse.
long long Limit(const SimInstance &instance, const FileContent &content,
                const std::string &mainClass)
{
    // The system volume has no parameter of its own, so number 1 is the only one allowed.
    if (mainClass == "SYS")
        return 1;
    const bool from74 = model::Reaches(instance, Release74);
    const std::string name = mainClass == "LOG" ? (from74 ? "MAXLOGVOLUMES" : "MAXARCHIVELOGS")
                                                : (from74 ? "MAXDATAVOLUMES" : "MAXDATADEVSPACES");
    const auto found = content.values.find(name);
    return found == content.values.end() ? 0 : ParseInteger(found->second).value_or(0);
}

// The word is only known on the releases of its span.
CommandHandler Gated(uint32_t from, uint32_t below, CommandHandler handler)
{
    // The release is tested at each call, not at registration, because one registered handler
    // serves instances of different releases. The handlers dereference context.Instance() without
    // a test of their own and rely on the null check made here.
    return [from, below, handler](CommandContext &context) {
        const SimInstance *instance = context.Instance();
        if (!instance)
            return model::NoInstance(context);
        // The lower bound is inclusive and the upper one exclusive, and 0 as upper bound means no
        // end. With Release7404 as the bound, 7.4.4 itself answers param_getvolume and no longer
        // param_getdevspace.
        if (!model::Reaches(*instance, from) || (below && model::Reaches(*instance, below)))
            return model::UnknownCommand(context);
        return handler(context);
    };
}

// <number> <CLASS>: the slot named by the first two arguments.
struct Slot
{
    long long number = 0;
    std::string classWord;
};

// On failure the result is empty and error holds the reply that the caller has to return. On
// success error is left untouched. Further arguments are not looked at, so each command checks its
// own count.
std::optional<Slot> ReadSlot(CommandContext &context, const std::vector<std::string> &arguments,
                             Reply &error)
{
    if (arguments.size() < 2) {
        error = ParamError("usage: " + context.Word() + " <number> <class> ...");
        return std::nullopt;
    }
    Slot slot;
    slot.classWord = ToUpper(arguments[1]);
    const auto number = ParseInteger(arguments[0]);
    // Going through MainClass makes the release rule cover MSYS as well as SYS.
    const bool systemAllowed = !model::Reaches(*context.Instance(), Release74);
    if (!number || *number < 1 || !IsClass(slot.classWord)
        || (MainClass(slot.classWord) == "SYS" && !systemAllowed)) {
        // The message repeats the words as typed, not the upper-case form kept in the slot.
        error = ParamError("no volume \"" + arguments[0] + " " + arguments[1] + "\"");
        return std::nullopt;
    }
    slot.number = *number;
    return slot;
}

// Answers three lines: location, type and size. A valid slot without a volume is no error and
// gives three empty lines, so a client can walk through the numbers.
Reply GetVolume(CommandContext &context)
{
    Reply error;
    const auto arguments = context.SplitArguments();
    const auto slot = ReadSlot(context, arguments, error);
    if (!slot)
        return error;
    const File &file = FileOf(*context.Instance());
    if (!file.exists)
        return ParamError("the instance has no parameter file");
    const auto &volumes = file.current.volumes;
    const auto found = volumes.find(VolumeKey(slot->classWord, slot->number));
    if (found == volumes.end())
        return Reply::OkLines({"", "", ""});
    // A mirror reports the size of its original, since param_addvolume accepts a mirror without a
    // size and then stores 0. The original can be gone, because param_delvolume removes one slot
    // only; the size is then 0.
    long long size = found->second.size;
    if (slot->classWord[0] == 'M') {
        const auto main = volumes.find(VolumeKey(MainClass(slot->classWord), slot->number));
        size = main == volumes.end() ? 0 : main->second.size;
    }
    // The system volume and its mirror have no size to report, so the third line stays empty
    // instead of showing 0.
    const bool system = MainClass(slot->classWord) == "SYS";
    return Reply::OkLines({found->second.location, found->second.type,
                           system ? std::string() : std::to_string(size)});
}

// Compares without regard to case and looks at mirrors too. The key in except is left out of the
// search, so that a volume can be redefined at the location it already has.
bool LocationUsed(const FileContent &content, const std::string &location,
                  const std::string &except)
{
    for (const auto &[key, volume] : content.volumes) {
        if (key != except && EqualsNoCase(volume.location, location))
            return true;
    }
    return false;
}

// Defines a slot or replaces what it holds. All checks stand before the first change, so a refused
// command leaves the volumes as they were.
Reply AddVolume(CommandContext &context)
{
    SimInstance &instance = *context.Instance();
    Reply error;
    const auto arguments = context.SplitArguments();
    const auto slot = ReadSlot(context, arguments, error);
    if (!slot)
        return error;
    File &file = FileOf(instance);
    if (!file.exists)
        return ParamError("the instance has no parameter file");
    const std::string mainClass = MainClass(slot->classWord);
    const bool mirror = slot->classWord != mainClass;
    // Only an original LOG or DATA volume must name its size. Mirrors and the system volume may
    // stop after the type, so four arguments are enough for them.
    const bool needsSize = !mirror && mainClass != "SYS";
    if (arguments.size() < 4 || arguments.size() > 5 || (needsSize && arguments.size() < 5))
        return ParamError("usage: " + context.Word()
                          + " <number> <class> <location> <type> <size>");
    if (auto refusal = model::RefusalOfQuotes(context, {2}))
        return *refusal;
    const std::string &location = arguments[2];
    const std::string type = ToUpper(arguments[3]);
    // A size left out becomes 0, while one that cannot be read becomes an empty optional. The
    // check below refuses the second for every class and a 0 only where a size is needed.
    const auto size
        = arguments.size() == 5 ? ParseInteger(arguments[4]) : std::optional<long long>(0);
    if (Trim(location).empty() || !IsType(type) || !size || *size < 0 || (needsSize && *size == 0))
        return ParamError("bad volume definition \"" + context.Arguments() + "\"");
    // A mirror is held to the limit of its original's class: with MAXDATAVOLUMES at 11, both DATA
    // 12 and MDATA 12 are refused.
    if (slot->number > Limit(instance, file.current, mainClass))
        return ParamError("volume number " + std::to_string(slot->number) + " is above the limit");
    const std::string key = VolumeKey(slot->classWord, slot->number);
    // A mirror needs its original to be defined first, so the original has to be added before it.
    if (mirror && !file.current.volumes.count(VolumeKey(mainClass, slot->number)))
        return ParamError("volume " + std::to_string(slot->number) + " " + mainClass
                          + " is not defined");
    if (LocationUsed(file.current, location, key))
        return ParamError("location \"" + location + "\" is used by another volume");
    // Runs after the last check that can refuse and before the first edit, as in the other
    // commands that change volumes. Keep new checks above it and new edits below it.
    StoreVersionForDirectChange(file);
    // badLogVolumes is keyed by location, not by slot, so the old location has to be read before
    // the assignment below overwrites it. Otherwise the mark of the replaced volume would stay
    // behind.
    if (const auto old = file.current.volumes.find(key); old != file.current.volumes.end())
        file.badLogVolumes.erase(old->second.location);
    file.current.volumes[key] = {location, type, *size};
    // A new log mirror holds nothing until it is restored from its original.
    if (slot->classWord == "MLOG")
        file.badLogVolumes.insert(location);
    // With this flag set, UpdateVolumeTables derives the defined data pages from the volume sizes.
    file.volumesGiven = true;
    // The SQL tables are a copy of the volume map and do not follow it by themselves, so every
    // change has to end with this call.
    UpdateVolumeTables(instance);
    return Reply::Ok();
}

// Removes exactly the slot that is named: deleting DATA 1 leaves MDATA 1 in place. db_deletevolume
// differs here, as it takes the mirror along and keeps the last volume of a class.
Reply DeleteVolume(CommandContext &context)
{
    SimInstance &instance = *context.Instance();
    Reply error;
    const auto arguments = context.SplitArguments();
    const auto slot = ReadSlot(context, arguments, error);
    if (!slot)
        return error;
    if (arguments.size() != 2)
        return ParamError("usage: " + context.Word() + " <number> <class>");
    File &file = FileOf(instance);
    const std::string key = VolumeKey(slot->classWord, slot->number);
    if (!file.exists || !file.current.volumes.count(key))
        return ParamError("volume " + std::to_string(slot->number) + " " + slot->classWord
                          + " is not defined");
    StoreVersionForDirectChange(file);
    // The location is needed to clear the mark, so this comes before the erase. The subscript
    // cannot create an entry, because the key was found above.
    file.badLogVolumes.erase(file.current.volumes[key].location);
    file.current.volumes.erase(key);
    // Without this, a volume added later under the same number would take over the page count of
    // the deleted one.
    file.usedPages.erase(key);
    file.volumesGiven = true;
    UpdateVolumeTables(instance);
    return Reply::Ok();
}

// Lists the limits and the log setting first, then one line per volume in the order of the map's
// keys. The names on the left change with release 7.4, the layout does not.
Reply GetDevsAll(CommandContext &context)
{
    SimInstance &instance = *context.Instance();
    const File &file = FileOf(instance);
    if (!file.exists)
        return ParamError("the instance has no parameter file");
    const bool from74 = model::Reaches(instance, Release74);
    const auto &values = file.current.values;
    // A parameter that is not set gives empty text, so its line still appears with the name alone.
    const auto value = [&values](const std::string &name) {
        const auto found = values.find(name);
        return found == values.end() ? std::string() : found->second;
    };
    // Starts the value at column 25: LOG_MODE with its 8 characters gets 16 blanks. A name of 24
    // characters or more is followed by a single blank, so name and value never run together.
    const auto line = [](const std::string &name, const std::string &text) {
        return name + std::string(name.size() < 24 ? 24 - name.size() : 1, ' ') + text;
    };
    std::vector<std::string> lines;
    if (from74) {
        lines.push_back(line("LOG_MIRRORED", value("LOG_MIRRORED")));
        lines.push_back(line("MAXLOGVOLUMES", value("MAXLOGVOLUMES")));
        lines.push_back(line("MAXDATAVOLUMES", value("MAXDATAVOLUMES")));
    } else {
        lines.push_back(line("LOG_MODE", value("LOG_MODE")));
        lines.push_back(line("MAXARCHIVELOGS", value("MAXARCHIVELOGS")));
        lines.push_back(line("MAXDATADEVSPACES", value("MAXDATADEVSPACES")));
        lines.push_back(line("MAXDATAPAGES", value("MAXDATAPAGES")));
    }
    // The key is the class word, a blank and the number, and is taken apart at that blank. "MLOG
    // 3" has the main class LOG and becomes M_LOG_VOLUME_NAME_003 from 7.4, or M_ARCHIVE_LOG_003
    // below.
    for (const auto &[key, volume] : file.current.volumes) {
        const std::string classWord = key.substr(0, key.find(' '));
        const long long number = ParseInteger(key.substr(key.find(' ') + 1)).value_or(0);
        const std::string mainClass = MainClass(classWord);
        std::string name;
        if (mainClass == "SYS")
            name = "SYSDEV_" + Padded(number, 3);
        else if (mainClass == "LOG")
            name = (from74 ? "LOG_VOLUME_NAME_" : "ARCHIVE_LOG_") + Padded(number, 3);
        else
            name = (from74 ? "DATA_VOLUME_NAME_" : "DATADEV_") + Padded(number, 4);
        // A class word that differs from its main class is a mirror and gets the prefix M_. Data
        // volumes have four digits in their names, log and system volumes three.
        lines.push_back(line((classWord == mainClass ? "" : "M_") + name, volume.location));
    }
    return Reply::OkLines(lines);
}

// A context without a state counts as not running, so the db_ commands refuse there too.
bool Running(CommandContext &context)
{
    const InstanceState *state = model::StateOf(context);
    return state && (*state == InstanceState::Admin || *state == InstanceState::Online);
}

// db_adddevice <CLASS> <location> <type> <size>[ <mirror location> <mirror type>]
Reply AddDevice(CommandContext &context)
{
    SimInstance &instance = *context.Instance();
    if (!Running(context))
        return model::NotInState(context, "ADMIN or ONLINE");
    const auto arguments = context.SplitArguments();
    // The mirror's location and type come together or not at all, so five arguments are refused.
    if (arguments.size() != 4 && arguments.size() != 6)
        return ParamError("usage: db_adddevice <class> <location> <type> <size> "
                          "[<mirror location> <mirror type>]");
    if (auto refusal = model::RefusalOfQuotes(context, {1}))
        return *refusal;
    const std::string classWord = ToUpper(arguments[0]);
    const std::string type = ToUpper(arguments[2]);
    const auto size = ParseInteger(arguments[3]);
    const bool mirrored = arguments.size() == 6;
    // The class must be an original LOG or DATA; a mirror is given by the last two arguments,
    // never by its class word. The size must be above 0, and it applies to the mirror as well.
    if ((classWord != "LOG" && classWord != "DATA") || Trim(arguments[1]).empty() || !IsType(type)
        || !size || *size <= 0
        || (mirrored && (Trim(arguments[4]).empty() || !IsType(ToUpper(arguments[5])))))
        return ParamError("bad volume definition \"" + context.Arguments() + "\"");
    File &file = FileOf(instance);
    // Takes the lowest free number, so gaps are filled first: with DATA 1 and 3 in use the new
    // volume becomes DATA 2. With 1 to 3 in use and a limit of 3, the loop stops at 4 and the
    // command is refused.
    long long number = 1;
    while (file.current.volumes.count(VolumeKey(classWord, number)))
        ++number;
    if (number > Limit(instance, file.current, classWord))
        return ParamError("all " + classWord + " volumes are in use");
    // The two new locations are also compared with each other, since neither is in the map yet and
    // LocationUsed could not see the clash.
    if (LocationUsed(file.current, arguments[1], std::string())
        || (mirrored
            && (LocationUsed(file.current, arguments[4], std::string())
                || EqualsNoCase(arguments[1], arguments[4]))))
        return ParamError("a location is used by another volume");
    StoreVersionForDirectChange(file);
    file.current.volumes[VolumeKey(classWord, number)] = {arguments[1], type, *size};
    // The mirror shares number and size with its original and differs only in the M before the
    // class, as in "DATA 2" and "MDATA 2".
    if (mirrored)
        file.current.volumes[VolumeKey("M" + classWord, number)]
            = {arguments[4], ToUpper(arguments[5]), *size};
    // The explicit 0 matters: without an entry, UpdateVolumeTables would count a quarter of the
    // size as used, 3200 pages for a new volume of 12800.
    file.usedPages[VolumeKey(classWord, number)] = 0;
    file.volumesGiven = true;
    UpdateVolumeTables(instance);
    return Reply::Ok();
}

// db_deletevolume <Data|Log|System> <number>
Reply DeleteDevice(CommandContext &context)
{
    SimInstance &instance = *context.Instance();
    if (!Running(context))
        return model::NotInState(context, "ADMIN or ONLINE");
    const auto arguments = context.SplitArguments();
    // The arguments are read only as far as they exist, so a short command reaches the usage reply
    // below instead of an index out of range.
    const auto number = arguments.size() == 2 ? ParseInteger(arguments[1]) : std::nullopt;
    const std::string className = arguments.empty() ? std::string() : ToUpper(arguments[0]);
    // Any class other than DATA or LOG leaves the word empty and ends in the usage reply.
    const std::string classWord = className == "DATA" ? "DATA" : className == "LOG" ? "LOG" : "";
    if (!number || classWord.empty())
        return ParamError("usage: db_deletevolume <Data|Log> <number>");
    File &file = FileOf(instance);
    const std::string key = VolumeKey(classWord, *number);
    if (!file.current.volumes.count(key))
        return ParamError("volume " + std::to_string(*number) + " " + classWord
                          + " is not defined");
    int count = 0;
    // Counts the keys that begin with the class word and a blank. "MDATA 1" does not begin with
    // "DATA ", so mirrors do not count as volumes of the class.
    for (const auto &[other, volume] : file.current.volumes)
        count += other.rfind(classWord + " ", 0) == 0;
    // The count still includes the volume to be deleted, so 2 is the lowest number that leaves one
    // behind.
    if (count < 2)
        return ParamError("the last " + classWord + " volume cannot be deleted");
    StoreVersionForDirectChange(file);
    file.current.volumes.erase(key);
    // The key of the mirror is the same key with an M in front. Erasing it does nothing if the
    // volume has no mirror.
    file.current.volumes.erase("M" + key);
    file.usedPages.erase(key);
    file.volumesGiven = true;
    UpdateVolumeTables(instance);
    return Reply::Ok();
}

// Each attribute but the location has a default, so a bare element with a location is DATA 1 of
// type F with 12800 pages. On false, error holds the reason. The SQL tables are not touched here;
// CreateVolumeTables ends with filling them.
bool ReadVolumeElement(const pugi::xml_node &node, SimInstance &instance, std::string &error)
{
    const std::string classWord = ToUpper(node.attribute("class").as_string("DATA"));
    const auto number = ParseInteger(node.attribute("number").as_string("1"));
    const std::string location = node.attribute("location").as_string();
    const std::string type = ToUpper(node.attribute("type").as_string("F"));
    // The default depends on the class, because a system volume is kept without a size.
    const auto size
        = ParseInteger(node.attribute("size").as_string(classWord == "SYS" ? "0" : "12800"));
    // Mirror classes are refused as elements of their own, since a mirror is an attribute of its
    // original. A size of 0 is accepted here, unlike in the commands.
    if (!IsMainClass(classWord) || !number || *number < 1 || location.empty() || !IsType(type)
        || !size || *size < 0) {
        error = "a <volume> needs class SYS, LOG or DATA, a number, a location, a type F, R, "
                "L or A and a size";
        return false;
    }
    File &file = FileOf(instance);
    const std::string key = VolumeKey(classWord, *number);
    // The default number makes this easy to meet: two DATA elements without a number both mean
    // DATA 1, and the second is refused instead of replacing the first.
    if (file.current.volumes.count(key)) {
        error = "volume " + key + " is given twice";
        return false;
    }
    file.current.volumes[key] = {location, type, *size};
    file.volumesGiven = true;
    // An absent or unreadable count leaves no entry, which is not the same as 0: the tables then
    // show a quarter of the size as used.
    if (const auto used = ParseInteger(node.attribute("used").as_string("")))
        file.usedPages[key] = *used;
    const std::string mirror = node.attribute("mirror").as_string();
    if (!mirror.empty())
        file.current.volumes["M" + key]
            = {mirror, ToUpper(node.attribute("mirrorType").as_string("F")), *size};
    return true;
}

// An instance without an SQL database gets no tables. Where the tables exist already they are
// kept, and the update at the end replaces their rows.
void CreateVolumeTables(SimInstance &instance)
{
    sqlite3 *db = instance.Sql();
    if (!db)
        return;
    Exec(db, "CREATE TABLE IF NOT EXISTS SYSDD.DEVSPACESTATISTICS (DEVSPACENAME TEXT, "
             "USED_PAGES INTEGER)");
    Exec(db, "CREATE TABLE IF NOT EXISTS SYSDD.VOLUMESTATISTICS (VOLUMENAME TEXT, "
             "USED_PAGES INTEGER)");
    Exec(db, "CREATE TABLE IF NOT EXISTS SYSINFO.DATAVOLUMES (ID INTEGER, USEDSIZE INTEGER)");
    Exec(db, "CREATE TABLE IF NOT EXISTS SYSMON_IOACCESS (DEVNAME TEXT, DEVICENAME TEXT, "
             "READS INTEGER, READPAGES INTEGER, WRITES INTEGER, WRITEPAGES INTEGER)");
    UpdateVolumeTables(instance);
}

// One INSERT of a volume table, prepared once for all its rows: texts and whole numbers
// (a number too long for 64 bits goes as its digits, which the column reads as a literal).
class RowInsert
{
public:
    // A table name cannot be a bound parameter in SQL, so it is joined into the text; pass only
    // names fixed in the code. The column count must match both the table and the number of values
    // given to Insert.
    RowInsert(sqlite3 *db, const std::string &table, int columns)
        : m_insert(db, "INSERT INTO " + table + " VALUES (" + Marks(columns) + ")")
    {}

    struct Value
    {
        std::string text;
        bool number = false;
    };
    void Insert(const std::vector<Value> &values)
    {
        m_insert.RunBound([&values](sqlite3_stmt *statement) {
            for (size_t at = 0; at < values.size(); ++at) {
                // SQLite numbers its parameters from 1, the vector from 0.
                const int index = int(at) + 1;
                const std::string &text = values[at].text;
                long long number = 0;
                const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
                // A value is bound as an integer only if it is marked as a number, fits into 64
                // bits and was read to its last character. Anything else, such as "12a", is bound
                // as text; SQLITE_TRANSIENT makes SQLite take its own copy.
                if (values[at].number && error == std::errc() && end == text.data() + text.size())
                    sqlite3_bind_int64(statement, index, number);
                else
                    sqlite3_bind_text(statement, index, text.c_str(), int(text.size()), SQLITE_TRANSIENT);
            }
        });
    }

private:
    // Builds the placeholder list: 1 gives "?", 3 gives "?,?,?".
    static std::string Marks(int columns)
    {
        std::string marks;
        for (int column = 0; column < columns; ++column)
            marks += column == 0 ? "?" : ",?";
        return marks;
    }

    model::PreparedStatement m_insert;
};

RowInsert::Value Text(std::string text)
{
    return {std::move(text), false};
}

// Takes digits instead of an integer, because the access counters are put together as text and can
// outgrow 64 bits.
RowInsert::Value Number(std::string digits)
{
    return {std::move(digits), true};
}

} // namespace

// Rebuilds everything from the volume map instead of following single changes, so it can be called
// at any time and as often as wanted. The page total is set before the database is asked for, so
// it is kept up even for an instance without one.
void params::UpdateVolumeTables(SimInstance &instance)
{
    // The size of the data area that "info state" reports follows volumes that were given.
    const File &given = FileOf(instance);
    // While no volume has been given, definedDataPages keeps the value it has.
    if (given.volumesGiven) {
        long long dataPages = 0;
        for (const auto &[key, volume] : given.current.volumes) {
            // Only originals add to the total, since the key of a mirror begins with MDATA. Two
            // data volumes of 12800 and 6400 pages give 19200.
            if (key.rfind("DATA ", 0) == 0)
                dataPages += volume.size;
        }
        instance.values["definedDataPages"] = std::to_string(dataPages);
    }
    sqlite3 *db = instance.Sql();
    if (!db)
        return;
    // The rows are inserted anew below, so without this clearing each call would add another set.
    for (const char *table : {"SYSDD.DEVSPACESTATISTICS", "SYSDD.VOLUMESTATISTICS",
                              "SYSINFO.DATAVOLUMES", "SYSMON_IOACCESS"})
        Exec(db, std::string("DELETE FROM ") + table);
    const File &file = FileOf(instance);
    // The page size in KB, for example 8192 / 1024 = 8. Below 1024 the integer division would give
    // 0 and every used size would become 0, so 8 is taken there.
    const long long pageKb = instance.pageSize >= 1024 ? instance.pageSize / 1024 : 8;
    RowInsert devspaces(db, "SYSDD.DEVSPACESTATISTICS", 2);
    RowInsert volumes(db, "SYSDD.VOLUMESTATISTICS", 2);
    RowInsert dataVolumes(db, "SYSINFO.DATAVOLUMES", 2);
    RowInsert accesses(db, "SYSMON_IOACCESS", 6);
    for (const auto &[key, volume] : file.current.volumes) {
        const std::string classWord = key.substr(0, key.find(' '));
        const long long number = ParseInteger(key.substr(key.find(' ') + 1)).value_or(0);
        // The first letter is enough, as none of SYS, LOG and DATA begins with M. Mirrors get no
        // row in any of the tables.
        if (classWord[0] == 'M')
            continue;
        std::string device;
        if (classWord == "DATA") {
            const auto used = file.usedPages.find(key);
            // A known count of 3000 pages gives a used size of 24000 KB with 8 KB pages. Without
            // one, a quarter of the volume counts as used: 12800 / 4 = 3200 pages, or 25600 KB.
            const long long pages = used != file.usedPages.end() ? used->second : volume.size / 4;
            for (RowInsert *table : {&devspaces, &volumes})
                table->Insert({Text(volume.location), Number(std::to_string(pages))});
            dataVolumes.Insert({Number(std::to_string(number)), Number(std::to_string(pages * pageKb))});
            device = "DAT_" + Padded(number, 4);
        } else if (classWord == "LOG") {
            // Log and system volumes appear only in SYSMON_IOACCESS; the statistics tables list
            // data volumes alone.
            device = "LOG_" + Padded(number, 3);
        } else {
            device = volume.location;
        }
        // The counters are made up from the number, so they are the same at every call. The last
        // digit is appended, not added: volume 2 has the base "200" and the counters 2001 to 2004.
        const std::string base = std::to_string(number * 100);
        accesses.Insert({Text(device), Text(device), Number(base + "1"), Number(base + "2"),
                         Number(base + "3"), Number(base + "4")});
    }
}

ZEMSIM_AREA(volumes)
{
    registry.AddInstanceElement("volume", &ReadVolumeElement);
    registry.AddInstanceSetup(&CreateVolumeTables);
    // The tables hold the volume locations, which follow the name.
    registry.AddInstanceRename([](SimInstance &instance, const std::string &) {
        params::UpdateVolumeTables(instance);
    });
    // Each pair of words shares one handler and meets at 7.4.4 without a gap or overlap. The usage
    // texts take the word from the context, so they show the name that was typed.
    registry.Add("param_getvolume", Gated(Release7404, 0, &GetVolume));
    registry.Add("param_getdevspace", Gated(0, Release7404, &GetVolume));
    registry.Add("param_addvolume", Gated(Release7404, 0, &AddVolume));
    registry.Add("param_adddevspace", Gated(0, Release7404, &AddVolume));
    registry.Add("param_delvolume", Gated(Release7404, 0, &DeleteVolume));
    registry.Add("param_deldevspace", Gated(0, Release7404, &DeleteVolume));
    registry.Add("param_getdevsall", Gated(Release72, 0, &GetDevsAll));
    registry.Add("db_adddevice", Gated(Release7205, 0, &AddDevice));
    // Two zeros set no release bound, but the wrapper is still needed: it answers for a missing
    // instance before DeleteDevice dereferences it.
    registry.Add("db_deletevolume", Gated(0, 0, &DeleteDevice));
}

} // namespace zemsim
