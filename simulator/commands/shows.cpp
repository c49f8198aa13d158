// The console shows of the kernel: "show_list" (one name per line), "show <name>" and
// "show_next". A show reply is CONTINUE or END on its first line, then the text: the first part
// starts with two empty lines, a "SERVERDB: <name>" header and one more empty line. Parts fit
// the packet size; the session keeps the rest for show_next. Shows need a running kernel
// (ADMIN or ONLINE).
//
// Profile elements of <instance> replace the default shows (IO, TASKS, STATE, VERSIONS,
// REGIONS, ALL): <show name="TASKS">text</show>. Attribute taskLines of <instance>: lines of
// the default TASKS show (default 30).

#include "simulator/CommandRegistry.h"
#include "simulator/SimSession.h"
#include "simulator/SimText.h"
#include "simulator/commands/InstanceModel.h"
#include "simulator/commands/ServerFiles.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace zemsim {

namespace {

// Kept in the instance's "shows" slot, so the profile reader and the show commands work on the
// same list.
struct ShowList
{
    // Set by the first caller of ReadShow or ShowsOf. Once it is set the defaults are no longer
    // filled in, so a single profile show replaces the whole default list.
    bool seeded = false;
    std::vector<std::pair<std::string, std::string>> shows; // name, text
};

// Kept in the session's slot, so each client session reads its own show. A new show overwrites the
// one being read.
struct ShowCursor
{
    bool reading = false;
    std::string data;
    // Index in data of the first character not sent yet.
    size_t offset = 0;
};

// One row per task, with numbers derived from the task: task 5 gets UKT 5 % 4 + 1 = 2, Win 4005,
// APPL 1005 and Timeout 5. With taskLines at 0 only the header line is left.
std::string Tasks(const SimInstance &instance)
{
    std::string text = "ID   UKT  Win   TASK       APPL Current        Timeout Region     Wait\n";
    const long long lines = model::Number(instance, "taskLines", 30);
    for (long long task = 1; task <= lines; ++task) {
        char line[128];
        std::snprintf(line, sizeof line, "T%-4lld %3lld %5lld User       %4lld Command wait       "
                                         "%3lld 0          -1\n",
                      task, task % 4 + 1, 4000 + task, 1000 + task, task % 7);
        text += line;
    }
    return text;
}

ShowList &ShowsOf(SimInstance &instance)
{
    ShowList &list = instance.Slot<ShowList>("shows");
    if (!list.seeded) {
        list.seeded = true;
        const std::string io = "Volume            Reads  Writes\nDAT_0001            120      40\n"
                               "LOG_001              4     300\n";
        const std::string state = "Operational state: " + instance.StateWord() + "\n";
        const std::string versions = "Kernel  " + instance.release + "\nRTE     " + instance.release
                                     + "\n";
        const std::string regions = "Region      Collisions  Waits\nCONVERTER        0          0\n"
                                    "DATA1            3          1\n";
        const std::string tasks = Tasks(instance);
        // ALL joins the five texts in this order. A profile that brings its own shows gets an ALL
        // only if it defines one.
        list.shows = {{"IO", io},         {"TASKS", tasks},     {"STATE", state},
                      {"VERSIONS", versions}, {"REGIONS", regions},
                      {"ALL", io + tasks + state + versions + regions}};
    }
    return list;
}

bool ReadShow(const pugi::xml_node &element, SimInstance &instance, std::string &error)
{
    ShowList &list = instance.Slot<ShowList>("shows");
    // The first element claims the list before its name is checked, so ShowsOf adds no defaults
    // behind the profile's shows.
    if (!list.seeded) {
        list.seeded = true;
        list.shows.clear();
    }
    const std::string name = element.attribute("name").value();
    if (name.empty() || name.find_first_of(" \t\n") != std::string::npos) {
        error = "a show needs a name of one word";
        return false;
    }
    // A repeated name is kept twice: show_list prints both, "show" finds the first.
    list.shows.emplace_back(name, element.text().get());
    return true;
}

Reply NextPart(CommandContext &context, ShowCursor &cursor)
{
    // Measured with CONTINUE, the longer of the two words, so a part ending in END fits as well.
    // The head is 3 + 9 = 12 characters, which leaves 988 of a packet size of 1000.
    const size_t head = Utf16Length("OK\nCONTINUE\n");
    // The comparison comes before the subtraction, so a packet size below the head cannot go under
    // zero. The budget is then 1.
    const size_t budget = context.PacketSize() > head + 1 ? context.PacketSize() - head : 1;
    const size_t length = files::PartLength(cursor.data, cursor.offset, budget);
    const std::string part = cursor.data.substr(cursor.offset, length);
    cursor.offset += length;
    const bool more = cursor.offset < cursor.data.size();
    // The part is already copied, so the cursor can be reset here. The next show_next then finds
    // nothing being read.
    if (!more)
        cursor = ShowCursor{};
    return Reply::Ok(std::string(more ? "CONTINUE" : "END") + "\n" + part);
}

// Needs an instance but no running kernel; the state is checked in ShowCommand.
Reply ShowListCommand(CommandContext &context)
{
    SimInstance *instance = context.Instance();
    if (!instance)
        return model::NoInstance(context);
    std::vector<std::string> lines;
    for (const auto &show : ShowsOf(*instance).shows)
        lines.push_back(show.first);
    return Reply::OkLines(lines);
}

Reply ShowCommand(CommandContext &context)
{
    SimInstance *instance = context.Instance();
    if (!instance)
        return model::NoInstance(context);
    const InstanceState *state = model::StateOf(context);
    if (!state || (*state != InstanceState::Admin && *state != InstanceState::Online))
        return model::NotInState(context, "ADMIN or ONLINE");
    // Everything after the command word is the name. An empty one matches no show, since ReadShow
    // refuses empty names, and ends in the error below.
    const std::string name = Trim(context.Arguments());
    for (const auto &[showName, text] : ShowsOf(*instance).shows) {
        if (EqualsNoCase(showName, name)) {
            ShowCursor &cursor = context.Session().Slot<ShowCursor>("shows");
            // The header is part of the data, so it counts against the first packet and is not
            // repeated in later parts.
            cursor = ShowCursor{true, "\n\nSERVERDB: " + instance->name + "\n\n" + text, 0};
            return NextPart(context, cursor);
        }
    }
    return Reply::Error(ErrParam, "ERR_PARAM", "unknown show \"" + name + "\"");
}

Reply ShowNext(CommandContext &context)
{
    if (!context.Instance())
        return model::NoInstance(context);
    ShowCursor &cursor = context.Session().Slot<ShowCursor>("shows");
    // True both before the first show and after a part that ended with END.
    if (!cursor.reading)
        return Reply::Error(ErrParam, "ERR_PARAM", "no show is being read");
    return NextPart(context, cursor);
}

} // namespace

ZEMSIM_AREA(shows)
{
    registry.AddInstanceElement("show", &ReadShow);
    registry.Add("show_list", &ShowListCommand);
    registry.Add("show", &ShowCommand);
    registry.Add("show_next", &ShowNext);
}

} // namespace zemsim
