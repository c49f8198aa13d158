// The backup history of an instance: backup_history_open [-e], backup_history_list with
// -m (medium lines), -e (external id lines), -a SAVE (saves only), -l DAT|PAG|LOG (labels of
// that kind), -I (newest first) or -k <key> -l <label> (one entry), backup_history_listnext,
// backup_history_close and backup_history_date. -e is known from 7.2.03, -I from the
// releases that list newest first. An instance without history answers -24982.
//
// Lines are "|"-separated columns padded to the widest text of each column in the whole
// history, each line ending in "|", so that every line of one listing has the same layout.
// Medium lines have 6 columns below 7.2 (the 6th the location), 7 from 7.2 (kind and
// location) and 8 from 7.5.01 (tool type). An entry goes into one page with its medium and
// id lines; a page holds what fits into the packet, and at most historyPerPage entries when
// the instance attribute is given.
//
// Profile: <history date="YYYYMMDDHHMMSS"> with <entry key= label= action= stamp1= stamp2=
// start= stop= page= topage= logrequired= medium= size= volumes= rc= text=> elements, dates
// as "YYYY-MM-DD HH:MM:SS", and in each entry <medium name= device= size= blocksize= kind=
// location= tooltype=/> and <extid state= id=/> children in the order of their lines.

#include "simulator/CommandRegistry.h"
#include "simulator/SimServer.h"
#include "simulator/SimSession.h"
#include "simulator/SimText.h"
#include "simulator/commands/HistoryModel.h"
#include "simulator/commands/InstanceModel.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace zemsim {

