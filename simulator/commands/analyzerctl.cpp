// Control of the database analyzer (from 7.4): "dban_start[ -t <interval>[,<number>]][ -f
// "<config>"][ -reconnect][ -i]" starts it, writes the protocol set of the day into the
// analyzer folder of the server's files (-i starts that set afresh) and answers as dban_state
// does; "dban_stop" stops it; "dban_delete <YYYYMMDD>" deletes the protocol sets up to that
// day. The running state is the instance value "analyzer" that dban_state reads.
// Protocol sets of earlier runs: <analyzerset date="YYYYMMDD" time="HHMMSS">protocol
// text</analyzerset> of <instance>, each a set with the file DBAN.prt.

#include "simulator/CommandRegistry.h"
#include "simulator/SimText.h"
#include "simulator/commands/InstanceModel.h"
#include "simulator/commands/ServerFiles.h"

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

namespace zemsim {

namespace {

constexpr uint32_t Release74 = model::Release(7, 4, 0);

Reply Usage()
{
    return Reply::Error(ErrParam, "ERR_PARAM",
                        "usage: dban_start [-t <interval>[,<number>]] [-f \"<config>\"] "
                        "[-reconnect] [-i]");
}

// Adds the set of the current day to the analyzer folder. A set already there for that day is
// kept, unless fresh asks for it to be replaced by a new one.
void WriteProtocolSet(SimInstance &instance, bool fresh)
{
    // The day comes from the machine's clock in local time, unlike the fixed dates of the default
    // file tree.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char date[16];
    char time[16];
    std::strftime(date, sizeof date, "%Y%m%d", &local);
    std::strftime(time, sizeof time, "%H%M%S", &local);
    files::Entry &folder = files::AnalyzerFolder(instance);
    auto &sets = folder.children;
    // Sets are recognised by filename, which holds their day as YYYYMMDD; Delete relies on the
    // same field.
    const auto today = std::find_if(sets.begin(), sets.end(),
                                    [&](const files::Entry &set) { return set.filename == date; });
    if (today != sets.end() && !fresh)
        return;
    if (today != sets.end())
        sets.erase(today);
    // The day is both name and filename, so the protocol of 2024-01-15 has the full name
    // ANALYZER#/20240115/DBAN.prt.
    files::Entry set{date, "DIRECTORY", date, time, "Protocol set", date, "/", {}, {}};
    set.children.push_back({"DBAN.prt", "ASCII", date, time, "Analyzer protocol", "DBAN.prt", "/",
                            "Database analyzer started\n", {}});
    sets.push_back(set);
}

// Reads all options before it changes anything, so a usage error leaves the state and the files as
// they were.
Reply Start(CommandContext &context)
{
    Reply refusal;
    SimInstance *instance = model::InstanceFrom(context, Release74, refusal);
    if (!instance)
        return refusal;
    const auto words = context.SplitArguments();
    bool fresh = false;
    for (size_t i = 0; i < words.size(); ++i) {
        // A -t or -f without a following word fails this test and ends in the usage error below.
        if (words[i] == "-t" && i + 1 < words.size()) {
            const std::string value = words[++i];
            // For "900,5" both 900 and 5 must be integers; without a comma the whole value is
            // checked. The numbers are checked but not kept.
            const size_t comma = value.find(',');
            if (!ParseInteger(value.substr(0, comma))
                || (comma != std::string::npos && !ParseInteger(value.substr(comma + 1))))
                return Usage();
        } else if (words[i] == "-f" && i + 1 < words.size()) {
            // Steps over the configuration name, which would otherwise be read as an option and
            // refused.
            ++i;
        } else if (words[i] == "-reconnect") {
        } else if (words[i] == "-i") {
            fresh = true;
        } else {
            return Usage();
        }
    }
    if (EqualsNoCase(model::Value(*instance, "analyzer", "STOPPED"), "RUNNING"))
        return Reply::Error(ErrParam, "ERR_PARAM", "the database analyzer is already active");
    // Must be set before the dispatch below, since dban_state reads this value and would otherwise
    // report the analyzer as not active.
    instance->values["analyzer"] = "RUNNING";
    WriteProtocolSet(*instance, fresh);
    return context.Dispatch("dban_state");
}

// Succeeds on an analyzer that is already stopped, too, and leaves the protocol sets in place.
Reply Stop(CommandContext &context)
{
    Reply refusal;
    SimInstance *instance = model::InstanceFrom(context, Release74, refusal);
    if (!instance)
        return refusal;
    instance->values["analyzer"] = "STOPPED";
    return Reply::Ok();
}

Reply Delete(CommandContext &context)
{
    Reply refusal;
    SimInstance *instance = model::InstanceFrom(context, Release74, refusal);
    if (!instance)
        return refusal;
    const std::string date = Trim(context.Arguments());
    if (!AllDigits(date, 8))
        return Reply::Error(ErrParam, "ERR_PARAM", "usage: dban_delete <YYYYMMDD>");
    auto &sets = files::AnalyzerFolder(*instance).children;
    // Eight-digit days sort as text just as they do in time, so a plain comparison will do. The
    // given day is included: 20240115 removes the sets of 20240114 and 20240115 and keeps
    // 20240116. A running analyzer does not prevent it.
    sets.erase(std::remove_if(sets.begin(), sets.end(),
                              [&](const files::Entry &set) { return set.filename <= date; }),
               sets.end());
    return Reply::Ok();
}

// The slot in which ReadSet collects the sets until SetUpSets moves them into the tree.
const char PendingSets[] = "analyzerSetsOfTheProfile";

// Turns one profile element into a set of the same shape as WriteProtocolSet makes, so that
// dban_start and dban_delete treat both alike. A missing time counts as 000000; a malformed date
// or time is reported through error.
bool ReadSet(const pugi::xml_node &element, SimInstance &instance, std::string &error)
{
    const std::string date = element.attribute("date").value();
    const std::string time = element.attribute("time").as_string("000000");
    if (!AllDigits(date, 8) || !AllDigits(time, 6)) {
        error = "a protocol set needs an 8-digit date and a 6-digit time";
        return false;
    }
    files::Entry set{date, "DIRECTORY", date, time, "Protocol set", date, "/", {}, {}};
    set.children.push_back({"DBAN.prt", "ASCII", date, time, "Analyzer protocol", "DBAN.prt", "/",
                            element.text().get(), {}});
    instance.Slot<std::vector<files::Entry>>(PendingSets).push_back(std::move(set));
    return true;
}

// After every element: a <files> element of the profile replaces the whole tree.
void SetUpSets(SimInstance &instance)
{
    // Without this test, the call to AnalyzerFolder would build the file tree and the folder even
    // for an instance with no sets in its profile.
    if (!instance.HasSlot(PendingSets))
        return;
    // The sets are moved out first because dropping the slot discards what it holds.
    auto pending = std::move(instance.Slot<std::vector<files::Entry>>(PendingSets));
    instance.DropSlot(PendingSets);
    auto &sets = files::AnalyzerFolder(instance).children;
    for (auto &set : pending)
        sets.push_back(std::move(set));
}

} // namespace

ZEMSIM_AREA(analyzer_control)
{
    registry.AddInstanceElement("analyzerset", &ReadSet);
    registry.AddInstanceSetup(&SetUpSets);
    registry.Add("dban_start", &Start);
    registry.Add("dban_stop", &Stop);
    registry.Add("dban_delete", &Delete);
}

} // namespace zemsim
