// The backup media definitions of an instance and the labels of the files on them:
// backup_media_getall, backup_media_get "<name>", backup_media_put (nine arguments, ten from
// 7.5.01 with the tool type), backup_media_delete "<name>", explain medium_put "<tool_type>"
// [-nolinewrap] (from 7.5.01), backup_label "<name>"[ <nnn>] (ADMIN or ONLINE, inside
// util_connect) and backup_labeloffline "<name>"[ <nnn>] (OFFLINE).
//
// Profile: <medium name= location= device= type= size= blocksize= overwrite= autoloader=
// oscommand= created= modified= old= tooltype=> with <label file= label= pages= date= time=
// consistent=/> and <extid state= id= label= stamp=/> children. A put of a known name
// replaces its definition; names compare without regard to case.

#include "simulator/CommandRegistry.h"
#include "simulator/SimServer.h"
#include "simulator/SimSession.h"
#include "simulator/SimText.h"
#include "simulator/commands/InstanceModel.h"
#include "simulator/commands/MediaModel.h"

#include <algorithm>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace zemsim {

namespace {

using model::Release;
using media::Definition;

constexpr int ErrNoMedia = -24986;  // the instance has no medium definitions
constexpr int ErrNoMedium = -24985; // no definition of that name
constexpr int SqlHostFileError = -903;

// The spellings a definition may hold, in upper case. Put compares its arguments with them as
// typed, whereas ReadMediumElement converts the profile's text to upper case first.
constexpr const char *DeviceWords[] = {"FILE", "TAPE", "PIPE", "UNKNOWN", "NOREWIND"};
constexpr const char *BackupTypeWords[] = {"DATA", "PAGES", "LOG", "UNKNOWN", "AUTO"};


// The array length is deduced, so a word can be added to a list without touching this function.
// The comparison is exact: "FILE" matches and "file" does not.
template <size_t N> bool IsWord(const std::string &text, const char *const (&words)[N])
{
    return std::any_of(std::begin(words), std::end(words),
                       [&text](const char *word) { return text == word; });
}

bool IsYesNo(const std::string &text)
{
    return text == "YES" || text == "NO";
}

// Checks against the same table that Explain prints, so the types a put accepts and the types a
// client is shown cannot drift apart.
bool IsToolType(const std::string &text)
{
    const auto &types = media::ToolTypes();
    return std::any_of(types.begin(), types.end(),
                       [&text](const auto &type) { return type.first == text; });
}

// The current time in UTC as 14 digits, year to second, such as 20240131120000. This is the form
// ReadMediumElement demands of the profile's dates, and it fits the 16-character buffer with its
// terminator.
std::string Now()
{
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[16];
    std::strftime(text, sizeof text, "%Y%m%d%H%M%S", &parts);
    return text;
}

// The limit covers only the part of a name before its first backslash, as PutDefinition applies
// it.
size_t NameLengthMax(const SimInstance &instance)
{
    return model::Reaches(instance, Release(7, 2, 0)) ? 64 : 8;
}

Reply Usage(const std::string &usage)
{
    return model::ParamError("usage: " + usage);
}

Reply NoMedium(const std::string &name)
{
    return Reply::Error(ErrNoMedium, "ERR_MENOTFOUND", "medium \"" + name + "\" not found");
}

// The one quoted name of get and delete.
std::optional<std::string> QuotedName(CommandContext &context)
{
    const auto tokens = Tokens(context.Arguments());
    // The order of the tests matters: the tokens must exist and be exactly one before the first is
    // looked at. An unquoted name is refused even if a medium of that name exists.
    if (!tokens || tokens->size() != 1 || !(*tokens)[0].quoted || (*tokens)[0].text.empty())
        return std::nullopt;
    return (*tokens)[0].text;
}

Reply GetAll(CommandContext &context)
{
    SimInstance *instance = context.Instance();
    if (!instance)
        return model::NoInstance(context);
    if (!Trim(context.Arguments()).empty())
        return Usage("backup_media_getall");
    const media::Media &all = media::MediaOf(*instance);
    // Having no definitions is an error with a code of its own, not an empty list.
    if (all.definitions.empty())
        return Reply::Error(ErrNoMedia, "ERR_NOMEDIA", "no media definitions");
    std::vector<std::string> lines;
    // Lines come in stored order: profile entries as they were read, then media added by put, each
    // at the end. Replacing a definition keeps its place.
    for (const Definition &definition : all.definitions)
        lines.push_back(media::DefinitionLine(*instance, definition));
    return Reply::OkLines(lines);
}

Reply Get(CommandContext &context)
{
    SimInstance *instance = context.Instance();
    if (!instance)
        return model::NoInstance(context);
    const auto name = QuotedName(context);
    if (!name)
        return Usage("backup_media_get \"<name>\"");
    const Definition *definition = media::MediaOf(*instance).Find(*name);
    if (!definition)
        return NoMedium(*name);
    return Reply::OkLines({media::DefinitionLine(*instance, *definition)});
}

// "<name>" "<location>" <device> <type> <pages> <blocksize> <overwrite> <autoloader>
// "<os command>"[ <tool type>]
std::optional<Definition> PutDefinition(const SimInstance &instance,
                                        const std::vector<Token> &tokens, std::string &error)
{
    // The argument count is exact for the release: a tool type sent to an instance below 7.5.01 is
    // refused as a tenth argument, and leaving it out from 7.5.01 on is refused too.
    const bool withTool = model::Reaches(instance, Release(7, 5, 1));
    const size_t count = withTool ? 10 : 9;
    if (tokens.size() != count) {
        error = "backup_media_put takes " + std::to_string(count) + " arguments";
        return std::nullopt;
    }
    // Name, location and operating system command must be quoted and the others must not be. The
    // message counts from 1, so index 8 is reported as argument 9.
    for (size_t index = 0; index < count; ++index) {
        const bool quoted = index == 0 || index == 1 || index == 8;
        if (tokens[index].quoted != quoted) {
            error = "argument " + std::to_string(index + 1)
                    + (quoted ? " must be quoted" : " must not be quoted");
            return std::nullopt;
        }
    }
    Definition definition;
    definition.name = tokens[0].text;
    definition.location = tokens[1].text;
    definition.deviceType = tokens[2].text;
    definition.backupType = tokens[3].text;
    // Both numbers stay optional until the chain below has tested them; they are dereferenced only
    // after it has passed.
    const auto pages = ParseInteger(tokens[4].text);
    const auto blocksize = ParseInteger(tokens[5].text);
    definition.overwrite = tokens[6].text;
    definition.autoLoader = tokens[7].text;
    definition.osCommand = tokens[8].text;
    if (withTool)
        definition.toolType = tokens[9].text;
    // The part before the first backslash is what the length limit applies to:
    // "NIGHTLY\LONGMEDIUMNAME" passes a limit of 8 with its seven characters. Without a backslash
    // the whole name is taken, and a name that starts with one gives an empty group and is
    // refused. The chain then reports only the first fault it meets.
    const std::string group = definition.name.substr(0, definition.name.find('\\'));
    if (group.empty() || group.size() > NameLengthMax(instance))
        error = "the medium name must have 1 to " + std::to_string(NameLengthMax(instance))
                + " characters";
    else if (definition.location.empty())
        error = "a medium needs a location";
    else if (!IsWord(definition.deviceType, DeviceWords))
        error = "unknown device type " + definition.deviceType;
    else if (!IsWord(definition.backupType, BackupTypeWords))
        error = "unknown backup type " + definition.backupType;
    else if (!pages || *pages < 0 || !blocksize || *blocksize < 0)
        error = "size and block size must be whole numbers";
    else if (!IsYesNo(definition.overwrite) || !IsYesNo(definition.autoLoader))
        error = "overwrite and autoloader are YES or NO";
    else if (withTool && !IsToolType(definition.toolType))
        error = "unknown tool type " + definition.toolType;
    // An empty error text is the sign of success, so the caller has to pass in an empty string.
    if (!error.empty())
        return std::nullopt;
    definition.sizePages = *pages;
    definition.blocksize = *blocksize;
    return definition;
}

Reply Put(CommandContext &context)
{
    SimInstance *instance = context.Instance();
    if (!instance)
        return model::NoInstance(context);
    const auto tokens = Tokens(context.Arguments());
    std::string error;
    // The error text is filled only when the arguments could be split; otherwise the reply below
    // names the unbalanced quotes.
    const auto definition = tokens ? PutDefinition(*instance, *tokens, error) : std::nullopt;
    if (!definition)
        return model::ParamError(tokens ? error : "unbalanced double quotes");
    media::Media &all = media::MediaOf(*instance);
    const std::string now = Now();
    // The pointer refers to the stored entry, so the replacement happens in place and no second
    // entry of the name arises.
    if (Definition *known = all.Find(definition->name)) {
        // Starts from the new definition, so whatever is not copied below is taken from the put,
        // including the spelling of the name: putting "full" over "Full" stores "full".
        Definition replaced = *definition;
        replaced.created = known->created;
        replaced.modified = now;
        // Labels and external ids describe what is already on the medium and survive a new
        // definition. They must be moved out before the stored entry is overwritten, or they would
        // be lost.
        replaced.labels = std::move(known->labels);
        replaced.externalIds = std::move(known->externalIds);
        *known = std::move(replaced);
    } else {
        Definition added = *definition;
        // A new medium gets the same time for both dates; a later put changes only the modified
        // one.
        added.created = added.modified = now;
        all.definitions.push_back(std::move(added));
    }
    return Reply::Ok();
}

Reply Delete(CommandContext &context)
{
    SimInstance *instance = context.Instance();
    if (!instance)
        return model::NoInstance(context);
    const auto name = QuotedName(context);
    if (!name)
        return Usage("backup_media_delete \"<name>\"");
    auto &definitions = media::MediaOf(*instance).definitions;
    // Searches by hand because the erase below needs an iterator.
    const auto found = std::find_if(definitions.begin(), definitions.end(),
                                    [&name](const Definition &definition) {
                                        return EqualsNoCase(definition.name, *name);
                                    });
    if (found == definitions.end())
        return NoMedium(*name);
    // Labels and external ids go with the definition, so a later put of the same name starts
    // without them.
    definitions.erase(found);
    return Reply::Ok();
}

Reply Explain(CommandContext &context)
{
    Reply refusal;
    // InstanceFrom fills the refusal when there is no instance or its release is too low, and that
    // reply is passed on unchanged.
    if (!model::InstanceFrom(context, Release(7, 5, 1), refusal))
        return refusal;
    const auto tokens = Tokens(context.Arguments());
    // The second argument is the literal text "<tool_type>", angle brackets and quotes included,
    // not the name of a type. The size is tested before any token is read. -nolinewrap is accepted
    // but changes nothing, as each type already takes one line.
    const bool ok = tokens && (tokens->size() == 2 || tokens->size() == 3)
                    && (*tokens)[0].text == "medium_put" && !(*tokens)[0].quoted
                    && (*tokens)[1].text == "<tool_type>" && (*tokens)[1].quoted
                    && (tokens->size() == 2 || (*tokens)[2].text == "-nolinewrap");
    if (!ok)
        return Usage("explain medium_put \"<tool_type>\" [-nolinewrap]");
    std::vector<std::string> lines{"<tool_type>  the external backup tool of the medium:"};
    for (const auto &[key, description] : media::ToolTypes())
        lines.push_back(key + "  " + description);
    return Reply::OkLines(lines);
}

// The reply block of a label read.
Reply LabelBlock(CommandContext &context, const Definition &definition, const media::Label &label)
{
    const SimInstance &instance = *context.Instance();
    // Key and value are separated by a tab, also where the value is empty as in Errortext.
    const auto line = [](const std::string &key, const std::string &value) {
        return key + '\t' + value;
    };
    // Only name, location, label, pages, date, time and consistency vary with the medium; both
    // stamps repeat the label's date and time. The Database ID drops the first two characters of a
    // time longer than six, so "00120000" on 20240131 ends the ID in "_20240131_120000", while a
    // six-character time is used whole.
    return Reply::OkLines({
        line("Returncode", "0"),
        line("Date", label.date),
        line("Time", label.time),
        line("Server", context.Server().name),
        line("Database", instance.name),
        line("Kernel Version", "Kernel    " + instance.release),
        line("Pages Transferred", std::to_string(label.pages)),
        line("Pages Left", "0"),
        line("Volumes", "1"),
        line("Medianame", definition.name),
        line("Location", definition.location),
        line("Errortext", ""),
        line("Label", label.label),
        line("Is Consistent", label.consistent ? "TRUE" : "FALSE"),
        line("First LOG Page", "0"),
        line("Last LOG Page", "0"),
        line("DB Stamp 1 Date", label.date),
        line("DB Stamp 1 Time", label.time),
        line("DB Stamp 2 Date", label.date),
        line("DB Stamp 2 Time", label.time),
        line("Page Count", std::to_string(label.pages)),
        line("Devices Used", "1"),
        line("Database ID", context.Server().name + ":" + instance.name + "_" + label.date
                                + "_" + label.time.substr(label.time.size() > 6 ? 2 : 0)),
    });
}

// Serves both label commands; the flag chooses the state required. OFFLINE and ADMIN or ONLINE
// exclude each other, so at any moment at most one of the two commands can succeed. The state is
// tested first, then the session, the arguments, the medium and last the file.
Reply ReadLabel(CommandContext &context, bool offline)
{
    const InstanceState *state = model::StateOf(context);
    if (!state)
        return model::NoInstance(context);
    const bool running = *state == InstanceState::Admin || *state == InstanceState::Online;
    if (offline && *state != InstanceState::Offline)
        return model::NotInState(context, "OFFLINE");
    if (!offline && !running)
        return model::NotInState(context, "ADMIN or ONLINE");
    // Only the running variant needs the utility session, which shows as a "util" value in the
    // session.
    if (!offline && context.Session().values.count("util") == 0)
        return model::ParamError(context.Word() + " needs util_connect");
    const auto tokens = Tokens(context.Arguments());
    // The file number is unquoted and has at least three digits: 001 is accepted, 1 is not. The
    // size tests stand first so that no missing token is read.
    const bool shape = tokens && (tokens->size() == 1 || tokens->size() == 2)
                       && (*tokens)[0].quoted
                       && (tokens->size() == 1
                           || (!(*tokens)[1].quoted && (*tokens)[1].text.size() >= 3
                               && AllDigits((*tokens)[1].text, (*tokens)[1].text.size())));
    if (!shape)
        return Usage(context.Word() + " \"<medium>\" [<nnn>]");
    const std::string &name = (*tokens)[0].text;
    const Definition *definition = media::MediaOf(*context.Instance()).Find(name);
    if (!definition)
        return NoMedium(name);
    // Without a number the first file is read, the same default a profile label gets for its file
    // attribute.
    const auto file = tokens->size() == 2 ? ParseInteger((*tokens)[1].text) : 1LL;
    // The upper limit also keeps the number within the range of int for the conversion below.
    if (!file || *file > 9999999)
        return Usage(context.Word() + " \"<medium>\" [<nnn>]");
    // A known medium without a label of that number is answered as an SQL error, as if the file
    // could not be read, and not as a missing medium.
    const auto label = definition->labels.find(int(*file));
    if (label == definition->labels.end())
        return Reply::SqlError(SqlHostFileError, "Host file I/O error");
    return LabelBlock(context, *definition, label->second);
}

// Reads one <medium> of the profile into the instance. On a fault it sets the error and returns
// false before anything is added to the definitions.
bool ReadMediumElement(const pugi::xml_node &node, SimInstance &instance, std::string &error)
{
    Definition definition;
    definition.name = node.attribute("name").as_string();
    definition.location = node.attribute("location").as_string();
    // Device and type are converted to upper case before they are checked, so a profile may write
    // "tape". Missing attributes fall back to a data medium on a file.
    definition.deviceType = ToUpper(node.attribute("device").as_string("FILE"));
    definition.backupType = ToUpper(node.attribute("type").as_string("DATA"));
    const auto pages = ParseInteger(node.attribute("size").as_string("0"));
    const auto blocksize = ParseInteger(node.attribute("blocksize").as_string("8"));
    definition.overwrite = ToUpper(node.attribute("overwrite").as_string("NO"));
    definition.autoLoader = ToUpper(node.attribute("autoloader").as_string("NO"));
    definition.osCommand = node.attribute("oscommand").as_string();
    definition.created = node.attribute("created").as_string("20240131120000");
    // Falls back to the created date, which therefore has to be read first.
    definition.modified = node.attribute("modified").as_string(definition.created.c_str());
    definition.old = node.attribute("old").as_bool(false);
    definition.toolType = ToUpper(node.attribute("tooltype").as_string("NONE"));
    if (definition.name.empty() || !pages || !blocksize || !IsWord(definition.deviceType, DeviceWords)
        || !IsWord(definition.backupType, BackupTypeWords) || !AllDigits(definition.created, 14)
        || !AllDigits(definition.modified, 14)) {
        error = "a <medium> needs a name, a known device and backup type, numbers for size and "
                "blocksize and 14-digit dates";
        return false;
    }
    definition.sizePages = *pages;
    definition.blocksize = *blocksize;
    for (const auto &child : node.children()) {
        const std::string element = child.name();
        if (element == "label") {
            media::Label label;
            label.label = child.attribute("label").as_string();
            label.pages = child.attribute("pages").as_llong(0);
            label.date = child.attribute("date").as_string("20240131");
            // The default time has eight digits; LabelBlock shortens it for the Database ID.
            label.time = child.attribute("time").as_string("00120000");
            label.consistent = child.attribute("consistent").as_bool(true);
            // The file number is the key, 1 if not given. Two labels with the same number do not
            // raise an error: the later one replaces the earlier.
            definition.labels[child.attribute("file").as_int(1)] = label;
        } else if (element == "extid") {
            // The values are given by position: state, id, label, stamp.
            definition.externalIds.push_back(
                {child.attribute("state").as_string("AVAILABLE"), child.attribute("id").as_string(),
                 child.attribute("label").as_string(), child.attribute("stamp").as_string()});
        } else if (child.type() == pugi::node_element) {
            // Only elements are refused; comments and text between the children are passed over.
            error = "unknown element <" + element + "> in <medium>";
            return false;
        }
    }
    media::Media &all = media::MediaOf(instance);
    // Unlike a put, a repeated name in the profile is an error and not a replacement.
    if (all.Find(definition.name)) {
        error = "medium \"" + definition.name + "\" is given twice";
        return false;
    }
    all.definitions.push_back(std::move(definition));
    return true;
}

} // namespace

ZEMSIM_AREA(media)
{
    registry.AddInstanceElement("medium", &ReadMediumElement);
    registry.Add("backup_media_getall", &GetAll);
    registry.Add("backup_media_get", &Get);
    registry.Add("backup_media_put", &Put);
    registry.Add("backup_media_delete", &Delete);
    registry.Add("explain", &Explain);
    // The two label commands share ReadLabel; the lambdas supply the flag, since a handler
    // receives only the context.
    registry.Add("backup_label", [](CommandContext &context) { return ReadLabel(context, false); });
    registry.Add("backup_labeloffline",
                 [](CommandContext &context) { return ReadLabel(context, true); });
}

} // namespace zemsim