namespace {

using history::Attached;
using history::Entry;
using model::Release;

constexpr int ErrNoHistory = -24982;

Reply NoHistory()
{
    return Reply::Error(ErrNoHistory, "ERR_NOHISTORY", "no backup history");
}

Reply Usage(const std::string &usage)
{
    return model::ParamError("usage: " + usage);
}

bool ListsInverted(const SimInstance &instance)
{
    const uint32_t number = instance.ReleaseNumber();
    uint32_t patch = number & 0xFF;
    const std::string &build = instance.build.empty() && instance.server ? instance.server->build
                                                                         : instance.build;
    if (build.size() >= 3 && AllDigits(build.substr(0, 3), 3) && std::stoi(build.substr(0, 3)) > 0)
        patch = uint32_t(std::stoi(build.substr(0, 3)));
    if (number < Release(7, 3, 0))
        return false;
    if (number < Release(7, 4, 3))
        return patch >= 43;
    if (number < Release(7, 4, 4))
        return patch >= 30;
    if (number < Release(7, 5, 0))
        return patch >= 3;
    return true;
}

using HistoryColumns = std::array<std::string, 15>;
using MediumColumns = std::vector<std::string>;

HistoryColumns ColumnsOf(const Entry &entry)
{
    return {entry.key,         entry.label,      entry.action,
            entry.stamp1,      entry.stamp2,     entry.start,
            entry.stop,        entry.page,       entry.toPage,
            entry.logRequired, entry.medium,     std::to_string(entry.sizePages),
            std::to_string(entry.volumes), entry.returnCode, entry.returnText};
}

MediumColumns ColumnsOf(const SimInstance &instance, const history::MediumLine &medium)
{
    MediumColumns columns = {medium.name, medium.device, "", std::to_string(medium.sizePages),
                             std::to_string(medium.blocksize)};
    if (!model::Reaches(instance, Release(7, 2, 0))) {
        columns.push_back(medium.location);
        return columns;
    }
    columns.push_back(medium.kind);
    columns.push_back(medium.location);
    if (model::Reaches(instance, Release(7, 5, 1)))
        columns.push_back(medium.toolType);
    return columns;
}

template <class Columns> void Widen(std::vector<size_t> &widths, const Columns &columns)
{
    if (widths.size() < columns.size())
        widths.resize(columns.size(), 1);
    for (size_t column = 0; column < columns.size(); ++column)
        widths[column] = std::max(widths[column], Utf16Length(columns[column]));
}

template <class Columns>
std::string Line(const std::vector<size_t> &widths, const Columns &columns)
{
    std::string line;
    for (size_t column = 0; column < columns.size(); ++column) {
        line += columns[column];
        line.append(widths[column] - Utf16Length(columns[column]), ' ');
        line += '|';
    }
    return line;
}

struct ListOptions
{
    bool media = false;
    bool ids = false;
    bool inverted = false;
    std::string action; // SAVE or empty
    std::string kind;   // DAT, PAG, LOG or empty
    std::optional<std::string> key;
    std::string label;
};

// What one session has opened and is listing: the entries the history had when the list was
// asked for, walked from the oldest or from the newest, with the column widths of that time.
struct Listing
{
    bool open = false;
    ListOptions options;
    history::ColumnWidths widths;
    size_t count = 0;  // entries listed
    size_t walked = 0; // of them, in the order listed
    bool more = false; // the last list reply said CONTINUE
};

Listing &ListingOf(CommandContext &context)
{
    return context.Session().Slot<Listing>("history");
}

std::optional<ListOptions> ParseList(const SimInstance &instance, const std::string &arguments)
{
    const std::vector<std::string> words = SplitArguments(arguments);
    if (arguments.find('"') != std::string::npos)
        return std::nullopt;
    ListOptions options;
    for (size_t at = 0; at < words.size(); ++at) {
        const std::string &word = words[at];
        const bool hasValue = at + 1 < words.size();
        if (word == "-m") {
            options.media = true;
        } else if (word == "-e" && model::Reaches(instance, Release(7, 2, 3))) {
            options.ids = true;
        } else if (word == "-I" && ListsInverted(instance)) {
            options.inverted = true;
        } else if (word == "-a" && hasValue && words[at + 1] == "SAVE") {
            options.action = words[++at];
        } else if (word == "-k" && hasValue) {
            options.key = words[++at];
        } else if (word == "-l" && hasValue) {
            options.label = words[++at];
        } else {
            return std::nullopt;
        }
    }
    if (options.key) {
        if (options.label.empty() || options.inverted || !options.action.empty())
            return std::nullopt;
    } else if (!options.label.empty()) {
        if (options.label != "DAT" && options.label != "PAG" && options.label != "LOG")
            return std::nullopt;
        options.kind = options.label;
    }
    return options;
}

bool IsLostMark(const Entry &entry)
{
    return StartsWithNoCase(entry.action, "HIST");
}

bool Wanted(const ListOptions &options, const Entry &entry)
{
    if (options.key)
        return entry.key == *options.key && entry.label == options.label;
    if (IsLostMark(entry))
        return true;
    if (!options.action.empty() && !StartsWithNoCase(entry.action, "SAVE"))
        return false;
    return options.kind.empty() || entry.label.compare(0, 3, options.kind) == 0;
}

// The column widths of the whole history; the entries not measured yet are measured now.
const history::ColumnWidths &Widths(const SimInstance &instance, history::History &all)
{
    history::ColumnWidths &widths = all.widths;
    if (widths.release != instance.ReleaseNumber() || widths.measured > all.entries.size())
        widths = {0, instance.ReleaseNumber(), {}, {}};
    for (; widths.measured < all.entries.size(); ++widths.measured) {
        const Entry &entry = all.entries[widths.measured];
        Widen(widths.history, ColumnsOf(entry));
        for (const Attached &line : entry.attached) {
            if (line.isMedium)
                Widen(widths.medium, ColumnsOf(instance, line.medium));
        }
    }
    return widths;
}

// An entry with the lines that follow it, each line ending in "\n".
std::string Group(const SimInstance &instance, const history::ColumnWidths &widths,
                  const ListOptions &options, const Entry &entry)
{
    std::string group = Line(widths.history, ColumnsOf(entry)) + '\n';
    for (const Attached &line : entry.attached) {
        if (line.isMedium && options.media)
            group += "M:" + Line(widths.medium, ColumnsOf(instance, line.medium)) + '\n';
        else if (!line.isMedium && options.ids)
            group += "E:" + line.id.state + '|' + line.id.id + "|\n";
    }
    return group;
}

const Entry &Walked(const history::History &all, const Listing &listing)
{
    return all.entries[listing.options.inverted ? listing.count - 1 - listing.walked
                                                : listing.walked];
}

// Walks past the entries that the listing leaves out.
void SkipUnwanted(const history::History &all, Listing &listing)
{
    while (listing.walked < listing.count && !Wanted(listing.options, Walked(all, listing)))
        ++listing.walked;
}

// The next reply of the listing: as many entries as fit, each with its lines.
Reply Page(CommandContext &context, Listing &listing)
{
    const SimInstance &instance = *context.Instance();
    const history::History &all = history::HistoryOf(*context.Instance());
    listing.count = std::min(listing.count, all.entries.size());
    const long long perPage = model::Number(instance, "historyPerPage", 0);
    const size_t budget = context.PacketSize() > 32 ? context.PacketSize() - 32 : 0;
    std::string body;
    size_t used = 0;
    size_t taken = 0;
    SkipUnwanted(all, listing);
    while (listing.walked < listing.count && (perPage <= 0 || taken < size_t(perPage))) {
        const std::string group = Group(instance, listing.widths, listing.options,
                                        Walked(all, listing));
        const size_t length = Utf16Length(group);
        if (taken > 0 && used + length > budget)
            break;
        body += group;
        used += length;
        ++taken;
        ++listing.walked;
        SkipUnwanted(all, listing);
    }
    listing.more = listing.walked < listing.count;
    return Reply::Ok((listing.more ? "CONTINUE\n" : "END\n") + body);
}

Reply Open(CommandContext &context)
{
    SimInstance *instance = context.Instance();
    if (!instance)
        return model::NoInstance(context);
    const std::string arguments = Trim(context.Arguments());
    if (!arguments.empty() && !(arguments == "-e" && model::Reaches(*instance, Release(7, 2, 3))))
        return Usage(model::Reaches(*instance, Release(7, 2, 3)) ? "backup_history_open [-e]"
                                                                 : "backup_history_open");
    if (history::HistoryOf(*instance).entries.empty())
        return NoHistory();
    Listing &listing = ListingOf(context);
    listing = Listing{};
    listing.open = true;
    return Reply::Ok();
}

Reply List(CommandContext &context)
{
    SimInstance *instance = context.Instance();
    if (!instance)
        return model::NoInstance(context);
    const std::optional<ListOptions> options = ParseList(*instance, context.Arguments());
    if (!options)
        return Usage("backup_history_list [-m] [-e] [-a SAVE] [-l DAT|PAG|LOG] [-I] | "
                     "[-m] [-e] -k <key> -l <label>");
    history::History &all = history::HistoryOf(*instance);
    if (options->key) {
        const history::ColumnWidths &widths = Widths(*instance, all);
        for (const Entry &entry : all.entries) {
            if (Wanted(*options, entry))
                return Reply::Ok("END\n" + Group(*instance, widths, *options, entry));
        }
        return model::ParamError("no history entry " + *options->key + " " + options->label);
    }
    Listing &listing = ListingOf(context);
    if (!listing.open)
        return model::ParamError("backup_history_list needs backup_history_open");
    listing.options = *options;
    listing.widths = Widths(*instance, all);
    listing.count = all.entries.size();
    listing.walked = 0;
    return Page(context, listing);
}

Reply ListNext(CommandContext &context)
{
    if (!context.Instance())
        return model::NoInstance(context);
    if (!Trim(context.Arguments()).empty())
        return Usage("backup_history_listnext");
    Listing &listing = ListingOf(context);
    if (!listing.open || !listing.more)
        return model::ParamError("backup_history_listnext needs a list that said CONTINUE");
    return Page(context, listing);
}

Reply Close(CommandContext &context)
{
    if (!context.Instance())
        return model::NoInstance(context);
    if (!Trim(context.Arguments()).empty())
        return Usage("backup_history_close");
    Listing &listing = ListingOf(context);
    if (!listing.open)
        return model::ParamError("no backup history is open");
    listing = Listing{};
    return Reply::Ok();
}

Reply Date(CommandContext &context)
{
    SimInstance *instance = context.Instance();
    if (!instance)
        return model::NoInstance(context);
    if (!Trim(context.Arguments()).empty())
        return Usage("backup_history_date");
    const history::History &all = history::HistoryOf(*instance);
    if (all.entries.empty())
        return NoHistory();
    return Reply::Ok(all.date + "\n");
}

bool ReadAttached(const pugi::xml_node &node, Entry &entry, std::string &error)
{
    Attached line;
    const std::string element = node.name();
    if (element == "medium") {
        line.medium.name = node.attribute("name").as_string();
        line.medium.device = ToUpper(node.attribute("device").as_string("VFTFILE"));
        line.medium.sizePages = node.attribute("size").as_llong(0);
        line.medium.blocksize = node.attribute("blocksize").as_llong(8);
        line.medium.kind = ToUpper(node.attribute("kind").as_string("S"));
        line.medium.location = node.attribute("location").as_string();
        line.medium.toolType = ToUpper(node.attribute("tooltype").as_string("NONE"));
    } else if (element == "extid") {
        line.isMedium = false;
        line.id.state = ToUpper(node.attribute("state").as_string("AVAILABLE"));
        line.id.id = node.attribute("id").as_string();
    } else {
        error = "unknown element <" + element + "> in a history <entry>";
        return false;
    }
    entry.attached.push_back(std::move(line));
    return true;
}

bool ReadHistoryElement(const pugi::xml_node &node, SimInstance &instance, std::string &error)
{
    history::History &all = history::HistoryOf(instance);
    all.date = node.attribute("date").as_string(all.date.c_str());
    if (!AllDigits(all.date, 14)) {
        error = "the date of a <history> has 14 digits";
        return false;
    }
    for (const pugi::xml_node &child : node.children()) {
        if (child.type() != pugi::node_element)
            continue;
        if (std::string(child.name()) != "entry") {
            error = "unknown element <" + std::string(child.name()) + "> in <history>";
            return false;
        }
        Entry entry;
        entry.label = child.attribute("label").as_string();
        entry.action = child.attribute("action").as_string("SAVE WARM");
        entry.stamp1 = child.attribute("stamp1").as_string();
        entry.stamp2 = child.attribute("stamp2").as_string(entry.stamp1.c_str());
        entry.start = child.attribute("start").as_string(entry.stamp1.c_str());
        entry.stop = child.attribute("stop").as_string(entry.start.c_str());
        entry.page = child.attribute("page").as_string();
        entry.toPage = child.attribute("topage").as_string();
        entry.logRequired = child.attribute("logrequired").as_string("NO");
        entry.medium = child.attribute("medium").as_string();
        entry.sizePages = child.attribute("size").as_llong(0);
        entry.volumes = child.attribute("volumes").as_llong(1);
        entry.returnCode = child.attribute("rc").as_string("0");
        entry.returnText = child.attribute("text").as_string();
        for (const std::string *date : {&entry.stamp1, &entry.stamp2, &entry.start, &entry.stop}) {
            if (!history::IsDateText(*date)) {
                error = "history dates are written YYYY-MM-DD HH:MM:SS, not \"" + *date + "\"";
                return false;
            }
        }
        for (const pugi::xml_node &line : child.children()) {
            if (line.type() == pugi::node_element && !ReadAttached(line, entry, error))
                return false;
        }
        const std::string key = child.attribute("key").as_string();
        const std::string date = all.date;
        entry.key = key;
        history::Append(instance, std::move(entry));
        all.date = date;
    }
    // Ready for the first list, as a server has its history on disk.
    Widths(instance, all);
    return true;
}

} // namespace

ZEMSIM_AREA(history)
{
    registry.AddInstanceElement("history", &ReadHistoryElement);
    registry.Add("backup_history_open", &Open);
    registry.Add("backup_history_list", &List);
    registry.Add("backup_history_listnext", &ListNext);
    registry.Add("backup_history_close", &Close);
    registry.Add("backup_history_date", &Date);
}

} // namespace zemsim
